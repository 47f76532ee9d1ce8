// The last regression as a wizard sees it: the session's snapshot (language/interpreter/
// session.h, RegressionSnapshot: KindFlags in record, the dependent series, the (series,
// lag) table, the instruments and the labels, each series also by its position in the
// series list), taken between two instructions together with the workspace copy, so both
// describe the same moment. Wizards read this, never the interpreter's saved regression.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "gui/wizards/wizard_workspace.h"
#include "language/interpreter/session.h"

namespace zota {

using RegressionView = std::shared_ptr<const RegressionSnapshot>;

// Asks the session for the workspace copy and the last regression, back to back, and hands
// both to ready on the GUI thread.
void RequestRegressionWorkspace(Session& session,
                                std::function<void(std::shared_ptr<WizardWorkspace>, RegressionView)> ready);

// Whether the last regression recorded its regressors and dependent series (a table a
// wizard can show again).
inline bool HasRegressorTable(const RegressionSnapshot* r) {
  return r != nullptr && r->have && (r->record.KindFlags & kRegLinearForm) != 0;
}

// Whether UFORECAST can forecast the last regression: its table, or the linear equation a
// model of another form (an ARIMA model) was expanded into.
inline bool ForecastableRegression(const RegressionSnapshot* r) {
  return HasRegressorTable(r) || (r != nullptr && r->have && r->record.ExpandedCount > 0 &&
                                  r->record.NReg > 0);
}

// Opens the regression wizard a command names over the copies (false: not one of them). A
// command that arrives while a run is under way only beeps.
bool RegressionWizardCommand(int command, Session& session);

}  // namespace zota
