# Reference numbers for test_sur.cpp: writes sur_reference.txt ("name value" lines) and
# data/grunfeld2.csv (General Electric and Westinghouse, 1935-1954, from AER's Grunfeld).
# Run from this folder: Rscript sur_reference.R
suppressMessages({library(AER); library(systemfit)})
options(digits = 17)
out <- character()
put <- function(name, v) for (i in seq_along(v)) out <<- c(out, sprintf("%s%d %.17g", name, i, v[i]))

data("Grunfeld", package = "AER")
ge <- subset(Grunfeld, firm == "General Electric")
we <- subset(Grunfeld, firm == "Westinghouse")
d <- data.frame(IGE = ge$invest, VGE = ge$value, KGE = ge$capital,
                IWE = we$invest, VWE = we$value, KWE = we$capital)
write.csv(d, "data/grunfeld2.csv", row.names = FALSE)

eqs <- list(ge = IGE ~ VGE + KGE, we = IWE ~ VWE + KWE)
fit <- systemfit(eqs, method = "SUR", data = d, methodResidCov = "noDfCor")
put("sur_b", coef(fit))
put("sur_se", sqrt(diag(vcov(fit))))
# The residual covariance of the final coefficients, divisor T, by rows.
u <- residuals(fit)
S <- crossprod(as.matrix(u)) / nrow(d)
put("sur_sigma", c(S[1, 1], S[2, 1], S[2, 2]))
put("sur_logl", as.numeric(logLik(fit)))

# The sandwich H^-1 (sum of s_t s_t') H^-1 of the two-step estimate: s_t = X_t' W u_t with the
# weight W of the second step (the inverse least-squares residual covariance) and the final
# residuals u_t; H = sum of X_t' W X_t.
o1 <- lm(IGE ~ VGE + KGE, d); o2 <- lm(IWE ~ VWE + KWE, d)
W <- solve(crossprod(cbind(residuals(o1), residuals(o2))) / nrow(d))
H <- matrix(0, 6, 6); M <- matrix(0, 6, 6)
for (t in seq_len(nrow(d))) {
  Xt <- rbind(c(1, d$VGE[t], d$KGE[t], 0, 0, 0), c(0, 0, 0, 1, d$VWE[t], d$KWE[t]))
  st <- t(Xt) %*% W %*% as.numeric(u[t, ])
  H <- H + t(Xt) %*% W %*% Xt
  M <- M + st %*% t(st)
}
Hi <- solve(H)
put("sur_rob_se", sqrt(diag(Hi %*% M %*% Hi)))

# Least squares equation by equation: the one-pass fit.
put("ols_b", c(coef(lm(IGE ~ VGE + KGE, d)), coef(lm(IWE ~ VWE + KWE, d))))
# A run of the least-squares pass alone (ITE=0): the covariance of the equation-by-equation
# least-squares coefficients under the residual covariance S that pass estimates (divisor T),
# A^-1 X'(S (x) I)X A^-1 with A = X'X block diagonal: diagonal blocks s_ii (X_i'X_i)^-1, as
# systemfit's OLS with methodResidCov = "noDfCor" gives them.
X1 <- cbind(1, d$VGE, d$KGE); X2 <- cbind(1, d$VWE, d$KWE)
U <- cbind(resid(lm(IGE ~ VGE + KGE, d)), resid(lm(IWE ~ VWE + KWE, d)))
S0 <- crossprod(U) / nrow(d)
A1 <- solve(crossprod(X1)); A2 <- solve(crossprod(X2))
V <- rbind(cbind(S0[1, 1] * A1, S0[1, 2] * A1 %*% crossprod(X1, X2) %*% A2),
           cbind(S0[2, 1] * A2 %*% crossprod(X2, X1) %*% A1, S0[2, 2] * A2))
put("ols_se", sqrt(diag(V)))
put("ols_systemfit_se", sqrt(diag(vcov(systemfit(eqs, method = "OLS", data = d,
                                                 methodResidCov = "noDfCor")))))
put("ols_cov41_", V[4, 1])

# Shared slopes: the value and capital coefficients common to both equations. Two passes as
# the default run makes them: GLS with the identity, then with the residual covariance
# (divisor T) of the first pass.
X1 <- cbind(1, d$VGE, d$KGE, 0); X2 <- cbind(0, d$VWE, d$KWE, 1)
gls <- function(Si) {
  H <- Si[1, 1] * crossprod(X1) + Si[1, 2] * (crossprod(X1, X2) + crossprod(X2, X1)) + Si[2, 2] * crossprod(X2)
  g <- Si[1, 1] * crossprod(X1, d$IGE) + Si[1, 2] * (crossprod(X1, d$IWE) + crossprod(X2, d$IGE)) +
       Si[2, 2] * crossprod(X2, d$IWE)
  drop(solve(H, g))
}
b1 <- gls(diag(2))
U <- cbind(d$IGE - X1 %*% b1, d$IWE - X2 %*% b1)
put("shared_b", gls(solve(crossprod(U) / nrow(d))))
writeLines(out, "sur_reference.txt")
