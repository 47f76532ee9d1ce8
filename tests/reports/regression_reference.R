# Reference values of test_regression_report.cpp: least squares of y on a constant, x and z
# over entries 1..10, entry 10 missing.
x <- 1:10
z <- c(2.1, 1.9, 3.5, 3.9, 5.2, 5.8, 7.4, 7.9, 9.1, 9.8)
y <- c(3.2, 4.1, 6.9, 7.8, 10.9, 11.2, 14.8, 15.1, 17.0, NA)
fit <- lm(y ~ x + z)
s <- summary(fit)
options(digits = 16)
print(coef(s))                      # z: 1.238065619654796, 0.529046785218109, ..., 0.0578295653625137
print(s$fstatistic)                 # 323.152530984595 on 2 and 6
print(logLik(fit))                  # -5.52791572149973
e <- residuals(fit)
print(sum(diff(e)^2) / sum(e^2))    # Durbin-Watson 2.31685406531506
print(c(s$r.squared, s$adj.r.squared, s$sigma, sum(e^2)))
