// Each built-in runs its own handler whatever position its row has in functions.tbl. The
// tests also build this file against copies of the tables with one more row on top
// (ZOTA_SHIFTED_TABLES, see tests/CMakeLists.txt), where every built-in's opcode, and
// every operator's and conversion's after them, is one higher than in the program, and so
// is every option slot and token code.
#include <gtest/gtest.h>

#include <cstring>

#include "language/tables/function_table.h"
#include "tests/functions/test_support.h"

#ifdef ZOTA_SHIFTED_TABLES
#include "language/parser/internal.h"
#include "language/tables/option_slots.h"
#endif

namespace zota::test {
namespace {

using FunctionRowTest = FunctionFamilyTest;

// One built-in or two from each family, with operators and conversions in between.
TEST_F(FunctionRowTest, EachBuiltinRunsItsOwnHandler) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"LOG(1)", 0.0},
      {"EXP(0)", 1.0},
      {"SQRT(16)", 4.0},
      {"ABS(-2.5)", 2.5},
      {"%IF(1,7.5,8.5)", 7.5},
      {"%CLOCK(5,4)", 1.0},
      {"%BINOMIAL(5,2)", 10.0},
      {"%STRLEN(\"abcd\")", 4.0},
      {"%ROWS(%IDENTITY(3))", 3.0},
      {"%SUM(%ONES(2,3))", 6.0},
      {"2+3*4", 14.0},
      {"FLOAT(3)/2", 1.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EVALSTACKTYPE result{};
    ASSERT_EQ(Evaluate(kTypeReal, c.text, &result), "");
    EXPECT_EQ(result.type, kTypeReal);
    EXPECT_NEAR(result.real, c.value, 1e-12);
  }
}

#ifdef ZOTA_SHIFTED_TABLES
TEST(TableRowShift, TheTablesHaveTheirExtraRowsOnTop) {
  EXPECT_STREQ(FuncInfo[0].name, "%ADDEDONTOP");
  EXPECT_EQ(op::kIf, kFirstFunctionOpcode + 1);
  EXPECT_EQ(kDisplayOptAddedOnTop, 0);
  EXPECT_EQ(kDisplayOptStore, 1);
  EXPECT_EQ(kTkAddedOnTop, kFirstToken);
  EXPECT_EQ(kTkBadNumber, kFirstToken + 1);
}
#endif

}  // namespace
}  // namespace zota::test
