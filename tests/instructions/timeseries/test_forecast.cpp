// FORECAST run as programs: the VAR's forecasts and standard errors against statsmodels, a
// two-equation model against STEPS and the recursion by hand, a BOXJENK equation against
// UFORECAST, the options that place, skip, accumulate and shock the forecasts, and the
// refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "forecast_test_support.h"

namespace zota::test {
namespace {

class ForecastTest : public ForecastProgramTest {};

// An AR(1) with a known coefficient and variance over entries 1..200.
const char* const kAr1 =
    "ALLOCATE 0 200\nSET Y 1 200 = 0.0\nSET Y 1 1 = 1.0\nSET Y 2 200 = 0.5*Y(T-1) + SIN(T)\n"
    "EQUATION(VAR=4.0) E Y\n# Y{1}\nASSOCIATE E\n# 0.5\n";

// Eight steps past the data are statsmodels' forecasts; STDERRS are the roots of
// diag(sum Phi_j Sigma Phi_j') under U'U/T; the table lists the forecasts.
TEST_F(ForecastTest, VarForecastsAndStandardErrors) {
  LoadVar();
  const std::string listing = Run(
      "FORECAST(MODEL=VM,FROM=203,STEPS=8,RESULTS=FV,STDERRS=SD,PRINT)\n"
      "SET F1 203 210 = FV(1)\nSET F3 203 210 = FV(3)\nSET S1 203 210 = SD(1)\nSET S3 203 210 = SD(3)\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_EQ(Integer("%FSTART"), 203);
  EXPECT_EQ(Integer("%FEND"), 210);
  EXPECT_NE(listing.find("Entry"), std::string::npos) << listing;
  EXPECT_NE(listing.find("DI"), std::string::npos) << listing;
  for (int h = 0; h < 8; ++h) {
    EXPECT_NEAR(At("F1", 203 + h), Ref("fcst", h + 1), 1e-9) << h;
    EXPECT_NEAR(At("F3", 203 + h), Ref("fcst", 16 + h + 1), 1e-9) << h;
    EXPECT_NEAR(At("S1", 203 + h), Ref("fse", h + 1), 1e-9) << h;
    EXPECT_NEAR(At("S3", 203 + h), Ref("fse", 20 + h + 1), 1e-9) << h;
  }
  EXPECT_NEAR(At("S3", 210), 4.63338609066825, 1e-9);
  // Static forecasts over the sample are STEPS' (statsmodels' fitted values), the errors
  // the residuals.
  const std::string in = Run("FORECAST(MODEL=VM,STATIC,FROM=3,TO=202,RESULTS=SV,ERRORS=EV)\n"
                             "SET G2 = SV(2)\nSET U3 = EV(3)\n");
  ASSERT_EQ(ErrorCode, 0) << in;
  for (int t = 3; t <= 202; ++t) {
    EXPECT_NEAR(At("G2", t), Ref("fit", 200 + t - 2), 1e-9) << t;
    EXPECT_NEAR(At("U3", t), At("R3", t), 1e-9) << t;
  }
}

// X = a + b X{1} + c Y{1}, Y = d + e X + f Y{1}: the second equation takes the first's
// forecast of the same entry.
const char* const kTwoEquations =
    "ALLOCATE 0 100\nSET X = SIN(0.7*T) + 0.3*COS(T*T)\nSET Y = COS(0.3*T) + 0.2*X + 0.1*SIN(T*T)\n"
    "LINREG(DEF=EX,NOPRINT) X 2 100\n# CONSTANT X{1} Y{1}\nCOMPUTE BX = %BETA\n"
    "LINREG(DEF=EY,NOPRINT) Y 2 100\n# CONSTANT X Y{1}\nCOMPUTE BY = %BETA\n"
    "GROUP M2 EX EY\n";

TEST_F(ForecastTest, TwoEquationModelIsTheRecursionAndSteps) {
  Run(kTwoEquations);
  ASSERT_EQ(ErrorCode, 0);
  const std::string listing = Run(
      "FORECAST(MODEL=M2,FROM=101,STEPS=6,RESULTS=FM)\nSET MX 101 106 = FM(1)\nSET MY 101 106 = FM(2)\n"
      "STEPS(MODEL=M2,FROM=101,TO=101,RESULTS=SR)\nSET SX 101 101 = SR(1,1)\nSET SY 101 101 = SR(1,2)\n"
      "FORECAST(FROM=101,STEPS=6) 2\n# EX CX\n# EY CY 1\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  const std::vector<double> bx = Vector("BX"), by = Vector("BY");
  ASSERT_EQ(bx.size(), 3u);
  ASSERT_EQ(by.size(), 3u);
  double x = At("X", 100), y = At("Y", 100);
  for (int t = 101; t <= 106; ++t) {
    const double nx = bx[0] + bx[1] * x + bx[2] * y;
    const double ny = by[0] + by[1] * nx + by[2] * y;
    x = nx;
    y = ny;
    EXPECT_NEAR(At("MX", t), x, 1e-12) << t;
    EXPECT_NEAR(At("MY", t), y, 1e-12) << t;
    EXPECT_NEAR(At("CX", t), x, 1e-12) << t;
    // The card's entry field stores entry t at t - 100.
    EXPECT_NEAR(At("CY", t - 100), y, 1e-12) << t;
  }
  EXPECT_TRUE(IsMissing(At("CY", 101)));
  EXPECT_NEAR(At("SX", 101), At("MX", 101), 1e-12);
  EXPECT_NEAR(At("SY", 101), At("MY", 101), 1e-12);
}

// An ARMA(1,1) with a constant estimated by BOXJENK: its moving-average term reads the
// residuals, forecasts and standard errors are UFORECAST's.
TEST_F(ForecastTest, BoxJenkinsEquationIsUForecast) {
  const std::string fit = Run(
      "ALLOCATE 0 220\nSET U = SIN(T*T)\nSET W 1 1 = 0.0\nSET W 2 200 = 1 + 0.6*W(T-1) + U + 0.4*U(T-1)\n"
      "BOXJENK(AR=1,MA=1,CONSTANT,DEFINE=EA,NOPRINT) W 2 200\nGROUP MA EA\n"
      "UFORECAST(EQUATION=EA,FROM=201,STEPS=12,STDERRS=USE) UF\n"
      "FORECAST(FROM=201,STEPS=12,STDERRS=FS) 1\n# EA FF\nSET FSE 201 212 = FS(1)\n"
      "FORECAST(MODEL=MA,FROM=201,STEPS=12,RESULTS=MR)\nSET MF 201 212 = MR(1)\n");
  ASSERT_EQ(ErrorCode, 0) << fit;
  for (int t = 201; t <= 212; ++t) {
    ASSERT_FALSE(IsMissing(At("UF", t))) << t;
    EXPECT_NEAR(At("FF", t), At("UF", t), 1e-12) << t;
    EXPECT_NEAR(At("MF", t), At("UF", t), 1e-12) << t;
    EXPECT_NEAR(At("FSE", t), At("USE", t), 1e-12) << t;
  }
  EXPECT_GT(std::fabs(At("UF", 202) - At("UF", 201)), 1e-6);
  // Static forecasts carry each entry's error to the next through the moving-average term,
  // as STEPS does.
  const std::string in = Run("FORECAST(STATIC,FROM=150,TO=200) 1\n# EA SF\nSTEPS(FROM=150,TO=200) 1\n# EA ST\n");
  ASSERT_EQ(ErrorCode, 0) << in;
  for (int t = 150; t <= 200; ++t) {
    ASSERT_FALSE(IsMissing(At("ST", t))) << t;
    EXPECT_NEAR(At("SF", t), At("ST", t), 1e-12) << t;
  }
}

// Where the forecasts go: SKI leaves leading entries unwritten, ERRORS needs STATIC, ACC
// accumulates listed equations (and their standard errors), SHO and PAT shock them.
TEST_F(ForecastTest, TargetsSkipsAccumulationAndShocks) {
  Run(kAr1);
  const char* const programs[] = {
      "FORECAST(FROM=201,STEPS=5,SKI=2) 1\n# E FK\n"
      "FORECAST(FROM=201,STEPS=5,SKI=9) 1\n# E FN\n"
      "FORECAST(FROM=201,STEPS=5,SKI=-1) 1\n# E FS\n"
      "DECLARE VECTOR[SERIES] ED(1)\nSET ED(1) 101 105 = 7.0\nFORECAST(FROM=101,STEPS=5,ERRORS=ED) 1\n# E\nSET D1 101 105 = ED(1)\n"
      "FORECAST(FROM=101,STEPS=5,STATIC,ERRORS=ES) 1\n# E\nSET S1 101 105 = ES(1)\n",
      "FORECAST(FROM=201,STEPS=5,ACC=||1,7||,STDERRS=SA) 1\n# E FA\nSET SA1 201 205 = SA(1)\n"
      "FORECAST(FROM=201,STEPS=5,SHO=||3.0||) 1\n# E FH\n"
      "SET P 201 205 = 1.0\nFORECAST(FROM=201,STEPS=5,PAT) 1\n# E FP\n# P\n"};
  for (const char* program : programs) {
    const std::string listing = Run(program);
    ASSERT_EQ(ErrorCode, 0) << listing;
  }
  double f = At("Y", 200), sum = 0, shocked = At("Y", 200), path = At("Y", 200);
  double response = 2.0, accumulated = 0, squares = 0;
  for (int t = 201; t <= 205; ++t) {
    f *= 0.5;
    sum += f;
    shocked = 0.5 * shocked + (t == 201 ? 3.0 : 0.0);
    path = 0.5 * path + 1.0;
    accumulated += response;
    squares += accumulated * accumulated;
    response *= 0.5;
    if (t < 203) EXPECT_TRUE(IsMissing(At("FK", t))) << t;
    else EXPECT_NEAR(At("FK", t), f, 1e-12) << t;
    EXPECT_TRUE(IsMissing(At("FN", t))) << t;
    EXPECT_NEAR(At("FS", t), f, 1e-12) << t;
    EXPECT_NEAR(At("FA", t), sum, 1e-12) << t;
    EXPECT_NEAR(At("SA1", t), std::sqrt(squares), 1e-12) << t;
    EXPECT_NEAR(At("FH", t), shocked, 1e-12) << t;
    EXPECT_NEAR(At("FP", t), path, 1e-12) << t;
  }
  for (int t = 101; t <= 105; ++t) {
    EXPECT_EQ(At("D1", t), 7.0) << t;  // ERRORS without STATIC writes nothing
    EXPECT_NEAR(At("S1", t), At("Y", t) - 0.5 * At("Y", t - 1), 1e-12) << t;
  }
}

TEST_F(ForecastTest, RangeRulesAndRefusals) {
  struct Case {
    const char* line;
    int64_t error, first, last;
  } cases[] = {
      {"FORECAST(STEPS=4,FROM=100,TO=150) 1\n# E\n", 0, 100, 103},  // steps win over an end
      {"FORECAST(FROM=100,TO=102) 1\n# E\n", 0, 100, 102},
      {"FORECAST 1 3 100\n# E\n", 0, 100, 102},  // steps and start parameters
      {"FORECAST(FROM=100,TO=98) 1\n# E\n", msg::kRangeNotUsable, 0, 0},
      {"FORECAST(STEPS=3) 1\n# E\n", msg::kMissingItem, 0, 0},
      {"FORECAST(FROM=5) 1\n# E\n", msg::kMissingItem, 0, 0},
      {"FORECAST(FROM=5,STEPS=2) 0\n# E\n", msg::kInvalidValue, 0, 0},
      {"FORECAST(FROM=5,STEPS=2) 1\n# * YF\n", msg::kSupplementaryWithoutEquation, 0, 0},
      {"FORECAST(FROM=5,STEPS=2) 4\n# E\n# EI\n# EV\n# E\n", msg::kDependentTwice, 0, 0},
      // An identity before the last behavioural equation: fine, except for STDERRS.
      {"FORECAST(FROM=5,STEPS=2) 2\n# EI\n# E\n", 0, 5, 6},
      {"FORECAST(FROM=5,STEPS=2,STDERRS=SD) 2\n# EI\n# E\n", msg::kTooFewEquations, 0, 0},
      // Standard errors come from the linear form, which a nonlinear formula lacks.
      {"FRML FN Y = EXP(0.1*Y{1})\nGROUP MN FN\nFORECAST(MODEL=MN,FROM=5,STEPS=2,STDERRS=SD)\n",
       msg::kNeedsLinearEquations, 0, 0},
  };
  for (const Case& c : cases) {
    Run(kAr1);
    Run("SET W = T\nSET V = T\nEQUATION(IDENTITY) EI W\n# W{1}\nASSOCIATE EI\n# 1.0\n"
        "EQUATION EV V\n# V{1}\nASSOCIATE EV\n# 0.9\nCOMPUTE %FSTART = 0, %FEND = 0\n");
    EXPECT_EQ(ErrorOf(c.line), c.error) << c.line;
    if (c.error != 0) continue;
    EXPECT_EQ(Integer("%FSTART"), c.first) << c.line;
    EXPECT_EQ(Integer("%FEND"), c.last) << c.line;
  }
  // After a regression the start defaults to one past its end.
  Run(kAr1);
  Run("LINREG(NOPRINT) Y 2 150\n# Y{1}\nFORECAST(STEPS=2) 1\n# E\n");
  EXPECT_EQ(ErrorCode, 0);
  EXPECT_EQ(Integer("%FSTART"), 151);
  EXPECT_EQ(Integer("%FEND"), 152);
}

}  // namespace
}  // namespace zota::test
