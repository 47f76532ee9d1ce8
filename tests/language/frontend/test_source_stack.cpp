// The input-source stack: program files pushed and popped at their end, the INPUT alias that
// follows the text being read, echo and the syntax-error marker, the traceback of compiled
// code, and SOURCE with its directory search.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "base/file_folders.h"
#include "base/io_test_support.h"
#include "base/raised_error.h"
#include "base/unit_manager.h"
#include "language/code/program_code.h"
#include "instructions/program/source_instruction.h"
#include "language/frontend/source_stack.h"

namespace zota {
namespace {

using testing::CaptureOutput;
using testing::MessageFile;
using testing::ScratchFolder;

class ReleaseUnitsAtEnd : public ::testing::Environment {
 public:
  void TearDown() override { ReleaseUnits(); }
};
::testing::Environment* const releaseUnits =
    ::testing::AddGlobalTestEnvironment(new ReleaseUnitsAtEnd);

const char kTexts[] = "1026.COMPILED\n1803.NOFILE %s\n1804.NONE %s\n";

class SourceStack : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { SetupUnits(); }

  void SetUp() override {
    Interactive() = 0;
    sourceQuitting = FALSE;
    ESource::GlobalEcho = 1;
    ExecMode = kModeStandard;
    queuePtr = 0;
    std::memset(charQueue, 0, sizeof charQueue);
    SourceStackStart();
    std::strcpy(savedDefault_, Folders().DefaultPath);
    std::strcpy(Folders().DefaultPath, folder_.Path().c_str());
    input_ = TheUnits().Manager->Lookup("INPUT", 0);
    input_->aliasOf = nullptr;
    TheUnits().Manager->ResolveAliases();
  }
  void TearDown() override {
    SourceStackEnd();
    input_->aliasOf = nullptr;
    TheUnits().Manager->ResolveAliases();
    std::strcpy(Folders().DefaultPath, savedDefault_);
  }

  // Writes path (relative to the scratch folder) with text, making its folders.
  std::string Write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(
        std::filesystem::path(folder_.File(path)).parent_path());
    return folder_.Write(path, text);
  }
  // Pushes file as the bottom source of a batch run.
  UNIT* PushBottom(const std::string& path, int16_t style = 3) {
    UNITDEVICE::DIRECTORY dir;
    UNIT* unit = SourceFileTry("MAIN", folder_.File(path).c_str(), dir);
    EXPECT_GT(unit->device->OpenStatus(), 0);
    execmode->PushUnit(unit, style);
    return unit;
  }
  // Reads characters from whatever source is current, through pops, until a line end or
  // the end of input.
  std::string ReadLine(int16_t* last = nullptr) {
    std::string text;
    for (;;) {
      const int16_t c = EUnitSource::isource->CharGetNext();
      if (last != nullptr) *last = c;
      if (c == kCharEnd) return text;
      if (c < 0) continue;  // the base marker, or "read again" after a pop
      text += char(c);
      if (c == '\n') return text;
    }
  }
  std::string ReadAll() {
    std::string all;
    int16_t last = 0;
    while (last != kCharEnd) all += ReadLine(&last);
    return all;
  }
  UNIT* InputTarget() { return input_->aliasOf; }
  UNIT* CurrentUnit() { return dynamic_cast<EUnitSource*>(static_cast<TextSource*>(EUnitSource::isource))->unit; }

  MessageFile texts_{kTexts};
  ScratchFolder folder_;
  UNIT* input_ = nullptr;
  char savedDefault_[kPathMax] = {};
};

TEST_F(SourceStack, NestedSourcesResolveBesideTheFileAndReturnAtTheirEnd) {
  Write("a/main.prg", "1\n2\n");
  Write("a/b/mid.prg", "m\nn\n");
  Write("a/b/deep.prg", "d\n");
  Write("deep.prg", "wrong\n");  // in the default folder: must not be read
  UNIT* main = PushBottom("a/main.prg");
  EXPECT_EQ(InputTarget(), main);  // data read from INPUT comes from the program file
  EXPECT_EQ(ReadLine(), "1\n");

  int64_t status = -1;
  ASSERT_TRUE(SourceProgramFile("b/mid.prg", FALSE, FALSE, &status));
  EXPECT_EQ(status, 1);
  EXPECT_EQ(execmode->depth, 2);
  UNIT* mid = CurrentUnit();
  EXPECT_STREQ(mid->name, "SOURCE(1)");
  EXPECT_EQ(ReadLine(), "m\n");

  ASSERT_TRUE(SourceProgramFile("deep.prg", FALSE, FALSE, nullptr));
  EXPECT_STREQ(CurrentUnit()->name, "SOURCE(2)");
  EXPECT_EQ(InputTarget(), CurrentUnit());
  EXPECT_EQ(ReadLine(), "d\n");

  // The end of deep.prg gives "read again"; reading goes on in mid.prg, then main.prg.
  EXPECT_EQ(ReadLine(), "n\n");
  EXPECT_EQ(execmode->depth, 2);
  EXPECT_EQ(InputTarget(), mid);
  EXPECT_EQ(ReadLine(), "2\n");
  EXPECT_EQ(execmode->depth, 1);
  EXPECT_EQ(InputTarget(), main);
  // The bottom batch file has no pop-at-end flag: its end is the end of the run.
  int16_t last = 0;
  EXPECT_EQ(ReadLine(&last), "");
  EXPECT_EQ(last, kCharEnd);
  EXPECT_EQ(execmode->depth, 1);
}

TEST_F(SourceStack, BottomSourceThatPopsAtEndEndsABatchRun) {
  Write("main.prg", "x\n");
  PushBottom("main.prg", 5);
  EXPECT_EQ(ReadAll(), "x\n");
  EXPECT_TRUE(sourceQuitting);
  EXPECT_EQ(execmode->depth, 1);  // the bottom source stays
}

TEST_F(SourceStack, SourceReadingInputLeavesItsAliasAlone) {
  Write("main.prg", "x\n");
  UNIT* main = PushBottom("main.prg");
  // The keyboard while execution is suspended: INPUT goes back to the target it had before
  // program text took it, never to itself.
  execmode->PushUnit(input_, 13);
  EXPECT_EQ(InputTarget(), nullptr);
  execmode->RemoveTop();
  EXPECT_EQ(InputTarget(), main);
  EXPECT_EQ(execmode->depth, 1);
}

TEST_F(SourceStack, StatementSeparatorsBecomeLineEnds) {
  Write("main.prg", "x\n");
  PushBottom("main.prg");
  auto* source = dynamic_cast<EUnitSource*>(static_cast<TextSource*>(EUnitSource::isource));
  EXPECT_EQ(source->CharSubstitute(';'), '\n');
  EXPECT_EQ(source->CharSubstitute(kCharIgnorable), '\n');
  EXPECT_EQ(source->CharSubstitute('a'), 'a');
}

// Echo of a file, and the syntax-error marker with and without it.
TEST_F(SourceStack, EchoAndSyntaxErrorMarker) {
  Write("main.prg", "first\n");
  Write("shown.prg", "set x = 1\n");
  Write("quiet.prg", "a very long statement here\n");
  PushBottom("main.prg");
  ReadLine();
  {
    CaptureOutput capture;
    ASSERT_TRUE(SourceProgramFile("shown.prg", TRUE, FALSE, nullptr));
    EXPECT_EQ(ReadLine(), "set x = 1\n");
    SourceSyntaxErrorOut();
    // The mark starts the echo of the rest of the line; it ends with that line.
    EXPECT_EQ(capture.Text(), "set x = 1\n");
    fmtEchoFinish();
    EXPECT_EQ(capture.Text(), "set x = 1\n>>>>\n");
  }
  ReadAll();
  execmode->Clear();
  PushBottom("quiet.prg");
  {
    CaptureOutput capture;
    EXPECT_EQ(ReadLine(), "a very long statement here\n");
    SourceSyntaxErrorOut();
    // The ring's oldest slot is never shown, nor the line end.
    EXPECT_EQ(capture.Text(), ">>>>ong statement here<<<<\n");
  }
}

TEST_F(SourceStack, MarkerShowsOnlyTheCurrentLine) {
  Write("main.prg", "ab\ncd");
  PushBottom("main.prg");
  ReadLine();
  EUnitSource::isource->CharGetNext();
  EUnitSource::isource->CharGetNext();
  CaptureOutput capture;
  SourceSyntaxErrorOut();
  EXPECT_EQ(capture.Text(), ">>>>cd<<<<\n");
}

// KEY, or echo turned off for the whole run, keeps an ECHO file quiet.
TEST_F(SourceStack, KeyOrGlobalEchoOffKeepsTheFileQuiet) {
  Write("main.prg", "first\n");
  Write("keyed.prg", "k\n");
  PushBottom("main.prg");
  const struct { LOGICAL key; int16_t globalEcho; } cases[] = {{TRUE, 1}, {FALSE, 0}};
  for (const auto& c : cases) {
    ESource::GlobalEcho = c.globalEcho;
    CaptureOutput capture;
    ASSERT_TRUE(SourceProgramFile("keyed.prg", TRUE, c.key, nullptr));
    EXPECT_EQ(ReadLine(), "k\n");
    fmtFlushPending();
    EXPECT_EQ(capture.Text(), "") << c.key;
  }
}

// A file sourced while a block is being compiled returns to compile mode at its end.
TEST_F(SourceStack, EndOfFileReturnsToCompileMode) {
  Write("main.prg", "1\n2\n");
  Write("body.prg", "b\n");
  PushBottom("main.prg");
  ReadLine();
  sourceHooks.compilerActive = [] { return LOGICAL(TRUE); };
  ASSERT_TRUE(SourceProgramFile("body.prg", FALSE, FALSE, nullptr));
  EXPECT_EQ(ExecMode, kModeStandard);
  ReadLine();
  EXPECT_EQ(ReadLine(), "2\n");
  EXPECT_EQ(ExecMode, kModeCompile);
  sourceHooks.compilerActive = nullptr;
}

TEST_F(SourceStack, MissingFileSetsStatusOrWarns) {
  Write("main.prg", "first\n");
  PushBottom("main.prg");
  for (const char* name : {"nothere.prg", ""}) {
    int64_t status = -1;
    CaptureOutput capture;
    EXPECT_FALSE(SourceProgramFile(name, FALSE, FALSE, &status)) << name;
    EXPECT_EQ(status, 0) << name;
    EXPECT_EQ(execmode->depth, 1);
  }
  CaptureOutput capture;
  Interactive() = 1;  // a session warns and goes on
  EXPECT_FALSE(SourceProgramFile("nothere.prg", FALSE, FALSE, nullptr));
  Interactive() = 0;
  EXPECT_NE(capture.Text().find("NOFILE"), std::string::npos) << capture.Text();
  // A batch run stops: what follows would run without the file.
  EXPECT_EQ(testing::RaisedError([] { SourceProgramFile("nothere.prg", FALSE, FALSE, nullptr); }),
            msg::kCannotOpenFile);
  EXPECT_EQ(execmode->depth, 1);
}

TEST_F(SourceStack, ImpliedSourceFindsTheLowerCaseProcedureFile) {
  Write("a/main.prg", "1\n");
  Write("a/procx.src", "p\n");
  PushBottom("a/main.prg");
  EXPECT_FALSE(ImpliedSource("PROCY"));
  ASSERT_TRUE(ImpliedSource("PROCX"));
  EXPECT_EQ(ReadLine(), "p\n");
}

// Compiled code: a block whose code runs from 8 with statements at 8 (line 1) and 10
// (line 2), compiled from line 41 of a file.
ECoding* Block(const char* name, int64_t owned) {
  ECoding* code = ECoding::Create(32, kPermanent);
  code->Insert(8, owned, 8, 0, 0, 0, 0, 0, 0);
  code->Insert(4, kCellJump, 10, kCellReturn, kCellReturn);
  int64_t data[kDataFirstSlot] = {};
  CodeStoreName(data + kDataName, name);
  const int64_t lines[] = {8, 1, 10, 2};
  SOURCEDESC description{};
  description.isFile = 1;
  std::strcpy(description.fileName, "prog.prg");
  description.startLine = 41;
  CodeAppendTail(code, data, kDataFirstSlot, lines, 2, description);
  return code;
}

TEST_F(SourceStack, TracebackNamesEachCompiledLevel) {
  Write("main.prg", "x\n");
  PushBottom("main.prg");
  ECoding* outer = Block("loop/block", 0);
  execmode->PushExec(outer);
  EXPECT_EQ(ExecMode, kModeExecute);
  ExecuteCode = ExecuteBase + 11;  // stopped inside the second statement
  ECoding* inner = Block("MYPROC", 1);
  execmode->PushExec(inner);
  ExecuteCode = ExecuteBase + 9;
  {
    CaptureOutput capture;
    errorContext.traceback();
    EXPECT_EQ(capture.Text(),
              "The Error Occurred At Location 8, Line 1 of MYPROC\nprog.prg Line 41\n"
              "Called From Location 10, Line 2 of loop/block\nprog.prg Line 42\n");
  }
  {
    CaptureOutput capture;
    EXPECT_THROW(ParamInitializeBlock(), int);
    EXPECT_NE(capture.Text().find("COMPILED"), std::string::npos);
  }
  // Return from the procedure: the block resumes where it stopped.
  execmode->RemoveTop();
  EXPECT_EQ(ExecuteCode - ExecuteBase, 11);
  execmode->PopToInput();  // removes the block (its code is freed with it)
  EXPECT_EQ(execmode->depth, 1);
  EXPECT_EQ(ExecMode, kModeStandard);
  delete inner;  // procedure code belongs to its symbol
}

}  // namespace
}  // namespace zota
