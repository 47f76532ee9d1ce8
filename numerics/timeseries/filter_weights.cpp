// Spencer's weights are the published integer ones (Spencer 1904; Kendall and Stuart,
// The Advanced Theory of Statistics, vol. 3, sec. 46.6) over their common divisor.
#include "numerics/timeseries/filter_weights.h"

#include <algorithm>

#include "base/memory.h"
#include "base/messages.h"

namespace zota {

namespace {

// The terms add to 2 * 123 + 74 = 320, the divisor below, so the filter leaves a constant series
// unchanged; an edit to a weight must keep the two in step.
constexpr double kSpencer15[] = {-3, -6, -5, 3, 21, 46, 67, 74, 67, 46, 21, 3, -5, -6, -3};
constexpr double kSpencer15Divisor = 320;
constexpr double kSpencer21[] = {-1, -3, -5, -5, -2, 6,  18, 33, 47, 57, 60,
                                 57, 47, 33, 18, 6,  -2, -5, -5, -3, -1};
constexpr double kSpencer21Divisor = 350;

void Allocate(FILTERRECORD* f, int64_t count) {
  // At least one element is requested even for an empty filter, while count keeps the caller's
  // value.
  const uint64_t n = uint64_t(std::max<int64_t>(count, 1));
  f->lags = static_cast<int64_t*>(EMemoryManager::AllocTemp(n, sizeof(int64_t)));
  f->weights = static_cast<double*>(EMemoryManager::AllocTemp(n, sizeof(double)));
  if (f->lags == nullptr || f->weights == nullptr) error(msg::kNoMemory, double(n) * 16.0);
  f->count = count;
}

void Bounds(FILTERRECORD* f) {
  // The lags are scanned because they need not be sorted: centred weights run 0, 1, -1, 2, -2.
  f->maxLag = f->count > 0 ? *std::max_element(f->lags, f->lags + f->count) : 0;
  f->minLag = f->count > 0 ? *std::min_element(f->lags, f->lags + f->count) : 0;
}

}  // namespace

bool FilterSetSpencer(int64_t s, FILTERRECORD* f) {
  // Any other length returns before f is touched.
  if (s != 15 && s != 21) return false;
  const double* w = s == 15 ? kSpencer15 : kSpencer21;
  const double divisor = s == 15 ? kSpencer15Divisor : kSpencer21Divisor;
  Allocate(f, s);
  for (int64_t j = 0; j < s; ++j) {
    f->lags[j] = j - s / 2;
    f->weights[j] = w[j] / divisor;
  }
  Bounds(f);
  return true;
}

void FilterSetLagging(int64_t n, FILTERRECORD* f) {
  n = std::max<int64_t>(n, 1);
  Allocate(f, n);
  for (int64_t j = 0; j < n; ++j) {
    f->lags[j] = j;
    f->weights[j] = 1.0 / double(n);
  }
  Bounds(f);
}

void FilterSetWeights(const double* v, int64_t h, bool centred, bool unitSum, FILTERRECORD* f) {
  Allocate(f, centred ? 2 * h - 1 : h);
  int64_t k = 0;
  for (int64_t j = 0; j < h; ++j) {
    f->lags[k] = j;
    f->weights[k++] = v[j];
    // Lag 0 has no mirror image, so h = 3 fills 2 * 3 - 1 = 5 terms.
    if (centred && j > 0) {
      f->lags[k] = -j;
      f->weights[k++] = v[j];
    }
  }
  if (unitSum) {
    double sum = 0;
    // Summing the stored terms counts mirrored weights twice: centred v = {2, 1} sums to 4 and
    // gives 0.5, 0.25, 0.25.
    for (int64_t j = 0; j < f->count; ++j) sum += f->weights[j];
    for (int64_t j = 0; j < f->count; ++j) f->weights[j] /= sum;
  }
  Bounds(f);
}

void FilterSetDifference(int64_t d, int64_t D, int64_t s, FILTERRECORD* f) {
  Allocate(f, (d + 1) * (D + 1));
  int64_t k = 0;
  double c = 1;
  for (int64_t i = 0; i <= d; ++i) {
    double e = 1;
    for (int64_t j = 0; j <= D; ++j) {
      f->lags[k] = i + j * s;
      f->weights[k++] = c * e;
      // Steps to the next signed binomial coefficient without factorials: D = 2 gives 1, -2, 1.
      // With d = D = 1 and s = 12 the lags are 0, 12, 1, 13 and the weights 1, -1, -1, 1.
      e = e * double(j - D) / double(j + 1);
    }
    c = c * double(i - d) / double(i + 1);
  }
  Bounds(f);
}

void FilterBand(const FILTERRECORD& f, double* matrix, int64_t rows, int64_t columns, int64_t r0,
                int64_t c0, int64_t rlast) {
  // A last row past the matrix stops at its last row.
  rlast = std::min(rlast, rows);
  for (int64_t r = r0; r < rlast; ++r) {
    const int64_t c = c0 + (r - r0);
    for (int64_t j = 0; j < f.count; ++j) {
      const int64_t column = c + f.lags[j];
      // Terms falling outside the columns are dropped and the rest are not rescaled; cells off the
      // band keep their previous contents.
      if (column >= 0 && column < columns) matrix[column * rows + r] = f.weights[j];
    }
  }
}

}  // namespace zota
