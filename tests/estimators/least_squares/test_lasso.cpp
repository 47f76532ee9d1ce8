// Coordinate descent for the lasso and ridge: closed forms on orthogonal designs, the ridge
// solution, and the lasso of centred stackloss checked by its optimality conditions and an
// independent solver's value.
#include <gtest/gtest.h>

#include <cmath>

#include "estimators/least_squares/lasso.h"
#include "estimators/work_arrays.h"
#include "tests/estimators/estimator_fixtures.h"

using namespace zota;
using namespace zota::testing;

namespace {

struct Problem {
  std::vector<double> xx, xy, beta;
  LASSOPARAMS p;
  Problem(std::vector<double> packed, std::vector<double> cross, int32_t type, double lambda)
      : xx(std::move(packed)), xy(std::move(cross)), beta(xy.size(), 0.0) {
    p.xx = xx.data(), p.xy = xy.data(), p.beta = beta.data();
    p.nCoefficients = int32_t(beta.size());
    p.lambda = lambda, p.penaltyType = type, p.tolerance = 1e-12;
  }
};

double SoftThreshold(double v, double t) { return std::fabs(v) <= t ? 0 : std::copysign(std::fabs(v) - t, v); }

TEST(Lasso, OrthogonalDesignsHaveClosedForms) {
  TempScope scope;
  // Diagonal X'X: lasso gives S(v, lambda w / 2) / h, ridge v / (h + lambda w^2).
  const std::vector<double> h = {4, 2, 9}, v = {6, -0.5, -12}, w = {1, 2, 0.5};
  for (int32_t type : {kPenaltyL1, kPenaltyL2}) {
    Problem pr({h[0], 0, h[1], 0, 0, h[2]}, v, type, 3);
    std::vector<double> weights = w;
    pr.p.penaltyWeights = weights.data();
    ccd_common(&pr.p);
    EXPECT_EQ(pr.p.xyMax, 12);
    for (size_t i = 0; i < 3; ++i) {
      const double want = type == kPenaltyL1 ? SoftThreshold(v[i], 3 * w[i] / 2) / h[i] : v[i] / (h[i] + 3 * w[i] * w[i]);
      EXPECT_NEAR(pr.beta[i], want, 1e-12) << type << " " << i;
    }
    EXPECT_EQ(pr.beta[1] == 0, type == kPenaltyL1);  // |v| <= lambda w / 2: exactly zero
  }
}

TEST(Lasso, RidgeSolvesThePenalisedNormalEquations) {
  TempScope scope;
  // (X'X + lambda W^2) b = X'y on a correlated design.
  Problem pr({5, 2, 4, 1, -1, 3}, {3, 1, -2}, kPenaltyL2, 0.7);
  std::vector<double> weights = {1, 0.5, 2};
  pr.p.penaltyWeights = weights.data();
  ccd_common(&pr.p);
  EXPECT_LT(pr.p.iterations, 1000);
  const double xy[3] = {3, 1, -2};
  for (long i = 0; i < 3; ++i) {
    double lhs = 0.7 * weights[size_t(i)] * weights[size_t(i)] * pr.beta[size_t(i)];
    for (long j = 0; j < 3; ++j) lhs += pr.xx[size_t(PackedIndex(i, j))] * pr.beta[size_t(j)];
    EXPECT_NEAR(lhs, xy[i], 1e-9) << i;
    // xy became the partial residuals X'y - X'X b.
    EXPECT_EQ(pr.p.partial, pr.xy.data());
  }
}

TEST(Lasso, CentredStacklossSatisfiesTheOptimalityConditions) {
  TempScope scope;
  // Centred cross products of Air, Water, Acid with stack loss.
  const double* cols[3] = {kStackAir, kStackWater, kStackAcid};
  double mean[4] = {0, 0, 0, 0};
  for (int t = 0; t < 21; ++t) {
    for (int i = 0; i < 3; ++i) mean[i] += cols[i][t] / 21;
    mean[3] += kStackLoss[t] / 21;
  }
  std::vector<double> xx(6), xy(3);
  for (int t = 0; t < 21; ++t)
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j <= i; ++j) xx[size_t(i * (i + 1) / 2 + j)] += (cols[i][t] - mean[i]) * (cols[j][t] - mean[j]);
      xy[size_t(i)] += (cols[i][t] - mean[i]) * (kStackLoss[t] - mean[3]);
    }
  Problem pr(xx, xy, kPenaltyL1, 400);
  ccd_common(&pr.p);
  ExpectRelative(pr.beta, {0.9013426241}, 1e-8);
  EXPECT_EQ(pr.beta[1], 0);
  EXPECT_EQ(pr.beta[2], 0);
  // KKT: the partial residual equals lambda/2 sign(b) where b != 0 and stays within it elsewhere.
  EXPECT_NEAR(pr.p.partial[0], 200, 1e-6);
  EXPECT_LE(std::fabs(pr.p.partial[1]), 200);
  EXPECT_LE(std::fabs(pr.p.partial[2]), 200);
}

TEST(Lasso, FixedCoefficientLimitsAndDefaultWeights) {
  TempScope scope;
  // The fixed coefficient keeps its start value; the other adjusts to it.
  Problem fixed({2, 1, 3}, {4, 5}, kPenaltyL2, 0);
  fixed.beta[0] = 1;
  fixed.p.fixedIndex = 1;
  ccd_common(&fixed.p);
  EXPECT_EQ(fixed.beta[0], 1);
  EXPECT_NEAR(fixed.beta[1], (5 - 1 * 1) / 3.0, 1e-12);
  EXPECT_NE(fixed.p.penaltyWeights, nullptr);  // ones from the temporary pool
  EXPECT_EQ(fixed.p.penaltyWeights[1], 1);
  // One pass whatever the change; lambda 0 with L2 is Gauss-Seidel.
  Problem once({2, 1, 3}, {4, 5}, kPenaltyL2, 0);
  once.p.maxIterations = 0;
  ccd_common(&once.p);
  EXPECT_EQ(once.p.iterations, 1);
  EXPECT_NEAR(once.beta[0], 2, 1e-15);
  EXPECT_NEAR(once.beta[1], (5 - 2) / 3.0, 1e-15);
  // A diagonal below the tolerance is never updated.
  Problem flat({1e-14, 0, 3}, {4, 6}, kPenaltyL1, 0);
  flat.p.tolerance = 1e-10;
  ccd_common(&flat.p);
  EXPECT_EQ(flat.beta[0], 0);
  EXPECT_NEAR(flat.beta[1], 2, 1e-12);
}

}  // namespace
