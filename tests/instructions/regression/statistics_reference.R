# Reference numbers for the regression report's statistics in test_linreg.cpp (weights,
# dropped columns, a near-perfect fit): writes statistics_reference.txt ("name value" lines)
# and data/nearfit.csv. Run from this folder:
#   Rscript statistics_reference.R && python3 nearfit_exact.py >> statistics_reference.txt
options(digits = 17)
out <- character()
put <- function(name, v) for (i in seq_along(v)) out <<- c(out, sprintf("%s%d %.17g", name, i, v[i]))
stats <- function(name, m) {
  s <- summary(m)
  w <- if (is.null(weights(m))) rep(1, length(resid(m))) else weights(m)
  y <- model.response(model.frame(m))
  put(paste0(name, "_b"), coef(m)[!is.na(coef(m))])
  put(paste0(name, "_se"), s$coefficients[, 2])
  put(paste0(name, "_mean"), sum(w * y) / sum(w))
  put(paste0(name, "_rss"), sum(w * resid(m)^2))
  put(paste0(name, "_rsq"), s$r.squared)
  put(paste0(name, "_rbar"), s$adj.r.squared)
  put(paste0(name, "_f"), s$fstatistic)  # value, numerator and denominator degrees of freedom
  put(paste0(name, "_fsig"), pf(s$fstatistic[1], s$fstatistic[2], s$fstatistic[3], lower.tail = FALSE))
}

# Grunfeld's first ten firms: weighted least squares with weights 1/CAPITAL, the same fit as
# observation variances CAPITAL. The statistics are lm's weighted ones: the weighted mean,
# R^2 = 1 - sum w e^2 / sum w (y - weighted mean)^2 and F from those sums.
g <- read.csv("data/grunfeld.csv")[1:200, ]
stats("wls", lm(INVEST ~ VALUE, data = g, weights = 1 / CAPITAL))

# Married women's wages with a column twice another: lm drops it, F has 3 numerator degrees
# of freedom. The dummy trap (a constant and two dummies that sum to it): 2.
m <- read.csv("data/mroz.csv")
m$EXPER2 <- 2 * m$EXPER
stats("drop", lm(LWAGE ~ EDUC + EXPER + EXPERSQ + EXPER2, data = m))
m$D <- as.numeric(m$EDUC > 12)
m$ND <- 1 - m$D
stats("trap", lm(LWAGE ~ D + ND + EXPER, data = m))

# A near-perfect fit: F near 1.9e27 while 1 - R^2 rounds to 0. R's F is computed from
# R^2 and loses digits; the exact F of these doubles is in nearfit_exact.py's output.
set.seed(35)
t <- 1:30
x <- t * 1e6
y <- 1e9 + 1e3 * x + rnorm(30, 0, 1e-3)
writeLines(c("\"X\",\"Y\"", sprintf("%.17g,%.17g", x, y)), "data/nearfit.csv")
put("nearfit_f", summary(lm(y ~ x))$fstatistic[1])

# A regressor at scale c: the coefficient is b/c and the standard error se/c, as the unit-scale
# fit gives them. With c = 1e300 the variance (se/c)^2 is below the smallest double: lm then
# reports a standard error of 0 and a t of Inf (big_se2 below); the program gives NA.
t <- 1:30
y <- 5 + 3 * t + cos(3 * t)
s <- summary(lm(y ~ I(t + sin(t))))$coefficients
put("scale_b", s[, 1])
put("scale_se", s[, 2])
put("big_se", summary(lm(y ~ I((t + sin(t)) * 1e300)))$coefficients[, 2])

# Regressors below the smallest normal double: lm gives NaN for their coefficient
# (coef(lm(y ~ I(t * 1e-310)))[2] is NA); the program refuses the regression.
writeLines(out, "statistics_reference.txt")
