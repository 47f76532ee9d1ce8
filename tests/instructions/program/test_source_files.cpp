// Program files through the source stack: SOURCE finds a file beside the file that sources
// it, nested and in relative folders; STATUS reports a file that cannot be opened; the
// procedure library is read before the program; the command-line definitions are entered
// before the first instruction.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>

#include "base/file_folders.h"
#include "base/io_test_support.h"
#include "base/unit_manager.h"
#include "instructions/program/source_instruction.h"
#include "language/frontend/frontend_test_support.h"
#include "language/frontend/param_parse.h"
#include "language/frontend/source_stack.h"
#include "language/interpreter/control_loop.h"
#include "language/interpreter/dispatch.h"
#include "language/interpreter/reinitialize.h"
#include "language/tables/instruction_table.h"
#include "language/tables/option_slots.h"

namespace zota {
namespace {

int haltCalls = 0;
std::string order;
std::deque<std::string> sourceNames;  // what each DDD sources, in turn
int64_t statusValue = -1;
bool withStatus = false;

void CountHalt() {
  ++haltCalls;
  order += "H";
}

// Stands in for the SOURCE line's parameter reading, then runs the SOURCE handler.
void SourceNext() {
  std::string* name = new std::string(sourceNames.front());  // lives to the end of the test
  sourceNames.pop_front();
  CurrentParamBlock->Empty();
  PARMSLOT* slot = CurrentParamBlock->AddSlot();
  slot->type = kTypeString;
  slot->object = name->data();
  CurrentOptions[kSourceOptStatus].given = withStatus ? 1 : 0;
  CurrentOptions[kSourceOptStatus].object = withStatus ? &statusValue : nullptr;
  SourceInstruction();
  delete name;
}

class ProgramFiles : public ::testing::Test {
 protected:
  // Units this suite set up are its to release, or they outlive every pointer to them.
  static void TearDownTestSuite() {
    if (ownUnits_) ReleaseUnits();
    ownUnits_ = false;
  }
  void SetUp() override {
    if (TheUnits().Manager == nullptr || TheUnits().Manager->Lookup("INPUT", 0) == nullptr) {
      SetupUnits();
      ownUnits_ = true;
    }
    StringSource empty("");
    ZOTAControlLoop(empty);  // ready to run, before ours replace two handlers
    savedHalt_ = RegisteredInstruction(kInstrHalt);
    savedDdd_ = RegisteredInstruction(kInstrDdd);
    RegisterInstruction(kInstrHalt, CountHalt);
    RegisterInstruction(kInstrDdd, SourceNext);
    std::strcpy(savedDefault_, Folders().DefaultPath);
    std::strcpy(Folders().DefaultPath, folder_.Path().c_str());
    haltCalls = 0;
    order.clear();
    withStatus = false;
    statusValue = -1;
  }
  static inline bool ownUnits_ = false;
  void TearDown() override {
    RegisterInstruction(kInstrHalt, savedHalt_);
    RegisterInstruction(kInstrDdd, savedDdd_);
    std::strcpy(Folders().DefaultPath, savedDefault_);
    ProcedureLibrary.clear();
    commandLineDefinitions = nullptr;
    hadError = 0;
  }
  // Runs the program file main.prg as the input.
  void RunMain() {
    UNIT* input = TheUnits().Manager->Lookup("INPUT", 0);
    UNITDEVICE::DIRECTORY dir;
    UNIT* main = SourceFileTry("FILESMAIN", folder_.File("main.prg").c_str(), dir);
    ASSERT_GT(main->device->OpenStatus(), 0);
    input->aliasOf = main;
    TheUnits().Manager->ResolveAliases();
    const int16_t savedInteractive = Interactive();
    Interactive() = 0;
    ZOTAControlLoop();
    Interactive() = savedInteractive;
    main->UnitClose();
    input->aliasOf = nullptr;
    TheUnits().Manager->ResolveAliases();
  }

  testing::ScratchFolder folder_;
  testing::FrontEndMessages messages_;

 private:
  char savedDefault_[sizeof Folders().DefaultPath] = {};
  InstructionHandler savedHalt_ = nullptr;
  InstructionHandler savedDdd_ = nullptr;
};

TEST_F(ProgramFiles, NestedFilesAreFoundBesideTheirParent) {
  std::filesystem::create_directory(folder_.File("sub"));
  folder_.Write("main.prg", "DDD\nHALT\n");
  folder_.Write("sub/b.prg", "DDD\nHALT\n");
  folder_.Write("sub/c.prg", "HALT\n");
  folder_.Write("c.prg", "XYZ\n");  // the default folder's file of that name is not read
  sourceNames = {"sub/b.prg", "c.prg"};
  RunMain();
  EXPECT_EQ(hadError, 0);
  EXPECT_EQ(haltCalls, 3);  // c, then the rest of b, then the rest of main
}

TEST_F(ProgramFiles, StatusTellsWhetherTheFileWasOpened) {
  folder_.Write("main.prg", "DDD\nDDD\nHALT\n");
  folder_.Write("there.prg", "HALT\n");
  sourceNames = {"missing.prg", "there.prg"};
  withStatus = true;
  RunMain();
  EXPECT_EQ(hadError, 0);
  EXPECT_EQ(haltCalls, 2);
  EXPECT_EQ(statusValue, 1);  // the second one
}

TEST_F(ProgramFiles, TheLibraryIsReadBeforeTheProgram) {
  folder_.Write("main.prg", "DDD\n");
  folder_.Write("lib.src", "HALT\n");
  folder_.Write("after.prg", "HALT\nHALT\n");
  sourceNames = {"after.prg"};
  ProcedureLibrary = folder_.File("lib.src");
  static int definitions = 0;
  definitions = 0;
  commandLineDefinitions = [] {
    ++definitions;
    order += "D";
  };
  ProceduresArentLoaded = TRUE;
  RunMain();
  EXPECT_EQ(hadError, 0);
  EXPECT_EQ(definitions, 1);
  EXPECT_EQ(order, "DHHH");
  EXPECT_EQ(ProceduresArentLoaded, FALSE);
}

TEST_F(ProgramFiles, ALibraryThatCannotBeReadIsWarnedAbout) {
  folder_.Write("main.prg", "HALT\n");
  ProcedureLibrary = folder_.File("nowhere.src");
  ProceduresArentLoaded = TRUE;
  ErrorCode = 0;
  std::vector<std::string> shown;
  static std::vector<std::string>* sink = nullptr;
  sink = &shown;
  const ErrorMessageFunction saved = errorMessageFunction;
  errorMessageFunction = [](const char* text) { sink->push_back(text); };
  RunMain();
  errorMessageFunction = saved;
  EXPECT_EQ(haltCalls, 1);
  std::string all;
  for (const std::string& text : shown) all += text + "|";
  EXPECT_NE(all.find("1803"), std::string::npos) << all;
}

// The file of an undefined procedure: its lower-case name with "src", beside the program;
// a name that is not an identifier never leads to a file.
TEST_F(ProgramFiles, ImpliedSourceFindsOnlyIdentifierNames) {
  folder_.Write("procx.src", "HALT\n");
  std::filesystem::create_directory(folder_.File("sub"));
  folder_.Write("sub/p.src", "HALT\n");
  SourceStackStart();
  EXPECT_FALSE(ImpliedSource("sub/p"));
  EXPECT_FALSE(ImpliedSource("../procx"));
  EXPECT_FALSE(ImpliedSource(""));
  EXPECT_TRUE(ImpliedSource("PROCX"));
  SourceStackEnd();
  if (UNIT* unit = TheUnits().Manager->Lookup("SOURCE(0)", 0)) unit->UnitClose();
  TheUnits().Manager->Lookup("INPUT", 0)->aliasOf = nullptr;
  TheUnits().Manager->ResolveAliases();
}

TEST_F(ProgramFiles, SourceLinesThroughTheParser) {
  ZOTA_NEEDS_EXPRESSIONS();
  std::filesystem::create_directory(folder_.File("sub"));
  folder_.Write("main.prg", "SOURCE sub/b.prg\nHALT\n");
  folder_.Write("sub/b.prg", "SOURCE c.prg\n");
  folder_.Write("sub/c.prg", "HALT\n");
  RunMain();
  EXPECT_EQ(hadError, 0);
  EXPECT_EQ(haltCalls, 2);
}

}  // namespace
}  // namespace zota
