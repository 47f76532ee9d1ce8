// Estimates a user can take at their word, run through "zotapro RUN" at the options a user
// leaves alone: standard errors from the curvature at the estimates (equal at two
// convergence criteria, and equal to glm, sandwich, nls, gretl, statsmodels and a scipy
// Hessian), convergence only where there is an optimum, too few entries refused, the
// differencing's entries not counted, and the settings no fit accepts. The numbers come from
// reference/estimates_reference.py (which runs the R and gretl scripts beside it). Each check
// is a flag the program computes, printed after a tag.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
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

// The tests below join strings into a whole program: text that loads data, a fit, then flags from
// Check that the run prints and the listing is searched for. Expected numbers are not written in
// the programs' source here but looked up by name in this file of references. Those names count
// from 0 while the language counts from 1, so poisson_se2 goes with S1(3).
constexpr const char* kReferences = "estimates_reference.txt";

// A reference value as program text, every digit kept.
std::string R(const std::string& name) { return ReferenceText(kReferences, name); }

// |x - reference| within a relative tolerance, as a condition of the language.
std::string Near(const std::string& x, const std::string& name, const char* relative) {
  // The argument x is an expression of the language, such as "S1(1)" or "%JSTAT", which the
  // running program evaluates; no number is compared in C++. The result can be joined to others
  // with .AND. or .OR. inside one Check.
  return NearReference(kReferences, x, name, relative);
}

// A false condition prints 0 and does not end the run, so later checks still report. The text
// begins with COMPUTE, so whatever it is appended to must end with a newline.
std::string Check(const char* tag, const std::string& condition) {
  // Check("LAG", "X(5)==16") becomes COMPUTE OK=%IF(X(5)==16,1,0) and a DISPLAY that prints LAG 1
  // when it holds. OK is overwritten by the next check, so a program must not keep a value of its
  // own under that name.
  return "COMPUTE OK=%IF(" + condition + ",1,0)\nDISPLAY \"" + tag + "\" OK\n";
}

// The strings below are built from this one when the program starts, in the order they are defined
// in the file, so it has to stay above them.
const std::string kData = zota::TestSourceDir() + "/tests/app/zotapro/data/";

// The names on the DATA line are the series the formulas below use: LFP is the probit's outcome,
// K618 the Poisson count. The text ends with a newline so that instructions can follow directly.
const std::string kMroz = "ALLOCATE 753\nOPEN DATA '" + kData + "mroz753.csv'\n"
                          "DATA(FORMAT=CSV,ORG=COLUMNS) / LFP K618 WA WE KL6\n";
// POIS is the log likelihood of one entry, y*xb - exp(xb) - log(y!), with %LNGAMMA(y+1) for the
// last term: a count of 2 at XB=0 gives 0 - 1 - 0.693 = -1.693. The order in NONLIN fixes the
// positions in %STDERRS: 1 for the constant, 2 for WA, 3 for WE.
const std::string kPoisson = "NONLIN C0 CA CE\nFRML XB = C0+CA*WA+CE*WE\n"
                             "FRML POIS = K618*XB-EXP(XB)-%LNGAMMA(K618+1)\n";
// Goes before each Poisson fit in a program. A fit leaves its estimates in C0, CA and CE, so
// without the reset a second fit would start at the first one's answer and the comparison of
// criteria would show little.
const std::string kPoissonStart = "COMPUTE C0=0.0,CA=0.0,CE=0.0\n";

const std::string kDem = "ALLOCATE 1974\nOPEN DATA '" + kData + "dem2gbp.csv'\n"
                         "DATA(FORMAT=CSV,ORG=COLUMNS) / DEM2GBP\n";

// The NONLIN at the end makes SV the first and SW the second element of %STDERRS.
const std::string kNile = "ALLOCATE 100\nOPEN DATA '" + zota::TestSourceDir() + "/tests/instructions/statespace/nile.csv'\n"
                          "DATA(FORMAT=CSV,ORG=COLUMNS) / NILE\nNONLIN SV SW\n";
// The option list is left open on purpose: the user of this string adds further options, the
// closing parenthesis and the span, as in ",NOPRINT) 1 100". The starting values are part of it,
// so each fit begins from the same point.
const std::string kNileFit = "COMPUTE SV=10000.0,SW=1000.0\nDLM(A=1.0,C=1.0,Y=NILE,EXACT,SV=SV,SW=SW,METHOD=BFGS";

// January 1949 to December 1960 is 144 monthly entries, the number from which the counts after
// differencing are worked out. BOXJENK is run on the logs in LG, ESMOOTH on PASS itself.
const std::string kAirline = "CALENDAR(M) 1949:1\nALLOCATE 1960:12\nOPEN DATA '" + zota::TestSourceDir() +
                             "/tests/instructions/timeseries/data/airpassengers.csv'\n"
                             "DATA(FORMAT=CSV,ORG=COLUMNS) / PASS\nSET LG = LOG(PASS)\n";

// The standard errors of a fit kept as S1 and compared, element by element, with those of
// the next: the same to `relative` whatever the criterion.
std::string KeepErrors() { return "COMPUTE S1=%STDERRS\n"; }
// Needs KeepErrors after an earlier fit with the same parameters in the same order, and must
// follow the second fit directly, since %STDERRS is that of the latest one.
std::string SameErrors(const char* tag, const char* relative) {
  // The largest relative gap decides: errors of 0.1 and 0.2 followed by 0.100005 and 0.2 give
  // WORST = 5e-5, which passes at 1e-4. The division is by S1, so a kept error of zero cannot be
  // compared.
  return "COMPUTE S2=%STDERRS\nCOMPUTE WORST=%MAXVALUE(%ABS(S2-S1)./%ABS(S1))\n" +
         Check(tag, std::string("WORST<") + relative);
}

// The same fit is run at the default criterion and at 1e-10. Errors taken from curvature gathered
// along the iterations would shift with the number of steps; those from the Hessian at the
// estimates must agree. With CA and CB both multiplying WA only their sum is determined, so their
// errors are NA while the one for CE, in position 4, still equals the reference for WE.
TEST(EstimatePrograms, StandardErrorsFromTheHessianAtTheEstimates) {
  // The GARCH case calls KeepErrors again before the DIST=T pair, because S1 still holds the
  // errors of a model with another set of parameters. Degrees of freedom follow the rank: CES has
  // 25 entries and four parameters less one equality, 25 - 3 = 22; the second formula lacks EXTRA,
  // so 12 - 2 = 10.
  const BatchCase cases[] = {
      {"MAXIMIZE by BFGS: glm's errors at either criterion, the sandwich's with ROBUST",
       kMroz + kPoisson + kPoissonStart + "MAXIMIZE(METHOD=BFGS,NOPRINT) POIS\n" + KeepErrors() +
           Check("GLM", Near("S1(1)", "poisson_se0", "1e-4") + ".AND." + Near("S1(3)", "poisson_se2", "1e-4") + ".AND." +
                            Near("CE", "poisson_b2", "1e-5")) +
           kPoissonStart + "MAXIMIZE(METHOD=BFGS,CVCRIT=1e-10,NOPRINT) POIS\n" + SameErrors("CRIT", "1e-4") +
           kPoissonStart + "MAXIMIZE(METHOD=BFGS,ROBUST,NOPRINT) POIS\n" +
           Check("SANDWICH", Near("%STDERRS(1)", "poisson_robust_se0", "1e-4") + ".AND." +
                                 Near("%STDERRS(3)", "poisson_robust_se2", "1e-4")),
       0, {"GLM 1", "CRIT 1", "SANDWICH 1"}},
      {"a probit by BFGS: the observed information's errors at either criterion",
       kMroz + "NONLIN B0 BA BE\nFRML PRB = %IF(LFP,LOG(%CDF(B0+BA*WA+BE*WE)),LOG(1-%CDF(B0+BA*WA+BE*WE)))\n"
               "COMPUTE B0=BA=BE=0.0\nMAXIMIZE(METHOD=BFGS,NOPRINT) PRB\n" + KeepErrors() +
           Check("PROBIT", Near("S1(1)", "probit_se0", "1e-4") + ".AND." + Near("S1(2)", "probit_se1", "1e-4") + ".AND." +
                            Near("S1(3)", "probit_se2", "1e-4") + ".AND." + Near("B0", "probit_b0", "1e-5")) +
           "COMPUTE B0=BA=BE=0.0\nMAXIMIZE(METHOD=BFGS,CVCRIT=1e-10,NOPRINT) PRB\n" + SameErrors("CRIT", "1e-4"),
       0, {"PROBIT 1", "CRIT 1"}},
      {"two slopes on one regressor: NA for both and a warning naming them",
       kMroz + "NONLIN C0 CA CB CE\nFRML XB = C0+CA*WA+CB*WA+CE*WE\nFRML POIS = K618*XB-EXP(XB)-%LNGAMMA(K618+1)\n"
               "COMPUTE C0=0.0,CA=0.0,CB=0.0,CE=0.0\nMAXIMIZE(METHOD=BFGS,NOPRINT) POIS\n" +
           Check("NA", "%VALID(%STDERRS(2))==0.AND.%VALID(%STDERRS(3))==0.AND." + Near("%STDERRS(4)", "poisson_se2", "1e-4")),
       0, {"CA, CB: not identified", "NA 1"}},
      {"GARCH: the Hessian's errors at either criterion; BHHH finished to six digits",
       kDem + "GARCH(P=1,Q=1,NOMEAN,NOPRINT) / DEM2GBP\n" + KeepErrors() +
           Check("HESSIAN", Near("S1(1)", "garch_nomean_se0", "1e-3") + ".AND." + Near("S1(3)", "garch_nomean_se2", "1e-3") +
                                ".AND." + Near("%BETA(1)", "garch_nomean_b0", "1e-6")) +
           "GARCH(P=1,Q=1,NOMEAN,CVCRIT=1e-10,NOPRINT) / DEM2GBP\n" + SameErrors("CRIT", "1e-4") +
           "GARCH(P=1,Q=1,NOMEAN,METHOD=BHHH,NOPRINT) / DEM2GBP\n" +
           Check("BHHH", Near("%BETA(1)", "garch_nomean_b0", "1e-6") + ".AND." + Near("%BETA(3)", "garch_nomean_b2", "1e-6")) +
           "GARCH(P=1,Q=1,NOPRINT) / DEM2GBP\n" +
           Check("MEAN", Near("%STDERRS(1)", "garch_mean_se0", "1e-3") + ".AND." + Near("%STDERRS(2)", "garch_mean_se1", "1e-3")) +
           "GARCH(P=1,Q=1,DIST=T,NOPRINT) / DEM2GBP\n" + KeepErrors() +
           "GARCH(P=1,Q=1,DIST=T,CVCRIT=1e-10,NOPRINT) / DEM2GBP\n" + SameErrors("TDIST", "1e-4"),
       0, {"HESSIAN 1", "CRIT 1", "BHHH 1", "MEAN 1", "TDIST 1"}},
      {"DLM by BFGS: statsmodels' errors at either criterion",
       kNile + kNileFit + ",NOPRINT) 1 100\n" + KeepErrors() +
           Check("DLM", Near("S1(1)", "nile_sv_se", "1e-4") + ".AND." + Near("S1(2)", "nile_sw_se", "1e-4")) +
           kNileFit + ",CVCRIT=1e-10,NOPRINT) 1 100\n" + SameErrors("CRIT", "1e-5"),
       0, {"DLM 1", "CRIT 1"}},
      {"NLLS counts free parameters by rank: an equality and a parameter the formula lacks",
       "ALLOCATE 25\nOPEN DATA '" + zota::TestSourceDir() + "/tests/instructions/nonlinear/data/greene9_1.csv'\n"
       "DATA(FORMAT=CSV,ORG=COLUMNS) / VALADD CAPITAL LABOR NFIRM\nSET LY = LOG(VALADD)\n"
       "NONLIN G NU D RHO NU==1.0\nFRML CES LY = G-NU/RHO*LOG(D*CAPITAL^(-RHO)+(1-D)*LABOR^(-RHO))\n"
       "COMPUTE G=1.0,NU=1.0,D=0.5,RHO=0.1\nNLLS(FRML=CES,NOPRINT) LY\n" +
           Check("CES", "%NDF==22.AND." + Near("%STDERRS(1)", "ces_se_g", "1e-4") + ".AND." +
                            Near("%STDERRS(3)", "ces_se_d", "1e-4") + ".AND." + Near("%STDERRS(4)", "ces_se_rho", "1e-4")) +
           "ALLOCATE 12\nOPEN DATA '" + zota::TestSourceDir() + "/tests/instructions/nonlinear/data/puromycin_treated.csv'\n"
           "DATA(FORMAT=CSV,ORG=COLUMNS) / CONC RATE\nNONLIN VM K EXTRA\nFRML MM RATE = VM*CONC/(K+CONC)\n"
           "COMPUTE VM=200.0,K=0.1,EXTRA=1.0\nNLLS(FRML=MM,NOPRINT) RATE\n" +
           Check("UNUSED", "%NDF==10.AND." + Near("%STDERRS(1)", "puromycin_vm_se", "1e-5") + ".AND." +
                               Near("%STDERRS(2)", "puromycin_k_se", "1e-5")),
       0, {"CES 1", "UNUSED 1"}},
  };
  // Status 0 says only that the program reached its end. The verdict on the numbers is in the
  // expected texts, since a failed check prints its tag with 0.
  for (const BatchCase& c : cases) CheckBatchCase(c);
}

// Conditions of the form %CONVERGED==0.OR.near accept two honest outcomes: the right optimum, or
// no claim to have found one. What they reject is convergence reported somewhere else. X+Y has
// gradient (1,1) everywhere and no minimum, so there only %CONVERGED==0 will do.
TEST(EstimatePrograms, ConvergenceOnlyAtAnOptimum) {
  // The two exponential terms can trade places, B2 with B3 and B4 with B5, without changing the
  // fit. A check on B4 therefore also depends on the terms ending in the reference's order, which
  // the starting values influence.
  const std::string mgh = "ALLOCATE 33\nOPEN DATA '" + kData + "mgh17.csv'\nDATA(FORMAT=CSV,ORG=COLUMNS) / Y X\n"
                          "NONLIN B1 B2 B3 B4 B5\nFRML F Y = B1+B2*EXP(-X*B4)+B3*EXP(-X*B5)\n";
  // SEP is WE>12 and WE is the regressor, so the probit likelihood keeps rising as B1 grows and
  // has no finite maximum. GMM starts at 1959:4 because the instruments' two lags use up 1959:2
  // and 1959:3; its five instruments for two parameters leave a J statistic to compare. In the
  // CVMODEL case the closed form is A21 = -S(2,1)/S(1,1) = -1.2/4.0 = -0.3.
  const BatchCase cases[] = {
      {"a zero direction with a non-zero gradient is no convergence",
       "NONLIN X Y\nCOMPUTE X=0.0,Y=0.0\nFIND(METHOD=BFGS,NOPRINT) MIN X+Y\nEND\n" + Check("LINEAR", "%CONVERGED==0"),
       0, {"LINEAR 1"}},
      {"a separated probit runs off: not converged, and said",
       kMroz + "SET SEP = WE>12\nNONLIN B0 B1\nFRML PRB = %IF(SEP,LOG(%CDF(B0+B1*WE)),LOG(1-%CDF(B0+B1*WE)))\n"
               "COMPUTE B0=0.0,B1=0.0\nMAXIMIZE(METHOD=BFGS,NOPRINT) PRB\n" + Check("SEPARATED", "%CONVERGED==0"),
       0, {"run off toward infinity", "SEPARATED 1"}},
      {"one-sided BHHH at a tight criterion: glm's optimum, or no claim of one",
       kMroz + kPoisson + kPoissonStart + "MAXIMIZE(METHOD=BHHH,CVCRIT=1e-10,NOPRINT) POIS\n" +
           Check("BHHH", "%CONVERGED==0.OR." + Near("C0", "poisson_b0", "1e-6")),
       0, {"BHHH 1"}},
      {"MGH17 from its first start: the certified optimum, or no convergence",
       mgh + "COMPUTE B1=50.0,B2=150.0,B3=-100.0,B4=1.0,B5=2.0\nNLLS(FRML=F,NOPRINT) Y\n" +
           Check("START1", "%CONVERGED==0.OR." + Near("B4", "mgh17_lm_b4", "1e-5")) +
           "COMPUTE B1=0.5,B2=1.5,B3=-1.0,B4=0.01,B5=0.02\nNLLS(FRML=F,NOPRINT) Y\n" +
           Check("START2", "%CONVERGED==1.AND." + Near("B4", "mgh17_lm_b4", "1e-5") + ".AND." + Near("%RSS", "mgh17_lm_rss", "1e-6")),
       0, {"START1 1", "START2 1"}},
      {"iterated GMM converges at a tight criterion, with gretl's and scipy's J",
       "CALENDAR(M) 1959:2\nALLOCATE 1997:12\nOPEN DATA '" + kData + "hall.csv'\n"
       "DATA(FORMAT=CSV,ORG=COLUMNS) / CONSRAT EWR\nNONLIN ALPHA DELTA\nSET ZERO = 0.0\n"
       "FRML H ZERO = DELTA*EWR*CONSRAT^(ALPHA-1)-1\nINSTRUMENTS CONSTANT CONSRAT{1 2} EWR{1 2}\n"
       "COMPUTE ALPHA=0.5,DELTA=0.5\nNLLS(FRML=H,INSTRUMENTS,OPTIMALWEIGHTS,CVCRIT=1e-10,NOPRINT) ZERO 1959:4 *\n" +
           Check("GMM", "%CONVERGED==1.AND." + Near("%JSTAT", "hall_gretl_j", "3e-5") + ".AND." +
                            Near("%JSTAT", "hall_j", "3e-5") + ".AND." + Near("DELTA", "hall_gretl_delta", "1e-5")),
       0, {"GMM 1"}},
      {"BFGS on Lake Huron: the Gauss-Newton optimum, or no claim of one (its updated curvature collapsed "
       "along the constant as the AR root went to 1)",
       "ALLOCATE 98\nOPEN DATA '" + zota::TestSourceDir() + "/tests/instructions/timeseries/data/lakehuron.csv'\n"
       "DATA(FORMAT=CSV,ORG=COLUMNS) / LEVEL\nBOXJENK(AR=1,MA=1,CONSTANT,NOPRINT) LEVEL\nCOMPUTE GN=%RSS\n"
       "BOXJENK(AR=1,MA=1,CONSTANT,METHOD=BFGS,NOPRINT) LEVEL\n" +
           Check("LAKE", "%CONVERGED==0.OR.ABS(%RSS-GN)<1e-6*GN"),
       0, {"LAKE 1"}},
      {"CVMODEL by conjugate gradients says it reached the closed form",
       "DECLARE SYMMETRIC S\nCOMPUTE S=||4.0|1.2,2.5|0.8,0.9,3.0||\nNONLIN A21 A32\nDECLARE FRML[RECTANGULAR] AF\n"
       "FRML AF = ||1.0,0.0,0.0|A21,1.0,0.0|0.0,A32,1.0||\nCOMPUTE A21=A32=0.0\nCVMODEL(OBS=150,A=AF,METHOD=CG) S\n" +
           Check("CG", "%CONVERGED==1.AND.ABS(A21+0.3)<1e-6"),
       0, {"CG 1"}},
  };
  for (const BatchCase& c : cases) CheckBatchCase(c);
}

// Status 1 with both counts in the message: the program has to end on the refusal, not go on to a
// fit.
TEST(EstimatePrograms, FewerEntriesThanParametersRefusedAtOnce) {
  // Annual data from 1875 to 1972, 98 entries, which is the count the case without a span expects.
  const std::string lake = "CALENDAR(A) 1875\nALLOCATE 1972:1\nOPEN DATA '" + zota::TestSourceDir() +
                           "/tests/instructions/timeseries/data/lakehuron.csv'\n"
                           "DATA(FORMAT=CSV,ORG=COLUMNS) / LEVEL\n";
  // The parameter counts come from the model: AR=3, MA=2 and a constant make 6; GARCH(1,1) has a
  // mean, a variance constant and two coefficients, 4. In the MAXIMIZE case the second NONLIN
  // replaces the first, and Q counts although the formula L does not use it, which makes 3
  // parameters against 2 entries.
  const BatchCase cases[] = {
      {"BOXJENK on two entries", lake + "BOXJENK(AR=1,MA=1,CONSTANT) LEVEL 1875:1 1876:1\n", 1,
       {"1 usable entries for 3 free parameters"}},
      {"exact ML on five", lake + "BOXJENK(AR=3,MA=2,CONSTANT,MAXL) LEVEL 1875:1 1879:1\n", 1,
       {"5 usable entries for 6 free parameters"}},
      {"GARCH on three", lake + "GARCH(P=1,Q=1) 1875:1 1877:1 LEVEL\n", 1, {"3 usable entries for 4 free parameters"}},
      {"NLLS on two", lake + "NONLIN A B C\nFRML F LEVEL = A+B*T+C*T^2\nNLLS(FRML=F) LEVEL 1875:1 1876:1\n", 1,
       {"2 usable entries for 3 free parameters"}},
      {"MAXIMIZE on two", lake + "NONLIN M S2\nCOMPUTE M=500.0,S2=1.0\nFRML L = -0.5*LOG(S2)-0.5*(LEVEL-M)^2/S2\n"
                                 "NONLIN M S2 Q\nMAXIMIZE L 1875:1 1876:1\n", 1,
       {"2 usable entries for 3 free parameters"}},
      {"an MA of a thousand lags on 98 entries, at once", lake + "BOXJENK(MA=1000) LEVEL\n", 1,
       {"98 usable entries for 1000 free parameters"}},
  };
  for (const BatchCase& c : cases) CheckBatchCase(c);
}

// One regular and one seasonal difference use 1 + 12 = 13 entries. From 1949:1 that leaves 144 -
// 13 = 131. From 1951:1 the 24 earlier entries supply the lags, so the full ten years, 120
// entries, stay in the fit.
TEST(EstimatePrograms, NumbersThatWereWrong) {
  // In the bounded case the first DLM fixes the second variance at 0.0 and keeps its errors in F1
  // and F3. The second fit has three parameters, so the error for S3 moves from position 2 to
  // position 3. In the last case K holds the series number of Y, so X(5) is Y(4) = 4*4 = 16. For
  // the constant, %NREG==2 means one constant and one AR coefficient; a second constant would make
  // 3.
  const BatchCase cases[] = {
      {"a start date: the differencing still takes its entries (R on the differenced data)",
       kAirline + "BOXJENK(MAXL,DIFFS=1,SDIFFS=1,MA=1,SMA=1,NOPRINT) LG 1949:1 *\n" +
           Check("START", "%NOBS==131.AND." + Near("%LOGL", "airline_logl", "1e-8")) +
           "BOXJENK(MAXL,DIFFS=1,SDIFFS=1,MA=1,SMA=1,NOPRINT) LG 1951:1 *\n" +
           Check("LATER", "%NOBS==120.AND." + Near("%LOGL", "airline51_logl", "1e-8")),
       0, {"START 1", "LATER 1"}},
      {"CONSTANT as an option and on the card is one constant",
       kAirline + "BOXJENK(GLS,CONSTANT,REGRESSORS,AR=1,DIFFS=1,NOPRINT) LG\n# CONSTANT\n" +
           Check("ONCE", "%NREG==2.AND.%VALID(%STDERRS(1))"),
       0, {"ONCE 1"}},
      {"a variance bounded at zero ends on the bound; the others' errors are those with it fixed there",
       kNile + "NONLIN S1 S3\nCOMPUTE S1=15000.0,S3=1000.0\n"
               "DLM(A=||1.0,1.0|0.0,1.0||,C=||1.0|0.0||,Y=NILE,EXACT,SV=S1,SW=%DIAG(||S3,0.0||),METHOD=BFGS,NOPRINT) 1 100\n"
               "COMPUTE F1=%STDERRS(1),F3=%STDERRS(2)\nNONLIN S1 S2 S3 S2>=0.0\nCOMPUTE S1=15000.0,S2=100.0,S3=1000.0\n"
               "DLM(A=||1.0,1.0|0.0,1.0||,C=||1.0|0.0||,Y=NILE,EXACT,SV=S1,SW=%DIAG(||S3,S2||),METHOD=BFGS,NOPRINT) 1 100\n" +
           Check("BOUND", "S2==0.0.AND.ABS(%STDERRS(1)/F1-1)<1e-4.AND.ABS(%STDERRS(3)/F3-1)<1e-4"),
       0, {"BOUND 1"}},
      {"an INTEGER before a lag is a series number",
       "ALLOCATE 10\nSET Y = T*T\nDECLARE INTEGER K\nCOMPUTE K=%S(\"Y\")\nSET X = K{1}\n" + Check("LAG", "X(5)==16"),
       0, {"LAG 1"}},
  };
  for (const BatchCase& c : cases) CheckBatchCase(c);
}

// A setting outside its range must end the run with status 1 and a message that names the option,
// the value given and, for most of them, the range.
TEST(EstimatePrograms, SettingsNoFitAccepts) {
  // Put in front of each refused program, including those that use neither series. The formulas
  // draw no random numbers, so no seed is needed.
  const std::string data = "ALLOCATE 200\nSET Y = SIN(T)+T/10.0\nSET X = COS(T)\n";
  struct Refusal {
    // Instructions that follow the common data; the last of them is the one to be refused.
    const char* program;
    // Part of the message the listing must hold; it serves as the case's name too.
    const char* text;
  };
  // Each program should be wrong in one respect only. S with 0.5 off the diagonal has determinant
  // 0.75, so OBS=-10 is what is refused there; with 2.0 the determinant is 1 - 4 = -3, and S
  // itself is refused at a valid OBS. MODEL is 0 comes from a group without formulas. The SPAN
  // text stops before the range, so its wording is left open.
  const Refusal refusals[] = {
      {"NONLIN A\nFRML F Y = A*X\nNLLS(FRML=F,ITERS=-5) Y\n", "ITERATIONS is -5 but must be >=0"},
      {"BOXJENK(AR=1,ITERS=-2) Y\n", "ITERATIONS is -2 but must be >=0"},
      {"GARCH(P=1,Q=-1) / Y\n", "Q is -1 but must be >=0"},
      {"GARCH(P=1,Q=1,DIST=T,SHAPE=-4.0) / Y\n", "SHAPE is -4 but must be >2"},
      {"SYSTEM(MODEL=M)\nVARIABLES Y X\nLAGS -5 TO -1\n", "LAGS is -5 but must be >0"},
      {"ESMOOTH(ALPHA=2.0) Y\n", "ALPHA is 2 but must be between 0 and 1"},
      {"ESMOOTH(SPAN=-2,SEASONAL=ADDITIVE) Y\n", "SPAN is -2 but must be"},
      {"FILTER(TYPE=HP,TUNING=-1600.0) Y / F\n", "TUNING is -1600 but must be >=0"},
      {"GROUP G\nDSGE(MODEL=G)\n", "MODEL is 0 but must be >0"},
      {"DECLARE SYMMETRIC S\nCOMPUTE S=||1.0|0.5,1.0||\nNONLIN A\nDECLARE FRML[SYMMETRIC] V\nFRML V = ||1.0|0.0,A||\nCVMODEL(OBS=-10,V=V) S\n",
       "OBS is -10 but must be >0"},
      {"DECLARE SYMMETRIC S\nCOMPUTE S=||1.0|2.0,1.0||\nNONLIN A\nDECLARE FRML[SYMMETRIC] V\nFRML V = ||1.0|0.0,A||\nCVMODEL(OBS=50,V=V) S\n",
       "not positive definite"},
      {"DECLARE VECTOR C(2)\nCOMPUTE C=||1.0,%NA||\nDECLARE RECTANGULAR A(1,2)\nCOMPUTE A=||1.0,1.0||\n"
       "DECLARE VECTOR B(1)\nCOMPUTE B=||1.0||\nDECLARE VECTOR XQ\nLQPROG(C=C,A=A,B=B) XQ\n",
       "An element of C is NA but must be a number"},
  };
  for (const Refusal& r : refusals) CheckBatchCase({r.text, data + r.program, 1, {r.text}});
  // No iteration allowed is an evaluation at the start: no convergence is claimed.
  CheckBatchCase({"ITERS=0", data + "NONLIN A\nCOMPUTE A=1.0\nFRML F Y = A*X\nNLLS(FRML=F,ITERS=0,NOPRINT) Y\n" +
                                 Check("EVAL", "%CONVERGED==0.AND.A==1.0"),
                  0, {"EVAL 1"}});
}

// These cases tie what the listing says at the end to %CONVERGED, %ITERS and the values left
// behind, so that message and variables cannot disagree unnoticed.
TEST(EstimatePrograms, ClosingMessagesSayWhatHappened) {
  // The set P holds B and the three distinct elements of the symmetric S, four numbers in all. The
  // column 5, 6, 7, 8 therefore puts 5 in B and 8 in S(2,2), and the row 1 to 4 puts 1 and 4
  // there. The 2x4 matrix ends the run with status 1, so it has to come last, after both flags are
  // printed.
  const BatchCase cases[] = {
      {"a failed quadratic programme prints no minimum",
       "DECLARE SYMMETRIC Q\nCOMPUTE Q=||-1.0|0.0,-1.0||\nDECLARE VECTOR C(2)\nCOMPUTE C=||0.0,0.0||\n"
       "DECLARE RECTANGULAR A(1,2)\nCOMPUTE A=||1.0,1.0||\nDECLARE VECTOR B(1)\nCOMPUTE B=||1.0||\n"
       "DECLARE VECTOR X\nLQPROG(C=C,A=A,B=B,Q=Q) X\n" + Check("FAILED", "%CONVERGED==0"),
       0, {"No solution", "FAILED 1"}},
      {"ITERS counts the iterations after the pass at the starting S",
       "ALLOCATE 20\nOPEN DATA '" + zota::TestSourceDir() + "/tests/instructions/systems/data/grunfeld2.csv'\n"
       "DATA(FORMAT=CSV,ORG=COLUMNS)\nNONLIN A1 B1 C1 A2 B2 C2\nFRML F1 IGE = A1+B1*VGE+C1*KGE\n"
       "FRML F2 IWE = A2+B2*VWE+C2*KWE\nCOMPUTE A1=B1=C1=A2=B2=C2=0.0\nNLSYSTEM(ITERS=2,NOPRINT) / F1 F2\n" +
           Check("ITERS", "%ITERS==2.AND.%CONVERGED==0"),
       0, {"NO CONVERGENCE IN 2 ITERATIONS", "ITERS 1"}},
      {"%PARMSPOKE refuses a shape by what the set needs, and takes a row or a column",
       "DECLARE SYMMETRIC S\nCOMPUTE B=2.0,S=||1.0|2.0,3.0||\nNONLIN(PARMSET=P) B S\n"
       "DECLARE RECTANGULAR R(4,1)\nCOMPUTE R=||5.0|6.0|7.0|8.0||\nDECLARE VECTOR W\nCOMPUTE W=%PARMSPOKE(P,R)\n" +
           Check("COLUMN", "B==5.0.AND.S(2,2)==8.0.AND.W(4)==8.0") + "COMPUTE W=%PARMSPOKE(P,||1.0,2.0,3.0,4.0||)\n" +
           Check("ROW", "B==1.0.AND.S(2,2)==4.0.AND.W(4)==4.0") +
           "COMPUTE %PARMSPOKE(P,||1.0,2.0,3.0,4.0|5.0,6.0,7.0,8.0||)\n",
       1, {"COLUMN 1", "ROW 1", "Dimensions should be 4x1, but are 2x4"}},
  };
  for (const BatchCase& c : cases) CheckBatchCase(c);
  // A quadratic programme that is not convex and fails says so, and nothing else.
  const BatchOutcome o = RunBatchProgram(
      "DECLARE SYMMETRIC Q\nCOMPUTE Q=||-1.0|0.0,-1.0||\nDECLARE VECTOR C(2)\nCOMPUTE C=||0.0,0.0||\n"
      "DECLARE RECTANGULAR A(1,2)\nCOMPUTE A=||1.0,1.0||\nDECLARE VECTOR B(1)\nCOMPUTE B=||1.0||\n"
      "DECLARE VECTOR X\nLQPROG(C=C,A=A,B=B,Q=Q) X\n");
  // The outcome is inspected directly because two of the three checks are on words that must be
  // absent. The first case above covers the status of the same instructions.
  EXPECT_NE(o.listing.find("The solution failed"), std::string::npos) << o.listing;
  // Equality with npos means the text was not found: a failed solution must not also be described
  // as converging.
  EXPECT_EQ(o.listing.find("converges"), std::string::npos) << o.listing;
  EXPECT_EQ(o.listing.find("minimum ="), std::string::npos) << o.listing;
}

// A model chosen by SELECT is fitted again with its own constants, and what a search
// reports, given back, gives the same fit.
TEST(EstimatePrograms, SmoothingConstantsAreWeights) {
  // Yields a condition such as %ESALPHA>=0.0.AND.%ESALPHA<=1.0, both ends allowed, as a
  // constrained search may stop on a bound.
  auto inside = [](const char* name) { return std::string(name) + ">=0.0.AND." + name + "<=1.0"; };
  // Q, A, G and D are saved first because the next ESMOOTH overwrites the variables they come
  // from. AGAIN names the trend and seasonal types outright, so it also depends on the search
  // having chosen exactly those. OWN compares the sum of squared residuals with %RSS, which agree
  // only if both come from the same final fit; the seed keeps the %RAN draws, and with them the
  // chosen model, repeatable.
  const BatchCase cases[] = {
      {"a constrained search stays in [0, 1], and its constants given back give the same fit",
       kAirline + "ESMOOTH(TREND=SELECT,SEASONAL=SELECT,CONSTRAIN,NOPRINT) PASS\n" +
           Check("SELECT", inside("%ESALPHA") + ".AND." + inside("%ESGAMMA") + ".AND." + inside("%ESDELTA")) +
           "COMPUTE Q=%RSS,A=%ESALPHA,G=%ESGAMMA,D=%ESDELTA\n"
           "ESMOOTH(TREND=EXPONENTIAL,SEASONAL=MULTIPLICATIVE,ALPHA=A,GAMMA=G,DELTA=D) PASS\n" +
           Check("AGAIN", "ABS(%RSS/Q-1)<1e-9"),
       0, {"SELECT 1", "AGAIN 1"}},
      {"a chosen model fitted again keeps its own constants",
       "CALENDAR(M) 1990:1\nALLOCATE 2001:12\nSEED 17\nSET Y = 10.0+3.0*SIN(T*2*%PI/12)+%RAN(0.5)\nSET Y 5 5 = 0.0\n"
       "ESMOOTH(TREND=SELECT,SEASONAL=SELECT,RESIDS=R) Y\nSET R2 = R^2\nSSTATS / R2>>RSUM\n" +
           Check("OWN", "ABS(RSUM/%RSS-1)<1e-12.AND.ABS(%ESGAMMA-0.3)<1e-12"),
       0, {"Model with TREND=None , SEASONAL=Additive", "OWN 1"}},
  };
  for (const BatchCase& c : cases) CheckBatchCase(c);
}

}  // namespace
}  // namespace zota::testing
