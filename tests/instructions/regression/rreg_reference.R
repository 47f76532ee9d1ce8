# Reference numbers for the quantile-regression tests in test_variants.cpp, on quantreg's
# engel data (food expenditure on income): rq's coefficients at the median and the lower
# quartile, and the standard errors of q(1 - q)/f(xi)^2 (X'X)^-1 worked by hand, f the
# Gaussian kernel density of the residuals at their q-th quantile with bandwidth
# n^(-1/3) (Q3 - Q1)/2 (quantiles by R's type 7, the interpolation the system uses).
# Run from this folder: Rscript rreg_reference.R
library(quantreg)
options(digits = 17)
data(engel)
write.csv(engel, "data/engel.csv", row.names = FALSE)
out <- character()
put <- function(name, v) for (i in seq_along(v)) out <<- c(out, sprintf("%s%d %.17g", name, i, v[i]))
X <- cbind(1, engel$income)
for (case in list(list("lad", 0.5), list("q25", 0.25))) {
  tau <- case[[2]]
  fit <- rq(foodexp ~ income, tau = tau, data = engel, method = "br")
  u <- resid(fit); n <- length(u)
  h <- n^(-1/3) * (quantile(u, 0.75, type = 7) - quantile(u, 0.25, type = 7)) / 2
  xi <- quantile(u, tau, type = 7)
  f <- mean(dnorm((u - xi) / h)) / h
  s <- tau * (1 - tau) / f^2
  put(paste0(case[[1]], "_b"), coef(fit))
  put(paste0(case[[1]], "_se"), sqrt(s * diag(solve(crossprod(X)))))
  put(paste0(case[[1]], "_h"), h)
  put(paste0(case[[1]], "_rho"), sum(u * (tau - (u < 0))))
  put(paste0(case[[1]], "_abs"), sum(abs(u)))
}
writeLines(out, "rreg_reference.txt")
