// PANEL run as programs: the within and random-effects transformations against plm
// (panel_reference.R beside its numbers), the compressed form, the bookkeeping series on an
// unbalanced panel, the GLS filter with a missing period, and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "language/workspace/matrix.h"
#include "../program_test_support.h"
#include "tests/test_paths.h"

namespace zota::test {
namespace {

std::map<std::string, double> References() {
  std::map<std::string, double> refs;
  std::ifstream in(zota::TestSourceDir() + "/tests/instructions/panel/panel_reference.txt");
  std::string name;
  for (double v; in >> name >> v;) refs[name] = v;
  return refs;
}

class PanelInstructionTest : public ProgramTest {
 protected:
  int64_t Integer(const char* name) {
    void* v = Global(name);
    return v != nullptr ? *static_cast<int64_t*>(v) : -1;
  }
  // INVEST of the Grunfeld data: 11 firms of 20 years.
  void LoadGrunfeld() {
    std::ifstream in(zota::TestSourceDir() + "/tests/instructions/regression/data/grunfeld.csv");
    std::string line;
    std::getline(in, line);
    std::vector<double> invest;
    while (std::getline(in, line)) invest.push_back(std::stod(line.substr(0, line.find(','))));
    ASSERT_EQ(invest.size(), 220u);
    Reinitialize(TRUE);
    Run("ALLOCATE 0 220\nSET INVEST = 0\n");
    double* d = Data("INVEST");
    for (size_t t = 0; t < invest.size(); ++t) d[t + 1] = invest[t];
  }
};

TEST_F(PanelInstructionTest, WithinAndRandomEffectsMatchPlm) {
  const auto ref = References();
  ASSERT_FALSE(ref.empty());
  LoadGrunfeld();
  // The options and the keyword pairs, on a block layout and on a panel calendar.
  const char* within[] = {
      "PANEL(BLO=20,ENT=1,IND=-1) INVEST * * W\n",
      "CALENDAR(PANELOBS=20) 1935\nPANEL INVEST * * W * ENTRY 1 INDIV -1\n",
  };
  for (const char* program : within) {
    Run(program);
    ASSERT_EQ(ErrorCode, 0) << program;
    const double* w = Data("W");
    EXPECT_NEAR(w[1], ref.at("within_1"), 1e-9) << program;
    EXPECT_NEAR(w[57], ref.at("within_57"), 1e-9) << program;
    EXPECT_NEAR(w[220], ref.at("within_220"), 1e-9) << program;
    double ss = 0;
    for (int t = 1; t <= 220; ++t) ss += w[t] * w[t];
    EXPECT_NEAR(ss, ref.at("within_ss"), 1e-6) << program;
    EXPECT_EQ(Integer("%NGROUP"), 11);
  }
  char program[200];
  std::snprintf(program, sizeof program, "PANEL(BLO=20,VRA=%.17g,VIN=%.17g) INVEST * * Q\n",
                ref.at("sigma2_idios"), ref.at("sigma2_indiv"));
  Run(program);
  ASSERT_EQ(ErrorCode, 0);
  const double* q = Data("Q");
  EXPECT_NEAR(q[1], ref.at("quasi_1"), 1e-8);
  EXPECT_NEAR(q[57], ref.at("quasi_57"), 1e-8);
  double ss = 0;
  for (int t = 1; t <= 220; ++t) ss += q[t] * q[t];
  EXPECT_NEAR(ss, ref.at("quasi_ss"), 1e-5);

  // Without VIN the individual variance is unknown: theta is 1, the within transformation.
  Run("PANEL(BLO=20,VRA=3) INVEST * * Q\n");
  EXPECT_NEAR(Data("Q")[57], ref.at("within_57"), 1e-9);

  // The Kalman filter with the individual variance unknown starts each firm diffuse: what
  // remains is the within variation, as many squares as the within transformation has.
  for (const char* method : {"FOR", "BAC"}) {
    Run((std::string("PANEL(BLO=20,VRA=1,GLS=") + method + ") INVEST * * K\n").c_str());
    ASSERT_EQ(ErrorCode, 0) << method;
    double kss = 0;
    for (int t = 1; t <= 220; ++t) kss += Data("K")[t] * Data("K")[t];
    EXPECT_NEAR(kss, ref.at("within_ss"), 1e-6 * ref.at("within_ss")) << method;
  }

  // Both effects with neither variance known: the two-way within transformation.
  Run("PANEL(BLO=20,VRA=1,EFF=BOT) INVEST * * B\n");
  ASSERT_EQ(ErrorCode, 0);
  {
    const double* v = Data("INVEST");
    double firm[11] = {}, year[20] = {}, all = 0;
    for (int t = 1; t <= 220; ++t) {
      firm[(t - 1) / 20] += v[t] / 20;
      year[(t - 1) % 20] += v[t] / 11;
      all += v[t] / 220;
    }
    for (int t : {1, 57, 220})
      EXPECT_NEAR(Data("B")[t], v[t] - firm[(t - 1) / 20] - year[(t - 1) % 20] + all, 1e-9) << t;
  }

  // One mean per firm.
  Run("PANEL(BLO=20,COM,IND=1) INVEST * * M\n");
  ASSERT_EQ(ErrorCode, 0);
  const double* y = Data("INVEST");
  double mean = 0;
  for (int t = 41; t <= 60; ++t) mean += y[t] / 20;
  EXPECT_NEAR(Data("M")[3], mean, 1e-9);
  EXPECT_NEAR(Data("M")[3] + ref.at("within_57"), y[57], 1e-9);
}

class SmallPanelTest : public PanelInstructionTest {
 protected:
  void SetUp() override {
    PanelInstructionTest::SetUp();
    if (IsSkipped()) return;
    // Three individuals of four periods; entries 2, 7 and 8 have no value.
    Run("ALLOCATE 0 12\nSET Y = T\n");
    double* y = Data("Y");
    y[2] = y[7] = y[8] = missing;
  }
};

TEST_F(SmallPanelTest, BookkeepingOnAnUnbalancedPanel) {
  Run("DECLARE VECTOR[SERIES] DV\nDECLARE VECTOR IV\nDECLARE VECTOR[VECTOR[INTEGER]] EV\n"
      "PANEL(BLO=4,ID=IV,IDE=EV) Y\nPANEL(BLO=4,DUM=DV,EFF=TIM) Y\n");
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_EQ(Integer("%NGROUP"), 3);
  auto* ids = static_cast<MATRIX*>(Global("IV"));
  ASSERT_EQ(ids->rows, 3);
  EXPECT_EQ(static_cast<double*>(ids->data)[2], 3);
  auto* lists = static_cast<MATRIX*>(Global("EV"));
  ASSERT_EQ(lists->rows, 3);
  const std::vector<std::vector<int64_t>> expect = {{1, 3, 4}, {5, 6}, {9, 10, 11, 12}};
  for (int g = 0; g < 3; ++g) {
    auto* list = reinterpret_cast<MATRIX*>(static_cast<char*>(lists->data) + g * lists->elementSize);
    ASSERT_EQ(list->rows, int64_t(expect[g].size())) << g;
    const auto* e = static_cast<const int64_t*>(list->data);
    for (size_t k = 0; k < expect[g].size(); ++k) EXPECT_EQ(e[k], expect[g][k]) << g;
  }
  // One dummy per period; the SMPL is not consulted.
  auto* dummies = static_cast<MATRIX*>(Global("DV"));
  ASSERT_EQ(dummies->rows, 4);
  auto* second = reinterpret_cast<SERIES*>(static_cast<char*>(dummies->data) + dummies->elementSize);
  const auto* d = reinterpret_cast<const double*>(second->Data());
  for (int t = 1; t <= 12; ++t) EXPECT_EQ(d[t], (t - 1) % 4 == 1 ? 1 : 0) << t;

  // Means over each individual's own entries.
  Run("PANEL(BLO=4,COM,IND=1) Y * * M\n");
  EXPECT_NEAR(Data("M")[1], 8.0 / 3, 1e-12);
  EXPECT_NEAR(Data("M")[2], 5.5, 1e-12);

  // Spreads about each individual's mean, per entry and one per individual.
  Run("PANEL(BLO=4,SPR=S) Y\n");
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_NEAR(Data("S")[3], 14.0 / 9, 1e-12);
  EXPECT_TRUE(IsMissing(Data("S")[2]));
  Run("PANEL(BLO=4,SPR=S,COM) Y\n");
  EXPECT_NEAR(Data("S")[1], 14.0 / 9, 1e-12);
  EXPECT_NEAR(Data("S")[2], 0.25, 1e-12);
}

TEST_F(SmallPanelTest, GlsFilterTakesAMissingPeriodAsMissing) {
  Run("DECLARE SYMMETRIC K(4,4)\n");
  auto* k = static_cast<MATRIX*>(Global("K"));
  ASSERT_NE(k, nullptr);
  ASSERT_NE(k->data, nullptr);
  auto* packed = static_cast<double*>(k->data);
  for (int i = 0, at = 0; i < 4; ++i)
    for (int j = 0; j <= i; ++j) packed[at++] = i == j ? 1.5 : 0.5;
  Run("PANEL(BLO=4,KR=K) Y * * Z\n");
  ASSERT_EQ(ErrorCode, 0);
  const double* z = Data("Z");
  // A complete individual: z'z = y' K^-1 y with K^-1 = I - J/6.
  double ss = 0;
  for (int t = 9; t <= 12; ++t) ss += z[t] * z[t];
  EXPECT_NEAR(ss, 446 - 42.0 * 42.0 / 6, 1e-9);
  // Period 1 of the first individual is missing: the rows after it in the recursion are too.
  EXPECT_FALSE(IsMissing(z[4]));
  EXPECT_FALSE(IsMissing(z[3]));
  EXPECT_TRUE(IsMissing(z[1]));
  EXPECT_TRUE(IsMissing(z[5]));
}

TEST_F(SmallPanelTest, Refusals) {
  const struct {
    const char* program;
    int64_t message;
  } cases[] = {
      {"PANEL(ENT=1) Y * * Z\n", 210},
      {"PANEL(BLO=0,ENT=1) Y * * Z\n", 1502},
      {"PANEL(BLO=4) Y * * Z * WITHIN 1\n", 404},
      {"PANEL(BLO=4,IND=1)\n", 403},
      {"PANEL(GRO=Y,SPR=S) Y\n", 210},
      {"DECLARE SYMMETRIC K(3,3)\nCOMPUTE K=%IDENTITY(3)\nPANEL(BLO=4,KR=K) Y * * Z\n", 605},
      {"PANEL(BLO=4,COM,ENT=1,IND=-1) Y * * Z\n", 1212},
  };
  for (const auto& c : cases) {
    Run(c.program);
    EXPECT_EQ(ErrorCode, c.message) << c.program;
  }
}

}  // namespace
}  // namespace zota::test
