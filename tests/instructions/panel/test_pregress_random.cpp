// PREGRESS(METHOD=RANDOM) and PREGRESS(METHOD=SUR) run as programs on plm's Grunfeld data:
// the variance components, coefficients and reserved variables against
// tests/estimators/panel/random_effects_reference.R, the Hausman test, given components and
// their warnings, the likelihood, cross-individual SUR with a trimmed window, and the
// refusals that leave the last regression in place.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../program_test_support.h"
#include "tests/test_paths.h"

namespace zota::test {
namespace {

class PregressRandomTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    if (IsSkipped()) return;
    std::ifstream refs(zota::TestSourceDir() + "/tests/estimators/panel/random_effects_reference.txt");
    std::string name;
    for (double v; refs >> name >> v;) refs_[name] = v;
    ASSERT_FALSE(refs_.empty());
    std::ifstream in(zota::TestSourceDir() + "/tests/instructions/panel/data/grunfeld_plm.csv");
    std::string line;
    std::getline(in, line);
    std::vector<std::vector<double>> cols(3);
    while (std::getline(in, line)) {
      std::stringstream row(line);
      size_t c = 0;
      for (std::string w; std::getline(row, w, ',') && c < cols.size(); ++c) cols[c].push_back(std::stod(w));
    }
    ASSERT_EQ(cols[0].size(), 200u);
    Reinitialize(TRUE);
    Run("ALLOCATE 0 200\nSET INVEST = 0\nSET VALUE = 0\nSET CAPITAL = 0\n");
    const char* names[] = {"INVEST", "VALUE", "CAPITAL"};
    for (size_t c = 0; c < cols.size(); ++c) {
      double* d = Data(names[c]);
      ASSERT_NE(d, nullptr) << names[c];
      for (size_t t = 0; t < cols[c].size(); ++t) d[t + 1] = cols[c][t];
    }
  }
  double Ref(const std::string& name) {
    auto it = refs_.find(name);
    EXPECT_NE(it, refs_.end()) << name;
    return it == refs_.end() ? 0 : it->second;
  }
  void ExpectNear(double got, const std::string& name, double tol, const std::string& what) {
    const double want = Ref(name);
    EXPECT_NEAR(got, want, tol * std::fabs(want) + 1e-12) << what << ": " << name;
  }
  void ExpectCoefficients(const std::string& name, const std::string& what, double tol = 1e-8) {
    const std::vector<double> b = Vector("%BETA");
    ASSERT_EQ(b.size(), 3u) << what;
    for (size_t i = 0; i < 3; ++i) ExpectNear(b[i], name + "_b" + std::to_string(i + 1), tol, what);
  }
  std::string Pregress(const std::string& options, const char* range = "") {
    return Run(("PREGRESS(" + options + ") INVEST " + range + "\n# CONSTANT VALUE CAPITAL\n").c_str());
  }
  std::map<std::string, double> refs_;
};

// Swamy-Arora on a block layout and on a panel calendar: plm's swar; the components in the
// reserved variables and the report.
TEST_F(PregressRandomTest, SwamyAroraMatchesPlmOnBothLayouts) {
  for (const char* layout : {"BLO=20,", ""}) {
    if (layout[0] == 0) Run("CALENDAR(PANELOBS=20) 1935\n");
    const std::string text = Pregress(std::string(layout) + "MET=RAN,VCO=SA");
    ASSERT_EQ(ErrorCode, 0) << layout;
    ExpectCoefficients("swar", layout);
    const std::vector<double> se = Vector("%STDERRS");
    for (size_t i = 0; i < 3; ++i) ExpectNear(se[i], "swar_se" + std::to_string(i + 1), 1e-7, layout);
    ExpectNear(Number("%VRANDOM"), "swar_s21", 1e-8, layout);
    ExpectNear(Number("%VINDIV"), "swar_s22", 1e-8, layout);
    EXPECT_EQ(Number("%VTIME"), 0);
    EXPECT_EQ(Integer("%NFREE"), 4);
    EXPECT_NE(text.find("Random Effects"), std::string::npos);
    EXPECT_NE(text.find("Swamy-Arora"), std::string::npos);
    EXPECT_NE(text.find("S.D. (mu_i)"), std::string::npos);
    EXPECT_NE(text.find("Hausman Test(2)"), std::string::npos);
  }
}

// The other estimators and effects, each against its reference.
TEST_F(PregressRandomTest, EstimatorsAndEffects) {
  const struct {
    const char* options;
    const char* ref;
    const char* label;
  } cases[] = {
      {"VCO=WH,COR=NON", "walhus", "Wallace-Hussain"},
      {"VCO=WK", "wk", "Wansbeek-Kapteyn"},
      {"VCO=SA,EFF=BOT", "swar2", "S.D. (lambda_t)"},
      {"VCO=WH,COR=NON,EFF=BOT", "walhus2", "S.D. (lambda_t)"},
      {"VCO=SA,EFF=TIM", "swarT", "S.D. (lambda_t)"},
  };
  for (const auto& c : cases) {
    const std::string text = Pregress(std::string("BLO=20,MET=RAN,") + c.options);
    ASSERT_EQ(ErrorCode, 0) << c.options;
    ExpectCoefficients(c.ref, c.options);
    ExpectNear(Number("%VRANDOM"), std::string(c.ref) + "_s21", 1e-8, c.options);
    const std::string second = std::string(c.ref) + "_s22";
    ExpectNear(std::string(c.options).find("TIM") != std::string::npos ? Number("%VTIME") : Number("%VINDIV"),
               second, 1e-8, c.options);
    EXPECT_NE(text.find(c.label), std::string::npos) << c.options;
  }
  // A period-only model reports no individual component.
  const std::string text = Pregress("BLO=20,MET=RAN,VCO=SA,EFF=TIM");
  EXPECT_EQ(text.find("S.D. (mu_i)"), std::string::npos);
  EXPECT_EQ(Number("%VINDIV"), 0);
  Pregress("BLO=20,MET=RAN,VCO=NER");
  ExpectNear(Number("%VINDIV"), "nerlove_s22", 1e-9, "NER");
}

// The effect series and the residuals add up to the data less the fitted regressors;
// instruments equal to the regressors reproduce the fit; a negative period variance with
// both effects is refused like the others.
TEST_F(PregressRandomTest, EffectsInstrumentsAndBothEffects) {
  Pregress("BLO=20,MET=RAN,VCO=SA,IND=RE", "1 200 RES");
  ASSERT_EQ(ErrorCode, 0);
  const std::vector<double> b = Vector("%BETA");
  const double *y = Data("INVEST"), *x1 = Data("VALUE"), *x2 = Data("CAPITAL");
  const double *effect = Data("RE"), *res = Data("RES");
  ASSERT_TRUE(effect && res);
  for (int t = 1; t <= 200; ++t)
    EXPECT_NEAR(b[0] + b[1] * x1[t] + b[2] * x2[t] + effect[t] + res[t], y[t], 1e-8 * std::fabs(y[t])) << t;
  // The firm's effect is the same over its years.
  EXPECT_EQ(effect[21], effect[40]);

  const std::string text = Run("INSTRUMENTS CONSTANT VALUE CAPITAL\n"
                               "PREGRESS(BLO=20,MET=RAN,VCO=SA,INS) INVEST\n# CONSTANT VALUE CAPITAL\n");
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_NE(text.find("Random Effects-IV"), std::string::npos);
  ExpectCoefficients("swar", "INS");
  ExpectNear(Number("%VINDIV"), "swar_s22", 1e-8, "INS");

  const std::string both = Pregress("BLO=20,MET=RAN,VCO=SA,EFF=BOT,VRA=2500,VIN=7000,VTI=-1");
  EXPECT_NE(both.find("1505"), std::string::npos);
  ExpectCoefficients("swar2", "VTI<0");
}

// The Hausman test: always where the within fit gives the components, with WH only on HAU.
TEST_F(PregressRandomTest, HausmanTest) {
  Pregress("BLO=20,MET=RAN,VCO=WK");
  ExpectNear(Number("%CDSTAT"), "wk_hausman1", 1e-7, "WK");
  EXPECT_EQ(Integer("%NFREE"), 4);
  std::string text = Pregress("BLO=20,MET=RAN,VCO=WH,COR=NON");
  EXPECT_EQ(text.find("Hausman Test"), std::string::npos);
  text = Pregress("BLO=20,MET=RAN,VCO=WH,COR=NON,HAU");
  EXPECT_NE(text.find("Hausman Test(2)"), std::string::npos);
}

// Given components, their warnings, and the likelihood of maximum likelihood.
TEST_F(PregressRandomTest, GivenComponentsAndLikelihood) {
  std::string text = Pregress("BLO=20,MET=RAN,VRA=2500,VIN=7000");
  ASSERT_EQ(ErrorCode, 0);
  ExpectCoefficients("given", "given");
  ExpectNear(Number("%LOGL"), "given_logl1", 1e-10, "given");
  EXPECT_NE(text.find("User Input"), std::string::npos);
  EXPECT_EQ(text.find("Hausman Test"), std::string::npos);
  EXPECT_EQ(Integer("%NFREE"), 3);
  // Invalid values are warned about and the components estimated.
  for (const char* bad : {"VRA=0,VIN=7000", "VRA=2500,VIN=-1"}) {
    text = Pregress(std::string("BLO=20,MET=RAN,VCO=SA,") + bad);
    EXPECT_NE(text.find("1505"), std::string::npos) << text;
    EXPECT_NE(text.find("Swamy-Arora"), std::string::npos) << bad;
    ExpectCoefficients("swar", bad);
  }
  Pregress("BLO=20,MET=RAN,VCO=WK");
  const double start = Number("%LOGL");
  text = Pregress("BLO=20,MET=RAN,VCO=ML");
  EXPECT_NE(text.find("Maximum Likelihood"), std::string::npos);
  EXPECT_GE(Number("%LOGL"), start);
  EXPECT_NEAR(Number("%LOGL"), Ref("ml_logl1"), 1e-4);
}

// Two-way estimators that have no period equation are refused; the last regression stays.
TEST_F(PregressRandomTest, TwoWayFullerBatteseIsRefused) {
  Pregress("BLO=20,MET=POO");
  const std::vector<double> before = Vector("%BETA");
  Pregress("BLO=20,MET=RAN,VCO=FB,EFF=BOT");
  EXPECT_EQ(ErrorCode, 1422);
  EXPECT_EQ(Vector("%BETA"), before);
  Pregress("BLO=20,MET=RAN,VCO=GRE,EFF=BOT");
  EXPECT_EQ(ErrorCode, 1422);
  // Data the regressors fit exactly leave no idiosyncratic variance to weight by.
  Run("SET EXACT = 1 + 2*VALUE\nPREGRESS(BLO=20,MET=RAN) EXACT\n# CONSTANT VALUE\n");
  EXPECT_EQ(ErrorCode, 1976);
  EXPECT_EQ(Vector("%BETA"), before);
}

// The robust covariance replaces the GLS one: finite, and not the same.
TEST_F(PregressRandomTest, RobustCovariance) {
  Pregress("BLO=20,MET=RAN,VCO=SA");
  const std::vector<double> plain = Vector("%STDERRS");
  Pregress("BLO=20,MET=RAN,VCO=SA,ROB");
  ASSERT_EQ(ErrorCode, 0);
  ExpectCoefficients("swar", "ROB");
  const std::vector<double> robust = Vector("%STDERRS");
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(std::isfinite(robust[i]) && robust[i] > 0) << i;
    EXPECT_NE(robust[i], plain[i]) << i;
  }
}

// Cross-individual SUR over firms 1-3: a window from position 3 to 17 of every firm, with
// the position one firm lacks dropped from all; GLS with Sigma from the pooled residuals.
TEST_F(PregressRandomTest, CrossIndividualSUR) {
  Data("INVEST")[25] = missing;
  const std::string text = Pregress("BLO=20,MET=SUR", "3 57");
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_NE(text.find("Cross Individual SUR"), std::string::npos);
  ExpectCoefficients("sur", "SUR", 1e-9);
  const std::vector<double> se = Vector("%STDERRS");
  for (size_t i = 0; i < 3; ++i) ExpectNear(se[i], "sur_se" + std::to_string(i + 1), 1e-8, "SUR");
  ExpectNear(Number("%LOGL"), "sur_logl1", 1e-10, "SUR");
  // %SIGMA is symmetric: its stored elements are the lower triangle by rows.
  const auto* sigma = static_cast<MATRIX*>(Global("%SIGMA"));
  ASSERT_NE(sigma, nullptr);
  ASSERT_EQ(sigma->count, 6);
  for (int i = 0; i < 6; ++i)
    ExpectNear(static_cast<const double*>(sigma->data)[i], "sur_sigma" + std::to_string(i + 1), 1e-9, "SUR");
  EXPECT_EQ(Integer("%NFREE"), 3 + 6);
  EXPECT_EQ(Integer("%NOBS"), 3 * 14);

  // Refusals keep the last regression.
  const std::vector<double> before = Vector("%BETA");
  Pregress("BLO=20,MET=SUR,ITE=-1", "3 57");
  EXPECT_EQ(ErrorCode, 1502);
  Pregress("BLO=20,MET=SUR", "3 44");  // two positions for three firms
  EXPECT_EQ(ErrorCode, 1412);
  Run("SET ONE = 1\nPREGRESS(BLO=20,MET=SUR) INVEST 3 57\n# CONSTANT ONE VALUE\n");
  EXPECT_EQ(ErrorCode, 1413);
  EXPECT_EQ(Vector("%BETA"), before);
}

}  // namespace
}  // namespace zota::test
