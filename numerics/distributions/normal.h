// The standard normal distribution: its distribution function with a separately computed
// tail, its inverse, and the bivariate normal distribution function.
#pragma once

namespace zota {

// Phi(x). When `tail` is not null it receives Phi(-|x|) with full relative accuracy far
// into the tail. x must be a valid number; callers screen NA first.
double cdfn(double x, double* tail = nullptr);

// x with Phi(x) = p; NA for an invalid p, p <= 1e-16 or p >= 1.
double invnormal(double p);

// P(X <= a, Y <= b) for a standard bivariate normal pair with correlation rho; NA when
// |rho| > 1.
double BiNormalCDF(double a, double b, double rho);

// Rough upper quantile for q >= 0.5 (Abramowitz and Stegun 26.2.23, error below 4.5e-4),
// floored at 0: the start of the inverses that bracket from a normal guess.
double NormalQuantileGuess(double q);

// 1 / sqrt(2 pi), the normal density at 0.
inline constexpr double kInvSqrtTwoPi = 0.3989422804014327;

// The inverse Mills ratio phi(x)/Phi(x); NA for NA.
double MillsRatio(double x);
// phi(x)/Phi(x) for a large negative x from its asymptotic series |x| / (1 - 1/x^2 + 3/x^4 - ...),
// summed until a term falls below 3e-12 or grows, at most 100 terms.
double MillsRatioAsymptotic(double x);

}  // namespace zota
