// Ranges of graphed groups.
#include "graphics/graph_ranges.h"

#include <algorithm>

#include "base/messages.h"
#include "base/types.h"

namespace zota {

// False means the point is to be skipped. Coverage is tested before At reads the entry, and v may
// already hold a missing value when the result is false, so callers must not use it then.
bool GRAPHINFO::Value(const std::vector<SeriesEntry>& group, long s, long t, double& v) const {
  if (s < 0 || size_t(s) >= group.size()) return false;
  const SeriesEntry& e = group[size_t(s)];
  if (!e.Covers(t) || !Keeps(t)) return false;
  v = e.At(t);
  return !IsMissing(v);
}

LOGICAL GraphFindMaxMin(const GRAPHINFO& info, double* low, double* high) {
  *low = *high = 0;
  if (info.last < info.first) return FALSE;
  // The declared count is capped by the series actually present, so neither a short list nor a
  // large count is overrun.
  const long n = std::min<long>(info.count, long(info.series.size()));
  // Stacked bars with no series still succeed, with the range 0 to 0 set above; other styles
  // report that nothing was found.
  if (n <= 0) return info.lineStyle == scale::kStackedBar ? TRUE : FALSE;
  if (info.lineStyle == scale::kStackedBar) {
    for (long t = info.first; t <= info.last; ++t) {
      // Positive and negative values stack separately from zero: 3, -2 and 4 in one period give up
      // 7 and down -2. The range therefore always includes zero, and a period without usable
      // values counts as 0.
      double up = 0, down = 0, v;
      for (long i = 0; i < n; ++i) {
        if (!info.Value(info.series, i, t, v)) continue;
        if (v > 0) up += v;
        if (v < 0) down += v;
      }
      *high = t == info.first ? up : std::max(*high, up);
      *low = t == info.first ? down : std::min(*low, down);
    }
    return TRUE;
  }
  bool found = false;
  for (long t = info.first; t <= info.last; ++t) {
    for (long i = 0; i < n; ++i) {
      double v;
      if (!info.Value(info.series, i, t, v)) continue;
      *low = found ? std::min(*low, v) : v;
      *high = found ? std::max(*high, v) : v;
      found = true;
    }
  }
  return found ? TRUE : FALSE;
}

namespace {
// Leaves lo and hi untouched when it returns false. An entry without data is never read.
bool Extremes(const GRAPHINFO& info, const SeriesEntry& e, double& lo, double& hi) {
  bool found = false;
  for (long t = e.first; e.data != nullptr && t <= e.last; ++t) {
    const double v = e.At(t);
    if (!info.Keeps(t) || IsMissing(v)) continue;
    lo = found ? std::min(lo, v) : v;
    hi = found ? std::max(hi, v) : v;
    found = true;
  }
  return found;
}
}  // namespace

// The x and y ranges are found independently, so an x value counts even where its y partner is
// missing. Success needs at least one usable value on both sides.
LOGICAL GraphScatterMaxMin(const GRAPHINFO& info, double* xLow, double* xHigh, double* yLow,
                           double* yHigh, LOGICAL widen) {
  long most = 0;
  bool xFound = false, yFound = false;
  *xLow = *xHigh = *yLow = *yHigh = 0;
  const long n = std::min<long>(info.count, long(std::min(info.series.size(), info.ySeries.size())));
  for (long i = 0; i < n; ++i) {
    double lo = 0, hi = 0;
    const SeriesEntry& x = info.series[size_t(i)];
    if (Extremes(info, x, lo, hi)) {
      // The entry's full span, missing observations included; the longest one sets the widening
      // below.
      const long k = x.last - x.first + 1;
      if (widen && k > most) most = k;
      *xLow = xFound ? std::min(*xLow, lo) : lo;
      *xHigh = xFound ? std::max(*xHigh, hi) : hi;
      xFound = true;
    }
    if (Extremes(info, info.ySeries[size_t(i)], lo, hi)) {
      *yLow = yFound ? std::min(*yLow, lo) : lo;
      *yHigh = yFound ? std::max(*yHigh, hi) : hi;
      yFound = true;
    }
  }
  if (widen && most >= 2) {
    // Adds half the average spacing at each end: five observations over x from 1 to 5 give 4 * 0.5
    // / 4 = 0.5, so the range becomes 0.5 to 5.5. Requiring two observations keeps the divisor
    // above zero.
    const double d = (*xHigh - *xLow) * 0.5 / double(most - 1);
    *xHigh += d;
    *xLow -= d;
  }
  return xFound && yFound ? TRUE : FALSE;
}

// Takes the result of a range search: a found range passes through unchanged, otherwise a warning
// is given and -1 to 1 leaves the axis a non-zero length.
void GraphRangeOrEmpty(LOGICAL found, double* low, double* high) {
  if (found) return;
  warn(msg::kNoUsableEntries);
  *low = -1;
  *high = 1;
}

}  // namespace zota
