// STEPS and UFORECAST run as programs: the range rules, static forecasts of a VAR against
// statsmodels' fitted values, the exact solution of a simultaneous block, the moving-average
// recursion, formula models (damping, criteria, overflow, missing values), single-equation
// forecasts with their standard errors, bootstrapped shocks, and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "forecast_test_support.h"

namespace zota::test {
namespace {

class StepsTest : public ForecastProgramTest {};

// An AR(1) with a known coefficient and variance over entries 1..200.
const char* const kAr1 =
    "ALLOCATE 0 200\nSET Y 1 200 = 0.0\nSET Y 1 1 = 1.0\nSET Y 2 200 = 0.5*Y(T-1) + SIN(T)\n"
    "EQUATION(VAR=4.0) E Y\n# Y{1}\nASSOCIATE E\n# 0.5\n";

TEST_F(StepsTest, RangeRules) {
  struct Case {
    const char* line;
    int64_t error, first, last;
  } cases[] = {
      {"STEPS(STEPS=4,FROM=100,TO=150) 1\n# E\n", 0, 100, 103},  // steps win over an end
      {"STEPS(FROM=100,TO=102) 1\n# E\n", 0, 100, 102},
      {"STEPS 1 3 100\n# E\n", 0, 100, 102},                     // steps and start parameters
      {"STEPS(FROM=100,TO=99) 1\n# E\n", 0, 100, 99},            // empty, allowed
      {"STEPS(FROM=100,TO=98) 1\n# E\n", msg::kRangeNotUsable, 0, 0},
      {"STEPS(STEPS=3) 1\n# E\n", msg::kMissingItem, 0, 0},      // no start, no regression
      {"STEPS(FROM=5) 1\n# E\n", msg::kMissingItem, 0, 0},       // no end
      {"STEPS(FROM=5,STEPS=2) 0\n# E\n", msg::kInvalidValue, 0, 0},
      {"STEPS(FROM=5,STEPS=2) 1\n# * YF\n", msg::kSupplementaryWithoutEquation, 0, 0},
      {"STEPS(FROM=5,STEPS=2) 2\n# E\n# E\n", msg::kDependentTwice, 0, 0},
      {"DECLARE EQUATION EU\nSTEPS(FROM=5,STEPS=2) 1\n# EU\n", msg::kEquationNotDefined, 0, 0},
  };
  for (const Case& c : cases) {
    Run(kAr1);
    Run("COMPUTE %FSTART = 0, %FEND = 0\n");
    EXPECT_EQ(ErrorOf(c.line), c.error) << c.line;
    if (c.error != 0) continue;
    EXPECT_EQ(Integer("%FSTART"), c.first) << c.line;
    EXPECT_EQ(Integer("%FEND"), c.last) << c.line;
  }
  // After a regression the start defaults to one past its end; ERRORS' mode starts at 1.
  Run(kAr1);
  Run("LINREG(NOPRINT) Y 2 150\n# Y{1}\nSTEPS(STEPS=2) 1\n# E\n");
  EXPECT_EQ(ErrorCode, 0);
  EXPECT_EQ(Integer("%FSTART"), 151);
  EXPECT_EQ(Integer("%FEND"), 152);
}

// Static forecasts of the VAR are statsmodels' fitted values; errors are the residuals.
TEST_F(StepsTest, VarStaticForecastsAreFittedValues) {
  LoadVar();
  const std::string listing = Run("STEPS(MODEL=VM,FROM=3,TO=202,RESULTS=SR,ERRORS=ER)\n"
                                  "SET F2 = SR(1,2)\nSET U3 = ER(3)\nSET X1 = SR(2,1)\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  for (int t = 3; t <= 202; ++t) {
    EXPECT_NEAR(At("F2", t), Ref("fit", 200 + t - 2), 1e-9) << t;
    EXPECT_NEAR(At("U3", t), At("R3", t), 1e-9) << t;
  }
  // ERRORS replaces RESULTS' second row, which is left unwritten.
  EXPECT_TRUE(IsMissing(At("X1", 10)));
}

// Past the end of the data the forecast and its error are NA, not values read beyond the
// series' storage.
TEST_F(StepsTest, BeyondTheDataIsMissing) {
  Run(kAr1);
  const std::string listing = Run("STEPS(FROM=199,TO=203) 1\n# E SF * SE\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_NEAR(At("SF", 201), 0.5 * At("Y", 200), 1e-12);
  EXPECT_TRUE(IsMissing(At("SE", 201)));
  EXPECT_TRUE(IsMissing(At("SF", 202)));
  EXPECT_TRUE(IsMissing(At("SE", 203)));
}

TEST_F(StepsTest, PrintShowsForecastsAndActuals) {
  Run(kAr1);
  const std::string listing = Run("STEPS(PRINT,FROM=2,TO=3) 1\n# E SF * SE\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_NE(listing.find("Entry"), std::string::npos) << listing;
  // One row of forecasts and one of actual values per entry.
  EXPECT_NEAR(At("SF", 2), 0.5, 1e-12);
  EXPECT_NEAR(At("SE", 2), At("Y", 2) - 0.5, 1e-12);
  EXPECT_NE(listing.find("0.5"), std::string::npos) << listing;
}

// y1 = 0.5 y2 + x, y2 = 0.2 y1 + z at lag 0: solved exactly, no iteration, no criterion.
TEST_F(StepsTest, SimultaneousBlockIsSolvedExactly) {
  Run("ALLOCATE 0 10\nSET X = T\nSET Z = T*T\nSET Y1 = 0\nSET Y2 = 0\n"
      "EQUATION E1 Y1\n# Y2 X\nASSOCIATE E1\n# 0.5 1.0\n"
      "EQUATION E2 Y2\n# Y1 Z\nASSOCIATE E2\n# 0.2 1.0\nGROUP M E1 E2\n"
      "COMPUTE %CVCRIT = 7.0\n");
  const std::string listing = Run("STEPS(MODEL=M,FROM=1,TO=10,RESULTS=SR)\nSET A = SR(1,1)\nSET B = SR(1,2)\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  for (int t = 1; t <= 10; ++t) {
    const double x = t, z = double(t) * t;
    EXPECT_NEAR(At("A", t), (x + 0.5 * z) / 0.9, 1e-12);
    EXPECT_NEAR(At("B", t), (z + 0.2 * x) / 0.9, 1e-12);
  }
  EXPECT_EQ(Number("%CVCRIT"), 7.0);
  // A singular block.
  Run("ASSOCIATE E2\n# 2.0 1.0\n");
  EXPECT_EQ(ErrorOf("STEPS(MODEL=M,FROM=1,TO=10)\n"), msg::kSingularModelBlock);
}

// y = c + a y{1} + m e{1}: each forecast uses the errors of the earlier entries and, at the
// start, the residual stored with the equation.
TEST_F(StepsTest, MovingAverageRecursion) {
  Run("ALLOCATE 0 30\nSET Y = COS(T)+0.1*T\nSET U = 0.01*T\n"
      "EQUATION(AR=1,MA=1,CON) E Y\nASSOCIATE(RES=U) E\n# 0.3 0.6 0.25\n");
  const std::string listing = Run("STEPS(FROM=10,TO=20) 1\n# E SF * SE\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  double e = 0.09;  // the stored residual at entry 9
  for (int t = 10; t <= 20; ++t) {
    const double f = 0.3 + 0.6 * At("Y", t - 1) + 0.25 * e;
    EXPECT_NEAR(At("SF", t), f, 1e-12) << t;
    e = At("Y", t) - f;
    EXPECT_NEAR(At("SE", t), e, 1e-12) << t;
  }
  // Without residuals the moving-average term cannot start.
  Run("EQUATION(AR=1,MA=1,CON) G Y\nASSOCIATE G\n# 0.3 0.6 0.25\n");
  EXPECT_EQ(ErrorOf("STEPS(FROM=10,TO=20) 1\n# G\n"), msg::kEquationNoResiduals);
}

// A formula model: Gauss-Seidel in place, the data restored, the reserved variables set.
TEST_F(StepsTest, FormulaModels) {
  Run("ALLOCATE 0 10\nSET X = T\nSET Y = 1.0\n");
  // An overflow at entry 3 keeps entries 1-2 (here 2), warns and puts the data back.
  std::string listing = Run("FRML F Y = %IF(T==3,1e101,0.5*Y{1}+X)\nGROUP M F\n"
                            "STEPS(MODEL=M,FROM=2,TO=5,RESULTS=SR)\nSET A = SR(1,1)\n");
  EXPECT_NE(listing.find("diverged"), std::string::npos) << listing;
  EXPECT_NEAR(At("A", 2), 2.5, 1e-12);
  EXPECT_TRUE(IsMissing(At("A", 3)));
  EXPECT_TRUE(IsMissing(Number("%CVCRIT")));
  EXPECT_EQ(Integer("%CONVERGED"), 0);
  for (int t = 1; t <= 10; ++t) EXPECT_EQ(At("Y", t), 1.0);
  // Two missing values warn once for the equation; the solution goes on.
  listing = Run("FRML G Y = %IF(T<=3,%NA,X)\nGROUP M2 G\nSTEPS(MODEL=M2,FROM=2,TO=5,RESULTS=SR2)\n"
                "SET B = SR2(1,1)\n");
  size_t first = listing.find("NA for Y");
  ASSERT_NE(first, std::string::npos) << listing;
  EXPECT_EQ(listing.find("NA for Y", first + 1), std::string::npos) << listing;
  EXPECT_EQ(At("B", 4), 4.0);
  EXPECT_EQ(Integer("%CONVERGED"), 1);
  // y = 0.5|y| + x iterates to 2x; written linearly it is solved directly, with the own
  // lag-0 coefficient taken from the diagonal (y = 0.5 y + x is y = 2x, not -2x).
  listing = Run("FRML H Y = 0.5*SQRT(Y*Y)+X\nGROUP M3 H\nSTEPS(MODEL=M3,FROM=2,TO=3,RESULTS=SR3,CVC=0,ITERS=200)\n"
                "SET C = SR3(1,1)\nFRML L Y = 0.5*Y+X\nGROUP ML L\nSTEPS(MODEL=ML,FROM=2,TO=3,RESULTS=SRL)\n"
                "SET D = SRL(1,1)\n");
  EXPECT_NEAR(At("C", 3), 6.0, 1e-8) << listing;
  EXPECT_NEAR(At("D", 3), 6.0, 1e-12) << listing;
  EXPECT_LE(Number("%CVCRIT"), 1e-10);
  // Too few passes: 1308, not converged; damping slows the iteration further.
  listing = Run("STEPS(MODEL=M3,FROM=2,TO=3,ITERS=3)\n");
  EXPECT_NE(listing.find("did not converge in 3"), std::string::npos) << listing;
  EXPECT_EQ(Integer("%CONVERGED"), 0);
  const double undamped = Number("%CVCRIT");
  Run("STEPS(MODEL=M3,FROM=2,TO=3,ITERS=3,DAM=0.005)\n");
  EXPECT_GT(Number("%CVCRIT"), undamped);
  const double damped = Number("%CVCRIT");
  Run("STEPS(MODEL=M3,FROM=2,TO=3,ITERS=3,DAM=0.01)\n");
  EXPECT_EQ(Number("%CVCRIT"), damped);  // 0.005 is raised to 0.01
  Run("STEPS(MODEL=M3,FROM=2,TO=3,ITERS=3,DAM=1.5)\n");
  EXPECT_EQ(Number("%CVCRIT"), undamped);  // above 1: no damping
}

class UForecastTest : public ForecastProgramTest {};

// Dynamic forecasts a^h y_T and standard errors sigma sqrt(1 + a^2 + ... + a^(2h)).
TEST_F(UForecastTest, Ar1ForecastsAndStandardErrors) {
  Run(kAr1);
  const std::string listing = Run("UFORECAST(EQUATION=E,FROM=201,STEPS=6,STDERRS=SD,PRINT) F\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_NE(listing.find("Entry"), std::string::npos);
  double f = At("Y", 200), sum = 0, power = 1;
  for (int h = 0; h < 6; ++h) {
    f *= 0.5;
    sum += power;
    power *= 0.25;
    EXPECT_NEAR(At("F", 201 + h), f, 1e-12) << h;
    EXPECT_NEAR(At("SD", 201 + h), 2.0 * std::sqrt(sum), 1e-12) << h;
  }
  // SIMULATE's draws do not leak into the standard errors.
  Run("SEED 7\nUFORECAST(EQUATION=E,FROM=201,STEPS=6,STDERRS=SD2,SIMULATE) F2\n");
  for (int h = 0; h < 6; ++h) EXPECT_NEAR(At("SD2", 201 + h), At("SD", 201 + h), 1e-12);
  EXPECT_GT(std::fabs(At("F2", 203) - At("F", 203)), 1e-6);
}

// STATIC without a range covers the range the last regression was fitted over.
TEST_F(UForecastTest, StaticCoversFittedRange) {
  Run(kAr1);
  const std::string listing =
      Run("LINREG(NOPRINT) Y 21 120 U\n# Y{1}\nUFORECAST(STATIC,ERRORS=EU) F\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_EQ(Integer("%FSTART"), 21);
  EXPECT_EQ(Integer("%FEND"), 120);
  for (int t = 21; t <= 120; ++t) EXPECT_NEAR(At("EU", t), At("U", t), 1e-9) << t;
  // No option and no range after the regression: starts after it, needs an end.
  EXPECT_EQ(ErrorOf("UFORECAST F\n"), msg::kMissingItem);
  Run("UFORECAST(STEPS=3) F\n");
  EXPECT_EQ(Integer("%FSTART"), 121);
}

// Bootstrapped shocks are residuals of the fitted range; SEED repeats them.
TEST_F(UForecastTest, BootstrapDrawsFittedResiduals) {
  Run(kAr1);
  Run("SET U = 1000+T\nEQUATION(VAR=4.0) B Y\n# Y{1}\nASSOCIATE(RES=U) B\n# 0.5\n");
  Run("SET U 1 200 = %NA\nSET U 11 20 = 1000+T\nASSOCIATE(RES=U) B\n# 0.5\n");
  const std::string listing = Run("SEED 3\nUFORECAST(EQUATION=B,FROM=201,STEPS=20,BOOTSTRAP,SIMULATE) F\n"
                                  "SEED 3\nUFORECAST(EQUATION=B,FROM=201,STEPS=20,BOOTSTRAP) G\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  double previous = At("Y", 200);
  for (int t = 201; t <= 220; ++t) {
    const double shock = At("F", t) - 0.5 * previous;
    EXPECT_GE(shock, 1011 - 1e-6);
    EXPECT_LE(shock, 1020 + 1e-6);
    EXPECT_NEAR(shock, std::round(shock), 1e-6);
    EXPECT_EQ(At("F", t), At("G", t));
    previous = At("F", t);
  }
}

}  // namespace
}  // namespace zota::test
