// Shocks of the forecast engine: the zeroed shock arrays of the stochastic equations, the
// factor of the shock covariance (given, Cholesky of a covariance, or the equations' own
// standard deviations), one factor column as an impulse, and the list of cumulated
// equations.
#include <algorithm>
#include <cmath>

#include "base/messages.h"
#include "base/message_numbers.h"
#include "estimators/forecasting/forecast_engine.h"
#include "estimators/work_arrays.h"
#include "numerics/linalg/symalg.h"

namespace zota {

void FORECAST::PrepareShocks() {
  if (stochasticCount + identityCount > count) error(msg::kTooFewEquations);
  for (int64_t i = 0; i < stochasticCount; ++i)
    if (!work[i].shocks.Has()) work[i].shocks = EntryArray::Allocate(range.first, range.last);
}

void FORECAST::FactorSigma(const double* sigma, int64_t rows, int64_t columns, const char* name) {
  const int64_t n = stochasticCount;
  if (sigma == nullptr) error(msg::kArrayNotDimensioned, name);
  if (rows != n || (columns != n && columns != 0)) error(msg::kWrongDimensions, n, n, rows, columns);
  double* s = TempDoubles(PackedSize(long(n)));
  for (int64_t l = 0; l < n; ++l) {
    const int64_t r = work[l].vcvIndex;
    if (r < 0 || r >= n) error(msg::kValueOutOfRange, "column for VCV", double(r + 1), 1.0, double(n));
    for (int64_t j = 0; j <= l; ++j)
      s[PackedIndex(long(l), long(j))] = sigma[PackedIndex(long(r), long(work[j].vcvIndex))];
  }
  double* given = TempDoubles(PackedSize(long(n)));
  std::copy(s, s + PackedSize(long(n)), given);
  factorRank = symalg(s, long(n), SYMALG_FACTOR, nullptr, nullptr);
  for (int64_t i = 0; i < n; ++i)
    for (int64_t j = 0; j <= i; ++j) factor[i + j * n] = s[PackedIndex(long(i), long(j))];
  // The factor drops a pivot that is zero or negative alike; only a semidefinite matrix is
  // rebuilt by it, so FF' tells the two apart.
  double scale = 0, worst = 0;
  for (int64_t i = 0; i < n; ++i) scale = std::max(scale, std::fabs(given[PackedIndex(long(i), long(i))]));
  for (int64_t i = 0; i < n; ++i)
    for (int64_t j = 0; j <= i; ++j) {
      double ff = 0;
      for (int64_t k = 0; k <= j; ++k) ff += factor[i + k * n] * factor[j + k * n];
      worst = std::max(worst, std::fabs(ff - given[PackedIndex(long(i), long(j))]));
    }
  if (worst > 1e-10 * scale || IsMissing(worst)) error(msg::kCovarianceIndefinite, name);
  if (factorRank > 0 && factorRank < n)
    warn(msg::kCovarianceRankDeficient, name, int(factorRank), int(n), int(n - factorRank));
}

void FORECAST::VCVFactor(const double* cv, int64_t cvRows, int64_t cvColumns, const char* cvName,
                         const double* factorMatrix, int64_t rows, int64_t columns,
                         const char* factorName) {
  const int64_t n = stochasticCount;
  factor = TempDoubles(long(n * n));
  shockColumns = n;
  factorRank = -1;
  if (factorName != nullptr) {
    if (factorMatrix == nullptr) error(msg::kArrayNotDimensioned, factorName);
    if (rows != n) error(msg::kCountMismatch, "FACTOR", rows, "rows", n);
    shockColumns = std::min(columns, n);
    // Every stochastic equation's row is checked, not only the shock column's: each one
    // is read below.
    for (int64_t i = 0; i < n; ++i) {
      const int64_t r = work[i].vcvIndex;
      if (r < 0 || r >= rows) error(msg::kValueOutOfRange, "column for VCV", double(r + 1), 1.0, double(rows));
    }
    for (int64_t b = 0; b < shockColumns; ++b) {
      const int64_t c = work[b].vcvIndex;
      if (c < 0 || c >= shockColumns)
        error(msg::kValueOutOfRange, "column for VCV", double(c + 1), 1.0, double(shockColumns));
      for (int64_t i = 0; i < n; ++i) factor[i + b * n] = factorMatrix[work[i].vcvIndex + c * rows];
    }
    return;
  }
  if (cvName != nullptr) {
    FactorSigma(cv, cvRows, cvColumns, cvName);
    return;
  }
  factorRank = 0;
  for (int64_t i = 0; i < n; ++i) {
    const double v = work[i].variance;
    factor[i + i * n] = IsMissing(v) || v < 0 ? 0.0 : std::sqrt(v);
    if (factor[i + i * n] > 0) ++factorRank;
  }
}

void FORECAST::RequireShocks(const char* what) const {
  if (factorRank == 0 && stochasticCount > 0) error(msg::kCovarianceZero, what);
}

void FORECAST::ApplyShockColumn(int64_t column) {
  const int64_t n = stochasticCount;
  for (int64_t i = 0; i < n; ++i)
    if (work[i].shocks.Has()) work[i].shocks[range.first] = factor[i + column * n];
}

void FORECAST::SetupAccumulator(const int64_t* list, int64_t n) {
  for (int64_t k = 0; k < n; ++k)
    if (list[k] >= 1 && list[k] <= count) accumulate.push_back(long(list[k] - 1));
}

}  // namespace zota
