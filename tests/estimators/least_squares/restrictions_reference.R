# Reference numbers for test_restrictions.cpp: a small least-squares fit, its unscaled basis
# (X'X)^-1, and car::linearHypothesis for the hypotheses the tests use.
suppressMessages(library(car))
library(sandwich)
options(digits = 15)
x1 <- c(1, 2, 3, 4, 5, 6, 7, 8, 9, 10)
x2 <- c(3.1, 1.2, 4.5, 2.2, 5.9, 4.1, 7.7, 6.0, 9.8, 7.4)
y <- c(2.3, 3.1, 5.2, 4.8, 7.9, 6.5, 9.8, 9.1, 12.5, 11.0)
fit <- lm(y ~ x1 + x2)
X <- model.matrix(fit)
cat("b", coef(fit), "\n")
xxi <- solve(crossprod(X))
cat("packed", unlist(lapply(1:3, function(i) xxi[i, 1:i])), "\n")
cat("s2", summary(fit)$sigma^2, "\n")
# Prints the statistic (F or chi-squared) and its level.
show <- function(h, ...) { r <- linearHypothesis(fit, h, ...); cat(deparse(h), r[2, ncol(r) - 1], r[2, ncol(r)], "\n") }
show(c("x1 = 0", "x2 = 0"))
show(c("x1 = 0", "x2 = 0"), test = "Chisq")
show("x1 = 1")
show("x1 + x2 = 1")
show("x1 + x2 = 1", test = "Chisq")
hc0 <- vcovHC(fit, type = "HC0")
cat("hc0packed", unlist(lapply(1:3, function(i) hc0[i, 1:i])), "\n")
show(c("x1 = 0", "x2 = 0"), test = "Chisq", vcov. = hc0)
# Restricted least squares with x1 + x2 = 1.
R <- matrix(c(0, 1, 1), 1); r <- 1
bR <- coef(fit) + xxi %*% t(R) %*% solve(R %*% xxi %*% t(R)) %*% (r - R %*% coef(fit))
VR <- xxi - xxi %*% t(R) %*% solve(R %*% xxi %*% t(R)) %*% R %*% xxi
cat("bR", bR, "\n")
cat("VRpacked", unlist(lapply(1:3, function(i) VR[i, 1:i])), "\n")
