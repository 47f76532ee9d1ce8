// The wizards' menu commands: each opens its dialog over a copy of the workspace, taken from
// the session while no program runs; the Window menu's check item says whether the text a
// wizard writes runs.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/framework/session_records.h"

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

// The Window menu's "Run Wizard Text" item: whether the text a wizard inserts runs, and its
// toggle.
bool WizardTextRuns();
bool ToggleWizardTextRuns();

// The wizards' remembered choices live for the session in the application's record store:
// each wizard keeps one struct of them (its defaults in the member initialisers) and reaches
// it here, so a wizard opened again offers its last choices and a new application starts
// from the defaults. GUI thread; the application object must exist.
SessionRecords& WizardRecords();
template <class Choices>
Choices& WizardMemory() {
  return WizardRecords().Get<Choices>();
}

// What the wizards share (GUI thread).
struct SharedWizardChoices {
  bool textRuns = true;                 // on at start, not saved
  std::string series;                   // the series a wizard last took from its pop-up
  std::vector<std::string> seriesList;  // the series list kept for the next wizard
};

}  // namespace zota
