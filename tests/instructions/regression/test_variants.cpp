// Recursive least squares, regression with AR(1) errors and quantile regression, run as
// programs, against the numbers of variant_reference.R (recursive residuals from lm on
// growing samples, the AR(1) criteria minimised by optimize, Cochrane-Orcutt iterated to the
// end) and rreg_reference.R (rq on engel, the density-scaled standard errors by hand).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "language/workspace/equation.h"
#include "language/workspace/matrix.h"
#include "reports/regression_info.h"
#include "../csv_series_support.h"
#include "../program_test_support.h"
#include "tests/test_paths.h"

namespace zota::test {
namespace {

class VariantTest : public SeriesProgramTest {
 protected:
  // The columns of a data file as series over 1..n.
  void Load(const char* file) {
    CsvColumns csv =
        ReadCsvColumns(zota::TestSourceDir() + "/tests/instructions/regression/data/" + std::string(file));
    ASSERT_FALSE(csv.cols.empty());
    MakeSeries(csv);
  }
  double Ref(const std::string& name) { return refs_.at(name); }
  static std::map<std::string, double> References() {
    std::map<std::string, double> refs;
    for (const char* file : {"variant_reference.txt", "rreg_reference.txt"}) {
      std::ifstream in(zota::TestSourceDir() + "/tests/instructions/regression/" + std::string(file));
      std::string name;
      for (double v; in >> name >> v;) refs[name] = v;
    }
    return refs;
  }
  std::map<std::string, double> refs_ = References();
};

// Recursive residuals equal the one-step prediction errors of lm on growing samples; with no
// discount the final coefficients are least squares and the last cumulated square is %RSS.
TEST_F(VariantTest, RecursiveResidualsAndFinalFit) {
  Load("usmacro.csv");
  Run("RLS(NOPRINT,CSQ=CQ,SIG=SG,DFH=DF,CSU=CU) CONS 1 204 RR\n# CONSTANT DPI\n");
  ASSERT_EQ(ErrorCode, 0);
  const double* rr = Data("RR");
  ASSERT_NE(rr, nullptr);
  EXPECT_TRUE(IsMissing(rr[1]) && IsMissing(rr[2]));  // the start-up block of k entries
  const struct { long entry; const char* ref; } points[] = {
      {3, "rls_w1"}, {4, "rls_w2"}, {52, "rls_w3"}, {204, "rls_w4"}};
  for (const auto& p : points) EXPECT_NEAR(rr[p.entry], Ref(p.ref), 1e-7 * std::fabs(Ref(p.ref)));
  const std::vector<double> b = Vector("%BETA");
  ASSERT_EQ(b.size(), 2u);
  EXPECT_NEAR(b[0], Ref("rls_b1"), 1e-7 * std::fabs(Ref("rls_b1")));
  EXPECT_NEAR(b[1], Ref("rls_b2"), 1e-7 * std::fabs(Ref("rls_b2")));
  EXPECT_NEAR(Data("CQ")[204], Ref("rls_rss1"), 1e-7 * Ref("rls_rss1"));
  EXPECT_NEAR(Number("%RSS"), Ref("rls_rss1"), 1e-7 * Ref("rls_rss1"));
  EXPECT_EQ(Data("SG")[1], 0);
  EXPECT_TRUE(IsMissing(Data("DF")[2]));
  EXPECT_EQ(Data("DF")[3], 1);
  EXPECT_EQ(Data("DF")[204], 202);
  double sum = 0;
  for (long t = 3; t <= 204; ++t) sum += rr[t];
  EXPECT_NEAR(Data("CU")[204], sum, 1e-6 * std::fabs(sum));
}

// The report's summary statistics are the full-sample fit's, the same as LINREG's on the
// same sample (hand figures: mean 166/6, variance 1787.3333/5, R-squared 1-RSS/TSS), while
// Durbin-Watson is taken on the recursive residuals alone (strucchange's recresid, then the
// ratio by hand).
TEST_F(VariantTest, SummaryStatisticsAreTheFullSampleFit) {
  const char* data = "ALLOCATE 6\nSET X = T\nSET Y = 2+3*T+T*T\n";
  Run((std::string(data) + "LINREG(NOPRINT) Y\n# CONSTANT X\n").c_str());
  ASSERT_EQ(ErrorCode, 0);
  const char* names[] = {"%MEAN", "%VARIANCE", "%RSQUARED", "%RBARSQ", "%RSS", "%SEESQ",
                         "%LOGL", "%NOBS", "%NDF"};
  std::map<std::string, double> linreg;
  for (const char* n : names) linreg[n] = Number(n);
  EXPECT_NEAR(linreg["%MEAN"], 27.666666667, 1e-8);
  EXPECT_NEAR(linreg["%VARIANCE"], 357.466666667, 1e-8);
  EXPECT_NEAR(linreg["%RSQUARED"], 0.979112, 1e-6);
  Run((std::string(data) + "RLS(NOPRINT) Y\n# CONSTANT X\n").c_str());
  ASSERT_EQ(ErrorCode, 0);
  for (const char* n : names) EXPECT_NEAR(Number(n), linreg[n], 1e-9 * (1 + std::fabs(linreg[n]))) << n;
  EXPECT_NEAR(Number("%DURBIN"), 0.1496714, 1e-7);
}

// A start-up block asked larger than the sample takes every observation, and its degrees of
// freedom are those of the observations that entered.
TEST_F(VariantTest, StartupLongerThanSampleCountsWhatEntered) {
  Load("usmacro.csv");
  Run("RLS(NOPRINT,CON=300,SIG=SG,DFH=DF) CONS 1 204\n# CONSTANT DPI\n");
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_EQ(Data("DF")[1], 202);
  EXPECT_NEAR(Data("SG")[204], std::sqrt(Ref("rls_rss1") / 202), 1e-7);
  EXPECT_NEAR(Vector("%BETA")[1], Ref("rls_b2"), 1e-7);
}

// Taken in decreasing order of time, the sample is processed backwards and IND lists the
// entries from the last; the final fit is still least squares. A discount changes it.
TEST_F(VariantTest, OrderingAndDiscount) {
  Load("usmacro.csv");
  Run("SET TIME = T\nRLS(NOPRINT,ORD=-TIME,IND=IX) CONS 1 204 RR\n# CONSTANT DPI\n");
  ASSERT_EQ(ErrorCode, 0);
  const double* rr = Data("RR");
  EXPECT_TRUE(IsMissing(rr[204]) && IsMissing(rr[203]));
  EXPECT_FALSE(IsMissing(rr[1]));
  auto* ix = static_cast<SERIES*>(Global("IX"));
  ASSERT_TRUE(ix != nullptr && ix->Data() != nullptr);
  const auto* order = reinterpret_cast<const int64_t*>(ix->Data());
  EXPECT_EQ(order[1], 204);
  EXPECT_EQ(order[204], 1);
  EXPECT_NEAR(Vector("%BETA")[1], Ref("rls_b2"), 1e-7);
  EXPECT_NEAR(Number("%RSS"), Ref("rls_rss1"), 1e-7 * Ref("rls_rss1"));
  Run("RLS(NOPRINT,DIS=0.9) CONS 1 204\n# CONSTANT DPI\n");
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_GT(std::fabs(Vector("%BETA")[1] - Ref("rls_b2")), 1e-3);
}

// With a spread the residuals come out standardised, and the report's sum of squares is
// the last cumulated square, not scaled a second time.
TEST_F(VariantTest, SpreadResidualsAreScaledOnce) {
  Load("usmacro.csv");
  Run("SET S = 1+T/50\nRLS(NOPRINT,SPR=S,CSQ=CQ) CONS 1 204\n# CONSTANT DPI\n");
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_NEAR(Number("%RSS"), Data("CQ")[204], 1e-9 * Data("CQ")[204]);
}

TEST_F(VariantTest, RecursiveRefusals) {
  Load("usmacro.csv");
  REGRESSIONINFO::ForgetSaved();
  Run("RLS(LAS,NOPRINT) CONS\n");
  EXPECT_EQ(ErrorCode, 1401);
  Run("RLS(NOPRINT,DIS=0) CONS\n# CONSTANT DPI\n");
  EXPECT_EQ(ErrorCode, 1502);
}

// Each search method lands on the minimum of its own criterion; Cochrane-Orcutt on the fixed
// point of its iteration.
TEST_F(VariantTest, Ar1MethodsMatchTheirCriteria) {
  Load("usmacro_diff.csv");
  const struct {
    const char* method;
    const char* ref;
    const char* heading;
    double sign;  // %FUNCVAL against the reference criterion
  } cases[] = {
      {"HIL", "hil", "Regression with AR1 - Zezorotion by Hildreth-Lu Search", 1},
      {"PW", "pw", "Prais-Winsten", 1},
      {"SEA", "sea", "Maximum Likelihood Search", -1},
      {"COR", "cor", "Cochrane-Orcutt", 0},
      {"MAX", "sea", "Beach-MacKinnon", -1},  // the same likelihood, by iteration
  };
  for (const auto& c : cases) {
    const std::string program =
        std::string("AR1(MET=") + c.method + ",CVC=1E-10) DC 1 203\n# CONSTANT DY\n";
    const std::string listing = Run(program.c_str());
    ASSERT_EQ(ErrorCode, 0) << c.method << listing;
    EXPECT_NE(listing.find(c.heading), std::string::npos) << listing;
    const std::string r = c.ref;
    EXPECT_NEAR(Number("%RHO"), Ref(r + "_rho1"), 1e-6) << c.method;
    const std::vector<double> b = Vector("%BETA");
    ASSERT_EQ(b.size(), 2u) << c.method;
    EXPECT_NEAR(b[0], Ref(r + "_b1"), 1e-5 * std::fabs(Ref(r + "_b1"))) << c.method;
    EXPECT_NEAR(b[1], Ref(r + "_b2"), 1e-5 * std::fabs(Ref(r + "_b2"))) << c.method;
    if (c.sign != 0) {
      EXPECT_NEAR(Number("%FUNCVAL"), c.sign * Ref(r + "_f1"), 1e-8 * Ref(r + "_f1")) << c.method;
    }
  }
}

// A given rho is not searched and has no variance; a huge criterion stops Cochrane-Orcutt
// at 0; a hole in the sample turns the likelihood iteration into the search.
TEST_F(VariantTest, Ar1GivenRhoAndSwitches) {
  Load("usmacro_diff.csv");
  std::string listing = Run("AR1(RHO=0.5) DC 1 203 RES COEFS\n# CONSTANT DY\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_NE(listing.find("Input Value of Rho"), std::string::npos);
  EXPECT_EQ(Number("%RHO"), 0.5);
  // Packed by rows: rho's row is the last three entries.
  auto* xx = static_cast<MATRIX*>(Global("%XXSYS"));
  ASSERT_TRUE(xx != nullptr && xx->data != nullptr && xx->rows == 3);
  for (int i = 3; i < 6; ++i) EXPECT_EQ(static_cast<const double*>(xx->data)[i], 0) << i;
  EXPECT_EQ(Data("COEFS")[2], Vector("%BETA")[1]);

  Run("AR1(MET=COR,CVC=1000,NOPRINT) DC 1 203\n# CONSTANT DY\n");
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_EQ(Number("%RHO"), 0);

  listing = Run("AR1(MET=MAX,SMP=T<>50) DC 1 203\n# CONSTANT DY\n");
  EXPECT_NE(listing.find("1418"), std::string::npos) << listing;  // warned, and went on
  EXPECT_NE(listing.find("Maximum Likelihood Search"), std::string::npos);
}

// Instrumental variables take the search and its own method text; too few instruments and
// none at all are refused before anything is written.
TEST_F(VariantTest, Ar1InstrumentalVariables) {
  Load("usmacro_diff.csv");
  std::string listing = Run("SET Z1 = DY*DY\nSET Z2 = SQRT(ABS(DY))\n"
                            "INSTRUMENTS CONSTANT DY Z1 Z2\nAR1(INS,MET=PW) DC 1 203\n# CONSTANT DY\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_NE(listing.find("Zezorotion by Instrumental Variables"), std::string::npos) << listing;
  EXPECT_EQ(Number("%UZWZU"), Number("%FUNCVAL"));
  EXPECT_GT(Number("%RHO"), -1);
  EXPECT_LT(Number("%RHO"), 1);
  const struct { const char* program; int code; } refusals[] = {
      {"INSTRUMENTS CONSTANT DY\nAR1(INS) DC 1 203\n# CONSTANT DY\n", 1409},
      {"INSTRUMENTS(DROP) CONSTANT DY Z1 Z2\nAR1(INS) DC 1 203\n# CONSTANT DY\n", 1408},
  };
  for (const auto& c : refusals) {
    Run(c.program);
    EXPECT_EQ(ErrorCode, c.code) << c.program;
  }
}

// On a panel the chains restart at each individual: HET gives each its own rho, constant
// over the individual's entries; a common rho takes the search in place of the iteration.
TEST_F(VariantTest, Ar1OnAPanel) {
  Load("usmacro_diff.csv");
  std::string listing =
      Run("CALENDAR(PANELOBS=50) 2000\nAR1(HET,PRH=PR) DC 1 200\n# CONSTANT DY\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_NE(listing.find("RHO zezorotes range from"), std::string::npos) << listing;
  const double* pr = Data("PR");
  ASSERT_NE(pr, nullptr);
  for (long who = 0; who < 4; ++who)
    for (long t = who * 50 + 1; t <= who * 50 + 50; ++t) EXPECT_EQ(pr[t], pr[who * 50 + 1]) << t;
  EXPECT_NE(pr[1], pr[51]);
  listing = Run("AR1(MET=COR) DC 1 200\n# CONSTANT DY\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_NE(listing.find("Hildreth-Lu Search"), std::string::npos) << listing;
}

// The expanded model multiplies the lag polynomial out: the dependent at lag 1 with rho, and
// each regressor at its lag with b and one lag further with -rho b. It is the last regression's
// expanded form too.
TEST_F(VariantTest, Ar1ExpandedModel) {
  Load("usmacro_diff.csv");
  Run("AR1(RHO=0.5,DEF=EQ1,NOPRINT) DC 1 203\n# CONSTANT DY\n");
  ASSERT_EQ(ErrorCode, 0);
  auto* eq = static_cast<EQUATION*>(Global("EQ1"));
  ASSERT_NE(eq, nullptr);
  const std::vector<double> b = Vector("%BETA");
  ASSERT_EQ(b.size(), 2u);
  SERIES* dc = static_cast<SERIES*>(Global("DC"));
  SERIES* dy = static_cast<SERIES*>(Global("DY"));
  EXPECT_EQ(eq->dependent, dc);
  double ownLag = 0, dyNow = 0, dyLag = 0;
  const double* c = eq->Coefficients();
  for (int64_t i = 0; i < eq->count; ++i) {
    if (eq->regressors[i].series == dc && eq->regressors[i].lag == 1) ownLag = c[i];
    if (eq->regressors[i].series == dy && eq->regressors[i].lag == 0) dyNow = c[i];
    if (eq->regressors[i].series == dy && eq->regressors[i].lag == 1) dyLag = c[i];
  }
  EXPECT_EQ(ownLag, 0.5);
  EXPECT_EQ(dyNow, b[1]);
  EXPECT_EQ(dyLag, -0.5 * b[1]);
  EXPECT_EQ(REGRESSIONINFO::Saved().ExpandedCount, eq->count);
}

// Cochrane-Orcutt creeping towards a unit root (consumption in levels) is stopped at the
// iteration limit, reported, and marked as not converged.
TEST_F(VariantTest, Ar1IterationCapped) {
  Load("usmacro.csv");
  const std::string listing = Run("AR1(MET=COR,CVC=1E-10,NOPRINT) CONS 1 204\n# CONSTANT DPI\n");
  EXPECT_NE(listing.find("1950"), std::string::npos) << listing;
  void* converged = Global("%CONVERGED");
  ASSERT_NE(converged, nullptr);
  EXPECT_EQ(*static_cast<int64_t*>(converged), 0);
  Run("AR1(MET=COR,NOPRINT) CONS 1 204\n# CONSTANT DPI\n");  // settles at the default
  EXPECT_EQ(*static_cast<int64_t*>(Global("%CONVERGED")), 1);
}

// A Beach-MacKinnon step with no information (one pair) has no finite root: the iteration
// stops with a warning instead of running for ever.
TEST_F(VariantTest, Ar1IterationStopsOnNonFiniteRho) {
  MakeSeries({"Y"}, {{1, 3, 2, 5}});
  const std::string listing = Run("AR1(MET=MAX,NOPRINT) Y 1 2\n# CONSTANT\n");
  EXPECT_NE(listing.find("1951"), std::string::npos) << listing;
  EXPECT_FALSE(IsMissing(Number("%RHO")));
}

// Least absolute deviations and the lower-quartile fit equal rq; the standard errors are
// q(1 - q)/f(xi)^2 (X'X)^-1 with the kernel density worked by hand; %FUNCVAL is the sum of
// absolute residuals for LAD and the sum of the check function for a quantile.
TEST_F(VariantTest, RregMatchesQuantileRegression) {
  Load("engel.csv");
  const struct {
    const char* program;
    const char* ref;
    const char* objective;
    const char* heading;
  } cases[] = {
      {"RREG FOODEXP 1 235 RES\n# CONSTANT INCOME\n", "lad", "lad_abs1",
       "Linear Model - Zezorotion by Least Absolute Deviations"},
      {"RREG(MET=QUA,QUA=0.25) FOODEXP 1 235 RES\n# CONSTANT INCOME\n", "q25", "q25_rho1",
       "Linear Model - Zezorotion by Quantile(0.25) Regression"},
  };
  for (const auto& c : cases) {
    const std::string listing = Run(c.program);
    ASSERT_EQ(ErrorCode, 0) << listing;
    EXPECT_NE(listing.find(c.heading), std::string::npos) << listing;
    EXPECT_NE(listing.find("Convergence in"), std::string::npos) << listing;
    const std::string r = c.ref;
    const std::vector<double> b = Vector("%BETA"), se = Vector("%STDERRS");
    ASSERT_EQ(b.size(), 2u);
    ASSERT_EQ(se.size(), 2u);
    for (int i = 0; i < 2; ++i) {
      const std::string n = std::to_string(i + 1);
      EXPECT_NEAR(b[i], Ref(r + "_b" + n), 1e-9 * std::fabs(Ref(r + "_b" + n))) << r;
      EXPECT_NEAR(se[i], Ref(r + "_se" + n), 1e-8 * Ref(r + "_se" + n)) << r;
    }
    EXPECT_NEAR(Number("%EBW"), Ref(r + "_h1"), 1e-9 * Ref(r + "_h1"));
    EXPECT_NEAR(Number("%FUNCVAL"), Ref(c.objective), 1e-8 * Ref(c.objective));
    EXPECT_EQ(Integer("%CONVERGED"), 1);
    EXPECT_EQ(Integer("%NFREE"), 3);
    EXPECT_EQ(Integer("%NOBS"), 235);
    const double* y = Data("FOODEXP");
    const double* x = Data("INCOME");
    const double* u = Data("RES");
    ASSERT_NE(u, nullptr);
    for (long t : {1L, 100L, 235L}) EXPECT_NEAR(u[t], y[t] - b[0] - b[1] * x[t], 1e-8);
  }
}

// Options that change the scale or the method, each against a plain median fit: LAD ignores
// QUA; BAN is the bandwidth used; XXS replaces the scale and frees one parameter less;
// WEIGHT and SPREAD leave the fit and scale the covariance; the SMPL mask leaves entries out.
TEST_F(VariantTest, RregScaleAndSampleOptions) {
  Load("engel.csv");
  Run("RREG(NOPRINT) FOODEXP\n# CONSTANT INCOME\n");
  ASSERT_EQ(ErrorCode, 0);
  const std::vector<double> b = Vector("%BETA"), se = Vector("%STDERRS");
  Run("RREG(NOPRINT,MET=LAD,QUA=0.25) FOODEXP\n# CONSTANT INCOME\n");
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_EQ(Vector("%BETA"), b);
  EXPECT_NEAR(Number("%FUNCVAL"), Ref("lad_abs1"), 1e-8 * Ref("lad_abs1"));

  Run("RREG(NOPRINT,BAN=20) FOODEXP\n# CONSTANT INCOME\n");
  EXPECT_EQ(Number("%EBW"), 20);
  EXPECT_NE(Vector("%STDERRS")[0], se[0]);

  Run("RREG(NOPRINT,XXS=4) FOODEXP\n# CONSTANT INCOME\n");
  ASSERT_EQ(ErrorCode, 0);
  auto* xx = static_cast<MATRIX*>(Global("%XX"));  // symmetric: the packed lower triangle
  ASSERT_TRUE(xx != nullptr && xx->data != nullptr && xx->rows == 2);
  const auto* packed = static_cast<const double*>(xx->data);
  EXPECT_NEAR(Vector("%STDERRS")[0], std::sqrt(4 * packed[0]), 1e-12);
  EXPECT_NEAR(Vector("%STDERRS")[1], std::sqrt(4 * packed[2]), 1e-12);
  EXPECT_EQ(Integer("%NFREE"), 2);

  // Weights and spreads scale X'X only: WEIGHT 2 halves the covariance, SPREAD 4 makes it
  // four times as large.
  const struct { const char* option; double factor; } scales[] = {{"WEI=2", 1 / std::sqrt(2)},
                                                                  {"SPR=4", 2}};
  for (const auto& c : scales) {
    Run(("RREG(NOPRINT," + std::string(c.option) + ") FOODEXP\n# CONSTANT INCOME\n").c_str());
    ASSERT_EQ(ErrorCode, 0) << c.option;
    EXPECT_EQ(Vector("%BETA"), b) << c.option;
    for (int i = 0; i < 2; ++i)
      EXPECT_NEAR(Vector("%STDERRS")[i], se[i] * c.factor, 1e-9 * se[i]) << c.option;
  }

  Run("RREG(NOPRINT,SMP=T<=100) FOODEXP 1 235 RS\n# CONSTANT INCOME\n"
      "RREG(NOPRINT) FOODEXP 1 100 RF\n# CONSTANT INCOME\n");
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_EQ(Integer("%NOBS"), 100);
  EXPECT_TRUE(IsMissing(Data("RS")[101]));
  EXPECT_EQ(Data("RS")[50], Data("RF")[50]);
}

// The fit is re-run from the last regression's list and its dependent variable; the
// equation form saves the fitted model; an iteration limit of 1 leaves the fit unconverged,
// said in the report and in %CONVERGED. Missing or impossible arguments are refused with
// their numbered messages.
TEST_F(VariantTest, RregLastRegressionLimitAndRefusals) {
  Load("engel.csv");
  Run("RREG(NOPRINT) FOODEXP\n# CONSTANT INCOME\n");
  const std::vector<double> b = Vector("%BETA");
  Run("LINREG(NOPRINT) FOODEXP\n# CONSTANT INCOME\nRREG(NOPRINT,LAS,DEF=EQ) \n");
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_EQ(Vector("%BETA"), b);
  auto* eq = static_cast<EQUATION*>(Global("EQ"));
  ASSERT_NE(eq, nullptr);
  ASSERT_EQ(eq->count, 2);
  EXPECT_EQ(eq->Coefficients()[1], b[1]);

  const std::string listing = Run("RREG(ITE=1) FOODEXP\n# CONSTANT INCOME\n");
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_NE(listing.find("NO CONVERGENCE IN 1 ITERATIONS"), std::string::npos) << listing;
  EXPECT_EQ(Integer("%CONVERGED"), 0);

  const struct { const char* program; int code; } refusals[] = {
      {"RREG(NOPRINT)\n# CONSTANT INCOME\n", 403},
      {"RELEASE(REGRESSION)\nRREG(NOPRINT,LAS)\n", 1401},
      {"RREG(NOPRINT,MET=QUA,QUA=1.5) FOODEXP\n# CONSTANT INCOME\n", 1502},
      {"RREG(NOPRINT,BAN=0) FOODEXP\n# CONSTANT INCOME\n", 1502},
      {"RREG(NOPRINT) FOODEXP 1 1\n# CONSTANT INCOME\n", 1948},
  };
  for (const auto& c : refusals) {
    Run(c.program);
    EXPECT_EQ(ErrorCode, c.code) << c.program;
  }
}

}  // namespace
}  // namespace zota::test
