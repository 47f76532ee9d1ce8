// The DSGE state layout of the three forms and the rational-expectations solution on plain
// matrices: positions and identity rows for longer lags and leads, the second-order form
// stacked into the SIM form, the expected-future-shock terms of a forward equation against
// their closed form, and the count of unstable roots against the expectational errors.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/types.h"
#include "estimators/dsge/linear_system.h"
#include "estimators/dsge/rational_expectations.h"

namespace zota {
namespace {

double At(const std::vector<double>& m, int64_t n, int64_t i, int64_t j) { return m[size_t(i + j * n)]; }

TEST(DsgeLayout, PositionsOfLagsAndLeadsByForm) {
  // One variable read at lags up to 2 and leads up to 2, and one read only at lag 1.
  const std::vector<DsgeReach> reach = {{2, 2}, {1, 0}};
  const struct {
    DsgeForm form;
    int64_t states, errors, records;
  } cases[] = {
      {DsgeForm::kSim, 2 + 1 + 2, 2, 5 + 2},  // lag 2 -> one position; leads -> two; two G1 records
      {DsgeForm::kSec, 2 + 1 + 1, 0, 4 + 3},  // farthest lag and lead of each feed G1 and G2
      {DsgeForm::kFir, 2 + 2 + 1 + 1, 0, 6 + 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.form));
    DsgeSystem s;
    const DsgeLayout layout = DsgeBuildLayout(c.form, reach, 0, 2, s);
    EXPECT_EQ(s.n, c.states);
    EXPECT_EQ(s.eta, c.errors);
    EXPECT_EQ(int64_t(layout.records.size()), c.records);
    EXPECT_EQ(layout.stateIndex, (std::vector<int64_t>{0, 1}));
    // Every record of variable 0 reads its own lag; no (matrix, column) pair is used twice.
    for (size_t a = 0; a < layout.records.size(); ++a)
      for (size_t b = a + 1; b < layout.records.size(); ++b)
        EXPECT_FALSE(layout.records[a].target == layout.records[b].target &&
                     layout.records[a].column == layout.records[b].column) << a << " " << b;
  }
  // SIM in detail: position 2 holds y(t-1) (G0 1, G1 from y), positions 3 and 4 the expected
  // leads, each tied to the one before by an expectational error.
  DsgeSystem s;
  const DsgeLayout layout = DsgeBuildLayout(DsgeForm::kSim, reach, 0, 2, s);
  EXPECT_EQ(At(s.gamma0, 5, 2, 2), 1);
  EXPECT_EQ(At(s.gamma1, 5, 2, 0), 1);
  EXPECT_EQ(At(s.gamma0, 5, 3, 0), 1);
  EXPECT_EQ(At(s.gamma1, 5, 3, 3), 1);
  EXPECT_EQ(At(s.pi, 5, 3, 0), 1);
  EXPECT_EQ(At(s.gamma0, 5, 4, 3), 1);
  EXPECT_EQ(At(s.pi, 5, 4, 1), 1);
  EXPECT_EQ(layout.records[5].lag, 2);  // the farthest lag: G1 in the column of y(t-1)
  EXPECT_EQ(layout.records[5].target, kDsgeGamma1);
  EXPECT_EQ(layout.records[5].column, 2);
  EXPECT_EQ(layout.records[6].variable, 1);  // a lag of 1 reads the variable's own column
  EXPECT_EQ(layout.records[6].column, 1);
  // The last variable at the end of the state.
  DsgeSystem t;
  EXPECT_EQ(DsgeBuildLayout(DsgeForm::kSim, reach, 1, 2, t).stateIndex, (std::vector<int64_t>{0, 4}));
}

TEST(DsgeLayout, SecondOrderFormStacksIntoSim) {
  const double a0[] = {2}, a1[] = {0.5}, a2[] = {0.25}, psi[] = {1}, c[] = {3};
  DsgeSystem s;
  DsgeSimFromSecondOrder(1, a0, a1, a2, psi, 1, c, s);
  EXPECT_EQ(s.gamma0, (std::vector<double>{2, 1, -0.25, 0}));
  EXPECT_EQ(s.gamma1, (std::vector<double>{0.5, 0, 0, 1}));
  EXPECT_EQ(s.pi, (std::vector<double>{0, 1}));
  EXPECT_EQ(s.psi, (std::vector<double>{1, 0}));
  EXPECT_EQ(s.c, (std::vector<double>{3, 0}));
}

// y(t) = b E(t) y(t+1) + e(t): y = sum over s >= 0 of b^s E(t) e(t+s).
DsgeSystem ForwardEquation(double b) {
  const double a0[] = {1}, a2[] = {b}, psi[] = {1}, c[] = {0};
  DsgeSystem s;
  DsgeSimFromSecondOrder(1, a0, nullptr, a2, psi, 1, c, s);
  return s;
}

TEST(RationalExpectations, ExpectedFutureShocksOfAForwardEquation) {
  const double b = 0.6;
  ReSolution r;
  ASSERT_EQ(SolveRationalExpectations(ForwardEquation(b), 1.0, true, r), kReSolved);
  EXPECT_EQ(r.unstable, 1);
  EXPECT_EQ(r.rank, 1);
  EXPECT_FALSE(r.Deficient());
  EXPECT_NEAR(r.f[0], 1, 1e-12);
  EXPECT_NEAR(std::fabs(r.a[0]) + std::fabs(r.a[2]), 0, 1e-12);
  ASSERT_EQ(r.e1.size(), 2u);
  double power = 1;
  for (int s = 1; s <= 3; ++s) {
    EXPECT_NEAR(r.e1[0] * power * r.e3[0], std::pow(b, s), 1e-12) << s;
    power *= r.e2[0];
  }
  // Explosive the other way (b > 1): the forward root is stable, the error not determined.
  EXPECT_EQ(SolveRationalExpectations(ForwardEquation(2.0), 1.0, false, r), kReUndetermined);
}

TEST(RationalExpectations, BackwardSystemAndUnstableRootsWithoutErrors) {
  // 2 y(t) = y(t-1) + 1 + e(t): A = 0.5, Z = 0.5, F = 0.5; every root stable.
  DsgeSystem s;
  s.Size(1, 0, 1, false);
  s.gamma0 = {2};
  s.gamma1 = {1};
  s.psi = {1};
  s.c = {1};
  ReSolution r;
  ASSERT_EQ(SolveRationalExpectations(s, 1.0, true, r), kReSolved);
  EXPECT_NEAR(r.a[0], 0.5, 1e-14);
  EXPECT_NEAR(r.z[0], 0.5, 1e-14);
  EXPECT_NEAR(r.f[0], 0.5, 1e-14);
  EXPECT_NEAR(r.roots[0], 0.5, 1e-14);
  // An explosive root with no expectational error: no stable solution, said by the counts.
  s.gamma1 = {3};
  ASSERT_EQ(SolveRationalExpectations(s, 1.0, false, r), kReSolved);
  EXPECT_TRUE(r.Deficient());
  EXPECT_EQ(r.unstable, 1);
  EXPECT_EQ(r.rank, 0);
  // A cut-off that is not a number makes every root stable when there are no errors.
  ASSERT_EQ(SolveRationalExpectations(s, missing, false, r), kReSolved);
  EXPECT_EQ(r.unstable, 0);
  EXPECT_NEAR(r.a[0], 1.5, 1e-14);
  // A non-finite coefficient is the decomposition's failure, never a result.
  s.gamma0 = {std::nan("")};
  EXPECT_EQ(SolveRationalExpectations(s, 1.0, false, r), kReDecompositionFailed);
}

}  // namespace
}  // namespace zota
