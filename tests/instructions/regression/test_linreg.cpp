// LINREG run as programs: the NIST linear reference sets (certified values read from the
// gretl-data copies of the sets), robust, HAC, clustered and instrumental-variables forms
// against R (reference numbers beside linreg_reference.R), and the instruction's refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "language/workspace/matrix.h"
#include "reports/regression_info.h"
#include "../csv_series_support.h"
#include "../program_test_support.h"
#include "tests/test_paths.h"

namespace zota::test {
namespace {

class LinregTest : public SeriesProgramTest {
 protected:
  int64_t Integer(const char* name) {
    void* v = Global(name);
    return v != nullptr ? *static_cast<int64_t*>(v) : -1;
  }
};

// Log relative error: the number of correct significant digits.
double LRE(double value, double certified) {
  if (value == certified) return 15;
  const double d = certified != 0 ? std::fabs(value - certified) / std::fabs(certified)
                                  : std::fabs(value);
  return std::min(15.0, -std::log10(d));
}

struct NistSet {
  std::vector<double> beta, sd;
  double residualSD = 0, rsquared = 0;
  bool intercept = false;
  std::vector<std::vector<double>> columns;  // y, then predictors
};

bool ReadNist(const std::string& path, NistSet* set) {
  std::ifstream in(path);
  if (!in) return false;
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  long dataFirst = 0;
  for (const std::string& l : lines) {
    if (l.find("Data ") != std::string::npos && l.find("(lines") != std::string::npos) {
      dataFirst = std::stol(l.substr(l.find("lines") + 6));
      break;
    }
  }
  for (const std::string& l : lines) {
    std::istringstream s(l);
    std::string w;
    s >> w;
    if (w.size() >= 2 && w[0] == 'B' && std::isdigit(static_cast<unsigned char>(w[1]))) {
      double b, sd;
      if (s >> b >> sd) {
        if (set->beta.empty()) set->intercept = w == "B0";
        set->beta.push_back(b);
        set->sd.push_back(sd);
      }
    } else if (w == "Standard" && l.find("Deviation") != std::string::npos &&
               set->residualSD == 0 && !set->beta.empty()) {
      set->residualSD = std::stod(l.substr(l.find("Deviation") + 9));
    } else if (w == "R-Squared") {
      s >> set->rsquared;
    }
  }
  for (size_t i = size_t(dataFirst - 1); i < lines.size(); ++i) {
    std::istringstream s(lines[i]);
    std::vector<double> row;
    for (double v; s >> v;) row.push_back(v);
    if (row.empty()) continue;
    if (set->columns.empty()) set->columns.resize(row.size());
    for (size_t c = 0; c < row.size() && c < set->columns.size(); ++c) set->columns[c].push_back(row[c]);
  }
  return !set->beta.empty() && !set->columns.empty();
}

// The eleven sets to 9 correct digits in every coefficient, standard error, the residual
// standard deviation and R squared (uncentred for the sets without an intercept). Filip's
// powers x^1..x^10 are held as doubles: rounding them alone moves the exact solution by
// about 2e-8 (its scaled condition is 5e9), so 7 digits is what its data allow.
TEST_F(LinregTest, NistLinearReferenceSets) {
  const char* sets[] = {"Norris",   "Pontius",  "NoInt1",   "NoInt2",   "Filip",   "Longley",
                        "Wampler1", "Wampler2", "Wampler3", "Wampler4", "Wampler5"};
  const std::string folder = "/usr/share/gretl/data/nist/";
  if (!std::ifstream(folder + "Norris.dat")) GTEST_SKIP() << "gretl-data is not installed";
  for (const char* name : sets) {
    NistSet set;
    ASSERT_TRUE(ReadNist(folder + name + ".dat", &set)) << name;
    const size_t slopes = set.beta.size() - (set.intercept ? 1 : 0);
    std::vector<std::string> names{"Y"};
    std::vector<std::vector<double>> cols{set.columns[0]};
    std::string card = set.intercept ? "# CONSTANT" : "#";
    for (size_t j = 1; j <= slopes; ++j) {
      names.push_back("X" + std::to_string(j));
      card += " X" + std::to_string(j);
      // One predictor and several slopes: the polynomial in it.
      std::vector<double> c = set.columns.size() == 2 ? set.columns[1] : set.columns[j];
      if (set.columns.size() == 2)
        for (double& v : c) v = std::pow(v, double(j));
      cols.push_back(c);
    }
    MakeSeries(names, cols);
    Run(("LINREG(NOPRINT) Y\n" + card + "\n").c_str());
    const std::vector<double> beta = Vector("%BETA"), se = Vector("%STDERRS");
    ASSERT_EQ(beta.size(), set.beta.size()) << name;
    EXPECT_EQ(Integer("%NOBS"), int64_t(set.columns[0].size())) << name;
    const double digits = std::string(name) == "Filip" ? 7 : 9;
    for (size_t i = 0; i < beta.size(); ++i) {
      EXPECT_GE(LRE(beta[i], set.beta[i]), digits) << name << " B" << i << " " << beta[i];
      EXPECT_GE(LRE(se[i], set.sd[i]), digits) << name << " SE" << i << " " << se[i];
    }
    EXPECT_GE(LRE(std::sqrt(Number("%SEESQ")), set.residualSD), digits) << name;
    const double rsq =
        set.intercept ? Number("%RSQUARED") : Number("%TRSQUARED") / double(Integer("%NOBS"));
    EXPECT_GE(LRE(rsq, set.rsquared), digits) << name << " R2 " << rsq;
  }
}

// A small data set made by the program itself.
class LinregProgramTest : public LinregTest {
 protected:
  void SetUp() override {
    LinregTest::SetUp();
    if (IsSkipped()) return;
    Run("ALLOCATE 0 12\nSET X = T\nSET Z = SQRT(T)+SIN(T)\nSET W = COS(T)\n"
        "SET Y = 1 + 2*X + 0.5*Z + 0.3*COS(3*T)\nSET YL 2 12 = Y{1}\n");
  }
};

// The outputs: residual and coefficient series, the equation and formula, the last
// regression re-estimated (LAS) and repeated (CREATE).
TEST_F(LinregProgramTest, OutputsAndLastRegressionForms) {
  Run("LINREG(DEF=EQ1,FRM=F1,NOPRINT) Y 2 11 NO COEFS\n# CONSTANT X Z\n"
      "SET FIT 2 11 = F1\n");
  EXPECT_EQ(ErrorCode, 0);
  const std::vector<double> beta = Vector("%BETA");
  ASSERT_EQ(beta.size(), 3u);
  EXPECT_EQ(Integer("%NOBS"), 10);
  const double* coefs = Data("COEFS");
  for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(coefs[i + 1], beta[size_t(i)]);
  // An unnamed-looking series takes the dependent's name; the values are the residuals.
  auto* no = static_cast<SERIES*>(Global("NO"));
  EXPECT_STREQ(no->name, "R_Y");
  const double* y = Data("Y");
  const double* fit = Data("FIT");
  const double* res = reinterpret_cast<double*>(no->Data());
  for (int t = 2; t <= 11; ++t) EXPECT_NEAR(y[t] - fit[t], res[t], 1e-12) << t;
  EXPECT_EQ(no->definedEnd, 11);
  const double rss = Number("%RSS");

  Run("LINREG(LAS,NOPRINT) Z\n");
  EXPECT_EQ(ErrorCode, 0);
  EXPECT_EQ(Integer("%NREG"), 3);
  EXPECT_NEAR(Vector("%BETA")[2], 1.0, 1e-12);  // Z on itself

  Run("LINREG(NOPRINT) Y 2 11\n# CONSTANT X Z\nLINREG(CRE,NOPRINT) Y 3 12\n# CONSTANT X Z\n");
  EXPECT_EQ(ErrorCode, 0);
  EXPECT_EQ(Vector("%BETA"), beta);  // repeated over the new range
  EXPECT_NE(Number("%RSS"), rss);
  EXPECT_EQ(Integer("%NOBS"), 10);
}

// Method names, weights and the statistics' form.
TEST_F(LinregProgramTest, MethodsAndStatisticForms) {
  std::string listing = Run("LINREG(SPR=X) Y\n# CONSTANT X Z\n");
  EXPECT_NE(listing.find("Zezorotion by Weighted Least Squares"), std::string::npos) << listing;
  listing = Run("LINREG(WEI=X) Y\n# CONSTANT X Z\n");
  EXPECT_NE(listing.find("Zezorotion by Least Squares"), std::string::npos) << listing;
  // Weighted least squares equals least squares on rows scaled by sqrt(weight).
  const std::vector<double> weighted = Vector("%BETA");
  Run("SET SW = SQRT(X)\nSET SY = SW*Y\nSET SX = SW*X\nSET SZ = SW*Z\n"
      "LINREG(NOPRINT) SY\n# SW SX SZ\n");
  const std::vector<double> scaled = Vector("%BETA");
  ASSERT_EQ(scaled.size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(weighted[i], scaled[i], 1e-10 * std::fabs(scaled[i]));
  // Without scaling the covariance is (X'X)^-1 as it stands; FOR=F scales it again.
  Run("LINREG(NOSCALE,NOPRINT) Y\n# CONSTANT X Z\n");
  const std::vector<double> unscaled = Vector("%STDERRS");
  Run("LINREG(NOSCALE,FOR=F,NOPRINT) Y\n# CONSTANT X Z\n");
  const std::vector<double> forced = Vector("%STDERRS");
  ASSERT_EQ(forced.size(), 3u);
  for (size_t i = 0; i < 3; ++i)
    EXPECT_NEAR(forced[i], unscaled[i] * std::sqrt(Number("%SEESQ")), 1e-12 * forced[i]);
  // HC(1) with no degrees of freedom left has no standard errors rather than a negative
  // scale.
  Run("LINREG(ROB,HC1,NOPRINT) Y 1 3\n# CONSTANT X Z\n");
  EXPECT_EQ(ErrorCode, 0);
  for (double se : Vector("%STDERRS")) EXPECT_TRUE(IsMissing(se)) << se;
  // A column that repeats another is dropped: coefficient 0, and the degrees of freedom
  // count the rank.
  Run("SET X2 = 2*X\nLINREG(NOPRINT) Y\n# CONSTANT X Z X2\n");
  EXPECT_EQ(ErrorCode, 0);
  const std::vector<double> dropped = Vector("%BETA");
  ASSERT_EQ(dropped.size(), 4u);
  EXPECT_EQ(dropped[3], 0);
  EXPECT_EQ(Integer("%NDF"), 12 - 3);
  EXPECT_EQ(Integer("%NFREE"), 4);
  // An iteration count past 16 bits is kept usable.
  Run("INSTRUMENTS CONSTANT X Z W YL\nLINREG(INS,UPD=CON,ITE=70000,NOPRINT) Y 2 12\n"
      "# CONSTANT X Z\n");
  EXPECT_EQ(ErrorCode, 0);
  EXPECT_EQ(Integer("%ITERS"), 32767);
}

// Unravelling a regression on A and an encoded E = 2 B{1} - B{2} reports it on A, B{1}
// and B{2}, with the degrees of freedom of the estimated equation.
TEST_F(LinregProgramTest, UnravelsEncodedRegressors) {
  Run("SET A = SIN(T)\nSET B = COS(2*T)+T/10\nDECLARE RECTANGULAR WE\n"
      "COMPUTE WE = ||2.0,-1.0||\nENCODE WE / E\n# B{1} B{2}\n"
      "SET V 3 12 = 1+A-3*E+0.1*SIN(5*T)\n");
  ASSERT_EQ(ErrorCode, 0);
  Run("LINREG(NOPRINT) V 3 12\n# A E\n");
  const std::vector<double> fitted = Vector("%BETA");
  const int64_t ndf = Integer("%NDF");
  const std::string listing = Run("LINREG(UNR) V 3 12\n# A E\n");
  EXPECT_EQ(ErrorCode, 0);
  const std::vector<double> beta = Vector("%BETA");
  ASSERT_EQ(beta.size(), 3u);
  EXPECT_DOUBLE_EQ(beta[0], fitted[0]);
  EXPECT_DOUBLE_EQ(beta[1], 2 * fitted[1]);
  EXPECT_DOUBLE_EQ(beta[2], -fitted[1]);
  EXPECT_EQ(Integer("%NDF"), ndf);
  EXPECT_NE(listing.find("B{2}"), std::string::npos) << listing;
}

// The last regression and an equation supply the dependent variable when the line gives
// none: the fit is the same and its residuals are those of the same dependent variable.
TEST_F(LinregProgramTest, DependentVariableFromLastRegressionOrEquation) {
  Run("LINREG(NOPRINT) Y\n# CONSTANT X Z\n");
  const std::vector<double> beta = Vector("%BETA");
  const double rss = Number("%RSS");
  for (const char* program : {"LINREG(NOPRINT,LAS)\n",
                              "EQUATION E Y\n# CONSTANT X Z\nLINREG(NOPRINT,EQU=E)\n",
                              "LINREG(NOPRINT) X\n# CONSTANT Z\nRLS(NOPRINT,EQU=E)\n"}) {
    EXPECT_EQ(ErrorOf(program), 0) << program;
    const std::vector<double> b = Vector("%BETA");
    ASSERT_EQ(b.size(), beta.size()) << program;
    for (size_t i = 0; i < b.size(); ++i) EXPECT_NEAR(b[i], beta[i], 1e-9) << program;
    EXPECT_NEAR(Number("%RSS"), rss, 1e-9 * rss) << program;
  }
}

// Refusals, each leaving the last regression and %RESIDS as they were.
TEST_F(LinregProgramTest, RefusalsLeaveTheLastRegression) {
  EXPECT_EQ(ErrorOf("LINREG(LAS) Y\n"), 1401);
  Run("LINREG(NOPRINT) Y\n# CONSTANT X Z\n");
  const double rss = Number("%RSS");
  const double r3 = Data("%RESIDS")[3];
  const struct {
    const char* program;
    int64_t error;
  } cases[] = {
      {"LINREG(CMO) Y\n# CONSTANT X\n", 1402},
      {"LINREG(CRE) Y\n# CONSTANT X\n", 1403},
      {"LINREG(INS) Y\n# CONSTANT X\n", 1408},
      {"INSTRUMENTS CONSTANT\nLINREG(INS) Y\n# CONSTANT X\n", 1409},
      {"DECLARE VECTOR V(2)\nCOMPUTE V=||1,2||\nLINREG(CRE,COE=V) Y\n# CONSTANT X Z\n", 605},
      {"INSTRUMENTS(ADD,DROP) X\n", 209},
      {"LINREG Y\n# X TO Z{1}\n", 128},
      {"DECLARE SERIES[INTEGER] S\nGSET S = 40\nLINREG(SHU=S) Y\n# CONSTANT X\n", 1502},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ErrorOf(c.program), c.error) << c.program;
    EXPECT_EQ(Number("%RSS"), rss) << c.program;
    EXPECT_EQ(Data("%RESIDS")[3], r3) << c.program;
    EXPECT_EQ(REGRESSIONINFO::Saved().NReg, 3) << c.program;
  }
}

// Reference numbers written by linreg_reference.R, and its data sets.
std::map<std::string, double> References(const char* file = "linreg_reference.txt") {
  std::map<std::string, double> refs;
  std::ifstream in(zota::TestSourceDir() + "/tests/instructions/regression/" + std::string(file));
  std::string name;
  for (double v; in >> name >> v;) refs[name] = v;
  return refs;
}

class LinregReferenceTest : public LinregTest {
 protected:
  void Load(const char* file) {
    CsvColumns csv =
        ReadCsvColumns(zota::TestSourceDir() + "/tests/instructions/regression/data/" + std::string(file));
    ASSERT_FALSE(csv.cols.empty());
    MakeSeries(csv);
  }
  // The vector's elements against name1, name2, ... to a relative 1e-8.
  void ExpectNear(const std::vector<double>& v, const std::string& name, const std::string& what) {
    ASSERT_FALSE(v.empty()) << what;
    for (size_t i = 0; i < v.size(); ++i) {
      const double ref = refs_.at(name + std::to_string(i + 1));
      EXPECT_NEAR(v[i], ref, 1e-8 * std::fabs(ref)) << what << " " << name << i + 1;
    }
  }
  std::map<std::string, double> refs_ = References();
};

// Robust, HC(1), Newey-West, flat-window and clustered standard errors against R's sandwich
// package, with the report's description of each calculation.
TEST_F(LinregReferenceTest, RobustCovariancesMatchSandwich) {
  const struct {
    const char* data;
    const char* program;
    const char* coefficients;  // reference name, or null
    const char* stderrs;
    const char* line;
  } cases[] = {
      {"mroz.csv", "LINREG(ROB) LWAGE\n# CONSTANT EDUC EXPER EXPERSQ\n", "ols_b", "hc0_se",
       "With Heteroscedasticity-Consistent (Eicker-White) Standard Errors"},
      {"mroz.csv", "LINREG(ROB,HC1) LWAGE\n# CONSTANT EDUC EXPER EXPERSQ\n", "ols_b", "hc1_se",
       "With HC(1) Standard Error Calculations"},
      {"mroz.csv", "LINREG(LWI=HC1) LWAGE\n# CONSTANT EDUC EXPER EXPERSQ\n", nullptr, "hc1_se",
       "With HC(1) Standard Error Calculations"},
      {"mroz.csv", "LINREG(LWI=HC2) LWAGE\n# CONSTANT EDUC EXPER EXPERSQ\n", nullptr, "hc2_se",
       "With HC(2) Standard Error Calculations"},
      {"usmacro.csv", "LINREG(LAG=4,LWI=NEW) CONS\n# CONSTANT DPI\n", nullptr, "nw_se",
       "HAC Standard Errors with Newey-West Window and 4 Lags"},
      {"usmacro.csv", "LINREG(LAG=4) CONS\n# CONSTANT DPI\n", nullptr, "flat_se",
       "HAC Standard Errors with Flat Window and 4 Lags"},
      {"grunfeld.csv", "LINREG(CLU=FIRM) INVEST\n# CONSTANT VALUE CAPITAL\n", nullptr, "clu_se",
       "With Clustered Standard Error Calculations"},
  };
  for (const auto& c : cases) {
    Load(c.data);
    const std::string listing = Run(c.program);
    EXPECT_NE(listing.find(c.line), std::string::npos) << c.program << listing;
    if (c.coefficients != nullptr) ExpectNear(Vector("%BETA"), c.coefficients, c.program);
    ExpectNear(Vector("%STDERRS"), c.stderrs, c.program);
  }
}

// Two-stage least squares (over- and just-identified), two-step GMM and iterated GMM against
// R (AER's ivreg, and the GMM steps by hand in the script).
TEST_F(LinregReferenceTest, InstrumentalVariablesAndGmm) {
  Load("mroz.csv");
  std::string listing = Run(
      "INSTRUMENTS CONSTANT EXPER EXPERSQ MOTHEDUC FATHEDUC\n"
      "LINREG(INS) LWAGE\n# CONSTANT EDUC EXPER EXPERSQ\n");
  EXPECT_NE(listing.find("Zezorotion by Instrumental Variables"), std::string::npos) << listing;
  ExpectNear(Vector("%BETA"), "iv_b", "2SLS");
  ExpectNear(Vector("%STDERRS"), "iv_se", "2SLS");
  EXPECT_NEAR(Number("%JSTAT"), refs_.at("iv_j1"), 1e-8 * refs_.at("iv_j1"));
  EXPECT_EQ(Integer("%NDFJ"), 1);
  EXPECT_NE(listing.find("J-Specification(1)"), std::string::npos);

  listing = Run(
      "INSTRUMENTS CONSTANT EXPER EXPERSQ MOTHEDUC\n"
      "LINREG(INS) LWAGE\n# CONSTANT EDUC EXPER EXPERSQ\n");
  EXPECT_EQ(listing.find("J-Specification"), std::string::npos) << listing;

  listing = Run(
      "INSTRUMENTS CONSTANT EXPER EXPERSQ MOTHEDUC FATHEDUC\n"
      "LINREG(INS,OPT) LWAGE\n# CONSTANT EDUC EXPER EXPERSQ\n");
  EXPECT_NE(listing.find("Zezorotion by GMM"), std::string::npos) << listing;
  ExpectNear(Vector("%BETA"), "gmm2_b", "two-step");
  ExpectNear(Vector("%STDERRS"), "gmm2_se", "two-step");

  Run("LINREG(INS,UPD=CON,ITE=5) LWAGE\n# CONSTANT EDUC EXPER EXPERSQ\n");
  ExpectNear(Vector("%BETA"), "gmm5_b", "iterated");
  EXPECT_EQ(Integer("%ITERS"), 5);
  EXPECT_EQ(Integer("%CONVERGED"), 0);
}

// The statistics block under WEIGHT, SPREAD and a dropped column against lm's (numbers from
// statistics_reference.R): the weighted mean and sums of squares, and F on the rank.
TEST_F(LinregReferenceTest, WeightsAndDroppedColumnsGiveLmStatistics) {
  const std::map<std::string, double> refs = References("statistics_reference.txt");
  const struct {
    const char* data;
    const char* program;
    const char* name;
    const char* fLabel;
  } cases[] = {
      {"grunfeld.csv", "LINREG(WEIGHT=1.0/CAPITAL) INVEST 1 200\n# CONSTANT VALUE\n", "wls",
       "Regression F(1,198)"},
      {"grunfeld.csv", "LINREG(SPREAD=CAPITAL) INVEST 1 200\n# CONSTANT VALUE\n", "wls",
       "Regression F(1,198)"},
      {"mroz.csv", "SET EXPER2 = 2*EXPER\nLINREG LWAGE\n# CONSTANT EDUC EXPER EXPERSQ EXPER2\n",
       "drop", "Regression F(3,424)"},
      {"mroz.csv", "SET D = EDUC>12\nSET ND = 1-D\nLINREG LWAGE\n# CONSTANT D ND EXPER\n", "trap",
       "Regression F(2,425)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    Load(c.data);
    const std::string listing = Run(c.program);
    ASSERT_EQ(ErrorCode, 0) << listing;
    EXPECT_NE(listing.find(c.fLabel), std::string::npos) << listing;
    const std::string n = c.name;
    auto near = [&](double value, const std::string& ref) {
      const double want = refs.at(ref);
      EXPECT_NEAR(value, want, 1e-8 * std::fabs(want)) << ref;
    };
    // The dropped column has coefficient 0 and no standard error; lm leaves it out.
    const std::vector<double> b = Vector("%BETA"), se = Vector("%STDERRS");
    int kept = 0;
    for (size_t i = 0; i < b.size(); ++i) {
      if (b[i] == 0) continue;
      ++kept;
      near(b[i], n + "_b" + std::to_string(kept));
      near(se[i], n + "_se" + std::to_string(kept));
    }
    EXPECT_EQ(kept, int(refs.at(n + "_f2")) + 1);
    near(Number("%MEAN"), n + "_mean1");
    near(Number("%RSS"), n + "_rss1");
    near(Number("%RSQUARED"), n + "_rsq1");
    near(Number("%RBARSQ"), n + "_rbar1");
    near(Number("%FSTAT"), n + "_f1");
    EXPECT_NEAR(Number("%FSIGNIF"), refs.at(n + "_fsig1"), 1e-6 * refs.at(n + "_fsig1"));
  }
}

// F from the sums of squares on a near-perfect fit, where 1 - R^2 rounds to 0: against the
// exact F of the same doubles (nearfit_exact.py). The residuals of values near 3e10 carry
// about 1e-6 absolute error each, so RSS, and F with it, hold three or four digits.
TEST_F(LinregReferenceTest, NearPerfectFitKeepsItsF) {
  const std::map<std::string, double> refs = References("statistics_reference.txt");
  Load("nearfit.csv");
  const std::string listing = Run("LINREG Y\n# CONSTANT X\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  const double exact = refs.at("nearfit_exact_f1");
  EXPECT_NEAR(Number("%FSTAT"), exact, 1e-3 * exact) << listing;
  EXPECT_EQ(Number("%FSIGNIF"), 0);
}

// A regressor scaled by c has coefficient b/c and standard error se/c: held to the digits of
// the unit-scale fit (lm's numbers) from 1e-150 to 1e150. Past about 1e154 the variance
// (se/c)^2 falls below the normal doubles: the coefficient stays right and the standard
// error is NA (lm gives 0 and a t of Inf at 1e300), never a number that lost its digits.
TEST_F(LinregReferenceTest, ExtremeColumnScales) {
  const std::map<std::string, double> refs = References("statistics_reference.txt");
  const struct {
    const char* scale;
    double c;
    bool haveStdError;
  } cases[] = {
      {"1.0E-150", 1e-150, true}, {"1.0E150", 1e150, true},
      {"1.0E158", 1e158, false},  {"1.0E300", 1e300, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scale);
    const std::string program = std::string("ALLOCATE 30\nSET Y = 5+3*T+COS(3*T)\nSET X = (T+SIN(T))*") +
                                c.scale + "\nLINREG Y\n# CONSTANT X\n";
    const std::string listing = Run(program.c_str());
    ASSERT_EQ(ErrorCode, 0) << listing;
    const std::vector<double> b = Vector("%BETA"), se = Vector("%STDERRS");
    ASSERT_EQ(b.size(), 2u);
    EXPECT_NEAR(b[0], refs.at("scale_b1"), 1e-10 * refs.at("scale_b1"));
    EXPECT_NEAR(b[1] * c.c, refs.at("scale_b2"), 1e-10 * refs.at("scale_b2"));
    EXPECT_NEAR(se[0], refs.at("scale_se1"), 1e-9 * refs.at("scale_se1"));
    if (c.haveStdError) {
      EXPECT_NEAR(se[1] * c.c, refs.at("scale_se2"), 1e-9 * refs.at("scale_se2"));
    } else {
      EXPECT_TRUE(IsMissing(se[1])) << se[1];
    }
  }
}

// Regressors below the smallest normal double leave no entry with a fitted value: the
// regression is refused (lm's coefficient is NaN), and the last regression stays.
TEST_F(LinregReferenceTest, NoUsableObservationIsAnError) {
  Run("ALLOCATE 50\nSET X = T\nSET Y = 1+2*T+SIN(T)\nLINREG(NOPRINT) Y\n# CONSTANT X\n");
  ASSERT_EQ(ErrorCode, 0);
  const double rss = Number("%RSS");
  EXPECT_EQ(ErrorOf("SET XD = X*1.0E-310\nLINREG Y\n# CONSTANT XD\n"), msg::kNoUsableEntries);
  EXPECT_EQ(Number("%RSS"), rss);
  EXPECT_EQ(REGRESSIONINFO::Saved().NObs, 50);
}

}  // namespace
}  // namespace zota::test
