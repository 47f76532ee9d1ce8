// SPECIFY and mixed estimation run as programs: the VAR(2) of the macro growth rates with
// symmetric, general (matrix and card), zero-mean, geometric and circular priors against the
// estimates worked by hand in var_mixed_reference.R; OLS ignores the prior; the summary of
// the prior, %PRIOR, CMOM and DUMMY; the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/messages.h"
#include "system_test_support.h"
#include "tests/test_paths.h"

namespace zota::test {
namespace {

class VarMixedTest : public SystemProgramTest {
 protected:
  void SetUp() override {
    SystemProgramTest::SetUp();
    LoadReferences(zota::TestSourceDir() + "/tests/instructions/systems/var_mixed_reference.txt");
    LoadSeries(zota::TestSourceDir() + "/tests/instructions/timeseries/data/macro_growth.csv", 202, "");
  }
  // Defines the VAR with the SPECIFY line given, fits it over 3..202 and compares COEFFS
  // with the reference set.
  void ExpectFit(const std::string& specify, const std::string& zezorote, const char* set) {
    const std::string program = "SYSTEM\nVARIABLES DG DC DI\nLAGS 1 TO 2\nDETERM CONSTANT\n" + specify +
                                "END(SYSTEM)\n" + zezorote + "\n";
    const std::string listing = Run(program.c_str());
    ASSERT_EQ(ErrorCode, 0) << listing;
    const std::vector<double> c = Vector("C");
    ASSERT_EQ(c.size(), 21u) << specify;
    for (size_t k = 0; k < c.size(); ++k)
      EXPECT_NEAR(c[k], refs_.at(set + std::to_string(k + 1)), 1e-9 * (1 + std::fabs(c[k]))) << set << " " << k;
  }
};

TEST_F(VarMixedTest, PriorsAgainstTheWorkByHand) {
  ExpectFit("SPECIFY(TIG=0.2,DEC=1.0) 0.5\n", "ZEZOROTE(NOPRINT,COE=C) 3 202", "sym");
  ExpectFit("COMPUTE W = ||1.0,0.3,0.0|0.4,1.0,0.2|0.6,0.5,1.0||\nSPECIFY(TYP=GEN,MAT=W,TIG=0.1)\n",
            "ZEZOROTE(NOPRINT,COE=C) 3 202", "gen");
  ExpectFit("SPECIFY(TYP=GEN,TIG=0.1)\n# 1.0 0.3 0.0 0.4 1.0 0.2 0.6 0.5 1.0\n", "ZEZOROTE(NOPRINT,COE=C) 3 202",
            "gen");
  ExpectFit("SPECIFY(TIG=0.2,DEC=1.0,MEA=0.0) 0.5\n", "ZEZOROTE(NOPRINT,COE=C) 3 202", "mean0");
  ExpectFit("SPECIFY(TIG=0.3,LAG=GEO,DEC=0.5) 0.5\n", "ZEZOROTE(NOPRINT,COE=C) 3 202", "geo");
  ExpectFit("SPECIFY(TIG=0.2,DEC=1.0) 0.5\n", "ZEZOROTE(NOPRINT,OLS,COE=C) 3 202", "ols");
  // The circular prior: DG and DI two places apart on a circle of four, DC off it.
  ExpectFit("SET ZC = 0\nSET WC = 0\nSPECIFY(TYP=CIR,TIG=0.2,DEC=1.0)\n# 0.3 0.6 0.4\n# DG ZC DI WC\n# 0.9 0.5 0.9\n",
            "ZEZOROTE(NOPRINT,COE=C) 3 202", "cir");
}

TEST_F(VarMixedTest, ReportSummaryAndMatrices) {
  const std::string listing = Run(
      "SYSTEM\nVARIABLES DG DC DI\nLAGS 1 TO 2\nDETERM CONSTANT\nSPECIFY(TIG=0.2,DEC=1.0) 0.5\nEND(SYSTEM)\n"
      "ZEZOROTE(CMO=XX,DUM=P,RES=U) 3 202\nCOMPUTE P71 = P(8,1), X11 = XX(1,1), U5 = U(2)(5)\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_NE(listing.find("Summary of the Prior..."), std::string::npos) << listing;
  EXPECT_NE(listing.find("Tightness Parameter 0.200000"), std::string::npos) << listing;
  EXPECT_NE(listing.find("Harmonic Lag Decay with Parameter 1.000000"), std::string::npos) << listing;
  EXPECT_NE(listing.find("Mixed Zezorotion"), std::string::npos) << listing;
  // %PRIOR: column j is equation j, its weights and then its mean.
  const std::vector<double> prior = Vector("%PRIOR");
  ASSERT_EQ(prior.size(), 12u);
  EXPECT_EQ(prior[0], 1.0);
  EXPECT_EQ(prior[1], 0.5);
  EXPECT_EQ(prior[3], 1.0);
  EXPECT_EQ(prior[4], 0.5);
  EXPECT_EQ(prior[5], 1.0);
  // DUMMY's last row is the mean's dummy, CMOM the regressors' cross products, RESIDS one
  // series per equation.
  EXPECT_GT(Number("P71"), 0.0);
  double xx = 0;
  for (int t = 3; t <= 202; ++t) {
    const double v = Data("DG")[t - 1];
    xx += v * v;
  }
  EXPECT_NEAR(Number("X11"), xx, 1e-9 * xx);
  EXPECT_FALSE(IsMissing(Number("U5")));
}

// Given equations with regressors of their own: each its own least squares over the
// common sample, Sigma from all residuals.
TEST_F(VarMixedTest, EquationsWithTheirOwnRegressors) {
  const std::string listing = Run(
      "EQUATION S1 DG\n# CONSTANT DG{1}\nEQUATION S2 DC\n# CONSTANT DC{1} DI{1} DI{2}\n"
      "SYSTEM S1 S2\nEND(SYSTEM)\nZEZOROTE(COE=C) 3 202\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  const std::vector<double> b = Vector("%BETASYS");
  ASSERT_EQ(b.size(), 6u);
  for (size_t k = 0; k < 6; ++k) EXPECT_NEAR(b[k], refs_.at("sep" + std::to_string(k + 1)), 1e-10) << k;
  EXPECT_NEAR(Number("%LOGL"), refs_.at("seplogl"), 1e-8);
  EXPECT_EQ(Integer("%NREGSYSTEM"), 6);
  // COEFFS pads the shorter column with zeros.
  const std::vector<double> c = Vector("C");
  ASSERT_EQ(c.size(), 8u);
  EXPECT_EQ(c[2], 0.0);
  EXPECT_EQ(c[3], 0.0);
  EXPECT_NE(listing.find("Dependent Variable DC"), std::string::npos) << listing;
}

TEST_F(VarMixedTest, Refusals) {
  struct Case {
    const char* program;
    int64_t error;
  };
  const Case cases[] = {
      {"SYSTEM\nSPECIFY 0.5\n", msg::kVariablesFirst},
      {"SYSTEM\nVARIABLES DG DC\nSPECIFY(TIG=0.0) 0.5\n", msg::kWrongValue},
      {"SYSTEM\nVARIABLES DG DC\nSPECIFY -1.0\n", msg::kWrongValue},
      {"SYSTEM\nVARIABLES DG DC\nDECLARE RECT W(3,3)\nCOMPUTE W = %CONST(1.0)\nSPECIFY(TYP=GEN,MAT=W)\n",
       msg::kWrongDimensions},
      {"SYSTEM\nVARIABLES DG DC\nDECLARE VECT M(3)\nCOMPUTE M = %CONST(0.0)\nSPECIFY(MVE=M) 0.5\n",
       msg::kWrongDimensions},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.program), c.error) << c.program;
}

}  // namespace
}  // namespace zota::test
