# References for the GARCH tests that gretl does not give: Rscript garch_reference.R, run
# from this folder, writes garch_reference.txt. The likelihoods are written out here as the
# program defines them: the presample variance (and squared residual) is the mean square of
# the least-squares residuals, fixed during the estimation.
y <- read.csv("data/bg.csv")$Y
n <- length(y)

garch11 <- function(u, c, a, b, h0, density) {
  h <- numeric(n); ll <- numeric(n)
  hprev <- h0; uprev2 <- h0
  for (t in 1:n) {
    h[t] <- c + a * uprev2 + b * hprev
    ll[t] <- density(u[t], h[t])
    hprev <- h[t]; uprev2 <- u[t]^2
  }
  list(h = h, ll = ll)
}
normal <- function(u, h) -0.5 * log(2 * pi) - 0.5 * (log(h) + u^2 / h)
scaledt <- function(nu) function(u, h) {
  lgamma((nu + 1) / 2) - lgamma(nu / 2) - 0.5 * log(pi * (nu - 2) * h) -
    (nu + 1) / 2 * log(1 + u^2 / ((nu - 2) * h))
}
# nlminb, then Newton steps on Richardson-extrapolated derivatives (numDeriv) until the
# step is below 1e-12 relative: the optimisers' own tolerances stop short on the flat mean.
fit <- function(f, start) {
  r <- nlminb(start, f, control = list(rel.tol = 1e-15, x.tol = 1e-12, iter.max = 2000, eval.max = 4000))
  p <- r$par
  for (k in 1:20) {
    step <- solve(numDeriv::hessian(f, p), numDeriv::grad(f, p))
    p <- p - step
    if (max(abs(step / p)) < 1e-12) break
  }
  list(par = p, value = f(p))
}
out <- character()
put <- function(name, values) out <<- c(out, paste(name, paste(sprintf("%.12g", values), collapse = " ")))

# Constant mean: the presample stays at the mean square about the sample mean.
h0 <- mean((y - mean(y))^2)
negll <- function(p) {
  if (p[2] <= 0 || p[3] < 0 || p[4] < 0) return(1e10)
  -sum(garch11(y - p[1], p[2], p[3], p[4], h0, normal)$ll)
}
r <- fit(negll, c(-0.006, 0.0108, 0.153, 0.806))
put("bg_mean_b", r$par); put("bg_mean_logl", -r$value)

# No mean, Student t errors with the shape estimated.
h0 <- mean(y^2)
negllt <- function(p) {
  if (p[1] <= 0 || p[2] < 0 || p[3] < 0 || p[4] <= 2) return(1e10)
  -sum(garch11(y, p[1], p[2], p[3], h0, scaledt(p[4]))$ll)
}
r <- fit(negllt, c(0.0023, 0.124, 0.885, 4.1))
put("bg_t_b", r$par); put("bg_t_logl", -r$value)
writeLines(out, "garch_reference.txt")

# DAX and FTSE daily log returns in percent (R's EuStockMarkets), written to data/eustock.csv:
# the two-variable tests read them.
eu <- EuStockMarkets
r <- 100 * diff(log(eu[, c("DAX", "FTSE")]))
writeLines(c('"DAX","FTSE"', sprintf("%.15g,%.15g", r[, 1], r[, 2])), "data/eustock.csv")

# Two-variable maxima by nlminb, from the same start the program's test gives: the diagonal
# VECH and BEKK likelihoods with constant means, the presample the mean of u u' about the
# sample means.
Y <- as.matrix(read.csv("data/eustock.csv"))
T <- nrow(Y)
S0 <- crossprod(sweep(Y, 2, colMeans(Y))) / T
ll2 <- function(H, u) {
  d <- H[1, 1] * H[2, 2] - H[1, 2]^2
  if (!(d > 0) || !(H[1, 1] > 0)) return(NA)
  q <- (H[2, 2] * u[1]^2 - 2 * H[1, 2] * u[1] * u[2] + H[1, 1] * u[2]^2) / d
  -log(2 * pi) - 0.5 * (log(d) + q)
}
mvll <- function(p, step) {
  U <- sweep(Y, 2, p[1:2]); H <- S0; UU <- S0; s <- 0
  for (t in 1:T) {
    H <- step(p, H, UU)
    l <- ll2(H, U[t, ]); if (is.na(l)) return(1e10)
    s <- s + l; UU <- tcrossprod(U[t, ])
  }
  -s
}
sym <- function(v) matrix(c(v[1], v[2], v[2], v[3]), 2)
dve <- function(p, H, UU) sym(p[3:5]) + sym(p[6:8]) * UU + sym(p[9:11]) * H
bekk <- function(p, H, UU) {
  C <- matrix(c(p[3], p[4], 0, p[5]), 2); A <- matrix(p[6:9], 2, byrow = TRUE); B <- matrix(p[10:13], 2, byrow = TRUE)
  C %*% t(C) + t(A) %*% UU %*% A + t(B) %*% H %*% B
}
polish <- function(f, start) {
  r <- nlminb(start, f, control = list(rel.tol = 1e-14, x.tol = 1e-12, iter.max = 1000, eval.max = 3000))
  r
}
r <- polish(function(p) mvll(p, dve), c(0.072, 0.0525, 0.0443, 0.0163, 0.0158, 0.0582, 0.0419, 0.0505, 0.8996, 0.9253, 0.9252))
put("eu_dve_b", r$par); put("eu_dve_logl", -r$objective)
r <- polish(function(p) mvll(p, bekk), c(0.0739, 0.0515, 0.218, 0.009, 0.068, 0.318, -0.002, -0.128, 0.169, 0.914, 0.006, 0.055, 0.978))
put("eu_bekk_b", r$par); put("eu_bekk_logl", -r$objective)
writeLines(out, "garch_reference.txt")
