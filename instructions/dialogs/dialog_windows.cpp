// The installed dialog windows and their batch answers.
#include "instructions/dialogs/dialog_windows.h"

#include "base/fmt.h"

namespace zota {

namespace {

constinit ConsoleDialogWindows consoleWindows;
constinit InterfaceSlot<DialogWindows> windowSlot{&consoleWindows};

// Nobody can see the window: say so, and accept nothing.
int64_t NotShown(const char* instruction) {
  fmtOutput("%s needs the graphical interface\n", instruction);
  return 0;
}

}  // namespace

int64_t ConsoleDialogWindows::MeditWindow(MeditRequest&) { return NotShown("MEDIT"); }
int64_t ConsoleDialogWindows::DboxWindow(DboxRequest&) { return NotShown("DBOX"); }
int64_t ConsoleDialogWindows::SelectWindow(SelectRequest&) { return NotShown("SELECT"); }
int64_t ConsoleDialogWindows::QueryWindow(QueryRequest&) { return NotShown("QUERY"); }

void InstallDialogWindows(DialogWindows* windows) { windowSlot.Install(windows); }
DialogWindows& TheDialogWindows() { return windowSlot.Get(); }

void InstallConsoleInterfaceParts() {
  InstallUserInterface(nullptr);
  InstallReportWindows(nullptr);
  InstallGraphWindows(nullptr);
  InstallDocumentWindows(nullptr);
  InstallInterpreterWindows(nullptr);
  InstallDialogWindows(nullptr);
}

}  // namespace zota
