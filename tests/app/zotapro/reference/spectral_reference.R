# Reference values for the frequency-domain program tests (test_spectral_programs.cpp).
# Run: Rscript spectral_reference.R   (from this folder; writes ../../../data/timeseries/sunspot_year.csv)
options(digits = 12)
x <- as.numeric(sunspot.year)
n <- length(x)
write.csv(data.frame(sunspot = x), "../../../data/timeseries/sunspot_year.csv", row.names = FALSE)

# The transforms on lengths 1, 2, 289, 1024 and a prime (31): y(t) = sin(t) + t/7, t = 1..n.
for (len in c(1, 2, 31, 289, 1024)) {
  y <- sin(1:len) + (1:len) / 7
  f <- fft(y)
  k <- unique(pmin(c(1, 2, len), len))
  cat("fft n =", len, ":", paste(sprintf("(%.6f,%.6f)", Re(f[k]), Im(f[k])), collapse = " "), "\n")
}

# The sunspot periodogram: demeaned, tapered by the split cosine bell of the program's
# TAPER(TYPE=COS,FRA=0.1) (w = 28 entries at each end, ramp (1 - cos(k pi / w)) / 2).
w <- floor(0.1 * n + 1e-5)
ramp <- (1 - cos((1:w) * pi / w)) / 2
taper <- c(ramp, rep(1, n - 2 * w), rev(ramp))
z <- (x - mean(x)) * taper
p <- spec.pgram(z, taper = 0, fast = FALSE, detrend = FALSE, demean = FALSE, plot = FALSE)
cat("w =", w, " sum of squared multipliers =", sprintf("%.6f", sum(taper^2)), "\n")
# spec.pgram's frequencies are 1/n .. floor(n/2)/n: ordinate k is entry k + 1.
for (k in c(1, 5, 11, 28, 144)) cat("pgram k =", k, ":", sprintf("%.6f", p$spec[k]), "\n")
# Daniell m = 2 (flat width 5); equal to WINDOW(WIDTH=5) once the window is off frequency 0.
d <- spec.pgram(z, kernel = kernel("daniell", 2), taper = 0, fast = FALSE, detrend = FALSE,
                demean = FALSE, plot = FALSE)
for (k in c(3, 11, 28, 144)) cat("daniell2 k =", k, ":", sprintf("%.6f", d$spec[k]), "\n")
cat("daniell2 df =", d$df, " bandwidth =", d$bandwidth, "\n")
# The variance correction of a split cosine bell over the fraction f = w / n.
f <- w / n
u2 <- 1 - (5 / 8) * f * 2
u4 <- 1 - (93 / 128) * f * 2
cat("kappa =", sprintf("%.8f", u4 / u2^2), "\n")

# Spencer's 15- and 21-term averages, centred, on the sunspot series.
s15 <- c(-3, -6, -5, 3, 21, 46, 67, 74, 67, 46, 21, 3, -5, -6, -3) / 320
s21 <- c(-1, -3, -5, -5, -2, 6, 18, 33, 47, 57, 60, 57, 47, 33, 18, 6, -2, -5, -5, -3, -1) / 350
f15 <- stats::filter(x, s15, sides = 2)
f21 <- stats::filter(x, s21, sides = 2)
for (t in c(8, 100, 282)) cat("spencer15 t =", t, ":", sprintf("%.6f", f15[t]), "\n")
for (t in c(11, 100, 279)) cat("spencer21 t =", t, ":", sprintf("%.6f", f21[t]), "\n")

# Fixed monthly effects removed: residuals of lm(x ~ factor(month)) on the first 48 years
# read as 4 x 12 months.
m <- x[1:48]
month <- factor(rep(1:12, 4))
r <- residuals(lm(m ~ month))
for (t in c(1, 13, 48)) cat("remove seasonal t =", t, ":", sprintf("%.6f", r[t]), "\n")

# Hodrick-Prescott trend (I + lambda D'D)^-1 y, lambda 1600, on the first 60 entries.
hp <- function(y, lambda) {
  k <- length(y)
  D <- diff(diag(k), differences = 2)
  solve(diag(k) + lambda * crossprod(D), y)
}
h <- hp(x[1:60], 1600)
for (t in c(1, 30, 60)) cat("hp1600 t =", t, ":", sprintf("%.6f", h[t]), "\n")
h <- hp(x[1:60], 14400)
for (t in c(1, 30, 60)) cat("hp14400 t =", t, ":", sprintf("%.6f", h[t]), "\n")

# The third ordinate (k = 2) of the length-31 transform, which FFT(WID=3) computes directly.
y <- sin(1:31) + (1:31) / 7
cat("fft n = 31, k = 2 :", sprintf("(%.6f,%.6f)", Re(fft(y)[3]), Im(fft(y)[3])), "\n")
