// The console user interface gives the batch answers, needs no display, and is what the
// accessor returns until another interface is installed and after it is removed.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/filetype.h"
#include "base/thread.h"
#include "base/user_interface.h"
#include "base/user_interface_test_support.h"

namespace zota {
namespace {

// Checks what the program is told when there is no user to ask: the console interface gives fixed
// answers and reports some of them on the error stream. Each table row holds a call, its answer
// widened to long so that flags, codes and pointer tests fit one table, and the exact error
// output, "" meaning silence. The calls go through TheUserInterface(), so the console tests need
// no other interface to be installed.
struct ConsoleCase {
  const char* what;
  std::function<long(UserInterface&)> ask;
  long answer;
  const char* errorStream;
};

TEST(ConsoleUserInterface, GivesTheBatchAnswers) {
  const ConsoleCase cases[] = {
      {"yes/no, default yes", [](UserInterface& ui) { return long(ui.YesNoBox("Replace?", TRUE)); },
       TRUE, "Replace? [assumed Yes]\n"},
      {"yes/no, default no", [](UserInterface& ui) { return long(ui.YesNoBox("Replace?", FALSE)); },
       FALSE, "Replace? [assumed No]\n"},
      {"OK/cancel", [](UserInterface& ui) { return long(ui.OKCancel("Go on?")); }, TRUE, ""},
      {"yes/no/cancel", [](UserInterface& ui) { return long(ui.YesNoCancel("Save?")); }, 1, ""},
      {"file panel",
       [](UserInterface& ui) {
         // The panel must leave the path alone. A changed path gives 99, which cannot match the
         // expected -1.
         char path[64] = "unchanged";
         const int status = ui.FileNameGet("Data", path, 0, 101);
         return std::string(path) == "unchanged" ? long(status) : 99L;
       },
       -1, ""},
      {"alert", [](UserInterface& ui) { ui.ShowAlert("Program Bug:\\\\x Line 1"); return 0L; }, 0,
       "Program Bug:\\\\x Line 1\n"},
      {"working and progress",
       [](UserInterface& ui) {
         ui.BeginWorking("working");
         // A null text and a second BeginWorking with a single EndWorking must be accepted without
         // output.
         ui.BeginWorking(nullptr);
         ui.BeginProgress(0, 10);
         ui.AlterProgress(5);
         ui.EndProgress();
         ui.BeginIndeterminate();
         ui.EndIndeterminate();
         ui.AlterWorking("still");
         ui.ClearWorking();
         return long(ui.EndWorking());
       },
       -1, ""},
      {"progress box", [](UserInterface& ui) { return long(ui.HaveProgressBox()); }, FALSE, ""},
      {"project device", [](UserInterface& ui) { return long(ui.NewProjectDevice() != nullptr); }, 0,
       ""},
      {"yields", [](UserInterface& ui) { ui.Yield(1); return long(ui.TakesYields()); }, 0, ""},
  };
  for (const ConsoleCase& c : cases) {
    SCOPED_TRACE(c.what);
    ::testing::internal::CaptureStderr();
    const long answer = c.ask(TheUserInterface());
    // Fetching the text ends this capture, so output of one case cannot run into the next.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.errorStream);
    EXPECT_EQ(answer, c.answer);
  }
  EXPECT_EQ(UserInterfaceTakesYields(), false);
}

TEST(ConsoleUserInterface, AbortClearsTheBreakFlagAndThrowsTheCode) {
  EThreadManager::CallingThread()->breakFlag.store(1);
  EXPECT_THROW(
      try { TheUserInterface().Abort(3); } catch (int code) {
        EXPECT_EQ(code, 3);
        // EXPECT_THROW looks only at the type, so the code is checked in the handler and the int
        // is thrown on.
        throw;
      },
      int);
  EXPECT_EQ(BreakRequested(), 0);
}

TEST(UserInterface, InstalledInterfaceIsTheOneAskedUntilRemoved) {
  // The cast shows that the console is the default, and the pointer is kept to check that the very
  // same object returns.
  ConsoleUserInterface* console = dynamic_cast<ConsoleUserInterface*>(&TheUserInterface());
  ASSERT_NE(console, nullptr);
  {
    testing::TestUserInterface ui;
    ui.yesNo = [](const char*, LOGICAL) -> LOGICAL { return TRUE; };
    ui.yield = [](short) {};
    // Declared after ui and so destroyed before it: the accessor never refers to an interface that
    // is gone.
    testing::InstalledInterface installed(ui);
    EXPECT_EQ(&TheUserInterface(), &ui);
    EXPECT_TRUE(UserInterfaceTakesYields());
    // The default passed is FALSE, so TRUE can only come from the installed handler; the console
    // would have answered FALSE.
    EXPECT_EQ(TheUserInterface().YesNoBox("?", FALSE), TRUE);
  }
  EXPECT_EQ(&TheUserInterface(), console);
  EXPECT_FALSE(UserInterfaceTakesYields());
}

}  // namespace
}  // namespace zota
