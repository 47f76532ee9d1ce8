// Multivariate t and GED log densities through the quadratic form x' S^-1 x and ln |S|,
// both read off the inverse Cholesky factor of S.
#include "numerics/distributions/multivariate.h"

#include <cmath>

#include "base/types.h"
#include "numerics/distributions/gamma.h"
#include "numerics/linalg/symalg.h"

namespace zota {
namespace {

constexpr double kLogPi = 1.1447298858494002;
constexpr double kLn2 = 0.6931471805599453;

inline long Packed(long i, long j) { return i * (i + 1) / 2 + j; }


double ValidOrMissing(double v) { return IsMissing(v) ? missing : v; }

}  // namespace

bool PackedQuadraticForm(double* sigma, const double* x, long n, double* q, double* logdet) {
  if (n == 1) {
    const double s = sigma[0];
    if (IsMissing(s) || s <= 0) return false;
    *logdet = std::log(s);
    *q = x[0] * x[0] / s;
    return true;
  }
  if (symalg(sigma, n, SYMALG_INVERTEDFACTOR, logdet, nullptr) < n) return false;
  double sum = 0;
  for (long i = 0; i < n; ++i) {
    const double* row = sigma + Packed(i, 0);
    double r = 0;
    for (long j = 0; j <= i; ++j) r += row[j] * x[j];
    sum += r * r;
  }
  *q = sum;
  return true;
}

double LogMVTDensity(double* sigma, const double* x, long n, double nu) {
  double q, logdet;
  if (!PackedQuadraticForm(sigma, x, n, &q, &logdet)) return missing;
  const double df = std::fabs(nu);
  // The covariance is the scale times nu/(nu - 2); for 0 < nu <= 2 it does not exist.
  const double c = nu < 0 ? 1 : (nu - 2) / nu;
  const double half = n / 2.0;
  return ValidOrMissing(gammln((df + n) / 2) - gammln(df / 2) + (df / 2) * std::log(df) -
                        half * kLogPi - logdet / 2 - half * std::log(c) -
                        ((df + n) / 2) * std::log(df + q / c));
}

double LogMVGEDDensity(double* sigma, const double* x, long n, double c) {
  double q, logdet;
  if (!PackedQuadraticForm(sigma, x, n, &q, &logdet)) return missing;
  const double logLambda2 = gammln(c / 2) - gammln(1.5 * c) - c * kLn2;
  const double half = n / 2.0;
  return ValidOrMissing(-(half * c) * kLn2 - half * kLogPi - std::log(c) + gammln(half) -
                        gammln(half * c) - logdet / 2 - half * logLambda2 -
                        0.5 * std::pow(q / std::exp(logLambda2), 1 / c));
}

}  // namespace zota
