// Editing equations in programs: substitution through differencing and other filters,
// renormalisation, added lags, the refusals, and the orthogonalisation of systems checked
// against the closed forms.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "language/workspace/equation.h"
#include "language/workspace/matrix.h"
#include "language/workspace/series.h"
#include "language/workspace/symbol_table.h"
#include "tests/language/interpreter/batch_file_fixture.h"

namespace zota {
namespace {

using Terms = std::map<std::pair<std::string, int64_t>, double>;

class EquationEditing : public testing::BatchFileTest {
 protected:
  void* Global(const char* name) {
    HASHENTRY entry;
    return HashTableOut(name, &entry, 0) ? entry.value : nullptr;
  }
  // The equation's terms by (series, lag), and its dependent series.
  Terms TermsOf(const char* name, std::string* dependent = nullptr, double* variance = nullptr) {
    auto* e = static_cast<EQUATION*>(Global(name));
    Terms terms;
    if (e == nullptr) return terms;
    for (int64_t i = 0; i < e->count; ++i)
      terms[{e->regressors[i].series->name, e->regressors[i].lag}] = e->Coefficients()[i];
    if (dependent != nullptr) *dependent = e->dependent->name;
    if (variance != nullptr) *variance = e->variance;
    return terms;
  }
  static constexpr const char* kSetup =
      "CALENDAR(Q) 2000 1\nALLOCATE 2010:4\nSET X = T\nSET Y = T*T\nSET DY = 1\n"
      "EQUATION E1 Y\n# CONSTANT X{0 1}\nASSOCIATE E1\n# 2.0 0.5 -0.25\n"
      "EQUATION E2 DY\n# X\nASSOCIATE E2\n# 3.0\n"
      "EQUATION 5 X\n# X{1}\nASSOCIATE 5\n# 0.5\n"
      "EQUATION(AR=1,MA=1) 6 X\nASSOCIATE 6\n# 1.0 0.5 0.2\n";
};

TEST_F(EquationEditing, Substitutions) {
  const struct {
    const char* program;
    const char* equation;
    const char* dependent;
    Terms terms;
  } cases[] = {
      {"MODIFY E1\nVREPLACE X BY Y DIFF 2\n", "E1", "Y",
       {{{"Constant", 0}, 2.0}, {{"Y", 0}, 0.5}, {{"Y", 1}, -1.25}, {{"Y", 2}, 1.0}, {{"Y", 3}, -0.25}}},
      // The dependent variable replaced: the new left side gains its own lag.
      {"MODIFY E2 E3\nVREPLACE DY BY Y DIFF\n", "E3", "Y", {{{"X", 0}, 3.0}, {{"Y", 1}, 1.0}}},
      // Quarterly seasonal differencing, and both together.
      {"MODIFY E2 E3\nVREPLACE X BY Y SDIFF\n", "E3", "DY", {{{"Y", 0}, 3.0}, {{"Y", 4}, -3.0}}},
      {"MODIFY E2 E3\nVREPLACE X BY Y SDIFF 1 DIFF 1\n", "E3", "DY",
       {{{"Y", 0}, 3.0}, {{"Y", 1}, -3.0}, {{"Y", 4}, -3.0}, {{"Y", 5}, 3.0}}},
      {"MODIFY E2 E3\nVREPLACE X BY Y LAG 2\n", "E3", "DY", {{{"Y", 2}, 3.0}}},
      {"MODIFY E2 E3\nVREPLACE X BY Y FILTER\n# 1 3\n# 0.5 0.25\n", "E3", "DY",
       {{{"Y", 0}, 3.0}, {{"Y", 1}, 1.5}, {{"Y", 3}, 0.75}}},
      // The lag polynomial of an autoregression, 1 - 0.5 L, and with its moving average.
      {"MODIFY E2 E3\nVREPLACE X BY Y EQUATION 5\n", "E3", "DY", {{{"Y", 0}, 3.0}, {{"Y", 1}, -1.5}}},
      {"MODIFY E2 E3\nVREPLACE X BY Y PREWHITE 6\n", "E3", "DY",
       {{{"DY", 1}, -0.2}, {{"Y", 0}, 3.0}, {{"Y", 1}, -1.5}, {{"Mvg Avge", 1}, 0.2}}},
      {"MODIFY E2 E3\nVADD X 1 TO 3\n", "E3", "DY",
       {{{"X", 0}, 3.0}, {{"X", 1}, 0.0}, {{"X", 2}, 0.0}, {{"X", 3}, 0.0}}},
      {"MODIFY E2 E3\nVADD Y\n", "E3", "DY", {{{"X", 0}, 3.0}, {{"Y", 0}, 0.0}}},
      // Renormalised on X: DY = 3 X becomes X = DY / 3.
      {"MODIFY E2 E3\nVREPLACE DY BY X SWAP\n", "E3", "X", {{{"DY", 0}, 1.0 / 3.0}}},
  };
  ASSERT_EQ(Run(kSetup), 0) << shown;
  for (const auto& c : cases) {
    ASSERT_EQ(Run(c.program), 0) << c.program << shown;
    std::string dependent;
    const Terms got = TermsOf(c.equation, &dependent);
    EXPECT_EQ(dependent, c.dependent) << c.program;
    ASSERT_EQ(got.size(), c.terms.size()) << c.program;
    for (const auto& [key, value] : c.terms) {
      ASSERT_TRUE(got.count(key)) << c.program << key.first << key.second;
      EXPECT_NEAR(got.at(key), value, 1e-12) << c.program << key.first << key.second;
    }
  }
  // E2 itself was never changed: every case worked on its copy.
  EXPECT_EQ(TermsOf("E2").size(), 1u);
}

TEST_F(EquationEditing, Refusals) {
  ASSERT_EQ(Run(kSetup), 0) << shown;
  const struct {
    const char* program;
    int64_t code;
  } cases[] = {
      {"VADD X 1\n", 811},
      {"MODIFY E1\nVREPLACE X BY Y DIFF 1 DIFF 1\n", 405},
      {"MODIFY E1\nVREPLACE X BY Y BOGUS\n", 404},
      {"MODIFY E1\nVREPLACE DY BY Y DIFF\n", 805},
      {"MODIFY E1\nVREPLACE Y BY X LAG 1\n", 808},
      {"MODIFY E1\nVREPLACE X BY X SWAP\n", 806},
      {"EQUATION E5 Y\n# X\nASSOCIATE E5\n# 0.0\nMODIFY E5\nVREPLACE Y BY X SWAP\n", 807},
      {"MODIFY E1\nVREPLACE Y BY DY SWAP\n", 805},
      {"MODIFY E1\nVREPLACE X BY Y EQUATION\n", 403},
      {"MODIFY E1\nVREPLACE X BY Y EQUATION -2\n", 801},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Run(c.program), c.code) << c.program << shown;
    if (c.code == 811) Reinitialize(TRUE), Run(kSetup);
  }
}

// Two and three equations against their closed forms, the block form, the order of the
// covariance columns, and a covariance that is not positive definite.
class SystemEditing : public EquationEditing {
 protected:
  static constexpr const char* kSystem =
      "ALLOCATE 20\nSET X = T\nSET Y1 = T\nSET Y2 = T\nSET Y3 = T\n"
      "EQUATION E1 Y1\n# CONSTANT X\nASSOCIATE E1\n# 1.0 2.0\n"
      "EQUATION E2 Y2\n# CONSTANT\nASSOCIATE E2\n# 3.0\n"
      "EQUATION E3 Y3\n# X\nASSOCIATE E3\n# 4.0\n"
      "DECLARE SYMM S(3,3)\nCOMPUTE S=||4.0|1.0,2.0|0.5,0.3,3.0||\nDECLARE SYMM C\n";
  double C(int i, int j) {
    auto* m = static_cast<MATRIX*>(Global("C"));
    const auto* d = static_cast<const double*>(m->data);
    return i >= j ? d[i * (i + 1) / 2 + j] : d[j * (j + 1) / 2 + i];
  }
};

TEST_F(SystemEditing, OneAndTwoEquations) {
  ASSERT_EQ(Run(std::string(kSystem) + "SMODIFY(CVO=C) 1 ||4.0||\n# E1\n"), 0) << shown;
  double variance = 0;
  EXPECT_EQ(TermsOf("E1", nullptr, &variance).size(), 2u);
  EXPECT_DOUBLE_EQ(variance, 4.0);
  // s11 = 4, s12 = 1, s22 = 2: the second gains Y1 at s12/s11 and E1's terms at -s12/s11.
  ASSERT_EQ(Run("DECLARE SYMM S2(2,2)\nCOMPUTE S2=||4.0|1.0,2.0||\n"
                "SMODIFY(CVO=C) 2 S2\n# E1\n# E2 E4\n"),
            0)
      << shown;
  const Terms t = TermsOf("E4", nullptr, &variance);
  EXPECT_DOUBLE_EQ(t.at({"Y1", 0}), 0.25);
  EXPECT_DOUBLE_EQ(t.at({"Constant", 0}), 3.0 - 0.25 * 1.0);
  EXPECT_DOUBLE_EQ(t.at({"X", 0}), -0.25 * 2.0);
  EXPECT_DOUBLE_EQ(variance, 2.0 - 1.0 / 4.0);
  EXPECT_DOUBLE_EQ(C(1, 0), 0.0);
  EXPECT_DOUBLE_EQ(C(1, 1), 1.75);
  // Columns 2 and 1: the covariance is read in the order of the cards.
  ASSERT_EQ(Run("SMODIFY 2 S2\n# E2 E5 2\n# E1 E6 1\n"), 0) << shown;
  const Terms reversed = TermsOf("E6", nullptr, &variance);
  EXPECT_DOUBLE_EQ(reversed.at({"Y2", 0}), 0.5);
  EXPECT_DOUBLE_EQ(variance, 4.0 - 1.0 / 2.0);
}

TEST_F(SystemEditing, ThreeEquationsInPlaceEqualSeparateOutputs) {
  ASSERT_EQ(Run(std::string(kSystem) + "SMODIFY 3 S\n# E1 F1\n# E2 F2\n# E3 F3\n"
                                       "SMODIFY(CVO=C) 3 S\n# E1\n# E2\n# E3\n"),
            0)
      << shown;
  for (const char* pair : {"1", "2", "3"}) {
    double a = 0, b = 0;
    EXPECT_EQ(TermsOf((std::string("F") + pair).c_str(), nullptr, &a),
              TermsOf((std::string("E") + pair).c_str(), nullptr, &b))
        << pair;
    EXPECT_DOUBLE_EQ(a, b);
  }
  // e3 projected on e1 and e2: inverse of ||4,1|1,2|| times (0.5, 0.3) is (0.1, 0.1).
  const Terms t = TermsOf("E3");
  EXPECT_NEAR(t.at({"Y1", 0}), 0.1, 1e-14);
  EXPECT_NEAR(t.at({"Y2", 0}), 0.1, 1e-14);
  EXPECT_NEAR(t.at({"Constant", 0}), -0.4, 1e-14);
  EXPECT_NEAR(t.at({"X", 0}), 3.8, 1e-14);
  EXPECT_NEAR(C(2, 2), 3.0 - 0.08, 1e-14);
  EXPECT_DOUBLE_EQ(C(2, 1), 0.0);
}

TEST_F(SystemEditing, BlocksAndRefusals) {
  // A block as large as the system leaves every equation alone and copies the covariance.
  ASSERT_EQ(Run(std::string(kSystem) + "SMODIFY(BLOCK=3,CVO=C) 3 S\n# E1\n# E2\n# E3\n"), 0)
      << shown;
  EXPECT_EQ(TermsOf("E3").size(), 1u);
  EXPECT_DOUBLE_EQ(C(2, 0), 0.5);
  EXPECT_DOUBLE_EQ(C(2, 2), 3.0);
  // A block of one: the later equations are orthogonalised against the first alone.
  ASSERT_EQ(Run("SMODIFY(BLOCK=1,CVO=C) 3 S\n# E1\n# E2 G2\n# E3 G3\n"), 0) << shown;
  EXPECT_DOUBLE_EQ(TermsOf("G2").at({"Y1", 0}), 0.25);
  EXPECT_DOUBLE_EQ(TermsOf("G3").at({"Y1", 0}), 0.125);
  EXPECT_DOUBLE_EQ(C(2, 1), 0.3 - 0.125 * 1.0);
  EXPECT_DOUBLE_EQ(C(1, 0), 0.0);
  const struct {
    const char* program;
    int64_t code;
  } cases[] = {
      {"SMODIFY 0 S\n", 1502},
      {"SMODIFY 2\n# E1\n# E2\n", 403},
      {"SMODIFY 2 S\n# E1\n# E2\n", 605},
      {"SMODIFY 3 S\n# E1 * 4\n# E2\n# E3\n", 1501},
      {"SMODIFY 3 S\n# E1 * 0\n# E2\n# E3\n", 1501},
      // Not positive definite: the zero pivot is reported, not turned into infinities.
      {"DECLARE SYMM Z(2,2)\nCOMPUTE Z=||1.0|1.0,1.0||\nSMODIFY 2 Z\n# E1\n# E2\n", 1412},
  };
  for (const auto& c : cases) EXPECT_EQ(Run(c.program), c.code) << c.program << shown;
}

}  // namespace
}  // namespace zota
