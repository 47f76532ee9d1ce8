// Residual computation shared by the linear estimators.
#include "estimators/least_squares/regression_residuals.h"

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

}  // namespace

void RegressionComputeResiduals(double* residuals, const double* dependent, const EXTRACTFUNC& x,
                                const double* coefficients, long k, double* row,
                                const RANGEINFO& range) {
  // The usual regressor extraction is read inline: no call per value.
  if (x.extractFunc == LinearExtract && x.postFunc == nullptr && x.mappedSmplFunc == nullptr &&
      x.count >= k) {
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
