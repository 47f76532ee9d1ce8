// Estimates and refusals a user meets at default options, run as "zotapro RUN": weighted
// nonlinear least squares against R's nls, fits that have fewer entries than parameters,
// GARCH-in-mean with the current variance against a direct evaluation of its likelihood
// (reference/garch_in_mean_reference.py), messages that must say what happened, and options
// whose values are out of their bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "batch_run_support.h"
#include "program_checks.h"
#include "tests/test_paths.h"

namespace zota::testing {
namespace {

const std::string kPuromycin = "ALLOCATE 12\nOPEN DATA '" + zota::TestSourceDir() +
                               "/tests/instructions/nonlinear/data/puromycin_treated.csv'\n"
                               "DATA(FORMAT=CSV,ORG=COLUMNS) / CONC RATE\nNONLIN VM K\n"
                               "FRML F RATE = VM*CONC/(K+CONC)\n";

// One NLLS from VM=200, K=0.1 and what it leaves: r_<tag> VM K SE(VM) SE(K) logL.
std::string PuromycinFit(const char* tag, const char* options) {
  return std::string("COMPUTE VM=200.0, K=0.1\nNLLS(FRML=F,NOPRINT") + options + ") RATE\n" +
         "DISPLAY 'r_" + tag + "' *.########### %BETA %STDERRS %LOGL\n";
}

// A variance known up to a constant changes no standard error, and weights w fit as
// variances 1/w do: R's nls with weights, on Puromycin's treated rows.
//   R: d <- subset(Puromycin, state == "treated"); f <- nls(rate ~ VM*conc/(K+conc), data=d,
//      start=list(VM=200, K=0.1), weights=1/conc); coef(f), summary(f)$coefficients[,2],
//      logLik(f)    190.5260652429 0.04525216494, 17.17326261302 0.009461434132, -52.6615635345
//      and unweighted: SE(VM) 6.947148958, logLik -44.6354843247
TEST(EstimateRefusals, WeightedNonlinearLeastSquares) {
  const BatchOutcome o = RunBatchProgram(
      kPuromycin + PuromycinFit("plain", "") + PuromycinFit("one", ",SPREAD=1.0") +
      PuromycinFit("four", ",SPREAD=4.0") + PuromycinFit("conc", ",SPREAD=CONC") +
      PuromycinFit("weight", ",WEIGHT=1/CONC") + PuromycinFit("robust", ",ROBUST") +
      PuromycinFit("robust4", ",ROBUST,SPREAD=4.0"));
  ASSERT_EQ(o.status, 0) << o.listing << o.err;
  const auto shown = Shown(o.listing);
  for (const char* tag : {"plain", "one", "four", "conc", "weight", "robust", "robust4"})
    ASSERT_EQ(shown.count(tag), 1u) << tag << "\n" << o.listing;
  const std::vector<double>& plain = shown.at("plain");
  for (const char* tag : {"one", "four"}) {
    SCOPED_TRACE(tag);
    const std::vector<double>& s = shown.at(tag);
    EXPECT_NEAR(s[2], 6.947148958, 1e-6);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(s[i], plain[i], 1e-9 * std::fabs(plain[i]));
    EXPECT_NEAR(s[4], -44.6354843247, 1e-6);
  }
  for (const char* tag : {"conc", "weight"}) {
    SCOPED_TRACE(tag);
    const std::vector<double>& s = shown.at(tag);
    EXPECT_NEAR(s[0], 190.5260652429, 1e-5);
    EXPECT_NEAR(s[1], 0.04525216494, 1e-8);
    EXPECT_NEAR(s[2], 17.17326261302, 1e-5);
    EXPECT_NEAR(s[3], 0.009461434132, 1e-8);
    EXPECT_NEAR(s[4], -52.6615635345, 1e-6);
  }
  // The sandwich never depended on the scale; it still does not.
  EXPECT_NEAR(shown.at("robust4")[2], shown.at("robust")[2], 1e-9 * shown.at("robust")[2]);

  // Per-entry variances from SV, with or without a constant Jacobian, are weighted least
  // squares: LINREG(SPREAD=) gives the same estimate and standard error.
  const BatchOutcome v = RunBatchProgram(
      "ALLOCATE 6\nSET X = T\nSET Y = 2*T+%IF(T-2*FIX(T/2)==0,0.5,-0.5)*T\nNONLIN B\nFRML F Y = B*X\n"
      "COMPUTE B=1.0\nNLLS(FRML=F,SV=X^2,NOPRINT) Y\nDISPLAY 'r_sv' *.########## B %STDERRS\n"
      "COMPUTE B=1.0\nNLLS(FRML=F,SV=X^2,JACOBIAN=2.0,NOPRINT) Y\nDISPLAY 'r_jac' *.########## B %STDERRS\n"
      "LINREG(SPREAD=X^2,NOPRINT) Y\n# X\nDISPLAY 'r_lin' *.########## %BETA %STDERRS\n");
  ASSERT_EQ(v.status, 0) << v.listing << v.err;
  const auto fits = Shown(v.listing);
  for (const char* tag : {"sv", "jac"}) {
    ASSERT_EQ(fits.at(tag).size(), 2u) << v.listing;
    EXPECT_NEAR(fits.at(tag)[0], fits.at("lin")[0], 1e-8) << tag;
    EXPECT_NEAR(fits.at(tag)[1], fits.at("lin")[1], 1e-8) << tag;
  }
}

// Fewer usable entries than free parameters is refused before any optimiser starts, by every
// estimator, with one message; a non-zero exit and no report.
TEST(EstimateRefusals, FewerEntriesThanParameters) {
  const std::string data =
      "ALLOCATE 10\nSET X1 = T\nSET X2 = T*T+%IF(T==2,3.0,0.0)\nSET Y = 1+T+%IF(T==1,0.5,0.0)\n"
      "SET YCNT = FIX(T/2)\nSET YTOB = %IF(T==1,0.0,T-1.5)\nSET YB = T-2*FIX(T/2)\n";
  const std::string three = " 1 2\n# CONSTANT X1 X2\n";
  const std::string two3 = "2 usable entries for 3 free parameters";
  const BatchCase cases[] = {
      {"LINREG", data + "LINREG Y" + three, 1, {two3.c_str()}},
      {"LINREG robust", data + "LINREG(ROBUST) Y" + three, 1, {two3.c_str()}},
      {"AR1", data + "AR1 Y" + three, 1, {"2 usable entries for 4 free parameters"}},
      {"RLS", data + "RLS Y" + three, 1, {two3.c_str()}},
      {"RREG", data + "RREG Y" + three, 1, {two3.c_str()}},
      {"DDV count", data + "DDV(TYPE=COUNT) YCNT" + three, 1, {two3.c_str()}},
      {"DDV probit", data + "DDV YB" + three, 1, {two3.c_str()}},
      {"PRB", data + "PRB YB" + three, 1, {two3.c_str()}},
      {"LGT", data + "LGT YB" + three, 1, {two3.c_str()}},
      {"LDV censored", data + "LDV(CENSOR=LOWER,LOWER=0.0) YTOB" + three, 1,
       {"2 usable entries for 4 free parameters"}},
      {"LDV normal", data + "LDV(CENSOR=NEITHER) YTOB" + three, 1, {"2 usable entries for 4 free parameters"}},
      {"SUR", data + "EQUATION E1 Y\n# CONSTANT X1 X2\nEQUATION E2 X1\n# CONSTANT X2 Y\nSUR 2 1 2\n# E1\n# E2\n", 1,
       {"4 usable entries for 6 free parameters"}},
      {"NLLS", data + "NONLIN A B C\nFRML F Y = A+B*X1+C*X2\nCOMPUTE A=B=C=0.0\nNLLS(FRML=F) Y 1 2\n", 1,
       {two3.c_str()}},
      {"MAXIMIZE", data + "NONLIN A B C\nFRML F = -(Y-A-B*X1-C*X2)^2\nCOMPUTE A=B=C=0.0\nMAXIMIZE F 1 2\n", 1,
       {two3.c_str()}},
      {"NLSYSTEM", data + "NONLIN A B C\nFRML F Y = A+B*X1+C*X2\nCOMPUTE A=B=C=0.0\nNLSYSTEM 1 2 F\n", 1,
       {two3.c_str()}},
      {"GARCH", data + "GARCH(P=1,Q=1) 1 2 Y\n", 1, {"2 usable entries for 4 free parameters"}},
      {"BOXJENK", data + "BOXJENK(AR=2,CONSTANT) Y 3 4\n", 1, {two3.c_str()}},
      {"DLM", data + "NONLIN SV SW\nCOMPUTE SV=1.0,SW=1.0\nDLM(A=1.0,C=1.0,Y=Y,SV=SV,SW=SW,METHOD=BFGS) 1 1\n", 1,
       {"1 usable entries for 2 free parameters"}},
      {"ITERATE", data + "EQUATION(MA=1) E Y\nASSOCIATE E\n# 2.4 0.1\nITERATE E 1 1\n", 1,
       {"1 usable entries for 2 free parameters"}},
      // Enough entries: the same estimators fit.
      {"DDV on all entries", data + "DDV(TYPE=COUNT) YCNT\n# CONSTANT X1\nDISPLAY %NOBS\n", 0, {"10"}},
      {"LDV on all entries", data + "LDV(CENSOR=LOWER,LOWER=0.0) YTOB\n# CONSTANT X1\nDISPLAY %NOBS\n", 0, {"10"}},
  };
  for (const BatchCase& c : cases) {
    CheckBatchCase(c);
    if (c.status == 1) {
      const BatchOutcome o = RunBatchProgram(c.program);
      EXPECT_EQ(o.listing.find("Degrees of Freedom"), std::string::npos) << c.what << "\n" << o.listing;
    }
  }
}

// RREG's iteration limit of 0, given, keeps the start fit (an exact fit through the first
// three entries) and says it did not converge.
//   numpy: X = [1, t, t^2 + 3(t==2)], y = 1 + t + 0.5(t==1), t = 1..10;
//   b = solve(X[:3], y[:3]); sum(|y - X b|)  31.5
TEST(EstimateRefusals, RregIterationLimitZeroKeepsTheStartFit) {
  const std::string data =
      "ALLOCATE 10\nSET X1 = T\nSET X2 = T*T+%IF(T==2,3.0,0.0)\nSET Y = 1+T+%IF(T==1,0.5,0.0)\n";
  const BatchOutcome o = RunBatchProgram(data + "RREG(ITERS=0) Y\n# CONSTANT X1 X2\nDISPLAY 'r_zero' %CONVERGED %FUNCVAL\n"
                                                "RREG(NOPRINT) Y\n# CONSTANT X1 X2\nDISPLAY 'r_default' %CONVERGED %FUNCVAL\n");
  ASSERT_EQ(o.status, 0) << o.listing << o.err;
  EXPECT_NE(o.listing.find("NO CONVERGENCE IN 0 ITERATIONS"), std::string::npos) << o.listing;
  const auto shown = Shown(o.listing);
  ASSERT_EQ(shown.at("zero").size(), 2u) << o.listing;
  EXPECT_EQ(shown.at("zero")[0], 0);
  EXPECT_NEAR(shown.at("zero")[1], 31.5, 1e-9);
  EXPECT_EQ(shown.at("default")[0], 1);
  EXPECT_LT(shown.at("default")[1], 31.5);
}

// GARCH(1,1)-in-mean with the variance of the entry itself: the fit converges, its residual
// is y - mu - d h(t), and its likelihood is the one a direct evaluation gives at the same
// point (reference/garch_in_mean_reference.py at the fitted values: -1106.0552602521245).
TEST(EstimateRefusals, GarchInMeanAtLagZero) {
  const std::string file = zota::TestSourceDir() + "/tests/app/zotapro/data/dem2gbp.csv";
  const BatchOutcome o = RunBatchProgram(
      "ALLOCATE 1974\nOPEN DATA '" + file + "'\nDATA(FORMAT=CSV,ORG=COLUMNS) / DEM2GBP\n"
      "GARCH(P=1,Q=1,REGRESSORS,HSERIES=HH,RESIDS=UU) / DEM2GBP\n# CONSTANT %GARCHV\n"
      "DISPLAY 'r_b' *.############### %BETA\nDISPLAY 'r_l' *.############### %LOGL %CONVERGED\n"
      "DISPLAY 'r_h' *.############### HH(1) UU(1)\n");
  ASSERT_EQ(o.status, 0) << o.listing << o.err;
  const auto shown = Shown(o.listing);
  const std::vector<double> b = shown.at("b"), l = shown.at("l"), h = shown.at("h");
  ASSERT_EQ(b.size(), 5u) << o.listing;
  EXPECT_EQ(l[1], 1);
  const double mu = b[0], d = b[1], c = b[2], a = b[3], g = b[4];
  // The presample variance and squared residual, from the first variance.
  const double h0 = (h[0] - c) / (a + g);
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  double hPrev = h0, uuPrev = h0, total = 0, firstU = NAN;
  while (std::getline(in, line)) {
    const double y = std::atof(line.c_str());
    const double ht = c + a * uuPrev + g * hPrev;
    const double u = y - mu - d * ht;
    if (std::isnan(firstU)) firstU = u;
    total += -0.5 * (std::log(2 * M_PI) + std::log(ht) + u * u / ht);
    hPrev = ht, uuPrev = u * u;
  }
  EXPECT_NEAR(h[1], firstU, 1e-10);
  EXPECT_NEAR(l[0], total, 1e-7);
  // A residual cannot enter its own mean.
  CheckBatchCase({"MVGAVGE at lag 0", "ALLOCATE 1974\nOPEN DATA '" + file + "'\nDATA(FORMAT=CSV,ORG=COLUMNS) / DEM2GBP\n"
                  "GARCH(P=1,Q=1,REGRESSORS) / DEM2GBP\n# CONSTANT %MVGAVGE\n", 1,
                  {"%MVGAVGE requires a lag of at least 1"}});
}

// Messages that say what happened: the column as the user wrote it, the length of the
// gradient a stalled search ends with, a graph file that is not there.
TEST(EstimateRefusals, MessagesSayWhatHappened) {
  const std::string system =
      "ALLOCATE 20\nSET X = T\nSET Y1 = T\nSET Y2 = T\nEQUATION E1 Y1\n# CONSTANT X\nASSOCIATE E1\n# 1.0 2.0\n"
      "EQUATION E2 Y2\n# CONSTANT\nASSOCIATE E2\n# 3.0\nDECLARE SYMM S2(2,2)\nCOMPUTE S2=||4.0|1.0,2.0||\n";
  const BatchCase cases[] = {
      {"SMODIFY column 0", system + "SMODIFY 2 S2\n# E1 H1 0\n# E2\n", 1, {"column 0 is outside 1 to 2"}},
      {"SMODIFY column 3", system + "SMODIFY 2 S2\n# E1 H1 3\n# E2\n", 1, {"column 3 is outside 1 to 2"}},
      // The objective is linear: its gradient is (1, 1) everywhere and nothing converges.
      {"FIND by BFGS of an unbounded function",
       "NONLIN X Y\nCOMPUTE X=0.0,Y=0.0\nFIND(METHOD=BFGS) MIN X+Y\nEND FIND\nDISPLAY 'converged' %CONVERGED\n", 0,
       {"FINAL NORMED GRADIENT    1.41421", "converged 0"}},
      {"SPGRAPH of a missing graph file", "SPGRAPH(ZGF=\"nonexistent.zgf\")\n", 1,
       {"Could not open file", "nonexistent.zgf"}},
  };
  for (const BatchCase& c : cases) CheckBatchCase(c);
  const BatchOutcome o = RunBatchProgram("SPGRAPH(ZGF=\"nonexistent.zgf\")\n");
  EXPECT_EQ(o.listing.find("damaged"), std::string::npos) << o.listing;
}

// Options out of their bounds are refused with the bound, before anything is fitted or
// listed; values inside them still work.
TEST(EstimateRefusals, OptionBounds) {
  const std::string data = "ALLOCATE 100\nSET X = T\nSET Y = T+%IF(T-2*FIX(T/2)==0,1.0,-1.0)\n";
  const std::string reg = " Y\n# CONSTANT X\n";
  const BatchCase cases[] = {
      {"LINREG DFC", data + "LINREG(DFC=-1000)" + reg, 1, {"DFC is -1000 but must be 0 or above"}},
      {"LINREG WEIGHT", data + "LINREG(WEIGHT=-X)" + reg, 1, {"WEIGHT is -1 but must be 0 or above"}},
      {"LINREG LAGS", data + "LINREG(ROBUSTERRORS,LAGS=-3)" + reg, 1, {"LAGS is -3 but must be 0 or above"}},
      {"AR1 DFC", data + "AR1(DFC=-2)" + reg, 1, {"DFC is -2 but must be 0 or above"}},
      {"BOXJENK DFC", data + "BOXJENK(AR=1,DFC=-1) Y\n", 1, {"DFC is -1 but must be 0 or above"}},
      {"DDV WEIGHT", data + "SET B = T-2*FIX(T/2)\nDDV(WEIGHT=-X) B\n# CONSTANT X\n", 1,
       {"WEIGHT is -1 but must be 0 or above"}},
      {"LDV LAGS", data + "LDV(CENSOR=NEITHER,ROBUST,LAGS=-1)" + reg, 1, {"LAGS is -1 but must be 0 or above"}},
      {"NLLS DFC", data + "NONLIN A B\nFRML F Y = A+B*X\nNLLS(FRML=F,DFC=-5) Y\n", 1, {"DFC is -5 but must be 0 or above"}},
      {"NLLS LAGS", data + "NONLIN A B\nFRML F Y = A+B*X\nNLLS(FRML=F,ROBUST,LAGS=-2) Y\n", 1,
       {"LAGS is -2 but must be 0 or above"}},
      {"PREGRESS DFC", data + "PREGRESS(BLOCK=10,METHOD=FD,DFC=-4)" + reg, 1, {"DFC is -4 but must be 0 or above"}},
      {"PREGRESS LAGS", data + "PREGRESS(BLOCK=10,METHOD=POOLED,LAGS=-2)" + reg, 1,
       {"LAGS is -2 but must be 0 or above"}},
      {"PRINT WIDTH", data + "PRINT(WIDTH=100000000) / X\n", 1, {"WIDTH is 1e+08 but must be 135 or less"}},
      {"LINREG in bounds", data + "LINREG(DFC=2,WEIGHT=X,ROBUSTERRORS,LAGS=3)" + reg + "DISPLAY 'df' %NDF\n", 0,
       {"Flat Window and 3 Lags", "df 96"}},
      {"PREGRESS in bounds", data + "PREGRESS(BLOCK=10,METHOD=POOLED,DFC=2,LAGS=3)" + reg + "DISPLAY 'df' %NDF\n", 0,
       {"Flat Window and 3 Lags", "df 96"}},
      {"PRINT in bounds", data + "PRINT(WIDTH=135) 1 2 X\n", 0, {"ENTRY"}},
  };
  for (const BatchCase& c : cases) CheckBatchCase(c);
}

}  // namespace
}  // namespace zota::testing
