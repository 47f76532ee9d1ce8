// What the interpreter asks the user in a window: MENU's choice among its actions ("Choose
// Action") and QUERY's value ("User Query"). Both are called on the interpreter thread and
// show their dialog modally on the GUI thread while it waits.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/dialogs/dialog_template.h"

namespace zota {

// MENU: Begin with the prompt, one Item per choice (the first 12 are offered), then Choice:
// the choice taken counted from 1, or 0 when cancelled. Clear forgets the menu.
class ModalMenu {
 public:
  static constexpr int kMaxChoices = 12;
  void Begin(const char* prompt);
  void Item(const char* label);
  int64_t Choice(int64_t defaultChoice = 1);
  void Clear();
  int Items() const { return items_; }

 private:
  std::unique_ptr<EDialogTemplate> template_;
  int items_ = 0;
};

// The prompt's lines: a pair of backslashes or a line end separates them (null: "Enter
// Information"); a prompt of one line is broken at the blank nearest position 120 when it has
// 121 characters or more, then nearest 60 when it has 61 or more. At most 255 characters.
// The blank nearest to at (at + d before at - d, d = 0, 1, 2 ...) becomes a line end; the
// search ends at the text's ends.
void BreakNearBlank(std::string& text, size_t at);

std::vector<std::string> QueryPromptLines(const char* prompt);

// QUERY's window (a QueryRequest's fields): 1 with the text typed in text (at most 255
// bytes), 0 when cancelled; showCurrent starts the field with text, all selected. An empty
// or blank answer is refused with an alert and the window stays; so is a text accept
// refuses, its alert (if any) shown over the window and the text left selected.
using QueryAccept = std::function<bool(const std::string& text, std::string& alert)>;
int64_t QueryWindowDialog(const std::string& prompt, std::string& text, bool showCurrent,
                          const QueryAccept& accept = nullptr);

// SELECT's window ("Selection"): the prompt above a list of the texts, one row or several
// picked; 1 with the rows picked (counted from 0, in list order), 0 when cancelled.
int64_t SelectWindowDialog(const std::string& prompt, const std::vector<std::string>& texts, bool several,
                           std::vector<size_t>& rows);

// The desktop program's dialog windows (QUERY's window; the others answer as in a batch run
// until their windows exist), installed for the dialog instructions while the owner lives.
class DialogWindows;
struct ShellDialogWindowsRelease {
  void operator()(DialogWindows* windows) const;
};
using ShellDialogWindowsPtr = std::unique_ptr<DialogWindows, ShellDialogWindowsRelease>;
// MEDIT's windows left open save through the session (none: they show their values only).
class Session;
ShellDialogWindowsPtr InstallShellDialogWindows(Session* session = nullptr);

}  // namespace zota
