// The installed interpreter windows.
#include "language/interpreter/interpreter_windows.h"

#include "base/fmt.h"
#include "base/user_interface.h"

namespace zota {

namespace {
constinit ConsoleInterpreterWindows consoleWindows;
// Both objects are constant-initialised, so TheInterpreterWindows already answers with the console
// while static initialisers elsewhere are still running.
constinit InterfaceSlot<InterpreterWindows> windowSlot{&consoleWindows};
}  // namespace

// Zero windows opened means no EditWaitRelease is owed, even with wait set.
int64_t ConsoleInterpreterWindows::EditWindows(const EditRequest&) {
  fmtOutput("EDIT needs the graphical interface\n");
  return 0;
}

void InstallInterpreterWindows(InterpreterWindows* windows) { windowSlot.Install(windows); }
InterpreterWindows& TheInterpreterWindows() { return windowSlot.Get(); }

}  // namespace zota
