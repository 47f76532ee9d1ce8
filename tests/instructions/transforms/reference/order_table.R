# Reference values for the ORDER and TABLE tests: R's average ranks and sorting order, and
# the summary statistics TABLE shows (standard error with divisor n - 1; weighted with the
# effective number of observations m = W1^2 / W2). Run: Rscript order_table.R
options(digits = 17)
keys <- c(3, 1, 2, 1, 5, 7, 5, NA, 2, 9)
cat("rank:", rank(keys, ties.method = "average", na.last = "keep"), "\n")
cat("order:", order(keys), "\n")
x <- c(2.5, -1, 4, 4, 7.25, 0.5, 3)
cat("n mean sd min max:", length(x), mean(x), sd(x), min(x), max(x), "\n")
w <- c(1, 2, 0.5, 1, 3, 1, 2)
W1 <- sum(w); W2 <- sum(w^2); m <- W1^2 / W2
wm <- sum(w * x) / W1
v <- sum(w * (x - wm)^2) / W1
cat("weighted mean se:", wm, sqrt(v * m / (m - 1)), "\n")
