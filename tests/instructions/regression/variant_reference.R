# Reference numbers for test_variants.cpp (recursive least squares and AR(1) errors) on the
# consumption function of data/usmacro.csv (written by linreg_reference.R) and its
# first differences. Recursive
# residuals come from lm on growing samples; the AR(1) criteria are minimised by optimize.
# Run from this folder: Rscript variant_reference.R
options(digits = 17)
out <- character()
put <- function(name, v) for (i in seq_along(v)) out <<- c(out, sprintf("%s%d %.17g", name, i, v[i]))
us <- read.csv("data/usmacro.csv")
y <- us$CONS; X <- cbind(1, us$DPI); n <- length(y); k <- ncol(X)

# Recursive residuals: the one-step prediction error over its standard deviation.
rr <- sapply((k + 1):n, function(t) {
  b <- qr.solve(X[1:(t - 1), , drop = FALSE], y[1:(t - 1)])
  P <- solve(crossprod(X[1:(t - 1), , drop = FALSE]))
  (y[t] - sum(X[t, ] * b)) / sqrt(1 + drop(t(X[t, ]) %*% P %*% X[t, ]))
})
put("rls_w", rr[c(1, 2, 50, length(rr))])
ols <- lm(y ~ X - 1)
put("rls_b", coef(ols))
put("rls_rss", sum(resid(ols)^2))

# AR(1) on the consumption function in first differences (levels put rho at the bound).
d <- data.frame(DC = diff(us$CONS), DY = diff(us$DPI))
write.csv(d, "data/usmacro_diff.csv", row.names = FALSE)
y <- d$DC; X <- cbind(1, d$DY); n <- length(y)
# b by least squares on the quasi-differenced data at a given rho.
fit <- function(rho, first) {
  ys <- y[-1] - rho * y[-n]; Xs <- X[-1, ] - rho * X[-n, ]
  if (first) { s <- sqrt(1 - rho^2); ys <- c(s * y[1], ys); Xs <- rbind(s * X[1, ], Xs) }
  b <- qr.solve(Xs, ys)
  list(b = b, S = sum((ys - Xs %*% b)^2), N = length(ys))
}
hil <- function(r) fit(r, FALSE)$S
pw <- function(r) fit(r, TRUE)$S
sea <- function(r) { f <- fit(r, TRUE); 0.5 * (f$N * (1 + log(2 * pi)) + f$N * log(f$S / f$N) - log(1 - r^2)) }
for (m in list(list("hil", hil), list("pw", pw), list("sea", sea))) {
  o <- optimize(m[[2]], c(-0.9999, 0.9999), tol = 1e-12)
  put(paste0(m[[1]], "_rho"), o$minimum)
  put(paste0(m[[1]], "_b"), fit(o$minimum, m[[1]] != "hil")$b)
  put(paste0(m[[1]], "_f"), o$objective)
}
# Cochrane-Orcutt: rho from the lag-one regression of the residuals of the previous fit.
rho <- 0
repeat {
  b <- fit(rho, FALSE)$b
  u <- drop(y - X %*% b)
  new <- sum(u[-1] * u[-n]) / sum(u[-n]^2)
  if (abs(new - rho) <= 1e-13) break
  rho <- new
}
put("cor_rho", new)
put("cor_b", fit(new, FALSE)$b)
writeLines(out, "variant_reference.txt")
