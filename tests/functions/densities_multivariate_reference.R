# Reference values for test_fn_densities_multivariate.cpp, from R's own densities and
# linear algebra (chol, solve, determinant) and published closed forms. Run with Rscript;
# prints the numbers the test holds.
options(digits = 17)
S <- matrix(c(4, 2, 0.6, 2, 5, 1.5, 0.6, 1.5, 3), 3)   # lower triangle by rows: 4 2 5 .6 1.5 3
u <- c(0.5, -1.2, 2.0)
n <- 3
quad <- function(S, x) drop(t(x) %*% solve(S, x))
ldet <- function(S) as.numeric(determinant(S, logarithm = TRUE)$modulus)

# Multivariate normal, and independent components.
cat("normal", -0.5 * (n * log(2 * pi) + ldet(S) + quad(S, u)), "\n")
cat("normal 1x1", dnorm(0.7, 0, sqrt(2.5), log = TRUE), "\n")
v <- c(0.5, 2, 3.5)
cat("diag", sum(dnorm(u, 0, sqrt(v), log = TRUE)), "\n")

# Sample log likelihood through the cross products of four draws, and at S = UU/N.
X <- matrix(c(0.5, -1.2, 2.0, 1.1, 0.3, -0.4, -0.8, 0.9, 1.5, 0.2, -2.1, 0.7), 4, byrow = TRUE)
UU <- crossprod(X)
ll <- 0
for (t in 1:4) ll <- ll - 0.5 * (n * log(2 * pi) + ldet(S) + quad(S, X[t, ]))
cat("cv", ll, "\n")
print(t(UU)[upper.tri(UU, diag = TRUE)])  # lower triangle by rows
Shat <- UU / 4
llc <- 0
for (t in 1:4) llc <- llc - 0.5 * (n * log(2 * pi) + ldet(Shat) + quad(Shat, X[t, ]))
cat("conc", llc, "\n")

# Multivariate t with scale matrix R: the textbook density; with covariance S, R = S (nu-2)/nu.
lmvt <- function(R, x, nu) {
  k <- length(x)
  lgamma((nu + k) / 2) - lgamma(nu / 2) - k / 2 * log(nu * pi) - 0.5 * ldet(R) -
    (nu + k) / 2 * log1p(quad(R, x) / nu)
}
cat("t std", lmvt(S, u, 5), "\n")
cat("t cov", lmvt(S * 3 / 5, u, 5), "\n")
cat("t std 1x1", dt(0.7 / sqrt(2.5), 4, log = TRUE) - 0.5 * log(2.5), "\n")

# Multivariate exponential power (Gomez, Gomez-Villegas and Marin 1998) with beta = 1/c and
# the univariate unit-variance scale lambda^2 on S.
lmvep <- function(S, x, c) {
  k <- length(x); beta <- 1 / c
  lam2 <- 2^(-c) * gamma(c / 2) / gamma(3 * c / 2)
  Sig <- lam2 * S
  log(k) + lgamma(k / 2) - k / 2 * log(pi) - lgamma(1 + k / (2 * beta)) -
    (1 + k / (2 * beta)) * log(2) - 0.5 * ldet(Sig) - 0.5 * quad(Sig, x)^beta
}
cat("ged 0.6", lmvep(S, u, 0.6), "\n")
cat("ged 1.7", lmvep(S, u, 1.7), "\n")
cat("ged 1 = normal", lmvep(S, u, 1), "\n")

# Dirichlet: Gamma normalisation.
x <- c(0.2, 0.3, 0.5); a <- c(1.5, 2, 3.2)
cat("dirichlet", lgamma(sum(a)) - sum(lgamma(a)) + sum((a - 1) * log(x)), "\n")

# Quadratic forms in normals with closed forms: weights (1,1,3,3) is the sum of exponentials
# with means 2 and 6; weights (1,1,-1,-1) is a Laplace variable with scale 2; weights all 1
# is chi-square.
hypo <- function(x) 1 - (6 * exp(-x / 6) - 2 * exp(-x / 2)) / 4
cat("hypo 5", hypo(5), " hypo 12", hypo(12), "\n")
lap <- function(x) ifelse(x < 0, 0.5 * exp(x / 2), 1 - 0.5 * exp(-x / 2))
cat("laplace -1.5", lap(-1.5), " laplace 3", lap(3), "\n")
cat("chisq4 3.2", pchisq(3.2, 4), "\n")
# A rotation of diag(1, 1, 3, 3): Q from the QR of a fixed matrix.
Q <- qr.Q(qr(matrix(c(2, 1, 0, 1, -1, 3, 1, 0, 0.5, 1, 2, -1, 1, 0, 1, 4), 4)))
A <- Q %*% diag(c(1, 1, 3, 3)) %*% t(Q)
print(t(A)[upper.tri(A, diag = TRUE)])  # lower triangle by rows
# Beyond the handlers' stack scratch: identity covariance of order 40, chi-square(24).
z <- ((1:40) - 20) / 10
cat("normal 40", sum(dnorm(z, log = TRUE)), "\n")
cat("chisq24 20", pchisq(20, 24), "\n")
