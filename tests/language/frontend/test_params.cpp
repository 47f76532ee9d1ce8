// The parameter reader: absent fields, start/end pairs, the "=" entry, the end of the
// statement, rest-of-line lists, the compiled field, and stale slots of earlier
// instructions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend_test_support.h"
#include "language/code/coding.h"
#include "language/frontend/instruction_lookup.h"
#include "language/frontend/param_parse.h"
#include "language/tables/param_table.h"

namespace zota {
namespace {

using testing::InstructionScope;
using testing::RaiseOf;

struct ParamRun {
  testing::Raised raised;
  LOGICAL restOfLine = FALSE;
  std::string rest;  // what is left of the line afterwards
};

// Finds the instruction, steps over its word, reads its parameters.
ParamRun ReadParams(InstructionScope& scope, ECoding* code = nullptr) {
  ParamRun run;
  run.raised = RaiseOf([&] {
    StringSource& source = scope.Source();
    source.upperCase = TRUE;
    const INSTRDATA row = InstructionSearch(source);
    scope.Block().Process(row.parameterCount, &ParamData[row.parameterIndex], &run.restOfLine,
                          source, code);
  });
  for (int16_t c = scope.Source().CharGetNext(); c != kCharNewline && c != kCharEnd;
       c = scope.Source().CharGetNext()) {
    if (c > 0) run.rest += char(c);
  }
  return run;
}

struct ParamCase {
  const char* text;
  int64_t message;  // -1: read without a message
  long slots;       // numberParms afterwards
  LOGICAL restOfLine;
};

class ParamFields : public ::testing::TestWithParam<ParamCase> {
 protected:
  testing::FrontEndMessages messages_;
};

TEST_P(ParamFields, CountsSlotsOrReports) {
  const ParamCase& c = GetParam();
  InstructionScope scope(c.text);
  const ParamRun run = ReadParams(scope);
  ASSERT_EQ(run.raised.number, c.message) << c.text << " " << run.raised.text;
  if (c.message != -1) return;
  EXPECT_EQ(numberParms, c.slots) << c.text;
  EXPECT_EQ(run.restOfLine, c.restOfLine) << c.text;
  for (long i = 1; i <= numberParms; ++i) EXPECT_EQ(CurrentParms[i].type, 0) << c.text << i;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParamFields,
    ::testing::Values(
        // SET: series, start/end pair, "=", formula.
        ParamCase{"SET * / = *", -1, 4, FALSE},
        ParamCase{"SET * = *", -1, 4, FALSE},     // "=" after the series: an absent pair
        ParamCase{"SET * * * = *", -1, 4, FALSE},
        ParamCase{"SET * * *", 105, 0, FALSE},    // the "=" is required
        ParamCase{"SET * / * = *", 105, 0, FALSE},
        ParamCase{"SET *", -1, 1, FALSE},         // the line ends at the pair: nothing more read
        ParamCase{"LINREG * / *", -1, 4, FALSE},
        ParamCase{"LINREG *;HALT", -1, 1, FALSE},
        ParamCase{"PRINT *", 402, 0, FALSE},      // a start without an end
        ParamCase{"PRINT / * * *", -1, 5, FALSE},  // the repeated list fills 3, 4, 5
        ParamCase{"EQV * *", -1, 2, TRUE},
        ParamCase{"COMPUTE x = 1", -1, 0, TRUE},
        ParamCase{"SEED", -1, 0, FALSE},
        ParamCase{"SEED * 1 2", -1, 1, FALSE}));  // what the list has no room for is left

TEST(ParamFieldsRest, PartsBeyondTheListAreLeftForTheStep) {
  testing::FrontEndMessages messages;
  InstructionScope scope("SEED * 1 2\n");
  const ParamRun run = ReadParams(scope);
  EXPECT_EQ(run.rest, "  1 2");  // the "*" leaves a blank in its place
  InstructionScope rest("COMPUTE x = 1\n");
  EXPECT_EQ(ReadParams(rest).rest, " x = 1");
}

// A slot that an earlier instruction filled never reads as given by a later one, however
// far beyond the first ten it lies.
TEST(ParamFieldsStale, EarlierSlotsReadAbsent) {
  testing::FrontEndMessages messages;
  InstructionScope scope("PRINT / * * * * * * * * * * * * * * *");
  ASSERT_EQ(ReadParams(scope).raised.number, -1);
  ASSERT_EQ(numberParms, 17);
  for (long i = 1; i <= 17; ++i) CurrentParms[i].type = kTypeInteger;  // as if values
  StringSource& source = scope.Source();
  source.CharPushBackText("PRINT / *\n");
  ASSERT_EQ(ReadParams(scope).raised.number, -1);
  EXPECT_EQ(numberParms, 3);
  for (long i = 1; i <= 17; ++i) EXPECT_EQ(CurrentParms[i].type, 0) << i;
}

// The compiled field: the slot count, then 0 for each absent slot.
TEST(ParamFieldsCompiled, WritesCountAndAbsentSlots) {
  testing::FrontEndMessages messages;
  struct Case {
    const char* text;
    std::vector<int64_t> words;
  } cases[] = {
      {"SET * / = *", {4, 0, 0, 0, 0}},
      {"LINREG *", {1, 0}},
      {"COMPUTE x = 1", {0}},
  };
  for (const Case& c : cases) {
    InstructionScope scope(c.text);
    ECoding* code = ECoding::Create(16, kTemporary);
    ASSERT_EQ(ReadParams(scope, code).raised.number, -1) << c.text;
    std::vector<int64_t> words(code->Words(), code->Words() + code->count);
    EXPECT_EQ(words, c.words) << c.text;
  }
}

// Values, once expressions can be compiled and run.
TEST(ParamValues, SlotsHoldTheValues) {
  ZOTA_NEEDS_EXPRESSIONS();
  testing::FrontEndMessages messages;
  InstructionScope scope("CALENDAR 1990 3");
  ASSERT_EQ(ReadParams(scope).raised.number, -1);
  ASSERT_EQ(numberParms, 2);
  EXPECT_EQ(CurrentParms[1].integer, 1990);
  EXPECT_EQ(CurrentParms[2].integer, 3);
  // Compiled, each value is its block.
  InstructionScope compiled("DDD 1 * 3");
  ECoding* code = ECoding::Create(64, kTemporary);
  ASSERT_EQ(ReadParams(compiled, code).raised.number, -1);
  const int64_t* words = code->Words();
  EXPECT_EQ(words[0], 3);
  const int64_t first = words[1];
  EXPECT_EQ(words[1 + first], 0);  // the absent one
  EXPECT_EQ(code->count, 1 + first + 1 + words[2 + first]);
  InstructionScope date("CALENDAR 1990:1");
  ASSERT_EQ(ReadParams(date).raised.number, -1);
  ASSERT_EQ(numberParms, 2);
  EXPECT_EQ(CurrentParms[1].integer, 1990);
  EXPECT_EQ(CurrentParms[2].integer, 1);
}

}  // namespace
}  // namespace zota
