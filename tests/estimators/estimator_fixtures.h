// Shared fixtures of the estimator tests: the reference data sets as 1-based series (entry
// t at element t), extraction records over them and a plain least-squares fit.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "base/memory.h"
#include "base/rangeinfo.h"
#include "numerics/linalg/symalg.h"
#include "numerics/optimisers/cross_products.h"
#include "numerics/optimisers/extraction.h"

namespace zota::testing {

#include "tests/estimators/reference_data.inc"

// A series with entries 1..n from a 0-based array.
template <size_t N>
std::vector<double> Series(const double (&a)[N]) {
  std::vector<double> s(N + 1, 0.0);
  for (size_t i = 0; i < N; ++i) s[i + 1] = a[i];
  return s;
}

inline RANGEINFO Range(long first, long last) {
  RANGEINFO r;
  r.start = first, r.end = last;
  return r;
}

// Reads the given series (null: the constant) through LinearExtract.
struct Columns {
  std::vector<double*> data;
  EXTRACTFUNC x;
  explicit Columns(std::initializer_list<double*> series) : data(series) {
    x.count = long(data.size());
    x.data = data.data();
    x.extractFunc = LinearExtract;
  }
};

// Ordinary least squares: the packed inverse of X'X, the coefficients and the residuals.
struct LeastSquares {
  long k;
  std::vector<double> xxInverse, beta, residuals;
  LeastSquares(Columns& cols, const std::vector<double>& y, const RANGEINFO& range)
      : k(cols.x.count), xxInverse(size_t(k * (k + 1) / 2)), beta(size_t(k)), residuals(y.size()) {
    std::vector<double> values(static_cast<size_t>(k)), xy(static_cast<size_t>(k));
    ComputeXX(xxInverse.data(), nullptr, cols.x, k, values.data(), range, 0);
    ComputeXY(xy.data(), cols.x, k, values.data(), range, y.data());
    symalg(xxInverse.data(), k, SYMALG_INVERSE, nullptr, nullptr);
    // Solved from residuals, then refined twice: the normal equations of an ill-conditioned
    // design (freeny's) lose digits that the references, fitted by QR, keep.
    for (int pass = 0; pass < 4; ++pass) {
      for (int64_t t = range.start; t <= range.end; ++t) {
        double fit = 0;
        for (long i = 0; i < k; ++i) fit += beta[size_t(i)] * (cols.data[size_t(i)] ? cols.data[size_t(i)][t] : 1.0);
        residuals[size_t(t)] = y[size_t(t)] - fit;
      }
      if (pass == 3) break;
      ComputeXY(xy.data(), cols.x, k, values.data(), range, residuals.data());
      for (long i = 0; i < k; ++i)
        for (long j = 0; j < k; ++j)
          beta[size_t(i)] += xxInverse[size_t(i >= j ? i * (i + 1) / 2 + j : j * (j + 1) / 2 + i)] * xy[size_t(j)];
    }
  }
};

// Square roots of the diagonal of a packed matrix.
inline std::vector<double> StandardErrors(const double* v, long k) {
  std::vector<double> se(static_cast<size_t>(k));
  for (long i = 0; i < k; ++i) se[size_t(i)] = std::sqrt(v[i * (i + 1) / 2 + i]);
  return se;
}

inline void ExpectRelative(const std::vector<double>& got, std::initializer_list<double> want, double tol) {
  size_t i = 0;
  for (double w : want) {
    EXPECT_NEAR(got[i], w, tol * (std::fabs(w) + 1e-300)) << "element " << i;
    ++i;
  }
}

}  // namespace zota::testing
