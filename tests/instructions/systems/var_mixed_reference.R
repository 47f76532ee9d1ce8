# Reference numbers for mixed estimation of a VAR by dummy observations, worked by hand
# (and, last, least squares of two equations with regressors of their own):
# the VAR(2) with a constant of tests/instructions/timeseries/data/macro_growth.csv over
# entries 3..202; the prior's standard deviations tightness * f(i, j) * g(lag) scaled by the
# univariate autoregressions' residual standard errors; b = solve(X'X + diag(p^2),
# X'y + p_own * p_mean). Run: Rscript var_mixed_reference.R > var_mixed_reference.txt
d <- read.csv("../timeseries/data/macro_growth.csv")
y <- as.matrix(d)
n <- 3; L <- 2; first <- 3; last <- 202
rows <- first:last
lagged <- function(v, l) y[rows - l, v]
X <- cbind(lagged(1, 1), lagged(1, 2), lagged(2, 1), lagged(2, 2), lagged(3, 1), lagged(3, 2), 1)
K <- ncol(X); T <- length(rows)
s <- sapply(1:n, function(i) {
  fit <- lm(y[rows, i] ~ lagged(i, 1) + lagged(i, 2))
  sqrt(sum(resid(fit)^2) / T)
})
mixed <- function(f, tight, decay, mean, geometric = FALSE) {
  B <- matrix(0, K, n)
  for (i in 1:n) {
    p <- numeric(K + 1)
    for (j in 1:n) for (l in 1:L) {
      g <- if (geometric) decay^(l - 1) else 1 / l^decay
      prod <- tight * f[i, j] * g
      p[(j - 1) * L + l] <- if (prod != 0) s[j] / prod else 0
    }
    p[K + 1] <- mean * s[i] / (tight * f[i, i])
    own <- (i - 1) * L + 1
    rhs <- t(X) %*% y[rows, i]
    rhs[own] <- rhs[own] + p[own] * p[K + 1]
    B[, i] <- solve(t(X) %*% X + diag(p[1:K]^2), rhs)
  }
  B
}
put <- function(name, B) for (k in seq_along(B)) cat(sprintf("%s%d %.17g\n", name, k, B[k]))
sym <- matrix(0.5, n, n); diag(sym) <- 1
put("sym", mixed(sym, 0.2, 1, 1))
gen <- matrix(c(1, 0.3, 0, 0.4, 1, 0.2, 0.6, 0.5, 1), n, n, byrow = TRUE)
put("gen", mixed(gen, 0.1, 0, 1))
put("mean0", mixed(sym, 0.2, 1, 0))
put("geo", mixed(sym, 0.3, 0.5, 1, TRUE))
put("ols", solve(t(X) %*% X, t(X) %*% y[rows, ]))
# Two equations with regressors of their own over the common sample 3..202.
e1 <- coef(lm(y[rows, 1] ~ lagged(1, 1)))
e2 <- coef(lm(y[rows, 2] ~ lagged(2, 1) + lagged(3, 1) + lagged(3, 2)))
put("sep", c(e1, e2))
u <- cbind(resid(lm(y[rows, 1] ~ lagged(1, 1))), resid(lm(y[rows, 2] ~ lagged(2, 1) + lagged(3, 1) + lagged(3, 2))))
S <- crossprod(u) / T
cat(sprintf("seplogl %.17g\n", -T * log(2 * pi) - T / 2 * (log(det(S)) + 2)))
