// Recursive least squares. The start-up block is walked twice (once to accumulate, once to
// write its residuals with the start-up coefficients); every later observation costs one
// rank-one update of order k squared, with no allocation.
#include "estimators/least_squares/recursive_fit.h"

#include <cmath>

#include "base/types.h"
#include "estimators/work_arrays.h"
#include "numerics/linalg/symalg.h"

namespace zota {

namespace {

constexpr double kHalfLogTwoPi = 0.9189385332046728;

long EntryAt(const RECURSIVEFIT& fit, long position) {
  return fit.order != nullptr ? fit.order[position] : long(fit.range->start) + position;
}

double SpreadAt(const RECURSIVEFIT& fit, long t) {
  return fit.range->spread != nullptr ? fit.range->spread[t] : 1.0;
}

// The regressors at t, or false when the entry is left out.
bool Usable(const RECURSIVEFIT& fit, long t) {
  if (!fit.range->InSample(t)) return false;
  return ExtractEntry(*fit.x, t, fit.row) == TRUE;
}

}  // namespace

void RecursiveFit(RECURSIVEFIT* fit, const RECURSIVEHISTORY& out) {
  const long k = fit->k;
  const long positions = long(fit->range->end - fit->range->start + 1);
  double* P = fit->P;
  double* b = fit->b;
  double* x = fit->row;
  double* g = fit->g;
  for (long i = 0; i < PackedSize(k); ++i) P[i] = 0;
  for (long i = 0; i < k; ++i) fit->xy[i] = b[i] = 0;

  // Start-up accumulation.
  double yy = 0;
  long used = 0;
  long pos = 0;
  for (; pos < positions && used < fit->startup; ++pos) {
    const long t = EntryAt(*fit, pos);
    if (out.residuals) out.residuals[t] = missing;
    if (out.degrees) out.degrees[t] = missing;
    if (!Usable(*fit, t)) continue;
    const double h2 = 1.0 / SpreadAt(*fit, t);
    const double y = fit->y[t];
    for (long i = 0; i < k; ++i) {
      double* prow = P + i * (i + 1) / 2;
      for (long j = 0; j <= i; ++j) prow[j] += h2 * x[i] * x[j];
      fit->xy[i] += h2 * x[i] * y;
    }
    yy += h2 * y * y;
    ++used;
  }
  const long startupEnd = pos;
  fit->startupUsed = used;
  // A short sample leaves fewer observations than asked: the degrees of freedom are those
  // of the observations that entered.
  const double d0 = double(used - k);
  fit->startupDF = d0;

  symalg(P, k, SYMALG_INVERSE, nullptr, nullptr);
  PackedTimes(P, fit->xy, b, k);
  double s0 = 0;
  double sigma2 = 0;
  if (d0 > 0) {
    double bxy = 0;
    for (long i = 0; i < k; ++i) bxy += b[i] * fit->xy[i];
    s0 = yy - bxy;
    if (s0 < 0) s0 = 0;  // rounding on an exact fit
    sigma2 = s0 / d0;
  }

  // Start-up histories, with the start-up coefficients.
  for (long p = 0; p < startupEnd; ++p) {
    const long t = EntryAt(*fit, p);
    if (out.logLikelihood) out.logLikelihood[t] = missing;
    if (!Usable(*fit, t)) continue;
    if (out.residuals && d0 > 0) {
      double e = fit->y[t];
      for (long i = 0; i < k; ++i) e -= x[i] * b[i];
      out.residuals[t] = e / std::sqrt(SpreadAt(*fit, t));
    }
    for (long i = 0; i < k; ++i) {
      if (out.coefficients) out.coefficients[i][t] = b[i];
      if (out.stdErrors) out.stdErrors[i][t] = std::sqrt(P[i * (i + 1) / 2 + i] * sigma2);
    }
    if (out.degrees && d0 > 0) out.degrees[t] = d0;
    if (out.sigma) out.sigma[t] = std::sqrt(sigma2);
    if (out.cusum) out.cusum[t] = 0;
    if (out.cusumSquares) out.cusumSquares[t] = s0;
  }

  // The recursion.
  double S = s0;
  double d = d0 > 0 ? d0 : 0;
  double C = 0;
  const double lambda = fit->discount;
  for (long p = startupEnd; p < positions; ++p) {
    const long t = EntryAt(*fit, p);
    if (out.residuals) out.residuals[t] = missing;
    if (out.logLikelihood) out.logLikelihood[t] = missing;
    if (!Usable(*fit, t)) continue;
    if (lambda != 1)
      for (long i = 0; i < PackedSize(k); ++i) P[i] /= lambda;
    PackedTimes(P, x, g, k);
    double f = SpreadAt(*fit, t);
    for (long i = 0; i < k; ++i) f += x[i] * g[i];
    for (long i = 0; i < k; ++i) {
      double* prow = P + i * (i + 1) / 2;
      for (long j = 0; j <= i; ++j) prow[j] -= g[i] * g[j] / f;
    }
    double e = fit->y[t];
    for (long i = 0; i < k; ++i) e -= x[i] * b[i];
    for (long i = 0; i < k; ++i) b[i] += g[i] * e / f;
    const double w = e / std::sqrt(f);
    ++used;
    fit->f[t] = f;
    if (out.residuals) out.residuals[t] = w;
    d += 1;
    S += w * w;
    C += w;
    const double s2 = S / d;
    for (long i = 0; i < k; ++i) {
      if (out.coefficients) out.coefficients[i][t] = b[i];
      if (out.stdErrors) out.stdErrors[i][t] = std::sqrt(P[i * (i + 1) / 2 + i] * s2);
    }
    if (out.sigma) out.sigma[t] = std::sqrt(s2);
    if (out.cusum) out.cusum[t] = C;
    if (out.cusumSquares) out.cusumSquares[t] = S;
    if (out.degrees) out.degrees[t] = d;
  }
  fit->used = used;
  fit->rss = S;
  fit->df = d;

  // The cumulated log likelihood needs the final variance, hence a second pass.
  if (out.logLikelihood && out.residuals) {
    const double s2 = d + double(k) > 0 ? S / (d + double(k)) : 0;
    if (!(s2 > 0)) return;
    double L = double(k) * (-0.5 * std::log(s2) - kHalfLogTwoPi);
    for (long p = startupEnd; p < positions; ++p) {
      const long t = EntryAt(*fit, p);
      if (IsMissing(out.residuals[t])) continue;
      const double w = out.residuals[t];
      L -= kHalfLogTwoPi + 0.5 * std::log(fit->f[t] * s2) + 0.5 * w * w / s2;
      out.logLikelihood[t] = L;
    }
  }
}

}  // namespace zota
