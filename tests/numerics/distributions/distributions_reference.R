# Reference values for test_distributions_reference.cpp, printed as C++ table rows.
# Run: Rscript distributions_reference.R > rows.txt, then paste the rows into the table.
row <- function(name, a, b, c, v, tol) {
  cat(sprintf('    {"%s", %.17g, %.17g, %.17g, %.17g, %g},\n', name, a, b, c, v, tol))
}
rel <- 1e-10
for (x in c(0.5, 1, 2.5, 3.7, 10, 33.3, -0.5, -2.5)) row("lgamma", x, 0, 0, lgamma(x), rel)
for (ab in list(c(2.5, 1.7), c(0.5, 0.01), c(1, 3), c(7.5, 2), c(20, 31))) {
  row("pgamma", ab[1], ab[2], 0, pgamma(ab[2], ab[1]), rel)
}
for (ab in list(c(2.5, 4), c(1, 40), c(3, 60), c(10, 30))) {
  row("pgamma_upper", ab[1], ab[2], 0, pgamma(ab[2], ab[1], lower.tail = FALSE), rel)
}
for (xn in list(c(3.84145882069412, 1), c(0.5, 3), c(18.307, 10), c(100, 5), c(1e-6, 2),
                c(60, 1.5), c(200, 30))) {
  row("pchisq_upper", xn[1], xn[2], 0, pchisq(xn[1], xn[2], lower.tail = FALSE), rel)
}
for (abx in list(c(2, 3, 0.4), c(0.5, 0.5, 0.01), c(10, 2, 0.3), c(30, 40, 0.7), c(1, 1, 0.25),
                 c(0.2, 5, 0.999))) {
  row("pbeta", abx[1], abx[2], abx[3], pbeta(abx[3], abx[1], abx[2]), rel)
}
for (ab in list(c(2, 3), c(0.5, 7.5), c(30, 40))) row("lbeta", ab[1], ab[2], 0, lbeta(ab[1], ab[2]), rel)
for (x in c(1.96, 0, 0.3, -0.6, 1.5, -2.2, 3, -4.9, 5.01, -5.01, -6, -8, -12, -30, -37)) {
  row("pnorm", x, 0, 0, pnorm(x), rel)
}
for (x in c(0.5, 1.2, 2.5, 4.9, 5, 5.5, 7, 10, 25)) row("pnorm_tail", x, 0, 0, pnorm(-x), rel)
for (p in c(0.975, 0.5, 0.3, 0.01, 1e-5, 1e-10, 1e-15, 0.999999, 1 - 1e-12)) row("qnorm", p, 0, 0, qnorm(p), rel)
for (xn in list(c(1, 2), c(0.1, 1), c(15, 7.5), c(40, 10))) row("dchisq", xn[1], xn[2], 0, dchisq(xn[1], xn[2]), rel)
for (f in list(c(3.09839121214078, 3, 20), c(1, 1, 1), c(0.2, 5, 8), c(12, 4, 30), c(2.5, 10, 1000))) {
  row("pf_upper", f[1], f[2], f[3], pf(f[1], f[2], f[3], lower.tail = FALSE), rel)
}
for (tn in list(c(2.22813885198627, 10), c(-1.3, 3), c(0.4, 1), c(-12, 5), c(4, 2.5), c(3, 200))) {
  row("pt", tn[1], tn[2], 0, pt(tn[1], tn[2]), rel)
}
for (pn in list(c(0.05, 1), c(0.05, 10), c(0.5, 3), c(1e-6, 2), c(0.999, 4), c(0.01, 0.5), c(1e-10, 25),
                c(0.3, 150))) {
  row("qchisq_upper", pn[1], pn[2], 0, qchisq(pn[1], pn[2], lower.tail = FALSE), rel)
}
for (pn in list(c(0.05, 10), c(0.05, 1), c(0.5, 3), c(1e-6, 4), c(0.9, 30), c(1e-9, 2.5))) {
  row("qt_two", pn[1], pn[2], 0, qt(pn[1] / 2, pn[2], lower.tail = FALSE), rel)
}
for (f in list(c(0.05, 3, 20), c(0.01, 1, 1), c(0.5, 5, 8), c(1e-6, 4, 30), c(0.95, 10, 100), c(0.05, 200, 50))) {
  row("qf_upper", f[1], f[2], f[3], qf(f[1], f[2], f[3], lower.tail = FALSE), rel)
}
for (a in list(c(3, 4, 2), c(0.5, 1, 0.3), c(20, 5, 10), c(1e-3, 2, 4), c(80, 10, 40), c(2, 0, 1.5))) {
  row("pchisq_nc", a[1], a[2], a[3], pchisq(a[1], a[2], ncp = a[3]), 1e-9)
}
for (a in list(c(0.5, 4, 2), c(0.95, 1, 0.3), c(0.05, 5, 10), c(0.99, 10, 40))) {
  row("qchisq_nc", a[1], a[2], a[3], qchisq(a[1], a[2], ncp = a[3]), 1e-9)
}
for (a in list(c(1, 10, 0.5), c(-1, 5, 1), c(2.5, 20, 2), c(0.3, 3, -0.7), c(4, 8, 3))) {
  row("pt_nc", a[1], a[2], a[3], pt(a[1], a[2], ncp = a[3]), 1e-9)
}
for (a in list(c(1, 10, 0.5), c(-1, 5, 1), c(2.5, 20, 2), c(0, 6, 1.2))) {
  row("dt_nc_log", a[1], a[2], a[3], dt(a[1], a[2], ncp = a[3], log = TRUE), 1e-8)
}
for (a in list(c(2, 0), c(2, 3), c(0.5, 7), c(40, 35))) row("dpois", a[1], a[2], 0, dpois(a[2], a[1]), rel)
for (a in list(c(3, 10, 0.4), c(0, 5, 0.2), c(17, 40, 0.5), c(2, 7, 0.01))) {
  row("pbinom", a[1], a[2], a[3], pbinom(a[1], a[2], a[3]), rel)
}
for (a in list(c(3, 10, 0.4), c(0, 5, 0.2), c(17, 40, 0.5), c(7, 7, 0.3))) {
  row("dbinom", a[1], a[2], a[3], dbinom(a[1], a[2], a[3]), rel)
}
for (a in list(c(3, 2, 0.4), c(0, 5, 0.7), c(12, 3.5, 0.2))) {
  row("dnbinom_log", a[1], a[2], a[3], dnbinom(a[1], a[2], a[3], log = TRUE), rel)
  row("dnbinom", a[1], a[2], a[3], dnbinom(a[1], a[2], a[3]), rel)
}
for (a in list(c(2, 3, 1.5), c(0.5, 0.7, 2), c(10, 4, 0.5))) {
  row("dgamma_log", a[1], a[2], a[3], dgamma(a[1], shape = a[2], scale = a[3], log = TRUE), rel)
  row("dinvgamma_log", a[1], a[2], a[3], dgamma(1 / a[1], shape = a[2], scale = a[3], log = TRUE) - 2 * log(a[1]), rel)
  nu <- a[2]; s2 <- a[3]; x <- a[1]
  row("dinvchisq_log", x, nu, s2, dchisq(nu * s2 / x, nu, log = TRUE) + log(nu * s2) - 2 * log(x), rel)
}
for (a in list(c(0.3, 2, 3), c(0.01, 0.5, 0.5), c(0.9, 7, 1.5))) {
  row("dbeta_log", a[1], a[2], a[3], dbeta(a[1], a[2], a[3], log = TRUE), rel)
}
# GED with shape c: |X/lambda|^(2/c)/2 is gamma(c/2).
ged_p <- function(x, c) {
  lam <- sqrt(2^(-c) * gamma(c / 2) / gamma(3 * c / 2))
  h <- 0.5 * (abs(x) / lam)^(2 / c)
  if (x > 0) 0.5 + 0.5 * pgamma(h, c / 2) else 0.5 * pgamma(h, c / 2, lower.tail = FALSE)
}
for (a in list(c(1.3, 1), c(-2, 1), c(0.7, 2), c(-3, 2), c(1.1, 0.5), c(-2.2, 1.5), c(-9, 1))) {
  row("ged_cdf", a[1], a[2], 0, ged_p(a[1], a[2]), rel)
}
for (a in list(c(0.975, 1), c(0.01, 1), c(0.9, 2), c(1e-8, 2), c(0.8, 0.5), c(0.3, 1.5))) {
  q <- uniroot(function(x) ged_p(x, a[2]) - a[1], c(-60, 60), tol = 1e-14)$root
  if (a[2] == 1) q <- qnorm(a[1])
  if (a[2] == 2) q <- if (a[1] > 0.5) -log(2 * (1 - a[1])) / sqrt(2) else log(2 * a[1]) / sqrt(2)
  row("ged_inv", a[1], a[2], 0, q, 1e-9)
}
# Bivariate normal by one-dimensional integration of the conditional distribution.
bvn <- function(a, b, r) {
  if (abs(r) == 1) return(if (r > 0) pnorm(min(a, b)) else max(0, pnorm(a) - pnorm(-b)))
  integrate(function(x) dnorm(x) * pnorm((b - r * x) / sqrt(1 - r^2)), -Inf, a,
            rel.tol = 2e-14, abs.tol = 0, subdivisions = 1000L)$value
}
for (a in list(c(0.5, -0.3, 0.1), c(1, 2, 0.5), c(-1, 0.7, -0.6), c(0.2, 0.3, 0.95),
               c(-0.4, 1.1, -0.97), c(2, -1.5, 0.999), c(-2.5, -2, 0.8), c(1.5, 1.5, -0.3))) {
  row("bvn", a[1], a[2], a[3], bvn(a[1], a[2], a[3]), 1e-11)
}
for (a in list(c(0, 1), c(1, 1), c(2.5, 0), c(0.5, 2), c(5, 3), c(-5, 1), c(12, 4), c(-3, 2))) {
  row("besselI", a[1], a[2], 0, besselI(abs(a[1]), a[2]) * (if (a[1] < 0 && a[2] %% 2 == 1) -1 else 1), 3e-7)
}
# Imhof: equal weights against chi-square; weights in equal pairs against the closed form
# of a sum of exponentials with distinct means (each pair w, w is w times a chi-square(2)).
for (a in list(c(18.307038053275, 10), c(3, 4), c(7.5, 6), c(1, 4))) {
  row("imhof_equal", a[1], a[2], 0, pchisq(a[1], a[2]), 1e-8)
}
pairs <- function(x, w) {
  r <- 1 / (2 * w)
  1 - sum(sapply(seq_along(r), function(i) exp(-r[i] * x) * prod(r[-i] / (r[-i] - r[i]))))
}
for (a in list(c(5, 2, 1), c(1.5, 2, 1), c(9, 3, 0.5))) {
  row("imhof_pairs", a[1], a[2], a[3], pairs(a[1], c(a[2], a[3])), 1e-7)
}
# Nyblom: the exact upper tail. Each coefficient contributes sum_k Z_k^2 / (k pi)^2, so
# Imhof's integral with those weights (k up to K, each n times; the rest enters through
# its mean) is evaluated here by adaptive quadrature.
nyb <- function(x, n, K = 4000) {
  lam <- 1 / ((1:K) * pi)^2
  x <- x - n / (pi^2 * K)
  f <- function(u) sapply(u, function(v) {
    theta <- 0.5 * (n * sum(atan(lam * v)) - x * v)
    rho <- exp(n * sum(log1p((lam * v)^2)) / 4)
    sin(theta) / (v * rho)
  })
  0.5 + integrate(f, 0, Inf, rel.tol = 1e-10, subdivisions = 5000L)$value / pi
}
for (a in list(c(0.47, 1), c(0.748, 1), c(0.749, 2), c(1.35, 3), c(0.2, 1))) {
  row("nyblom", a[1], a[2], 0, nyb(a[1], a[2]), if (a[1] < 0.3) 0.05 else 0.02)
}
