// Wald tests of restrictions against car::linearHypothesis on a three-coefficient fit
// (restrictions_reference.R beside this file made every number), the restricted estimates,
// and the rank loss of dependent restrictions.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/types.h"
#include "estimators/least_squares/restrictions.h"

using namespace zota;

namespace {

// y ~ 1 + x1 + x2: coefficients, unscaled basis (X'X)^-1 packed, s2 on 7 degrees of freedom.
const double kB[3] = {0.606630432154002, 0.624219365916181, 0.612748180213296};
const double kXXI[6] = {0.533013107300911, -0.0244462044448744, 0.0389887789896254,
                        -0.0575258155788251, -0.036607337186525, 0.0498778747793281};
const double kS2 = 0.253910981596576;
const long kNdf = 7;
const double kHC0[6] = {0.143589589011415,    -0.0207219920982024, 0.00975122373794654,
                        0.00153297495707592, -0.00735454940160384, 0.00783745679555703};

void ExpectRelative(double got, double want, double tolerance) {
  EXPECT_NEAR(got, want, tolerance * std::fabs(want)) << "want " << want;
}

TEST(Restrictions, WaldTestsMatchTheReference) {
  const long both[2] = {1, 2};
  const long first[1] = {1};
  const double one[1] = {1.0};
  const double sum[3] = {0, 1, 1};
  struct Case {
    const char* what;
    WALDTEST test;
    bool fForm;
    bool unscaled;  // the basis is (X'X)^-1, to be scaled by s2
    double statistic, level;
    long rank;
  } cases[] = {
      {"exclusion, F", WaldConstantValue(kB, kXXI, 3, both, 2, nullptr), true, true,
       202.194136077115, 6.42630696562836e-07, 2},
      // After least squares the chi-squared statistic is q times the F, not W on (X'X)^-1.
      {"exclusion, chi-squared", WaldConstantValue(kB, kXXI, 3, both, 2, nullptr), false,
       true, 404.388272154231, 1.54241922071647e-88, 2},
      {"exclusion, chi-squared on a robust covariance",
       WaldConstantValue(kB, kHC0, 3, both, 2, nullptr), false, false,
       552.537009259138, 1.04258846511755e-120, 2},
      {"one coefficient equal to a value", WaldConstantValue(kB, kXXI, 3, first, 1, one), true,
       true, 14.2642082527271, 0.00692115801117574, 1},
      {"general, F", WaldGeneral(sum, one, 1, kB, kXXI, 3, nullptr, nullptr), true,
       true, 14.129506406744, 0.00708486038563965, 1},
      {"general, chi-squared", WaldGeneral(sum, one, 1, kB, kXXI, 3, nullptr, nullptr), false,
       true, 14.129506406744, 0.000170645952116463, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.test.rank, c.rank);
    const WALDREPORT r = WaldSignificance(c.test, c.fForm, c.unscaled, kS2, kNdf);
    EXPECT_EQ(r.form, c.fForm ? WALDREPORT::kF : WALDREPORT::kChiSquared);
    EXPECT_FALSE(r.noVariance);
    ExpectRelative(r.statistic, c.statistic, 1e-10);
    ExpectRelative(r.level, c.level, 1e-7);
  }
}

TEST(Restrictions, SignOfASingleRestriction) {
  // b1 = 0.624 > 0.5: TEST shows a positive t, RESTRICT of the same (r - Rb < 0) a negative.
  const long first[1] = {1};
  const double half[1] = {0.5};
  const double row[3] = {0, 1, 0};
  const WALDTEST value = WaldConstantValue(kB, kXXI, 3, first, 1, half);
  const WALDTEST general = WaldGeneral(row, half, 1, kB, kXXI, 3, nullptr, nullptr);
  EXPECT_EQ(value.sign, 1);
  EXPECT_EQ(general.sign, -1);
  EXPECT_NEAR(value.wald, general.wald, 1e-12);
  const WALDREPORT r = WaldSignificance(general, true, true, kS2, kNdf);
  EXPECT_LT(r.t, 0);
  EXPECT_NEAR(r.t * r.t, r.statistic, 1e-12);
}

TEST(Restrictions, RestrictedEstimatesMatchTheReference) {
  const double sum[3] = {0, 1, 1};
  const double one[1] = {1.0};
  const double wantB[3] = {1.84766889412492, 0.588164857661555, 0.411835142338445};
  const double wantV[6] = {0.103712001236046,   -0.0119741975356329, 0.0386264436633319,
                           0.0119741975356329, -0.0386264436633319, 0.0386264436633319};
  double b[3], v[6];
  WaldGeneral(sum, one, 1, kB, kXXI, 3, b, v);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(b[i], wantB[i], 1e-12);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(v[i], wantV[i], 1e-12);
  // In place over the inputs gives the same.
  std::vector<double> bb(kB, kB + 3), vv(kXXI, kXXI + 6);
  WaldGeneral(sum, one, 1, bb.data(), vv.data(), 3, bb.data(), vv.data());
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(bb[i], wantB[i], 1e-12);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(vv[i], wantV[i], 1e-12);
}

TEST(Restrictions, DependentRestrictionsAndZeroVarianceLoseRank) {
  // The same restriction twice: rank 1, the statistic of the single one.
  const double twice[6] = {0, 1, 1, 0, 1, 1};
  const double ones[2] = {1.0, 1.0};
  const double one[1] = {1.0};
  const WALDTEST pair = WaldGeneral(twice, ones, 2, kB, kXXI, 3, nullptr, nullptr);
  const WALDTEST single = WaldGeneral(twice, one, 1, kB, kXXI, 3, nullptr, nullptr);
  EXPECT_EQ(pair.rank, 1);
  EXPECT_NEAR(pair.wald, single.wald, 1e-9 * single.wald);

  // A coefficient without variance drops out of an exclusion test.
  double basis[6] = {kXXI[0], kXXI[1], kXXI[2], 0, 0, 0};
  const long both[2] = {1, 2};
  const long first[1] = {1};
  const WALDTEST excl = WaldConstantValue(kB, basis, 3, both, 2, nullptr);
  const WALDTEST alone = WaldConstantValue(kB, basis, 3, first, 1, nullptr);
  EXPECT_EQ(excl.rank, 1);
  EXPECT_NEAR(excl.wald, alone.wald, 1e-9 * alone.wald);

  // Nothing testable: no test at all; s2 = 0: no statistic.
  const long last[1] = {2};
  const WALDTEST none = WaldConstantValue(kB, basis, 3, last, 1, nullptr);
  EXPECT_EQ(none.rank, 0);
  EXPECT_EQ(WaldSignificance(none, true, true, kS2, kNdf).form, WALDREPORT::kNone);
  EXPECT_TRUE(WaldSignificance(alone, true, true, 0.0, kNdf).noVariance);
  EXPECT_TRUE(WaldSignificance(alone, false, true, 0.0, kNdf).noVariance);
  EXPECT_FALSE(WaldSignificance(alone, false, false, 0.0, kNdf).noVariance);
}

TEST(Restrictions, SignificanceLevels) {
  // R: pchisq(3.841459, 1, lower = FALSE), 2 * pt(-2.228139, 10).
  EXPECT_NEAR(ChiSquaredLevel(3.841459, 1), 0.05, 1e-7);
  EXPECT_NEAR(ChiSquaredLevel(20.0, 4), 0.000499399, 1e-9);  // the continued-fraction side
  EXPECT_NEAR(TwoTailedTLevel(2.228139, 10), 0.05, 1e-7);
  EXPECT_TRUE(IsMissing(ChiSquaredLevel(-1, 1)));
  EXPECT_TRUE(IsMissing(ChiSquaredLevel(missing, 1)));
  EXPECT_TRUE(IsMissing(TwoTailedTLevel(1.0, 0)));
  EXPECT_EQ(TwoTailedTLevel(0.0, 5), 1.0);
}

}  // namespace
