// Cross-product kernels.
#include "numerics/optimisers/cross_products.h"

#include <algorithm>
#include <cmath>

#include "base/messages.h"
#include "numerics/optimisers/optimiser_record.h"

namespace zota {

namespace {

double SpreadScale(const RANGEINFO& range, int64_t idx) {
  return range.spread ? 1.0 / std::sqrt(range.spread[idx]) : 1.0;
}

double Weight(const RANGEINFO& range, int64_t idx) {
  return range.weights ? range.weights[idx] : 1.0;
}

}  // namespace

long ComputeXX(double* out, double* mean, const EXTRACTFUNC& x, long n, double* values,
               const RANGEINFO& range, CMOMSTYLE style) {
  OptimiserYield();
  const bool centre = (style & kCMomCentre) != 0;
  std::fill(out, out + n * (n + 1) / 2, 0.0);
  if (mean) {
    std::fill(mean, mean + n, 0.0);
    // Centring needs at least one entry: user data that leave none get a message.
    if (centre && range.end < range.start) error(msg::kNoUsableEntries);
    double weights = 0;
    long count = 0;
    for (int64_t t = range.start; t <= range.end; ++t) {
      if (!ExtractEntry(x, long(t), values)) continue;
      const int64_t idx = DataIndex(range, t);
      const double h = SpreadScale(range, idx), w = Weight(range, idx);
      for (long i = 0; i < n; ++i) mean[i] += values[i] * h * w;
      weights += w;
      ++count;
    }
    if (centre) {
      if (count == 0) error(msg::kNoUsableEntries);
      const double inv = 1.0 / weights;
      for (long i = 0; i < n; ++i) mean[i] *= inv;
    }
  } else if (centre) {
    OurBad("linreg", 185);
  }
  double weights = 0;
  long count = 0;
  for (int64_t t = range.start; t <= range.end; ++t) {
    if (!ExtractEntry(x, long(t), values)) continue;
    const int64_t idx = DataIndex(range, t);
    if (range.spread) {
      const double h = SpreadScale(range, idx);
      for (long i = 0; i < n; ++i) values[i] *= h;
    }
    if (centre)
      for (long i = 0; i < n; ++i) values[i] -= mean[i];
    const double w = Weight(range, idx);
    double* cell = out;
    for (long i = 0; i < n; ++i) {
      const double wi = w * values[i];
      for (long j = 0; j <= i; ++j) *cell++ += wi * values[j];
    }
    weights += w;
    ++count;
  }
  if (count > 0 && (style & kCMomAverage) && n >= 1) {
    const double inv = 1.0 / weights;
    for (long k = 0; k < n * (n + 1) / 2; ++k) out[k] *= inv;
  }
  return count;
}

long ComputeXZ(double* out, const EXTRACTFUNC& x, long n, double* xValues, const EXTRACTFUNC& z,
               long m, double* zValues, const RANGEINFO& range) {
  OptimiserYield();
  std::fill(out, out + n * m, 0.0);
  long count = 0;
  for (int64_t t = range.start; t <= range.end; ++t) {
    if (!ExtractEntry(x, long(t), xValues)) continue;
    if (!ExtractEntry(z, long(t), zValues)) continue;
    const int64_t idx = DataIndex(range, t);
    const double f = (range.spread ? 1.0 / range.spread[idx] : 1.0) * Weight(range, idx);
    for (long h = 0; h < m; ++h) {
      const double zf = zValues[h] * f;
      double* column = out + h * n;
      for (long i = 0; i < n; ++i) column[i] += xValues[i] * zf;
    }
    ++count;
  }
  return count;
}

long ComputeXY(double* out, const EXTRACTFUNC& x, long n, double* values, const RANGEINFO& range,
               const double* y) {
  std::fill(out, out + n, 0.0);
  long count = 0;
  for (int64_t t = range.start; t <= range.end; ++t) {
    if (!ExtractEntry(x, long(t), values)) continue;
    const int64_t idx = DataIndex(range, t);
    const double f =
        (range.spread ? 1.0 / range.spread[idx] : 1.0) * Weight(range, idx) * y[idx];
    for (long i = 0; i < n; ++i) out[i] += values[i] * f;
    ++count;
  }
  return count;
}

}  // namespace zota
