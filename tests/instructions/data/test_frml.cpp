// Formulas: the code a linear form compiles to, coefficients kept in variables or a vector,
// and FRML definitions evaluated through F(t) in programs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "language/code/rpn_code.h"
#include "language/workspace/frml.h"
#include "language/workspace/matrix.h"
#include "language/workspace/parmset.h"
#include "language/eval/evaluator.h"
#include "language/workspace/series.h"
#include "../program_test_support.h"

namespace zota::test {
namespace {

class FrmlTest : public ProgramTest {
 protected:
  FRML* Formula(const char* name) { return static_cast<FRML*>(Global(name)); }
  double Real(const char* name) { return *static_cast<double*>(Global(name)); }
  static int64_t Bits(double x) {
    int64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
  }
  static double ValueOf(FRML* f, int64_t t) {
    int64_t words[2];
    f->ValueAt(t, words);
    double x;
    std::memcpy(&x, words, sizeof x);
    return x;
  }
};

TEST_F(FrmlTest, LinearFormCompilesToConstantsAndSeriesReads) {
  Run("ALLOCATE 1 10\nEQV 1\nX\nDECLARE FRML F\n");
  ASSERT_EQ(ErrorCode, 0);
  auto* x = static_cast<SERIES*>(Global("X"));
  FRML* f = Formula("F");
  ASSERT_NE(f, nullptr);
  const VARLAG terms[] = {{SERIES::GetHandle(0), 0}, {x, 1}};
  const double coefficients[] = {2.0, 3.0};
  f->FromLinear(2, terms, coefficients, nullptr, nullptr);
  const int64_t* code = f->Code();
  const auto X = int64_t(reinterpret_cast<intptr_t>(x));
  const std::vector<int64_t> cells(code + kRpnFirstCell, code + code[kRpnEndCell] + 1);
  EXPECT_EQ(cells, (std::vector<int64_t>{20, 3, Bits(2.0), 3, Bits(3.0), 6, X, 24, 4, 1,
                                         op::kLagIndex, kFetchSeries, kFetchReal,
                                         op::kMultiplyReals, op::kAddReals, 0}));
  const std::vector<int64_t> records(code + code[kRpnEndCell] + 1, code + code[kRpnLength]);
  EXPECT_EQ(records, (std::vector<int64_t>{7, 2, 9, 2, 11, 9}));
  EXPECT_EQ(code[kRpnLinear], 1);
  EXPECT_EQ(code[kRpnCurrentEntry], 1);

  // Names: B1 and B2 are made and read live.
  f->FromLinear(2, terms, coefficients, "b", nullptr);
  EXPECT_EQ(Real("B1"), 2.0);
  EXPECT_EQ(Real("B2"), 3.0);
  Run("COMPUTE X(4) = 10.0\nCOMPUTE B1 = 5.0\n");
  EXPECT_DOUBLE_EQ(ValueOf(f, 5), 5.0 + 3.0 * 10.0);
  // The lag reaches before the data: missing, not another series' value.
  EXPECT_TRUE(std::isnan(ValueOf(f, 1)) || ValueOf(f, 1) == missing);

  // A vector takes the coefficients and is shaped count x 1.
  Run("DECLARE VECTOR V(5)\n");
  auto* v = static_cast<MATRIX*>(Global("V"));
  f->FromLinear(2, terms, coefficients, nullptr, v);
  EXPECT_EQ(v->rows, 2);
  EXPECT_EQ(v->columns, 1);
  EXPECT_EQ(static_cast<double*>(v->data)[1], 3.0);
  EXPECT_DOUBLE_EQ(ValueOf(f, 5), 2.0 + 30.0);
}

TEST_F(FrmlTest, LinearFormRefusalsLeaveTheFormula) {
  Run("ALLOCATE 1 10\nEQV 1\nX\nDECLARE FRML F\nFRML F = 7.0\n");
  ASSERT_EQ(ErrorCode, 0);
  FRML* f = Formula("F");
  const std::vector<int64_t> before(f->Code(), f->Code() + f->Code()[kRpnLength]);
  auto* x = static_cast<SERIES*>(Global("X"));
  const double c[] = {1.0, 2.0};
  const VARLAG noSeries[] = {{x, 0}, {nullptr, 0}};
  EXPECT_EQ(testing::RaisedError([&] { f->FromLinear(2, noSeries, c, nullptr, nullptr); }), 904);
  // A 16-character stem leaves no room for the number.
  const VARLAG terms[] = {{x, 0}, {x, 1}};
  EXPECT_EQ(testing::RaisedError([&] { f->FromLinear(2, terms, c, "ABCDEFGHIJKLMNOP", nullptr); }),
            1502);
  EXPECT_EQ(std::vector<int64_t>(f->Code(), f->Code() + f->Code()[kRpnLength]), before);
}

TEST_F(FrmlTest, DefinitionsEvaluateAtEntries) {
  const std::string out = Run(
      "ALLOCATE 2 10\nEQV 1 2\nX Y\nDECLARE FRML F G H\n"
      "COMPUTE X(1)=1.0,X(2)=2.0,X(3)=3.0,X(4)=4.0,X(5)=5.0,X(6)=6.0\n"
      "COMPUTE N = 3\n"
      "FRML(VAR=2.5,IDE) F Y = 2*X + X{1}\n"
      "FRML G = X{2} + &N\n"
      "COMPUTE N = 100\n"
      "DISPLAY \"F5\" F(5) \"G5\" G(5)\n"
      "FRML H = X + F(T)\n"
      "DISPLAY \"H4\" H(4)\n");
  ASSERT_EQ(ErrorCode, 0) << out;
  EXPECT_NE(out.find("F5 14.00000"), std::string::npos) << out;  // 2*5 + 4
  EXPECT_NE(out.find("G5 6.00000"), std::string::npos) << out;   // 3 + N at definition
  EXPECT_NE(out.find("H4 15.00000"), std::string::npos) << out;  // 4 + 8 + 3
  FRML* f = Formula("F");
  EXPECT_EQ(f->dependent, Global("Y"));
  EXPECT_EQ(f->variance, 2.5);
  EXPECT_EQ(f->identity, 1);
  FRML* g = Formula("G");
  EXPECT_EQ(g->dependent, nullptr);
  EXPECT_EQ(g->variance, 0.0);
  EXPECT_EQ(g->identity, 0);
}

TEST_F(FrmlTest, FirstEntryLagIsMissing) {
  const std::string out = Run(
      "ALLOCATE 2 5\nEQV 1 2\nA X\nDECLARE FRML F\n"
      "COMPUTE A(1)=9.0,A(2)=9.0,A(3)=9.0,A(4)=9.0,A(5)=9.0\n"
      "COMPUTE X(1)=1.0,X(2)=2.0,X(3)=3.0,X(4)=4.0,X(5)=5.0\n"
      "FRML F = X{1}\n"
      "DISPLAY \"F1\" F(1) \"F2\" F(2)\n");
  ASSERT_EQ(ErrorCode, 0) << out;
  EXPECT_NE(out.find("F1 NA F2 1.00000"), std::string::npos) << out;
}

TEST_F(FrmlTest, BadDefinitionsAreRefused) {
  struct Case {
    const char* program;
    int message;
  } cases[] = {
      {"DECLARE FRML F\nFRML F\n", 303},
      {"DECLARE FRML F\nDISPLAY F(1)\n", 903},
      {"DECLARE FRML F\nFRML(LAS) F\n", 1401},
  };
  for (const Case& c : cases) {
    const std::string out = Run(c.program);
    EXPECT_NE(out.find(std::to_string(c.message)), std::string::npos) << c.program << out;
  }
}

// PAR and ADD make the coefficients parameters of a set: labels name the vector element or
// variable and the regressor, and each reference block pushes where the value is kept.
TEST_F(FrmlTest, LinearFormsFillParameterSets) {
  Run("ALLOCATE 2 10\nEQV 1 2\nX Y\nDECLARE PARMSET P\nDECLARE VECTOR V\nDECLARE FRML F G\n"
      "FRML(REG,PAR=P,VEC=V) F\n# CONSTANT X{1 2}\n");
  ASSERT_EQ(ErrorCode, 0);
  auto* set = static_cast<PARMSET*>(Global("P"));
  auto* v = static_cast<MATRIX*>(Global("V"));
  ASSERT_EQ(set->Count(), 3);
  EXPECT_STREQ(set->Label(0).label, "V(1)=Constant");
  EXPECT_STREQ(set->Label(1).label, "V(2)=X{1}");
  EXPECT_STREQ(set->Label(2).label, "V(3)=X{2}");
  int64_t* second = set->code->As<int64_t>() + set->Label(1).codeoffset;
  evaluateRPN(second);
  EXPECT_EQ(evalState.eStack->address, static_cast<double*>(v->data) + 1);

  // ADD keeps what the set held; NAMES parameters push their variables.
  Run("FRML(REG,PAR=P,ADD,NAMES=\"B\") G\n# X\n");
  ASSERT_EQ(ErrorCode, 0);
  ASSERT_EQ(set->Count(), 4);
  EXPECT_STREQ(set->Label(3).label, "B1");
  evaluateRPN(set->code->As<int64_t>() + set->Label(3).codeoffset);
  EXPECT_EQ(evalState.eStack->address, Global("B1"));
  // Without ADD the set is emptied first; ADD alone fills the default set.
  Run("FRML(REG,PAR=P,NAMES=\"C\") G\n# X\nFRML(REG,ADD,NAMES=\"D\") G\n# X\n");
  ASSERT_EQ(ErrorCode, 0);
  ASSERT_EQ(set->Count(), 1);
  EXPECT_STREQ(set->Label(0).label, "C1");
  EXPECT_STREQ(PARMSET::Base()->Label(PARMSET::Base()->Count() - 1).label, "D1");
  // A set needs a vector or names to point at; the formula is left as it was.
  const int64_t* before = static_cast<FRML*>(Global("G"))->Code();
  const std::vector<int64_t> kept(before, before + before[kRpnLength]);
  Run("FRML(REG,PAR=P) G\n# X{1}\n");
  EXPECT_EQ(ErrorCode, 210);
  const int64_t* after = static_cast<FRML*>(Global("G"))->Code();
  EXPECT_EQ(std::vector<int64_t>(after, after + after[kRpnLength]), kept);
  EXPECT_EQ(set->Count(), 1);
}

}  // namespace
}  // namespace zota::test
