// ENVIRONMENT keywords (live and from compiled code), SHOW MEMORY, DEBUG's trace switch,
// MESSAGEBOX line breaking, and OS running a command in a folder of its own.
#include <cstring>
#include <filesystem>

#include "blocks_test_support.h"
#include "instructions/dialogs/dialog_instructions.h"
#include "instructions/program/environment_instruction.h"
#include "base/raised_error.h"

namespace zota {

// Checks instructions and helpers whose effects show in global settings or printed text. Some
// tests call the handlers directly and must first fill the option and parameter slots these read;
// others go through ProcessEnvironment or a compiled program. The fixture saves the line width,
// echo, graph settings and default folder and puts them back, so tests may change them freely.
// Printed text is read from a CaptureOutput after fmtFlushPending has written out what was still
// held.
void ShowInstruction();
void DebugInstruction();

namespace {

using testing::BlockProgram;
using testing::CaptureOutput;

class Housekeeping : public BlockProgram {
 protected:
  void SetUp() override {
    // The base sets up first, so the values saved are those it leaves; TearDown goes the other way
    // and restores them before the base's own TearDown.
    BlockProgram::SetUp();
    savedWidth_ = ZOTAEnvironment;
    savedEcho_ = ESource::GlobalEcho;
    savedGraphs_ = TheGraphSettings().autoSettings;
    std::strcpy(savedPath_, Folders().DefaultPath);
  }
  void TearDown() override {
    ZOTAEnvironment = savedWidth_;
    ESource::GlobalEcho = savedEcho_;
    TheGraphSettings().autoSettings = savedGraphs_;
    std::strcpy(Folders().DefaultPath, savedPath_);
    errorHandling = 0;
    BlockProgram::TearDown();
  }
  // Options and parameters as the instruction reader leaves them.
  OPTIONSLOT options_[80] = {};
  PARMSLOT parms_[4] = {};
  // The handlers find their slots through these two globals, so this comes before a direct call of
  // one.
  void UseSlots() {
    CurrentOptions = options_;
    CurrentParms = parms_;
  }

 private:
  int16_t savedWidth_ = 0;
  int16_t savedEcho_ = 0;
  GraphAutoSettings savedGraphs_;
  char savedPath_[kPathMax] = {};
};

TEST_F(Housekeeping, EnvironmentKeywords) {
  const struct {
    const char* text;
    int16_t width;
  } widths[] = {{"COL=60", 80}, {"COLUMNS=100", 100}, {"col=200", 135}, {"", 135}};
  for (const auto& w : widths) {
    // Set anew for each case, so the empty text shows that it changes nothing; COL=60 is raised to
    // 80.
    ZOTAEnvironment = 135;
    ProcessEnvironment(w.text);
    EXPECT_EQ(ZOTAEnvironment, w.width) << w.text;
  }
  ProcessEnvironment("NOECHO, NOGSHOW");
  EXPECT_EQ(ESource::GlobalEcho, 0);
  EXPECT_EQ(TheGraphSettings().autoSettings.autoShow, 0);
  ProcessEnvironment("ECHO SHOW / TRACE");
  EXPECT_EQ(ESource::GlobalEcho, 1);
  EXPECT_EQ(TheGraphSettings().autoSettings.autoShow, 1);
  EXPECT_EQ(errorHandling, 2);
  // The quotes keep the blank and the comma inside the path, and NOTRACE after them is still read
  // as a keyword.
  ProcessEnvironment("PATH='/tmp/a b, c' NOTRACE");
  EXPECT_STREQ(Folders().DefaultPath, "/tmp/a b, c");
  EXPECT_EQ(errorHandling, 0);
  // Cleared first, so that 201 can only come from GSAVE.
  TheGraphSettings().autoSettings.saveFormat = 0;
  ProcessEnvironment("GSAVE=g*.zgf");
  EXPECT_EQ(TheGraphSettings().autoSettings.saveFormat, 201);
  ProcessEnvironment("GFORMAT=JPEG");
  EXPECT_EQ(TheGraphSettings().autoSettings.saveFormat, 212);
  ProcessEnvironment("GFO=LANDSCAPE");
  EXPECT_EQ(TheGraphSettings().autoSettings.saveFormat, 202);
  // The keyword needs its equals sign: a blank before the number raises 105.
  EXPECT_EQ(testing::RaisedError([] { ProcessEnvironment("COL 100"); }), 105);
}

TEST_F(Housekeeping, CompiledEnvironmentKeepsItsText) {
  Run("{\nENVIRONMENT COL=100\nENVIRONMENT COL=90\n? 1\n}\n");
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(ZOTAEnvironment, 90);
}

TEST_F(Housekeeping, ShowMemoryPrintsOneLineAndABlankLine) {
  UseSlots();
  char word[] = "MEMORY";
  // Parameters count from 1, so with numberParms at 1 the word goes in slot 1 and slot 0 stays
  // empty.
  parms_[1].type = 414;
  parms_[1].object = word;
  numberParms = 1;
  CaptureOutput output;
  ShowInstruction();
  fmtFlushPending();
  const std::string text = output.Text();
  // Searching backward from position 0 can match only at the very start of the text.
  EXPECT_EQ(text.rfind("In use by ZOTA", 0), 0u) << text;
  EXPECT_EQ(text.substr(text.size() - 2), "\n\n") << text;
  numberParms = 0;
}

TEST_F(Housekeeping, DebugSwitchesTheCellTrace) {
  UseSlots();
  options_[2] = OPTIONSLOT{};
  options_[2].integer = 1;
  options_[2].given = 1;
  DebugInstruction();
  EXPECT_EQ(ExecDebugPrint, 1);
  // The option still counts as given; only its value turns the trace off.
  options_[2].integer = 0;
  DebugInstruction();
  EXPECT_EQ(ExecDebugPrint, 0);
}

TEST_F(Housekeeping, MessageBoxBreaksLongMessages) {
  std::string message(100, 'x');
  // Blanks stand on both sides of position 80, which holds an x, so the result shows which side is
  // tried first. The line break replaces the blank and the length stays 100.
  message[79] = ' ';
  message[81] = ' ';
  std::string expected = message;
  expected[81] = '\n';  // 80 itself, then 81 before 79
  EXPECT_EQ(MessageBoxLines(message.c_str()), expected);
  EXPECT_EQ(MessageBoxLines("one\\\\two"), "one \ntwo");
  EXPECT_EQ(MessageBoxLines("short text"), "short text");
}

TEST_F(Housekeeping, OSRunsInItsFolderWithoutReadingTheFolderAsCommand) {
  const std::string folder = folder_.Path();
  {
    CaptureOutput output;
    OSEscape("pwd", folder.c_str(), TRUE);
    fmtFlushPending();
    // The folder is made canonical because pwd may print a path with its symbolic links resolved.
    EXPECT_EQ(output.Text(), std::filesystem::canonical(folder).string() + "\n");
  }
  const std::string marker = folder_.File("made");
  // A shell that read this text as part of its command would run touch and make the marker file.
  // Taken as one folder name it names no folder, so the command is reported as not run.
  const std::string hostile = folder + "; touch " + marker;
  CaptureOutput output;
  OSEscape("true", hostile.c_str(), TRUE);
  fmtFlushPending();
  EXPECT_FALSE(std::filesystem::exists(marker));
  EXPECT_EQ(output.Text(), "###Can't run true\n");
}

}  // namespace
}  // namespace zota
