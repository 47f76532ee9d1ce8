#include "gui/wizards/wizards.h"

#include <QApplication>

#include "gui/framework/gui_application.h"
#include "gui/framework/menu_table.h"
#include "gui/wizards/create_wizard.h"
#include "gui/wizards/data_wizards.h"
#include "gui/wizards/function_picker.h"
#include "gui/wizards/ts_wizards.h"
#include "gui/wizards/stats_wizards.h"
#include "gui/wizards/timeseries_wizards.h"
#include "gui/wizards/graph_wizards.h"
#include "gui/wizards/identifier_picker.h"
#include "gui/wizards/import_wizards.h"
#include "gui/wizards/regression_snapshot.h"
#include "gui/wizards/procedure_wizards.h"
#include "gui/wizards/variable_picker.h"
#include "gui/wizards/wizard_insert.h"
#include "gui/wizards/wizard_text.h"
#include "gui/wizards/wizard_workspace.h"

namespace zota {

namespace {

struct WizardRow {
  int command;
  WizardEntry open;
};

const WizardRow kWizards[] = {
    {cmd::kInsertFunction, PasteFunction},
    {cmd::kInsertUserVariable, PasteUserVariable},
    {cmd::kCalendar, CalendarWizard},
    {cmd::kCreateSeries, CreateWizard},
    {cmd::kTransformations, TransformWizard},
    {cmd::kDifferencing, DiffsWizard},
    // Estimation of time-series models and equation definitions.
    {cmd::kEquationWizard, EquationWizard},
    {cmd::kGARCHWizard, GARCHWizard},
    {cmd::kGARCHMVWizard, GARCHMVWizard},
    {cmd::kBoxJenkWizard, BoxJenkWizard},
    {cmd::kVARWizard, VARWizard},
    {cmd::kStatsWizard, StatsWizard},
    {cmd::kVCVWizard, VCVWizard},
    {cmd::kNPRegWizard, NPRegWizard},
    {cmd::kDensityWizard, DensityWizard},
    {cmd::kCorrsWizard, CorrsWizard},
    {cmd::kCrossWizard, CrossWizard},
    {cmd::kMovingWindow, MVStatsWizard},
    {cmd::kFilterWizard, FilterWizard},
    {cmd::kX11Wizard, X11Wizard},
    {cmd::kESmoothWizard, ESmoothWizard},
    {cmd::kVARForecastWizard, VARForecastWizard},
    {cmd::kGraphParameters, GRPARMWizard},
    {cmd::kGraphWizard, GraphWizard},
    {cmd::kScatterGraph, ScatterWizard},
    // Reserved variables and the data wizards.
    {cmd::kInsertStandardVariable, PasteIdentifier},
    {cmd::kImportData, ImportWizard},
    {cmd::kNativeDataFile, NativeFileWizard},
    {cmd::kUnitRootWizard, UnitRootWizard},
    {cmd::kCointTestWizard, CointTestWizard},
    {cmd::kCointZezoroteWizard, CointZezoroteWizard},
    {cmd::kKOVAWizard, KOVAWizard},
    {cmd::kRollingAnalysisWizard, RollingAnalysisWizard},
    {cmd::kMonteCarloWizard, MonteCarloWizard},
};

}  // namespace

WizardEntry WizardFor(int command) {
  for (const WizardRow& row : kWizards) {
    if (row.command == command) return row.open;
  }
  return nullptr;
}

bool WizardsAllowed() {
  WizardTarget* target = TheWizardTarget();
  return target != nullptr && target->Input() != nullptr && !target->Busy();
}

bool WizardCommand(int command, Session& session) {
  // The regression wizards also take the last regression.
  if (RegressionWizardCommand(command, session)) return true;
  const WizardEntry open = WizardFor(command);
  if (open == nullptr) return false;
  if (!WizardsAllowed()) {
    QApplication::beep();
    return true;
  }
  RequestWizardWorkspace(session, [open](std::shared_ptr<WizardWorkspace> space) {
    // A run may have been queued while the copy was on its way.
    if (WizardsAllowed()) open(std::move(space));
  });
  return true;
}

bool WizardTextRuns() { return WizardMemory<SharedWizardChoices>().textRuns; }

bool ToggleWizardTextRuns() {
  bool& runs = WizardMemory<SharedWizardChoices>().textRuns;
  runs = !runs;
  return runs;
}

SessionRecords& WizardRecords() { return theGui->records; }

}  // namespace zota
