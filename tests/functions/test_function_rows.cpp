// Each built-in runs its own handler whatever position its row has in functions.tbl. The
// tests also build this file against a copy of the table with one more row at the top
// (ZOTA_SHIFTED_FUNCTION_TABLE, see tests/CMakeLists.txt), where every built-in's opcode, and
// every operator's and conversion's after them, is one higher than in the program.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/functions/test_support.h"
#include "language/tables/function_table.h"

#ifdef ZOTA_SHIFTED_FUNCTION_TABLE
#include "base/unit_manager.h"
#include "framework/application.h"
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

#ifdef ZOTA_SHIFTED_FUNCTION_TABLE
TEST(FunctionRowShift, TheTableHasItsExtraRowOnTop) {
  EXPECT_STREQ(FuncInfo[0].name, "%ADDEDONTOP");
  EXPECT_EQ(op::kIf, kFirstFunctionOpcode + 1);
}
#endif

}  // namespace
}  // namespace zota::test

#ifdef ZOTA_SHIFTED_FUNCTION_TABLE
// This build has the language and the built-ins only, so it starts them itself.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  zota::EApplication app;
  zota::InstallBuiltinFunctions();
  const int result = RUN_ALL_TESTS();
  zota::ReleaseUnits();
  return result;
}
#endif
