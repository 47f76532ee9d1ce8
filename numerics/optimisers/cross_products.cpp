// Cross-product kernels.
#include "numerics/optimisers/cross_products.h"

#include <algorithm>
#include <cmath>

#include "base/messages.h"
#include "numerics/optimisers/optimiser_record.h"

namespace zota {

namespace {

// The root is taken because ComputeXX scales each value on its own, so a product of two values
// carries the full 1/spread. With a spread of 4 each value is halved and the product quartered.
double SpreadScale(const RANGEINFO& range, int64_t idx) {
  return range.spread ? 1.0 / std::sqrt(range.spread[idx]) : 1.0;
}

double Weight(const RANGEINFO& range, int64_t idx) {
  return range.weights ? range.weights[idx] : 1.0;
}

// Entries a block of the column loops below reads: their columns stay in the first-level
// cache across the cells.
constexpr int64_t kBlockEntries = 512;

// The plain linear extractor over arrays that all exist, with at most the range's sample
// flags: its cross products can be taken column by column.
bool ColumnsReadable(const EXTRACTFUNC& x, long n, const RANGEINFO& range) {
  // ColumnXX and the short path of ComputeXY index data, weights and flags by t itself and apply
  // no spread, so a map, a spread or any hook on the extractor has to go through the general
  // loops.
  if (x.extractFunc != LinearExtract || x.remapFunc != nullptr || x.mappedSmplFunc != nullptr ||
      x.postFunc != nullptr || range.spread != nullptr || range.map != nullptr || x.count < n) {
    return false;
  }
  if (x.smplFunc != nullptr && x.smplFunc != StdSMPLFunc) return false;
  for (long i = 0; i < n; ++i) {
    if (x.data[i] == nullptr) return false;
  }
  return true;
}

bool Kept(const int16_t* flags, int64_t t) { return flags == nullptr || flags[t] != 0; }

// X'X cell by cell over blocks of entries: each cell sums its products in entry order, as
// the entry-by-entry loop does, so the sums are the same to the bit.
long ColumnXX(double* out, const EXTRACTFUNC& x, long n, const RANGEINFO& range) {
  // The cast relies on ColumnsReadable having refused every sample function but StdSMPLFunc.
  const auto* flags = x.smplFunc != nullptr ? static_cast<const int16_t*>(x.smplData) : nullptr;
  const double* weights = range.weights;
  long count = 0;
  // Both ends are inclusive: a range of 1 to 1000 gives blocks 1 to 512 and 513 to 1000. An empty
  // range runs no block and returns 0.
  for (int64_t first = range.start; first <= range.end; first += kBlockEntries) {
    const int64_t last = std::min(range.end, first + kBlockEntries - 1);
    for (int64_t t = first; t <= last; ++t) count += Kept(flags, t) ? 1 : 0;
    double* cell = out;
    for (long i = 0; i < n; ++i) {
      const double* xi = x.data[i];
      for (long j = 0; j <= i; ++j, ++cell) {
        const double* xj = x.data[j];
        // The sum resumes from the cell's value after the previous block, so the caller must have
        // zeroed out beforehand.
        double sum = *cell;
        for (int64_t t = first; t <= last; ++t) {
          if (!Kept(flags, t)) continue;
          // The weight goes on xi first, the same grouping as wi in ComputeXX; another grouping
          // could round differently.
          const double wi = weights != nullptr ? weights[t] * xi[t] : xi[t];
          sum += wi * xj[t];
        }
        *cell = sum;
      }
    }
  }
  return count;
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
    // The means need a pass of their own, since values holds one entry at a time and centring
    // needs the final means. Without centring, mean is left as weighted sums, not divided.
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
    // Centring subtracts mean from every entry, so a null mean is not accepted with it.
    OurBad("linreg", 185);
  }
  // Averaging stays with the general loop because ColumnXX returns the entry count but not the sum
  // of weights needed as divisor.
  if (!centre && (style & kCMomAverage) == 0 && ColumnsReadable(x, n, range)) return ColumnXX(out, x, n, range);
  double weights = 0;
  long count = 0;
  for (int64_t t = range.start; t <= range.end; ++t) {
    if (!ExtractEntry(x, long(t), values)) continue;
    const int64_t idx = DataIndex(range, t);
    if (range.spread) {
      const double h = SpreadScale(range, idx);
      // Scaling comes before centring because the means were taken over scaled values.
      for (long i = 0; i < n; ++i) values[i] *= h;
    }
    if (centre)
      for (long i = 0; i < n; ++i) values[i] -= mean[i];
    const double w = Weight(range, idx);
    // The cell pointer walks the lower triangle by rows: for n = 2 the order is (0,0), (1,0),
    // (1,1).
    double* cell = out;
    for (long i = 0; i < n; ++i) {
      const double wi = w * values[i];
      for (long j = 0; j <= i; ++j) *cell++ += wi * values[j];
    }
    weights += w;
    ++count;
  }
  if (count > 0 && (style & kCMomAverage) && n >= 1) {
    // The divisor is the sum of weights, not the count: two entries weighing 1 and 3 divide by 4.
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
    // An entry counts only when both extractions succeed; one refused by either side adds nothing
    // to any cell.
    if (!ExtractEntry(z, long(t), zValues)) continue;
    const int64_t idx = DataIndex(range, t);
    // Here the spread enters once per product, so it is the whole reciprocal and not the root used
    // in ComputeXX.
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
  if (ColumnsReadable(x, n, range)) {
    // Column by column, each sum in entry order as below.
    const auto* flags = x.smplFunc != nullptr ? static_cast<const int16_t*>(x.smplData) : nullptr;
    // The count is taken in a separate pass, so the column loops don't count an entry n times.
    for (int64_t t = range.start; t <= range.end; ++t) count += Kept(flags, t) ? 1 : 0;
    for (long i = 0; i < n; ++i) {
      const double* xi = x.data[i];
      double sum = 0;
      for (int64_t t = range.start; t <= range.end; ++t) {
        if (!Kept(flags, t)) continue;
        // Weight and y are multiplied before xi, matching the factor f of the general loop.
        sum += xi[t] * (range.weights != nullptr ? range.weights[t] * y[t] : y[t]);
      }
      out[i] = sum;
    }
    return count;
  }
  for (int64_t t = range.start; t <= range.end; ++t) {
    if (!ExtractEntry(x, long(t), values)) continue;
    const int64_t idx = DataIndex(range, t);
    // The extractor is given t, while spread, weight and y are read at the data index, which a map
    // can make different.
    const double f =
        (range.spread ? 1.0 / range.spread[idx] : 1.0) * Weight(range, idx) * y[idx];
    for (long i = 0; i < n; ++i) out[i] += values[i] * f;
    ++count;
  }
  return count;
}

}  // namespace zota
