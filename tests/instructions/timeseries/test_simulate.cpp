// SIMULATE run as programs: with a zero factor the path is the VAR's forecast
// (statsmodels), one SEED gives one path, a card's covariance column picks its row and
// column of CV, identities draw nothing, ACC cumulates, and the factor refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "forecast_test_support.h"

namespace zota::test {
namespace {

class SimulateTest : public ForecastProgramTest {};

TEST_F(SimulateTest, ZeroFactorGivesTheForecast) {
  LoadVar();
  const std::string listing =
      Run("DECLARE RECTANGULAR FZ(3,3)\nCOMPUTE FZ = %CONST(0.0)\n"
          "SIMULATE(MODEL=VM,FROM=203,STEPS=8,FACTOR=FZ,RESULTS=SV)\nSET A 203 210 = SV(1)\nSET C 203 210 = SV(3)\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  for (int h = 0; h < 8; ++h) {
    EXPECT_NEAR(At("A", 203 + h), Ref("fcst", h + 1), 1e-9) << h;
    EXPECT_NEAR(At("C", 203 + h), Ref("fcst", 16 + h + 1), 1e-9) << h;
  }
  EXPECT_EQ(Integer("%FSTART"), 203);
  EXPECT_EQ(Integer("%FEND"), 210);
  // With the model's covariance the path moves away from the forecast.
  Run("SEED 11\nSIMULATE(MODEL=VM,FROM=203,STEPS=8,RESULTS=SW)\nSET B 203 210 = SW(1)\n");
  EXPECT_GT(std::fabs(At("B", 205) - At("A", 205)), 1e-6);
}

const char* const kNoise =
    "ALLOCATE 0 50\nSET Y = 0\nSET W = 0\n"
    "EQUATION(VAR=4.0) EY Y\n# Y{1}\nASSOCIATE EY\n# 0.0\n"
    "EQUATION(VAR=1.0) EW W\n# W{1}\nASSOCIATE EW\n# 1.0\n"
    "DECLARE SYMMETRIC CV\nCOMPUTE CV = ||4.0|0.0,100.0||\n";

TEST_F(SimulateTest, DrawsFollowSeedAndCovarianceColumn) {
  Run(kNoise);
  std::string listing = Run("SEED 5\nSIMULATE(CV=CV,FROM=2,STEPS=20) 2\n# EY S1 * 1\n# EW W1 * 2\n"
                            "SEED 5\nSIMULATE(CV=CV,FROM=2,STEPS=20) 2\n# EY S2 * 2\n# EW W2 * 1\n"
                            "SEED 5\nSIMULATE(FROM=2,STEPS=20) 2\n# EY S3\n# EW W3\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  for (int t = 2; t <= 21; ++t) {
    EXPECT_NEAR(At("S2", t), 5.0 * At("S1", t), 1e-9) << t;  // sd 10 against sd 2
    EXPECT_EQ(At("S3", t), At("S1", t)) << t;                 // the equation's own variance
  }
  // ACC: the simulated values of the cumulated equation are a running sum.
  Run("SEED 5\nSIMULATE(CV=CV,FROM=2,STEPS=20,ACC=||1||) 2\n# EY S4\n# EW\n");
  double sum = 0;
  for (int t = 2; t <= 21; ++t) EXPECT_NEAR(At("S4", t), sum += At("S1", t), 1e-9);
  // A random walk W = W{1} + e with e of the second column: the path's differences are it.
  Run("SET W 1 1 = 3.0\nSEED 9\nSIMULATE(FROM=2,STEPS=5,PRINT) 1\n# EW S5\n");
  EXPECT_NE(At("S5", 2), 3.0);
  // An identity draws nothing: the deterministic solution.
  Run("EQUATION(IDENTITY) EI W\n# W{1}\nASSOCIATE EI\n# 1.0\nSIMULATE(FROM=2,STEPS=5) 1\n# EI S6\n");
  EXPECT_EQ(ErrorCode, 0);
  EXPECT_EQ(At("S6", 6), 3.0);
}

// A formula model: solved in place by passes; a variable without data starts from 0, which
// TRA reports.
TEST_F(SimulateTest, FormulaModel) {
  Run(kNoise);
  std::string listing = Run("SET V = %NA\nFRML FV V = 0.5*SQRT(V{1}*V{1}+1.0)+W\nGROUP MV FV\n"
                            "SIMULATE(MODEL=MV,FROM=2,STEPS=3,TRA,RESULTS=SV,CV=||0.0||)\nSET A 2 4 = SV(1)\n");
  EXPECT_NE(listing.find("No starting value for V"), std::string::npos) << listing;
  EXPECT_TRUE(IsMissing(At("A", 2)));  // V{1} has no value at the start
  EXPECT_EQ(Integer("%CONVERGED"), 1);
  listing = Run("SET V 1 1 = 0.0\nSIMULATE(MODEL=MV,FROM=2,STEPS=3,RESULTS=SV,CV=||0.0||)\nSET A 2 4 = SV(1)\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_NEAR(At("A", 2), 0.5, 1e-12);
  EXPECT_NEAR(At("A", 3), 0.5 * std::sqrt(1.25), 1e-12);
  EXPECT_TRUE(IsMissing(At("V", 2)));  // the data are back
}

TEST_F(SimulateTest, Refusals) {
  Run(kNoise);
  struct Case {
    const char* program;
    int64_t error;
  } cases[] = {
      {"SIMULATE(CV=CV,FROM=1,STEPS=3) 2\n# EY\n# EW * * 3\n", msg::kValueOutOfRange},
      {"SIMULATE(FACTOR=||1.0||,FROM=1,STEPS=3) 2\n# EY\n# EW\n", msg::kCountMismatch},
      {"DECLARE SYMMETRIC C1\nSIMULATE(CV=C1,FROM=1,STEPS=3) 1\n# EY\n", msg::kArrayNotDimensioned},
      {"SIMULATE(FROM=1) 1\n# EY\n", msg::kMissingItem},
      {"EQUATION(IDENTITY) EI W\n# W{1}\nASSOCIATE EI\n# 1.0\nSIMULATE(FROM=2,STEPS=5) 2\n# EI\n# EY\n",
       msg::kTooFewEquations},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.program), c.error) << c.program;
}

}  // namespace
}  // namespace zota::test
