// ITERATE run as programs: an MA(1) equation on lh against iterate_reference.txt (made by
// iterate_reference.R), an equation without moving-average terms against LINREG, the
// write-back into the equation, and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "language/workspace/equation.h"
#include "../csv_series_support.h"
#include "../program_test_support.h"
#include "tests/test_paths.h"

namespace zota::test {
namespace {

class IterateTest : public SeriesProgramTest {
 protected:
  void SetUp() override {
    SeriesProgramTest::SetUp();
    if (IsSkipped()) return;
    MakeSeries(ReadCsvColumns(zota::TestSourceDir() + "/tests/instructions/nonlinear/data/lh.csv", true));
    std::ifstream in(zota::TestSourceDir() + "/tests/instructions/nonlinear/iterate_reference.txt");
    std::string name;
    for (double v; in >> name >> v;) refs_[name] = v;
  }
  std::map<std::string, double> refs_;
};

TEST_F(IterateTest, MovingAverageByConditionalLeastSquares) {
  const std::string out = Run("EQUATION(MA=1) E LH\nASSOCIATE E\n# 2.4 0.1\nITERATE(CVCRIT=1e-10) E 1 48 U\n");
  ASSERT_EQ(ErrorCode, 0) << out;
  EXPECT_NE(out.find("ITERATE Equation - Zezorotion by Nonlinear Least Squares"), std::string::npos) << out;
  EXPECT_EQ(Integer("%CONVERGED"), 1);
  const std::vector<double> b = Vector("%BETA");
  ASSERT_EQ(b.size(), 2u);
  EXPECT_NEAR(b[0], refs_.at("lh_c"), 1e-8);
  EXPECT_NEAR(b[1], refs_.at("lh_theta"), 1e-8);
  // The equation holds the estimates, and the residuals follow the recursion.
  auto* e = static_cast<EQUATION*>(Global("E"));
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Coefficients()[1], b[1]);
  const double* u = Data("U");
  const double* lh = Data("LH");
  ASSERT_TRUE(u != nullptr && lh != nullptr);
  EXPECT_NEAR(u[1], lh[1] - b[0], 1e-12);
  EXPECT_NEAR(u[2], lh[2] - b[0] - b[1] * u[1], 1e-12);
  // No iterations: the start values stand.
  Run("ASSOCIATE E\n# 2.4 0.1\nITERATE(ITERS=0,NOPRINT) E\n");
  EXPECT_EQ(e->Coefficients()[1], 0.1);
}

TEST_F(IterateTest, WithoutMovingAverageTermsItIsLeastSquares) {
  Run("EQUATION(AR=1) E LH\nASSOCIATE E\n# 0.0 0.0\nITERATE E\n");
  ASSERT_EQ(ErrorCode, 0);
  const std::vector<double> b = Vector("%BETA"), se = Vector("%STDERRS");
  Run("LINREG(NOPRINT) LH\n# CONSTANT LH{1}\n");
  const std::vector<double> lb = Vector("%BETA"), lse = Vector("%STDERRS");
  ASSERT_EQ(b.size(), 2u);
  ASSERT_EQ(lb.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(b[i], lb[i], 1e-12 * std::fabs(lb[i]));
    EXPECT_NEAR(se[i], lse[i], 1e-10 * std::fabs(lse[i]));
  }
}

TEST_F(IterateTest, Refusals) {
  // An equation without usable coefficients cannot start the recursion.
  EXPECT_EQ(ErrorOf("EQUATION(MA=1) H LH\nITERATE H\n"), 804);
  EXPECT_EQ(ErrorOf("DECLARE EQUATION G\nITERATE G\n"), 803);
  // A missing value inside the recursion: 1420; without MA terms the entry is skipped.
  Run("EQUATION(MA=1) E LH\nASSOCIATE E\n# 2.4 0.1\nEQUATION(AR=1) F LH\nASSOCIATE F\n# 0.0 0.0\n"
      "SET LH 10 10 = %NA\n");
  EXPECT_EQ(ErrorOf("ITERATE E\n"), 1420);
  EXPECT_EQ(ErrorOf("ITERATE F\n"), 0);
}

}  // namespace
}  // namespace zota::test
