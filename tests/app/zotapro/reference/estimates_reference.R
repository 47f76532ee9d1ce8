# Reference numbers of the estimate programs from R (Debian's r-base-core, r-cran-sandwich):
# run with Rscript from this folder; it prints name value lines, which estimates_reference.txt
# holds below the scipy ones (estimates_reference.py).
# - Poisson regression of K618 on WA and WE (Mroz, gretl's mroz87): glm's estimates and
#   standard errors, and the sandwich's robust ones;
# - a probit of LFP on WA and WE (Mroz): glm's estimates, and standard errors from the
#   observed information at them (glm's own use the expected one, which differs for a probit);
# - the Michaelis-Menten fit of R's Puromycin (treated): nls's standard errors, which a
#   parameter the formula does not use must not change;
# - the airline model of log AirPassengers by exact maximum likelihood: arima's likelihood
#   and the count of differenced entries, on the whole span and from 1951:1 (the entries
#   before it feeding the differences).
library(sandwich)
here <- "../data"
show <- function(name, value) cat(sprintf("%s %.15g\n", name, value))
m <- read.csv(file.path(here, "mroz753.csv"))
p <- glm(K618 ~ WA + WE, family = poisson, data = m)
for (i in 1:3) show(sprintf("poisson_b%d", i - 1), coef(p)[i])
se <- sqrt(diag(vcov(p)))
for (i in 1:3) show(sprintf("poisson_se%d", i - 1), se[i])
rob <- sqrt(diag(sandwich(p)))
for (i in 1:3) show(sprintf("poisson_robust_se%d", i - 1), rob[i])
show("poisson_logl", logLik(p))
pr <- glm(LFP ~ WA + WE, family = binomial(link = "probit"), data = m)
for (i in 1:3) show(sprintf("probit_b%d", i - 1), coef(pr)[i])
x <- model.matrix(pr)
xb <- drop(x %*% coef(pr))
q <- 2 * m$LFP - 1
l <- q * dnorm(q * xb) / pnorm(q * xb)
se <- sqrt(diag(solve(crossprod(x, x * (l * (l + xb))))))
for (i in 1:3) show(sprintf("probit_se%d", i - 1), se[i])
pur <- read.csv("../../../instructions/nonlinear/data/puromycin_treated.csv")
f <- nls(rate ~ vm * conc / (k + conc), data = pur, start = list(vm = 200, k = 0.1))
s <- summary(f)$coefficients
show("puromycin_vm_se", s[1, 2])
show("puromycin_k_se", s[2, 2])
air <- read.csv("../../../instructions/timeseries/data/airpassengers.csv")
lg <- ts(log(air[[1]]), start = c(1949, 1), frequency = 12)
whole <- diff(diff(lg, 12))
a <- arima(whole, order = c(0, 0, 1), seasonal = list(order = c(0, 0, 1), period = 12), include.mean = FALSE, method = "ML")
show("airline_logl", a$loglik)
show("airline_nobs", a$nobs)
d <- window(whole, start = c(1951, 1))
a51 <- arima(d, order = c(0, 0, 1), seasonal = list(order = c(0, 0, 1), period = 12), include.mean = FALSE, method = "ML")
show("airline51_logl", a51$loglik)
show("airline51_nobs", a51$nobs)
