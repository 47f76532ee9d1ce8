/*
 * Matches a menu command to a regression wizard and opens that wizard over a workspace copy and a
 * snapshot of the last regression. The two pieces arrive through separate callbacks that share one
 * Pending, and whichever comes second starts the wizard. Permission to open is asked when the
 * command arrives and again when the data does.
 */
#include "gui/wizards/regression_snapshot.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMetaObject>

#include "gui/framework/menu_table.h"
#include "gui/wizards/regression_tests_wizard.h"
#include "gui/wizards/regression_wizards.h"
#include "gui/wizards/timeseries_wizards.h"
#include "gui/wizards/wizards.h"

namespace zota {

namespace {

using RegressionEntryFn = void (*)(std::shared_ptr<const WizardWorkspace>, RegressionView);

struct RegressionRow {
  int command;
  RegressionEntryFn open;
};

const RegressionRow kRegressionWizards[] = {
    {cmd::kRegressionWizard, RegressionWizard},
    {cmd::kDDVWizard, DDVWizard},
    {cmd::kPRegWizard, PRegWizard},
    {cmd::kRLSWizard, RLSWizard},
    {cmd::kRegTestsWizard, RegTestsWizard},
    {cmd::kUForecastWizard, UForecastWizard},
};

// The two deliveries meet here (GUI thread).
struct Pending {
  std::shared_ptr<WizardWorkspace> space;
  RegressionView regression;
  bool haveRegression = false;
  std::function<void(std::shared_ptr<WizardWorkspace>, RegressionView)> ready;
  // Runs after each delivery: the first call finds the other half absent and does nothing. A null
  // space also keeps ready from being called.
  void Try() {
    if (space != nullptr && haveRegression && ready) {
      auto call = std::move(ready);
      // A moved-from std::function is left in an unspecified state, so it is cleared by hand; a
      // further Try then stops at the test above and the callback runs at most once.
      ready = nullptr;
      call(space, regression);
    }
  }
};

}  // namespace

void RequestRegressionWorkspace(Session& session,
                                std::function<void(std::shared_ptr<WizardWorkspace>, RegressionView)> ready) {
  auto pending = std::make_shared<Pending>();
  pending->ready = std::move(ready);
  // Queued one after the other from this thread, so no instruction runs between the two.
  RequestWizardWorkspace(session, [pending](std::shared_ptr<WizardWorkspace> space) {
    pending->space = std::move(space);
    pending->Try();
  });
  session.SnapshotRegression([pending](RegressionSnapshot r) {
    auto view = std::make_shared<const RegressionSnapshot>(std::move(r));
    // Posting to the application object moves the store and the Try onto the GUI thread, where
    // Pending is used without a lock.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [pending, view] {
          pending->regression = view;
          pending->haveRegression = true;
          pending->Try();
        },
        Qt::QueuedConnection);
  });
}

bool RegressionWizardCommand(int command, Session& session) {
  RegressionEntryFn open = nullptr;
  for (const RegressionRow& row : kRegressionWizards) {
    if (row.command == command) open = row.open;
  }
  if (open == nullptr) return false;
  if (!WizardsAllowed()) {
    QApplication::beep();
    // True although nothing opens: the command was recognised, and false is kept for commands
    // outside the table.
    return true;
  }
  RequestRegressionWorkspace(session, [open](std::shared_ptr<WizardWorkspace> space, RegressionView regression) {
    // The data comes later than the command, so a run may have begun in between; the copies are
    // then dropped silently.
    if (WizardsAllowed()) open(std::move(space), std::move(regression));
  });
  return true;
}

}  // namespace zota
