# Reference numbers for test_npreg_sweep.cpp: multi-target least squares on data/grunfeld.csv,
# INVEST and CAPITAL on a constant and VALUE, by lm per target, over the whole file and per
# firm over entries 6..60 (firms 1 to 3, the first with 15 entries, the others 20).
# Run from this folder: Rscript sweep_reference.R
options(digits = 17)
out <- character()
put <- function(name, v) for (i in seq_along(v)) out <<- c(out, sprintf("%s%d %.17g", name, i, v[i]))
g <- read.csv("data/grunfeld.csv")
c0 <- 1 + log(2 * pi)
packed <- function(S) unlist(lapply(seq_len(nrow(S)), function(i) S[i, 1:i]))

# One regression per target; sigma = SSR / n; the ML covariance sigma (x) (X'X)^-1.
fit <- function(d) {
  f <- lm(cbind(INVEST, CAPITAL) ~ VALUE, data = d)
  X <- model.matrix(f); n <- nrow(X)
  list(b = as.vector(coef(f)), ssr = crossprod(resid(f)), xxi = solve(crossprod(X)), n = n)
}
whole <- fit(g)
S <- whole$ssr / whole$n
put("all_b", whole$b)
put("all_sigma", packed(S))
put("all_cov", packed(kronecker(S, whole$xxi)))
put("all_logl", -whole$n / 2 * log(det(S)) - 2 * whole$n / 2 * c0)

d <- g[6:60, ]
fits <- lapply(split(d, d$FIRM), fit)
n <- sapply(fits, `[[`, "n"); N <- sum(n); G <- length(fits)
B <- sapply(fits, `[[`, "b")
for (k in 1:G) put(sprintf("grp%d_b", k), B[, k])
put("cou_b", B %*% n / N)
put("sim_b", rowMeans(B))
Scou <- Reduce(`+`, lapply(fits, `[[`, "ssr")) / N
Ssim <- Reduce(`+`, lapply(fits, function(f) f$ssr / f$n)) / G
put("cou_sigma", packed(Scou))
put("sim_sigma", packed(Ssim))
# Pooled residual covariance: sigma (x) sum of n_g^2 (X'X)_g^-1, over N^2.
put("couhom_cov", packed(kronecker(Scou, Reduce(`+`, lapply(fits, function(f) f$n^2 * f$xxi))) / N^2))
put("simhom_cov", packed(kronecker(Ssim, Reduce(`+`, lapply(fits, `[[`, "xxi"))) / G^2))
# Per group: the variance of each group's estimates, weighted into the average.
put("couhet_cov", packed(Reduce(`+`, lapply(fits, function(f) f$n * kronecker(f$ssr, f$xxi))) / N^2))
put("hom_logl", -N / 2 * log(det(Scou)) - 2 * N / 2 * c0)
put("het_logl", sum(sapply(fits, function(f) -f$n / 2 * log(det(f$ssr / f$n)) - 2 * f$n / 2 * c0)))
# Residuals of the second target in the first group at its first entry, and the fitted
# value of the first target in the third group at its last.
put("res_cap6", resid(lm(CAPITAL ~ VALUE, data = d[d$FIRM == 1, ]))[1])
put("fit_inv60", fitted(lm(INVEST ~ VALUE, data = d[d$FIRM == 3, ]))[20])
writeLines(out, "sweep_reference.txt")
