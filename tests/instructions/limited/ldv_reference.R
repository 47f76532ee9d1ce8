# Reference numbers for test_censored.cpp: writes data/affairs.csv and ldv_reference.txt
# ("name value" lines). Run from this folder: Rscript ldv_reference.R
suppressPackageStartupMessages({ library(AER); library(sandwich) })
options(digits = 17)
out <- character()
put <- function(name, v) for (i in seq_along(v)) out <<- c(out, sprintf("%s%d %.17g", name, i, v[i]))

data("Affairs")
a <- data.frame(AFFAIRS = Affairs$affairs, AGE = Affairs$age, YEARS = Affairs$yearsmarried,
                RELIG = Affairs$religiousness, OCCUP = Affairs$occupation, RATING = Affairs$rating)
write.csv(a, "data/affairs.csv", row.names = FALSE)

# Censored below 0. The covariance is for log(sigma); sigma's standard error by the delta method.
tb <- tobit(AFFAIRS ~ AGE + YEARS + RELIG + OCCUP + RATING, data = a)
sigma <- tb$scale
put("tobit_b", coef(tb))
put("tobit_se", sqrt(diag(vcov(tb)))[1:6])
put("tobit_sigma", sigma)
put("tobit_sigma_se", sigma * sqrt(vcov(tb)[7, 7]))
put("tobit_logl", as.numeric(logLik(tb)))
# Robust (sandwich) standard errors of the coefficients; they do not depend on how sigma is
# parametrised.
put("tobit_rob_se", sqrt(diag(sandwich(tb)))[1:6])

# Neither censored nor truncated: least squares, sigma^2 = RSS / N.
ls <- lm(AFFAIRS ~ AGE + YEARS + RELIG + OCCUP + RATING, data = a)
put("ls_b", coef(ls))
put("ls_sigmasq", sum(resid(ls)^2) / nrow(a))

# Truncated below 0 on the positive observations, by optim on the truncated-normal likelihood.
p <- subset(a, AFFAIRS > 0)
X <- cbind(1, as.matrix(p[, c("AGE", "YEARS", "RELIG", "OCCUP", "RATING")]))
y <- p$AFFAIRS
nll <- function(th) {
  b <- th[1:6]; s <- exp(th[7]); e <- X %*% b
  -sum(dnorm(y, e, s, log = TRUE) - pnorm(e / s, log.p = TRUE))
}
o <- optim(c(coef(lm(y ~ X - 1)), log(sd(y))), nll, method = "BFGS",
           control = list(maxit = 10000, reltol = 1e-15))
o <- optim(o$par, nll, method = "Nelder-Mead", control = list(maxit = 20000, reltol = 1e-15))
o <- optim(o$par, nll, method = "BFGS", control = list(maxit = 10000, reltol = 1e-16))
put("trunc_b", o$par[1:6])
put("trunc_sigma", exp(o$par[7]))
put("trunc_logl", -o$value)
# Interval regression: no affairs as at most 0.5, a count c as [c - 0.5, c + 0.5].
lo <- ifelse(a$AFFAIRS == 0, NA, a$AFFAIRS - 0.5)
hi <- a$AFFAIRS + 0.5
iv <- survreg(Surv(lo, hi, type = "interval2") ~ AGE + YEARS + RELIG + OCCUP + RATING,
              data = a, dist = "gaussian")
put("int_b", coef(iv))
put("int_sigma", iv$scale)
put("int_logl", as.numeric(logLik(iv)))
writeLines(out, "ldv_reference.txt")
