# Reference numbers for ESMOOTH's tests: R's UKgas (quarterly, 108 observations) written
# to data/ukgas.csv; the start values of the smoothing computed as ESMOOTH's Initialize
# does (a least-squares trend on the data less seasonal means, factors centred), and the
# Holt-Winters recursions of R's own filter from those start values. Run:
#   Rscript esmooth_reference.R > esmooth_reference.txt
x <- as.numeric(UKgas)
write.csv(data.frame(GAS = x), "data/ukgas.csv", row.names = FALSE)
span <- 4
n <- length(x)
j <- 0:(n - 1)

# Additive seasonal and linear trend, every observation, one pass.
fit <- lm(x ~ j)
A <- coef(fit)[[1]]; B <- coef(fit)[[2]]
f <- tapply(x - (A + B * j), j %% span, mean)
f <- f - mean(f)
l.start <- A - f[[1]]
b.start <- B
# The filter forecasts observation 2 from the level and trend at observation 1 and the
# factor one season back: the factors from the second on, then the first.
s.start <- c(f[2:span], f[1])

hw <- function(x, alpha, beta, gamma, l, b, s, dotrend, doseasonal, mult = FALSE) {
  len <- length(x) - 1
  .C(stats:::C_HoltWinters, as.double(x), length(x), as.double(alpha), as.double(beta),
     as.double(gamma), as.integer(2), as.integer(if (mult) 0 else 1),
     as.integer(span), as.integer(dotrend), as.integer(doseasonal),
     a = as.double(l), b = as.double(b), s = as.double(s), SSE = as.double(0),
     level = double(len + 1L), trend = double(len + 1L), seasonal = double(len + span))
}
alpha <- 0.3; gamma <- 0.1; delta <- 0.4
r <- hw(x, alpha, gamma, delta, l.start, b.start, s.start, 1, 1)
cat(sprintf("start_level %.15g\nstart_trend %.15g\n", l.start, b.start))
for (k in 1:span) cat(sprintf("factor%d %.15g\n", k, f[[k]]))
cat(sprintf("ssr_hw %.15g\n", r$SSE))
cat(sprintf("level_end %.15g\ntrend_end %.15g\n", r$level[n], r$trend[n]))
# Forecasts of 4 steps from the end.
for (h in 1:4) {
  fc <- r$level[n] + h * r$trend[n] + r$seasonal[n - 1 + ((h - 1) %% span) + 1]
  cat(sprintf("fcst%d %.15g\n", h, fc))
}
# Simple smoothing from the mean of the data.
m <- mean(x)
s1 <- HoltWinters(x, alpha = alpha, beta = FALSE, gamma = FALSE, l.start = m)
cat(sprintf("ssr_simple %.15g\n", s1$SSE))
cat(sprintf("level_simple %.15g\n", s1$coefficients[["a"]]))
