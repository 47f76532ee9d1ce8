// The option field: switches, NO, choices by name, synonyms, the field's errors, the
// compiled field, DEFAULT's rewriting of defaults, and %CHOICE.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "functions/function_registry.h"
#include "base/file_folders.h"
#include "frontend_test_support.h"
#include "language/code/coding.h"
#include "language/interpreter/control_loop.h"
#include "language/interpreter/dispatch.h"
#include "language/eval/evaluator.h"
#include "language/frontend/instruction_lookup.h"
#include "language/frontend/option_parse.h"
#include "language/tables/option_table.h"

namespace zota {
namespace {

using testing::InstructionScope;
using testing::RaiseOf;

// Slots of the instructions used here, as their option records order them.
constexpr int64_t kLinregPrint = 3;
constexpr int64_t kLinregRobust = 14;
constexpr int64_t kCalendarWeekly = 4;
constexpr int64_t kDisplayDelimiter = 3;

// Looks the instruction word up, as the standard step does, and reads its option field.
testing::Raised ReadField(InstructionScope& scope, int16_t mode = kOptionsRun,
                          ECoding* code = nullptr) {
  return RaiseOf([&] {
    StringSource& source = scope.Source();
    // The flag is on only while the instruction word is looked up, so the option field is read
    // with it off. The lower-case fields in the cases, such as (delim=tab), match all the same, so
    // their matching does not depend on this flag being left on.
    source.upperCase = TRUE;
    const INSTRDATA row = InstructionSearch(source);
    source.upperCase = FALSE;
    // The row gives the instruction's first option word in OptionData and its number of options.
    // The results are not returned: callers look them up in CurrentOptions by slot, and must do so
    // before another field is read over them.
    OptionParseField(row.optionCount, &OptionData[row.optionIndex], mode, source, code);
  });
}

// One statement and what reading its field must give. A case expects either a message, with slot
// -1, or a slot's contents, with message -1.
struct OptionCase {
  const char* text;
  int64_t message;   // -1: read without a message
  const char* shown; // the message as shown, or null
  int64_t slot;      // -1: no slot to look at
  int64_t value;
  int16_t given;
};

class OptionField : public ::testing::TestWithParam<OptionCase> {
 protected:
  testing::FrontEndMessages messages_;
};

TEST_P(OptionField, ReadsOrReports) {
  const OptionCase& c = GetParam();
  InstructionScope scope(c.text);
  const testing::Raised raised = ReadField(scope);
  ASSERT_EQ(raised.number, c.message) << c.text << " " << raised.text;
  if (c.shown != nullptr) EXPECT_EQ(raised.text, c.shown) << c.text;
  // Must come before the checks below: -1 would index in front of the slot array.
  if (c.slot < 0) return;
  EXPECT_EQ(CurrentOptions[c.slot].given, c.given) << c.text;
  EXPECT_EQ(CurrentOptions[c.slot].integer, c.value) << c.text;
  // A switch, a default or a choice given by name leaves type 0. A type code appears in the slot
  // only when the value came from an expression, as the OptionValues tests show.
  EXPECT_EQ(CurrentOptions[c.slot].type, 0) << c.text;
}

// ROB, ROBUST and robusterrors all reach slot 14. A blank before the parenthesis means there is no
// field, so ROBUST stays 0 and not given. A named choice is stored as its position counted from 1:
// TAB is 2, COMMA is 3. Among the errors, 104 is text directly after the closing parenthesis, 203
// an unknown or empty name, 204 a repeat, 205 NO combined with a value, and 208 an option that
// lacks its "=".
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionField,
    ::testing::Values(
        OptionCase{"LINREG(ROBUST) y", -1, nullptr, kLinregRobust, 1, 1},
        OptionCase{"LIN(ROB)\n", -1, nullptr, kLinregRobust, 1, 1},
        OptionCase{"linear(robusterrors) y", -1, nullptr, kLinregRobust, 1, 1},
        OptionCase{"LINREG y", -1, nullptr, kLinregPrint, 1, 0},  // the default, not given
        OptionCase{"LINREG (ROBUST) y", -1, nullptr, kLinregRobust, 0, 0},
        OptionCase{"LINREG(NOPRINT) y", -1, nullptr, kLinregPrint, 0, 1},
        OptionCase{"linreg( noprint , rob )", -1, nullptr, kLinregPrint, 0, 1},
        OptionCase{"CALENDAR(WEEKLY)", -1, nullptr, kCalendarWeekly, 1, 1},
        OptionCase{"DISPLAY(DEL=COMMA)", -1, nullptr, kDisplayDelimiter, 3, 1},
        OptionCase{"DISPLAY(delim=tab)", -1, nullptr, kDisplayDelimiter, 2, 1},
        OptionCase{"LINREG(ROBUST)y", 104, "104", -1, 0, 0},
        OptionCase{"COMPUTE(PRINT)", 203, "203 PRI", -1, 0, 0},
        OptionCase{"LINREG()", 203, "203 ", -1, 0, 0},
        OptionCase{"LINREG(ROB,)", 203, "203 ", -1, 0, 0},
        OptionCase{"LINREG(BOGUS)", 203, "203 BOG", -1, 0, 0},
        OptionCase{"LINREG(PRINT,PRINT)", 204, "204 PRI", -1, 0, 0},
        OptionCase{"LINREG(ROB VCV)", 202, "202", -1, 0, 0},
        OptionCase{"LINREG+1", 201, "201", -1, 0, 0},
        OptionCase{"LINREG(NOLAGS=2)", 205, "205 LAG|LAG", -1, 0, 0},
        OptionCase{"DISPLAY(NODEL=COMMA)", 205, "205 DEL|DEL", -1, 0, 0},
        OptionCase{"DISPLAY(DEL COMMA)", 208, "208 DEL", -1, 0, 0},
        OptionCase{"DISPLAY(WIDTH)", 208, "208 WID", -1, 0, 0}));

TEST(OptionFieldDefaults, EachInstructionStartsFromTheRecordsDefaults) {
  testing::FrontEndMessages messages;
  {
    InstructionScope scope("LINREG(NOPRINT,ROB) y");
    ASSERT_EQ(ReadField(scope).number, -1);
    EXPECT_EQ(CurrentOptions[kLinregPrint].integer, 0);
    InstructionScope next("LINREG y");
    // All three members are spoiled first, because a read that merely left the slot alone could
    // otherwise pass. LINREG y has no option field, yet reading it must still put back value 1,
    // type 0 and given 0.
    CurrentOptions[kLinregPrint].integer = 7;  // left from before
    CurrentOptions[kLinregPrint].type = 1;
    CurrentOptions[kLinregPrint].given = 1;
    ASSERT_EQ(ReadField(next).number, -1);
    EXPECT_EQ(CurrentOptions[kLinregPrint].integer, 1);
    EXPECT_EQ(CurrentOptions[kLinregPrint].given, 0);
    EXPECT_EQ(CurrentOptions[kLinregPrint].type, 0);
  }
}

// The compiled field: the count word, then [slot][value] pairs in the order written; an
// instruction without a field still writes its count word 0.
TEST(OptionFieldCompiled, WritesCountAndPairs) {
  testing::FrontEndMessages messages;
  struct Case {
    const char* text;
    // The whole expected output. For LINREG(NOPRINT,ROB) it is 2 options, slot 3 with value 0,
    // then slot 14 with value 1: NO has no word of its own, it is already turned into the 0.
    std::vector<int64_t> words;
  } cases[] = {
      {"LINREG(NOPRINT,ROB) y", {2, kLinregPrint, 0, kLinregRobust, 1}},
      {"LINREG y", {0}},
      {"DISPLAY(DEL=SEMI)", {1, kDisplayDelimiter, 4}},
  };
  for (const Case& c : cases) {
    InstructionScope scope(c.text);
    ECoding* code = ECoding::Create(16, kTemporary);
    ASSERT_EQ(ReadField(scope, kOptionsCompile, code).number, -1) << c.text;
    // Copies as many words as the code block counts, so a surplus word fails the comparison as
    // surely as a wrong one.
    std::vector<int64_t> words(code->Words(), code->Words() + code->count);
    EXPECT_EQ(words, c.words) << c.text;
  }
}

TEST(OptionFieldDefaultMode, RewritesTheRecordsDefault) {
  testing::FrontEndMessages messages;
  // Instruction codes count from 1 and the table from 0, hence the subtraction.
  const INSTRDATA& linreg = instrData[kInstrLinreg - 1];
  // An option's record takes three words, so slot 3 begins 9 words after the instruction's first
  // one; the default is at a fixed offset within the record.
  int64_t* printDefault = &OptionData[linreg.optionIndex + 3 * kLinregPrint + kOptionDefaultWord];
  // The table is shared by all the tests in the process, so this also checks that none before it
  // left the default changed. The test puts the 1 back at its end for the same reason.
  ASSERT_EQ(*printDefault, 1);
  {
    InstructionScope scope("LINREG(NOPRINT)");
    ASSERT_EQ(ReadField(scope, kOptionsDefault).number, -1);
    EXPECT_EQ(*printDefault, 0);
    InstructionScope next("LINREG y");
    ASSERT_EQ(ReadField(next).number, -1);
    // The second statement writes no option, so the 0 can only have come from the rewritten
    // record.
    EXPECT_EQ(CurrentOptions[kLinregPrint].integer, 0);
  }
  *printDefault = 1;
}

// DEFAULT through the control loop: the rest of its line names the instruction.
TEST(OptionFieldDefaultMode, DefaultInstructionChangesLaterUses) {
  testing::FrontEndMessages messages;
  const INSTRDATA& display = instrData[kInstrDisplay - 1];
  int64_t* delimiterDefault =
      &OptionData[display.optionIndex + 3 * kDisplayDelimiter + kOptionDefaultWord];
  // The change is meant to outlast the run that makes it, so the old default is kept here and
  // restored after the checks.
  const int64_t saved = *delimiterDefault;
  const int16_t savedInteractive = Interactive();
  Interactive() = 0;
  // The second line is a DEFAULT with nothing after it, which must pass without an error and leave
  // the first line's change in force.
  StringSource source("DEFAULT DISPLAY(DEL=TAB)\nDEFAULT\n");
  ZOTAControlLoop(source);
  Interactive() = savedInteractive;
  EXPECT_EQ(hadError, 0);
  EXPECT_EQ(*delimiterDefault, 2);
  *delimiterDefault = saved;
}

TEST(OptionFieldBatch, AnOptionErrorEndsTheBatchRun) {
  testing::FrontEndMessages messages;
  // Static because the handler registered below is a lambda without captures, which could not
  // reach an ordinary local. It keeps its value between calls of the test, hence the separate
  // reset.
  static int viewCalls = 0;
  viewCalls = 0;
  const InstructionHandler savedView = RegisteredInstruction(kInstrView);
  const int16_t savedInteractive = Interactive();
  StringSource empty("");
  ZOTAControlLoop(empty);  // a first run, before ours replaces VIEW
  RegisterInstruction(kInstrView, [] { ++viewCalls; });
  Interactive() = 0;
  const int32_t savedHandling = errorHandling;
  errorHandling = 2;
  // The y touching the parenthesis raises 104 on the second line. The batch run ends there, so the
  // last VIEW is never reached and the count stays at 1 instead of 2.
  StringSource source("VIEW\nLINREG(ROBUST)y\nVIEW\n");
  ZOTAControlLoop(source);
  errorHandling = savedHandling;
  Interactive() = savedInteractive;
  RegisterInstruction(kInstrView, savedView);
  EXPECT_EQ(viewCalls, 1);
  EXPECT_EQ(hadError, 1);
  EXPECT_EQ(ErrorCode, 104);
  // The flag is global and would otherwise still report this intended error to later tests.
  hadError = 0;
}

TEST(OptionValues, ExpressionValuesAreEvaluated) {
  ZOTA_NEEDS_EXPRESSIONS();
  testing::FrontEndMessages messages;
  // DEL normally takes a name, but a number is accepted as the choice's position. The value 2
  // equals that of DEL=TAB; only the type tells the two apart, kTypeInteger here and 0 for the
  // name.
  InstructionScope scope("DISPLAY(DEL=2,WIDTH=40)");
  ASSERT_EQ(ReadField(scope).number, -1);
  EXPECT_EQ(CurrentOptions[kDisplayDelimiter].integer, 2);
  EXPECT_EQ(CurrentOptions[kDisplayDelimiter].type, kTypeInteger);
  EXPECT_EQ(CurrentOptions[4].integer, 40);
  InstructionScope zero("LINREG(PRINT=0)");
  ASSERT_EQ(ReadField(zero).number, -1);
  EXPECT_EQ(CurrentOptions[kLinregPrint].integer, 0);
  EXPECT_EQ(CurrentOptions[kLinregPrint].type, kTypeInteger);
  // A REAL value is the address of a datum holding it.
  constexpr int64_t kLinregDamp = 18;
  InstructionScope real("LINREG(DAMP=0.25*2) y");
  ASSERT_EQ(ReadField(real).number, -1);
  EXPECT_EQ(CurrentOptions[kLinregDamp].type, kTypeReal);
  // The slot holds an address here, so it is checked before the next line reads through it; 0.25*2
  // gives the 0.5.
  ASSERT_NE(CurrentOptions[kLinregDamp].object, nullptr);
  EXPECT_EQ(*static_cast<double*>(CurrentOptions[kLinregDamp].object), 0.5);
  // A value cut short by a malformed number is refused, not left for the parameters.
  InstructionScope malformed("LINREG(DAMP=1e,ROB) y");
  const testing::Raised refused = ReadField(malformed);
  // Either number counts as a refusal; what matters is that the field does not read without a
  // message.
  EXPECT_TRUE(refused.number == 114 || refused.number == 207) << refused.text;
  // A choice given by an expression that is not a name.
  InstructionScope choice("DISPLAY(DEL=1+1)");
  ASSERT_EQ(ReadField(choice).number, -1);
  EXPECT_EQ(CurrentOptions[kDisplayDelimiter].integer, 2);
}

// A compiled value given by expression: [slot][-type] and the expression's block.
TEST(OptionValues, CompiledValuesCarryTheirBlocks) {
  ZOTA_NEEDS_EXPRESSIONS();
  testing::FrontEndMessages messages;
  InstructionScope scope("DISPLAY(WIDTH=40,DEL=TAB)");
  ECoding* code = ECoding::Create(64, kTemporary);
  ASSERT_EQ(ReadField(scope, kOptionsCompile, code).number, -1);
  const int64_t* words = code->Words();
  EXPECT_EQ(words[0], 2);
  EXPECT_EQ(words[1], 4);
  // The minus sign marks a value given by expression: a block follows in place of a plain value
  // word.
  EXPECT_EQ(words[2], -kTypeInteger);
  // The block's first word is its own length, itself included. If it were 11, the block would fill
  // words 3 to 13, the DEL pair words 14 and 15, and the count would be 16.
  const int64_t blockLength = words[3];
  ASSERT_GT(blockLength, 6);
  EXPECT_EQ(code->count, 3 + blockLength + 2);
  EXPECT_EQ(words[3 + blockLength], kDisplayDelimiter);
  EXPECT_EQ(words[4 + blockLength], 2);
}

TEST(OptionChoice, NamesTheChoicesOfTheSelectedOption) {
  const INSTRDATA& display = instrData[kInstrDisplay - 1];
  // The choice function takes only the name; which option it belongs to comes from these two
  // globals, so both must be set before the call.
  WorkingTemplate = &OptionData[display.optionIndex];
  WorkingSelect = kDisplayDelimiter;
  EXPECT_EQ(OptionChoiceFunction("comma"), 3);
  EXPECT_EQ(OptionChoiceFunction("TAB  "), 2);
  EXPECT_EQ(OptionChoiceFunction("NONE"), 1);
  EXPECT_EQ(OptionChoiceFunction("xyz"), -1);
  EXPECT_EQ(OptionChoiceFunction(""), -1);
  WorkingSelect = 4;  // WIDTH takes a number, not a choice
  EXPECT_EQ(OptionChoiceFunction("TAB"), -1);
  // The same through the built-in, with a LABEL argument.
  InstallBuiltinFunctions();
  // Selects the delimiter again, since the check above left WIDTH selected and every name would
  // give -1.
  WorkingSelect = kDisplayDelimiter;
  EVALSTACKTYPE entry{};
  entry.type = kTypeLabel;
  std::memcpy(entry.label, "SEMICOLON", 9);
  BuiltinHandler choice = BuiltinFor(65);
  ASSERT_NE(choice, nullptr);
  // The result replaces the argument in the same stack entry: the label goes in, and the entry
  // comes back as INTEGER 4, the position of SEMICOLON.
  choice(65, &entry, 1);
  EXPECT_EQ(entry.type, kTypeInteger);
  EXPECT_EQ(entry.integer, 4);
}

}  // namespace
}  // namespace zota
