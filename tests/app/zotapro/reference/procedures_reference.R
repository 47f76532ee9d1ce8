# Reference values of the shipped procedures from R (stats, tseries, urca) on statsmodels'
# macrodata and gretl's denmark data (tests/data/procedures/*.csv). Run from this folder:
#   Rscript procedures_reference.R   (its output is in procedures_reference.out)
suppressMessages({ library(tseries); library(urca) })
m <- read.csv("../../../data/procedures/macrodata.csv")
dk <- read.csv("../../../data/procedures/denmark.csv")
lgdp <- log(m$realgdp); infl <- m$infl; dgdp <- diff(lgdp)
show <- function(name, ...) cat(name, formatC(c(...), digits = 15, format = "g"), "\n")
# Phillips-Perron with the trend, window trunc(4 (n/100)^0.25) = 4 lags
show("pp_alpha", pp.test(lgdp)$statistic)
show("pp_t", pp.test(lgdp, type = "Z(t_alpha)")$statistic)
# Elliott-Rothenberg-Stock: DF-GLS and P_T
show("ers_ct4", ur.ers(lgdp, model = "trend", lag.max = 4)@teststat)
show("ers_c0", ur.ers(infl, model = "constant", lag.max = 0)@teststat,
     ur.ers(infl, type = "P-test", model = "constant", lag.max = 0)@teststat)
show("ers_c1", ur.ers(infl, model = "constant", lag.max = 1)@teststat,
     ur.ers(infl, type = "P-test", model = "constant", lag.max = 1)@teststat)
# KPSS
show("kpss_urca", ur.kpss(infl, type = "mu", use.lag = 4)@teststat)
k <- suppressWarnings(kpss.test(lgdp, null = "Trend", lshort = FALSE))
show("kpss_tseries", k$statistic, k$parameter)
# Correlations: ACF, partials (Yule-Walker and Burg), Ljung-Box, cross correlations
show("acf", acf(infl, lag.max = 8, plot = FALSE)$acf[2:9])
show("pacf", pacf(infl, lag.max = 8, plot = FALSE)$acf[1:8])
b <- Box.test(infl, lag = 8, type = "Ljung-Box", fitdf = 2)
show("ljungbox", b$statistic, b$p.value)
show("burg", ar.burg(infl, aic = FALSE, order.max = 6)$partialacf[1:6])
show("ccf", ccf(dgdp, infl[-1], lag.max = 3, plot = FALSE)$acf)
# Johansen on the Danish money data, VAR(2), restricted constant
j <- ca.jo(dk, type = "trace", ecdet = "const", K = 2, spec = "transitory")
show("jo_eigen", j@lambda[1:4])
show("jo_trace", rev(j@teststat))
show("jo_trace_cv5", rev(j@cval[, "5pct"]))
show("jo_lmax", rev(ca.jo(dk, type = "eigen", ecdet = "const", K = 2, spec = "transitory")@teststat))
show("jo_beta", j@V[, 1])
show("jo_alpha", j@W[, 1])
j <- ca.jo(dk, type = "trace", ecdet = "none", K = 3, spec = "transitory")
show("jo_none_trace", rev(j@teststat))
show("jo_none_cv5", rev(j@cval[, "5pct"]))
# Phillips-Ouliaris on log consumption and income: Z(alpha) (tseries, window trunc(n/100)
# = 2), P_u and P_z (urca, window trunc(4 (n/100)^0.25) = 4)
z <- cbind(log(m$realcons), log(m$realdpi))
show("po_za", po.test(z)$statistic)
show("po_c4", ca.po(z, demean = "constant", type = "Pu")@teststat,
     ca.po(z, demean = "constant", type = "Pz")@teststat)
show("po_n4", ca.po(z, demean = "none", type = "Pu")@teststat,
     ca.po(z, demean = "none", type = "Pz")@teststat)
show("po_t4", ca.po(z, demean = "trend", type = "Pu")@teststat,
     ca.po(z, demean = "trend", type = "Pz")@teststat)
# Schmidt-Phillips: the test regression inside ur.sp (its raw tau and T times the coefficient)
n <- length(lgdp); t1 <- 1:n; yd <- diff(lgdp)
yi <- (lgdp[n] - lgdp[1]) / (n - 1); S <- lgdp - (lgdp[1] - yi) - yi * t1
r <- summary(lm(yd ~ 1 + S[-n])); show("sp_p1", r$coef[2, 3], n * r$coef[2, 1])
S <- c(0, cumsum(residuals(lm(yd ~ t1[2:n]))))
r <- summary(lm(yd ~ S[-n] + t1[2:n])); show("sp_p2", r$coef[2, 3], n * r$coef[2, 1])
