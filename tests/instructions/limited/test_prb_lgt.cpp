// PRB and LGT run as programs on Spector and Mazzeo's grades, against glm and the observed
// Hessian (limited_reference.R writes the numbers beside it), with the outcome coding, the
// entry map, non-convergence and the refusals.
#include "choice_test_support.h"
#include "tests/test_paths.h"

namespace zota::test {
namespace {

// Estimates and log likelihood equal glm's; standard errors are the observed Hessian's; the
// fit rows, the fitted probabilities, the derivative series and the robust covariance.
TEST_F(ChoiceTest, ProbitAndLogitMatchGlm) {
  for (const char* model : {"probit", "logit"}) {
    SCOPED_TRACE(model);
    const std::string word = std::string(model) == "probit" ? "PRB" : "LGT";
    const std::string listing =
        Run((word + "(CVC=1e-9,DER=DV) GRADE 1 32 PROB BS\n# CONSTANT GPA TUCE PSI\n").c_str());
    ASSERT_EQ(ErrorCode, 0) << listing;
    const std::string m = model;
    EXPECT_NE(listing.find((std::string(m == "probit" ? "Probit" : "Logit") +
                            " - Zezorotion by Newton-Raphson")),
              std::string::npos)
        << listing;
    EXPECT_NE(listing.find("Convergence in"), std::string::npos);
    EXPECT_NE(listing.find("Cases Correct"), std::string::npos);
    EXPECT_NE(listing.find("Pseudo-R^2"), std::string::npos);
    ExpectNear(Vector("%BETA"), m + "_b", 1e-8, "coefficients");
    ExpectNear(Vector("%STDERRS"), m + "_se", 1e-7, "standard errors");
    EXPECT_NEAR(Number("%LOGL"), refs_.at(m + "_logl1"), 1e-9);
    EXPECT_EQ(Integer("%NCORRECT"), int64_t(refs_.at(m + "_correct1")));
    EXPECT_NEAR(Number("%RSQUARED"), refs_.at(m + "_r21"), 1e-8);
    EXPECT_EQ(Integer("%CONVERGED"), 1);
    EXPECT_EQ(Integer("%NOBS"), 32);
    // Parameter 4: the probability of the observed outcome; parameter 5: the coefficients.
    EXPECT_NEAR(Data("PROB")[1], refs_.at(m + "_p1"), 1e-8);
    EXPECT_NEAR(Data("PROB")[32], refs_.at(m + "_p2"), 1e-8);
    for (int i = 0; i < 4; ++i)
      EXPECT_NEAR(Data("BS")[i + 1], refs_.at(m + "_b" + std::to_string(i + 1)), 1e-7);
    // The derivative series hold regressor times dl/deta; each sums to zero at the top.
    auto* der = static_cast<MATRIX*>(Global("DV"));
    ASSERT_NE(der, nullptr);
    ASSERT_EQ(der->rows * std::max<int64_t>(der->columns, 1), 4);
    for (int i = 0; i < 4; ++i) {
      const double* d = SeriesElement("DV", i);
      ASSERT_NE(d, nullptr);
      EXPECT_NEAR(d[1], refs_.at(m + "_der1_" + std::to_string(i + 1)), 1e-6);
      double sum = 0;
      for (int t = 1; t <= 32; ++t) sum += d[t];
      EXPECT_NEAR(sum, 0, 1e-6);
    }
    Run((word + "(ROB,NOPRINT) GRADE\n# CONSTANT GPA TUCE PSI\n").c_str());
    ExpectNear(Vector("%STDERRS"), m + "_rob_se", 1e-5, "robust standard errors");
  }
}

// A dependent variable with values 0 and 3 fits as 0 and 1; a missing value drops its entry.
// A fitted probability of exactly one half counts as correct.
TEST_F(ChoiceTest, OutcomeCodingAndCasesCorrect) {
  Run("PRB(NOPRINT) GRADE\n# CONSTANT GPA TUCE PSI\n");
  const std::vector<double> b = Vector("%BETA");
  Run("SET G3 = 3*GRADE\nPRB(NOPRINT) G3\n# CONSTANT GPA TUCE PSI\n");
  ASSERT_EQ(ErrorCode, 0);
  const std::vector<double> b3 = Vector("%BETA");
  ASSERT_EQ(b3.size(), b.size());
  for (size_t i = 0; i < b.size(); ++i) EXPECT_NEAR(b3[i], b[i], 1e-12);
  Run("SET G3 5 5 = %NA\nPRB(NOPRINT) G3\n# CONSTANT GPA TUCE PSI\n");
  EXPECT_EQ(Integer("%NOBS"), 31);

  // Balanced outcomes on the constant alone: b = 0, every probability exactly one half.
  const std::string listing = Run("SET ALT = T-2*FIX(T/2)\nLGT ALT\n# CONSTANT\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_EQ(Vector("%BETA").at(0), 0);
  EXPECT_EQ(Integer("%NCORRECT"), 32);
  // No regressors at all: nothing to estimate, every probability one half.
  Run("PRB(NOPRINT) GRADE\n#\n");
  EXPECT_EQ(ErrorCode, 0);
  EXPECT_EQ(Integer("%NCORRECT"), 32);
}

// The entry map reads every array at the mapped entry: a reversed sample is the same sample
// (estimates and robust errors), and the derivative series at t holds the unmapped fit's
// value at the mapped entry.
TEST_F(ChoiceTest, EntryMapReadsAndWritesTheMappedEntry) {
  Run("PRB(NOPRINT,ROB,DER=D0) GRADE\n# CONSTANT GPA TUCE PSI\n");
  const std::vector<double> b = Vector("%BETA"), se = Vector("%STDERRS");
  Run("DECLARE SERIES[INTEGER] REV\nGSET REV = 33-T\n"
      "PRB(NOPRINT,ROB,SHU=REV,DER=D1) GRADE\n# CONSTANT GPA TUCE PSI\n");
  ASSERT_EQ(ErrorCode, 0);
  const std::vector<double> mapped = Vector("%BETA"), mappedSE = Vector("%STDERRS");
  ASSERT_EQ(mapped.size(), b.size());
  for (size_t i = 0; i < b.size(); ++i) {
    EXPECT_NEAR(mapped[i], b[i], 1e-8 * std::fabs(b[i]));
    EXPECT_NEAR(mappedSE[i], se[i], 1e-8 * se[i]);  // the scores of the entries estimated
  }
  auto series = [&](const char* vector, int i) { return SeriesElement(vector, i); };
  for (int i = 0; i < 4; ++i)
    for (int t : {1, 7, 32}) EXPECT_NEAR(series("D1", i)[t], series("D0", i)[33 - t], 1e-8);
  // A map value outside the range is refused before anything is read there.
  EXPECT_EQ(ErrorOf("GSET REV = 40\nPRB(SHU=REV) GRADE\n# CONSTANT GPA\n"), 1502);
}

// An output series that is also a lagged regressor is written only after the fit has read
// it: the fit statistics and derivatives are those of the data estimated.
TEST_F(ChoiceTest, OutputsMayBeRegressors) {
  Run("SET G = GPA\nPRB(NOPRINT,DER=D0) GRADE 2 32\n# CONSTANT G{1} TUCE\n");
  const double logL = Number("%LOGL");
  const int64_t correct = Integer("%NCORRECT");
  const double d32 = SeriesElement("D0", 1)[32];
  Run("PRB(NOPRINT,DER=D1) GRADE 2 32 G\n# CONSTANT G{1} TUCE\n");
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_EQ(Number("%LOGL"), logL);
  EXPECT_EQ(Integer("%NCORRECT"), correct);
  EXPECT_EQ(SeriesElement("D1", 1)[32], d32);
  EXPECT_GT(Data("G")[31], 0);
  EXPECT_LT(Data("G")[31], 1);  // now a probability
}

// Separated data end unconverged through the optimiser's closing message, not an error.
TEST_F(ChoiceTest, SeparatedDataEndUnconverged) {
  const std::string listing =
      Run("SET HIGH = GPA>3.0\nLGT(ITE=20,TRA) HIGH\n# CONSTANT GPA\n");
  EXPECT_EQ(ErrorCode, 0) << listing;
  EXPECT_EQ(Integer("%CONVERGED"), 0);
  EXPECT_NE(listing.find("NO CONVERGENCE"), std::string::npos) << listing;
  EXPECT_NE(listing.find("Newton-Raphson Optimization, Iteration 1. "), std::string::npos);
}

size_t Occurrences(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

std::map<std::string, double> WarningReferences() {
  std::map<std::string, double> refs;
  std::ifstream in(zota::TestSourceDir() + "/tests/instructions/limited/warnings_reference.txt");
  std::string name;
  for (double v; in >> name >> v;) refs[name] = v;
  return refs;
}

// Complete separation at the default options: the likelihood reaches its bound while the
// coefficients run off, so the relative-change test passes; the fit must still end
// unconverged with the warning that names separation (glm warns on each of these,
// warnings_reference.R).
TEST_F(ChoiceTest, SeparationIsReportedAtDefaultIterations) {
  const std::map<std::string, double> refs = WarningReferences();
  const struct {
    const char* program;
    const char* reference;
  } cases[] = {
      {"SET SEP 1 32 = GPA>3.0\nPRB SEP 1 32\n# CONSTANT GPA\n", "separation_probit1"},
      {"SET SEP 1 32 = GPA>3.0\nLGT SEP 1 32\n# CONSTANT GPA\n", "separation_logit1"},
      {"SET SEP 1 32 = GPA>3.0\nDDV SEP 1 32\n# CONSTANT GPA\n", "separation_probit1"},
      {"ALLOCATE 10\nSET X = T\nSET Y = X>5\nDDV(DIST=LOGIT) Y\n# CONSTANT X\n",
       "separation_ddv1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    EXPECT_GT(refs.at(c.reference), 0);
    const std::string listing = Run(c.program);
    EXPECT_EQ(Occurrences(listing, "The outcome is separated: every zero entry"), 1u) << listing;
    EXPECT_EQ(Integer("%CONVERGED"), 0);
    EXPECT_NE(listing.find("NO CONVERGENCE"), std::string::npos) << listing;
    EXPECT_EQ(listing.find("Convergence in"), std::string::npos) << listing;
  }
  // A fit with a maximum says nothing of the kind.
  const std::string listing = Run("LGT GRADE 1 32\n# CONSTANT GPA TUCE PSI\n");
  EXPECT_EQ(listing.find("separated"), std::string::npos) << listing;
  EXPECT_EQ(Integer("%CONVERGED"), 1);
}

// CLUSTER alone changes nothing in these models (the clustered form needs ROBUSTERRORS):
// the standard errors stay the plain ones, which differ from vcovCL's, and one warning says
// so. With ROBUSTERRORS there is no warning.
TEST_F(ChoiceTest, ClusterWithoutRobustErrorsIsWarnedOnce) {
  const std::map<std::string, double> refs = WarningReferences();
  const char* const warning = "CLUSTER is ignored without ROBUSTERRORS";
  for (const char* program : {"LGT(CLUSTER=PSI) GRADE 1 32\n# CONSTANT GPA TUCE PSI\n",
                              "DDV(DIST=LOGIT,CLUSTER=PSI) GRADE 1 32\n# CONSTANT GPA TUCE PSI\n"}) {
    SCOPED_TRACE(program);
    const std::string listing = Run(program);
    EXPECT_EQ(Occurrences(listing, warning), 1u) << listing;
    const std::vector<double> se = Vector("%STDERRS");
    ASSERT_EQ(se.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
      const std::string n = std::to_string(i + 1);
      // glm stops at its own criterion: the two agree to the digits either converges to.
      EXPECT_NEAR(se[i], refs.at("logit_plain_se" + n), 1e-4 * refs.at("logit_plain_se" + n));
      EXPECT_GT(std::fabs(se[i] - refs.at("logit_cluster_se" + n)), 0.1 * se[i]);
    }
  }
  for (const char* program : {"PRB(CLUSTER=PSI) GRADE 1 32\n# CONSTANT GPA TUCE PSI\n",
                              "PRB(ROB,CLUSTER=PSI) GRADE 1 32\n# CONSTANT GPA TUCE PSI\n"}) {
    const std::string listing = Run(program);
    EXPECT_EQ(Occurrences(listing, warning),
              std::string(program).find("ROB,") == std::string::npos ? 1u : 0u)
        << listing;
  }
}

// Refusals: no dependent variable, a constant outcome, starting values without data.
TEST_F(ChoiceTest, Refusals) {
  const struct {
    const char* program;
    int64_t error;
    const char* text;
  } cases[] = {
      {"PRB\n# CONSTANT GPA\n", 403, "Lgt/Prbit"},
      {"SET ONE = 1\nPRB ONE\n# CONSTANT GPA\n", 1415, "NonZero"},
      {"SET NONE = 0\nLGT NONE\n# CONSTANT GPA\n", 1415, "Zero"},
      {"PRB(SMP=GRADE) GRADE\n# CONSTANT GPA\n", 1415, "NonZero"},
      {"DECLARE VECTOR V\nPRB(INI=V) GRADE\n# CONSTANT GPA\n", 601, "V"},
  };
  for (const auto& c : cases) {
    const std::string listing = Run(c.program);
    EXPECT_EQ(ErrorCode, c.error) << c.program << listing;
    EXPECT_NE(listing.find(c.text), std::string::npos) << c.program << listing;
  }
}

}  // namespace
}  // namespace zota::test
