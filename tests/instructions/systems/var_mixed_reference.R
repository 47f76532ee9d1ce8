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
# The circular prior: c0 0.3 (own variable on the circle, the other off), c1 0.6 (both
# off), c2 0.4 (own off, the other on); the circle DG Z DI W, four places of which Z and W
# are not in the system; the weights 0.9, 0.5, 0.9 of distances 1, 2, 3 round it.
circular <- function(pos, m, c, d) {
  f <- diag(length(pos))
  for (i in seq_along(pos)) for (j in seq_along(pos)) if (i != j) {
    f[i, j] <- if (is.na(pos[i]) && is.na(pos[j])) c[2] else if (is.na(pos[i])) c[3] else
      if (is.na(pos[j])) c[1] else d[min(abs(pos[i] - pos[j]), m - abs(pos[i] - pos[j]))]
  }
  f
}
put("cir", mixed(circular(c(0, NA, 2), 4, c(0.3, 0.6, 0.4), c(0.9, 0.5, 0.9)), 0.2, 1, 1))
# Weighted least squares (WEIGHT = 1 + t/100) and the same as a spread (SPREAD = 1 + t/100,
# the weights its inverse); Sigma the weighted mean of u u' (weights summed), the log
# likelihood from it with T entries.
w <- 1 + rows / 100
logl <- function(S) -T * n / 2 * log(2 * pi) - T / 2 * (log(det(S)) + n)
Bw <- solve(t(X) %*% (w * X), t(X) %*% (w * y[rows, ]))
put("wls", Bw)
Uw <- y[rows, ] - X %*% Bw
cat(sprintf("wlslogl %.17g\n", logl(crossprod(Uw * sqrt(w)) / sum(w))))
Bs <- solve(t(X) %*% (X / w), t(X) %*% (y[rows, ] / w))
put("spr", Bs)
Us <- y[rows, ] - X %*% Bs
cat(sprintf("sprlogl %.17g\n", logl(crossprod(Us / sqrt(w)) / T)))
# One lag: the exclusion test of DG{1} in the DI equation is its t statistic squared.
X1 <- cbind(lagged(1, 1), lagged(2, 1), lagged(3, 1), 1)
fit1 <- summary(lm(y[rows, 3] ~ X1 - 1))
cat(sprintf("lag1f %.17g\n", fit1$coefficients[1, 3]^2))
# Sequential updates after least squares over 3..200: at entries 201 and 202 the
# prediction error e = y - x'b (b from the entries before), f = 1 + x'(X'X)^-1 x, the
# recursive residual e / sqrt(f), and the sums of log f and e^2 / f; the residual at 202
# with the coefficients over 3..202.
for (t in c(201, 202)) {
  before <- rows < t
  Xb <- X[before, ]
  B <- solve(crossprod(Xb), t(Xb) %*% y[rows[before], ])
  x <- X[rows == t, ]
  f <- 1 + drop(t(x) %*% solve(crossprod(Xb)) %*% x)
  e <- y[t, ] - drop(x %*% B)
  for (i in 1:n) {
    cat(sprintf("one%d_%d %.17g\n", t, i, e[i]))
    cat(sprintf("rec%d_%d %.17g\n", t, i, e[i] / sqrt(f)))
  }
  cat(sprintf("logf%d %.17g\n", t, log(f)))
  for (i in 1:n) cat(sprintf("e2f%d_%d %.17g\n", t, i, e[i]^2 / f))
}
Ball <- solve(crossprod(X), t(X) %*% y[rows, ])
for (i in 1:n) cat(sprintf("cur202_%d %.17g\n", i, y[202, i] - drop(X[rows == 202, ] %*% Ball[, i])))
