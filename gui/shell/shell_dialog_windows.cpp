// The dialog instructions' windows in the desktop program. The border's header comes before
// any toolkit header: the symbol table it includes has a member the toolkit keeps as a word.
#include "instructions/dialogs/dialog_windows.h"

#include "gui/shell/interpreter_dialogs.h"
#include "gui/shell/medit_window.h"

namespace zota {
namespace {

class ShellDialogWindows : public ConsoleDialogWindows {
 public:
  int64_t QueryWindow(QueryRequest& request) override {
    return QueryWindowDialog(request.prompt, request.text, request.initialise);
  }
  int64_t MeditWindow(MeditRequest& request) override { return OpenMeditWindow(request); }
};

}  // namespace

void ShellDialogWindowsRelease::operator()(DialogWindows* windows) const {
  InstallDialogWindows(nullptr);
  delete windows;
}

ShellDialogWindowsPtr InstallShellDialogWindows() {
  auto* windows = new ShellDialogWindows;
  InstallDialogWindows(windows);
  return ShellDialogWindowsPtr(windows);
}

}  // namespace zota
