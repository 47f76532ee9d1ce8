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
#include "language/workspace/equation.h"
#include "language/workspace/model.h"
#include "tests/test_paths.h"

namespace zota::test {
namespace {

constexpr double kHalfLogTwoPi = 0.9189385332046728;

double LRE(double value, double reference) {
  if (value == reference) return 16;
  return -std::log10(std::fabs(value - reference) / std::fabs(reference));
}

std::map<std::string, std::vector<double>> References() {
  std::map<std::string, std::vector<double>> refs;
  std::ifstream in(zota::TestSourceDir() + "/tests/instructions/garch/garch_reference.txt");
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
    CsvColumns csv = ReadCsvColumns(zota::TestSourceDir() + "/tests/instructions/garch/data/bg.csv", true);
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
  const std::string data = std::string("OPEN DATA " + zota::TestSourceDir() + "/tests/instructions/garch/data/bg.csv\n"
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

// Two series: DAX and FTSE returns (garch_reference.R writes them from R's EuStockMarkets).
class GarchTwoSeriesTest : public GarchTest {
 protected:
  void LoadStocks() {
    CsvColumns csv = ReadCsvColumns(zota::TestSourceDir() + "/tests/instructions/garch/data/eustock.csv", true);
    ASSERT_EQ(csv.names.size(), 2u);
    MakeSeries(csv);
    y1_ = csv.cols[0], y2_ = csv.cols[1];
  }
  // Sigma: the mean of u u' about the sample means, as the start values leave it.
  void Presample(double* sigma) const {
    double m1 = 0, m2 = 0;
    for (size_t t = 0; t < y1_.size(); ++t) m1 += y1_[t], m2 += y2_[t];
    m1 /= double(y1_.size()), m2 /= double(y2_.size());
    sigma[0] = sigma[1] = sigma[2] = 0;
    for (size_t t = 0; t < y1_.size(); ++t) {
      const double a = y1_[t] - m1, b = y2_[t] - m2;
      sigma[0] += a * a, sigma[1] += a * b, sigma[2] += b * b;
    }
    for (int k = 0; k < 3; ++k) sigma[k] /= double(y1_.size());
  }
  // The bivariate normal log density of u under packed H.
  static double LogDensity(const double* h, double u1, double u2) {
    const double det = h[0] * h[2] - h[1] * h[1];
    const double q = (h[2] * u1 * u1 - 2 * h[1] * u1 * u2 + h[0] * u2 * u2) / det;
    return -2 * kHalfLogTwoPi - 0.5 * (std::log(det) + q);
  }
  std::vector<double> y1_, y2_;
};

// The coefficient vector of each form: its size, and the first variance labels.
TEST_F(GarchTwoSeriesTest, LayoutOfEveryForm) {
  LoadStocks();
  struct Case {
    const char* form;
    int64_t count;
    const char* labels;
  } cases[] = {
      {"DVE", 11, "C(2,1)"},  {"BEKK", 13, "A(1,2)"}, {"TBEKK", 11, "B(2,1)"},
      {"DBEKK", 9, "A(2)"},   {"VECH", 23, "A(2,2)(3)"}, {"EWMA", 3, "Alpha"},
      {"DIAGONAL", 8, "B(2)"}, {"CC", 9, "R(2,1)"},  {"DCC", 10, "DCC(B)"},
      {"CHOLESKY", 9, "F(2,1)"}, {"ADCC", 11, "DCC(3)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    // No iterations: the report at the start values shows the labels.
    const std::string out = Run((std::string("GARCH(MV=") + c.form + ",METHOD=BHHH,ITERS=0) / DAX FTSE\n").c_str());
    ASSERT_EQ(ErrorCode, 0) << out;
    EXPECT_NE(out.find(std::string(". ") + c.labels), std::string::npos) << out;
    EXPECT_NE(out.find("1. Mean(DAX)"), std::string::npos) << out;
    EXPECT_EQ(Integer("%NREG"), c.count);
    EXPECT_EQ(Integer("%NVAR"), 2);
  }
  // BEKK starts its own-variance terms at the square roots of 0.05 and 0.45.
  Run("GARCH(MV=BEKK,METHOD=EVA) / DAX FTSE\n");
  const std::vector<double> b = Vector("%BETA");
  EXPECT_DOUBLE_EQ(b[5], std::sqrt(0.05));
  EXPECT_DOUBLE_EQ(b[6], 0.0);
  EXPECT_DOUBLE_EQ(b[8], std::sqrt(0.05));
  EXPECT_DOUBLE_EQ(b[9], std::sqrt(0.45));
  EXPECT_DOUBLE_EQ(b[12], std::sqrt(0.45));
  // DCC starts at 0.1 and 0.8; a + b = 1.02 is inadmissible: the likelihood is NA.
  Run("GARCH(MV=DCC,METHOD=EVA) / DAX FTSE\n");
  EXPECT_DOUBLE_EQ(Vector("%BETA")[8], 0.1);
  Run("COMPUTE V=||0.07,0.05,0.04,0.01,0.06,0.04,0.9,0.95,0.5,0.52||\nGARCH(MV=DCC,METHOD=EVA,INI=V) / DAX FTSE\n");
  EXPECT_TRUE(IsMissing(Number("%LOGL")));
  EXPECT_EQ(ErrorOf("GARCH(MV=BEKK,EXP) / DAX FTSE\n"), 210);
  // SIG needs one sign per variable: a shorter vector is never read past its end.
  EXPECT_EQ(ErrorOf("COMPUTE SG=||1.0||\nGARCH(MV=DCC,ASYM,METHOD=EVA,SIG=SG) / DAX FTSE\n"), 605);
  Run("COMPUTE SG=||1.0,-1.0||\nGARCH(MV=DCC,ASYM,METHOD=EVA,SIG=SG) / DAX FTSE\n");
  EXPECT_EQ(ErrorCode, 0);
  // ADCC estimates its coefficients whatever the DCC choice: TES (no TES vector needed)
  // runs the recursion on the raw products, as COV does.
  Run("GARCH(MV=ADCC,METHOD=EVA) / DAX FTSE\n");
  const double adcc = Number("%LOGL");
  Run("GARCH(MV=ADCC,DCC=TES,METHOD=EVA) / DAX FTSE\n");
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_EQ(Number("%LOGL"), adcc);
  EXPECT_EQ(Integer("%NREG"), 11);
  // PRESAMPLE as a SYMMETRIC array (kept packed) equal to the computed Sigma: the same fit.
  Run("GARCH(MV=BEKK,METHOD=EVA) / DAX FTSE\n");
  const double logL = Number("%LOGL");
  double sigma[3];
  Presample(sigma);
  char text[256];
  std::snprintf(text, sizeof text, "DECLARE SYMMETRIC S(2,2)\nCOMPUTE S(1,1)=%.17g, S(2,1)=%.17g, S(2,2)=%.17g\n"
                "GARCH(MV=BEKK,METHOD=EVA,PRESAMPLE=S) / DAX FTSE\n", sigma[0], sigma[1], sigma[2]);
  Run(text);
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_NEAR(Number("%LOGL"), logL, 1e-9 * std::fabs(logL));
}

// BEKK at given coefficients against its recursion written out, H = CC' + B'H B + A'uu'A;
// the standardised residuals by either factor have u'H^-1u as their sum of squares; the
// VECH form of A = 0.3 I is 0.09 I.
TEST_F(GarchTwoSeriesTest, BekkAtGivenCoefficients) {
  LoadStocks();
  const double mu[2] = {0.07, 0.05};
  const double C[3] = {0.2, 0.01, 0.07};
  const double A[4] = {0.3, 0.02, -0.01, 0.25};
  const double B[4] = {0.93, 0.01, 0.0, 0.95};
  const std::string start = "COMPUTE V=||0.07,0.05,0.2,0.01,0.07,0.3,0.02,-0.01,0.25,0.93,0.01,0.0,0.95||\n";
  for (const char* factor : {"CHO", "EIG"}) {
    SCOPED_TRACE(factor);
    Run((start + "DECLARE VECTOR[SERIES] ZS\nDECLARE HASH[RECTANGULAR] VM\n"
                 "GARCH(MV=BEKK,METHOD=EVA,INI=V,LIK=L,HSERIES=H,STDRESIDS=ZS,FACTOR=" + factor +
         ",VECHMAT=VM) / DAX FTSE\nSET Z1 = ZS(1)\nSET Z2 = ZS(2)\n").c_str());
    ASSERT_EQ(ErrorCode, 0);
    double h[3], uu[3];
    Presample(h);
    std::copy(h, h + 3, uu);
    double total = 0;
    for (size_t t = 0; t < y1_.size(); ++t) {
      // M X M' with M the transpose of the labelled matrix: A'XA.
      auto sandwich = [](const double* L, const double* X, double* out) {
        const double x[2][2] = {{X[0], X[1]}, {X[1], X[2]}};
        const double m[2][2] = {{L[0], L[2]}, {L[1], L[3]}};
        for (int i = 0; i < 2; ++i)
          for (int j = 0; j <= i; ++j) {
            double s = 0;
            for (int k = 0; k < 2; ++k)
              for (int l = 0; l < 2; ++l) s += m[i][k] * x[k][l] * m[j][l];
            out[i * (i + 1) / 2 + j] += s;
          }
      };
      double next[3] = {C[0] * C[0], C[1] * C[0], C[1] * C[1] + C[2] * C[2]};
      sandwich(B, h, next);
      sandwich(A, uu, next);
      std::copy(next, next + 3, h);
      const double u1 = y1_[t] - mu[0], u2 = y2_[t] - mu[1];
      const double ll = LogDensity(h, u1, u2);
      ASSERT_NEAR(Data("H")[t + 1], h[0], 1e-10 * h[0]) << t;
      ASSERT_NEAR(Data("L")[t + 1], ll, 1e-10) << t;
      const double z1 = Data("Z1")[t + 1], z2 = Data("Z2")[t + 1];
      const double det = h[0] * h[2] - h[1] * h[1];
      const double q = (h[2] * u1 * u1 - 2 * h[1] * u1 * u2 + h[0] * u2 * u2) / det;
      ASSERT_NEAR(z1 * z1 + z2 * z2, q, 1e-9 * (q + 1)) << t;
      total += ll;
      uu[0] = u1 * u1, uu[1] = u2 * u1, uu[2] = u2 * u2;
    }
    EXPECT_NEAR(Number("%LOGL"), total, 1e-8);
  }
  // MVH holds every element of H, RSE each variable's residuals.
  Run((start + "DECLARE SYMMETRIC[SERIES] HS\nDECLARE VECTOR[SERIES] RS\n"
               "GARCH(MV=BEKK,METHOD=EVA,INI=V,MVH=HS,RSE=RS,HSERIES=H) / DAX FTSE\n"
               "SET H11 = HS(1,1)\nSET H21 = HS(2,1)\nSET R2 = RS(2)\n").c_str());
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_DOUBLE_EQ(Data("H11")[500], Data("H")[500]);
  EXPECT_NE(Data("H21")[500], 0.0);
  EXPECT_DOUBLE_EQ(Data("R2")[500], y2_[499] - mu[1]);
  Run((start + "COMPUTE V(6)=0.3, V(7)=0.0, V(8)=0.0, V(9)=0.3\nDECLARE HASH[RECTANGULAR] VM\n"
               "GARCH(MV=BEKK,METHOD=EVA,INI=V,VECHMAT=VM) / DAX FTSE\nCOMPUTE VA=VM(\"A\")\n").c_str());
  ASSERT_EQ(ErrorCode, 0);
  const std::vector<double> va = Vector("VA");
  ASSERT_EQ(va.size(), 9u);
  for (int k = 0; k < 9; ++k) EXPECT_NEAR(va[size_t(k)], k % 4 == 0 ? 0.09 : 0.0, 1e-15) << k;
}

// DCC (COV) at given coefficients against its recursion: GARCH(1,1) variances, Q from the
// presample, H with the correlations of Q.
TEST_F(GarchTwoSeriesTest, DccAtGivenCoefficients) {
  LoadStocks();
  Run("COMPUTE V=||0.07,0.05,0.04,0.01,0.06,0.04,0.9,0.95,0.02,0.97||\n"
      "GARCH(MV=DCC,METHOD=EVA,INI=V,LIK=L) / DAX FTSE\n");
  ASSERT_EQ(ErrorCode, 0);
  double sigma[3];
  Presample(sigma);
  double h1 = sigma[0], h2 = sigma[2], q[3] = {sigma[0], sigma[1], sigma[2]}, uu[3] = {sigma[0], sigma[1], sigma[2]};
  const double a = 0.02, b = 0.97;
  double total = 0;
  for (size_t t = 0; t < y1_.size(); ++t) {
    for (int k = 0; k < 3; ++k) q[k] = b * q[k] + (1 - a - b) * sigma[k] + a * uu[k];
    h1 = 0.04 + 0.06 * uu[0] + 0.9 * h1;
    h2 = 0.01 + 0.04 * uu[2] + 0.95 * h2;
    const double h[3] = {h1, q[1] * std::sqrt(h1) / std::sqrt(q[0]) * std::sqrt(h2) / std::sqrt(q[2]), h2};
    const double u1 = y1_[t] - 0.07, u2 = y2_[t] - 0.05;
    const double ll = LogDensity(h, u1, u2);
    ASSERT_NEAR(Data("L")[t + 1], ll, 1e-10) << t;
    total += ll;
    uu[0] = u1 * u1, uu[1] = u2 * u1, uu[2] = u2 * u2;
  }
  EXPECT_NEAR(Number("%LOGL"), total, 1e-8);
}

// The mean from an equation: its regressors, and its coefficients and residuals replaced by
// the estimates; CON drops the first Q entries from the sum but still stores them; ROB
// forms the sandwich; UAD runs once per entry after the residual (RESIDS already written).
TEST_F(GarchTest, EquationConditioningRobustAndFormulas) {
  LoadReturns();
  Run("EQUATION E Y\n# CONSTANT\nGARCH(EQUATION=E,NOPRINT,METHOD=BHHH,ANA) / \n");
  ASSERT_EQ(ErrorCode, 0);
  auto* e = static_cast<EQUATION*>(Global("E"));
  ASSERT_NE(e, nullptr);
  const std::vector<double> b = Vector("%BETA");
  EXPECT_EQ(e->Coefficients()[0], b[0]);
  Run("GARCH(NOPRINT,METHOD=BHHH,ANA) / Y\n");
  EXPECT_NEAR(Vector("%BETA")[0], b[0], 1e-6);

  Run("COMPUTE V=||0.0,0.01,0.15,0.8||\nGARCH(METHOD=EVA,INI=V,Q=2,P=1,LIK=LA) / Y\n"
      "GARCH(METHOD=EVA,INI=V,Q=2,P=1,CON,LIK=LC) / Y\n");
  ASSERT_EQ(ErrorCode, 0);
  double sum = 0;
  for (size_t t = 3; t <= y_.size(); ++t) sum += Data("LC")[t];
  EXPECT_DOUBLE_EQ(Data("LC")[1], Data("LA")[1]);
  EXPECT_NEAR(Number("%LOGL"), sum, 1e-9);

  Run("GARCH(NOMEAN,METHOD=BHHH,ANA,NOPRINT) / Y\n");
  const std::vector<double> plain = Vector("%STDERRS");
  const std::string out = Run("GARCH(NOMEAN,METHOD=BHHH,ANA,ROBUST) / Y\n");
  ASSERT_EQ(ErrorCode, 0);
  const std::vector<double> robust = Vector("%STDERRS");
  ASSERT_EQ(robust.size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_NE(robust[i], plain[i]);
  // Fat tails: the sandwich widens the ARCH coefficient's standard error.
  EXPECT_GT(robust[1], plain[1]);

  Run("COMPUTE N=0\nGARCH(NOPRINT,METHOD=EVA,RESIDS=U,UAD=(N=N+1)) / Y\n");
  ASSERT_EQ(ErrorCode, 0);
  // Once per entry at the evaluation and once more at the final one.
  EXPECT_EQ(Integer("N"), 2 * int64_t(y_.size()));
}

// A moving-average mean term: u(t) = y(t) - c - theta u(t - 1) with u before the range 0,
// and a variance-in-mean term reading h(t - 1); the likelihood at given coefficients against
// the recursion written out.
TEST_F(GarchTest, MovingAverageAndVarianceInMean) {
  LoadReturns();
  Run("COMPUTE V=||-0.01,0.05,0.02,0.01,0.15,0.8||\nDECLARE SYMMETRIC S(1,1)\nCOMPUTE S(1,1)=0.2\n"
      "GARCH(REGRESSORS,METHOD=EVA,INI=V,PRESAMPLE=S,LIK=L) / Y\n# CONSTANT %MVGAVGE{1} %GARCHV{1}\n");
  ASSERT_EQ(ErrorCode, 0);
  double u = 0, h = 0.2, uu = 0.2;
  for (size_t t = 0; t < y_.size(); ++t) {
    const double previous = h;
    h = 0.01 + 0.15 * uu + 0.8 * h;
    u = y_[t] + 0.01 - 0.05 * u - 0.02 * previous;
    const double ll = -kHalfLogTwoPi - 0.5 * (std::log(h) + u * u / h);
    ASSERT_NEAR(Data("L")[t + 1], ll, 1e-11) << t;
    uu = u * u;
  }
  Run("GARCH(REGRESSORS,NOPRINT) / Y\n# CONSTANT %MVGAVGE{1}\n");
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_EQ(Integer("%CONVERGED"), 1);
}

// The diagonal VECH and BEKK maxima against R's nlminb on the same likelihoods
// (garch_reference.R). Both optimisers stop within about 2e-4 of each other in the log
// likelihood on these flat surfaces (R's is the higher for BEKK, ours for the diagonal VECH),
// so the coefficients agree to about 1e-3.
TEST_F(GarchTwoSeriesTest, MaximaMatchNlminb) {
  LoadStocks();
  for (const char* form : {"DVE", "BEKK"}) {
    SCOPED_TRACE(form);
    const std::string key = std::string("eu_") + (form[0] == 'D' ? "dve" : "bekk");
    Run((std::string("GARCH(MV=") + form + ",NOPRINT,CVCRIT=1e-9,ITERS=500) / DAX FTSE\n").c_str());
    ASSERT_EQ(ErrorCode, 0);
    EXPECT_EQ(Integer("%CONVERGED"), 1);
    EXPECT_NEAR(Number("%LOGL"), refs_.at(key + "_logl")[0], 5e-4);
    const std::vector<double> b = Vector("%BETA"), ref = refs_.at(key + "_b");
    ASSERT_EQ(b.size(), ref.size());
    for (size_t i = 0; i < b.size(); ++i) EXPECT_NEAR(b[i], ref[i], 2e-3) << i;
  }
  // BEKK with analytic derivatives climbs to the same flat top, as closely as two runs of
  // the numerical one from different starts do.
  Run("GARCH(MV=BEKK,NOPRINT,CVCRIT=1e-9,ITERS=500,ANA) / DAX FTSE\n");
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_EQ(Integer("%CONVERGED"), 1);
  EXPECT_NEAR(Number("%LOGL"), refs_.at("eu_bekk_logl")[0], 5e-4);
  const std::vector<double> analytic = Vector("%BETA"), ref = refs_.at("eu_bekk_b");
  for (size_t i = 0; i < analytic.size(); ++i) EXPECT_NEAR(analytic[i], ref[i], 2e-3) << i;
}

// A user density of (h, u) with the t's degrees of freedom in a parameter set is the t
// likelihood: the same maximum as DIST=T. Constraints on the set: an inequality that binds
// and an equality both give the fit with that shape fixed, by the constrained BFGS, with a
// non-zero multiplier. Each line shows 1 for every check that holds. (Run as a program:
// FUNCTION blocks need the batch interpreter.)
TEST(GarchBatch, DensityAndParameterSet) {
  const std::string data = std::string("OPEN DATA " + zota::TestSourceDir() + "/tests/instructions/garch/data/bg.csv\n"
                                       "DATA(FORMAT=CSV,ORG=COL) 1 1974\n");
  const std::string density =
      "COMPUTE NU=5.0\nFUNCTION TDENS H U\nTYPE REAL TDENS\nTYPE REAL H U\n"
      "COMPUTE TDENS=%LNGAMMA((NU+1)/2)-%LNGAMMA(NU/2)-0.5*LOG((NU-2)*%PI*H)-(NU+1)/2*LOG(1+U^2/((NU-2)*H))\n"
      "END\n";
  const std::string free = "GARCH(DIST=T,NOPRINT) / Y\nCOMPUTE L0=%LOGL, B0=%BETA\n"
                           "NONLIN(PARMSET=PS) NU\nGARCH(DEN=TDENS,PAR=PS) / Y\n"
                           "DISPLAY \"free\" (%LOGL-L0)^2<1e-12 (%BETA(5)-B0(5))^2<1e-06 (%BETA(4)-B0(4))^2<1e-08\n";
  auto constrained = [&](const char* constraint, const char* method) {
    return std::string("GARCH(DIST=T,SHAPE=6.0,NOPRINT) / Y\nCOMPUTE L6=%LOGL, B6=%BETA\n") +
           "NONLIN(PARMSET=PC) NU " + constraint + "\nCOMPUTE NU=8.0\nGARCH(DEN=TDENS,PAR=PC,METHOD=" + method +
           ") / Y\nDISPLAY \"held\" %CONVERGED (%LOGL-L6)^2<1e-10 (%BETA(5)-6.0)^2<1e-10 "
           "(%BETA(3)-B6(3))^2<4e-08 (%BETA(4)-B6(4))^2<4e-08 %LAGRANGE(1)^2>1\n";
  };
  const testing::BatchCase cases[] = {
      {"density with a free parameter", data + density + free, 0, {"5. NU", "free 1.00000 1.00000 1.00000"}},
      {"binding inequality", data + density + constrained("NU>=6.0", "BFGS"), 0,
       {"Zezorotion by BFGS with inequalities", "held 1 1.00000 1.00000 1.00000 1.00000 1.00000"}},
      {"equality under BHHH", data + density + constrained("NU==6.0", "BHHH"), 0,
       {"Zezorotion by BFGS with inequalities", "held 1 1.00000 1.00000 1.00000 1.00000 1.00000"}},
      {"a density of one argument", data + "FUNCTION BAD H\nTYPE REAL BAD\nTYPE REAL H\nCOMPUTE BAD=H\nEND\n"
                                            "GARCH(DEN=BAD) / Y\n", 1, {"Unsupported density function type"}},
  };
  for (const testing::BatchCase& c : cases) testing::CheckBatchCase(c);
}

// The conjugate-gradient method climbs to the BFGS maximum; it forms no covariance.
TEST_F(GarchTest, ConjugateGradient) {
  LoadReturns();
  Run("GARCH(NOPRINT) / Y\n");
  const double logL = Number("%LOGL");
  const std::string out = Run("GARCH(METHOD=CG) / Y\n");
  ASSERT_EQ(ErrorCode, 0) << out;
  EXPECT_NE(out.find("Zezorotion by Conjugate Gradient"), std::string::npos) << out;
  EXPECT_EQ(Integer("%CONVERGED"), 1);
  EXPECT_NEAR(Number("%LOGL"), logL, 1e-3);
  EXPECT_TRUE(Vector("%XX").empty());
}

// A multivariate user density (H, u) that is the normal one gives the built-in likelihood
// (a program: FUNCTION blocks need the batch interpreter); HMATRICES and RVECTORS hold what
// MVH and RSE hold.
TEST(GarchBatch, MultivariateDensityAndArrays) {
  const std::string data = std::string("OPEN DATA " + zota::TestSourceDir() + "/tests/instructions/garch/data/eustock.csv\n"
                                       "DATA(FORMAT=CSV,ORG=COL) 1 1859\n");
  const std::string program =
      data + "GARCH(MV=BEKK,METHOD=EVA) / DAX FTSE\nCOMPUTE L0=%LOGL\n"
             "FUNCTION MVN H U\nTYPE REAL MVN\nTYPE SYMMETRIC H\nTYPE VECTOR U\nCOMPUTE MVN=%LOGDENSITY(H,U)\nEND\n"
             "DECLARE SERIES[SYMMETRIC] HH\nDECLARE SERIES[VECTOR] UV\n"
             "DECLARE SYMMETRIC[SERIES] MV\nDECLARE VECTOR[SERIES] RS\n"
             "GARCH(MV=BEKK,METHOD=EVA,DEN=MVN,HMATRICES=HH,RVECTORS=UV,MVH=MV,RSE=RS) / DAX FTSE\n"
             "DISPLAY \"density\" (%LOGL-L0)^2<1e-12\n"
             "SET D1 = (HH(T)(2,1)-MV(2,1))^2+(HH(T)(1,1)-MV(1,1))^2+(UV(T)(2)-RS(2))^2\n"
             "STATISTICS D1\nDISPLAY \"arrays\" %NOBS %MEAN\n";
  testing::CheckBatchCase({"user density and per-entry arrays", program, 0, {"density 1.00000", "arrays 1859 0.00000"}});
}

// The variance regressors of BEKK enter as (C + xX)(C + xX)' (COMBINED) or CC' + x^2 XX'
// (SEPARATE), so at the first entry the two differ by -x(CX' + XC') whatever the rest of
// the recursion.
TEST_F(GarchTwoSeriesTest, SeparateVarianceRegressors) {
  LoadStocks();
  const double C[3] = {0.7, 0.3, 0.4}, X[3] = {0.1, 0.02, 0.05}, x = 0.3;
  std::string start = "SET X = 0.3\nCOMPUTE V=||0.07,0.05,0.7,0.3,0.4,0.2,0.0,0.0,0.2,0.7,0.0,0.0,0.7,0.1,0.02,0.05||\n";
  double h[2][3];
  const char* forms[2] = {"SEP", "COM"};
  for (int f = 0; f < 2; ++f) {
    Run((start + "DECLARE SYMMETRIC[SERIES] HX\nGARCH(MV=BEKK,XRE,METHOD=EVA,INI=V,XBETA=" + forms[f] +
         ",MVH=HX) / DAX FTSE\n# X\nSET H11 = HX(1,1)\nSET H21 = HX(2,1)\nSET H22 = HX(2,2)\n").c_str());
    ASSERT_EQ(ErrorCode, 0);
    h[f][0] = Data("H11")[1], h[f][1] = Data("H21")[1], h[f][2] = Data("H22")[1];
  }
  // C and X lower triangular (packed by rows): (CX' + XC')(i, j) = sum_k C(i,k)X(j,k) + X(i,k)C(j,k).
  const double cx11 = 2 * C[0] * X[0], cx21 = C[1] * X[0] + X[1] * C[0],
               cx22 = 2 * (C[1] * X[1] + C[2] * X[2]);
  EXPECT_NEAR(h[0][0] - h[1][0], -x * cx11, 1e-12);
  EXPECT_NEAR(h[0][1] - h[1][1], -x * cx21, 1e-12);
  EXPECT_NEAR(h[0][2] - h[1][2], -x * cx22, 1e-12);
}

// Means from a MODEL: each equation's own regressors, a "Mean Model" row before each, the
// estimates and residuals written back; constant-only equations give the default fit. A
// formula in the model is refused.
TEST_F(GarchTwoSeriesTest, ModelMeans) {
  LoadStocks();
  Run("GARCH(MV=DCC,NOPRINT) / DAX FTSE\n");
  const double logL = Number("%LOGL");
  Run("EQUATION E1 DAX\n# CONSTANT\nEQUATION E2 FTSE\n# CONSTANT\nGROUP M1 E1 E2\n"
      "GARCH(MV=DCC,MODEL=M1,NOPRINT)\n");
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_NEAR(Number("%LOGL"), logL, 1e-6 * std::fabs(logL));

  const std::string out = Run("EQUATION E3 DAX\n# CONSTANT DAX{1}\nGROUP M2 E3 E2\nGARCH(MV=DCC,MODEL=M2)\n");
  ASSERT_EQ(ErrorCode, 0) << out;
  EXPECT_NE(out.find("Mean Model(DAX)"), std::string::npos) << out;
  EXPECT_NE(out.find("Mean Model(FTSE)"), std::string::npos) << out;
  EXPECT_NE(out.find("2. DAX{1}"), std::string::npos) << out;
  EXPECT_EQ(Integer("%NREGMEAN"), 3);
  const std::vector<double> b = Vector("%BETA");
  auto* e3 = static_cast<EQUATION*>(Global("E3"));
  auto* e2 = static_cast<EQUATION*>(Global("E2"));
  ASSERT_NE(e3, nullptr);
  ASSERT_NE(e2, nullptr);
  EXPECT_EQ(e3->Coefficients()[0], b[0]);
  EXPECT_EQ(e3->Coefficients()[1], b[1]);
  EXPECT_EQ(e2->Coefficients()[0], b[2]);
  // The entry shortened by the lag: the range starts at 2.
  EXPECT_EQ(Integer("%NOBS"), int64_t(y1_.size()) - 1);

  EXPECT_EQ(ErrorOf("FRML F1 DAX = 0.1\nGROUP M3 E2 F1\nGARCH(MV=DCC,MODEL=M3)\n"), 1311);
}

// An error-correction MODEL (as ECT leaves it: the equation's deepest dependent lag a
// placeholder, one error-correction equation) is the same fit as GARCH on the differences
// with the regressors written out: D_DAX{1}, FTSE in levels, and the combination one entry
// back (its sign is the combination's, so only the likelihood and the size compare). An
// equation without the first one's regressors is refused.
TEST_F(GarchTwoSeriesTest, ErrorCorrectionModel) {
  LoadStocks();
  Run("EQUATION E DAX\n# CONSTANT DAX{1} DAX{2} FTSE\nEQUATION K DAX\n# FTSE\nASSOCIATE K\n# 0.5\n"
      "GROUP M E\n");
  ASSERT_EQ(ErrorCode, 0);
  auto* m = static_cast<MODEL*>(Global("M"));
  auto* k = static_cast<EQUATION*>(Global("K"));
  ASSERT_NE(m, nullptr);
  m->ect = 1;
  m->ectCount = 1;
  m->ectEquations = &k;
  const std::string out = Run("GARCH(MODEL=M,METHOD=BHHH,ANA)\n");
  ASSERT_EQ(ErrorCode, 0) << out;
  for (const char* label : {"1. Constant", "2. D_DAX{1}", "3. FTSE", "4. EC1{1}"})
    EXPECT_NE(out.find(label), std::string::npos) << label << "\n" << out;
  const double logL = Number("%LOGL");
  const std::vector<double> b = Vector("%BETA");
  m->ect = 0;
  m->ectEquations = nullptr;
  Run("SET DD = DAX - DAX{1}\nSET EC = DAX{1} - 0.5*FTSE{1}\n"
      "GARCH(REGRESSORS,METHOD=BHHH,NOPRINT) / DD\n# CONSTANT DD{1} FTSE EC\n");
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_EQ(Integer("%NOBS"), int64_t(y1_.size()) - 2);
  EXPECT_NEAR(Number("%LOGL"), logL, 1e-6 * std::fabs(logL));
  const std::vector<double> ref = Vector("%BETA");
  ASSERT_EQ(b.size(), ref.size());
  for (size_t i = 0; i < b.size(); ++i) EXPECT_NEAR(std::fabs(b[i]), std::fabs(ref[i]), 1e-4) << i;
  // The coefficients go back into the equation, as many as it holds.
  EXPECT_EQ(static_cast<EQUATION*>(Global("E"))->Coefficients()[1], b[1]);

  Run("EQUATION E2 FTSE\n# CONSTANT FTSE{1}\nGROUP M2 E E2\n");
  auto* m2 = static_cast<MODEL*>(Global("M2"));
  m2->ect = 1;
  m2->ectCount = 1;
  m2->ectEquations = &k;
  EXPECT_EQ(ErrorOf("GARCH(MODEL=M2,MV=DCC)\n"), 1311);
  m2->ect = 0;
  m2->ectEquations = nullptr;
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
