// The control loop on program text: comments, the end of input, a batch run ending at its
// first error, an interactive run recovering to the next instruction, and block words.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/file_folders.h"
#include "base/io_test_support.h"
#include "base/messages.h"
#include "base/textsource.h"
#include "base/unit_manager.h"
#include "language/interpreter/control_loop.h"
#include "language/interpreter/dispatch.h"
#include "language/frontend/instruction_lookup.h"
#include "instructions/program/source_instruction.h"
#include "language/frontend/source_stack.h"
#include "language/frontend/frontend_test_support.h"
#include "loop_test_support.h"

namespace zota {
namespace {

std::vector<std::string>& Shown() {
  static std::vector<std::string> shown;
  return shown;
}

int haltCalls = 0;
void CountHalt() { ++haltCalls; }
void EnterCompiledMode() { ExecMode = kModeExecute; }
void FailInHandler() { error(304, "DDD"); }

// Runs text through the loop with HALT counting its calls; keeps the shown messages.
class ControlLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    savedHalt_ = RegisteredInstruction(kInstrHalt);
    savedDeclare_ = RegisteredInstruction(kInstrNew);
    RegisterInstruction(kInstrHalt, CountHalt);
    RegisterInstruction(kInstrNew, EnterCompiledMode);
    RegisterInstruction(kInstrDdd, FailInHandler);
    savedInteractive_ = Interactive();
    savedFunction_ = errorMessageFunction;
    errorMessageFunction = [](const char* text) { Shown().push_back(text); };
  }
  void TearDown() override {
    RegisterInstruction(kInstrHalt, savedHalt_);
    RegisterInstruction(kInstrNew, savedDeclare_);
    RegisterInstruction(kInstrDdd, nullptr);
    Interactive() = savedInteractive_;
    errorMessageFunction = savedFunction_;
    hadError = 0;
  }
  void Run(const char* text, int16_t isInteractive) {
    Interactive() = isInteractive;
    haltCalls = 0;
    hadError = 0;
    Shown().clear();
    StringSource source(text);
    ZOTAControlLoop(source);
  }

  testing::NamingMessages messages_;

 private:
  InstructionHandler savedHalt_ = nullptr;
  InstructionHandler savedDeclare_ = nullptr;
  int16_t savedInteractive_ = 0;
  ErrorMessageFunction savedFunction_ = nullptr;
};

TEST_F(ControlLoop, CommentsAndBlankLinesRunNothing) {
  Run("* a note\n\n   \n/* a block\n comment */\n", 0);
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(hadError, 0);
  EXPECT_EQ(haltCalls, 0);
}

TEST_F(ControlLoop, RunsEachInstructionAndSkipsItsRest) {
  ZOTA_NEEDS_EXPRESSIONS();  // HALT's parameter is read as an expression
  Run("HALT 1 2 3\n  halt\nHAL XYZ\n", 0);
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(haltCalls, 3);
  EXPECT_EQ(hadError, 0);
}

TEST_F(ControlLoop, BatchRunEndsAtTheFirstError) {
  Run("HALT\nXYZ 1 2\nHALT\n", 0);
  EXPECT_EQ(haltCalls, 1);  // the rest of the file is not read
  EXPECT_EQ(hadError, 1);
  EXPECT_EQ(Shown(), std::vector<std::string>{"301 XYZ"});
}

TEST_F(ControlLoop, InteractiveRunRecoversToTheNextInstruction) {
  Run("HALT\nXYZ HALT HALT\n%bad\nHALT\n", 1);
  EXPECT_EQ(haltCalls, 2);  // nothing of a failing line runs
  EXPECT_EQ(Shown(), (std::vector<std::string>{"301 XYZ", "302"}));
  EXPECT_EQ(ExecMode, kModeStandard);
}

// The instruction's text was read before its handler failed: recovery must not pass over
// the next line as well.
TEST_F(ControlLoop, HandlerErrorLeavesTheNextLineToRun) {
  ZOTA_NEEDS_EXPRESSIONS();  // DDD's parameters are read as expressions
  Run("DDD 1 2\nHALT\nDDD\n\nHALT\n", 1);
  EXPECT_EQ(haltCalls, 2);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"304 DDD", "304 DDD"}));
}

// Program text after a failed lookup (strings, names) must not be read in upper case.
TEST_F(ControlLoop, FailedLookupLeavesNoUpperCase) {
  Interactive() = 1;
  StringSource source("XYZ 1\nEND(BAD)\n");
  ZOTAControlLoop(source);
  EXPECT_EQ(source.upperCase, FALSE);
}

TEST_F(ControlLoop, BlockWordsAreReportedUntilBlocksAreBuilt) {
  Run("DO I=1,3\nHALT\nIF X\nEND\nHALT\n", 1);
  EXPECT_EQ(haltCalls, 2);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"305 DO", "305 IF", "121 END or }"}));
}

TEST_F(ControlLoop, ModeWithoutAStepReturnsToStandard) {
  Run("NEW\nHALT\n", 0);
  EXPECT_EQ(haltCalls, 1);
  EXPECT_EQ(ExecMode, kModeStandard);
}

TEST_F(ControlLoop, CompletedInstructionClearsTheErrorNumber) {
  ErrorStatus = 0;
  ErrorCode = 999;
  Run("HALT\n", 0);
  EXPECT_EQ(ErrorCode, 0);
}

// An error in a file read by SOURCE: the stack goes back to the input source, and the
// program goes on there with the line after the one that pushed the file.
void PushInnerFile() { SourceProgramFile("inner.prg", FALSE, FALSE, nullptr); }

TEST_F(ControlLoop, ErrorInASourcedFileReturnsToTheInput) {
  if (TheUnits().Manager == nullptr || TheUnits().Manager->Lookup("INPUT", 0) == nullptr) SetupUnits();
  testing::ScratchFolder folder;
  folder.Write("main.prg", "HALT\nDDD\nHALT\n");
  folder.Write("inner.prg", "HALT\nXYZ\nHALT\n");
  RegisterInstruction(kInstrDdd, PushInnerFile);
  char savedDefault[sizeof Folders().DefaultPath];
  std::strcpy(savedDefault, Folders().DefaultPath);
  std::strcpy(Folders().DefaultPath, folder.Path().c_str());
  UNIT* input = TheUnits().Manager->Lookup("INPUT", 0);
  UNITDEVICE::DIRECTORY dir;
  UNIT* main = SourceFileTry("LOOPMAIN", folder.File("main.prg").c_str(), dir);
  ASSERT_GT(main->device->OpenStatus(), 0);
  input->aliasOf = main;
  TheUnits().Manager->ResolveAliases();
  Interactive() = 1;
  haltCalls = 0;
  Shown().clear();
  ZOTAControlLoop();
  main->UnitClose();
  input->aliasOf = nullptr;
  TheUnits().Manager->ResolveAliases();
  std::strcpy(Folders().DefaultPath, savedDefault);
  EXPECT_EQ(haltCalls, 3);  // main, inner, then main again; not the inner file's last
  EXPECT_EQ(Shown(), std::vector<std::string>{"301 XYZ"});
  EXPECT_EQ(execmode, nullptr);
}

}  // namespace
}  // namespace zota
