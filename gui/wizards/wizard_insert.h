// Putting a wizard's text into the input window: after the selection's last line (or at the
// caret), selected, as one undo step named "Wizard Insertion", then run as the run key would
// when the Window menu's setting says so.
#pragma once

#include <string>

namespace zota {

class Session;
class SciTextDocument;
class WizardText;

// What the wizards need of the program windows, installed by the shell: the input window
// they write into (null: none), its run key, whether a run is queued or under way, and the
// session behind the windows (null: none).
class WizardTarget {
 public:
  virtual ~WizardTarget() = default;
  virtual SciTextDocument* Input() = 0;
  virtual void RunKey(SciTextDocument& window) = 0;
  virtual bool Busy() = 0;
  virtual Session* SessionBehind() = 0;
};
// Installed once by the shell (null: none; the wizards then find no input window). GUI thread.
void InstallWizardTarget(WizardTarget* target);
WizardTarget* TheWizardTarget();
// The input window, null when there is none or no target is installed.
SciTextDocument* WizardInput();

inline constexpr const char* kWizardUndoName = "Wizard Insertion";

// The editor settings the text is laid out with, from the preferences.
void WizardTextSettings(WizardText& wizard);
// Writes wizard.text into the window (false: no window, nothing written) and runs it when
// both wizard.runRequested and WizardTextRuns() hold.
bool InsertWizardText(WizardText& wizard, SciTextDocument* window);
// A picker's text at the end of the window's selection (the selected text stays), as one undo
// step of the name given; false without a window.
bool PasteAtCaret(SciTextDocument* window, const std::string& text, const char* undoName);

}  // namespace zota
