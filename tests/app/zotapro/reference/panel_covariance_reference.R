# Reference numbers for test_panel_covariance_programs.cpp: plm and sandwich on the desktop's
# examples/data/grunfeld.csv, whose first 10 firms are plm's Grunfeld panel (investment on
# value and capital, 20 years each). Run from this folder:
#   Rscript panel_covariance_reference.R > panel_covariance_reference.txt
suppressMessages({library(plm); library(sandwich)})
d <- read.csv("../../../../examples/data/grunfeld.csv")
g <- d[1:200, ]
g$FIRMNO <- rep(1:10, each = 20)
p <- pdata.frame(g, index = c("FIRMNO", "YEAR"))
f <- INVEST ~ VALUE + CAPITAL
out <- function(name, x) for (i in seq_along(x)) cat(sprintf("%s%d %.17g\n", name, i, x[i]))
se <- function(v) sqrt(diag(v))
hc <- function(m, method, ...) se(vcovHC(m, method = method, type = "HC0", ...))
re <- plm(f, p, model = "random", random.method = "swar")
fe <- plm(f, p, model = "within")
out("re_arellano_se", hc(re, "arellano"))
out("re_white1_se", hc(re, "white1"))
out("re2_white1_se", hc(plm(f, p, model = "random", random.method = "swar", effect = "twoways"), "white1"))
out("ret_arellano_se", hc(plm(f, p, model = "random", random.method = "swar", effect = "time"),
                          "arellano", cluster = "time"))
# Unbalanced: firm 3 without 1935-1937, firm 7 without 1950.
u <- pdata.frame(g[-c(41, 42, 43, 136), ], index = c("FIRMNO", "YEAR"))
reu <- plm(f, u, model = "random", random.method = "swar")
out("reu_arellano_se", hc(reu, "arellano"))
out("reu_white1_se", hc(reu, "white1"))
# Both effects on the unbalanced panel: plm's period variance is 0 here, so the GLS fit is
# the one-way fit at these components; its clustered sandwich by hand (a clustered sandwich
# is the same for any square root of the GLS weighting).
ug <- g[-c(41, 42, 43, 136), ]
s2 <- ercomp(plm(f, u, model = "random", random.method = "swar", effect = "twoways"))$sigma2
stopifnot(s2[["time"]] == 0)
Ti <- ave(rep(1, nrow(ug)), ug$FIRMNO, FUN = sum)
th <- 1 - sqrt(s2[["idios"]] / (s2[["idios"]] + Ti * s2[["id"]]))
qd <- function(x) x - th * ave(x, ug$FIRMNO)
Xs <- cbind(qd(rep(1, nrow(ug))), qd(ug$VALUE), qd(ug$CAPITAL)); ys <- qd(ug$INVEST)
B <- solve(crossprod(Xs)); e <- drop(ys - Xs %*% B %*% crossprod(Xs, ys))
S <- rowsum(Xs * e, ug$FIRMNO)
out("reu2_arellano_se", se(B %*% crossprod(S) %*% B))
out("fe_arellano_se", hc(fe, "arellano"))
out("fe_white1_se", hc(fe, "white1"))
# Between: HC0 of least squares on the 10 firm means.
m <- aggregate(cbind(INVEST, VALUE, CAPITAL) ~ FIRMNO, data = g, mean)
out("bet_hc0_se", se(vcovHC(lm(f, data = m), type = "HC0")))
m <- aggregate(cbind(INVEST, VALUE, CAPITAL) ~ YEAR, data = g, mean)
out("bett_hc0_se", se(vcovHC(lm(f, data = m), type = "HC0")))
# plm scales the GLS covariance by the variance of the transformed residuals, SSR*/(N-K);
# with sigma2(e) of the components in its place:
s2e <- ercomp(re)$sigma2[["idios"]]
sre <- sum(residuals(re)^2) / df.residual(re)
out("re_plm_se", se(vcov(re)))
out("re_known_se", se(vcov(re) * s2e / sre))
out("re_ssr_transformed", sum(residuals(re)^2))
# Hausman: plm's phtest, and the same difference with sigma2(e) in both covariances (the
# within fit's own variance is sigma2(e) here).
out("hausman_plm", phtest(fe, re)$statistic)
dd <- coef(fe) - coef(re)[2:3]
D <- vcov(fe) - vcov(re)[2:3, 2:3] * s2e / sre
out("hausman_known", drop(t(dd) %*% solve(D) %*% dd))
# The within fit's F on its two regressors.
ft <- summary(fe)$fstatistic
out("fe_f", c(ft$statistic, ft$parameter))
# First differences: differencing takes the constant out, so the fit has no intercept; plm's
# fd model without one ("- 1"), and its F over the uncentred sums of squares. (plm's default
# fd model keeps an intercept, a drift in the levels: F(2,187) = 64.67, another model.)
fd <- plm(update(f, . ~ . - 1), p, model = "fd")
fdt <- summary(fd)$fstatistic
out("fd_f", c(fdt$statistic, fdt$parameter, fdt$p.value))
out("fd_se", se(vcov(fd)))
# The same fit by lm on the differences, for the statistics plm reports otherwise: the R^2
# over the centred total (plm's own R^2 is the squared correlation), the uncentred R^2, the
# standard error and the log likelihood.
dy <- pmodel.response(fd); fdl <- lm(dy ~ model.matrix(fd) - 1)
out("fd_rss", sum(residuals(fdl)^2))
out("fd_centred_r2", 1 - sum(residuals(fdl)^2) / sum((dy - mean(dy))^2))
out("fd_uncentred_r2", summary(fdl)$r.squared)
out("fd_see", summary(fdl)$sigma)
out("fd_logl", as.numeric(logLik(fdl)))
# The total row of the analysis of variance of all 11 firms: its sum over n - 1.
out("total_ss", sum((d$INVEST - mean(d$INVEST))^2))
out("total_ms", var(d$INVEST))
