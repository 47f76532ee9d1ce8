# Reference numbers for test_linreg.cpp: writes the data sets (data/*.csv) and
# linreg_reference.txt ("name value" lines). Run from this folder: Rscript linreg_reference.R
suppressPackageStartupMessages({ library(AER); library(sandwich) })
options(digits = 17)
out <- character()
put <- function(name, v) for (i in seq_along(v)) out <<- c(out, sprintf("%s%d %.17g", name, i, v[i]))

# Married women's wages (participants only).
data("PSID1976")
m <- subset(PSID1976, participation == "yes")
mroz <- data.frame(LWAGE = log(m$wage), EDUC = m$education, EXPER = m$experience,
                   EXPERSQ = m$experience^2, MOTHEDUC = m$meducation, FATHEDUC = m$feducation)
write.csv(mroz, "data/mroz.csv", row.names = FALSE)
ols <- lm(LWAGE ~ EDUC + EXPER + EXPERSQ, data = mroz)
put("ols_b", coef(ols))
put("hc0_se", sqrt(diag(vcovHC(ols, type = "HC0"))))
put("hc1_se", sqrt(diag(vcovHC(ols, type = "HC1"))))
put("hc2_se", sqrt(diag(vcovHC(ols, type = "HC2"))))
iv <- ivreg(LWAGE ~ EDUC + EXPER + EXPERSQ | EXPER + EXPERSQ + MOTHEDUC + FATHEDUC, data = mroz)
put("iv_b", coef(iv))
put("iv_se", sqrt(diag(vcov(iv))))
X <- model.matrix(ols); y <- mroz$LWAGE
Z <- cbind(1, mroz$EXPER, mroz$EXPERSQ, mroz$MOTHEDUC, mroz$FATHEDUC)
u <- resid(iv); s2 <- sum(u^2) / (nrow(X) - ncol(X))
zu <- t(Z) %*% u
put("iv_j", drop(t(zu) %*% solve(crossprod(Z), zu)) / s2)
# Two-step GMM, then weight updates: W = S^-1 with S = sum u^2 z z'.
gmm <- function(W) solve(t(X) %*% Z %*% W %*% t(Z) %*% X, t(X) %*% Z %*% W %*% t(Z) %*% y)
b <- gmm(solve(crossprod(Z)))
step <- function(b) { e <- drop(y - X %*% b); solve(crossprod(Z * e)) }
W <- step(b); b2 <- gmm(W)
put("gmm2_b", b2)
put("gmm2_se", sqrt(diag(solve(t(X) %*% Z %*% W %*% t(Z) %*% X))))
b5 <- b; for (i in 1:5) b5 <- gmm(step(b5))
put("gmm5_b", b5)

# US macroeconomic data: HAC covariances.
data("USMacroG")
us <- na.omit(data.frame(CONS = as.numeric(USMacroG[, "consumption"]),
                         DPI = as.numeric(USMacroG[, "dpi"])))
write.csv(us, "data/usmacro.csv", row.names = FALSE)
hac <- lm(CONS ~ DPI, data = us)
put("nw_se", sqrt(diag(NeweyWest(hac, lag = 4, prewhite = FALSE, adjust = FALSE))))
flat <- vcovHAC(hac, weights = rep(1, 5), prewhite = FALSE, adjust = FALSE)
put("flat_se", sqrt(diag(flat)))

# Grunfeld's investment data: clustered by firm.
data("Grunfeld")
g <- data.frame(INVEST = Grunfeld$invest, VALUE = Grunfeld$value, CAPITAL = Grunfeld$capital,
                FIRM = as.numeric(Grunfeld$firm))
write.csv(g, "data/grunfeld.csv", row.names = FALSE)
cl <- lm(INVEST ~ VALUE + CAPITAL, data = g)
put("clu_se", sqrt(diag(vcovCL(cl, cluster = ~FIRM, type = "HC0", cadjust = FALSE))))
writeLines(out, "linreg_reference.txt")
