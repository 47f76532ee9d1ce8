# Reference numbers for test_sur_instruments.cpp: writes sysgmm_reference.txt ("name value"
# lines) from data/klein.csv (Klein's model I). Three-stage least squares comes from
# systemfit; the other weightings are formed here from their moment equations. Run from this
# folder: Rscript sysgmm_reference.R
library(systemfit)
options(digits = 17)
out <- character()
put <- function(name, v) for (i in seq_along(v)) out <<- c(out, sprintf("%s%d %.17g", name, i, v[i]))

d <- read.csv("data/klein.csv")
eqs <- list(consump ~ corpProf + corpProfLag + wages,
            invest ~ corpProf + corpProfLag + capitalLag,
            privWage ~ gnp + gnpLag + trend)
inst <- ~ govExp + taxes + govWage + trend + capitalLag + corpProfLag + gnpLag
fit <- systemfit(eqs, method = "3SLS", inst = inst, data = d, methodResidCov = "noDfCor")
put("tsls_b", coef(fit))
put("tsls_se", sqrt(diag(vcov(fit))))
put("tsls_sigma", fit$residCov[upper.tri(fit$residCov, diag = TRUE)])  # packed by rows

# The same system by hand: equation-major moments u_e z_i, G = Z'X by blocks.
dd <- d[complete.cases(d), ]
Z <- cbind(1, dd$govExp, dd$taxes, dd$govWage, dd$trend, dd$capitalLag, dd$corpProfLag, dd$gnpLag)
X <- list(cbind(1, dd$corpProf, dd$corpProfLag, dd$wages),
          cbind(1, dd$corpProf, dd$corpProfLag, dd$capitalLag),
          cbind(1, dd$gnp, dd$gnpLag, dd$trend))
Y <- list(dd$consump, dd$invest, dd$privWage)
n <- nrow(Z); L <- ncol(Z); E <- 3
G <- matrix(0, E * L, 12); zy <- numeric(E * L)
for (e in 1:E) {
  rows <- (e - 1) * L + 1:L
  G[rows, (e - 1) * 4 + 1:4] <- t(Z) %*% X[[e]]
  zy[rows] <- t(Z) %*% Y[[e]]
}
resid <- function(b) sapply(1:E, function(e) Y[[e]] - X[[e]] %*% b[(e - 1) * 4 + 1:4])
moments <- function(U) as.vector(t(Z) %*% U)
Wz <- solve(crossprod(Z))

# J of three-stage least squares: m'(Sigma^-1 (x) W_z)m, Sigma from the two-stage residuals.
b2 <- solve(t(G) %*% kronecker(diag(E), Wz) %*% G, t(G) %*% kronecker(diag(E), Wz) %*% zy)
S2 <- crossprod(resid(b2)) / n
W3 <- kronecker(solve(S2), Wz)
b3 <- solve(t(G) %*% W3 %*% G, t(G) %*% W3 %*% zy)
m3 <- moments(resid(b3))
put("tsls_j", drop(t(m3) %*% W3 %*% m3))
put("tsls_check", b3)
# Robust covariance: the sandwich B G'W S W G B, S the sum of g_t g_t' at the final residuals.
U3 <- resid(b3)
g3 <- t(sapply(1:n, function(t) kronecker(U3[t, ], Z[t, ])))
B3 <- solve(t(G) %*% W3 %*% G)
V3 <- B3 %*% t(G) %*% W3 %*% crossprod(g3) %*% W3 %*% G %*% B3
put("rob_se", sqrt(diag(V3)))

# Residuals and instruments dependent, with and without a mask, on the first two equations
# and five instruments (24 moments would exceed the 21 observations): two passes (identity
# Sigma, then the inverse of sum g_t g_t' at the first pass's residuals); J at the final
# residuals.
E <- 2; L <- 5; Zs <- Z[, 1:L]
G <- matrix(0, E * L, 8); zy <- numeric(E * L)
for (e in 1:E) {
  rows <- (e - 1) * L + 1:L
  G[rows, (e - 1) * 4 + 1:4] <- t(Zs) %*% X[[e]]
  zy[rows] <- t(Zs) %*% Y[[e]]
}
Wz <- solve(crossprod(Zs))
resid <- function(b) sapply(1:E, function(e) Y[[e]] - X[[e]] %*% b[(e - 1) * 4 + 1:4])
moments <- function(U) as.vector(t(Zs) %*% U)
twostep <- function(keep, centre = FALSE) {
  Gk <- G[keep, ]; zyk <- zy[keep]
  W0 <- kronecker(diag(E), Wz)[keep, keep]
  b0 <- solve(t(Gk) %*% W0 %*% Gk, t(Gk) %*% W0 %*% zyk)
  U <- resid(b0)
  g <- t(sapply(1:n, function(t) kronecker(U[t, ], Zs[t, ])))[, keep, drop = FALSE]
  if (centre) g <- sweep(g, 2, colMeans(g))
  W1 <- solve(crossprod(g))
  b1 <- solve(t(Gk) %*% W1 %*% Gk, t(Gk) %*% W1 %*% zyk)
  m1 <- moments(resid(b1))[keep]
  list(b = b1, se = sqrt(diag(solve(t(Gk) %*% W1 %*% Gk))), j = drop(t(m1) %*% W1 %*% m1), b0 = b0)
}
all <- twostep(rep(TRUE, E * L))
put("zud_b", all$b); put("zud_se", all$se); put("zud_j", all$j)
# The first pass alone: two-stage least squares equation by equation.
put("iv_b", all$b0)
# The moment covariance about the mean of the moment contributions.
centred <- twostep(rep(TRUE, E * L), centre = TRUE)
put("cen_b", centred$b); put("cen_j", centred$j)
# The trend instrument switched off for the consumption equation.
keep <- rep(TRUE, E * L); keep[5] <- FALSE
masked <- twostep(keep)
put("mask_b", masked$b); put("mask_j", masked$j)
# Two lags of dependence: the long-run covariance of the stacked g_t, sum g_t g_t' plus each
# lag's cross products (both ways round) times the lag window, in place of sum g_t g_t'.
longrun <- function(g, w) {
  S <- crossprod(g)
  for (l in seq_along(w)) {
    C <- crossprod(g[(l + 1):n, , drop = FALSE], g[1:(n - l), , drop = FALSE])
    S <- S + w[l] * (C + t(C))
  }
  S
}
twostepLags <- function(w) {
  W0 <- kronecker(diag(E), Wz)
  b0 <- solve(t(G) %*% W0 %*% G, t(G) %*% W0 %*% zy)
  U <- resid(b0)
  g <- t(sapply(1:n, function(t) kronecker(U[t, ], Zs[t, ])))
  W1 <- solve(longrun(g, w))
  b1 <- solve(t(G) %*% W1 %*% G, t(G) %*% W1 %*% zy)
  m1 <- moments(resid(b1))
  list(b = b1, v = solve(t(G) %*% W1 %*% G), j = drop(t(m1) %*% W1 %*% m1))
}
# Newey-West: weights 1 - l / (lags + 1).
nw <- twostepLags(1 - 1:2 / 3)
put("nw_b", nw$b); put("nw_se", sqrt(diag(nw$v))); put("nw_j", nw$j)
writeLines(out, "sysgmm_reference.txt")
