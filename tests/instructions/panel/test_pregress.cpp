// PREGRESS run as programs: fixed effects (individual, period, both; balanced and not),
// between, pooled and first-difference fits of plm's Grunfeld data against plm
// (pregress_reference.R beside its numbers), on a block layout, a panel calendar and a
// grouping by series alike; the output series; instruments; the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../program_test_support.h"
#include "tests/test_paths.h"

namespace zota::test {
namespace {

std::map<std::string, double> References() {
  std::map<std::string, double> refs;
  std::ifstream in(zota::TestSourceDir() + "/tests/instructions/panel/pregress_reference.txt");
  std::string name;
  for (double v; in >> name >> v;) refs[name] = v;
  return refs;
}

class PregressTest : public ProgramTest {
 protected:
  // INVEST, VALUE, CAPITAL, FIRM and YEAR of plm's Grunfeld data: 10 firms of 20 years.
  void LoadGrunfeld() {
    std::ifstream in(zota::TestSourceDir() + "/tests/instructions/panel/data/grunfeld_plm.csv");
    std::string line;
    std::getline(in, line);
    std::vector<std::vector<double>> cols(5);
    while (std::getline(in, line)) {
      std::stringstream row(line);
      size_t c = 0;
      for (std::string w; std::getline(row, w, ',') && c < cols.size(); ++c)
        cols[c].push_back(std::stod(w));
    }
    ASSERT_EQ(cols[0].size(), 200u);
    Reinitialize(TRUE);
    Run("ALLOCATE 0 200\nSET INVEST = 0\nSET VALUE = 0\nSET CAPITAL = 0\nSET FIRM = 0\nSET YEAR = 0\n");
    const char* names[] = {"INVEST", "VALUE", "CAPITAL", "FIRM", "YEAR"};
    for (size_t c = 0; c < cols.size(); ++c) {
      double* d = Data(names[c]);
      ASSERT_NE(d, nullptr) << names[c];
      for (size_t t = 0; t < cols[c].size(); ++t) d[t + 1] = cols[c][t];
    }
  }
  // Firm 3 without 1935-1939 and firm 7 without 1950: their INVEST is missing.
  void MakeUnbalanced() {
    double* inv = Data("INVEST");
    for (int t = 41; t <= 45; ++t) inv[t] = missing;
    inv[136] = missing;
  }
  // %BETA and %STDERRS against name_b and name_se, from the element `first` on.
  void ExpectFit(const std::string& name, const std::string& what, size_t first = 0) {
    const std::vector<double> b = Vector("%BETA"), se = Vector("%STDERRS");
    ASSERT_FALSE(b.empty()) << what;
    for (size_t i = first; i < b.size(); ++i) {
      const std::string n = std::to_string(i - first + 1);
      const double rb = refs_.at(name + "_b" + n), rs = refs_.at(name + "_se" + n);
      EXPECT_NEAR(b[i], rb, 1e-9 * std::fabs(rb)) << what << " b" << n;
      EXPECT_NEAR(se[i], rs, 1e-8 * std::fabs(rs)) << what << " se" << n;
    }
  }
  std::map<std::string, double> refs_ = References();
};

// Every method on the three layouts: coefficients and standard errors as plm's; under fixed
// effects the constant is annihilated (coefficient 0, one rank less) and the degrees of
// freedom are plm's.
TEST_F(PregressTest, MethodsMatchPlmOnEveryLayout) {
  ASSERT_FALSE(refs_.empty());
  const struct {
    const char* options;
    const char* card;
    const char* reference;
    int64_t nfree;  // rank, absorbed effects and the variance; 0: the constant is not first
  } cases[] = {
      {"", "CONSTANT VALUE CAPITAL", "fix", 2 + 10 + 1},
      {"EFF=BOT", "CONSTANT VALUE CAPITAL", "fix2", 2 + 29 + 1},
      {"EFF=TIM", "VALUE CAPITAL", "fixt", 0},
      {"MET=BET", "CONSTANT VALUE CAPITAL", "bet", 0},
      {"MET=BET,EFF=TIM", "CONSTANT VALUE CAPITAL", "bett", 0},
      {"MET=POO", "CONSTANT VALUE CAPITAL", "poo", 0},
      {"MET=FD", "VALUE CAPITAL", "fd", 0},
  };
  const char* layouts[] = {"BLO=20", "GRO=FIRM,BY=YEAR", ""};
  LoadGrunfeld();
  for (const char* layout : layouts) {
    if (layout[0] == 0) Run("CALENDAR(PANELOBS=20) 1935\n");
    for (const auto& c : cases) {
      std::string options = std::string(layout) + (layout[0] && c.options[0] ? "," : "") + c.options;
      const std::string program = "PREGRESS(NOPRINT" + (options.empty() ? "" : "," + options) +
                                  ") INVEST\n# " + c.card + "\n";
      Run(program.c_str());
      ASSERT_EQ(ErrorCode, 0) << program;
      ExpectFit(c.reference, program, c.nfree != 0 ? 1 : 0);
      if (c.nfree != 0) {
        EXPECT_EQ(Vector("%BETA")[0], 0) << program;
        EXPECT_EQ(Integer("%NFREE"), c.nfree) << program;
      }
      const std::string ref(c.reference);
      // Between: one observation per group, and the count-weighted sum of squares.
      EXPECT_EQ(Integer("%NDF"), int64_t(refs_.at(ref + "_df1"))) << program;
      if (ref.rfind("bet", 0) != 0) {
        EXPECT_NEAR(Number("%RSS"), refs_.at(ref + "_rss1"), 1e-7 * refs_.at(ref + "_rss1"))
            << program;
      }
      EXPECT_EQ(Integer("%NGROUP"), 10) << program;
    }
  }
}


// An unbalanced panel (missing values inside two firms) on a block layout and by series:
// one- and two-way fixed effects and first differences as plm's, a difference never taken
// across a gap or across firms.
TEST_F(PregressTest, UnbalancedPanelMatchesPlm) {
  LoadGrunfeld();
  MakeUnbalanced();
  const struct {
    const char* options;
    const char* card;
    const char* reference;
  } cases[] = {
      {"", "CONSTANT VALUE CAPITAL", "fixu"},
      {"EFF=BOT", "VALUE CAPITAL", "fixu2"},
      {"MET=FD", "VALUE CAPITAL", "fdu"},
  };
  for (const char* layout : {"BLO=20", "GRO=FIRM,BY=YEAR"}) {
    for (const auto& c : cases) {
      const std::string program = std::string("PREGRESS(NOPRINT,") + layout +
                                  (c.options[0] ? "," : "") + c.options + ") INVEST\n# " + c.card +
                                  "\n";
      Run(program.c_str());
      ASSERT_EQ(ErrorCode, 0) << program;
      const std::string ref(c.reference);
      ExpectFit(ref, program, c.card[0] == 'C' ? 1 : 0);
      EXPECT_EQ(Integer("%NDF"), int64_t(refs_.at(ref + "_df1"))) << program;
      EXPECT_NEAR(Number("%RSS"), refs_.at(ref + "_rss1"), 1e-7 * refs_.at(ref + "_rss1"))
          << program;
    }
  }
}

// Blocks that are periods: the data stored year-major give the firm-major results.
TEST_F(PregressTest, BlocksOfPeriods) {
  LoadGrunfeld();
  Run("SET I2 = 0\nSET V2 = 0\nSET C2 = 0\n");
  for (const char* pair : {"INVESTI2", "VALUEV2", "CAPITALC2"}) {
    const std::string from(pair, std::strlen(pair) - 2);
    const double* x = Data(from.c_str());
    double* y = Data(pair + from.size());
    for (int t = 1; t <= 200; ++t) y[t] = x[1 + ((t - 1) % 10) * 20 + (t - 1) / 10];
  }
  for (const char* method : {"FIX", "FD", "BET"}) {
    const std::string program = std::string("PREGRESS(NOPRINT,BLO=10,ORG=TIM,MET=") + method +
                                ") I2\n# " + (method[0] == 'F' ? "" : "CONSTANT ") + "V2 C2\n";
    Run(program.c_str());
    ASSERT_EQ(ErrorCode, 0) << program;
    ExpectFit(method[1] == 'I' ? "fix" : method[1] == 'D' ? "fd" : "bet", program);
  }
}

// What a fit writes: residuals, coefficients, the equation, the effect series (plm's fixef for
// one way; for both effects the effects and residuals add up to the data), the report.
TEST_F(PregressTest, OutputSeriesAndEquation) {
  LoadGrunfeld();
  const std::string listing = Run(
      "PREGRESS(BLO=20,DEF=EQ,IND=FE) INVEST 1 200 RES COEFS\n# CONSTANT VALUE CAPITAL\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_NE(listing.find("Fixed Effects"), std::string::npos) << listing;
  const double* fe = Data("FE");
  ASSERT_NE(fe, nullptr);
  EXPECT_NEAR(fe[1], refs_.at("fix_effect1"), 1e-8);
  EXPECT_NEAR(fe[20], refs_.at("fix_effect1"), 1e-8);
  EXPECT_NEAR(fe[61], refs_.at("fix_effect2"), 1e-8);
  const double* coefs = Data("COEFS");
  ASSERT_NE(coefs, nullptr);
  EXPECT_EQ(coefs[1], 0);
  EXPECT_NEAR(coefs[2], refs_.at("fix_b1"), 1e-12);
  double ss = 0;
  for (int t = 1; t <= 200; ++t) ss += Data("RES")[t] * Data("RES")[t];
  EXPECT_NEAR(ss, refs_.at("fix_rss1"), 1e-7 * ss);

  // The equation keeps the regressors: PREGRESS(EQU) reads it with its dependent series.
  Run("PREGRESS(BLO=20,EQU=EQ,NOPRINT)\n");
  ASSERT_EQ(ErrorCode, 0);
  ExpectFit("fix", "EQU", 1);
  // LAS and ABS are accepted and change nothing.
  Run("PREGRESS(BLO=20,EQU=EQ,LAS,ABS=TIM,NOPRINT)\n");
  ASSERT_EQ(ErrorCode, 0);
  ExpectFit("fix", "LAS", 1);

  Run("PREGRESS(BLO=20,EFF=BOT,IND=FI,TIM=FT,NOPRINT) INVEST * * RES\n# VALUE CAPITAL\n");
  ASSERT_EQ(ErrorCode, 0);
  const std::vector<double> b = Vector("%BETA");
  for (int t : {1, 57, 200}) {
    const double fit = b[0] * Data("VALUE")[t] + b[1] * Data("CAPITAL")[t] + Data("FI")[t] +
                       Data("FT")[t];
    EXPECT_NEAR(Data("INVEST")[t] - fit, Data("RES")[t], 1e-8) << t;
  }
  EXPECT_EQ(Data("FT")[1], Data("FT")[21]);  // one effect per year

  // A firm left out by the sample has no effect.
  Run("PREGRESS(BLO=20,IND=FE,SMP=FIRM-2,NOPRINT) INVEST\n# VALUE CAPITAL\n");
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_TRUE(IsMissing(Data("FE")[25]));
  EXPECT_FALSE(IsMissing(Data("FE")[45]));
}

// Robust and clustered standard errors of the within fit as plm's vcovHC; within two-stage
// least squares with its Sargan statistic by hand in R.
TEST_F(PregressTest, RobustErrorsAndInstruments) {
  LoadGrunfeld();
  Run("PREGRESS(BLO=20,ROB,NOPRINT) INVEST\n# VALUE CAPITAL\n");
  ASSERT_EQ(ErrorCode, 0);
  std::vector<double> se = Vector("%STDERRS");
  ASSERT_EQ(se.size(), 2u);
  for (int i = 0; i < 2; ++i)
    EXPECT_NEAR(se[i], refs_.at("fix_white_se" + std::to_string(i + 1)), 1e-8 * se[i]);
  Run("PREGRESS(BLO=20,CLU=FIRM,NOPRINT) INVEST\n# VALUE CAPITAL\n");
  ASSERT_EQ(ErrorCode, 0);
  se = Vector("%STDERRS");
  for (int i = 0; i < 2; ++i)
    EXPECT_NEAR(se[i], refs_.at("fix_cluster_se" + std::to_string(i + 1)), 1e-8 * se[i]);

  const std::string listing = Run(
      "SET SV = SQRT(VALUE)\nSET LV = LOG(VALUE)\nINSTRUMENTS SV LV CAPITAL\n"
      "PREGRESS(BLO=20,INS) INVEST\n# VALUE CAPITAL\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_NE(listing.find("Fixed Effects-IV"), std::string::npos) << listing;
  EXPECT_NE(listing.find("J-Specification(1)"), std::string::npos) << listing;
  ExpectFit("fixiv", "IV");
  EXPECT_NEAR(Number("%JSTAT"), refs_.at("fixiv_j1"), 1e-7 * refs_.at("fixiv_j1"));
}

// Three firms' means carry three between coefficients with nothing left over: the
// variance, and with it the standard errors, are missing rather than divided by a zero
// count. Two firms for three are refused (1948).
TEST_F(PregressTest, BetweenWithoutDegreesOfFreedom) {
  LoadGrunfeld();
  Run("PREGRESS(BLO=67,MET=BET,NOPRINT) INVEST\n# CONSTANT VALUE CAPITAL\n");
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_EQ(Number("%NDF"), 0);
  EXPECT_TRUE(IsMissing(Number("%SEESQ")));
  for (double v : Vector("%STDERRS")) EXPECT_TRUE(IsMissing(v)) << v;
  // Every entry of a firm carries the firm's mean residual.
  Run("PREGRESS(BLO=20,MET=BET,NOPRINT) INVEST * * RES\n# CONSTANT VALUE CAPITAL\n");
  EXPECT_EQ(Data("RES")[21], Data("RES")[40]);
}

TEST_F(PregressTest, Refusals) {
  LoadGrunfeld();
  const struct {
    const char* program;
    int64_t message;
  } cases[] = {
      {"PREGRESS INVEST\n# VALUE CAPITAL\n", 210},
      {"PREGRESS(BLO=0) INVEST\n# VALUE CAPITAL\n", 1502},
      {"PREGRESS(BLO=20,INS) INVEST\n# VALUE CAPITAL\n", 1408},
      {"INSTRUMENTS CAPITAL\nPREGRESS(BLO=20,INS) INVEST\n# VALUE CAPITAL\n", 1409},
      {"PREGRESS(GRO=FIRM,MET=SUR) INVEST\n# VALUE CAPITAL\n", 210},
      {"PREGRESS(GRO=FIRM,EFF=TIM) INVEST\n# VALUE CAPITAL\n", 210},
      {"PREGRESS(BLO=100,MET=BET) INVEST\n# CONSTANT VALUE CAPITAL\n", 1948},
  };
  for (const auto& c : cases) {
    Run(c.program);
    EXPECT_EQ(ErrorCode, c.message) << c.program;
  }
}

}  // namespace
}  // namespace zota::test
