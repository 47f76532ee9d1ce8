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

}  // namespace zota
