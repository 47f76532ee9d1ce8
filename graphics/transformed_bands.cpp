#include "graphics/transformed_bands.h"

#include <cmath>

#include "base/types.h"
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

}  // namespace zota
