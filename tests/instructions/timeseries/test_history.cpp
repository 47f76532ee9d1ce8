// HISTORY run as programs: the decomposition of the VAR fixture's data over its sample adds
// up to the data; one equation; ADD; the labels and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/messages.h"
#include "forecast_test_support.h"

namespace zota::test {
namespace {

class HistoryTest : public ForecastProgramTest {};

// The residuals of the fit, fed back through the model from the actual start, rebuild the
// data: base plus every shock's contribution equals the series over the range.
TEST_F(HistoryTest, BasePlusContributionsIsTheData) {
  LoadVar();
  const std::string listing = Run(
      "HISTORY(MODEL=VM,FROM=3,TO=202,RESULTS=H,BASE=B,EFFECTS=E,PRINT)\n"
      "SET SG 3 202 = H(1,1)+H(2,1)+H(3,1)+H(4,1)\nSET SC 3 202 = H(1,2)+H(2,2)+H(3,2)+H(4,2)\n"
      "SET SI 3 202 = H(1,3)+H(2,3)+H(3,3)+H(4,3)\nSET BD 3 202 = B(3)-H(1,3)\n"
      "SET ED 3 202 = E(2,3)-H(4,2)\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  for (int t = 3; t <= 202; ++t) {
    EXPECT_NEAR(At("SG", t), At("DG", t), 1e-10) << t;
    EXPECT_NEAR(At("SC", t), At("DC", t), 1e-10) << t;
    EXPECT_NEAR(At("SI", t), At("DI", t), 1e-10) << t;
    // BASE and EFFECTS hold RESULTS' rows.
    EXPECT_EQ(At("BD", t), 0.0) << t;
    EXPECT_EQ(At("ED", t), 0.0) << t;
  }
  EXPECT_NE(listing.find("Historical Decomposition for Series DG"), std::string::npos) << listing;
  EXPECT_NE(listing.find("Historical Decomposition for Series DI"), std::string::npos) << listing;
  EXPECT_NE(listing.find("Forecast"), std::string::npos) << listing;
}

// One equation: the single shock is the whole residual, so its contribution is the data
// less the base, the base b^h times the last value before the range; with ADD the
// component is base plus contribution, the data itself. The range defaults to the fit's.
TEST_F(HistoryTest, OneEquationAndAdd) {
  const std::string listing = Run(
      "ALLOCATE 0 120\nSET Y 1 120 = 0.0\nSET Y 1 1 = 1.0\nSET Y 2 120 = 0.6*Y(T-1) + SIN(T*T)\n"
      "LINREG(DEF=E,NOPRINT) Y 2 120\n# Y{1}\nCOMPUTE B1 = %BETA(1)\n"
      "HISTORY(RESULTS=H) 1\n# E\nSET HB = H(1,1)\nSET HC = H(2,1)\n"
      "HISTORY(ADD,RESULTS=A) 1\n# E\nSET HA = A(2,1)\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_EQ(Integer("%FSTART"), 2);
  EXPECT_EQ(Integer("%FEND"), 120);
  const double b = Number("B1");
  double base = At("Y", 1);
  for (int t = 2; t <= 120; ++t) {
    base *= b;
    EXPECT_NEAR(At("HB", t), base, 1e-12) << t;
    EXPECT_NEAR(At("HC", t), At("Y", t) - base, 1e-10) << t;
    EXPECT_NEAR(At("HA", t), At("Y", t), 1e-10) << t;
  }
}

TEST_F(HistoryTest, WarningsAndRefusals) {
  // Without residuals the equation's shocks count as zero: the base is the whole path.
  std::string listing = Run(
      "ALLOCATE 0 50\nSET Y = SIN(T)\nEQUATION(VAR=4.0) E Y\n# Y{1}\nASSOCIATE E\n# 0.5\n"
      "HISTORY(FROM=5,TO=10,RESULTS=H) 1\n# E\nSET HC 5 10 = H(2,1)\n");
  EXPECT_NE(listing.find("Equation E has"), std::string::npos) << listing;  // warning 810
  for (int t = 5; t <= 10; ++t) EXPECT_EQ(At("HC", t), 0.0) << t;
  struct Case {
    const char* program;
    int64_t error;
  };
  const Case cases[] = {
      {"SET W = T\nEQUATION(IDENTITY) EI W\n# W{1}\nASSOCIATE EI\n# 1.0\n"
       "HISTORY(FROM=5,TO=10) 2\n# EI\n# E\n",
       msg::kTooFewEquations},
      {"FRML F Y = Y{1}*Y{1}\nGROUP MF F\nHISTORY(MODEL=MF,FROM=5,TO=10)\n", msg::kNeedsLinearEquations},
      {"HISTORY(FROM=5,TO=10) 2\n# E\n# E\n", msg::kDependentTwice},
      {"HISTORY(FROM=5,TO=10) 0\n# E\n", msg::kInvalidValue},
      {"HISTORY(FROM=10,TO=5) 1\n# E\n", msg::kRangeNotUsable},
      {"DECLARE VECT[STRING] L(3)\nHISTORY(FROM=5,TO=10,LABELS=L) 1\n# E\n", msg::kWrongDimensions},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.program), c.error) << c.program;
}

}  // namespace
}  // namespace zota::test
