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

// The sums of the start-up observations (X'X into P, X'y into xy, y'y); returns the
// position after the last one taken and counts them.
long StartupSums(RECURSIVEFIT* fit, const RECURSIVEHISTORY& out, long positions, double* yy, long* used) {
  const long k = fit->k;
  double* P = fit->P;
  double* x = fit->row;
  long pos = 0;
  for (; pos < positions && *used < fit->startup; ++pos) {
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
    *yy += h2 * y * y;
    ++*used;
  }
  return pos;
}

// Start-up histories, with the start-up coefficients.
void StartupHistories(RECURSIVEFIT* fit, const RECURSIVEHISTORY& out, long startupEnd, double d0,
                      double s0, double sigma2) {
  const long k = fit->k;
  const double* P = fit->P;
  const double* b = fit->b;
  const double* x = fit->row;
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
}

// The running sums of the recursion: squared and plain recursive residuals, degrees.
struct RecursionSums {
  double S, d, C;
  long used;
};

// One observation at a time, from the end of the start-up: the Kalman update of b and P
// (P discounted first), the standardised recursive residual and the histories.
void Recursion(RECURSIVEFIT* fit, const RECURSIVEHISTORY& out, long startupEnd, long positions,
               RecursionSums& r) {
  const long k = fit->k;
  double* P = fit->P;
  double* b = fit->b;
  double* x = fit->row;
  double* g = fit->g;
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
    ++r.used;
    fit->f[t] = f;
    if (out.residuals) out.residuals[t] = w;
    r.d += 1;
    r.S += w * w;
    r.C += w;
    const double s2 = r.S / r.d;
    for (long i = 0; i < k; ++i) {
      if (out.coefficients) out.coefficients[i][t] = b[i];
      if (out.stdErrors) out.stdErrors[i][t] = std::sqrt(P[i * (i + 1) / 2 + i] * s2);
    }
    if (out.sigma) out.sigma[t] = std::sqrt(s2);
    if (out.cusum) out.cusum[t] = r.C;
    if (out.cusumSquares) out.cusumSquares[t] = r.S;
    if (out.degrees) out.degrees[t] = r.d;
  }
}

// The cumulated log likelihood needs the final variance, hence a second pass.
void CumulatedLogLikelihood(const RECURSIVEFIT* fit, const RECURSIVEHISTORY& out, long startupEnd,
                            long positions) {
  const long k = fit->k;
  const double s2 = fit->df + double(k) > 0 ? fit->rss / (fit->df + double(k)) : 0;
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

}  // namespace

void RecursiveFit(RECURSIVEFIT* fit, const RECURSIVEHISTORY& out) {
  const long k = fit->k;
  const long positions = long(fit->range->end - fit->range->start + 1);
  double* P = fit->P;
  double* b = fit->b;
  for (long i = 0; i < PackedSize(k); ++i) P[i] = 0;
  for (long i = 0; i < k; ++i) fit->xy[i] = b[i] = 0;

  double yy = 0;
  long used = 0;
  const long startupEnd = StartupSums(fit, out, positions, &yy, &used);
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
  StartupHistories(fit, out, startupEnd, d0, s0, sigma2);

  RecursionSums sums{s0, d0 > 0 ? d0 : 0, 0, used};
  Recursion(fit, out, startupEnd, positions, sums);
  fit->used = sums.used;
  fit->rss = sums.S;
  fit->df = sums.d;
  if (out.logLikelihood && out.residuals) CumulatedLogLikelihood(fit, out, startupEnd, positions);
}

}  // namespace zota
