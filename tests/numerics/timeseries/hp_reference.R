# Hodrick-Prescott trend references: the closed form solve(I + lambda D'D, y) on log real
# GDP (tests/data/timeseries/realgdp.csv), lambda = 1600, and the same with a gap (entries
# 50 to 54 unobserved: solve(W + lambda D'D, W y)).
d <- read.csv("../../data/timeseries/realgdp.csv")
y <- log(d$realgdp); n <- length(y)
D <- diff(diag(n), differences = 2)
trend <- solve(diag(n) + 1600 * crossprod(D), y)
cat(sprintf("full %.15g %.15g %.15g\n", trend[1], trend[100], trend[n]))
w <- rep(1, n); w[50:54] <- 0
gap <- solve(diag(w) + 1600 * crossprod(D), w * ifelse(w > 0, y, 0))
cat(sprintf("gap %.15g %.15g %.15g\n", gap[1], gap[52], gap[n]))
