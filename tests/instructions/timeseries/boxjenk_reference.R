# Reference values for the BOXJENK tests, from R's arima(). Writes the data files and
# boxjenk_reference.txt (name value lines). Run: Rscript boxjenk_reference.R
w <- function(df, f) write.csv(df, file.path("data", f), row.names = FALSE, quote = TRUE)
w(data.frame(PASS = as.numeric(AirPassengers)), "airpassengers.csv")
w(data.frame(LEVEL = as.numeric(LakeHuron)), "lakehuron.csv")
out <- c()
put <- function(name, v) out <<- c(out, sprintf("%s %.12g", name, v))
# Airline model by exact ML on the differenced series (the exact likelihood of w).
lg <- log(AirPassengers)
w13 <- diff(diff(lg, lag = 12))
a <- arima(w13, order = c(0, 0, 1), seasonal = list(order = c(0, 0, 1), period = 12),
           include.mean = FALSE, method = "ML", optim.control = list(reltol = 1e-14))
put("air_ma1", coef(a)[1]); put("air_sma12", coef(a)[2])
put("air_sigma2", a$sigma2); put("air_logl", a$loglik); put("air_nobs", a$nobs)
# Lake Huron ARMA(1,1) with a mean: exact ML and conditional sums of squares.
m <- arima(LakeHuron, order = c(1, 0, 1), method = "ML", optim.control = list(reltol = 1e-14))
put("lh_ml_mean", coef(m)[3]); put("lh_ml_ar", coef(m)[1]); put("lh_ml_ma", coef(m)[2])
put("lh_ml_logl", m$loglik)
css <- function(p) {
  y <- as.numeric(LakeHuron); n <- length(y); e <- numeric(n)
  for (t in 2:n) e[t] <- (y[t] - p[1]) - p[2] * (y[t - 1] - p[1]) - p[3] * e[t - 1]
  sum(e[2:n]^2)
}
f <- optim(c(579, 0.7, 0.3), css, method = "BFGS", control = list(reltol = 1e-15, maxit = 1000))
put("lh_cls_mean", f$par[1]); put("lh_cls_ar", f$par[2]); put("lh_cls_ma", f$par[3]); put("lh_cls_rss", f$value)
y <- as.numeric(LakeHuron)
put("lh_ols_slope", coef(lm(y[-1] ~ 0 + y[-length(y)]))[1])
writeLines(out, "boxjenk_reference.txt")
# Lake Huron with a constant and a trend (year - 1920) and AR(2) errors, exact ML.
g <- arima(LakeHuron, order = c(2, 0, 0), xreg = time(LakeHuron) - 1920,
           method = "ML", optim.control = list(reltol = 1e-14))
out <- c(out, sprintf("%s %.12g", c("lh_reg_ar1", "lh_reg_ar2", "lh_reg_const", "lh_reg_trend", "lh_reg_logl"),
                      c(coef(g), g$loglik)))
writeLines(out, "boxjenk_reference.txt")
# The airline model's forecasts a year ahead at the coefficients above (R's Kalman forecasts
# with them fixed) and the sums 1 + psi_1^2 + ... of the integrated model's psi weights,
# which scale %SEESQ into the forecast variances.
th <- coef(a)[1]; TH <- coef(a)[2]
af <- arima(lg, order = c(0, 1, 1), seasonal = list(order = c(0, 1, 1), period = 12),
            fixed = c(th, TH), transform.pars = FALSE)
fc <- as.numeric(predict(af, n.ahead = 12)$pred)
psi <- ARMAtoMA(ar = c(1, rep(0, 10), 1, -1), ma = c(th, rep(0, 10), TH, th * TH), lag.max = 11)
out <- c(out, sprintf("air_fc%d %.12g", 1:12, fc), sprintf("air_psisum%d %.12g", 1:12, cumsum(c(1, psi^2))))
writeLines(out, "boxjenk_reference.txt")
