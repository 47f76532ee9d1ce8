// Estimates a user takes at their word, run as a user runs them, at the options a user would
// leave alone, against the peers' numbers. The scripts that made them are in the comments
// beside each case (R 4.2 arima and predict, statsmodels 0.13 zivot_andrews through
// reference/zivot_trend_reference.py, R glm through reference/estimates_reference.R).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "batch_run_support.h"
#include "program_checks.h"
#include "graphics/devices/sample_graph.h"
#include "tests/test_paths.h"

namespace zota::testing {
namespace {

// The program's DISPLAY lines against the expected values, each within its tolerance.
struct Expected {
  const char* name;
  std::vector<double> values;
  double tolerance;
};

void CheckShown(const BatchOutcome& o, const std::vector<Expected>& expected) {
  ASSERT_EQ(o.status, 0) << o.listing << o.err;
  const auto shown = Shown(o.listing);
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.name);
    const auto it = shown.find(e.name);
    ASSERT_NE(it, shown.end()) << o.listing;
    ASSERT_EQ(it->second.size(), e.values.size()) << o.listing;
    for (size_t i = 0; i < e.values.size(); ++i) {
      if (std::isnan(e.values[i])) {
        EXPECT_TRUE(std::isnan(it->second[i])) << i << "\n" << o.listing;
      } else {
        EXPECT_NEAR(it->second[i], e.values[i], e.tolerance) << i << "\n" << o.listing;
      }
    }
  }
}

const std::string kSeries = zota::TestSourceDir() + "/tests/instructions/timeseries/data/";

const std::string kAirline = "CALENDAR(M) 1949:1\nALLOCATE 1962:12\nOPEN DATA '" + kSeries +
                             "airpassengers.csv'\nDATA(FORMAT=CSV,ORG=COLUMNS) 1949:1 1960:12 PASS\n"
                             "SET LG = LOG(PASS)\n";
const std::string kHuron = "CALENDAR 1875\nALLOCATE 1972:1\nOPEN DATA '" + kSeries +
                           "lakehuron.csv'\nDATA(FORMAT=CSV,ORG=COLUMNS) / LEVEL\n";

// Fewer usable entries than coefficients is refused before any fit (a numbered error and a
// non-zero exit); collinear regressors on enough entries still get the generalised inverse.
TEST(TrustedEstimates, LeastSquaresRefusesFewerEntriesThanCoefficients) {
  const std::string data = "ALLOCATE 10\nSET Y1 = T+%IF(T==4,1.0,0.0)\nSET X1 = T*T\nSET X2 = 2*X1\n";
  const BatchCase cases[] = {
      // gretl: ols Y1 const X1 over one observation stops with "No. of obs (1) is less
      // than no. of parameters (2)".
      {"LINREG over one entry", data + "LINREG Y1 1 1\n# CONSTANT X1\n", 1,
       {"1 usable entries for 2 free parameters"}},
      {"LINREG where a SMPL leaves two entries for three",
       data + "LINREG(SMPL=T<=2) Y1\n# CONSTANT X1 T\n", 1, {"2 usable entries for 3 free parameters"}},
      {"AR1 counts rho", data + "AR1 Y1 1 3\n# CONSTANT X1 T\n", 1, {"3 usable entries for 4 free parameters"}},
      {"SWEEP over one entry", data + "SWEEP 1 1\n# Y1\n# CONSTANT X1\n", 1, {"1 usable entries for 2 free parameters"}},
      {"SWEEP on enough entries", data + "SWEEP\n# Y1\n# CONSTANT X1\nDISPLAY %NOBS\n", 0, {"10"}},
      {"collinear regressors on enough entries", data + "LINREG Y1\n# CONSTANT X1 X2\n", 0,
       {"Usable Observations", "10"}},
  };
  for (const BatchCase& c : cases) CheckBatchCase(c);
}

// BFGS on the exact likelihood: the standard errors from the Hessian at the estimates, and
// a line search that stays inside the stationary region reaches the maximum.
//   R: f <- arima(log(AirPassengers), order=c(0,1,1), seasonal=list(order=c(0,1,1),
//      period=12), method="ML"); sqrt(diag(f$var.coef))    0.08964404992 0.07309947885
//   R: h <- arima(LakeHuron, order=c(2,0,0), method="ML"); coef(h), h$loglik,
//      sqrt(diag(h$var.coef))   1.0436107493 -0.2494933144 579.0472638422, -103.633222538,
//      0.09828292059 0.10079197435 0.33187575654
// Gauss-Newton, the default, takes the same Hessian's errors.
TEST(TrustedEstimates, BoxJenkinsByBfgs) {
  const BatchOutcome air = RunBatchProgram(
      kAirline + "BOXJENK(MAXL,DIFFS=1,SDIFFS=1,MA=1,SMA=1,METHOD=BFGS) LG\n"
                 "DISPLAY 'r_airse' *.######## %STDERRS(1) %STDERRS(2) %CONVERGED\n"
                 "BOXJENK(MAXL,DIFFS=1,SDIFFS=1,MA=1,SMA=1,NOPRINT) LG\n"
                 "DISPLAY 'r_airgn' *.######## %STDERRS(1) %STDERRS(2)\n");
  CheckShown(air, {{"airse", {0.08964404992, 0.07309947885, 1}, 2e-5}, {"airgn", {0.08964404992, 0.07309947885}, 2e-5}});

  const BatchOutcome huron = RunBatchProgram(
      kHuron + "BOXJENK(AR=2,CONSTANT,MAXL,METHOD=BFGS) LEVEL\n"
               "DISPLAY 'r_coef' *.######## %BETA(1) %BETA(2) %BETA(3)\n"
               "DISPLAY 'r_logl' *.######## %LOGL %CONVERGED\n"
               "DISPLAY 'r_se' *.######## %STDERRS(1) %STDERRS(2) %STDERRS(3)\n");
  CheckShown(huron, {{"coef", {579.0472638422, 1.0436107493, -0.2494933144}, 5e-5},
                     {"logl", {-103.633222538, 1}, 1e-6},
                     {"se", {0.33187575654, 0.09828292059, 0.10079197435}, 5e-5}});
}

// Exact ML's standard errors do not depend on the method that reached the estimates: the
// ARIMA wizard's model of quarterly log GDP at its defaults (Gauss-Newton), by BFGS, and
// against the peers. Conditional least squares keeps the cross-products of its residuals'
// derivatives (R's CSS Hessian is the sum of squares', the same to first order).
//   R: y <- log(read.csv("tests/data/datafiles/gretl_quarterly_labels.csv")$realgdp)
//      a <- arima(y, order=c(1,1,1), xreg=seq_along(y), method="ML")
//      sqrt(diag(a$var.coef))   0.148955799 0.158366433 (ar1, ma1)
//   gretl: series lgdp = log(realgdp); arima 1 1 1 ; lgdp
//      const 0.00869902 (0.00105389), phi_1 0.443672 (0.149196), theta_1 -0.0985645 (0.158470)
TEST(TrustedEstimates, BoxJenkinsErrorsIndependentOfTheMethod) {
  const std::string gdp = "CALENDAR(Q) 1950:1\nALLOCATE 2000:4\nOPEN DATA '" + zota::TestSourceDir() +
                          "/tests/data/datafiles/gretl_quarterly_labels.csv'\nDATA(FORMAT=CSV,ORG=COLUMNS) / REALGDP\n"
                          "SET LGDP = LOG(REALGDP)\n";
  const BatchOutcome o = RunBatchProgram(
      gdp + "BOXJENK(DIFFS=1,MAXL,CONST,AR=1,MA=1) LGDP\n"
            "DISPLAY 'r_gn' *.######### %BETA(1) %BETA(2) %BETA(3)\n"
            "DISPLAY 'r_gnse' *.######### %STDERRS(1) %STDERRS(2) %STDERRS(3)\n"
            "BOXJENK(DIFFS=1,MAXL,CONST,AR=1,MA=1,METHOD=BFGS,NOPRINT) LGDP\n"
            "DISPLAY 'r_bfgsse' *.######### %STDERRS(1) %STDERRS(2) %STDERRS(3)\n");
  CheckShown(o, {{"gn", {0.00869902, 0.443672, -0.0985645}, 5e-6},
                 {"gnse", {0.00105389, 0.149196, 0.158470}, 2e-6},
                 {"bfgsse", {0.00105389, 0.149196, 0.158470}, 2e-6}});
  // The report prints the Hessian's errors with normal significance levels, as BFGS does.
  EXPECT_NE(o.listing.find("2. AR{1}                             0.443670476 0.1491967541  2.973727403     0.002942"),
            std::string::npos) << o.listing;
}

// A fit without standard errors (one that cannot be computed from its start, or a method
// that gives none) leaves NA in %STDERRS, not the last fit's.
TEST(TrustedEstimates, BoxJenkinsFailedFitLeavesNoErrors) {
  const BatchOutcome o = RunBatchProgram(
      kHuron + "BOXJENK(AR=2,CONSTANT,MAXL,NOPRINT) LEVEL\nDISPLAY 'r_before' *.######## %STDERRS(1)\n"
               "BOXJENK(AR=2,CONSTANT,MAXL,METHOD=BFGS,INI=||579.0,1.5,0.2||,NOPRINT) LEVEL\n"
               "DISPLAY 'r_failed' %STDERRS(1) %STDERRS(2) %STDERRS(3) %CONVERGED\n"
               "BOXJENK(AR=2,CONSTANT,MAXL,NOPRINT) LEVEL\n"
               "BOXJENK(AR=2,CONSTANT,MAXL,METHOD=SIMPLEX,NOPRINT) LEVEL\n"
               "DISPLAY 'r_simplex' %STDERRS(1) %TSTATS(1)\n");
  CheckShown(o, {{"before", {0.33187417}, 1e-7}, {"failed", {NAN, NAN, NAN, 0}, 0}, {"simplex", {NAN, NAN}, 0}});
}

// UFORECAST without EQUATION= forecasts the ARIMA model BOXJENK left as the last regression.
//   R: p <- predict(f, n.ahead=24) for the airline fit above: p$pred[c(1,2,24)]
//      6.110185711 6.053775299 6.264274191; p$se[c(1,24)] 0.03671561774 0.1384341713,
//      with R's variance over n = 131, ours over the 129 degrees of freedom.
//   gretl: arima 0 1 1 ; 0 1 1 ; lg --nc, fcast 1961:01 1962:12: 6.11019, 6.05377.
TEST(TrustedEstimates, UforecastAfterBoxJenkins) {
  const BatchOutcome o = RunBatchProgram(
      kAirline + "BOXJENK(DIFFS=1,SDIFFS=1,MAXL,MA=1,SMA=1,NOPRINT) LG\n"
                 "UFORECAST(STEPS=24,STDERRS=FSE,PRINT) FLG\n"
                 "DISPLAY 'r_fc' *.######## FLG(1961:1) FLG(1961:2) FLG(1962:12)\n"
                 "DISPLAY 'r_se' *.######## FSE(1961:1) FSE(1962:12)\n");
  const double scale = std::sqrt(131.0 / 129.0);
  CheckShown(o, {{"fc", {6.110185711, 6.053775299, 6.264274191}, 1e-5},
                 {"se", {0.03671561774 * scale, 0.1384341713 * scale}, 1e-5}});
}

// A gradient test that passes with the coefficients still moving is no convergence: BHHH on
// a Poisson likelihood reaches glm's maximum at the default criterion.
//   R: glm(K618 ~ WA + WE, family=poisson, data=mroz753) (reference/estimates_reference.R):
//      2.98780715121039 -0.0510319379914328 -0.048582856714361
TEST(TrustedEstimates, BhhhStopsAtTheMaximum) {
  const BatchOutcome o = RunBatchProgram(
      "ALLOCATE 753\nOPEN DATA '" + zota::TestSourceDir() + "/tests/app/zotapro/data/mroz753.csv'\n"
      "DATA(FORMAT=CSV,ORG=COLUMNS) / LFP K618 WA WE KL6\nNONLIN C0 CA CE\nFRML XB = C0+CA*WA+CE*WE\n"
      "FRML POIS = K618*XB-EXP(XB)-%LNGAMMA(K618+1)\nCOMPUTE C0=0.0,CA=0.0,CE=0.0\n"
      "MAXIMIZE(METHOD=BHHH,NOPRINT) POIS\nDISPLAY 'r_bhhh' *.########## C0 CA CE %CONVERGED\n");
  CheckShown(o, {{"bhhh", {2.98780715121039, -0.0510319379914328, -0.048582856714361, 1}, 2e-7}});
}

// Zivot-Andrews with a break in the trend tries the first admissible break, as the peers do:
// reference/zivot_trend_reference.py on tests/data/procedures/zivot_trend.csv gives
//   t -6.865843373754907 2 37 (statistic, lags, last entry of the old regime)
//   c -6.7692607803516704 2 93 and ct -7.185345035503624 2 93 (0-based: the entry is 94)
TEST(TrustedEstimates, ZivotTriesEveryAdmissibleBreak) {
  const BatchOutcome o = RunBatchProgram(
      "ALLOCATE 250\nOPEN DATA '" + zota::TestSourceDir() + "/tests/data/procedures/zivot_trend.csv'\n"
      "DATA(FORMAT=CSV,ORG=COLUMNS) / Y\n"
      "@ZIVOT(BREAK=TREND,LAGS=2,NOPRINT) Y\nDISPLAY 'r_t' *.########## %CDSTAT %%LAGS %%BREAK\n"
      "@ZIVOT(BREAK=INTERCEPT,LAGS=2,NOPRINT) Y\nDISPLAY 'r_c' *.########## %CDSTAT %%LAGS %%BREAK\n"
      "@ZIVOT(BREAK=BOTH,LAGS=2,NOPRINT) Y\nDISPLAY 'r_ct' *.########## %CDSTAT %%LAGS %%BREAK\n");
  CheckShown(o, {{"t", {-6.865843373754907, 2, 37}, 1e-8},
                 {"c", {-6.7692607803516704, 2, 94}, 1e-8},
                 {"ct", {-7.185345035503624, 2, 94}, 1e-8}});
}

// The concentrated local level of the Nile flows by BFGS at a tight criterion reaches the
// maximum (statsmodels' UnobservedComponents and R's StructTS give the signal ratio 9.7306023
// per cent); the likelihood is flat to 1e-12 within 1e-5 of it.
TEST(TrustedEstimates, DlmConcentratedReachesTheMaximum) {
  const BatchOutcome o = RunBatchProgram(
      "ALLOCATE 100\nOPEN DATA '" + zota::TestSourceDir() + "/tests/instructions/statespace/nile.csv'\n"
      "DATA(FORMAT=CSV,ORG=COLUMNS) / NILE\nNONLIN QPCT\nCOMPUTE QPCT=1.0\n"
      "DLM(A=1.0,C=1.0,Y=NILE,SV=1.0,SW=0.01*QPCT,PRESAMPLE=DIFFUSE,VARIANCE=CONCENTRATED,"
      "METHOD=BFGS,CVC=1e-8,NOPRINT) 1 100\nDISPLAY 'r_q' *.########## QPCT %CONVERGED\n");
  CheckShown(o, {{"q", {9.7306023, 1}, 1e-5}});
}

// The NIST StRD nonlinear least-squares sets from both of NIST's starts: at a tight criterion
// (ITERS=1000, CVCRIT=1e-10, as Thurber's false convergence was reported) each fit is the
// certified optimum, every coefficient and the sum of squares to six digits or more (the log
// relative error), or says that it did not converge; at NLLS's defaults a converged fit has
// the sum to six digits and the coefficients to the four or more that a criterion of 1e-5 on
// their changes leaves. The data and the certified values are NIST's (tests/data/nist/, and
// beside the other tests for MGH09, MGH17 and Misra1a).
struct NistSet {
  const char* name;
  const char* file;
  const char* columns;  // the file's columns as DATA reads them
  int entries;
  const char* model;
  std::vector<double> start1, start2, certified;
  double ssr;
};

const std::string kNist = zota::TestSourceDir() + "/tests/data/nist/";
const std::string kNonlinear = zota::TestSourceDir() + "/tests/instructions/nonlinear/data/";

const std::vector<NistSet>& NistSets() {
  static const std::vector<NistSet> sets = {
      {"Misra1a", "misra1a.csv", "X Y", 14, "B1*(1-EXP(-B2*X))", {500, 1e-4}, {250, 5e-4},
       {2.3894212918E+02, 5.5015643181E-04}, 1.2455138894E-01},
      {"BoxBOD", "boxbod.csv", "Y X", 6, "B1*(1-EXP(-B2*X))", {1, 1}, {100, 0.75},
       {2.1380940889E+02, 5.4723748542E-01}, 1.1680088766E+03},
      {"Rat42", "rat42.csv", "Y X", 9, "B1/(1+EXP(B2-B3*X))", {100, 1, 0.1}, {75, 2.5, 0.07},
       {7.2462237576E+01, 2.6180768402E+00, 6.7359200066E-02}, 8.0565229338E+00},
      {"Eckerle4", "eckerle4.csv", "Y X", 35, "(B1/B2)*EXP(-0.5*((X-B3)/B2)^2)", {1, 10, 500}, {1.5, 5, 450},
       {1.5543827178E+00, 4.0888321754E+00, 4.5154121844E+02}, 1.4635887487E-03},
      {"MGH09", "mgh09.csv", "X Y", 11, "B1*(X^2+X*B2)/(X^2+X*B3+B4)", {25, 39, 41.5, 39}, {0.25, 0.39, 0.415, 0.39},
       {1.9280693458E-01, 1.9128232873E-01, 1.2305650693E-01, 1.3606233068E-01}, 3.0750560385E-04},
      {"Rat43", "rat43.csv", "Y X", 15, "B1/((1+EXP(B2-B3*X))^(1/B4))", {100, 10, 1, 1}, {700, 5, 0.75, 1.3},
       {6.9964151270E+02, 5.2771253025E+00, 7.5962938329E-01, 1.2792483859E+00}, 8.7864049080E+03},
      {"MGH17", "mgh17.csv", "Y X", 33, "B1+B2*EXP(-X*B4)+B3*EXP(-X*B5)", {50, 150, -100, 1, 2},
       {0.5, 1.5, -1, 0.01, 0.02},
       {3.7541005211E-01, 1.9358469127E+00, -1.4646871366E+00, 1.2867534640E-02, 2.2122699662E-02}, 5.4648946975E-05},
      {"Kirby2", "kirby2.csv", "Y X", 151, "(B1+B2*X+B3*X^2)/(1+B4*X+B5*X^2)", {2, -0.1, 0.003, -0.001, 1e-5},
       {1.5, -0.15, 0.0025, -0.0015, 2e-5},
       {1.6745063063E+00, -1.3927397867E-01, 2.5961181191E-03, -1.7241811870E-03, 2.1664802578E-05}, 3.9050739624E+00},
      {"Hahn1", "hahn1.csv", "Y X", 236, "(B1+B2*X+B3*X^2+B4*X^3)/(1+B5*X+B6*X^2+B7*X^3)",
       {10, -1, 0.05, -1e-5, -0.05, 0.001, -1e-6}, {1, -0.1, 0.005, -1e-6, -0.005, 1e-4, -1e-7},
       {1.0776351733E+00, -1.2269296921E-01, 4.0863750610E-03, -1.4262662514E-06, -5.7609940901E-03,
        2.4053735503E-04, -1.2314450199E-07},
       1.5324382854E+00},
      {"Thurber", "thurber.csv", "Y X", 37, "(B1+B2*X+B3*X^2+B4*X^3)/(1+B5*X+B6*X^2+B7*X^3)",
       {1000, 1000, 400, 40, 0.7, 0.3, 0.03}, {1300, 1500, 500, 75, 1, 0.4, 0.05},
       {1.2881396800E+03, 1.4910792535E+03, 5.8323836877E+02, 7.5416644291E+01, 9.6629502864E-01,
        3.9797285797E-01, 4.9727297349E-02},
       5.6427082397E+03},
      {"ENSO", "enso.csv", "Y X", 168,
       "B1+B2*COS(2*%PI*X/12)+B3*SIN(2*%PI*X/12)+B5*COS(2*%PI*X/B4)+B6*SIN(2*%PI*X/B4)+B8*COS(2*%PI*X/B7)+B9*SIN(2*%PI*X/B7)",
       {11, 3, 0.5, 40, -0.7, -1.3, 25, -0.3, 1.4}, {10, 3, 0.5, 44, -1.5, 0.5, 26, -0.1, 1.5},
       {1.0510749193E+01, 3.0762128085E+00, 5.3280138227E-01, 4.4311088700E+01, -1.6231428586E+00,
        5.2554493756E-01, 2.6887614440E+01, 2.1232288488E-01, 1.4966870418E+00},
       7.8853978668E+02},
  };
  return sets;
}

std::string NistFile(const NistSet& set) {
  const std::string name = set.file;
  if (name == "mgh17.csv") return zota::TestSourceDir() + "/tests/app/zotapro/data/" + name;
  if (name == "mgh09.csv" || name == "misra1a.csv") return kNonlinear + name;
  return kNist + name;
}

// The program that fits one set from one start and shows %CONVERGED, the log relative error
// of the sum of squares and of each coefficient (15 where exact), and the iterations.
std::string NistProgram(const NistSet& set, const std::vector<double>& start, const std::string& options) {
  const size_t k = set.certified.size();
  auto number = [](double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.11g", v);
    std::string s = text;
    if (s.find_first_of(".e") == std::string::npos) s += ".0";
    return s;
  };
  auto lre = [&](const std::string& value, double certified) {
    const std::string rel = "ABS((" + value + ")/(" + number(certified) + ")-1)";
    return "%IF(" + rel + ">1e-15,-LOG(" + rel + ")/LOG(10.0),15.0)";
  };
  std::string names, compute, shown = " *.### %CONVERGED " + lre("%RSS", set.ssr);
  for (size_t i = 0; i < k; ++i) {
    const std::string b = "B" + std::to_string(i + 1);
    names += " " + b;
    compute += (i > 0 ? "," : "") + b + "=" + number(start[i]);
    shown += " " + lre(b, set.certified[i]);
  }
  return "ALLOCATE " + std::to_string(set.entries) + "\nOPEN DATA '" + NistFile(set) +
         "'\nDATA(FORMAT=CSV,ORG=COLUMNS) / " + set.columns + "\nNONLIN" + names + "\nFRML F Y = " + set.model +
         "\nCOMPUTE " + compute + "\nNLLS(FRML=F" + options + ",NOPRINT) Y\nDISPLAY 'r_fit'" + shown +
         " %ITERS\n";
}

TEST(TrustedEstimates, NistNonlinearSetsFromBothStarts) {
  struct Setting {
    const char* options;
    double coefficients;  // the least log relative error of a converged fit's coefficients
  };
  const Setting settings[] = {{",ITERS=1000,CVCRIT=1e-10", 6.0}, {"", 4.0}};
  for (const Setting& setting : settings) {
    for (const NistSet& set : NistSets()) {
      for (int which = 1; which <= 2; ++which) {
        SCOPED_TRACE(std::string(set.name) + " from start " + std::to_string(which) + " with '" + setting.options + "'");
        const BatchOutcome o = RunBatchProgram(NistProgram(set, which == 1 ? set.start1 : set.start2, setting.options));
        ASSERT_EQ(o.status, 0) << o.listing << o.err;
        const auto shown = Shown(o.listing);
        const auto it = shown.find("fit");
        ASSERT_NE(it, shown.end()) << o.listing;
        const std::vector<double>& v = it->second;
        ASSERT_EQ(v.size(), set.certified.size() + 3) << o.listing;
        if (v[0] == 0) continue;  // said so
        EXPECT_GE(v[1], 6.0) << "the sum of squares\n" << o.listing;
        for (size_t i = 2; i + 1 < v.size(); ++i) EXPECT_GE(v[i], setting.coefficients) << "B" << i - 1 << "\n" << o.listing;
      }
    }
  }
  // Thurber from its first start as it was reported: its long first steps crossed a pole of
  // the rational function into a minimum of its own (SSR 14954.4), claimed as converged.
  const NistSet& thurber = NistSets()[9];
  const BatchOutcome o = RunBatchProgram(NistProgram(thurber, thurber.start1, ",ITERS=1000,CVCRIT=1e-10"));
  const std::vector<double> v = Shown(o.listing)["fit"];
  ASSERT_EQ(v.size(), 10u) << o.listing;
  EXPECT_EQ(v[0], 1) << o.listing;
  for (size_t i = 1; i < 9; ++i) EXPECT_GE(v[i], 6.0) << i << "\n" << o.listing;
}

// SUMMARIZE(PARMSET=) takes the function's variables from the set, set to the estimates,
// and gives the delta method's error with the fit's covariance.
//   R: d <- subset(Puromycin, state == "treated"); f <- nls(rate ~ Vm*conc/(K+conc), data=d,
//      start=list(Vm=200, K=0.1)); b <- coef(f); g <- c(1/b[2], -b[1]/b[2]^2)
//      c(b[1]/b[2], sqrt(t(g) %*% vcov(f) %*% g))         3316.905257822 352.444030271
TEST(TrustedEstimates, SummarizeOverAParameterSet) {
  const std::string fit =
      "ALLOCATE 12\nOPEN DATA '" + zota::TestSourceDir() + "/tests/instructions/nonlinear/data/puromycin_treated.csv'\n"
      "DATA(FORMAT=CSV,ORG=COLUMNS) / CONC RATE\nNONLIN(PARMSET=PURO) VM K\nFRML F RATE = VM*CONC/(K+CONC)\n"
      "COMPUTE VM=200.0, K=0.1\nNLLS(FRML=F,PARMSET=PURO,NOPRINT) RATE\nCOMPUTE VM=0.0,K=0.0\n";
  const BatchOutcome o = RunBatchProgram(
      fit + "SUMMARIZE(PARMSET=PURO) VM/K\nDISPLAY 'r_analytic' *.######## %SUMLC SQRT(%VARLC) VM\n"
            "SUMMARIZE(PARMSET=PURO,NUM,NOPRINT) VM/K\nDISPLAY 'r_numerical' *.######## %SUMLC SQRT(%VARLC)\n"
            "SUMMARIZE(NOPRINT) %BETA(1)/%BETA(2)\nDISPLAY 'r_beta' *.######## %SUMLC SQRT(%VARLC)\n");
  CheckShown(o, {{"analytic", {3316.905257822, 352.444030271, 212.6836297646}, 1e-4},
                 {"numerical", {3316.905257822, 352.444030271}, 1e-4},
                 {"beta", {3316.905257822, 352.444030271}, 1e-4}});
  CheckBatchCase({"a set of another size", fit + "NONLIN(PARMSET=ONE) VM\nSUMMARIZE(PARMSET=ONE) VM/K\n", 1,
                  {"There are 1 free parameters but 2 coefficients"}});
}

// SPGRAPH(ZGF=file) plays a saved graph, of either native form, into its pane: the page's PDF
// holds each saved graph's header in its own third of the page, beside a graph drawn there.
// A file that is no graph file is a numbered error.
TEST(TrustedEstimates, SpgraphDrawsASavedGraphIntoItsPane) {
  if (!HaveTool("pdftotext")) GTEST_SKIP() << "poppler-utils not installed";
  ScratchFolder folder;
    const BatchOutcome o = RunBatchProgram(
      folder, "ALLOCATE 20\nSET X = T\nSET Y = T*T\n"
              "GSAVE(FORMAT=ZGFZ) \"saved.zgfz\"\nSCATTER(HEADER=\"Zipped\")\n# X Y\n"
              "GSAVE(FORMAT=ZGF) \"saved.zgf\"\nSCATTER(HEADER=\"Stream\")\n# X Y\n"
              "GSAVE(FORMAT=PDF) \"page.pdf\"\nSPGRAPH(HFI=3)\nSPGRAPH(ZGF=\"saved.zgfz\")\n"
              "SPGRAPH(ZGF=\"saved.zgf\")\nSCATTER(HEADER=\"Drawn\")\n# X Y\nSPGRAPH(DONE)\n"
              "SPGRAPH(HFI=2)\nSPGRAPH(ZGF=\"prog.zpf\")\n");
  EXPECT_EQ(o.status, 1) << o.listing;
  EXPECT_NE(o.listing.find("The graph file is damaged or not of that format: prog.zpf"), std::string::npos)
      << o.listing;
  std::string boxes;
  ASSERT_TRUE(RunTool("pdftotext -bbox " + folder.File("page.pdf") + " -", boxes));
  // The left edge of each header word, in points across the 576 of the page.
  auto left = [&](const std::string& word) {
    const size_t at = boxes.find(">" + word + "</word>");
    if (at == std::string::npos) return -1.0;
    const size_t x = boxes.rfind("xMin=\"", at);
    return std::atof(boxes.c_str() + x + 6);
  };
  const double zipped = left("Zipped"), stream = left("Stream"), drawn = left("Drawn");
  EXPECT_GT(zipped, 0) << boxes;
  EXPECT_LT(zipped, 192);
  EXPECT_GT(stream, 192);
  EXPECT_LT(stream, 384);
  EXPECT_GT(drawn, 384);
}

}  // namespace
}  // namespace zota::testing
