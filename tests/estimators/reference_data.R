# Writes the data fixtures the estimator tests read (reference_data.inc) and prints the
# reference values they compare with. Run: Rscript reference_data.R > reference_values.txt
suppressMessages({library(AER); library(plm); library(sandwich); library(quantreg); library(systemfit)})
options(digits = 12)
out <- file("reference_data.inc", "w")
arr <- function(name, x) {
  cat(sprintf("constexpr double %s[] = {%s};\n", name, paste(sprintf("%.17g", x), collapse = ", ")), file = out)
}
cat("// Written by reference_data.R from R's datasets, AER and plm; do not edit.\n", file = out)
# stackloss
arr("kStackAir", stackloss$Air.Flow); arr("kStackWater", stackloss$Water.Temp)
arr("kStackAcid", stackloss$Acid.Conc.); arr("kStackLoss", stackloss$stack.loss)
# freeny
arr("kFreenyY", as.numeric(freeny$y)); arr("kFreenyLag", freeny$lag.quarterly.revenue)
arr("kFreenyPrice", freeny$price.index); arr("kFreenyIncome", freeny$income.level)
arr("kFreenyMarket", freeny$market.potential)
# CigarettesSW 1995
data("CigarettesSW", package = "AER")
c95 <- subset(CigarettesSW, year == "1995")
c95$rprice <- c95$price / c95$cpi
c95$rincome <- c95$income / c95$population / c95$cpi
c95$tdiff <- (c95$taxs - c95$tax) / c95$cpi
arr("kCigLogPacks", log(c95$packs)); arr("kCigLogPrice", log(c95$rprice))
arr("kCigLogIncome", log(c95$rincome)); arr("kCigTdiff", c95$tdiff); arr("kCigTaxCpi", c95$tax / c95$cpi)
# Grunfeld (plm): 10 firms x 20 years, sorted by firm then year
data("Grunfeld", package = "plm")
arr("kGrunFirm", Grunfeld$firm); arr("kGrunInv", Grunfeld$inv)
arr("kGrunValue", Grunfeld$value); arr("kGrunCapital", Grunfeld$capital)
close(out)

cat("stackloss lm logLik", format(as.numeric(logLik(lm(stack.loss ~ ., stackloss))), digits = 12), "\n")
ls <- lm(stack.loss ~ ., stackloss)
cat("stackloss HC0 SE", sqrt(diag(vcovHC(ls, type = "HC0"))), "\n")
fr <- lm(y ~ ., freeny)
cat("freeny NW4 SE", sqrt(diag(NeweyWest(fr, lag = 4, prewhite = FALSE, adjust = FALSE))), "\n")
cat("freeny Parzen bw4 SE", sqrt(diag(kernHAC(fr, kernel = "Parzen", bw = 4, prewhite = FALSE, adjust = FALSE))), "\n")
cat("freeny QS bw4 SE", sqrt(diag(kernHAC(fr, kernel = "Quadratic Spectral", bw = 4, prewhite = FALSE, adjust = FALSE))), "\n")
cat("QS kweights width 3", kweights(1:3 / 4, "Quadratic Spectral"), "\n")
iv <- ivreg(log(packs) ~ log(rprice) + log(rincome) | log(rincome) + tdiff + I(tax/cpi), data = c95)
cat("cig 2SLS", coef(iv), "\n")
cat("cig IV HC0 SE", sqrt(diag(vcovHC(iv, type = "HC0"))), "\n")
Z <- cbind(1, log(c95$rincome), c95$tdiff, c95$tax / c95$cpi); u <- residuals(iv)
m <- crossprod(Z, u); cat("cig mWm", t(m) %*% solve(crossprod(Z)) %*% m, "\n")
X <- cbind(1, log(c95$rprice), log(c95$rincome)); y <- log(c95$packs); S <- crossprod(Z * u)
b2 <- solve(t(X) %*% Z %*% solve(S) %*% t(Z) %*% X, t(X) %*% Z %*% solve(S) %*% t(Z) %*% y)
m2 <- crossprod(Z, y - X %*% b2)
cat("cig two-step GMM Hansen J", t(m2) %*% solve(S) %*% m2, "\n")
cat("cig 1 - pchisq(J, 1)", 1 - pchisq(t(m2) %*% solve(S) %*% m2, 1), "\n")
gm <- lm(inv ~ value + capital, Grunfeld)
cat("grunfeld pooled CL HC0 SE", sqrt(diag(vcovCL(gm, cluster = ~firm, type = "HC0", cadjust = FALSE))), "\n")
pw <- plm(inv ~ value + capital, data = Grunfeld, model = "within")
cat("grunfeld within", coef(pw), "\n")
pr <- plm(inv ~ value + capital, data = Grunfeld, model = "random")
cat("grunfeld random", coef(pr), "sigma2", unlist(ercomp(pr)$sigma2), "\n")
g2 <- subset(Grunfeld, firm %in% c(3, 8))
g2$firm <- factor(g2$firm)
pg <- pdata.frame(g2, index = c("firm", "year"))
sur <- systemfit(inv ~ value + capital, method = "SUR", data = pg, methodResidCov = "noDfCor")
cat("grunfeld GE/West SUR", coef(sur), "\n")
cat("LAD", coef(rq(stack.loss ~ ., tau = .5, data = stackloss)), "obj", sum(abs(residuals(rq(stack.loss ~ ., data = stackloss)))) / 2, "\n")
q3 <- rq(stack.loss ~ ., tau = .3, data = stackloss); r3 <- residuals(q3)
cat("rq 0.3", coef(q3), "rho", sum(r3 * (0.3 - (r3 < 0))), "\n")
# Lasso of centred stackloss, lambda 400 (penalty lambda/2 on sum |b| against the raw sums):
# only Air is active, so b = (x'y - 200) / x'x, and the others' |x'r| stay below 200.
xc <- scale(stackloss[, 1:3], scale = FALSE); yc <- stackloss$stack.loss - mean(stackloss$stack.loss)
b1 <- (sum(xc[, 1] * yc) - 200) / sum(xc[, 1]^2)
cat("lasso 400", b1, "others |x'r|", abs(crossprod(xc[, 2:3], yc - xc[, 1] * b1)), "\n")
p2 <- plm(inv ~ value + capital, data = Grunfeld, model = "within", effect = "twoways")
cat("grunfeld twoways within", coef(p2), "\n")
