// L1 and quantile fits against quantreg's rq on stackloss (reference_data.R).
#include <gtest/gtest.h>

#include "estimators/quantile/l1_regression.h"
#include "tests/estimators/estimator_fixtures.h"

using namespace zota;
using namespace zota::testing;

namespace {

// Rows: the constant, then the regressors, then the dependent variable.
std::vector<double> Rows(std::initializer_list<const double*> regressors, const double* y, long m) {
  std::vector<double> data;
  for (long j = 0; j < m; ++j) data.push_back(1.0);
  for (const double* r : regressors) data.insert(data.end(), r, r + m);
  data.insert(data.end(), y, y + m);
  return data;
}

struct Fit {
  double objective;
  std::vector<double> beta;
  NONLININFO info;
};

Fit FitL1(const std::vector<double>& data, long m, long n, double tau, long limit) {
  Fit f;
  f.info.iterLimit = limit;
  double* tableau = nullptr;
  f.objective = BSL1(data.data(), m, n, &tableau, tau, &f.info);
  for (long k = 0; k < n; ++k) f.beta.push_back(-tableau[n * (m + n) + m + k]);
  return f;
}

TEST(L1Regression, QuantileFitsOfStackloss) {
  TempScope scope;
  const std::vector<double> data = Rows({kStackAir, kStackWater, kStackAcid}, kStackLoss, 21);
  struct Case {
    double tau;
    std::initializer_list<double> beta;
    double objective;
  } cases[] = {
      {0.5, {-39.6898550725, 0.831884057971, 0.573913043478, -0.0608695652174}, 21.0405797101},
      {0.3, {-37.8970588235, 0.757352941176, 0.794117647059, -0.0980392156863}, 18.5046568627},
  };
  for (const Case& c : cases) {
    Fit f = FitL1(data, 21, 4, c.tau, 100);
    EXPECT_EQ(f.info.status, 1) << c.tau;
    EXPECT_NEAR(f.objective, c.objective, 1e-9) << c.tau;
    ExpectRelative(f.beta, c.beta, 1e-9);
  }
}

TEST(L1Regression, StartAndLimitEdgeCases) {
  TempScope scope;
  // As many observations as coefficients: the start is the exact fit.
  const double x[2] = {1, 3}, y[2] = {2, 8};
  Fit exact = FitL1(Rows({x}, y, 2), 2, 2, 0.5, 100);
  EXPECT_EQ(exact.info.status, 1);
  EXPECT_EQ(exact.info.iterations, 0);
  EXPECT_NEAR(exact.objective, 0, 1e-12);
  ExpectRelative(exact.beta, {-1, 3}, 1e-12);
  // A limit of 0 returns the start fit unconverged.
  Fit start = FitL1(Rows({kStackAir, kStackWater, kStackAcid}, kStackLoss, 21), 21, 4, 0.5, 0);
  EXPECT_EQ(start.info.status, 0);
  EXPECT_GT(start.objective, 21.0405797101);
}

TEST(L1Regression, ADuplicatedRegressorLeavesTheFitIntact) {
  // The second Air column gives a row of zeros after the first pivot: no observation may
  // enter there, and the fit equals the one with a single Air column.
  TempScope scope;
  Fit twice = FitL1(Rows({kStackAir, kStackAir, kStackWater, kStackAcid}, kStackLoss, 21), 21, 5, 0.5, 100);
  EXPECT_NEAR(twice.objective, 21.0405797101, 1e-9);
  EXPECT_NEAR(twice.beta[1] + twice.beta[2], 0.831884057971, 1e-9);
  for (double b : twice.beta) EXPECT_TRUE(std::isfinite(b));
}

}  // namespace
