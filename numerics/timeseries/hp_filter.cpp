// The Hodrick-Prescott trend as the solution of (W + lambda D'D) trend = W y, W the 0/1
// diagonal of the observed entries and D the second differences: the fixed-interval
// smoother of the diffuse local linear trend model gives exactly this solution, and the
// five-diagonal system is solved in O(n) by a banded LDL' factorisation.
#include "numerics/timeseries/hp_filter.h"

#include <cmath>

#include "base/memory.h"
#include "base/types.h"

namespace zota {

namespace {

// Row i of W + lambda D'D, as the sum of the second differences that touch it, each term
// added in the order of the differences (rows r = i-2, i-1, i), so that the values are
// those of building the matrix difference by difference.
struct BandRow {
  double diagonal, first, second;
};
BandRow HPRow(int64_t i, int64_t n, double weight, double lambda) {
  BandRow row{weight, 0.0, 0.0};
  if (i >= 2) row.diagonal += lambda, row.first -= 2 * lambda, row.second += lambda;
  if (i >= 1 && i + 1 < n) row.diagonal += 4 * lambda, row.first -= 2 * lambda;
  if (i + 2 < n) row.diagonal += lambda;
  return row;
}

}  // namespace

int64_t FilterSeriesHP(const double* y, double* out, const RANGEINFO& range, double lambda) {
  const int64_t t0 = range.start, n = range.Count();
  if (n <= 0) return 0;
  auto observedAt = [&](int64_t i) { return range.InSample(t0 + i) && !IsMissing(y[t0 + i]); };
  int64_t observed = 0;
  for (int64_t i = 0; i < n; ++i) observed += observedAt(i) ? 1 : 0;
  auto allMissing = [&] {
    for (int64_t i = 0; i < n; ++i) out[t0 + i] = missing;
    return observed;
  };
  if (n <= 2) {
    for (int64_t i = 0; i < n; ++i) out[t0 + i] = observedAt(i) ? y[t0 + i] : missing;
    return observed;
  }
  if (observed < 2) return allMissing();
  TempScope scope;
  auto alloc = [](int64_t count) {
    return static_cast<double*>(EMemoryManager::AllocTemp(uint64_t(count), sizeof(double)));
  };
  double* lower1 = alloc(n);  // L(i, i-1) of LDL'
  double* lower2 = alloc(n);  // L(i, i-2)
  // One pass builds each row, factors it and eliminates forward; out receives the forward
  // solution divided by D. y is read at an entry before out is written there, so the two
  // may be the same array.
  double dPrev2 = 0, dPrev1 = 0, l1Prev = 0;  // D(i-2), D(i-1), L(i-1, i-2)
  double bPrev2 = 0, bPrev1 = 0;              // the forward solution, before the division
  for (int64_t i = 0; i < n; ++i) {
    const bool in = observedAt(i);
    const BandRow row = HPRow(i, n, in ? 1.0 : 0.0, lambda);
    double l2 = 0, l1 = 0, d = row.diagonal;
    if (i >= 2) {
      l2 = row.second / dPrev2;
      d -= l2 * l2 * dPrev2;
    }
    if (i >= 1) {
      l1 = (row.first - (i >= 2 ? l2 * l1Prev * dPrev2 : 0.0)) / dPrev1;
      d -= l1 * l1 * dPrev1;
    }
    if (!(d > 0) || d == HUGE_VAL) return allMissing();  // lambda <= 0 over a gap: undetermined
    double b = in ? y[t0 + i] : 0.0;
    if (i >= 1) b -= l1 * bPrev1;
    if (i >= 2) b -= l2 * bPrev2;
    lower1[i] = l1, lower2[i] = l2;
    out[t0 + i] = b / d;
    dPrev2 = dPrev1, dPrev1 = d, l1Prev = l1;
    bPrev2 = bPrev1, bPrev1 = b;
  }
  for (int64_t i = n - 1; i >= 0; --i) {
    double b = out[t0 + i];
    if (i + 1 < n) b -= lower1[i + 1] * out[t0 + i + 1];
    if (i + 2 < n) b -= lower2[i + 2] * out[t0 + i + 2];
    out[t0 + i] = b;
  }
  return observed;
}

}  // namespace zota
