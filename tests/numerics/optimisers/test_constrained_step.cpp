// The active-set decision, the Lagrangian update's guard and the projected covariance of
// the constrained step, on the one constraint b0 >= 0 (as -b0 <= 0) and b0 + b1 == 1.
#include <gtest/gtest.h>

#include <vector>

#include "numerics/optimisers/constrained_step.h"

namespace zota {
namespace {

// Element 0: -b0 <= 0 (an inequality); element 1: b0 + b1 - 1 == 0.
void Constraints(const double* b, double* c, int16_t* sense, void*) {
  c[0] = -b[0];
  sense[0] = 1;
  c[1] = b[0] + b[1] - 1;
  sense[1] = 0;
}

struct Fixture {
  double values[2];
  int16_t sense[2];
  double multipliers[2] = {0, 0}, activelambda[2], activevalue[2], normals[4], rhs[2];
  double normalsum[2] = {0, 0}, crossprod[3], work[2];
  int16_t activeflag[2];
  int64_t activeindex[2];
  NLPARMWORKINGINFO info;
  ConstrainedProblem problem;
  Fixture() {
    info.nparms = 2;
    info.nconstraints = 2;
    info.multipliers = multipliers;
    info.activelambda = activelambda;
    info.activevalue = activevalue;
    info.normals = normals;
    info.rhs = rhs;
    info.normalsum = normalsum;
    info.crossprod = crossprod;
    info.work = work;
    info.activeflag = activeflag;
    info.activeindex = activeindex;
    problem.constraints = Constraints;
    problem.allValues = values;
    problem.sense = sense;
  }
};

TEST(ConstrainedStep, ActiveSetFollowsViolationAndMultiplierSign) {
  struct Case {
    double b0, multiplier;
    bool active;
  } cases[] = {
      {0.5, 0.0, false},   // satisfied, no multiplier
      {-0.1, 0.0, true},   // violated
      {0.2, -1.5, true},   // satisfied but still holding the objective back
      {0.2, 1.5, false},   // a positive multiplier would pull it inside: slack
  };
  for (const Case& c : cases) {
    Fixture f;
    f.multipliers[0] = c.multiplier;
    const double b[2] = {c.b0, 1 - c.b0};
    const int64_t n = FindActiveSet(&f.info, b, f.problem);
    // The equality is always active.
    EXPECT_EQ(n, c.active ? 2 : 1) << c.b0 << " " << c.multiplier;
    EXPECT_EQ(f.activeflag[0], c.active ? 1 : 0);
    EXPECT_EQ(f.activeindex[n - 1], 1);
  }
}

TEST(ConstrainedStep, NormalsAndProjectedCovariance) {
  Fixture f;
  const double b[2] = {0.25, 0.75};
  FindActiveSet(&f.info, b, f.problem);
  ASSERT_EQ(f.info.nactive, 1);
  RestrictionNormals(&f.info, b, f.problem);
  EXPECT_NEAR(f.normals[0], 1, 1e-10);
  EXPECT_NEAR(f.normals[1], 1, 1e-10);
  // V = I: projecting out (1, 1) leaves [[.5, -.5], [-.5, .5]].
  const double v[3] = {1, 0, 1};
  double cov[3];
  NLParmRestrictedCovarianceMatrix(cov, v, &f.info);
  EXPECT_NEAR(cov[0], 0.5, 1e-12);
  EXPECT_NEAR(cov[1], -0.5, 1e-12);
  EXPECT_NEAR(cov[2], 0.5, 1e-12);
}

// When the Lagrangian gradient does not change, y'Hy is 0 and the update is skipped.
TEST(ConstrainedStep, UpdateWithoutGradientChangeKeepsTheHessian) {
  Fixture f;
  f.info.nconstraints = 0;
  NONLININFO block;
  double h[3] = {2, 0.5, 3};
  block.hinv = h;
  block.n = 2;
  const double b1[2] = {1, 2}, g1[2] = {0.3, -0.2};
  double b0[2] = {0.5, 1.5}, g0[2] = {0.3, -0.2};
  NLParmRestrictedDFP(&block, &f.info, b1, g1, b0, g0, f.problem);
  EXPECT_EQ(h[0], 2);
  EXPECT_EQ(h[1], 0.5);
  EXPECT_EQ(h[2], 3);
}

}  // namespace
}  // namespace zota
