// The program windows as the wizards reach them (gui/wizards/wizard_insert.h): the input
// window, its run key, whether a run is under way, and the session behind the windows.
#pragma once

namespace zota {

// Installs the program windows' side for the wizards (false: takes it away). GUI thread.
void InstallShellWizardTarget(bool on);

}  // namespace zota
