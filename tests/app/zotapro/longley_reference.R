# Reference values for examples/longley.zpf, checked by run_batch.cmake, from R's copy of
# Longley's data (which also made examples/longley.csv:
# write.csv(d, "longley.csv", row.names = FALSE, quote = FALSE) after the renaming below).
# The first fit's coefficients are NIST's certified values for the Longley data set, with
# employment and GNP in thousands.
d <- longley
names(d) <- c("DEFLATOR", "GNP", "UNEMPLOYED", "ARMED", "POPULATION", "YEAR", "EMPLOYED")
fit <- lm(EMPLOYED ~ DEFLATOR + GNP + UNEMPLOYED + ARMED + POPULATION + YEAR, data = d)
print(coef(summary(fit)), digits = 12)
restricted <- lm(EMPLOYED ~ UNEMPLOYED + ARMED + POPULATION + YEAR, data = d)
print(anova(restricted, fit), digits = 10)
logfit <- lm(log(EMPLOYED) ~ DEFLATOR + GNP + UNEMPLOYED + ARMED + POPULATION + YEAR, data = d)
X <- model.matrix(logfit)
u <- residuals(logfit)
bread <- solve(crossprod(X))
hc0 <- bread %*% crossprod(X * u) %*% bread
print(cbind(coef(logfit), sqrt(diag(hc0))), digits = 12)
