# Reference numbers for the error-correction form of a VAR in levels (data/macro_levels.csv,
# written by var_ect_reference.py): LAGS 1 TO 3 and a constant, one error-correction term
# EC = 0.95 LG - LC given (not estimated). Each equation is lm of the first difference on
# the differences at lags 1 and 2, the constant and EC at lag 1, over entries 5..203.
# Also Pi = alpha beta', I - Gamma1 - Gamma2, and the one-step forecast of the levels from
# entry 203. Run: Rscript var_ect_reference.R > var_ect_reference.txt
y <- as.matrix(read.csv("data/macro_levels.csv"))
rows <- 5:203
d <- function(v, l) y[rows - l, v] - y[rows - l - 1, v]
ec <- 0.95 * y[rows - 1, 1] - y[rows - 1, 2]
X <- cbind(d(1, 1), d(1, 2), d(2, 1), d(2, 2), 1, ec)
B <- sapply(1:2, function(i) coef(lm(d(i, 0) ~ X - 1)))
for (k in seq_along(B)) cat(sprintf("ect%d %.17g\n", k, B[k]))
alpha <- B[6, ]
beta <- c(0.95, -1)
pi <- alpha %o% beta
for (k in seq_along(pi)) cat(sprintf("pi%d %.17g\n", k, pi[k]))
G1 <- t(B[c(1, 3), ]); G2 <- t(B[c(2, 4), ])
S <- diag(2) - G1 - G2
for (k in seq_along(S)) cat(sprintf("sums%d %.17g\n", k, S[k]))
# One step from 204: levels at 203 plus the fitted difference.
t <- 204
dl <- function(v, l) y[t - l, v] - y[t - l - 1, v]
x <- c(dl(1, 1), dl(1, 2), dl(2, 1), dl(2, 2), 1, 0.95 * y[t - 1, 1] - y[t - 1, 2])
f <- y[203, ] + as.vector(x %*% B)
for (k in 1:2) cat(sprintf("fcst%d %.17g\n", k, f[k]))
