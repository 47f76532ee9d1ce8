// Grid, bandwidth and histogram bins of a density.
#include "numerics/statistics/density_grid.h"

#include <algorithm>
#include <cmath>

#include "base/cformat.h"
#include "base/types.h"
#include "numerics/statistics/rank.h"

namespace zota {

DensityQuantiles DensitySampleQuantiles(double* const* sorted, long n) {
  DensityQuantiles q;
  q.n = n;
  auto at = [&](double f) { return SortedFractile(const_cast<double**>(sorted), n, f); };
  q.minimum = n > 0 ? *sorted[0] : missing;
  q.q01 = at(0.01);
  q.q25 = at(0.25);
  q.q75 = at(0.75);
  q.q99 = at(0.99);
  q.maximum = at(1.0);
  return q;
}

double DensityBandwidth(const DensityQuantiles& q) {
  const double scale = std::pow(double(q.n), -0.2);
  if (q.q75 > q.q25) return 0.79 * (q.q75 - q.q25) * scale;
  if (q.q99 > q.q01) return 0.2 * (q.q99 - q.q01) * scale;
  return 1;
}

long HistogramGrid(const DensityQuantiles& q, long maxGrid, double* first, double* last) {
  const double iqr = q.q75 - q.q25;
  long base = 10;
  if (iqr > 0) {
    // With n = 1000, a span of 6 and an interquartile range of 1.4 this is 10 * 6 * 0.5 / 1.4 =
    // 21.4, cut to 21; the counts tried then run from 15 to 26.
    const long k = long(std::cbrt(double(q.n)) * (q.maximum - q.minimum) * 0.5 / iqr);
    base = k >= 10 ? k : std::min(q.n, 10L);
  }
  const long lo = maxGrid > 0 ? 3 * maxGrid / 5 : 3 * base / 4;
  const long hi = maxGrid > 0 ? maxGrid : 5 * base / 4;
  // Whole-number division makes lo zero for a base or target of 1, which leaves no count to try.
  if (lo < 1) return 0;
  // A constant sample has no width to divide, so a lone value of 5 becomes the span 4 to 6.
  const double low = q.minimum < q.maximum ? q.minimum : q.minimum - 1;
  const double high = q.maximum > q.minimum ? q.maximum : q.maximum + 1;
  BUCKETINFO chosen;
  long best = long(chosen.Fix(low, high, short(lo), FALSE)) + hi;
  bool found = best < BUCKETINFO::kNoLayout + hi;
  for (long c = lo + 1; c <= hi; ++c) {
    BUCKETINFO candidate;
    const short score = candidate.Fix(low, high, short(c), FALSE);
    if (score == BUCKETINFO::kNoLayout) continue;
    // The first term falls from hi at c = lo to lo at c = hi, so a larger count wins unless its
    // score rises by as much; on a tie the smaller count stays.
    const long value = hi * lo / c + score;
    if (!found || value < best) {
      best = value;
      chosen = candidate;
      found = true;
    }
  }
  if (!found || chosen.buckets < 1) return 0;
  *first = double(chosen.first) * chosen.step;
  *last = *first + double(chosen.buckets) * chosen.stepsPer * chosen.step;
  return chosen.buckets + 1;
}

void EvenGrid(double first, double last, long n, double* out) {
  // Each point comes from its own index, so rounding does not build up along the grid; n = 1 would
  // divide zero by zero.
  for (long l = 0; l < n; ++l) out[l] = first + double(l) * (last - first) / double(n - 1);
}

}  // namespace zota
