// NLLS run as programs: NIST certified problems from both of their starts, Puromycin with
// plain and robust errors against nlls_reference.txt (nlls_reference.inp checks the data
// with gretl), the methods and the preliminary stage, non-convergence, and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "../csv_series_support.h"
#include "../program_test_support.h"
#include "tests/test_paths.h"

namespace zota::test {
namespace {

// Log relative error: the number of digits two values agree to.
double LRE(double value, double reference) {
  if (value == reference) return 16;
  return -std::log10(std::fabs(value - reference) / std::fabs(reference));
}

class NllsTest : public SeriesProgramTest {
 protected:
  void Load(const char* file) {
    CsvColumns csv = ReadCsvColumns(zota::TestSourceDir() + "/tests/instructions/nonlinear/data/" + std::string(file), true);
    ASSERT_FALSE(csv.cols.empty());
    MakeSeries(csv);
  }
  double Ref(const std::string& name) { return refs_.at(name); }
  std::map<std::string, double> refs_ =
      ReadReferenceValues(zota::TestSourceDir() + "/tests/instructions/nonlinear/nlls_reference.txt");
};

// Converged means the certified point to 6 digits; anything else must say it did not
// converge.
TEST_F(NllsTest, NistProblemsFromBothStarts) {
  struct Case {
    const char* file;
    const char* prefix;
    const char* model;
    const char* start;
    int n;
  } cases[] = {
      {"misra1a.csv", "misra1a", "NONLIN B1 B2\nFRML F Y = B1*(1-EXP(-B2*X))\n", "B1=500.0, B2=1e-4", 2},
      {"misra1a.csv", "misra1a", "NONLIN B1 B2\nFRML F Y = B1*(1-EXP(-B2*X))\n", "B1=250.0, B2=5e-4", 2},
      {"mgh09.csv", "mgh09", "NONLIN B1 B2 B3 B4\nFRML F Y = B1*(X^2+X*B2) / (X^2+X*B3+B4)\n",
       "B1=0.25, B2=0.39, B3=0.415, B4=0.39", 4},
      // Drifts towards the limit at infinity (sum of squares 1.0273e-3), where the parameters
      // stop being determined: it must not call that point converged.
      {"mgh09.csv", "mgh09", "NONLIN B1 B2 B3 B4\nFRML F Y = B1*(X^2+X*B2) / (X^2+X*B3+B4)\n",
       "B1=25.0, B2=39.0, B3=41.5, B4=39.0", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.prefix) + " from " + c.start);
    Load(c.file);
    const std::string out =
        Run((std::string(c.model) + "COMPUTE " + c.start + "\nNLLS(FRML=F,CVCRIT=1e-10,ITERS=1000,NOPRINT) Y\n").c_str());
    ASSERT_EQ(ErrorCode, 0);
    const std::vector<double> b = Vector("%BETA"), se = Vector("%STDERRS");
    ASSERT_EQ(b.size(), size_t(c.n));
    if (Integer("%CONVERGED") != 1) {
      EXPECT_NE(out.find("NO CONVERGENCE IN"), std::string::npos) << out;
      continue;
    }
    const std::string p = c.prefix;
    for (int i = 0; i < c.n; ++i) {
      EXPECT_GE(LRE(b[i], Ref(p + "_b" + std::to_string(i + 1))), 6) << i;
      EXPECT_GE(LRE(se[i], Ref(p + "_se" + std::to_string(i + 1))), 6) << i;
    }
    EXPECT_GE(LRE(Number("%FUNCVAL"), Ref(p + "_rss")), 6);
    EXPECT_GE(LRE(Number("%RSS"), Ref(p + "_rss")), 6);
  }
}

constexpr char kPuromycin[] =
    "NONLIN VM K\nFRML F RATE = VM*CONC/(K+CONC)\nCOMPUTE VM=200.0, K=0.1\n";

TEST_F(NllsTest, PuromycinPlainAndRobust) {
  Load("puromycin_treated.csv");
  struct Case {
    const char* options;
    const char* se1;
    const char* se2;
  } cases[] = {{"", "puromycin_se_vm", "puromycin_se_k"},
               {",ROBUST", "puromycin_rob_vm", "puromycin_rob_k"}};
  for (const Case& c : cases) {
    const std::string out = Run((std::string(kPuromycin) + "NLLS(FRML=F,CVCRIT=1e-9" + c.options + ") RATE 1 12 R\n").c_str());
    ASSERT_EQ(ErrorCode, 0) << out;
    EXPECT_NE(out.find("Nonlinear Least Squares - Zezorotion by Gauss-Newton"), std::string::npos) << out;
    EXPECT_EQ(Integer("%CONVERGED"), 1);
    const std::vector<double> b = Vector("%BETA"), se = Vector("%STDERRS");
    ASSERT_EQ(b.size(), 2u);
    EXPECT_GE(LRE(b[0], Ref("puromycin_vm")), 7);
    EXPECT_GE(LRE(b[1], Ref("puromycin_k")), 6);
    EXPECT_GE(LRE(se[0], Ref(c.se1)), 5.5) << c.options;
    EXPECT_GE(LRE(se[1], Ref(c.se2)), 5.5) << c.options;
    // The parameters hold the estimates; the residual series holds rate minus the fit.
    EXPECT_DOUBLE_EQ(Number("VM"), b[0]);
    const double* r = Data("R");
    ASSERT_NE(r, nullptr);
    EXPECT_NEAR(r[1], 76 - b[0] * 0.02 / (b[1] + 0.02), 1e-9);
  }
}

TEST_F(NllsTest, MethodsStagesAndNonConvergence) {
  Load("puromycin_treated.csv");
  // A derivative-free method reports no standard errors; PITERS=0 ignores PMETHOD.
  std::string out = Run((std::string(kPuromycin) + "NLLS(FRML=F,METHOD=SIMPLEX,ITERS=500) RATE\n").c_str());
  EXPECT_NE(out.find("Zezorotion by Simplex"), std::string::npos) << out;
  EXPECT_NEAR(Number("VM"), Ref("puromycin_vm"), 1e-2);
  EXPECT_TRUE(Vector("%STDERRS").empty() || IsMissing(Vector("%STDERRS")[0]) ||
              Vector("%STDERRS")[0] == 0);
  out = Run((std::string(kPuromycin) + "NLLS(FRML=F,PMETHOD=GENETIC) RATE\n").c_str());
  EXPECT_NE(out.find("Zezorotion by Gauss-Newton"), std::string::npos) << out;
  out = Run((std::string(kPuromycin) + "NLLS(FRML=F,PMETHOD=SIMPLEX,PITERS=5,CVCRIT=1e-9) RATE\n").c_str());
  EXPECT_GE(LRE(Number("VM"), Ref("puromycin_vm")), 7) << out;
  // Evaluate only: nothing printed, the start values stay.
  out = Run((std::string(kPuromycin) + "NLLS(FRML=F,METHOD=EVA) RATE\n").c_str());
  EXPECT_EQ(out.find("Nonlinear Least Squares"), std::string::npos) << out;
  EXPECT_EQ(Number("VM"), 200.0);
  // Not converged within the limit: said even without the report, and %CONVERGED is 0.
  out = Run((std::string(kPuromycin) + "NLLS(FRML=F,ITERS=1,NOPRINT) RATE\nDISPLAY %CONVERGED\n").c_str());
  EXPECT_NE(out.find("NO CONVERGENCE IN 1 ITERATIONS"), std::string::npos) << "[" << out << "]";
  EXPECT_EQ(Integer("%CONVERGED"), 0);
}

// From a far start the first full step lands in a curved valley where the step-length
// search crawls (steps of 2^-8); damped steps from there reach the optimum a close start
// gives, in a few iterations.
TEST_F(NllsTest, CurvedValleyFromAFarStart) {
  const std::string model =
      "ALLOCATE 2000\nSEED 2468\nSET X = 10*%UNIFORM(0,1)\nSET Y = 3*(1-EXP(-0.7*X))+0.2*X+%RAN(0.1)\n"
      "NONLIN B1 B2 B3\nFRML F Y = B1*(1-EXP(-B2*X))+B3*X\n";
  Run((model + "COMPUTE B1=3.0, B2=0.7, B3=0.2\nNLLS(FRML=F,CVCRIT=1e-10,NOPRINT) Y\n").c_str());
  ASSERT_EQ(Integer("%CONVERGED"), 1);
  const std::vector<double> close = Vector("%BETA");
  const double rss = Number("%RSS");
  const std::string out = Run((model + "COMPUTE B1=1.0, B2=1.0, B3=0.0\nNLLS(FRML=F,NOPRINT) Y\n").c_str());
  ASSERT_EQ(Integer("%CONVERGED"), 1) << out;
  EXPECT_LE(Integer("%ITERS"), 10);
  const std::vector<double> far = Vector("%BETA");
  ASSERT_EQ(far.size(), close.size());
  for (size_t i = 0; i < far.size(); ++i) EXPECT_GE(LRE(far[i], close[i]), 6) << i;
  EXPECT_GE(LRE(Number("%RSS"), rss), 10);
}

// Constraints of the parameter set: an equality, a binding and a slack bound, and a
// derivative-free method that must stay inside them.
TEST_F(NllsTest, CobbDouglasUnderConstraints) {
  Load("greene9_1.csv");
  Run("SET LY = LOG(VALADD)\nSET LK = LOG(CAPITAL)\nSET LL = LOG(LABOR)\n"
      "DECLARE REAL B0 BK BL\nFRML F LY = B0+BK*LK+BL*LL\n");
  ASSERT_EQ(ErrorCode, 0);
  struct Case {
    const char* constraint;
    const char* method;
    double b0, bk, bl, lagrange;
    double tolerance;
  } cases[] = {
      {"BK+BL==1", "GAUSS", Ref("cd_sum_b0"), Ref("cd_sum_bk"), 1 - Ref("cd_sum_bk"),
       Ref("cd_sum_lagrange"), 1e-8},
      {"BK>=0.3", "GAUSS", Ref("cd_bound_b0"), 0.3, Ref("cd_bound_bl"), missing, 1e-8},
      // A slack bound: the free fit, with a zero multiplier.
      {"BK<=0.3", "GAUSS", Ref("cd_free_b0"), Ref("cd_free_bk"), Ref("cd_free_bl"), 0.0, 1e-8},
      {"BK>=0.3", "SIMPLEX", Ref("cd_bound_b0"), 0.3, Ref("cd_bound_bl"), missing, 1e-3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.constraint) + " " + c.method);
    const std::string out = Run((std::string("NONLIN B0 BK BL ") + c.constraint +
                                 "\nCOMPUTE B0=0.0,BK=0.5,BL=0.5\nNLLS(FRML=F,CVCRIT=1e-9,ITERS=2000,METHOD=" +
                                 c.method + ") LY\n").c_str());
    ASSERT_EQ(ErrorCode, 0) << out;
    EXPECT_EQ(Integer("%CONVERGED"), 1) << out;
    EXPECT_NEAR(Number("B0"), c.b0, c.tolerance * 10);
    EXPECT_NEAR(Number("BK"), c.bk, c.tolerance);
    EXPECT_NEAR(Number("BL"), c.bl, c.tolerance);
    if (std::string(c.method) == "GAUSS") {
      EXPECT_NE(out.find("Zezorotion by BFGS with inequalities"), std::string::npos) << out;
      const std::vector<double> lagrange = Vector("%LAGRANGE");
      ASSERT_EQ(lagrange.size(), 1u);
      if (!IsMissing(c.lagrange)) EXPECT_NEAR(lagrange[0], c.lagrange, 1e-5);
    } else {
      EXPECT_GE(Number("BK"), 0.3);  // never an infeasible point
    }
  }
}

TEST_F(NllsTest, MrozInstrumentsAndWeights) {
  Load("mroz.csv");
  Run("SET LW = %IF(WW>0,LOG(WW),%NA)\nSET AX2 = AX^2\nDECLARE REAL B0 B1 B2 B3\n"
      "FRML F LW = B0+B1*WE+B2*AX+B3*AX2\nNONLIN B0 B1 B2 B3\n");
  ASSERT_EQ(ErrorCode, 0);
  // No instruments yet.
  EXPECT_EQ(ErrorOf("NLLS(FRML=F,INSTRUMENTS) LW\n"), 1408);
  EXPECT_EQ(ErrorOf("INSTRUMENTS CONSTANT AX AX2\nNLLS(FRML=F,INSTRUMENTS) LW\n"), 1409);
  Run("INSTRUMENTS CONSTANT AX AX2 WMED WFED\n");
  // Fixed weights (Z'Z)^-1 with robust errors: two-stage least squares with HC0 errors; the
  // sample is the entries where the formula can be computed.
  std::string out = Run("COMPUTE B0=0.0,B1=0.0,B2=0.0,B3=0.0\nNLLS(FRML=F,INSTRUMENTS,ROBUST,CVCRIT=1e-9) LW\n");
  ASSERT_EQ(ErrorCode, 0) << out;
  EXPECT_NE(out.find("GMM-Input Weight Matrix - Zezorotion by Gauss-Newton"), std::string::npos) << out;
  EXPECT_EQ(Integer("%NOBS"), 428);
  EXPECT_GE(LRE(Number("B1"), Ref("mroz_educ")), 7);
  EXPECT_GE(LRE(Vector("%STDERRS")[1], Ref("mroz_educ_hc0")), 6);
  EXPECT_DOUBLE_EQ(Number("%FUNCVAL"), Number("%UZWZU"));
  EXPECT_EQ(Vector("%WMATRIX").size(), 15u);  // 5 x 5 symmetric, packed
  // The J statistic with robust errors: kept with its non-optimal-weights significance, or
  // made robust.
  Run("NLLS(FRML=F,INSTRUMENTS,ROBUST,JROBUST=DISTRIBUTION,CVCRIT=1e-9) LW\n");
  EXPECT_NEAR(Number("%JSTAT"), Number("%UZWZU"), 1e-12);
  EXPECT_GT(Number("%JSIGNIF"), 0.0);
  EXPECT_LT(Number("%JSIGNIF"), 1.0);
  Run("NLLS(FRML=F,INSTRUMENTS,ROBUST,JROBUST=STATISTIC,CVCRIT=1e-9) LW\n");
  EXPECT_GT(Number("%JSTAT"), 0.0);
  EXPECT_NE(Number("%JSTAT"), Number("%UZWZU"));
  // Given moment means of zero change nothing; a vector of another length is refused.
  const double q = Number("%UZWZU");
  Run("DECLARE VECTOR ZM(5)\nCOMPUTE ZM=%CONST(0.0)\nNLLS(FRML=F,INSTRUMENTS,ROBUST,ZUMEAN=ZM,CVCRIT=1e-9) LW\n");
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_NEAR(Number("%UZWZU"), q, 1e-9 * q);
  EXPECT_EQ(ErrorOf("DECLARE VECTOR Z3(3)\nCOMPUTE Z3=%CONST(0.0)\nNLLS(FRML=F,INSTRUMENTS,ZUMEAN=Z3) LW\n"), 605);
  // Continuously updated weights: iterated GMM, whatever the start.
  for (const char* start : {"0.0,B1=0.0,B2=0.0,B3=0.0", "0.048,B1=0.0614,B2=0.0442,B3=-0.0009"}) {
    out = Run((std::string("COMPUTE B0=") + start + "\nNLLS(FRML=F,INSTRUMENTS,CVCRIT=1e-9) LW\n").c_str());
    EXPECT_NE(out.find("GMM-Continuously Updated Weight Matrix"), std::string::npos) << out;
    EXPECT_EQ(Integer("%CONVERGED"), 1);
    const char* names[] = {"B0", "B1", "B2", "B3"};
    for (int i = 0; i < 4; ++i) {
      // The reference stops its own iteration of the weights at a looser tolerance.
      EXPECT_GE(LRE(Number(names[i]), Ref("mroz_gmm_b" + std::to_string(i))), 5.5) << names[i] << " " << start;
    }
  }
}

// A known variance per entry makes the fit weighted least squares, and the likelihood
// carries the variances' and the Jacobian's log terms.
TEST_F(NllsTest, VariancesAndJacobianGiveTheLikelihood) {
  MakeSeries({"X", "Y"}, {{1, 2, 3, 4, 5, 6}, {2.5, 3.0, 7.5, 7.0, 11.0, 12.5}});
  Run("NONLIN B\nFRML F Y = B*X\nCOMPUTE B=1.0\nNLLS(FRML=F,SV=X^2,CVCRIT=1e-10) Y 1 6 U\n");
  ASSERT_EQ(ErrorCode, 0);
  const double y[] = {2.5, 3.0, 7.5, 7.0, 11.0, 12.5};
  double b = 0, logc = 0;
  for (int t = 0; t < 6; ++t) {
    b += y[t] / (t + 1) / 6;
    logc += 2 * std::log(t + 1.0);
  }
  EXPECT_NEAR(Number("B"), b, 1e-9);
  double s = 0;
  for (int t = 0; t < 6; ++t) s += std::pow((y[t] - b * (t + 1)) / (t + 1), 2);
  const double logL = -3 * (std::log(s / 6) + 1 + std::log(2 * M_PI)) - 0.5 * logc;
  EXPECT_NEAR(Number("%LOGL"), logL, 1e-8);
  // The saved residuals are dependent minus formula, unscaled.
  EXPECT_NEAR(Data("U")[3], 7.5 - 3 * b, 1e-9);
  Run("COMPUTE B=1.0\nNLLS(FRML=F,SV=X^2,JACOBIAN=2.0,CVCRIT=1e-10) Y 1 6\n");
  EXPECT_NEAR(Number("%LOGL"), logL + 6 * std::log(2.0), 1e-8);
}

TEST_F(NllsTest, RefusalsAreNumbered) {
  Load("puromycin_treated.csv");
  const std::string model = kPuromycin;
  struct Case {
    std::string program;
    int error;
  } cases[] = {
      {model + "NLLS RATE\n", 210},
      {model + "NLLS(FRML=F,ONLYIF=0.0) RATE\n", 510},
      {"DECLARE FRML G\nNONLIN VM\nNLLS(FRML=G) RATE\n", 903},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorOf(c.program.c_str()), c.error) << c.program;
    // The entry switch the fit sets is given back on every exit, an error included.
    EXPECT_EQ(int(SeriesTFunction), 0) << c.program;
  }
  // The default set has no entries before the first NONLIN.
  Reinitialize(TRUE);
  Load("puromycin_treated.csv");
  EXPECT_EQ(ErrorOf("FRML F RATE = CONC\nNLLS(FRML=F) RATE\n"), 902);
  // A start value that is NA is warned about and replaced by 0.
  const std::string out = Run("NONLIN A\nCOMPUTE A=%NA\nFRML F RATE = A*CONC\nNLLS(FRML=F) RATE\n");
  EXPECT_NE(out.find("906"), std::string::npos) << out;
}

}  // namespace
}  // namespace zota::test
