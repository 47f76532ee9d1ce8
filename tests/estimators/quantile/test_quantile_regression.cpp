// The covariance scale of a quantile fit from plain residual arrays: the residual quantile
// by interpolation, the Gaussian kernel density there worked by hand, the fall-back
// bandwidth when the quartiles coincide, and entries left out by the mask or a missing value.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "estimators/quantile/quantile_regression.h"
#include "tests/estimators/estimator_fixtures.h"

using namespace zota;

namespace {

// f(xi) = sum phi((u - xi)/h) / (n h) over the residuals used.
double Density(const std::vector<double>& used, double xi, double h) {
  double s = 0;
  for (double u : used) s += std::exp(-0.5 * (u - xi) * (u - xi) / (h * h));
  return s / (std::sqrt(2 * M_PI) * h * double(used.size()));
}

TEST(QuantileCovarianceScale, QuantileDensityAndBandwidth) {
  TempScope scope;
  // Entry-addressed from 1; entry 0 is outside the range.
  std::vector<double> residuals = {99, 4, 1, 9, 3, 7, 2, 8, 6, 5, missing, 100};
  std::vector<int16_t> mask = {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0};
  RANGEINFO range{1, 11};
  range.smpl = mask.data();
  const std::vector<double> used = {4, 1, 9, 3, 7, 2, 8, 6, 5};  // entry 11 masked, 10 missing
  const double h = std::pow(9.0, -1.0 / 3) * (7 - 3) / 2.0;
  struct Case {
    double q, bandwidth, xi, h;
  } cases[] = {
      {0.5, missing, 5, h},
      {0.3, missing, 0.6 * 3 + 0.4 * 4, h},  // position 2.4: 0.4 of the way from 3 to 4
      {0.25, 2.5, 3, 2.5},
  };
  for (const Case& c : cases) {
    QUANTILESCALE s;
    QuantileCovarianceScale(residuals.data(), range, c.q, c.bandwidth, &s);
    EXPECT_NEAR(s.quantile, c.xi, 1e-12) << c.q;
    EXPECT_NEAR(s.bandwidth, c.h, 1e-12) << c.q;
    const double f = Density(used, c.xi, c.h);
    EXPECT_NEAR(s.density, f, 1e-12) << c.q;
    EXPECT_NEAR(s.scale, c.q * (1 - c.q) / (f * f), 1e-9) << c.q;
  }

  // An exact fit: every residual zero, no spread to measure; the bandwidth falls back to 1.
  std::vector<double> zeros(6, 0.0);
  RANGEINFO all{0, 5};
  QUANTILESCALE s;
  QuantileCovarianceScale(zeros.data(), all, 0.5, missing, &s);
  EXPECT_EQ(s.bandwidth, 1);
  EXPECT_NEAR(s.density, 1 / std::sqrt(2 * M_PI), 1e-12);
}

// The median objective is the sum of absolute residuals with lad and half of it as a
// quantile fit at 0.5, with the same coefficients.
TEST(QuantileFit, MedianObjectiveForms) {
  TempScope scope;
  const long m = 7;
  const double x[m] = {1, 2, 3, 4, 5, 6, 7}, y[m] = {1.2, 1.9, 3.4, 3.9, 5.3, 5.8, 7.5};
  std::vector<double> data(3 * m);
  for (long j = 0; j < m; ++j) data[j] = 1, data[m + j] = x[j], data[2 * m + j] = y[j];
  double b[2][2], u[2][m];
  NONLININFO info;
  const double lad = QuantileFit(data.data(), m, 2, 0.5, true, &info, b[0], u[0]);
  const double half = QuantileFit(data.data(), m, 2, 0.5, false, &info, b[1], u[1]);
  double abs = 0;
  for (long j = 0; j < m; ++j) {
    EXPECT_NEAR(u[0][j], y[j] - b[0][0] - b[0][1] * x[j], 1e-12);
    abs += std::fabs(u[0][j]);
  }
  EXPECT_NEAR(lad, abs, 1e-12);
  EXPECT_NEAR(half, abs / 2, 1e-12);
  EXPECT_EQ(b[0][1], b[1][1]);
}

}  // namespace
