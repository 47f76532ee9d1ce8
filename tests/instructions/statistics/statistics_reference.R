# Reference numbers for the statistics program tests, from the CSV files in data/ (written
# by data/make_data.R). Run here: Rscript statistics_reference.R > statistics_reference.txt
suppressMessages(library(e1071))
out <- function(name, x) cat(sprintf("%s %.17g\n", name, x))
oz <- read.csv("data/airquality_ozone.csv")$OZONE
x <- oz[!is.na(oz)]
n <- length(x)
out("oz_nobs", n); out("oz_nmiss", sum(is.na(oz)))
out("oz_mean", mean(x)); out("oz_var", var(x))
g1 <- skewness(x, type = 2); g2 <- kurtosis(x, type = 2)
out("oz_skew", g1); out("oz_kurt", g2)
out("oz_jb", n * (g1^2 / 6 + g2^2 / 24))
out("oz_t", mean(x) / (sd(x) / sqrt(n)))
out("oz_tsignif", 2 * pt(-abs(mean(x) / (sd(x) / sqrt(n))), n - 1))
q <- quantile(x, c(0.01, 0.05, 0.10, 0.25, 0.5, 0.75, 0.90, 0.95, 0.99), type = 7)
for (i in seq_along(q)) out(sprintf("oz_q%02d", round(100 * c(0.01, 0.05, 0.10, 0.25, 0.5, 0.75, 0.90, 0.95, 0.99)[i])), q[i])
out("oz_var_nocen", mean(x^2))

lh <- read.csv("data/lakehuron.csv")$LEVEL
a <- acf(lh, lag.max = 10, plot = FALSE)$acf[, 1, 1]
p <- pacf(lh, lag.max = 10, plot = FALSE)$acf[, 1, 1]
for (k in 1:10) out(sprintf("lh_acf%d", k), a[k + 1])
for (k in 1:10) out(sprintf("lh_pacf%d", k), p[k])
b <- ar.burg(lh, aic = FALSE, order.max = 10)$partialacf[, 1, 1]
for (k in 1:10) out(sprintf("lh_burg_pacf%d", k), b[k])
for (m in c(4, 8)) {
  bt <- Box.test(lh, lag = m, type = "Ljung-Box", fitdf = 4)
  out(sprintf("lh_q%d", m), bt$statistic); out(sprintf("lh_qsig%d", m), bt$p.value)
}
bt <- Box.test(lh, lag = 10, type = "Ljung-Box")
out("lh_q10", bt$statistic); out("lh_qsig10", bt$p.value)

d <- read.csv("data/ukdeaths.csv")
cc <- ccf(d$MDEATHS, d$FDEATHS, lag.max = 3, plot = FALSE)
for (i in seq_along(cc$lag)) out(sprintf("ccf%d", cc$lag[i] + 4), cc$acf[i])

er <- read.csv("data/faithful_eruptions.csv")$ERUPTIONS
qs <- quantile(er, c(0.25, 0.75), type = 7)
out("ebw", 0.79 * (qs[2] - qs[1]) * length(er)^(-0.2))
h <- 0.3
g <- seq(1.5, 5.5, by = 0.5)
kernels <- list(
  epa = function(u) ifelse(abs(u) < 1, (1 - u^2) / (4 / 3), 0),
  tri = function(u) ifelse(abs(u) < 1, 1 - abs(u), 0),
  gau = function(u) dnorm(u),
  log = function(u) exp(u) / (1 + exp(u))^2,
  fla = function(u) ifelse(abs(u) < 1, 0.5, 0),
  par = function(u) ifelse(abs(u) < 0.5, 4 / 3 - 8 * u^2 * (1 - abs(u)),
                           ifelse(abs(u) < 1, 8 / 3 * (1 - abs(u))^3, 0)))
for (k in names(kernels))
  for (i in seq_along(g)) out(sprintf("dens_%s%d", k, i), mean(kernels[[k]]((er - g[i]) / h)) / h)
for (i in seq_along(g)) out(sprintf("dens_dnorm%d", i), mean(dnorm(g[i], er, h)))

# PSTATS: plm's Grunfeld data (../panel/data/grunfeld_plm.csv, 10 firms of 20 years).
gr <- read.csv("../panel/data/grunfeld_plm.csv")
ss <- function(fit, term) { a <- summary(aov(fit))[[1]]; a[trimws(rownames(a)) == term, ] }
one <- aov(INV ~ factor(FIRM), data = gr)
a1 <- summary(one)[[1]]
out("ps_ind_between", a1[1, "Sum Sq"]); out("ps_ind_within", a1[2, "Sum Sq"])
out("ps_ind_f", a1[1, "F value"]); out("ps_ind_p", a1[1, "Pr(>F)"])
two <- summary(aov(INV ~ factor(FIRM) + factor(YEAR), data = gr))[[1]]
out("ps_both_indiv", two[1, "Sum Sq"]); out("ps_both_time", two[2, "Sum Sq"])
out("ps_both_error", two[3, "Sum Sq"]); out("ps_both_findiv", two[1, "F value"])
out("ps_both_ftime", two[2, "F value"])
# From entry 2: firm 1 loses its first year, so the panel is unbalanced and the sequential
# sums depend on the order; the error sum of the two-way model does not.
g2 <- gr[-1, ]
u <- summary(aov(INV ~ factor(FIRM) + factor(YEAR), data = g2))[[1]]
out("ps_unbal_error", u[3, "Sum Sq"])
# SPREAD: N ln(T/N) - sum n_g ln s_g^2, s_g^2 the within variance of firm g (divisor n_g).
s2 <- tapply(gr$INV, gr$FIRM, function(x) mean((x - mean(x))^2))
ng <- tapply(gr$INV, gr$FIRM, length)
tot <- sum((gr$INV - mean(gr$INV))^2)
lr <- sum(ng) * log(tot / sum(ng)) - sum(ng * log(s2))
out("ps_spread", lr); out("ps_spread_p", pchisq(lr, length(ng) - 1, lower.tail = FALSE))
