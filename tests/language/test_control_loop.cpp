// The control loop on program text: comments, the end of input, a batch run ending at its
// first error, an interactive run recovering to the next instruction, and block words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/file_folders.h"
#include "base/messages.h"
#include "base/textsource.h"
#include "base/unit_manager.h"
#include "language/control_loop.h"
#include "language/dispatch.h"
#include "language/instruction_lookup.h"
#include "language/source_stack.h"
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
    savedInteractive_ = interactive;
    savedFunction_ = errorMessageFunction;
    errorMessageFunction = [](const char* text) { Shown().push_back(text); };
  }
  void TearDown() override {
    RegisterInstruction(kInstrHalt, savedHalt_);
    RegisterInstruction(kInstrNew, savedDeclare_);
    RegisterInstruction(kInstrDdd, nullptr);
    interactive = savedInteractive_;
    errorMessageFunction = savedFunction_;
    hadError = 0;
  }
  void Run(const char* text, int16_t isInteractive) {
    interactive = isInteractive;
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
  Run("DDD 1 2\nHALT\nDDD\n\nHALT\n", 1);
  EXPECT_EQ(haltCalls, 2);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"304 DDD", "304 DDD"}));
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

}  // namespace
}  // namespace zota
