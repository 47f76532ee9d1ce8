// Imhof's method (Imhof 1961, Biometrika 48, 419-426): the distribution function of a
// quadratic form in normal variables as a single real integral, here by Simpson's rule
// with repeated doubling up to a truncation point chosen for an error of 1e-7. With one to
// three weights that integral decays too slowly to truncate; there Z = R S is split into
// its length (R^2 chi-square) and a direction S uniform on the sphere, and the chi-square
// probability, known in closed form, is averaged over the directions.
#include "numerics/distributions/imhof.h"

#include <algorithm>
#include <cmath>

#include "base/types.h"

namespace zota {
namespace {

constexpr double kLogTenMillion = 16.11809565095832;  // truncation error 1e-7
constexpr double kSettled = 9.424777960769379e-7;     // 3 pi 1e-7: 1e-7 in the probability
constexpr long kMaxIntervals = 99999;

// sin(theta(u)) / (u rho(u)), the integrand of Imhof's formula.
double Integrand(const double* lambda, long n, double x, double u) {
  double theta = -x * u, logRho = 0;
  for (long j = 0; j < n; ++j) {
    const double lu = lambda[j] * u;
    theta += std::atan(lu);
    logRho += std::log1p(lu * lu);
  }
  return std::sin(theta / 2) / (u * std::exp(logRho / 4));
}

// The chi-square(n) distribution function, n = 1, 2 or 3, in closed form.
double SmallChiSquareCdf(int n, double y) {
  if (!(y > 0)) return 0;
  if (std::isinf(y)) return 1;
  if (n == 2) return -std::expm1(-y / 2);
  const double root = std::erf(std::sqrt(y / 2));
  return n == 1 ? root : root - std::sqrt(2 * y / M_PI) * std::exp(-y / 2);
}

// P(R^2 q <= x) for R^2 chi-square(n): the probability along one direction.
double AlongDirection(int n, double q, double x) {
  if (q > 0) return SmallChiSquareCdf(n, x / q);
  if (q < 0) return 1 - SmallChiSquareCdf(n, x / q);
  return x >= 0 ? 1 : 0;
}

// Adaptive Simpson (Lyness 1969); the depth bound keeps a jump from recursing for ever.
template <class F>
double AdaptiveSimpson(F& f, double a, double b, double fa, double fm, double fb, double whole,
                       double tolerance, int depth) {
  const double m = (a + b) / 2, flm = f((a + m) / 2), frm = f((m + b) / 2);
  const double left = (m - a) / 6 * (fa + 4 * flm + fm);
  const double right = (b - m) / 6 * (fm + 4 * frm + fb);
  const double delta = left + right - whole;
  if (depth <= 0 || std::fabs(delta) <= 15 * tolerance) return left + right + delta / 15;
  return AdaptiveSimpson(f, a, m, fa, flm, fm, left, tolerance / 2, depth - 1) +
         AdaptiveSimpson(f, m, b, fm, frm, fb, right, tolerance / 2, depth - 1);
}

template <class F>
double Integrate(F&& f, double a, double b, double tolerance) {
  const double fa = f(a), fm = f((a + b) / 2), fb = f(b);
  return AdaptiveSimpson(f, a, b, fa, fm, fb, (b - a) / 6 * (fa + 4 * fm + fb), tolerance, 40);
}

// One to three weights: the average over directions in the first quadrant or octant, which
// by symmetry is the average over the whole circle or sphere.
double OverDirections(const double* w, int n, double x) {
  if (n == 1) return AlongDirection(1, w[0], x);
  if (n == 2) {
    return Integrate([&](double phi) {
             const double c = std::cos(phi), s = std::sin(phi);
             return AlongDirection(2, w[0] * c * c + w[1] * s * s, x);
           }, 0, M_PI / 2, 1e-12) * (2 / M_PI);
  }
  return Integrate([&](double theta) {
           const double c = std::cos(theta), s = std::sin(theta);
           const double inner = Integrate([&](double phi) {
             const double a = s * std::cos(phi), b = s * std::sin(phi);
             return AlongDirection(3, w[0] * c * c + w[1] * a * a + w[2] * b * b, x);
           }, 0, M_PI / 2, 1e-12);
           return inner * s;
         }, 0, M_PI / 2, 1e-11) * (2 / M_PI);
}

}  // namespace

double ImhofD(const double* lambda, long n, double x) {
  long counted = 0;
  double sumLog = 0, sumLambda = 0;
  for (long j = 0; j < n; ++j) {
    sumLambda += lambda[j];
    if (std::fabs(lambda[j]) > 1e-7) {
      ++counted;
      sumLog += std::log(std::fabs(lambda[j]));
    }
  }
  // With no weight that counts the truncation point is infinite.
  if (counted == 0) return missing;
  if (counted <= 3) {
    double kept[3];
    int m = 0;
    for (long j = 0; j < n; ++j)
      if (std::fabs(lambda[j]) > 1e-7) kept[m++] = lambda[j];
    const double p = OverDirections(kept, m, x);
    return IsMissing(p) ? missing : std::clamp(p, 0.0, 1.0);
  }
  const double k = counted / 2.0;
  const double upper = std::exp(-(std::log(M_PI * k) + sumLog / 2 - kLogTenMillion) / k) + 5 / k;
  if (IsMissing(upper)) return missing;
  // Three times Simpson's value: ends once, new odd points four times, older points twice.
  const double ends = (sumLambda - x) / 2 + Integrand(lambda, n, x, upper);
  double older = 0, previous = 0, current = 0;
  for (long intervals = 2;; intervals *= 2) {
    const double h = upper / intervals;
    double fresh = 0;
    for (long i = 1; i < intervals; i += 2) fresh += Integrand(lambda, n, x, i * h);
    current = h * (ends + 4 * fresh + 2 * older);
    older += fresh;
    const bool settled = std::fabs(current - previous) < kSettled;
    if (intervals >= 16 && settled) break;
    // Out of intervals before the integral settled: any value would be a guess.
    if (intervals >= 16 && intervals > kMaxIntervals) return missing;
    previous = current;
  }
  const double p = 0.5 - current / (3 * M_PI);
  return IsMissing(p) ? missing : p;
}

}  // namespace zota
