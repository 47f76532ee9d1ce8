// The Hodrick-Prescott trend as the solution of (W + lambda D'D) trend = W y, W the 0/1
// diagonal of the observed entries and D the second differences: the fixed-interval
// smoother of the diffuse local linear trend model gives exactly this solution, and the
// five-diagonal system is solved in O(n) by a banded LDL' factorisation.
#include "numerics/timeseries/hp_filter.h"

#include <cmath>

#include "base/memory.h"
#include "base/types.h"

namespace zota {

int64_t FilterSeriesHP(const double* y, double* out, const RANGEINFO& range, double lambda) {
  const int64_t t0 = range.start, n = range.Count();
  if (n <= 0) return 0;
  TempScope scope;
  auto alloc = [](int64_t count) {
    return static_cast<double*>(EMemoryManager::AllocTemp(uint64_t(count), sizeof(double)));
  };
  double* d0 = alloc(n);  // diagonal, then D of LDL'
  double* d1 = alloc(n);  // first subdiagonal, then L(i, i-1)
  double* d2 = alloc(n);  // second subdiagonal, then L(i, i-2)
  double* b = alloc(n);
  int64_t observed = 0;
  for (int64_t i = 0; i < n; ++i) {
    const int64_t t = t0 + i;
    const bool in = range.InSample(t) && !IsMissing(y[t]);
    d0[i] = in ? 1.0 : 0.0;
    d1[i] = d2[i] = 0.0;
    b[i] = in ? y[t] : 0.0;
    observed += in ? 1 : 0;
  }
  if (n <= 2) {
    for (int64_t i = 0; i < n; ++i) out[t0 + i] = d0[i] != 0 ? b[i] : missing;
    return observed;
  }
  if (observed < 2) {
    for (int64_t i = 0; i < n; ++i) out[t0 + i] = missing;
    return observed;
  }
  for (int64_t r = 0; r + 2 < n; ++r) {  // lambda D'D, one second difference (1, -2, 1) a row
    d0[r] += lambda, d0[r + 1] += 4 * lambda, d0[r + 2] += lambda;
    d1[r + 1] -= 2 * lambda, d1[r + 2] -= 2 * lambda;
    d2[r + 2] += lambda;
  }
  for (int64_t i = 0; i < n; ++i) {
    double l2 = 0, l1 = 0, d = d0[i];
    if (i >= 2) {
      l2 = d2[i] / d0[i - 2];
      d -= l2 * l2 * d0[i - 2];
    }
    if (i >= 1) {
      l1 = (d1[i] - (i >= 2 ? l2 * d1[i - 1] * d0[i - 2] : 0.0)) / d0[i - 1];
      d -= l1 * l1 * d0[i - 1];
    }
    if (!(d > 0) || d == HUGE_VAL) {  // lambda <= 0 over a gap leaves the trend undetermined
      for (int64_t j = 0; j < n; ++j) out[t0 + j] = missing;
      return observed;
    }
    d0[i] = d, d1[i] = l1, d2[i] = l2;
  }
  for (int64_t i = 0; i < n; ++i) {
    if (i >= 1) b[i] -= d1[i] * b[i - 1];
    if (i >= 2) b[i] -= d2[i] * b[i - 2];
  }
  for (int64_t i = 0; i < n; ++i) b[i] /= d0[i];
  for (int64_t i = n - 1; i >= 0; --i) {
    if (i + 1 < n) b[i] -= d1[i + 1] * b[i + 1];
    if (i + 2 < n) b[i] -= d2[i + 2] * b[i + 2];
  }
  for (int64_t i = 0; i < n; ++i) out[t0 + i] = b[i];
  return observed;
}

}  // namespace zota
