# MA(1) with a constant on R's lh by conditional least squares with a zero presample
# residual, the model ITERATE fits: minimise the recursion's sum of squares directly; R's
# arima(lh, order = c(0, 0, 1), method = "CSS") lands within 1e-6 of it.
css <- function(p) {
  e <- numeric(length(lh)); prev <- 0
  for (t in seq_along(lh)) { e[t] <- lh[t] - p[1] - p[2] * prev; prev <- e[t] }
  sum(e^2)
}
fit <- optim(c(2.4, 0.1), css, method = "BFGS", control = list(reltol = 1e-14))
cat(sprintf("lh_c %.10g\nlh_theta %.10g\n", fit$par[1], fit$par[2]))
