// The instruction word lookup on program text (aliases, the END and RETURN forms, its
// errors) and the dispatcher's handler registry.
#include <gtest/gtest.h>

#include <string>

#include "instructions/instruction_registry.h"
#include "base/textsource.h"
#include "language/interpreter/control_loop.h"
#include "language/interpreter/dispatch.h"
#include "language/frontend/instruction_lookup.h"
#include "language/frontend/source_stack.h"
#include "loop_test_support.h"
#include "language/types/type_test_support.h"

namespace zota {
namespace {

using testing::RaisedMessage;

// Reads what the source holds up to the end of its line.
std::string RestOfLine(TextSource& source) {
  std::string text;
  for (int16_t c = source.CharGetNext(); c != kCharNewline && c != kCharEnd;
       c = source.CharGetNext()) {
    // Negative codes are not characters of the text and are dropped; the newline that ends the
    // loop is consumed but not kept.
    if (c >= 0) text += char(c);
  }
  return text;
}

// One line of program text and what the lookup must make of it. Cases that expect a message leave
// code and rest at 0 and empty, since neither is checked then.
struct LookupCase {
  const char* text;
  int16_t mode;
  int64_t message;  // -1: found, with code and rest
  int16_t code;
  const char* rest;  // what is left on the line afterwards
};

class InstructionLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(InstructionLookup, FindsCodeOrReports) {
  const LookupCase& c = GetParam();
  StringSource source(c.text);
  source.upperCase = TRUE;  // the caller's switch, as the standard-mode step sets it
  // ExecMode is global and is put back before the first assertion, which may return from the test
  // early.
  const int16_t savedMode = ExecMode;
  ExecMode = c.mode;
  INSTRDATA row{};
  // RaisedMessage gives -1 when nothing was raised, the same value the table uses for a word that
  // is found.
  const int64_t raised = RaisedMessage([&] { row = InstructionSearch(source); });
  ExecMode = savedMode;
  ASSERT_EQ(raised, c.message) << c.text;
  if (c.message != -1) return;
  EXPECT_EQ(InstrCode, c.code) << c.text;
  // Codes count from 1 and rows of instrData from 0, so the row is always the code less one.
  EXPECT_EQ(InstrPos, c.code - 1) << c.text;
  EXPECT_EQ(std::string(row.code), std::string(instrData[c.code - 1].code)) << c.text;
  EXPECT_EQ(RestOfLine(source), c.rest) << c.text;
}

constexpr int16_t kStd = kModeStandard;
constexpr int16_t kCmp = kModeCompile;

// Some forms are rewritten, and the rest of the line shows how: IEVAL N=2 becomes the COMPUTE code
// with [INT] put before N=2, and @PROC becomes EXECUTE with PROC as its first word. The mode
// matters for two words: RETURN has a different code when compiling, and a plain END or } is found
// there but raises 121 in standard mode. Letters come back in upper case because the test switches
// that on before the lookup.
INSTANTIATE_TEST_SUITE_P(
    Cases, InstructionLookup,
    ::testing::Values(
        LookupCase{"LINREG Y X", kStd, -1, kInstrLinreg, " Y X"},
        LookupCase{"  lin y", kStd, -1, kInstrLinreg, " Y"},
        LookupCase{"\tLinear(robust) y", kStd, -1, kInstrLinreg, "(ROBUST) Y"},
        LookupCase{"DO I=1,2", kStd, -1, kInstrDo, " I=1,2"},
        LookupCase{"DOFOR I=A", kStd, -1, kInstrDofor, " I=A"},
        LookupCase{"EVAL X=1", kStd, -1, kInstrCompute, " [REA] X=1"},
        LookupCase{"IEVAL N=2", kStd, -1, kInstrCompute, " [INT] N=2"},
        LookupCase{"@PROC X Y", kStd, -1, kInstrExecute, " PROC X Y"},
        LookupCase{"? X", kStd, -1, kInstrDisplay, "  X"},
        LookupCase{"{ X=1", kStd, -1, kInstrBeg, " ; X=1"},
        LookupCase{"RETURN", kStd, -1, kInstrReturn, ""},
        LookupCase{"RETURN", kCmp, -1, kInstrRet, ""},
        LookupCase{"END", kCmp, -1, kInstrEnd, ""},
        LookupCase{"}", kCmp, -1, kInstrEnd, " ;"},
        LookupCase{"END(SYSTEM) ignored", kStd, -1, kInstrEndSystem, ""},
        LookupCase{"end( reset)", kCmp, -1, kInstrEndReset, ""},
        LookupCase{"END", kStd, 121, 0, ""},
        LookupCase{"}", kStd, 121, 0, ""},
        LookupCase{"END(FOO)", kStd, 203, 0, ""},
        LookupCase{"END(%)", kStd, 206, 0, ""},
        LookupCase{"%X=1", kStd, 302, 0, ""},
        LookupCase{"=X", kStd, 302, 0, ""},
        LookupCase{"XYZ 1", kStd, 301, 0, ""}));

TEST(InstructionLookupWord, UnknownWordIsNamedAndNoRowIsLeft) {
  // Installs message texts that repeat the number and the argument, so the captured message shows
  // which word was named.
  testing::NamingMessages messages;
  StringSource source("XYZZY 1");
  source.upperCase = TRUE;
  EXPECT_EQ(RaisedMessage([&] { InstructionSearch(source); }), 301);
  // A failed lookup leaves -1, so no earlier row can be mistaken for this word's.
  EXPECT_EQ(InstrPos, -1);
  // The message carries only the first three letters of XYZZY.
  EXPECT_EQ(testing::CapturedMessage(), "301 XYZ");
}

int handlerCalls = 0;
void CountingHandler() { ++handlerCalls; }

TEST(InstructionDispatch, RunsTheRegisteredHandlerOnly) {
  // The handler registry outlives the test, so the handler replaced here is put back at the end.
  const InstructionHandler saved = RegisteredInstruction(kInstrHalt);
  RegisterInstruction(kInstrHalt, CountingHandler);
  handlerCalls = 0;
  for (int16_t code : {int16_t(kInstrHalt), int16_t(kInstrDo), int16_t(0), int16_t(235)}) {
    // The dispatcher takes no argument and reads the code from this global.
    InstrCode = code;
    EXPECT_EQ(RaisedMessage([] { InstructionExecute(); }), -1) << code;
  }
  EXPECT_EQ(handlerCalls, 1);  // block instructions and codes outside the table do nothing
  RegisterInstruction(kInstrHalt, saved);
}

TEST(InstructionDispatch, HandlerNotBuiltIsReportedByName) {
  const InstructionHandler saved = RegisteredInstruction(kInstrLinreg);
  // An instruction of the table without a handler is an error, unlike the block words and
  // out-of-range codes, which pass silently.
  RegisterInstruction(kInstrLinreg, nullptr);
  testing::NamingMessages messages;
  InstrCode = kInstrLinreg;
  EXPECT_EQ(RaisedMessage([] { InstructionExecute(); }), 304);
  EXPECT_EQ(testing::CapturedMessage(), "304 LIN");
  RegisterInstruction(kInstrLinreg, saved);
}

TEST(InstructionDispatch, ViewIsRecognisedAndDoesNothing) {
  InstallInstructionHandlers();
  // With a handler known to be there, the -1 below means that it ran without raising anything.
  ASSERT_NE(RegisteredInstruction(kInstrView), nullptr);
  InstrCode = kInstrView;
  EXPECT_EQ(RaisedMessage([] { InstructionExecute(); }), -1);
}

}  // namespace
}  // namespace zota
