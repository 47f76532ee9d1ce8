// Multivariate t and GED log densities through the quadratic form x' S^-1 x and ln |S|,
// both read off the inverse Cholesky factor of S.
#include "numerics/distributions_multivariate.h"

#include <cmath>

#include "base/types.h"
#include "numerics/gamma.h"

namespace zota {
namespace {

constexpr double kLogPi = 1.1447298858494002;
constexpr double kLn2 = 0.6931471805599453;

inline long Packed(long i, long j) { return i * (i + 1) / 2 + j; }

// Cholesky factor of the packed matrix, inverted in place, with the log determinant; the
// rank it found (0 on a missing or infinite diagonal value). A pivot that is not positive
// or lost to cancellation (below 100 precision units of its diagonal) counts as zero.
// These few lines follow the packed symmetric kernel's factor-and-invert job so that the
// densities do not depend on its interface.
long InverseCholesky(double* a, long n, double* logdet) {
  long rank = n;
  *logdet = 0;
  for (long l = 0; l < n; ++l) {
    const double e = a[Packed(l, l)];
    if (IsMissing(e)) return 0;
    double u = e;
    for (long k = 0; k < l; ++k) u -= a[Packed(l, k)] * a[Packed(l, k)];
    double f = 0;
    if (e <= 0 || u < 0 || 100 * std::fabs(e) * precision >= std::fabs(u)) {
      --rank;
      a[Packed(l, l)] = 0;
    } else {
      a[Packed(l, l)] = std::sqrt(u);
      f = 1 / a[Packed(l, l)];
      *logdet += std::log(u);
    }
    for (long i = l + 1; i < n; ++i) {
      double s = a[Packed(i, l)];
      for (long k = 0; k < l; ++k) s -= a[Packed(l, k)] * a[Packed(i, k)];
      a[Packed(i, l)] = s * f;
    }
  }
  // Invert the lower triangle row by row: row l of the inverse from rows 0..l-1.
  for (long l = 0; l < n; ++l) {
    const double d = a[Packed(l, l)];
    const double inv = d == 0 ? 0 : 1 / d;
    a[Packed(l, l)] = inv;
    for (long k = 0; k < l; ++k) a[Packed(l, k)] *= inv;
    if (inv == 0) continue;
    for (long i = l + 1; i < n; ++i) {
      const double m = -a[Packed(i, l)];
      for (long k = 0; k < l; ++k) a[Packed(i, k)] += a[Packed(l, k)] * m;
      a[Packed(i, l)] = m * inv;
    }
  }
  return rank;
}

// x' S^-1 x and ln |S|; false when S is not usable.
bool QuadraticForm(double* sigma, const double* x, long n, double* q, double* logdet) {
  if (n == 1) {
    const double s = sigma[0];
    if (IsMissing(s) || s <= 0) return false;
    *logdet = std::log(s);
    *q = x[0] * x[0] / s;
    return true;
  }
  if (InverseCholesky(sigma, n, logdet) < n) return false;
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

double ValidOrMissing(double v) { return IsMissing(v) ? missing : v; }

}  // namespace

double LogMVTDensity(double* sigma, const double* x, long n, double nu) {
  double q, logdet;
  if (!QuadraticForm(sigma, x, n, &q, &logdet)) return missing;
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
  if (!QuadraticForm(sigma, x, n, &q, &logdet)) return missing;
  const double logLambda2 = gammln(c / 2) - gammln(1.5 * c) - c * kLn2;
  const double half = n / 2.0;
  return ValidOrMissing(-(half * c) * kLn2 - half * kLogPi - std::log(c) + gammln(half) -
                        gammln(half * c) - logdet / 2 - half * logLambda2 -
                        0.5 * std::pow(q / std::exp(logLambda2), 1 / c));
}

}  // namespace zota
