# Reference numbers of the state-space engine tests, from R alone (Rscript this file).
# Local level on the Nile flows with the exact diffuse start: the first observation fixes
# the level, so the log likelihood is the Gaussian density of y[2..n] - y[1] under the
# model's explicit covariance (no Kalman recursion involved).
y <- as.numeric(Nile); n <- length(y)
h <- 15099; q <- 1469.1
d <- y[-1] - y[1]; m <- n - 1
S <- outer(1:m, 1:m, function(t, s) q * pmin(t, s) + h * ((t == s) + 1))
L <- chol(S); z <- backsolve(L, d, transpose = TRUE)
ll <- -0.5 * sum(z^2) - sum(log(diag(L))) - 0.5 * m * log(2 * pi)
cat(sprintf("nile_level_logL %.15g\n", ll))  # -632.545625115674
# The smoothed level is the conditional mean of the level given all the data: with the
# diffuse start it is the GLS estimate of the initial level plus the conditional mean of the
# random-walk increments.
X <- matrix(1, n, 1)
V <- outer(1:n, 1:n, function(t, s) q * pmin(t, s) + h * (t == s))
W <- solve(V)
mu0 <- solve(t(X) %*% W %*% X, t(X) %*% W %*% y)
level <- as.numeric(mu0) + outer(1:n, 1:n, function(t, s) q * pmin(t, s)) %*% W %*% (y - as.numeric(mu0))
cat(sprintf("nile_level_smoothed_1 %.15g\nnile_level_smoothed_50 %.15g\n", level[1], level[50]))
# Local linear trend (level 1400, slope 5, measurement 15000): from statsmodels (exact
# diffuse start), reference_state_space.py: llf -630.820005944531, smoothed level(100)
# 787.528125074456; its local-level llf agrees with the figure above.
