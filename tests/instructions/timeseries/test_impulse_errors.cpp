// IMPULSE and ERRORS run as programs: a VAR(2)'s orthogonalised responses, variance shares
// and forecast standard errors against statsmodels, the closed forms of small models, the
// choice of shocks (factor columns, COLUMN, SHO, PAT, MATRIX), cumulation, and refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "forecast_test_support.h"

namespace zota::test {
namespace {

class ResponseTest : public ForecastProgramTest {};

TEST_F(ResponseTest, VarMatchesStatsmodels) {
  LoadVar();
  std::string listing = Run("IMPULSE(MODEL=VM,STEPS=10,FLA=FL,NOPRINT)\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  const std::vector<double> fl = Vector("FL");
  ASSERT_EQ(fl.size(), 90u);
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      for (int s = 0; s < 10; ++s) {
        const double got = fl[size_t(j * 3 + i + s * 9)];
        EXPECT_NEAR(got, Ref("irf", j * 30 + i * 10 + s + 1), 1e-9) << j << i << s;
        // Step 1: the Cholesky factor, zero above its diagonal.
        if (s == 0 && j > i) {
          EXPECT_EQ(got, 0.0);
        }
      }
  listing = Run("ERRORS(MODEL=VM,STEPS=10,SAV=SV,STDERRS=SD,NOPRINT)\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  for (int i = 0; i < 3; ++i) {
    Run(("DECLARE RECTANGULAR SVI\nCOMPUTE SVI = SV(" + std::to_string(i + 1) + ")\nSET SDI = SD(" +
         std::to_string(i + 1) + ")\n").c_str());
    const std::vector<double> sv = Vector("SVI");
    ASSERT_EQ(sv.size(), 30u);
    for (int s = 0; s < 10; ++s) {
      double total = 0;
      for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(sv[size_t(s + k * 10)], Ref("fevd", i * 30 + k * 10 + s + 1), 1e-9) << i << k << s;
        total += sv[size_t(s + k * 10)];
      }
      EXPECT_NEAR(total, 1.0, 1e-12);
      EXPECT_NEAR(At("SDI", s + 1), Ref("fse", i * 10 + s + 1), 1e-9) << i << s;
    }
  }
  // The printed tables: responses per shock, decompositions in percent.
  listing = Run("IMPULSE(MODEL=VM,STEPS=2)\nERRORS(MODEL=VM,STEPS=2)\n");
  EXPECT_NE(listing.find("Responses to Shock in DC"), std::string::npos) << listing;
  EXPECT_NE(listing.find("Decomposition of Variance for Series DI"), std::string::npos) << listing;
  EXPECT_NE(listing.find("Std Error"), std::string::npos);
  EXPECT_NE(listing.find("100.000"), std::string::npos) << listing;
}

// y = a y{1} with variance s^2, and a second equation without dynamics.
const char* const kSmall =
    "ALLOCATE 0 50\nSET Y = 0\nSET Z = 0\nSET D = 0\n"
    "EQUATION(VAR=4.0) EY Y\n# Y{1}\nASSOCIATE EY\n# 0.5\n"
    "EQUATION(VAR=9.0) EZ Z\n# Z{1}\nASSOCIATE EZ\n# 0.3\n"
    "EQUATION(VAR=1.0) ED D\n# D{1}\nASSOCIATE ED\n# 0.5\n"
    "DECLARE SYMMETRIC CV\nCOMPUTE CV = ||4.0|0.0,9.0||\n";

TEST_F(ResponseTest, ClosedForms) {
  Run(kSmall);
  // One equation: sigma a^s, shares of 100 and SE sigma sqrt(1 + a^2 + ...); with PRINT on
  // and no CV nothing is printed.
  std::string listing = Run("IMPULSE(NOPRINT) 1 4\n# EY RY\nERRORS 1 4\n# EY SY\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_EQ(listing.find("Decomposition"), std::string::npos) << listing;
  double sum = 0;
  for (int s = 1; s <= 4; ++s) {
    const double r = 2.0 * std::pow(0.5, s - 1);
    sum += r * r;
    EXPECT_NEAR(At("RY", s), r, 1e-12);
    EXPECT_NEAR(At("SY", s), std::sqrt(sum), 1e-12);
  }
  EXPECT_EQ(Integer("%FSTART"), 1);
  EXPECT_EQ(Integer("%FEND"), 4);
  // Diagonal CV, no links: own shares of 100 at every horizon.
  listing = Run("ERRORS(CV=CV,RESULTS=SH,NOPRINT) 2 5\n# EY\n# EZ\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  Run("SET S11 = SH(1,1)\nSET S12 = SH(1,2)\nSET S22 = SH(2,2)\n");
  for (int h = 1; h <= 5; ++h) {
    EXPECT_EQ(At("S11", h), 1.0);
    EXPECT_EQ(At("S12", h), 0.0);
    EXPECT_EQ(At("S22", h), 1.0);
  }
  // LAB names the shocks in both reports; IMP prints the responses too.
  listing = Run("DECLARE VECTOR[STRING] LB(2)\nCOMPUTE LB(1) = \"supply\", LB(2) = \"demand\"\n"
                "IMPULSE(STEPS=2,LAB=LB) 2\n# EY\n# EZ\nERRORS(STEPS=2,LAB=LB,IMP) 2\n# EY\n# EZ\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_NE(listing.find("Responses to Shock in demand"), std::string::npos) << listing;
  const size_t shares = listing.find("Decomposition of Variance for Series Y");
  ASSERT_NE(shares, std::string::npos) << listing;
  EXPECT_NE(listing.find("supply", shares), std::string::npos);
  EXPECT_NE(listing.find("Responses to Shock in supply"), listing.rfind("Responses to Shock in supply"));
  EXPECT_EQ(ErrorOf("DECLARE VECTOR[STRING] L3(3)\nIMPULSE(STEPS=2,LAB=L3) 2\n# EY\n# EZ\n"),
            msg::kWrongDimensions);
  // RESULTS: equations x shocks series of responses.
  listing = Run("IMPULSE(CV=CV,RESULTS=IR,NOPRINT) 2 3\n# EY\n# EZ\nSET I21 = IR(2,1)\nSET I22 = IR(2,2)\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_EQ(At("I21", 2), 0.0);
  EXPECT_NEAR(At("I22", 3), 3.0 * 0.09, 1e-12);
  // COLUMN=2: one table, the responses to the second shock only.
  listing = Run("IMPULSE(CV=CV,COLUMN=2) 2 3\n# EY AY\n# EZ AZ\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_EQ(listing.find("Responses to Shock"), std::string::npos) << listing;
  EXPECT_EQ(At("AY", 1), 0.0);
  EXPECT_NEAR(At("AZ", 2), 0.9, 1e-12);
  // ACC on a differenced equation gives the level: 1, 1.5, 1.75.
  Run("IMPULSE(NOPRINT,ACC=||1||) 1 3\n# ED AD\n");
  EXPECT_NEAR(At("AD", 3), 1.75, 1e-12);
  Run("ERRORS(NOPRINT,ACC=||1||) 1 3\n# ED SD\n");
  EXPECT_NEAR(At("SD", 2), std::sqrt(1 + 1.5 * 1.5), 1e-12);
}

TEST_F(ResponseTest, GivenShocks) {
  Run(kSmall);
  // SHO as a row or a column vector: one set of responses, no factor.
  for (const char* shocks : {"||1.0,2.0||", "||1.0|2.0||"}) {
    const std::string listing = Run((std::string("IMPULSE(NOPRINT,SHO=") + shocks + ") 2 2\n# EY AY\n# EZ AZ\n").c_str());
    ASSERT_EQ(ErrorCode, 0) << listing;
    EXPECT_EQ(At("AY", 1), 1.0);
    EXPECT_NEAR(At("AZ", 2), 0.6, 1e-12);
  }
  EXPECT_EQ(ErrorOf("IMPULSE(NOPRINT,SHO=||1.0,2.0,3.0||) 2 2\n# EY\n# EZ\n"), msg::kWrongDimensions);
  // PAT listing fewer series than equations leaves the rest unshocked.
  Run("SET P = T\nIMPULSE(NOPRINT,PAT) 2 3\n# EY AY\n# EZ AZ\n# P\n");
  EXPECT_EQ(ErrorCode, 0);
  EXPECT_NEAR(At("AY", 2), 0.5 * 1 + 2, 1e-12);
  EXPECT_EQ(At("AZ", 3), 0.0);
  // MATRIX: shocks by step; several columns still make one table.
  const std::string listing = Run("IMPULSE(MATRIX=||1.0,0.0,5.0|0.0,1.0,5.0||) 2 2\n# EY AY\n# EZ AZ\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_EQ(listing.find("Responses to Shock"), std::string::npos) << listing;
  EXPECT_NEAR(At("AZ", 2), 1.0, 1e-12);
  EXPECT_NEAR(At("AY", 2), 0.5, 1e-12);
  EXPECT_EQ(ErrorOf("IMPULSE(MATRIX=||1.0||) 2 2\n# EY\n# EZ\n"), msg::kCountMismatch);
}

TEST_F(ResponseTest, Refusals) {
  Run(kSmall);
  struct Case {
    const char* program;
    int64_t error;
  } cases[] = {
      {"IMPULSE(CV=CV,COLUMN=3) 2 3\n# EY\n# EZ\n", msg::kValueOutOfRange},
      {"IMPULSE(FACTOR=||1.0||) 2 3\n# EY\n# EZ\n", msg::kCountMismatch},
      // A card's covariance column beyond the factor, on an equation other than the first.
      {"IMPULSE(FACTOR=||1.0,0.0|0.0,1.0||) 2 3\n# EY * * 1\n# EZ * * 3\n", msg::kValueOutOfRange},
      {"ERRORS(CV=||1.0||) 2 3\n# EY\n# EZ\n", msg::kWrongDimensions},
      {"IMPULSE 1\n# EY\n", msg::kMissingItem},
      {"FRML F Y = Y{1}*Y{1}\nGROUP MF F\nIMPULSE(MODEL=MF,STEPS=3)\n", msg::kNeedsLinearEquations},
      {"FRML F Y = Y{1}*Y{1}\nGROUP MF F\nERRORS(MODEL=MF,STEPS=3)\n", msg::kNeedsLinearEquations},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.program), c.error) << c.program;
}

}  // namespace
}  // namespace zota::test
