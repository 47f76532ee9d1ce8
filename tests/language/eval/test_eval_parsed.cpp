// Expressions from text through the parser and the evaluator together: precedence of unary
// minus and power, INTEGER truncation, REAL missing values, assignments to variables and
// the lazily evaluated branches of %IF. Skipped while the parser is not in the build.
#include <cmath>
#include <string>

#include "base/messages.h"
#include "base/textsource.h"
#include "eval_test_support.h"
#include "language/code/rpn_code.h"
#include "language/parser/expression_parser.h"
#include "language/workspace/symbol_table.h"

namespace zota::test {
namespace {

class EvalParsedTest : public EvalTest {
 protected:
  // Compiles and runs text as an expression of the type (parse mode: the whole line). The
  // result entry; type -1 when the parser is not available.
  static EVALSTACKTYPE Evaluate(const std::string& text, ETYPECODE type) {
    static EParser own;
    if (parser == nullptr) parser = &own;
    ErrorCode = 0;
    EVALSTACKTYPE result{};
    try {
      auto* source = new StringSource(text.c_str());
      if (parser->DoExpression(type, kParseLine, source) == 0) return result;
    } catch (int) {
      if (ErrorCode == 306) result.type = -1;
      return result;
    }
    // A formula is evaluated as its owners do, with its formula-literal cell made a no-op.
    if (RPNCode[kRpnFirstCell] == kOpFormula) RPNCode[kRpnFirstCell] = kOpNoOp;
    result.type = evaluateRPN(RPNCode);
    if (result.type > 0) {
      const ETYPECODE t = result.type;
      result = *evalState.eStack;
      result.type = t;
    }
    return result;
  }

  // Compiles text into the parser's block and runs that block `runs` times, as a loop body
  // runs its statement: null when the parser is not available.
  static int64_t* CompileAndRun(const std::string& text, ETYPECODE type, int runs) {
    static EParser own;
    if (parser == nullptr) parser = &own;
    auto* source = new StringSource(text.c_str());
    if (parser->DoExpression(type, kParseLine, source) == 0) return nullptr;
    for (int run = 0; run < runs; ++run) evaluateRPN(RPNCode);
    return RPNCode;
  }
};

#define ZOTA_NEED_PARSER(r) \
  if ((r).type == -1) GTEST_SKIP() << "the expression parser is not in this build"

TEST_F(EvalParsedTest, ArithmeticFromText) {
  struct Case {
    const char* text;
    ETYPECODE type;
    double want;
  };
  const Case cases[] = {
      {"-2**2", kTypeReal, -4},      {"-2.0**2", kTypeReal, -4},  {"2**3**2", kTypeReal, 512},
      {"2**-1", kTypeInteger, 0},    {"7/2", kTypeInteger, 3},    {"-7/2", kTypeInteger, -3},
      {"1+2*3", kTypeReal, 7},       {"(1+2)*3", kTypeReal, 9},   {"2.0**-1", kTypeReal, 0.5},
      {"%NA+1", kTypeReal, missing}, {"1<2 .AND. 3>2", kTypeInteger, 1},
  };
  for (const Case& c : cases) {
    EVALSTACKTYPE r = Evaluate(c.text, c.type);
    ZOTA_NEED_PARSER(r);
    ASSERT_GT(r.type, 0) << c.text;
    if (r.type == kTypeInteger && c.type != kTypeInteger) r.real = double(r.integer);
    const double got = r.type == kTypeInteger && c.type == kTypeInteger ? double(r.integer) : r.real;
    EXPECT_TRUE(SameReal(got, c.want)) << c.text << " gave " << got;
  }
}

TEST_F(EvalParsedTest, SeriesLagsFromText) {
  auto* gdp = static_cast<SERIES*>(HashTableAddGlobal("GDP", kTypeSeriesReal));
  double* data = reinterpret_cast<double*>(SERIES::WriteCheck(gdp, RANGE(1, 4)));
  for (int t = 1; t <= 4; ++t) data[t] = double(1 << (t - 1));
  evaltime = 3;
  const ETYPECODE seriesStyleReal = 46;  // series read at the current entry, as in SET
  EVALSTACKTYPE r = Evaluate("gdp{1} * 10 + gdp", seriesStyleReal);
  ZOTA_NEED_PARSER(r);
  ASSERT_EQ(r.type, kTypeReal);
  EXPECT_EQ(r.real, 24.0);
  r = Evaluate("gdp{3}", seriesStyleReal);
  EXPECT_TRUE(IsMissing(r.real));
}

TEST_F(EvalParsedTest, MatrixAssignmentAndElementsFromText) {
  HashTableAddGlobal("A", kTypeRectangularReal);
  EVALSTACKTYPE r = Evaluate("a = ||1,2|3,4|| * ||0,1|1,0||", kTypeRectangularReal);
  ZOTA_NEED_PARSER(r);
  ASSERT_GT(r.type, 0);
  r = Evaluate("a(2,1) * 10 + a(1,2)", kTypeReal);
  ASSERT_EQ(r.type, kTypeReal);
  EXPECT_EQ(r.real, 41.0);  // rows swapped: (2,1) = 4, (1,2) = 1
  r = Evaluate("a(3,1)", kTypeReal);
  EXPECT_TRUE(IsMissing(r.real));
  EXPECT_EQ(EvalCurrentStack().depth, -1);
}

TEST_F(EvalParsedTest, AssignmentsAndConditionalFromText) {
  EVALSTACKTYPE r = Evaluate("x = 2.5", kTypeReal);
  ZOTA_NEED_PARSER(r);
  ASSERT_EQ(r.type, kTypeReal);
  HASHENTRY entry{};
  ASSERT_TRUE(HashTableOut("X", &entry, 1));
  EXPECT_EQ(*static_cast<double*>(entry.value), 2.5);
  r = Evaluate("x * 2", kTypeReal);
  EXPECT_EQ(r.real, 5.0);
  r = Evaluate("%IF(x > 2, 10, 20)", kTypeReal);
  ASSERT_GT(r.type, 0);
  EXPECT_EQ(r.type == kTypeInteger ? double(r.integer) : r.real, 10.0);
  r = Evaluate("s = 0", kTypeReal);
  r = Evaluate("%DO(i, 1, 4, s = s + i)", kTypeReal);
  ASSERT_GT(r.type, 0);
  ASSERT_TRUE(HashTableOut("S", &entry, 1));
  EXPECT_EQ(*static_cast<double*>(entry.value), 10.0);
  r = Evaluate("\"ab\" + \"cd\"", kTypeString);
  ASSERT_EQ(r.type, kTypeString);
  EXPECT_STREQ(static_cast<const char*>(r.address), "abcd");
}

// Statements that set a REAL or INTEGER variable from scalar arithmetic take a short road
// from their second run on: the same values, missing values and errors as the general loop,
// and only for such statements.
TEST_F(EvalParsedTest, ScalarStatementsRunAlikeOnTheirShortRoad) {
  EVALSTACKTYPE r = Evaluate("x = 1.5", kTypeReal);
  ZOTA_NEED_PARSER(r);
  Evaluate("i = 3", kTypeInteger);
  Evaluate("k = 0", kTypeInteger);
  HASHENTRY x{}, k{};
  ASSERT_TRUE(HashTableOut("X", &x, 1) && HashTableOut("K", &k, 1));
  const double& xv = *static_cast<double*>(x.value);
  const int64_t& kv = *static_cast<int64_t*>(k.value);

  int64_t* block = CompileAndRun("x = x + i*0.5", kTypeReal, 3);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block[kRpnMode], kRpnScalarStatement);
  EXPECT_EQ(xv, 1.5 + 3 * 1.5);
  EXPECT_EQ(evalState.eStack->type, kTypeReal);
  EXPECT_EQ(evalState.eStack->real, xv);  // the stored value is the run's result
  CompileAndRun("k = -i*i + 2 - 1", kTypeInteger, 2);
  EXPECT_EQ(kv, -8);
  CompileAndRun("x = 1.0/0.0 - x", kTypeReal, 2);
  EXPECT_TRUE(IsMissing(xv));  // an infinity counts as missing
  Evaluate("y = %NA", kTypeReal);
  CompileAndRun("x = y*2.0 + 1.0", kTypeReal, 2);
  EXPECT_TRUE(IsMissing(xv));

  // An INTEGER overflow is the same error on either road, and stores nothing.
  Evaluate("k = 5", kTypeInteger);
  block = CompileAndRun("k = i + 9223372036854775805", kTypeInteger, 0);
  for (const int64_t road : {int64_t(kRpnScalarChecked), int64_t(kRpnModePlain)}) {  // the general loop, then the short road
    block[kRpnMode] = road;
    ErrorCode = 0;
    EXPECT_ANY_THROW(evaluateRPN(block));
    EXPECT_EQ(ErrorCode, msg::kIntegerOverflow);
    EXPECT_EQ(kv, 5);
  }

  // Anything else keeps to the general loop.
  block = CompileAndRun("x = sqrt(16.0)", kTypeReal, 2);
  EXPECT_EQ(block[kRpnMode], kRpnScalarChecked);
  EXPECT_EQ(xv, 4.0);
  EXPECT_EQ(EvalCurrentStack().depth, -1);
}

}  // namespace
}  // namespace zota::test
