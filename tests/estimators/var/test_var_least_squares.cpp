// A VAR(2) with a constant fitted equation by equation from one X'X, against R's lm
// (var_reference.R writes var_reference.txt), and the degenerate cases: collinear
// regressors and a singular residual covariance.
#include "estimators/var/var_least_squares.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/types.h"

using namespace zota;

namespace {

constexpr long kEntries = 60;

struct Fixture {
  std::vector<double> y1, y2;  // 1-based: entry t at index t
  Fixture() : y1(kEntries + 1), y2(kEntries + 1) {
    for (long t = 1; t <= kEntries; ++t) {
      const double s = double(t);
      y1[size_t(t)] = std::sin(0.37 * s) + 0.4 * std::cos(2.1 * s) + 0.01 * s;
      y2[size_t(t)] = std::cos(0.51 * s) - 0.3 * std::sin(1.7 * s) + 0.2 * std::sin(0.05 * s * s);
    }
  }
};

struct Fit {
  VARLSRESULT result;
  std::vector<double> coefficients, sigma;
};

// Regressors y1{1} y1{2} y2{1} y2{2} constant, and more copies of y1{1} when extra > 0.
Fit Estimate(const Fixture& f, const double* second, long extra = 0) {
  const long K = 5 + extra, n = 2;
  std::vector<double*> data = {const_cast<double*>(f.y1.data()) - 1, const_cast<double*>(f.y1.data()) - 2,
                               const_cast<double*>(f.y2.data()) - 1, const_cast<double*>(f.y2.data()) - 2,
                               nullptr};
  for (long i = 0; i < extra; ++i) data.push_back(const_cast<double*>(f.y1.data()) - 1);
  RANGEINFO range;
  range.start = 3;
  range.end = kEntries;
  EXTRACTFUNC x = LinearExtractorOver(range);
  x.count = K;
  x.data = data.data();
  const size_t k = static_cast<size_t>(K);
  std::vector<double> xx(k * (k + 1) / 2), values(k), crossY(k), factor(3);
  std::vector<double> u1(kEntries + 1, missing), u2(kEntries + 1, missing);
  double* residuals[] = {u1.data(), u2.data()};
  Fit fit;
  fit.coefficients.resize(size_t(K * n));
  fit.sigma.resize(3);
  const double* dependents[] = {f.y1.data(), second};
  VARLSARRAYS a{xx.data(), fit.coefficients.data(), residuals, fit.sigma.data(), factor.data(), values.data(),
                crossY.data()};
  fit.result = VarLeastSquares(x, K, dependents, n, range, a);
  return fit;
}

TEST(VarLeastSquares, MatchesLeastSquaresPerEquation) {
  const Fixture f;
  const Fit fit = Estimate(f, f.y2.data());
  const double expected[] = {0.696953960673601,   0.0757241845064082, -0.0247540160607342, 0.0578578976407582,
                             0.0948073248571885,  -0.0799460866927484, 0.0379439498333033, 1.09028643110746,
                             -0.441311994928058,  -0.00247988731109031};
  for (size_t i = 0; i < 10; ++i) EXPECT_NEAR(fit.coefficients[i], expected[i], 1e-11) << i;
  const double sigma[] = {0.26554401339755, -0.00323613014917114, 0.172105333294582};
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(fit.sigma[i], sigma[i], 1e-12) << i;
  EXPECT_EQ(fit.result.rank, 5);
  EXPECT_EQ(fit.result.observations, 58);
  EXPECT_NEAR(fit.result.logL, -75.1071490863272, 1e-9);
}

TEST(VarLeastSquares, DegenerateCasesAreReported) {
  const Fixture f;
  // A regressor twice: the rank says so and the fit is that of the distinct regressors.
  const Fit collinear = Estimate(f, f.y2.data(), 1);
  EXPECT_EQ(collinear.result.rank, 5);
  EXPECT_NEAR(collinear.sigma[0], 0.26554401339755, 1e-10);
  // Two equations for one series: Sigma is singular and the likelihood is NA, not a number.
  const Fit twice = Estimate(f, f.y1.data());
  EXPECT_TRUE(IsMissing(twice.result.logL));
  EXPECT_TRUE(IsMissing(twice.result.logDeterminant));
}

}  // namespace
