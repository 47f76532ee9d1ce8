# Reference numbers for test_nlsystem.cpp: writes nlsystem_reference.txt ("name value"
# lines) from data/grunfeld2.csv (General Electric and Westinghouse) and data/klein.csv
# (Klein's model I). Iterated SUR and iterated 3SLS come from systemfit; the nonlinear
# restriction and the Jacobian model are minimised here with optim. Run from this folder:
# Rscript nlsystem_reference.R
suppressMessages(library(systemfit))
options(digits = 17)
out <- character()
put <- function(name, v) for (i in seq_along(v)) out <<- c(out, sprintf("%s%d %.17g", name, i, v[i]))
packed <- function(S) S[upper.tri(S, diag = TRUE)]  # lower triangle by rows

d <- read.csv("data/grunfeld2.csv")
eqs <- list(ge = IGE ~ VGE + KGE, we = IWE ~ VWE + KWE)
ctl <- systemfit.control(methodResidCov = "noDfCor", maxiter = 1000, tol = 1e-12)
fit <- systemfit(eqs, method = "SUR", data = d, control = ctl)
put("isur_b", coef(fit))
put("isur_se", sqrt(diag(vcov(fit))))
u <- as.matrix(residuals(fit))
put("isur_sigma", packed(crossprod(u) / nrow(d)))
put("isur_logl", as.numeric(logLik(fit)))

# The sandwich H^-1 (sum s_t s_t') H^-1 at the iterated estimate: s_t = X_t' S^-1 u_t with S and
# u_t the final ones, H = sum X_t' S^-1 X_t.
W <- solve(crossprod(u) / nrow(d))
H <- matrix(0, 6, 6); M <- matrix(0, 6, 6)
for (t in seq_len(nrow(d))) {
  Xt <- rbind(c(1, d$VGE[t], d$KGE[t], 0, 0, 0), c(0, 0, 0, 1, d$VWE[t], d$KWE[t]))
  st <- t(Xt) %*% W %*% as.numeric(u[t, ])
  H <- H + t(Xt) %*% W %*% Xt
  M <- M + st %*% t(st)
}
Hi <- solve(H)
put("isur_rob_se", sqrt(diag(Hi %*% M %*% Hi)))

# One slope shared: the value coefficients of the two firms equal.
R <- matrix(c(0, 1, 0, 0, -1, 0), 1)
rfit <- systemfit(eqs, method = "SUR", data = d, control = ctl, restrict.matrix = R)
put("rsur_b", coef(rfit)[c(1, 2, 3, 4, 6)])
put("rsur_se", sqrt(diag(vcov(rfit)))[c(1, 2, 3, 4, 6)])
put("rsur_logl", as.numeric(logLik(rfit)))

# The Westinghouse value slope held at 0.05 (a binding inequality b <= 0.05).
bfit <- systemfit(eqs, method = "SUR", data = d, control = ctl, restrict.matrix = matrix(c(0, 0, 0, 0, 1, 0), 1),
                  restrict.rhs = 0.05)
put("bound_b", coef(bfit))
put("bound_logl", as.numeric(logLik(bfit)))

# A nonlinear cross-equation restriction: IWE = W0 + K (G1 VWE + G2 KWE). Its estimates
# minimise log det S(b), S the residual covariance with divisor T.
logdet <- function(p) {
  u1 <- d$IGE - (p[1] + p[2] * d$VGE + p[3] * d$KGE)
  u2 <- d$IWE - (p[4] + p[5] * (p[2] * d$VWE + p[3] * d$KWE))
  as.numeric(determinant(crossprod(cbind(u1, u2)) / nrow(d))$modulus)
}
o <- optim(c(coef(fit)[1:4], 1), logdet, method = "BFGS", control = list(reltol = 1e-16, maxit = 10000))
o <- optim(o$par, logdet, method = "Nelder-Mead", control = list(reltol = 1e-16, maxit = 20000))
o <- optim(o$par, logdet, method = "BFGS", control = list(reltol = 1e-16, maxit = 10000))
put("nlr_b", o$par)
put("nlr_logl", -nrow(d) * (log(2 * pi) + 1) - nrow(d) / 2 * o$value)

# A Jacobian: the model Y = X b with Y = (log IGE, IWE / 10) written as the formulas
# log(IGE) - ... and IWE/10 - ...; the likelihood of the observed IGE, IWE carries
# sum log|J| = -sum log IGE - T log 10.
jl <- function(p) {
  u1 <- log(d$IGE) - (p[1] + p[2] * d$VGE / 1000 + p[3] * d$KGE / 1000)
  u2 <- d$IWE / 10 - (p[4] + p[5] * d$VWE / 100 + p[6] * d$KWE / 100)
  S <- crossprod(cbind(u1, u2)) / nrow(d)
  -nrow(d) * (log(2 * pi) + 1) - nrow(d) / 2 * as.numeric(determinant(S)$modulus) -
    sum(log(d$IGE)) - nrow(d) * log(10)
}
o <- optim(rep(0.1, 6), function(p) -jl(p), method = "BFGS", control = list(reltol = 1e-16, maxit = 10000))
o <- optim(o$par, function(p) -jl(p), method = "BFGS", control = list(reltol = 1e-16, maxit = 10000))
put("jac_b", o$par)
put("jac_logl", -o$value)

# Klein's model I by iterated three-stage least squares (the factored weight).
k <- read.csv("data/klein.csv")
keqs <- list(consump ~ corpProf + corpProfLag + wages,
             invest ~ corpProf + corpProfLag + capitalLag,
             privWage ~ gnp + gnpLag + trend)
inst <- ~ govExp + taxes + govWage + trend + capitalLag + corpProfLag + gnpLag
kfit <- systemfit(keqs, method = "3SLS", inst = inst, data = k, control = ctl)
put("i3sls_b", coef(kfit))
put("i3sls_se", sqrt(diag(vcov(kfit))))
# Its J statistic: u' (S^-1 (x) Z (Z'Z)^-1 Z') u at the estimates, S of the final residuals.
kk <- k[complete.cases(k), ]
Z <- cbind(1, kk$govExp, kk$taxes, kk$govWage, kk$trend, kk$capitalLag, kk$corpProfLag, kk$gnpLag)
U <- as.matrix(residuals(kfit))
U <- U[complete.cases(U), ]
S <- crossprod(U) / nrow(U)
P <- Z %*% solve(crossprod(Z), t(Z))
put("i3sls_j", as.numeric(t(as.vector(U)) %*% kronecker(solve(S), P) %*% as.vector(U)))

# The robust covariance of iterated 3SLS: (G'WG)^-1 G'W V W G (G'WG)^-1, W = S^-1 (x) (Z'Z)^-1 with
# the final S, V = sum (u_t (x) z_t)(u_t (x) z_t)', G = Z'X by equation blocks.
Xk <- list(cbind(1, kk$corpProf, kk$corpProfLag, kk$wages),
           cbind(1, kk$corpProf, kk$corpProfLag, kk$capitalLag),
           cbind(1, kk$gnp, kk$gnpLag, kk$trend))
Gk <- matrix(0, 24, 12)
for (e in 1:3) Gk[(e - 1) * 8 + 1:8, (e - 1) * 4 + 1:4] <- crossprod(Z, Xk[[e]])
Wk <- kronecker(solve(S), solve(crossprod(Z)))
Vk <- matrix(0, 24, 24)
for (t in seq_len(nrow(Z))) { g <- as.vector(outer(Z[t, ], U[t, ])); Vk <- Vk + g %*% t(g) }
Bk <- solve(t(Gk) %*% Wk %*% Gk)
put("i3sls_rob_se", sqrt(diag(Bk %*% t(Gk) %*% Wk %*% Vk %*% Wk %*% Gk %*% Bk)))

# Two-stage least squares, and three-stage least squares from its residuals (one step).
k2 <- systemfit(keqs, method = "2SLS", inst = inst, data = k, control = ctl)
put("k2sls_b", coef(k2))
k3 <- systemfit(keqs, method = "3SLS", inst = inst, data = k,
                control = systemfit.control(methodResidCov = "noDfCor"))
put("k3sls_b", coef(k3))

# Input weights W = I over the moments (equation-major u_e z_i), with the instrument gnpLag
# masked out of the consumption equation: b = (G'G)^-1 G'Z'y, J = g'g at b. Then the full
# set of moments less T x ZUMEAN, ZUMEAN = 0.01 for every moment.
X <- list(cbind(1, kk$corpProf, kk$corpProfLag, kk$wages),
          cbind(1, kk$corpProf, kk$corpProfLag, kk$capitalLag),
          cbind(1, kk$gnp, kk$gnpLag, kk$trend))
Y <- list(kk$consump, kk$invest, kk$privWage)
n <- nrow(Z); L <- ncol(Z)
G <- matrix(0, 3 * L, 12); zy <- numeric(3 * L)
for (e in 1:3) {
  rows <- (e - 1) * L + 1:L
  G[rows, (e - 1) * 4 + 1:4] <- crossprod(Z, X[[e]])
  zy[rows] <- crossprod(Z, Y[[e]])
}
keep <- rep(TRUE, 3 * L); keep[L] <- FALSE
Gm <- G[keep, ]; zym <- zy[keep]
b <- solve(crossprod(Gm), crossprod(Gm, zym))
put("mask_b", b)
put("mask_j", sum((zym - Gm %*% b)^2))
zc <- zy - n * 0.01
b <- solve(crossprod(G), crossprod(G, zc))
put("zum_b", b)
put("zum_j", sum((zc - G %*% b)^2))

writeLines(out, "nlsystem_reference.txt")
