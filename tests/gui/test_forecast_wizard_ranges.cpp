// Where the forecast wizards' range steppers start and how far they go: after the range the
// model or the last regression was fitted over (dynamic forecasts, simulations), inside it
// (static forecasts, historical decompositions), and the workspace's default range when
// nothing was fitted; and the fitted ranges a live session hands the wizards.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "base/io_test_support.h"
#include "base/unit_manager.h"
#include "gui/dialogs/dialog_items.h"
#include "gui/dialogs/stepper.h"
#include "gui/wizards/regression_snapshot.h"
#include "gui/wizards/timeseries_wizards.h"
#include "gui_test.h"
#include "session_output.h"
#include "language/code/interpreter_state.h"
#include "language/interpreter/interpreter_windows.h"
#include "language/interpreter/session.h"
#include "language/tables/token_codes.h"
#include "language/types/type_codes.h"

namespace zota::testing {
namespace {

namespace u = item::UForecastDialog;
namespace v = item::VARForecastDialog;

// Monthly from 1990:1, 192 entries; models VARMOD (fitted 1991:1 to 1999:12) and NEWMOD
// (never fitted), equation EQ1.
std::shared_ptr<WizardWorkspace> Space() {
  auto w = std::make_shared<WizardWorkspace>();
  w->calendar.dateClass = kCalendarPerYear;
  w->calendar.periods = 12;
  w->calendar.startYear = 1990;
  w->calendar.startPeriod = 1;
  w->standardEnd = 192;
  w->series = {"X"};
  w->seriesRanges = {{1, 192}};
  w->symbols = {
      {"X", kSymbolVariable, kTypeSeriesReal, "SERIES[REAL]", 192, 1},
      {"EQ1", kSymbolVariable, kTypeEquation, "EQUATION", 0, 0},
      {"VARMOD", kSymbolVariable, kTypeModel, "MODEL", 0, 0},
      {"NEWMOD", kSymbolVariable, kTypeModel, "MODEL", 0, 0},
  };
  w->modelRanges = {{"VARMOD", 13, 120}, {"NEWMOD", kEntryNotGiven, kEntryNotGiven}};
  return w;
}

void Step(EDialog& dialog, short stepper, int direction) {
  qobject_cast<EStepper*>(dialog.Reference(stepper))->Step(direction);
}

struct StepCase {
  int16_t model, action;
  bool start;  // the first entry's stepper, else the last entry's
  int direction, times;
  const char* shown;
};

TEST(ForecastWizardRanges, VARForecastStepsFromTheModelsFittedRange) {
  const StepCase cases[] = {
      // Dynamic forecast and simulations: from the entry after the fitted range, open above.
      {0, 0, true, 1, 1, "2000:02"},
      {0, 0, true, -1, 1, "1999:12"},
      {0, 4, false, 1, 3, "2000:04"},
      // Static forecast, historical decomposition: inside the fitted range.
      {0, 1, true, 1, 1, "1991:02"},
      {0, 1, true, -1, 3, "1991:01"},
      {0, 5, false, 1, 2, "1999:12"},
      {0, 5, false, -1, 1, "1999:11"},
      // A model never fitted: the default range, open above.
      {1, 0, true, 1, 1, "1990:02"},
      {1, 1, false, 1, 1, "2006:01"},
  };
  for (const StepCase& c : cases) {
    VARForecastDialogClass dialog(Space());
    dialog.Prepare();
    dialog.PopupBoxSet(v::kModelChoice, c.model);
    dialog.PopupBoxSet(v::kActionChoice, c.action);
    dialog.ItemAction(v::kActionChoice);
    const short stepper = c.start ? v::kRangeStartStepper : v::kRangeEndStepper;
    for (int k = 0; k < c.times; ++k) Step(dialog, stepper, c.direction);
    EXPECT_EQ(dialog.GetText(c.start ? v::kRangeStart : v::kRangeEnd), c.shown)
        << c.model << " " << c.action << " " << c.start << " " << c.direction << "x" << c.times;
  }
}

TEST(ForecastWizardRanges, SingleEquationForecastsStepFromTheLastRegressionsRange) {
  const StepCase cases[] = {
      // The last regression, fitted over 1991:1 to 1999:12: after it, or inside it (static).
      {0, 0, true, 1, 1, "2000:02"},
      {0, 2, false, -1, 1, "1999:12"},
      {0, 1, false, 1, 4, "1999:12"},
      {0, 1, true, -1, 1, "1991:01"},
      // An equation keeps no range of its own: the default range.
      {1, 0, true, 1, 1, "1990:02"},
      {1, 1, false, 1, 1, "2006:01"},
  };
  for (const StepCase& c : cases) {
    UForecastDialogClass dialog(Space());
    dialog.lastRegressionUsable = true;
    dialog.lastRegressionStart = 13;
    dialog.lastRegressionEnd = 120;
    dialog.Prepare();
    dialog.PopupBoxSet(u::kModelChoice, c.model);
    dialog.PopupBoxSet(u::kActionChoice, c.action);
    dialog.ItemAction(u::kActionChoice);
    const short stepper = c.start ? u::kRangeStartStepper : u::kRangeEndStepper;
    for (int k = 0; k < c.times; ++k) Step(dialog, stepper, c.direction);
    EXPECT_EQ(dialog.GetText(c.start ? u::kRangeStart : u::kRangeEnd), c.shown)
        << c.model << " " << c.action << " " << c.start << " " << c.direction << "x" << c.times;
  }
  // A regression UFORECAST cannot take gives no range: the default one.
  UForecastDialogClass dialog(Space());
  dialog.lastRegressionStart = 13;
  dialog.lastRegressionEnd = 120;
  dialog.Prepare();
  Step(dialog, u::kRangeStartStepper, 1);
  EXPECT_EQ(dialog.GetText(u::kRangeStart), "1990:02");
}

// A session of the test's own, its output recorded, not printed.
class ForecastRangeSession : public ::testing::Test {
 protected:
  void SetUp() override {
    output_.Attach();
    InstallInterpreterWindows(&windows_);
    session_.Start();
  }
  void TearDown() override {
    session_.Reinitialize();
    WaitFor([&] { return session_.Pending() == 0; });
    session_.Shutdown();
    InstallInterpreterWindows(nullptr);
    output_.Detach();
  }
  // Runs the program, then takes the wizard's copy of the workspace and the last regression
  // as the forecast wizard asks for them; false when either never comes.
  bool RunAndCopy(const char* program, const char* name) {
    session_.Run(program, name);
    if (!WaitFor([&] { return session_.Pending() == 0; })) return false;
    RequestRegressionWorkspace(session_, [&](std::shared_ptr<WizardWorkspace> space, RegressionView r) {
      copy_ = std::move(space);
      regression_ = std::move(r);
    });
    return WaitFor([&] { return copy_ != nullptr; });
  }
  RecordedOutput output_;
  ConsoleInterpreterWindows windows_;
  Session session_;
  std::shared_ptr<WizardWorkspace> copy_;
  RegressionView regression_;
};

TEST_F(ForecastRangeSession, TheCopyCarriesTheFittedRanges) {
  ASSERT_TRUE(RunAndCopy("CALENDAR(Q) 1960:1\nALLOCATE 1999:4\nSEED 5\nSET GDP = 100+T+%RAN(1.0)\n"
                         "SET M1 = 50+0.5*T+%RAN(1.0)\nSYSTEM(MODEL=UNFIT)\nVARIABLES GDP\nLAGS 1\nEND(SYSTEM)\n"
                         "SYSTEM(MODEL=VM)\nVARIABLES GDP M1\nLAGS 1 TO 2\nDETERM CONSTANT\nEND(SYSTEM)\n"
                         "ZEZOROTE(NOPRINT) 1965:1 1995:4\nLINREG(NOPRINT) GDP 1970:1 1989:4\n# CONSTANT M1\n",
                         "ranges.zpf"));
  const std::shared_ptr<WizardWorkspace>& copy = copy_;
  const RegressionView& regression = regression_;
  ASSERT_EQ(copy->modelRanges.size(), 2u);
  for (const WizardModelRange& m : copy->modelRanges) {
    if (m.name == "VM") {
      EXPECT_EQ(m.start, 21);  // 1965:1
      EXPECT_EQ(m.end, 144);   // 1995:4
    } else {
      EXPECT_EQ(m.name, "UNFIT");
      EXPECT_EQ(m.start, kEntryNotGiven);
    }
  }
  // The wizard finds each model's range by its name in the copy: VM's dynamic forecast starts
  // after 1995:4, UNFIT's in the default range.
  std::vector<std::string> shown;
  for (int16_t model = 0; model < 2; ++model) {
    VARForecastDialogClass dialog(copy);
    dialog.Prepare();
    ASSERT_EQ(dialog.PopupBoxCount(v::kModelChoice), 2);
    dialog.PopupBoxSet(v::kModelChoice, model);
    Step(dialog, v::kRangeStartStepper, 1);
    shown.push_back(dialog.GetText(v::kRangeStart));
  }
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, (std::vector<std::string>{"1960:02", "1996:02"}));
  ASSERT_TRUE(HasRegressorTable(regression.get()));
  EXPECT_EQ(regression->record.Range.start, 41);  // 1970:1
  EXPECT_EQ(regression->record.Range.end, 120);   // 1989:4
}

// An ARIMA model is the last regression too, as its expanded equation: the wizard's "Last
// Regression" takes it, with its range.
TEST_F(ForecastRangeSession, ArimaModelIsALastRegressionToForecast) {
  ASSERT_TRUE(RunAndCopy("CALENDAR(Q) 1960:1\nALLOCATE 1999:4\nSEED 5\nSET E = %RAN(1.0)\nSET Y = 0.0\n"
                         "SET Y 1960:2 * = 0.6*Y{1}+E\nBOXJENK(AR=1,CONSTANT,NOPRINT) Y 1970:1 1989:4\n",
                         "arima.zpf"));
  ASSERT_NE(regression_, nullptr);
  EXPECT_FALSE(HasRegressorTable(regression_.get()));
  EXPECT_TRUE(ForecastableRegression(regression_.get()));
  EXPECT_EQ(regression_->record.Range.start, 41);  // 1970:1
  EXPECT_EQ(regression_->record.Range.end, 120);   // 1989:4
}

}  // namespace
}  // namespace zota::testing
