// Variable-metric driver and inverse-Hessian updates.
#include "numerics/optimisers/variable_metric.h"

#include <algorithm>

#include "numerics/linalg/symalg.h"
#include "numerics/optimisers/extraction.h"
#include "numerics/optimisers/quasi_newton.h"

namespace zota {

LOGICAL VariableMetric(NONLININFO* info, void* user) {
  const int64_t n = info->n;
  double f = info->objective(info->coeffs, user);
  ++info->functionCalls;
  for (info->iter = 1; info->iter <= info->iterLimit; ++info->iter) {
    std::copy(info->coeffs, info->coeffs + n, info->prevCoeffs);
    // The gradient comes first, since the update rules may need it. BFGS also needs oldCoeffs,
    // oldGradient and stepCoeffs from the previous iteration, so they are replaced only after the
    // update.
    info->gradientFn(info, user);
    (info->iter == 1 ? info->firstHessianUpdate : info->hessianUpdate)(info, user);
    std::copy(info->coeffs, info->coeffs + n, info->oldCoeffs);
    std::copy(info->gradient, info->gradient + n, info->oldGradient);
    const double before = f;
    QNStep(&f, info->objective, info, user);
    std::copy(info->coeffs, info->coeffs + n, info->stepCoeffs);
    // Set after the step, so that ConvergenceAndStall can tell the first iteration from later
    // ones.
    info->iterations = info->iter;
    if (info->trace) info->TraceStdClimb(before, f);
    if (info->status != 0) break;
  }
  return TRUE;
}

// The inverse-Hessian BFGS formula with Powell's damping (M. J. D. Powell, "Algorithms for
// nonlinear constraints that use Lagrangian functions", Math. Programming 14, 1978) applied to
// the inverse form: the step is replaced by v when y's below theta y'Hy.
void VMHessianBFGS(NONLININFO* info, void*) {
  const long n = long(info->n);
  info->eventFlags &= ~kEventBFGSAdjusted;
  if (n < 1) return;
  double* y = info->oldGradient;
  double* s = info->oldCoeffs;
  double* u = info->work1;
  double* v = info->rowWork;
  // The old gradient and coefficients are turned into differences in place; the driver fills both
  // arrays again after the update.
  for (long i = 0; i < n; ++i) {
    y[i] = info->gradient[i] - y[i];
    s[i] = info->stepCoeffs[i] - s[i];
  }
  PackedTimes(info->hinv, y, u, n);
  double q = 0, p = 0;
  for (long i = 0; i < n; ++i) q += y[i] * u[i], p += y[i] * s[i];
  // Without positive curvature y'Hy, or when it is not a number, hinv stays as it is.
  if (!(q > 0)) return;
  std::copy(s, s + n, v);
  const double r = p / q;
  if (r < info->theta) {
    // Chosen so that y'v is exactly theta q. With theta 0.2 and r = -0.2, t is 0.4 / 1.2 = 1/3,
    // and y'v = (2/3)(-0.2 q) + q/3 = 0.2 q.
    const double t = (info->theta - r) / (1 - r);
    for (long i = 0; i < n; ++i) v[i] = (1 - t) * s[i] + t * u[i];
    p = info->theta * q;
    info->eventFlags |= kEventBFGSAdjusted;
  }
  double* h = info->hinv;
  for (long i = 0; i < n; ++i)
    for (long j = 0; j <= i; ++j) {
      // w is orthogonal to y, so the last term does not disturb the condition that the new matrix
      // times y gives v.
      const double wi = v[i] / p - u[i] / q, wj = v[j] / p - u[j] / q;
      h[i * (i + 1) / 2 + j] += v[i] * v[j] / p - u[i] * u[j] / q + q * wi * wj;
    }
}

namespace {

// Adds up the outer products of the per-entry gradient rows in hinv and inverts the sum in place.
// Entries that cannot be extracted add nothing. With diagonalOnly the elements off the diagonal
// stay 0.
void BHHHSum(NONLININFO* info, bool diagonalOnly) {
  const long n = long(info->n);
  double* h = info->hinv;
  std::fill(h, h + n * (n + 1) / 2, 0.0);
  const RANGEINFO& range = info->range;
  for (int64_t t = range.start; t <= range.end; ++t) {
    if (diagonalOnly && !range.InSample(t)) continue;
    if (!ExtractEntry(info->extract, long(t), info->rowWork)) continue;
    const double* row = info->rowWork;
    for (long i = 0; i < n; ++i) {
      if (diagonalOnly) {
        h[i * (i + 1) / 2 + i] += row[i] * row[i];
        continue;
      }
      for (long j = 0; j <= i; ++j) h[i * (i + 1) / 2 + j] += row[i] * row[j];
    }
  }
  symalg(h, n, SYMALG_INVERSE, nullptr, nullptr);
}

}  // namespace

void VMHessianBHHH(NONLININFO* info, void*) { BHHHSum(info, false); }
void VMHessianBHHHInit(NONLININFO* info, void*) { BHHHSum(info, true); }
void VMHessianAlreadyDone(NONLININFO*, void*) {}

}  // namespace zota
