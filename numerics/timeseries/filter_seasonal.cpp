// Removing fixed seasonal components: least squares of the series on s seasonal dummies
// (and a linear trend), then the series less the fitted seasonal (and trend) terms.
#include "base/memory.h"
#include "numerics/timeseries/filter.h"
#include "numerics/statistics/moments.h"
#include "numerics/linalg/symalg.h"

namespace zota {

void FilterSeriesComponents(double* x, double* y, RANGEINFO& range, long s, LOGICAL trend) {
  if (range.end < range.start) return;
  // A period below 1 has no seasons to remove.
  if (s < 1) {
    for (int64_t t = range.start; t <= range.end; ++t) y[t] = missing;
    return;
  }
  const long p = s + (trend ? 1 : 0);
  const long packed = p * (p + 1) / 2;
  double* xtx = static_cast<double*>(EMemoryManager::AllocTemp(packed + 2 * p, sizeof(double)));
  double* xty = xtx + packed;
  double* coef = xty + p;
  for (long i = 0; i < packed + p; ++i) xtx[i] = 0;
  auto at = [](long i, long j) { return i * (i + 1) / 2 + j; };  // packed (i, j), j <= i
  // Each entry has one dummy set, so the cross products are filled term by term.
  for (int64_t t = range.start; t <= range.end; ++t) {
    if (!RangeKeeps(range, t)) continue;
    const long q = static_cast<long>((t - range.start) % s);
    const double tau = static_cast<double>(t - range.start);
    xtx[at(q, q)] += 1;
    xty[q] += x[t];
    if (trend) {
      xtx[at(s, q)] += tau;
      xtx[at(s, s)] += tau * tau;
      xty[s] += tau * x[t];
    }
  }
  symalg(xtx, p, SYMALG_INVERSE, nullptr, nullptr);
  for (long i = 0; i < p; ++i) {
    double sum = 0;
    for (long j = 0; j < p; ++j) sum += xtx[i >= j ? at(i, j) : at(j, i)] * xty[j];
    coef[i] = sum;
  }
  for (int64_t t = range.start; t <= range.end; ++t) {
    if (!RangeKeeps(range, t)) {
      y[t] = missing;
      continue;
    }
    const long q = static_cast<long>((t - range.start) % s);
    double v = x[t] - coef[q];
    if (trend) v -= coef[s] * static_cast<double>(t - range.start);
    y[t] = v;
  }
}

}  // namespace zota
