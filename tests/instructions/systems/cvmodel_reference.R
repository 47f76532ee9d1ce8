# Reference numbers for test_cvmodel.cpp: writes cvmodel_reference.txt ("name value" lines)
# for a 3 x 3 sample covariance of 150 observations. The likelihoods are written out here
# and maximised with optim; standard errors from optimHess at the maximum. Run from this
# folder: Rscript cvmodel_reference.R
options(digits = 17)
out <- character()
put <- function(name, v) for (i in seq_along(v)) out <<- c(out, sprintf("%s%d %.17g", name, i, v[i]))
S <- matrix(c(4.0, 1.2, 0.8, 1.2, 2.5, 0.9, 0.8, 0.9, 3.0), 3)
T <- 150; n <- 3; c0 <- 0.5 * log(2 * pi)

# A u = v with A unit lower triangular, A(3,1) = 0; D concentrated out.
Aof <- function(p) matrix(c(1, p[1], 0, 0, 1, p[2], 0, 0, 1), 3)
conc <- function(p) {
  G <- Aof(p); d <- diag(G %*% S %*% t(G))
  -T * n * c0 + T * log(abs(det(G))) - T / 2 * sum(log(d)) - n * T / 2
}
o <- optim(c(0, 0), function(p) -conc(p), method = "BFGS", control = list(reltol = 1e-16))
put("conc_b", o$par)
put("conc_se", sqrt(diag(solve(optimHess(o$par, function(p) -conc(p))))))
put("conc_logl", conc(o$par))
unres <- -T * n * c0 - T / 2 * (n + log(det(S)))
put("unres_logl", unres)
lr <- 2 * (unres - conc(o$par))
put("conc_lr", lr)
put("conc_signif", pchisq(lr, 1, lower.tail = FALSE))
G <- Aof(o$par)
put("conc_d", diag(G %*% S %*% t(G)))

# D integrated out under a prior of 2 degrees of freedom (DFC 0): the log posterior.
marg <- function(p) {
  G <- Aof(p); d <- diag(G %*% S %*% t(G))
  -T * n * c0 + T * log(abs(det(G))) - (T / 2 + 2 + 1) * sum(log(d)) - n * T / 2
}
o <- optim(c(0, 0), function(p) -marg(p), method = "BFGS", control = list(reltol = 1e-16))
put("marg_b", o$par)
put("marg_logl", marg(o$par))

# V = diag(theta): the diagonal of S.
vlik <- function(p) { V <- diag(p); -T * n * c0 - T / 2 * (log(det(V)) + sum(diag(solve(V, S)))) }
put("vdiag_logl", vlik(diag(S)))
put("vdiag_lr", 2 * (unres - vlik(diag(S))))
writeLines(out, "cvmodel_reference.txt")
