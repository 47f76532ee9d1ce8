// ZEZOROTE's options run as programs on the VAR(2) of the macro growth rates: weights and
// spreads against weighted least squares by hand (var_mixed_reference.R), the residual and
// coefficient series by number, the last regression it leaves, a model fitted in place of
// the defined system, COHERENCY and known error variances.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/messages.h"
#include "system_test_support.h"
#include "tests/test_paths.h"

namespace zota::test {
namespace {

constexpr char kVar[] = "SYSTEM\nVARIABLES DG DC DI\nLAGS 1 TO 2\nDETERM CONSTANT\nEND(SYSTEM)\n";

class VarZezoroteOptionsTest : public SystemProgramTest {
 protected:
  void SetUp() override {
    SystemProgramTest::SetUp();
    LoadReferences(zota::TestSourceDir() + "/tests/instructions/systems/var_mixed_reference.txt");
    LoadSeries(zota::TestSourceDir() + "/tests/instructions/timeseries/data/macro_growth.csv", 202, "");
  }
  void ExpectCoefficients(const char* name, const std::string& set, double tolerance) {
    const std::vector<double> c = Vector(name);
    ASSERT_EQ(c.size(), 21u) << set;
    for (size_t k = 0; k < c.size(); ++k)
      EXPECT_NEAR(c[k], refs_.at(set + std::to_string(k + 1)), tolerance * (1 + std::fabs(c[k]))) << set << " " << k;
  }
};

TEST_F(VarZezoroteOptionsTest, WeightsAndSpreadsAreWeightedLeastSquares) {
  const struct {
    const char* option;
    const char* set;
  } cases[] = {{"WEIGHT=WT", "wls"}, {"SPREAD=WT", "spr"}};
  for (const auto& c : cases) {
    const std::string listing =
        Run((std::string("SET WT = 1.0+T/100.0\n") + kVar + "ZEZOROTE(NOPRINT,COE=C," + c.option + ") 3 202\n").c_str());
    ASSERT_EQ(ErrorCode, 0) << listing;
    ExpectCoefficients("C", c.set, 1e-9);
    EXPECT_NEAR(Number("%LOGL"), refs_.at(std::string(c.set) + "logl"), 1e-8) << c.option;
  }
  // A weight that is negative or missing leaves its entry out.
  const std::string listing =
      Run((std::string("SET WT = %IF(T==10,-1.0,1.0)\n") + kVar +
           "ZEZOROTE(NOPRINT,WEIGHT=WT) 3 202\nCOMPUTE N = 1.0*%NOBS\n").c_str());
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_EQ(Number("N"), 199.0);
}

TEST_F(VarZezoroteOptionsTest, SeriesByNumberAndTheLastRegression) {
  // Residual and coefficient series from the numbers of parameters 3 and 4 on; with one lag
  // the last equation's regression is left for EXCLUDE, whose F is the t statistic squared.
  const std::string listing = Run(
      "SET RA = 0\nSET RB = 0\nSET RC = 0\nSET CA = 0\nSET CB = 0\nSET CC = 0\n"
      "SYSTEM\nVARIABLES DG DC DI\nLAGS 1\nDETERM CONSTANT\nEND(SYSTEM)\n"
      "ZEZOROTE(NOPRINT,RES=U) 3 202\nZEZOROTE(COE=C) 3 202 RA CA\nEXCLUDE(NOPRINT)\n# DG{1}\n"
      "COMPUTE F = %CDSTAT, RB5 = RB(5), UB5 = U(2)(5), CB3 = CB(3), C32 = C(3,2), CC4 = CC(4), C43 = C(4,3)\n"
      "COMPUTE K = 1.0*%NREG\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_NEAR(Number("F"), refs_.at("lag1f"), 1e-8 * refs_.at("lag1f"));
  EXPECT_EQ(Number("RB5"), Number("UB5"));
  EXPECT_EQ(Number("CB3"), Number("C32"));
  EXPECT_EQ(Number("CC4"), Number("C43"));
  EXPECT_EQ(Number("K"), 4.0);
  EXPECT_NE(listing.find("F-Tests, Dependent Variable DI"), std::string::npos) << listing;
}

TEST_F(VarZezoroteOptionsTest, ModelInPlaceOfTheSystem) {
  // The model's equations are fitted though another system is defined now.
  std::string listing = Run(
      "SYSTEM(MODEL=M)\nVARIABLES DG DC DI\nLAGS 1 TO 2\nDETERM CONSTANT\nEND(SYSTEM)\n"
      "SYSTEM 10\nVARIABLES DG\nLAGS 1\nEND(SYSTEM)\nZEZOROTE(NOPRINT,MODEL=M,COE=C) 3 202\n"
      "COMPUTE S = %MODELGETVCV(M)\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  ExpectCoefficients("C", "ols", 1e-9);
  EXPECT_EQ(Packed("S").size(), 6u);
  // An entry without a linear form cannot be fitted.
  EXPECT_EQ(ErrorOf("FRML F1 DG = DC\nGROUP G2 F1\nZEZOROTE(MODEL=G2)\n"), msg::kCannotEstimateIdentities);
}

TEST_F(VarZezoroteOptionsTest, CoherencyOfOneEquation) {
  std::string listing = Run(
      "EQUATION E1 DG\n# DG{1} CONSTANT\nSYSTEM E1\nEND(SYSTEM)\nZEZOROTE(NOPRINT,COH=V) 3 202\n"
      "COMPUTE V1 = V(1)(202), V2 = V(2)(202), B = %EQNCOEFFS(E1)\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  const std::vector<double> b = Vector("B");
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(Number("V1"), b[0]);
  EXPECT_EQ(Number("V2"), b[1]);
  listing = Run((std::string(kVar) + "ZEZOROTE(NOPRINT,COH=V) 3 202\n").c_str());
  EXPECT_NE(listing.find("COHERENCY needs a single equation"), std::string::npos) << listing;
}

TEST_F(VarZezoroteOptionsTest, KnownVariancesScaleTheCovariances) {
  // The shared KFSET matrix holds v_1 (X'X)^-1; the tests of the lag blocks are chi-squared.
  const std::string listing = Run(
      "DECLARE SYMM P1 Q1\nCOMPUTE VV = ||2.0|0.5|4.0||, WW = ||1.0|1.0|1.0||\n"
      "SYSTEM\nVARIABLES DG DC DI\nLAGS 1 TO 2\nDETERM CONSTANT\nKFSET(VAR=KNO,V=WW) Q1\nEND(SYSTEM)\n"
      "ZEZOROTE(NOPRINT) 3 202\n"
      "SYSTEM\nVARIABLES DG DC DI\nLAGS 1 TO 2\nDETERM CONSTANT\nKFSET(VAR=KNO,V=VV) P1\nEND(SYSTEM)\n"
      "ZEZOROTE(COE=C) 3 202\nCOMPUTE R1 = P1(3,3)/Q1(3,3), R2 = P1(7,1)/Q1(7,1)\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_NEAR(Number("R1"), 2.0, 1e-12);
  EXPECT_NEAR(Number("R2"), 2.0, 1e-12);
  ExpectCoefficients("C", "ols", 1e-9);
  EXPECT_NE(listing.find(" Note: Statistics are Chi-Squared, Not F"), std::string::npos) << listing;
}

}  // namespace
}  // namespace zota::test
