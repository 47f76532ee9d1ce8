// Imhof's method (Imhof 1961, Biometrika 48, 419-426): the distribution function of a
// quadratic form in normal variables as a single real integral, here by Simpson's rule
// with repeated doubling up to a truncation point chosen for an error of 1e-7.
#include "numerics/distributions/imhof.h"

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
