// The wizards' menu commands: each opens its dialog over a copy of the workspace, taken from
// the session while no program runs; the Window menu's check item says whether the text a
// wizard writes runs.
#pragma once

#include <functional>
#include <memory>

namespace zota {

class Session;
struct WizardWorkspace;

// What a wizard command opens, given the workspace copy; null for a command no wizard has.
using WizardEntry = void (*)(std::shared_ptr<const WizardWorkspace>);
WizardEntry WizardFor(int command);

// Whether wizards may open now: an input window to write into and no run under way.
bool WizardsAllowed();

// Handles a wizard command (false: not one). A command that arrives while a run is under
// way only beeps.
bool WizardCommand(int command, Session& session);

// The Window menu's "Run Wizard Text" item.
bool ToggleWizardTextRuns();

}  // namespace zota
