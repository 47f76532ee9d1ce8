// An interactive session, as the GUI runs one: statements read from the input one after the
// other, failing ones among them. After each error the session goes on, and the loops,
// procedures and functions compiled later still compile and run.
#include <cstring>

#include "base/file_folders.h"
#include "base/io_test_support.h"
#include "instructions/instruction_registry.h"
#include "instructions/program/source_instruction.h"
#include "language/interpreter/block_compiler.h"
#include "language/interpreter/dispatch.h"
#include "tests/instructions/program_test_support.h"

namespace zota::test {
namespace {

class InteractiveSession : public ProgramTest {
 protected:
  // Runs the text as the interactive input; the values of globals are read afterwards.
  void RunSession(const char* text) {
    testing::ScratchFolder folder;
    folder.Write("session.prg", text);
    char savedDefault[sizeof Folders().DefaultPath];
    std::strcpy(savedDefault, Folders().DefaultPath);
    std::strcpy(Folders().DefaultPath, folder.Path().c_str());
    UNIT* input = TheUnits().Manager->Lookup("INPUT", 0);
    UNITDEVICE::DIRECTORY dir;
    UNIT* session = SourceFileTry("SESSION", folder.File("session.prg").c_str(), dir);
    ASSERT_GT(session->device->OpenStatus(), 0);
    input->aliasOf = session;
    TheUnits().Manager->ResolveAliases();
    // Other tests replace handlers and hooks; the session runs with the real ones.
    InstallInstructionHandlers();
    InstallBlockCompiler();
    testing::CaptureOutput capture;
    Interactive() = 1;
    hadError = 0;
    quitting = FALSE;
    ZOTAControlLoop();
    shown_ = capture.Text();
    session->UnitClose();
    input->aliasOf = nullptr;
    TheUnits().Manager->ResolveAliases();
    std::strcpy(Folders().DefaultPath, savedDefault);
  }
  std::string shown_;
  double Real(const char* name) {
    const void* value = Global(name);
    return value != nullptr ? *static_cast<const double*>(value) : -1;
  }
};

TEST_F(InteractiveSession, ErrorsBetweenStatementsLeaveLaterBlocksWorking) {
  RunSession(
      "compute s = 0.0\n"
      "environment def=\n"
      "nosuchinstruction 1\n"
      "do i = 1, 3\n"
      "  compute s = s + i\n"
      "end\n"
      "procedure addten x\n"
      "  type real *x\n"
      "  compute x = x + 10\n"
      "end\n"
      "another_bad_word\n"
      "compute total = 0.0\n"
      "@addten total\n"
      "function twice a\n"
      "  type real a\n"
      "  compute twice = 2*a\n"
      "end\n"
      "compute u = 1 +\n"
      "compute w = twice(s)\n"
      "dofor k = 1 2\n"
      "  compute s = s + k\n"
      "end\n"
      "compute v = 2 * s\n");
  EXPECT_EQ(Real("S"), 9.0) << shown_;   // 1 + 2 + 3, then 1 + 2 in the DOFOR
  EXPECT_EQ(Real("TOTAL"), 10.0);  // the procedure compiled after two errors ran
  EXPECT_EQ(Real("W"), 12.0);  // the function compiled after another
  EXPECT_EQ(Real("V"), 18.0);
}

}  // namespace
}  // namespace zota::test
