// GARCH run as programs: one entry computed by hand, the DM/GBP returns of Bollerslev and
// Ghysels against gretl (garch_reference.inp) and against the likelihood maximised in R
// (garch_reference.R, garch_reference.txt), EGARCH and integration at given coefficients
// against recursions written out here, the report's rows, and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../../app/zotapro/batch_run_support.h"
#include "../csv_series_support.h"
#include "../program_test_support.h"

namespace zota::test {
namespace {

constexpr double kHalfLogTwoPi = 0.9189385332046728;

double LRE(double value, double reference) {
  if (value == reference) return 16;
  return -std::log10(std::fabs(value - reference) / std::fabs(reference));
}

std::map<std::string, std::vector<double>> References() {
  std::map<std::string, std::vector<double>> refs;
  std::ifstream in(ZOTA_SOURCE_DIR "/tests/instructions/garch/garch_reference.txt");
  std::string name;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    fields >> name;
    double v;
    while (fields >> v) refs[name].push_back(v);
  }
  return refs;
}

class GarchTest : public SeriesProgramTest {
 protected:
  void LoadReturns() {
    CsvColumns csv = ReadCsvColumns(ZOTA_SOURCE_DIR "/tests/instructions/garch/data/bg.csv", true);
    ASSERT_EQ(csv.names.size(), 2u);
    // Keep only the returns (the first column numbers the entries).
    MakeSeries({"Y"}, {csv.cols[1]});
    y_ = csv.cols[1];
  }
  void ExpectClose(const std::vector<double>& got, const std::vector<double>& want, double digits,
                   const char* what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < want.size(); ++i) EXPECT_GE(LRE(got[i], want[i]), digits) << what << " " << i;
  }
  std::vector<double> y_;
  std::map<std::string, std::vector<double>> refs_ = References();
};

// c 0.1, a 0.05, b 0.9, presample 2 and u 1: h = 0.1 + 0.05 x 2 + 0.9 x 2 = 2, and the
// normal and scaled-t (shape 4) contributions in closed form.
TEST_F(GarchTest, OneEntryByHand) {
  MakeSeries({"Y"}, {{1.0}});
  Run("DECLARE SYMMETRIC S(1,1)\nCOMPUTE S(1,1)=2.0\nCOMPUTE V=||0.1,0.05,0.9||\n"
      "GARCH(NOMEAN,METHOD=EVA,INI=V,PRESAMPLE=S,LIK=L,HSERIES=H) / Y\n");
  ASSERT_EQ(ErrorCode, 0);
  const double normal = -kHalfLogTwoPi - 0.5 * (0.5 + std::log(2.0));
  EXPECT_DOUBLE_EQ(Data("H")[1], 2.0);
  EXPECT_DOUBLE_EQ(Data("L")[1], normal);
  EXPECT_DOUBLE_EQ(Number("%LOGL"), normal);
  // Evaluation only: no covariance, so %XX is empty and there are no standard errors.
  EXPECT_TRUE(Vector("%XX").empty());

  Run("GARCH(NOMEAN,METHOD=EVA,INI=V,PRESAMPLE=S,DIST=T,SHAPE=4.0) / Y\n");
  ASSERT_EQ(ErrorCode, 0);
  const double q = 0.5, h = 2;
  const double t = 2 * std::log(4.0) + std::lgamma(2.5) - std::lgamma(2.0) - 0.5 * std::log(M_PI) -
                   0.5 * std::log(h) - 0.5 * std::log(0.5) - 2.5 * std::log(4 + 2 * q);
  EXPECT_NEAR(Number("%LOGL"), t, 1e-13);
  // The fixed shape is not a free coefficient: %BETA has three values, %BETASYS four.
  EXPECT_EQ(Vector("%BETA").size(), 3u);
  EXPECT_EQ(Vector("%BETASYS").size(), 4u);
  EXPECT_DOUBLE_EQ(Number("%SHAPE"), 4.0);
}

// gretl's garch 1 1 ; Y --nc with outer-product standard errors (garch_reference.inp).
TEST_F(GarchTest, NoMeanMatchesGretl) {
  LoadReturns();
  const std::vector<double> b = {0.0108680594965, 0.154325326829, 0.804516685321};
  const std::vector<double> se = {0.00129723459035, 0.0138523339464, 0.0160384812807};
  const double logl = -1106.87558495;
  struct Case {
    const char* options;
    double digits;
  } cases[] = {
      {"METHOD=BHHH,ANA", 6},
      {"METHOD=BHHH", 4},  // first differences stop short on omega
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    Run((std::string("GARCH(NOMEAN,CVCRIT=1e-10,ITERS=500,NOPRINT,") + c.options + ") / Y\n").c_str());
    ASSERT_EQ(ErrorCode, 0);
    EXPECT_EQ(Integer("%CONVERGED"), 1);
    ExpectClose(Vector("%BETA"), b, c.digits, "coefficients");
    ExpectClose(Vector("%STDERRS"), se, c.digits - 1, "standard errors");
    EXPECT_GE(LRE(Number("%LOGL"), logl), 9);
    EXPECT_EQ(Integer("%NREGMEAN"), 0);
  }
  // The default method is BFGS from the default start; it reaches the same maximum.
  Run("GARCH(NOMEAN,NOPRINT,CVCRIT=1e-9) / Y\n");
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_EQ(Integer("%CONVERGED"), 1);
  ExpectClose(Vector("%BETA"), b, 4, "BFGS coefficients");
  EXPECT_GE(LRE(Number("%LOGL"), logl), 9);
}

// With a constant mean the presample stays at the least-squares mean square, while the
// published benchmark (and gretl, -0.00619040) recompute it from the current mean: so the
// mean differs from the published -0.00619041 at about LRE 2.5, while alpha, beta and logL
// agree to LRE 5. The reference is this program's likelihood maximised in R.
TEST_F(GarchTest, ConstantMeanMatchesLikelihoodMaximisedInR) {
  LoadReturns();
  const std::vector<double>& b = refs_.at("bg_mean_b");
  const double logl = refs_.at("bg_mean_logl")[0];
  for (const char* options : {"METHOD=BHHH,ANA", "METHOD=BFGS,ANA"}) {
    SCOPED_TRACE(options);
    Run((std::string("GARCH(CVCRIT=1e-10,ITERS=500,NOPRINT,") + options + ") / Y\n").c_str());
    ASSERT_EQ(ErrorCode, 0);
    EXPECT_EQ(Integer("%CONVERGED"), 1);
    ExpectClose(Vector("%BETA"), b, 6, "coefficients");
    EXPECT_GE(LRE(Number("%LOGL"), logl), 9);
  }
  const std::vector<double> gretl = {-0.00619040, 0.0107614, 0.153134, 0.805974};
  const std::vector<double> got = Vector("%BETA");
  EXPECT_LT(LRE(got[0], gretl[0]), 3.5);
  for (size_t i = 1; i < 4; ++i) EXPECT_GE(LRE(got[i], gretl[i]), 4.5) << i;
  EXPECT_GE(LRE(Number("%LOGL"), -1106.608), 5);
  EXPECT_EQ(Integer("%NREGMEAN"), 1);
}

// Student t errors with the shape estimated, against R.
TEST_F(GarchTest, StudentTMatchesR) {
  LoadReturns();
  Run("NLPAR(DERIVES=SECOND)\nGARCH(NOMEAN,DIST=T,METHOD=BHHH,CVCRIT=1e-10,ITERS=500,NOPRINT) / Y\n");
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_EQ(Integer("%CONVERGED"), 1);
  ExpectClose(Vector("%BETA"), refs_.at("bg_t_b"), 5, "coefficients");
  EXPECT_GE(LRE(Number("%LOGL"), refs_.at("bg_t_logl")[0]), 9);
  EXPECT_NEAR(Number("%SHAPE"), refs_.at("bg_t_b")[3], 1e-4);
}

// EGARCH at given coefficients against the recursion written out: log h from the log
// presample, |z| starting at sqrt(2/pi) and z at 0.
TEST_F(GarchTest, EgarchAtGivenCoefficients) {
  LoadReturns();
  Run("COMPUTE V=||-0.4,0.33,0.9,-0.03||\n"
      "GARCH(NOMEAN,EXP,ASYMMETRIC,METHOD=EVA,INI=V,HSERIES=H,LIK=L) / Y\n");
  ASSERT_EQ(ErrorCode, 0);
  double presample = 0;
  for (double v : y_) presample += v * v;
  presample /= double(y_.size());
  double g = std::log(presample), absz = std::sqrt(2 / M_PI), z = 0, total = 0;
  const double* h = Data("H");
  const double* l = Data("L");
  for (size_t t = 0; t < y_.size(); ++t) {
    g = -0.4 + 0.9 * g + 0.33 * absz - 0.03 * z;
    const double ht = std::exp(g);
    z = y_[t] / std::sqrt(ht);
    absz = std::fabs(z);
    const double ll = -kHalfLogTwoPi - 0.5 * (std::log(ht) + z * z);
    ASSERT_NEAR(h[t + 1], ht, 1e-12 * ht) << t;
    ASSERT_NEAR(l[t + 1], ll, 1e-10) << t;
    total += ll;
  }
  EXPECT_NEAR(Number("%LOGL"), total, 1e-8);
}

// I=DRIFT: the last ARCH coefficient is one minus the GARCH one at every evaluation, so
// whatever the start, the reported point satisfies the restriction; the restricted
// coefficient's standard error is that of B.
TEST_F(GarchTest, IntegrationKeepsTheRestriction) {
  LoadReturns();
  Run("COMPUTE V=||0.01,0.5,0.8||\nGARCH(NOMEAN,I=DRIFT,METHOD=EVA,INI=V) / Y\n");
  ASSERT_EQ(ErrorCode, 0);
  std::vector<double> b = Vector("%BETA");
  EXPECT_DOUBLE_EQ(b[1], 1 - 0.8);
  Run("GARCH(NOMEAN,I=DRIFT,METHOD=BHHH,NOPRINT) / Y\n");
  ASSERT_EQ(ErrorCode, 0);
  b = Vector("%BETA");
  EXPECT_DOUBLE_EQ(b[1] + b[2], 1.0);
  const std::vector<double> se = Vector("%STDERRS");
  EXPECT_DOUBLE_EQ(se[1], se[2]);
}

// The report: heading, closing message, dependent variable, observations, log likelihood
// and the rows Mean(Y), C, A, B with no blank row; a preliminary simplex then BFGS names
// BFGS; a simplex alone gives no standard errors.
TEST_F(GarchTest, ReportRowsAndMethods) {
  LoadReturns();
  std::string out = Run("GARCH / Y\n");
  ASSERT_EQ(ErrorCode, 0);
  const char* order[] = {"GARCH Model - Zezorotion by BFGS", "Convergence in", "Dependent Variable Y",
                         "Usable Observations", "Log Likelihood", "1. Mean(Y)", "2. C", "3. A", "4. B"};
  size_t at = 0;
  for (const char* part : order) {
    const size_t found = out.find(part, at);
    ASSERT_NE(found, std::string::npos) << part << "\n" << out;
    at = found;
  }
  EXPECT_EQ(out.find("\n\n2. C"), std::string::npos);

  out = Run("GARCH(PMETHOD=SIMPLEX,PITERS=5,METHOD=BFGS) / Y\n");
  EXPECT_NE(out.find("Zezorotion by BFGS"), std::string::npos) << out;
  EXPECT_EQ(Integer("%CONVERGED"), 1);

  out = Run("GARCH(METHOD=SIMPLEX,ITERS=50) / Y\n");
  EXPECT_NE(out.find("Zezorotion by Simplex"), std::string::npos) << out;
  EXPECT_TRUE(Vector("%XX").empty());

  // Two mean coefficients: a blank row sets the mean block apart.
  out = Run("SET TREND = T\nGARCH(REGRESSORS,NOPRINT) / Y\n# CONSTANT TREND\n");
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_EQ(Integer("%NREGMEAN"), 2);
  EXPECT_EQ(Vector("%BETA").size(), 5u);
}

// Output series: standardised residuals are u / sqrt(h); %RESIDS the residuals; the
// per-entry derivatives of DER sum to the gradient, zero at the maximum.
TEST_F(GarchTest, OutputSeries) {
  LoadReturns();
  Run("DECLARE VECTOR[SERIES] ZS DS\n"
      "GARCH(NOPRINT,ANA,CVCRIT=1e-10,HSERIES=H,RESIDS=U,STDRESIDS=ZS,DER=DS) / Y\n"
      "SET Z = ZS(1)\nSET D1 = DS(1)\nSET D4 = DS(4)\n");
  ASSERT_EQ(ErrorCode, 0);
  double g1 = 0, g4 = 0, s1 = 0;
  for (size_t t = 1; t <= y_.size(); ++t) {
    g1 += Data("D1")[t], g4 += Data("D4")[t];
    s1 += std::fabs(Data("D1")[t]);
  }
  EXPECT_LT(std::fabs(g1), 1e-6 * s1);
  EXPECT_LT(std::fabs(g4), 1e-3);
  const double* h = Data("H");
  const double* u = Data("U");
  const double* z = Data("Z");
  const double* r = Data("%RESIDS");
  const double mean = Vector("%BETA")[0];
  for (size_t t = 1; t <= y_.size(); t += 97) {
    EXPECT_DOUBLE_EQ(u[t], y_[t - 1] - mean);
    EXPECT_DOUBLE_EQ(r[t], u[t]);
    EXPECT_DOUBLE_EQ(z[t], u[t] / std::sqrt(h[t]));
  }
}

// ANA outside the analytic routines' scope (here the asymmetry terms) takes the numerical
// derivatives: the same path, bit for bit, as without ANA.
TEST_F(GarchTest, AnalyticOutsideItsScopeFallsBack) {
  LoadReturns();
  Run("GARCH(NOMEAN,ASYMMETRIC,METHOD=BHHH,ANA,NOPRINT) / Y\n");
  ASSERT_EQ(ErrorCode, 0);
  const std::vector<double> ana = Vector("%BETA"), anaSE = Vector("%STDERRS");
  Run("GARCH(NOMEAN,ASYMMETRIC,METHOD=BHHH,NOPRINT) / Y\n");
  EXPECT_EQ(Vector("%BETA"), ana);
  EXPECT_EQ(Vector("%STDERRS"), anaSE);
}

// As a user runs it: an estimation stopped by its iteration limit says so under NOPRINT
// and sets %CONVERGED 0; ITERS=0 reports no covariance; refusals end the run non-zero.
TEST(GarchBatch, ProgramsRunAsUsersRunThem) {
  const std::string data = std::string("OPEN DATA " ZOTA_SOURCE_DIR "/tests/instructions/garch/data/bg.csv\n"
                                       "DATA(FORMAT=CSV,ORG=COL) 1 1974\n");
  const testing::BatchCase cases[] = {
      {"no convergence", data + "GARCH(NOMEAN,METHOD=BHHH,ITERS=3,NOPRINT) / Y\nDISPLAY \"converged\" %CONVERGED\n", 0,
       {"NO CONVERGENCE IN 3 ITERATIONS", "converged 0"}},
      {"no iterations", data + "GARCH(NOMEAN,ITERS=0,NOPRINT) / Y\nDISPLAY \"rows\" %ROWS(%XX)\n", 0, {"rows 0"}},
      {"hole in the sample", data + "SET Y 10 10 = %NA\nGARCH / Y\n", 1, {"GARCH (1973 usable of 1974 entries) cannot skip entries"}},
      {"no series", data + "GARCH\n", 1, {"GARCH: missing series (list of)"}},
  };
  for (const testing::BatchCase& c : cases) testing::CheckBatchCase(c);
}

// Refusals, each with its message; a missing value inside the sample is refused, at the
// ends it only shortens the range.
TEST_F(GarchTest, Refusals) {
  LoadReturns();
  struct Case {
    const char* program;
    int code;
  } cases[] = {
      {"GARCH\n", 403},
      {"SET YH = Y\nSET YH 100 100 = %NA\nGARCH / YH\n", 1420},
      {"DECLARE SYMMETRIC S(2,2)\nCOMPUTE S=||1.0|0.0,1.0||\nGARCH(PRESAMPLE=S) / Y\n", 605},
      {"DECLARE VECTOR VV\nGARCH(INI=VV) / Y\n", 601},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    EXPECT_EQ(ErrorOf(c.program), c.code);
  }
  Run("SET YE = Y\nSET YE 1 1 = %NA\nGARCH(NOPRINT) / YE\n");
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_EQ(Integer("%NOBS"), int64_t(y_.size()) - 1);
}

}  // namespace
}  // namespace zota::test
