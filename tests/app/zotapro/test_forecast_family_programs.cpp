// Systems, forecasts and decompositions run through "zotapro RUN" on degenerate input: a fit
// with no degrees of freedom, covariances that are indefinite, singular or zero, a factor
// that cannot rebuild the residuals, models defined one after another, KFSET after
// END(SYSTEM) and forecasts that run past their exogenous data. Every refusal or warning
// is checked with the numbers that show the result is the right one; reference values
// (least squares by numpy) in reference/time_series_trust_reference.py.
#include <gtest/gtest.h>

#include <string>

#include "batch_run_support.h"
#include "data_program_support.h"
#include "tests/test_paths.h"

namespace zota {
namespace {

using Case = testing::BatchCase;

const std::string kMacro = "OPEN DATA \"" + zota::TestSourceDir() + "/tests/instructions/timeseries/data/macro_growth.csv\"\n"
                           "DATA(FORMAT=CSV,ORG=COLUMNS) 1 202 DG DC DI\n";

// A VAR of the three growth rates with a constant, into model M.
std::string Var(int lags) {
  return kMacro + "SYSTEM(MODEL=M)\nVARIABLES DG DC DI\nLAGS 1 TO " + std::to_string(lags) +
         "\nDETERM CONSTANT\nEND(SYSTEM)\n";
}

TEST(ForecastFamilyPrograms, FitsWithoutDegreesOfFreedomAreRefused) {
  const Case cases[] = {
      // 13 regressors an equation on 10 entries: an exact fit, once printed with a log
      // likelihood of 845 and standard errors of 1e-13.
      {"fewer entries than coefficients", Var(4) + "ZEZOROTE(MODEL=M) 5 14\n", 1,
       {"## 10 usable entries for 13 coefficients an equation"}},
      {"as many", Var(4) + "ZEZOROTE(MODEL=M) 5 17\n", 1, {"## 13 usable entries for 13 coefficients"}},
      {"one more fits", Var(4) + "ZEZOROTE(MODEL=M,NOPRINT) 5 18\nDISPLAY \"N\" %NOBS\n", 0, {"N 14"}},
  };
  for (const Case& c : cases) testing::CheckBatchCase(c);
}

TEST(ForecastFamilyPrograms, CovarianceFactorsAreRefusedOrWarnedByRank) {
  const std::string fit = Var(2) + "ZEZOROTE(MODEL=M,NOPRINT) 3 202\n";
  const Case cases[] = {
      // Indefinite (eigenvalues 3, 1, -1): once factored into F with FF' != CV and a second
      // shock of zeros.
      {"an indefinite CV", fit + "COMPUTE CV=||1|2,1|0,0,1||\nIMPULSE(MODEL=M,CV=CV,STEPS=3,NOPRINT)\n", 1,
       {"## The covariance matrix CV is not positive semidefinite"}},
      // Rank 2: the factor's columns still rebuild CV; responses to the third shock are 0.
      {"a semidefinite CV", fit + "COMPUTE CV=||1|1,1|0,0,2||\n"
                                  "IMPULSE(MODEL=M,CV=CV,STEPS=3,FLA=FL,NOPRINT)\n"
                                  "DISPLAY \"R\" FL(1,1) FL(2,1) FL(3,1) FL(5,1) FL(7,1)\n",
       0, {"## The covariance matrix CV has rank 2 of 3: 1 of its orthogonal shocks are zero",
           "R 1.00000 1.00000 0.00000 0.00000 0.00000"}},
      {"a zero CV for IMPULSE", fit + "COMPUTE Z=||0|0,0|0,0,0||\n"
                                      "IMPULSE(MODEL=M,CV=Z,STEPS=3,NOPRINT)\n",
       1, {"## The covariance of the shocks is zero: IMPULSE would show only zeros"}},
      {"and for ERRORS", fit + "COMPUTE Z=||0|0,0|0,0,0||\n"
                               "ERRORS(MODEL=M,CV=Z,STEPS=3,NOPRINT)\n",
       1, {"## The covariance of the shocks is zero: ERRORS would show only zeros"}},
      // Residuals that are exactly 0 give variance 0: no standard error to report.
      {"zero variances for FORECAST's standard errors",
       "ALLOCATE 20\nSET Y = 5.0\nLINREG(DEFINE=E,NOPRINT) Y 2 20\n# CONSTANT\n"
       "FORECAST(STDERRS=SE) 1 3 21\n# E F\n",
       1, {"## The covariance of the shocks is zero: FORECAST(STDERRS) would show only zeros"}},
  };
  for (const Case& c : cases) testing::CheckBatchCase(c);
}

TEST(ForecastFamilyPrograms, HistoryAddsUpOrRefuses) {
  const std::string fit = Var(2) + "ZEZOROTE(MODEL=M,NOPRINT) 3 202\n";
  // Base plus the three components against the data at the range's last entry.
  const std::string sum = "COMPUTE GAP=ABS(H(1,1)(40)+H(2,1)(40)+H(3,1)(40)+H(4,1)(40)-DG(40))\n"
                          "DISPLAY \"GAP\" GAP<1.0E-10\n";
  const Case cases[] = {
      {"the model's own factor", fit + "HISTORY(MODEL=M,FROM=3,TO=40,RESULTS=H,NOPRINT)\n" + sum, 0, {"GAP 1.00000"}},
      // Two equal columns: base plus contributions was 0.87169 against data 0.68622.
      {"a factor of rank 2 that cannot rebuild the residuals",
       fit + "COMPUTE F=||1.0,1.0,0.0|0.5,0.5,0.0|0.2,0.2,1.0||\n"
             "HISTORY(MODEL=M,FACTOR=F,FROM=3,TO=40,RESULTS=H,NOPRINT)\n",
       1, {"## The factor has rank 2 of 3 and the residuals at 3 lie outside the span of its columns"}},
      // S = DG + DC: a covariance of rank 2, whose factor still spans the residuals.
      {"a singular covariance's own factor",
       kMacro + "SET S = DG+DC\nSYSTEM(MODEL=M)\nVARIABLES DG DC S\nLAGS 1 TO 2\nDETERM CONSTANT\nEND(SYSTEM)\n"
                "ZEZOROTE(MODEL=M,NOPRINT) 3 202\nHISTORY(MODEL=M,FROM=3,TO=40,RESULTS=H,NOPRINT)\n" + sum,
       0, {"## The covariance matrix of model M has rank 2 of 3",
           "## The factor has rank 2 of 3; the residuals lie in the span of its columns", "GAP 1.00000"}},
  };
  for (const Case& c : cases) testing::CheckBatchCase(c);
}

TEST(ForecastFamilyPrograms, ASingularResidualCovarianceIsSaidOnce) {
  // S = DG + DC: its residuals are those of DG and DC added, so Sigma has rank 2 of 3.
  const testing::BatchOutcome o = testing::RunBatchProgram(
      kMacro + "SET S = DG+DC\nSYSTEM(MODEL=M)\nVARIABLES DG DC S\nLAGS 1\nDETERM CONSTANT\nEND(SYSTEM)\n"
               "ZEZOROTE(MODEL=M,NOPRINT) 2 202\nDISPLAY \"L\" %LOGL\n");
  EXPECT_EQ(o.status, 0) << o.listing;
  EXPECT_EQ(testing::CountOf(o.listing, "singular, of rank 2 of 3: the log likelihood is NA"), 1u) << o.listing;
  EXPECT_NE(o.listing.find("L NA"), std::string::npos) << o.listing;
}

TEST(ForecastFamilyPrograms, SystemsKeepTheirOwnEquations) {
  const Case cases[] = {
      // A later SYSTEM writes equations 1 and 2; M's equations sat there.
      {"a model defined before a numbered system",
       kMacro + "SYSTEM(MODEL=M)\nVARIABLES DG DC\nLAGS 1 TO 2\nDETERM CONSTANT\nEND(SYSTEM)\n"
                "SYSTEM\nVARIABLES DI DG\nLAGS 1\nEND(SYSTEM)\n"
                "ZEZOROTE(MODEL=M,NOPRINT) 3 202\nZEZOROTE(NOPRINT) 3 202\n"
                "DISPLAY \"M\" %MODELDEPVARS(M) %EQNREGLABELS(%MODELEQN(M,1))\nDISPLAY \"E\" %EQNREGLABELS(1)\n",
       0, {"M 1 2 DG{1} DG{2} DC{1} DC{2} Constant", "E DI{1} DG{1}"}},
      // KFSET after END(SYSTEM) makes its matrices there: the step from the fit over 3..100
      // to entry 101 is least squares over 3..101 (numpy).
      {"KFSET after END(SYSTEM)",
       kMacro + "SYSTEM\nVARIABLES DG DC\nLAGS 1 TO 2\nDETERM CONSTANT\nEND(SYSTEM)\nKFSET\n"
                "ZEZOROTE(NOPRINT) 3 100\nKALMAN\nCOMPUTE B=%EQNCOEFFS(1)\n"
                "COMPUTE D=ABS(B(1)+0.1373541882764315)+ABS(B(2)+0.088490133882492161)+"
                "ABS(B(3)-0.61029024820106237)+ABS(B(4)-0.39083951322971955)+ABS(B(5)-0.15450013248138739)\n"
                "DISPLAY \"KALMAN\" D<1.0E-10\n",
       0, {"KALMAN 1.00000"}},
      {"ECT without a model", kMacro + "SYSTEM\nVARIABLES DG DC\nECT 1\n", 1,
       {"## No SYSTEM is being defined with MODEL=: ECT keeps its error-correction terms in the model"}},
  };
  for (const Case& c : cases) testing::CheckBatchCase(c);
}

TEST(ForecastFamilyPrograms, ForecastsPastTheirExogenousData) {
  const testing::BatchOutcome o = testing::RunBatchProgram(
      "ALLOCATE 60\nSET X 1 50 = SIN(T/3.0)\nSET Y 1 50 = 0.5*X+0.0002*T*T+COS(T*T)\n"
      "LINREG(DEFINE=E,NOPRINT) Y 2 50\n# CONSTANT Y{1} X\n"
      "FORECAST(STDERRS=SE) 1 5 49\n# E F\nDISPLAY \"F\" F(50) SE(1)(50)>0 F(51) SE(1)(51)\n");
  EXPECT_EQ(o.status, 0) << o.listing;
  // Named once, at the first entry it lacks; no standard error where no forecast is.
  EXPECT_EQ(testing::CountOf(o.listing, "## X has no value at 51, where the forecasts read it"), 1u) << o.listing;
  EXPECT_NE(o.listing.find("1.00000 NA NA"), std::string::npos) << o.listing;
}

TEST(ForecastFamilyPrograms, SmoothingThatStopsShortSaysSo) {
  const testing::BatchOutcome o = testing::RunBatchProgram(
      "CALENDAR(Q) 1960:1\nOPEN DATA \"" + zota::TestSourceDir() + "/tests/instructions/timeseries/data/ukgas.csv\"\n"
      "DATA(FORMAT=CSV,ORG=COLUMNS) 1960:1 1986:4 GAS\nESMOOTH(TREND=SELECT,SEASONAL=SELECT) GAS\n"
      "DISPLAY \"C\" %CONVERGED\n");
  EXPECT_EQ(o.status, 0) << o.listing;
  EXPECT_NE(o.listing.find("## The search for the smoothing constants did not converge in 187 simplex steps"),
            std::string::npos) << o.listing;
  EXPECT_EQ(o.listing.find("ITERS"), std::string::npos) << o.listing;
  EXPECT_EQ(testing::CountOf(o.listing, "not converged\n"), 3u) << o.listing;
  EXPECT_NE(o.listing.find("C 0"), std::string::npos) << o.listing;
}

}  // namespace
}  // namespace zota
