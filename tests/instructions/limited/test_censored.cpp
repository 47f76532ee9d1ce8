// LDV and PRJ run as programs: censored, plain and truncated normal regressions on the
// affairs data against R (numbers beside ldv_reference.R), projections of the last
// regression checked by hand, and the refusals of both instructions.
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

std::map<std::string, double> References() {
  std::map<std::string, double> refs;
  std::ifstream in(zota::TestSourceDir() + "/tests/instructions/limited/ldv_reference.txt");
  std::string name;
  for (double v; in >> name >> v;) refs[name] = v;
  return refs;
}

double Phi(double z) { return 0.5 * std::erfc(-z / std::sqrt(2.0)); }
double phi(double z) { return std::exp(-0.5 * z * z) / std::sqrt(2 * M_PI); }

class CensoredTest : public SeriesProgramTest {
 protected:
  // The affairs data as series AFFAIRS, AGE, YEARS, RELIG, OCCUP, RATING over 1..601.
  void LoadAffairs() {
    CsvColumns csv = ReadCsvColumns(zota::TestSourceDir() + "/tests/instructions/limited/data/affairs.csv");
    ASSERT_EQ(csv.Rows(), 601u);
    MakeSeries(csv);
  }
  void ExpectNear(const std::vector<double>& v, size_t count, const std::string& name,
                  double tolerance, const char* what) {
    ASSERT_GE(v.size(), count) << what;
    for (size_t i = 0; i < count; ++i) {
      const double ref = refs_.at(name + std::to_string(i + 1));
      EXPECT_NEAR(v[i], ref, tolerance * std::fabs(ref)) << what << " " << name << i + 1;
    }
  }
  double Ref(const std::string& name) { return refs_.at(name); }
  std::map<std::string, double> refs_ = References();
};

constexpr const char* kCard = "# CONSTANT AGE YEARS RELIG OCCUP RATING\n";

// Censored below 0 against the censored-normal fit: coefficients, sigma, standard errors
// (sigma's by the delta method) and the log likelihood.
TEST_F(CensoredTest, CensoredBelowMatchesReference) {
  LoadAffairs();
  const std::string listing =
      Run((std::string("LDV(CEN=LOW,LOW=0.0,GRE=G) AFFAIRS 1 601 P4 COEFS\n") + kCard).c_str());
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_NE(listing.find("ML-Censored Below - Zezorotion by Newton-Raphson"), std::string::npos)
      << listing;
  EXPECT_NE(listing.find("SIGMA"), std::string::npos);
  EXPECT_EQ(Vector("%BETA").size(), 6u);
  const std::vector<double> beta = Vector("%BETASYS");
  ASSERT_EQ(beta.size(), 7u);
  ExpectNear(beta, 6, "tobit_b", 1e-6, "beta");
  EXPECT_NEAR(beta[6], Ref("tobit_sigma1"), 1e-6 * Ref("tobit_sigma1"));
  const std::vector<double> se = Vector("%STDERRS");
  ExpectNear(se, 6, "tobit_se", 1e-5, "stderrs");
  EXPECT_NEAR(se[6], Ref("tobit_sigma_se1"), 1e-5 * Ref("tobit_sigma_se1"));
  EXPECT_NEAR(Number("%LOGL"), Ref("tobit_logl1"), 1e-8 * std::fabs(Ref("tobit_logl1")));
  EXPECT_NEAR(Number("%FUNCVAL"), -Ref("tobit_logl1"), 1e-8 * std::fabs(Ref("tobit_logl1")));
  EXPECT_NEAR(Number("%SIGMASQ"), beta[6] * beta[6], 1e-10 * beta[6] * beta[6]);
  EXPECT_EQ(*static_cast<int64_t*>(Global("%CONVERGED")), 1);
  // Parameter 5 holds beta; the derivatives in G meet the first-order conditions.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Data("COEFS")[i + 1], beta[size_t(i)]);
  double sumG = 0, sumGAge = 0, scale = 0;
  for (int t = 1; t <= 601; ++t) {
    sumG += Data("G")[t];
    sumGAge += Data("G")[t] * Data("AGE")[t];
    scale += std::fabs(Data("G")[t]);
  }
  EXPECT_LT(std::fabs(sumG), 1e-6 * scale);
  EXPECT_LT(std::fabs(sumGAge), 1e-6 * scale * 30);
}

// Neither censored nor truncated is least squares with sigma^2 = RSS/N; SIG fixes sigma and
// drops its row; truncation below 0 on the positive observations matches the truncated-normal
// fit.
TEST_F(CensoredTest, PlainFixedSigmaAndTruncated) {
  LoadAffairs();
  std::string listing = Run((std::string("LDV AFFAIRS\n") + kCard).c_str());
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_NE(listing.find("ML-Least Squares"), std::string::npos);
  ExpectNear(Vector("%BETA"), 6, "ls_b", 1e-7, "least squares");
  EXPECT_NEAR(Number("%SIGMASQ"), Ref("ls_sigmasq1"), 1e-8 * Ref("ls_sigmasq1"));

  listing = Run((std::string("LDV(SIG=2.0,CEN=LOW,LOW=0.0) AFFAIRS\n") + kCard).c_str());
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_EQ(Vector("%BETASYS").size(), 6u);
  EXPECT_EQ(listing.find("SIGMA"), std::string::npos) << listing;
  EXPECT_EQ(Number("%SIGMASQ"), 4);

  listing = Run((std::string("LDV(TRU=LOW,LOW=0.0,SMP=AFFAIRS>0) AFFAIRS\n") + kCard).c_str());
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_NE(listing.find("ML-Truncated Below"), std::string::npos);
  const std::vector<double> beta = Vector("%BETASYS");
  ASSERT_EQ(beta.size(), 7u) << listing;
  ExpectNear(beta, 6, "trunc_b", 1e-5, "truncated");
  EXPECT_NEAR(beta[6], Ref("trunc_sigma1"), 1e-5 * Ref("trunc_sigma1"));
  EXPECT_NEAR(Number("%LOGL"), Ref("trunc_logl1"), 1e-7 * std::fabs(Ref("trunc_logl1")));
}

// Robust standard errors of the censored fit against the sandwich of the same model; interval
// regression (a count c as [c - 0.5, c + 0.5], none as at most 0.5) against the interval fit.
TEST_F(CensoredTest, RobustAndInterval) {
  LoadAffairs();
  std::string listing =
      Run((std::string("LDV(ROB,CEN=LOW,LOW=0.0) AFFAIRS\n") + kCard).c_str());
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_NE(listing.find("Misspecification Adjusted"), std::string::npos) << listing;
  ExpectNear(Vector("%STDERRS"), 6, "tobit_rob_se", 1e-5, "robust");
  ExpectNear(Vector("%BETA"), 6, "tobit_b", 1e-6, "robust beta");

  listing = Run((std::string("SET LO = %IF(AFFAIRS==0,%NA,AFFAIRS-0.5)\n"
                             "SET HI = AFFAIRS+0.5\n"
                             "LDV(INT,CVC=0.000000001,LOW=LO,UPP=HI) AFFAIRS\n") + kCard).c_str());
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_NE(listing.find("ML-Interval Regression"), std::string::npos) << listing;
  const std::vector<double> beta = Vector("%BETASYS");
  ASSERT_EQ(beta.size(), 7u);
  ExpectNear(beta, 6, "int_b", 1e-5, "interval");
  EXPECT_NEAR(beta[6], Ref("int_sigma1"), 1e-5 * Ref("int_sigma1"));
  EXPECT_NEAR(Number("%LOGL"), Ref("int_logl1"), 1e-7 * std::fabs(Ref("int_logl1")));
}

// Values past a censoring limit are not censored (only values equal to it are): each side
// with such values gets one warning with their count (warnings_reference.R counts them; AER's
// tobit(right = 4) would censor them). Values at the limit alone, and the interval and
// truncated forms, get none; CLUSTER without ROBUSTERRORS is warned as in the choice models.
TEST_F(CensoredTest, WarnsOfValuesBeyondALimitAndOfAnIgnoredCluster) {
  LoadAffairs();
  // The warnings are read by their text.
  ASSERT_TRUE(errorOpenFile((zota::TestResourceDir() + "/zotaerrs.msg").c_str()));
  std::map<std::string, double> counts;
  {
    std::ifstream in(zota::TestSourceDir() + "/tests/instructions/limited/warnings_reference.txt");
    std::string name;
    for (double v; in >> name >> v;) counts[name] = v;
  }
  auto countText = [&](const char* name, const char* side) {
    char text[96];
    std::snprintf(text, sizeof text, "%.0f entries lie beyond the %s limit",
                  counts.at(name), side);
    return std::string(text);
  };
  const std::string above = countText("affairs_above4_1", "upper");
  const std::string below = countText("affairs_below1_1", "lower");
  const struct {
    const char* options;
    bool above, below;
  } cases[] = {
      {"CEN=UPP,UPP=4.0", true, false},
      {"CEN=BOT,UPP=4.0,LOW=1.0", true, true},
      {"CEN=LOW,LOW=0.0", false, false},
      {"TRU=UPP,UPP=20.0", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    const std::string listing =
        Run((std::string("LDV(") + c.options + ") AFFAIRS\n" + kCard).c_str());
    size_t warnings = 0;
    for (size_t at = listing.find("beyond the"); at != std::string::npos;
         at = listing.find("beyond the", at + 1))
      ++warnings;
    EXPECT_EQ(warnings, size_t(c.above) + size_t(c.below)) << listing;
    EXPECT_EQ(listing.find(above) != std::string::npos, c.above) << listing;
    EXPECT_EQ(listing.find(below) != std::string::npos, c.below) << listing;
  }
  const std::string listing = Run((std::string("LDV(CEN=LOW,LOW=0.0,CLU=AGE) AFFAIRS\n") + kCard).c_str());
  EXPECT_NE(listing.find("CLUSTER is ignored without ROBUSTERRORS"), std::string::npos) << listing;
  errorOpenFile(nullptr);
}

TEST_F(CensoredTest, LdvRefusals) {
  LoadAffairs();
  EXPECT_EQ(ErrorOf("LDV\n# CONSTANT AGE\n"), 403);
  EXPECT_EQ(ErrorOf((std::string("DECLARE VECTOR V\nLDV(INI=V) AFFAIRS\n") + kCard).c_str()),
            601);
  EXPECT_EQ(ErrorOf((std::string("LDV(SIG=0.0) AFFAIRS\n") + kCard).c_str()), 1502);
  // One iteration does not converge: reported, not an error.
  const std::string listing = Run((std::string("LDV(ITE=1,CEN=LOW,LOW=0.0) AFFAIRS\n") + kCard).c_str());
  EXPECT_EQ(ErrorCode, 0);
  EXPECT_EQ(*static_cast<int64_t*>(Global("%CONVERGED")), 0);
  EXPECT_EQ(listing.find("Convergence in"), std::string::npos) << listing;
}

// PRJ after LINREG: the index is the fitted value and STD is sqrt(s^2 x'(X'X)^-1 x + s^2);
// an entry with a missing regressor is skipped and left as it was.
TEST_F(CensoredTest, ProjectionAfterLeastSquares) {
  Run("ALLOCATE 0 8\nSET X = T*T/3\nSET Y = 1 + 0.5*X + SIN(T)\nSET X 8 8 = %NA\n"
      "LINREG(NOPRINT) Y 1 7\n# CONSTANT X\nSET FIT = -99\nSET SD = -99\n"
      "PRJ(STD=SD,XVX=Q) FIT 1 8\n");
  ASSERT_EQ(ErrorCode, 0);
  const double* x = Data("X");
  const double* y = Data("Y");
  const std::vector<double> beta = Vector("%BETA");
  double sx = 0, sxx = 0, rss = 0;
  for (int t = 1; t <= 7; ++t) sx += x[t], sxx += x[t] * x[t];
  for (int t = 1; t <= 7; ++t) {
    const double e = y[t] - beta[0] - beta[1] * x[t];
    rss += e * e;
  }
  const double s2 = rss / 5, det = 7 * sxx - sx * sx;
  for (int t = 1; t <= 7; ++t) {
    EXPECT_NEAR(Data("FIT")[t], beta[0] + beta[1] * x[t], 1e-12) << t;
    const double q = (sxx - 2 * sx * x[t] + 7 * x[t] * x[t]) / det;
    EXPECT_NEAR(Data("Q")[t], q, 1e-12) << t;
    EXPECT_NEAR(Data("SD")[t], std::sqrt(s2 * q + s2), 1e-12) << t;
  }
  EXPECT_EQ(Data("FIT")[8], -99);
  EXPECT_EQ(Data("SD")[8], -99);
  const std::vector<double> mean = Vector("%MEANV");
  ASSERT_EQ(mean.size(), 2u);
  EXPECT_NEAR(mean[1], sx / 7, 1e-12);
}

// PRJ after the censored fit: the normal distribution values by hand at x'b / SCA, the
// logistic ones, LOW ahead of UPP, TOP without a limit, and the single-point results.
TEST_F(CensoredTest, ProjectionDistributions) {
  LoadAffairs();
  Run((std::string("LDV(CEN=LOW,LOW=0.0,NOPRINT) AFFAIRS\n") + kCard).c_str());
  ASSERT_EQ(ErrorCode, 0);
  const std::vector<double> b = Vector("%BETASYS");
  ASSERT_EQ(b.size(), 7u);
  const double sigma = b[6];
  char program[512];
  std::snprintf(program, sizeof program,
                "PRJ(SCA=%.17g,DEN=D,CDF=C,MIL=M,DMI=DM,WEI=W) Z\n"
                "PRJ(DIS=LOG,CDF=LC,MIL=LM,WEI=LW) LZ\n"
                "PRJ(LOW=1.0,UPP=2.0) ZL\nPRJ(TOP) ZT\n"
                "DECLARE VECTOR XV(6)\nCOMPUTE XV=||1,%%NA,10,3,4,5||\nPRJ(XVE=XV)\n",
                sigma);
  const std::string listing = Run(program);
  ASSERT_EQ(ErrorCode, 0) << listing;
  const char* names[] = {"AGE", "YEARS", "RELIG", "OCCUP", "RATING"};
  for (int t : {1, 2, 300, 601}) {
    double xb = b[0];
    for (int i = 0; i < 5; ++i) xb += b[size_t(i) + 1] * Data(names[i])[t];
    const double z = xb / sigma;
    const double lambda = phi(z) / Phi(z);
    EXPECT_NEAR(Data("Z")[t], z, 1e-12) << t;
    EXPECT_NEAR(Data("D")[t], phi(z), 1e-12) << t;
    EXPECT_NEAR(Data("C")[t], Phi(z), 1e-12) << t;
    EXPECT_NEAR(Data("M")[t], lambda, 1e-10) << t;
    EXPECT_NEAR(Data("DM")[t], -lambda * (lambda + z), 1e-10) << t;
    EXPECT_NEAR(Data("W")[t], phi(z) / (Phi(z) * (1 - Phi(z))), 1e-9) << t;
    const double F = 1 / (1 + std::exp(-xb));
    EXPECT_NEAR(Data("LC")[t], F, 1e-12) << t;
    EXPECT_NEAR(Data("LM")[t], 1 - F, 1e-12) << t;
    EXPECT_EQ(Data("LW")[t], 1) << t;
    EXPECT_NEAR(Data("ZL")[t], xb - 1, 1e-12) << t;
    EXPECT_NEAR(Data("ZT")[t], -xb, 1e-12) << t;
  }
  // The missing element of XV becomes the mean of AGE, in the vector and in the results.
  const std::vector<double> mean = Vector("%MEANV");
  ASSERT_EQ(mean.size(), 6u);
  const std::vector<double> xv = Vector("XV");
  EXPECT_NEAR(xv[1], mean[1], 1e-12);
  double fit = 0;
  for (size_t i = 0; i < 6; ++i) fit += xv[i] * b[i];
  EXPECT_NEAR(Number("%PRJFIT"), fit, 1e-10);
  EXPECT_NEAR(Number("%PRJCDF"), Phi(fit), 1e-12);
}

// A last regression saved as an expanded list longer or shorter than its coefficient count:
// the index runs over the list, %MEANV over the coefficients, and nothing reads past either.
TEST_F(CensoredTest, ProjectionOfExpandedLists) {
  Run("ALLOCATE 0 8\nSET X = T*T/3\nSET Y = 1 + 0.5*X + SIN(T)\n"
      "LINREG(NOPRINT) Y 2 8\n# CONSTANT X\n");
  ASSERT_EQ(ErrorCode, 0);
  REGRESSIONINFO& saved = REGRESSIONINFO::Saved();
  const VARLAG list[3] = {saved.Table[0], saved.Table[1], {saved.Table[1].series, 1}};
  const double coefs[3] = {1, 2, 3};
  const double* x = Data("X");
  for (int64_t count : {3, 1}) {
    saved.KindFlags &= ~kRegLeastSquares;
    REGRESSIONINFO::SaveExpanded(count, list, coefs);
    Run("PRJ FIT 2 8\n");
    ASSERT_EQ(ErrorCode, 0) << count;
    for (int t = 2; t <= 8; ++t) {
      const double expected = count == 3 ? 1 + 2 * x[t] + 3 * x[t - 1] : 1;
      EXPECT_NEAR(Data("FIT")[t], expected, 1e-12) << count << " " << t;
    }
    const std::vector<double> mean = Vector("%MEANV");
    ASSERT_EQ(mean.size(), 2u);
    EXPECT_EQ(mean[0], 1);
    double sx = 0;
    for (int t = 2; t <= 8; ++t) sx += x[t];
    EXPECT_NEAR(mean[1], count == 3 ? sx / 7 : 0, 1e-12) << count;
  }
}

// A moving-average term reads the last residuals at t - lag: 0 before the saved range, and
// an entry whose residual lies past the saved range is skipped.
TEST_F(CensoredTest, ProjectionOfMovingAverageTerms) {
  Run("ALLOCATE 0 8\nSET X = T*T/3\nSET Y = 1 + 0.5*X + SIN(T)\n"
      "LINREG(NOPRINT) Y 2 6\n# CONSTANT X\nSET FIT = -99\n");
  ASSERT_EQ(ErrorCode, 0);
  REGRESSIONINFO& saved = REGRESSIONINFO::Saved();
  const VARLAG list[3] = {saved.Table[0], saved.Table[1],
                          {SERIES::GetHandle(kSeriesMovingAverage), 1}};
  const double coefs[3] = {1, 2, 3};
  saved.KindFlags &= ~kRegLeastSquares;
  REGRESSIONINFO::SaveExpanded(3, list, coefs);
  Run("PRJ FIT 2 8\n");
  ASSERT_EQ(ErrorCode, 0);
  const double* x = Data("X");
  const double* u = Data("%RESIDS");
  EXPECT_NEAR(Data("FIT")[2], 1 + 2 * x[2], 1e-12);
  for (int t = 3; t <= 7; ++t)
    EXPECT_NEAR(Data("FIT")[t], 1 + 2 * x[t] + 3 * u[t - 1], 1e-12) << t;
  EXPECT_EQ(Data("FIT")[8], -99);
}

TEST_F(CensoredTest, ProjectionRefusals) {
  EXPECT_EQ(ErrorOf("ALLOCATE 0 8\nSET Y = T\nPRJ Z\n"), 1401);
  LoadAffairs();
  Run((std::string("LDV(NOPRINT,CEN=LOW,LOW=0.0) AFFAIRS\n") + kCard).c_str());
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_EQ(ErrorOf("PRJ(RES=R) Z\n"), 405);
  EXPECT_EQ(ErrorOf("DECLARE VECTOR V(2)\nCOMPUTE V=||1,2||\nPRJ(COE=V) Z\n"), 605);
  EXPECT_EQ(ErrorOf("DECLARE VECTOR U\nPRJ(XVE=U)\n"), 601);
}

}  // namespace
}  // namespace zota::test
