// Putting a wizard's text into the input window: after the selection's last line (or at the
// caret), selected, as one undo step named "Wizard Insertion", then run as the run key would
// when the Window menu's setting says so.
#pragma once

#include <string>

namespace zota {

class WizardText;
class ZOTATextDocument;

inline constexpr const char* kWizardUndoName = "Wizard Insertion";

// The editor settings the text is laid out with, from the preferences.
void WizardTextSettings(WizardText& wizard);
// Writes wizard.text into the window (false: no window, nothing written) and runs it when
// both wizard.runRequested and WizardText::executeOnExit hold.
bool InsertWizardText(WizardText& wizard, ZOTATextDocument* window);
// A picker's text at the end of the window's selection (the selected text stays), as one undo
// step of the name given; false without a window.
bool PasteAtCaret(ZOTATextDocument* window, const std::string& text, const char* undoName);

}  // namespace zota
