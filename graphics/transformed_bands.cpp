#include "graphics/transformed_bands.h"

#include <cmath>

#include "base/types.h"
#include "graphics/graph_ranges.h"
#include "graphics/mappings.h"
#include "graphics/recorder.h"
#include "graphics/value_lists.h"

namespace zota {

void NoVAxisLabeling(GraphRecorder& recorder) {
  recorder.VAxisInitialize(scale::kNone, scale::kTickInside, FALSE, "", "");
}

const char* const translabels[kTransformBands] = {"None", "Sqrt(x)", "Log(x)", "1/Sqrt(x)", "1/x"};

namespace {

// Transformation i of a valid x; NaN (no point) where it is undefined or infinite.
double Transform(int band, double x) {
  double y = x;
  switch (band) {
    case 1: y = x >= 0 ? 2 * std::sqrt(x) : NAN; break;
    case 2: y = x > 0 ? std::log(x) : NAN; break;
    case 3: y = x > 0 ? -2 / std::sqrt(x) : NAN; break;
    case 4: y = x != 0 ? -1 / x : NAN; break;
    default: break;
  }
  return std::isfinite(y) ? y : missing;
}

bool Valid(double x) { return !IsMissing(x) && std::isfinite(x); }

// Minimum and maximum of the valid values; false when there is none.
bool Extremes(const std::vector<double>& v, double& lo, double& hi) {
  bool any = false;
  for (double x : v) {
    if (!Valid(x)) continue;
    if (!any || x < lo) lo = x;
    if (!any || x > hi) hi = x;
    any = true;
  }
  return any;
}

}  // namespace

TRANSFORMEDBANDS TransformBands(const double* values, int64_t n) {
  TRANSFORMEDBANDS out;
  std::vector<double> series(values, values + n);
  if (!Extremes(series, out.low, out.high)) return out;
  // A constant series is drawn over a unit range.
  const double range = out.high > out.low ? out.high - out.low : 1;
  out.half = range / 2;
  for (double x : series) {
    if (!Valid(x)) continue;
    out.firstLevel = int16_t(3 * (x - out.low) / out.half + 0.5);
    break;
  }
  for (int i = 0; i < kTransformBands; ++i) {
    std::vector<double>& band = out.bands[size_t(i)];
    band.resize(size_t(n));
    for (int64_t t = 0; t < n; ++t) band[size_t(t)] = Valid(series[size_t(t)]) ? Transform(i, series[size_t(t)]) : missing;
    double a = 0, b = 0;
    if (!Extremes(band, a, b)) continue;
    const double width = b > a ? b - a : 1;  // a constant band lies at its base
    for (double& y : band) {
      if (Valid(y)) y = range * (y - a) / width + out.low + i * out.half;
    }
  }
  return out;
}

void RecordTransformedGraph(GraphRecorder& recorder, const TRANSFORMEDBANDS& bands,
                            const DATEINFO& calendar, long n, int lineStyle) {
  // The labels' font: 14 points, everything else the default.
  constexpr long kLabelFont = 14;
  constexpr int kLabelJustification = 3;
  static const int16_t kStyles[kTransformBands] = {1, 1, 1, 1, 1};
  static const AFFINE kMargins{0.95, 0, 0.025, 0, 0.9, 0.05};
  recorder.ChooseViewport(0, 0);
  recorder.VPShrink(&kMargins);
  NoVAxisLabeling(recorder);
  recorder.DoTSLabeling(calendar, 1, n, TRUE);
  GRAPHINFO info;
  info.mode = GENERALMODE{1};
  info.count = kTransformBands;
  info.first = 1;
  info.last = n;
  info.styles = kStyles;
  for (const std::vector<double>& band : bands.bands) {
    SeriesEntry entry;
    entry.data = band.data();
    entry.dataFirst = 1;
    entry.first = 1;
    entry.last = band.empty() ? 0 : n;
    info.series.push_back(entry);
  }
  info.vertical = GRAPHMAP::Linear(0, 1, bands.MapLow(), bands.MapHigh());
  info.barType = scale::kEither;
  info.lineStyle = lineStyle;
  recorder.AxesAreDone();
  recorder.SetGraphFrame(1);
  for (int i = 0; i < kTransformBands; ++i) {
    recorder.TextPlace(translabels[i], kLabelFont, kLabelJustification, 0, bands.LabelHeight(i));
  }
  // No valid value: the frame and labels alone, no band to map.
  if (bands.MapHigh() > bands.MapLow()) recorder.DrawLineGraph(info);
}

}  // namespace zota
