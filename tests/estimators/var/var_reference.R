# Reference for test_var_least_squares.cpp: a VAR(2) with a constant in two series given
# by closed forms (the test builds the same), fitted by lm equation by equation.
t <- 1:60
y1 <- sin(0.37 * t) + 0.4 * cos(2.1 * t) + 0.01 * t
y2 <- cos(0.51 * t) - 0.3 * sin(1.7 * t) + 0.2 * sin(0.05 * t * t)
L <- function(v, k) c(rep(NA, k), v[1:(length(v) - k)])
d <- data.frame(y1, y2, y1l1 = L(y1, 1), y1l2 = L(y1, 2), y2l1 = L(y2, 1), y2l2 = L(y2, 2))[3:60, ]
f1 <- lm(y1 ~ y1l1 + y1l2 + y2l1 + y2l2, data = d)
f2 <- lm(y2 ~ y1l1 + y1l2 + y2l1 + y2l2, data = d)
U <- cbind(residuals(f1), residuals(f2))
TT <- nrow(U)
S <- crossprod(U) / TT
logl <- -TT * 2 / 2 * log(2 * pi) - TT / 2 * (log(det(S)) + 2)
fmt <- function(x) paste(sprintf("%.15g", x), collapse = ", ")
# Coefficients in the order y1{1} y1{2} y2{1} y2{2} constant.
cat("equation 1:", fmt(c(coef(f1)[-1], coef(f1)[1])), "\n")
cat("equation 2:", fmt(c(coef(f2)[-1], coef(f2)[1])), "\n")
cat("sigma (11, 21, 22):", fmt(c(S[1, 1], S[2, 1], S[2, 2])), "\n")
cat("log likelihood:", fmt(logl), "\n")
# Exclusion F-tests of each variable's two lags, per equation (as linearHypothesis gives).
ftest <- function(full, drop) anova(update(full, drop), full)$F[2]
cat("F equation 1 (y1, y2 blocks):", fmt(c(ftest(f1, . ~ . - y1l1 - y1l2), ftest(f1, . ~ . - y2l1 - y2l2))), "\n")
cat("F equation 2 (y1, y2 blocks):", fmt(c(ftest(f2, . ~ . - y1l1 - y1l2), ftest(f2, . ~ . - y2l1 - y2l2))), "\n")
