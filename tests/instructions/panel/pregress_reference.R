# Reference numbers for the PREGRESS tests: plm's within (one- and two-way, balanced and
# not), between, pooling and first-difference fits of plm's Grunfeld data, written first to
# data/grunfeld_plm.csv (10 firms, 20 years each, firm-major).
# Run: Rscript pregress_reference.R > pregress_reference.txt
suppressMessages(library(plm))
data(Grunfeld, package = "plm")
g <- Grunfeld
write.csv(data.frame(INV = g$inv, VALUE = g$value, CAPITAL = g$capital, FIRM = g$firm,
                     YEAR = g$year), "data/grunfeld_plm.csv", row.names = FALSE)
p <- pdata.frame(g, index = c("firm", "year"))
out <- function(name, x) for (i in seq_along(x)) cat(sprintf("%s%d %.17g\n", name, i, x[i]))
fit <- function(name, m) {
  out(paste0(name, "_b"), coef(m))
  out(paste0(name, "_se"), sqrt(diag(vcov(m))))
  out(paste0(name, "_rss"), sum(residuals(m)^2))
  out(paste0(name, "_df"), df.residual(m))
}
fit("fix", plm(inv ~ value + capital, data = p, model = "within"))
fit("fix2", plm(inv ~ value + capital, data = p, model = "within", effect = "twoways"))
fit("fixt", plm(inv ~ value + capital, data = p, model = "within", effect = "time"))
fit("bet", plm(inv ~ value + capital, data = p, model = "between"))
fit("bett", plm(inv ~ value + capital, data = p, model = "between", effect = "time"))
fit("poo", plm(inv ~ value + capital, data = p, model = "pooling"))
fit("fd", plm(inv ~ value + capital - 1, data = p, model = "fd"))
fe <- plm(inv ~ value + capital, data = p, model = "within")
out("fix_effect", as.numeric(fixef(fe))[c(1, 4)])
# Unbalanced: firm 3 without 1935-1939, firm 7 without 1950; read with GRO=FIRM,BY=YEAR.
keep <- !((g$firm == 3 & g$year <= 1939) | (g$firm == 7 & g$year == 1950))
u <- pdata.frame(g[keep, ], index = c("firm", "year"))
fit("fixu", plm(inv ~ value + capital, data = u, model = "within"))
fit("fixu2", plm(inv ~ value + capital, data = u, model = "within", effect = "twoways"))
# First differences with the missing values in place: a difference needs both years, so
# firm 7's 1951 goes with its 1950 (plm's fd would difference 1951 against 1949).
gm <- g
gm$inv[!keep] <- NA
pm <- pdata.frame(gm, index = c("firm", "year"))
dd <- data.frame(dy = as.numeric(diff(pm$inv)), dv = as.numeric(diff(pm$value)),
                 dc = as.numeric(diff(pm$capital)))
fit("fdu", lm(dy ~ dv + dc - 1, data = dd))
# Robust and clustered covariances of the one-way within fit (no small-sample factor).
out("fix_white_se", sqrt(diag(vcovHC(fe, method = "white1", type = "HC0"))))
out("fix_cluster_se", sqrt(diag(vcovHC(fe, method = "arellano", type = "HC0", cluster = "group"))))
# Within two-stage least squares by hand: VALUE instrumented by sqrt(VALUE) and log(VALUE),
# CAPITAL its own instrument; variance from the within degrees of freedom; Sargan statistic.
w <- function(x) as.numeric(Within(x))
y <- w(p$inv); X <- cbind(w(p$value), w(p$capital))
Z <- cbind(w(sqrt(p$value)), w(log(p$value)), w(p$capital))
Xh <- Z %*% solve(crossprod(Z), crossprod(Z, X))
b <- solve(crossprod(Xh), crossprod(Xh, y))
e <- y - X %*% b
s2 <- sum(e^2) / (200 - 2 - 10)
out("fixiv_b", b)
out("fixiv_se", sqrt(diag(s2 * solve(crossprod(Xh)))))
pe <- Z %*% solve(crossprod(Z), crossprod(Z, e))
out("fixiv_j", sum(e * pe) / s2)
