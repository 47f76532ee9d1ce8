// Residual computation shared by the linear estimators.
#include "estimators/least_squares/regression_residuals.h"

#include <algorithm>
#include <cmath>

namespace zota {

namespace {

// The fitted part, or missing when a value is.
double Fitted(const double* row, const double* b, long k) {
  double s = 0;
  for (long i = 0; i < k; ++i) {
    if (IsMissing(row[i])) return missing;
    s += b[i] * row[i];
  }
  return s;
}

// Entries per chunk of the column-by-column residuals.
constexpr long kChunk = 256;

// The linear residuals over a range without a mask or entry map: the sums of the entry-by-
// entry loop, a chunk of entries at a time and column by column, so each column is read
// as one run and the sums of different entries proceed side by side. Every entry's sum still
// adds its terms in regressor order: the same bits.
void ResidualsByColumns(double* residuals, const double* dependent, const EXTRACTFUNC& x,
                        const double* coefficients, long k, const RANGEINFO& range) {
  double f[kChunk], probe[kChunk];
  for (int64_t t = range.start; t <= range.end; t += kChunk) {
    const long n = long(std::min<int64_t>(kChunk, range.end - t + 1));
    for (long r = 0; r < n; ++r) f[r] = probe[r] = 0;
    for (long i = 0; i < k; ++i) {
      const double b = coefficients[i];
      if (x.data[i] == nullptr) {
        for (long r = 0; r < n; ++r) {
          f[r] += b * 1.0;
          probe[r] += 0 * 1.0;
        }
        continue;
      }
      const double* v = x.data[i] + t;
      for (long r = 0; r < n; ++r) {
        f[r] += b * v[r];
        probe[r] += 0 * v[r];
      }
    }
    for (long r = 0; r < n; ++r) {
      const double u = dependent[t + r] - f[r];
      residuals[t + r] = probe[r] == 0 && std::isfinite(u) ? u : missing;
    }
  }
}

}  // namespace

void RegressionComputeResiduals(double* residuals, const double* dependent, const EXTRACTFUNC& x,
                                const double* coefficients, long k, double* row,
                                const RANGEINFO& range) {
  // The usual regressor extraction is read inline: no call per value.
  if (x.extractFunc == LinearExtract && x.postFunc == nullptr && x.mappedSmplFunc == nullptr &&
      x.count >= k) {
    if (range.smpl == nullptr && range.map == nullptr && x.smplFunc == nullptr &&
        x.remapFunc == nullptr)
      return ResidualsByColumns(residuals, dependent, x, coefficients, k, range);
    for (int64_t t = range.start; t <= range.end; ++t) {
      const int64_t d = DataIndex(range, t);
      if (!range.InSample(t) || (x.smplFunc && x.smplFunc(long(t), x.smplData))) {
        residuals[d] = missing;
        continue;
      }
      const long c = x.remapFunc ? x.remapFunc(long(t), x.remapData) : long(t);
      // A missing value (or an infinity) anywhere makes the sum not finite.
      double f = 0, probe = 0;
      for (long i = 0; i < k; ++i) {
        const double v = x.data[i] != nullptr ? x.data[i][c] : 1.0;
        f += coefficients[i] * v;
        probe += 0 * v;
      }
      const double u = dependent[d] - f;
      residuals[d] = probe == 0 && std::isfinite(u) ? u : missing;
    }
    return;
  }
  for (int64_t t = range.start; t <= range.end; ++t) {
    const int64_t d = DataIndex(range, t);
    if (!range.InSample(t) || !ExtractEntry(x, long(t), row)) {
      residuals[d] = missing;
      continue;
    }
    const double f = Fitted(row, coefficients, k);
    const double y = dependent[d];
    residuals[d] = IsMissing(f) || IsMissing(y) ? missing : y - f;
  }
}

void RegressionComputeResidualsSpecial(double* residuals, double* dependent, const EXTRACTFUNC& x,
                                       const double* coefficients, long k, double* row,
                                       const RANGEINFO& range) {
  for (int64_t t = range.start; t <= range.end; ++t) {
    const int64_t d = DataIndex(range, t);
    if (!range.InSample(t) || !ExtractEntry(x, long(t), row)) {
      residuals[d] = dependent[d] = missing;
      continue;
    }
    const double f = Fitted(row, coefficients, k);
    dependent[d] = row[k];
    residuals[d] = IsMissing(f) || IsMissing(row[k]) ? missing : row[k] - f;
  }
}

}  // namespace zota
