/*
 * Scans the paired series for points where both values are present and finite, and draws a scatter
 * plot scaled to them. One scan serves both the yes-or-no test and the axis limits, so the two
 * agree on which points count. The limits pass through the axis adjustment before the maps are
 * built, and the maps stay in the caller's info for the labelling and drawing that follow.
 */
#include "graphics/data_scatter.h"

#include <algorithm>
#include <cmath>

#include "base/cformat.h"
#include "base/types.h"
#include "graphics/graph_labels.h"
#include "graphics/mappings.h"
#include "graphics/value_lists.h"

namespace zota {

namespace {

bool Valid(double x) { return !IsMissing(x) && std::isfinite(x); }

// The extremes of the valid values of one side over the entries where both sides hold one.
bool PairExtremes(const GRAPHINFO& info, bool vertical, double& low, double& high) {
  bool found = false;
  // Entries without a partner are ignored: a count of 3 with 5 and 2 series gives 2 pairs.
  const long n = std::min<long>(info.count, long(std::min(info.series.size(), info.ySeries.size())));
  for (long i = 0; i < n; ++i) {
    const SeriesEntry& x = info.series[size_t(i)];
    const SeriesEntry& y = info.ySeries[size_t(i)];
    // Only the shared dates are read: 1 to 10 against 5 to 20 gives 5 to 10, and ranges that do
    // not meet give no passes.
    for (long t = std::max(x.first, y.first); t <= std::min(x.last, y.last); ++t) {
      const double a = x.At(t), b = y.At(t);
      if (!Valid(a) || !Valid(b)) continue;
      const double v = vertical ? b : a;
      // The first valid point sets both extremes; with none, low and high keep the caller's
      // values.
      low = found ? std::min(low, v) : v;
      high = found ? std::max(high, v) : v;
      found = true;
    }
  }
  return found;
}

}  // namespace

bool ScatterHasValidPair(const GRAPHINFO& info) {
  double low = 0, high = 0;
  return PairExtremes(info, false, low, high);
}

bool RecordScatterPlot(GraphRecorder& recorder, GRAPHINFO& info) {
  double xLow = 0, xHigh = 0, yLow = 0, yHigh = 0;
  if (!PairExtremes(info, false, xLow, xHigh) || !PairExtremes(info, true, yLow, yHigh)) return false;
  // One distinct value on an axis is drawn over a unit range around it.
  if (xHigh <= xLow) xLow -= 0.5, xHigh += 0.5;
  if (yHigh <= yLow) yLow -= 0.5, yHigh += 0.5;
  static const AFFINE kMargins{0.95, 0, 0.025, 0, 0.9, 0.05};
  recorder.ChooseViewport(0, 0);
  recorder.VPShrink(&kMargins);
  DoStandardLabels(recorder);
  BUCKETINFO yBuckets, xBuckets;
  recorder.AdjustAxisLabeling(&yLow, &yHigh, &yBuckets, 4, 8, scale::kVertical, scale::kLeftBottom,
                              scale::kTickExtended, FALSE, nullptr);
  recorder.AdjustAxisLabeling(&xLow, &xHigh, &xBuckets, 4, 8, scale::kHorizontal, scale::kLeftBottom,
                              scale::kTickExtended, FALSE, nullptr);
  // Built only after both adjustments, which take the limits by address and can move them.
  info.vertical = GRAPHMAP::Linear(0, 1, yLow, yHigh);
  info.horizontal = GRAPHMAP::Linear(0, 1, xLow, xHigh);
  recorder.DoAxisLabeling(&xBuckets, scale::kLeftBottom, scale::kHorizontal, scale::kTickExtended, FALSE,
                          &info.horizontal, nullptr);
  recorder.DoAxisLabeling(&yBuckets, scale::kLeftBottom, scale::kVertical, scale::kTickExtended, FALSE,
                          &info.vertical, nullptr);
  recorder.AxesAreDone();
  recorder.DrawScatterGraph(info);
  recorder.SetGraphFrame(1);
  return true;
}

}  // namespace zota
