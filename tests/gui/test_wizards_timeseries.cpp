// The X11, exponential smoothing, forecast and filter wizards driven by their items over a
// workspace copy: the texts they write, the entries they refuse, and the X11 settings a run
// leaves for the next opening.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/io_test_support.h"
#include "base/unit_manager.h"
#include "gui/framework/menu_table.h"
#include "gui/dialogs/dialog_items.h"
#include "gui/shell/shell_runner.h"
#include "gui/shell/zota_text_document.h"
#include "gui/wizards/timeseries_wizards.h"
#include "gui/wizards/wizard_insert.h"
#include "gui/wizards/wizards.h"
#include "gui_test.h"
#include "session_output.h"
#include "wizard_window.h"
#include "language/code/interpreter_state.h"
#include "language/interpreter/interpreter_windows.h"
#include "language/interpreter/session.h"
#include "language/tables/token_codes.h"

namespace zota::testing {
namespace {

using S = QsciScintillaBase;
using Doc = ZOTATextDocument;

// Gives a calendar of 12 periods a year that starts in period 1 of the given year; fields not set
// here keep their DATEINFO defaults. The year is narrowed to 16 bits, so it must fit an int16_t.
DATEINFO Monthly(int year) {
  DATEINFO d;
  d.dateClass = kCalendarPerYear;
  d.periods = 12;
  d.startYear = int16_t(year);
  d.startPeriod = 1;
  return d;
}

// Series X (and Y), an equation EQ1, a model VARMOD, a matrix XX and a series vector SV.
std::shared_ptr<WizardWorkspace> Space(const DATEINFO& calendar = Monthly(1990), bool oneSeries = true) {
  // Builds a new workspace on each call, so a test that changes its copy leaves the others alone.
  // With the default calendar, entry 1 is 1990:1 and entry 192 is 2005:12, since 16 years of 12
  // months make 192.
  auto w = std::make_shared<WizardWorkspace>();
  w->calendar = calendar;
  w->standardEnd = 192;
  w->series = oneSeries ? std::vector<std::string>{"X"} : std::vector<std::string>{"X", "Y"};
  // Sized from the series list, because the two vectors run in parallel: one range for each name,
  // all of them 1 to 192.
  w->seriesRanges.assign(w->series.size(), {1, 192});
  // The order counts: the VAR forecast test removes VARMOD by its position, index 3. EQ1 and EQ2
  // fill the equation pop-up in this order, and XX and SV are the taken names that the refusal
  // tests type as outputs. Y is never listed here, even when the series list has it.
  w->symbols = {
      {"X", kSymbolVariable, WizardDialogClass::kSeriesType, "SERIES[REAL]", 192, 1},
      {"EQ1", kSymbolVariable, 6, "EQUATION", 0, 0},
      {"EQ2", kSymbolVariable, 6, "EQUATION", 0, 0},
      {"VARMOD", kSymbolVariable, 7, "MODEL", 0, 0},
      {"XX", kSymbolVariable, 16, "RECTANGULAR[REAL]", 3, 4},
      {"SV", kSymbolVariable, 30, "VECTOR[SERIES[REAL]]", 2, 1},
  };
  return w;
}

// The dialogs remember some accepted choices after they are destroyed, and later tests in the same
// process see them. Tests that accept a dialog therefore end, where it matters, by accepting the
// start-up choices again.
class TimeSeriesWizards : public WizardWindow {
 protected:
  // Refused: the dialog stays open, nothing is written, and one alert starts with the text.
  void ExpectRefused(EDialog& dialog, const std::string& alert, const std::string& label) {
    // Accept gives this marker in place of a text when the dialog refuses its entries, so the
    // three checks cover the return value, the written text and the alert.
    EXPECT_EQ(Accept(dialog), "(kept open)") << label;
    EXPECT_EQ(Text(), "") << label;
    const QStringList alerts = TakeAlerts();
    // An assertion, not an expectation, because the next line indexes the first alert. A failure
    // leaves just this helper; the loop of the calling test goes on to its next row.
    ASSERT_EQ(alerts.size(), 1) << label;
    // Compared as a prefix, so a table row can hold the telling start of a longer message.
    EXPECT_TRUE(alerts[0].startsWith(QString::fromStdString(alert))) << label << ": " << alerts[0].toStdString();
  }
};

namespace x = item::X11Dialog;

// Two sources feed a new X11 dialog: the limits and holidays come from the workspace's x11
// settings, while mode, print and CV come from the last accepted dialog. The test keeps them apart
// by reusing one workspace through many openings.
TEST_F(TimeSeriesWizards, X11WritesModeAndPrintAlwaysAndItsSettingsFromTheLastRun) {
  // Before any X11: nothing graduated, limits 0.0, so the first text ungraduates.
  {
    // The block ends the dialog before the next one opens, so what the next one shows has to come
    // from the workspace or from remembered choices.
    X11DialogClass dialog(Space());
    dialog.Prepare();
    EXPECT_EQ(dialog.ButtonRead(x::kGraduateBox), 0);
    // Numbers the dialog fills in itself carry a leading blank, and the comparison is exact. Typed
    // text such as 1.2 is written to the instruction without one.
    EXPECT_EQ(dialog.GetText(x::kLowerField), " 0.0");
    EXPECT_EQ(dialog.GetText(x::kCvField), "");
    EXPECT_EQ(Accept(dialog), "X11(MODE=MULT,PRINT=NONE,NOGRADUATE) X\n");
  }
  // These settings stand for a run that has already happened. All the dialogs below share the
  // object, so an accepted dialog that changed it would show up in the checks of the next pass.
  auto ran = Space();
  ran->x11.have = true;
  ran->x11.graduate = 1;
  ran->x11.lowerSigma = 1.2;
  ran->x11.upperSigma = 2.8;
  ran->x11.easter = 21;
  // The modes 0 to 3 are written as MULT, ADDITIVE, LOGADD and PSEUDOADD, and the print choices 0,
  // 1, 2 and 4 as NONE, SHORT, STANDARD and FULL. EASTER=21 appears in every row though no row
  // sets it, because it comes from the workspace. The second row is long enough to be broken with
  // a $ and a new line that starts with a blank.
  const struct {
    int16_t mode, print;
    const char *adjusted, *factors, *prefactor, *cv;
    bool tradeDay, labor, thanks;
    const char* text;
  } cases[] = {
      {0, 0, "", "", "", "", false, false, false, "X11(MODE=MULT,PRINT=NONE,LOWER=1.2,UPPER=2.8,EASTER=21) X\n"},
      {1, 2, "sa", "sf", "", "3.5", true, true, true,
       "X11(MODE=ADDITIVE,PRINT=STANDARD,FACTORS=SF,ADJUSTED=SA,LOWER=1.2,UPPER=2.8,TRADEDAY=APPLY,EASTER=21,"
       "LABORDAY=8,$\n THANKSGIVING=-1,CRITICAL=3.5) X\n"},
      {2, 4, "", "", "X", "", false, false, false,
       "X11(MODE=LOGADD,PRINT=FULL,PREFACTOR=X,LOWER=1.2,UPPER=2.8,EASTER=21) X\n"},
      {3, 1, "", "", "", "", false, false, false, "X11(MODE=PSEUDOADD,PRINT=SHORT,LOWER=1.2,UPPER=2.8,EASTER=21) X\n"},
  };
  for (const auto& c : cases) {
    X11DialogClass dialog(ran);
    dialog.Prepare();
    // These checks run before the row is applied and show that the previous row left no trace. Row
    // two turns the trading day box on, for example, yet row three must still open with it off.
    EXPECT_EQ(dialog.ButtonRead(x::kGraduateBox), 1);
    EXPECT_EQ(dialog.GetText(x::kLowerField), " 1.2");
    EXPECT_EQ(dialog.GetText(x::kUpperField), " 2.8");
    EXPECT_EQ(dialog.ButtonRead(x::kEasterBox), 1);
    EXPECT_EQ(dialog.ButtonRead(x::kTradeDayBox), 0);
    dialog.PopupBoxSet(x::kModeChoice, c.mode);
    dialog.PopupBoxSet(x::kPrintChoice, c.print);
    dialog.SetText(x::kAdjustedField, c.adjusted);
    dialog.SetText(x::kFactorsField, c.factors);
    dialog.SetText(x::kPrefactorField, c.prefactor);
    // Set even when the row has no value: the CV of an accepted dialog comes back, so without this
    // the 3.5 of row two would turn up in the text of row three.
    dialog.SetText(x::kCvField, c.cv);
    dialog.ButtonSet(x::kTradeDayBox, c.tradeDay);
    dialog.ButtonSet(x::kLaborDayBox, c.labor);
    dialog.ButtonSet(x::kThanksgivingBox, c.thanks);
    EXPECT_EQ(Accept(dialog), c.text);
  }
  // Limits at the run's defaults are checked but not written.
  {
    X11DialogClass dialog(ran);
    dialog.Prepare();
    // With 1.5 and 2.5 neither LOWER nor UPPER is written, and since graduation is still on there
    // is no NOGRADUATE either. The mode and print in the expected text are those of the last table
    // row, 3 and 1, which this dialog leaves untouched.
    dialog.SetText(x::kLowerField, "1.5");
    dialog.SetText(x::kUpperField, "2.5");
    EXPECT_EQ(Accept(dialog), "X11(MODE=PSEUDOADD,PRINT=SHORT,EASTER=21) X\n");
  }
  // The last mode and print come back; an empty CV stays empty, a given one comes back.
  X11DialogClass again(ran);
  again.Prepare();
  EXPECT_EQ(again.PopupBoxRead(x::kModeChoice), 3);
  EXPECT_EQ(again.PopupBoxRead(x::kPrintChoice), 1);
  EXPECT_EQ(again.GetText(x::kCvField), "");
  again.SetText(x::kCvField, "3.5");
  // The text is of no interest here; accepting is what hands the 3.5 on to the next dialog.
  Accept(again);
  X11DialogClass third(ran);
  third.Prepare();
  EXPECT_EQ(third.GetText(x::kCvField), " 3.5");
  // Clears the CV and puts mode and print back to 0. The later X11 tests expect MODE=MULT and
  // PRINT=NONE without setting them, so they depend on this last accept.
  third.SetText(x::kCvField, "");
  third.PopupBoxSet(x::kModeChoice, 0);
  third.PopupBoxSet(x::kPrintChoice, 0);
  Accept(third);
}

// Each row spoils one entry and leaves the others acceptable, so the single alert can be tied to
// it. The dialogs are refused, so they pass no choices on to the rows that follow.
TEST_F(TimeSeriesWizards, X11RefusesBadLimitsAndNoSeries) {
  auto ran = Space();
  ran->x11.graduate = 1;
  ran->x11.lowerSigma = 1.5;
  ran->x11.upperSigma = 2.5;
  // In the first row both limits are positive, but the upper one, 1, lies below the lower one, 2,
  // and that counts as too small. The last row has good limits and an output name that already
  // belongs to a matrix.
  const struct {
    const char *lower, *upper, *cv, *adjusted;
    const char* alert;
  } cases[] = {
      {"2", "1", "", "", "Value is too Small"},
      {"-1", "2", "", "", "Value is too Small"},
      {"", "2", "", "", "Value must be provided"},
      {"1", "2", "-3", "", "Value is too Small"},
      {"1", "2", "", "XX", "XX is already in use as a RECTANGULAR[REAL]"},
  };
  for (const auto& c : cases) {
    X11DialogClass dialog(ran);
    dialog.Prepare();
    dialog.SetText(x::kAdjustedField, c.adjusted);
    dialog.SetText(x::kLowerField, c.lower);
    dialog.SetText(x::kUpperField, c.upper);
    dialog.SetText(x::kCvField, c.cv);
    ExpectRefused(dialog, c.alert, std::string(c.lower) + "/" + c.upper + "/" + c.cv);
  }
  // Ungraduated, the limits are not read.
  X11DialogClass off(ran);
  off.Prepare();
  // A lower limit of 9 lies far above the upper limit of 2.5 that the workspace supplies, so the
  // text could not be written if the limits were still checked.
  off.ButtonSet(x::kGraduateBox, FALSE);
  off.SetText(x::kLowerField, "9");
  EXPECT_EQ(Accept(off), "X11(MODE=MULT,PRINT=NONE,NOGRADUATE) X\n");
  X11DialogClass none(Space(Monthly(1990), false));
  none.Prepare();
  // Index -1 leaves the pop-up with nothing selected. This workspace has no graduation set, so the
  // limits are not read and the series is the one thing left to refuse.
  none.PopupBoxSet(x::kSeriesChoice, -1);
  ExpectRefused(none, "Please Select a Series", "no series");
}

namespace e = item::ESmoothDialog;

// Rows run in order and each accepted dialog feeds the next, so a constant that a row leaves blank
// keeps its remembered value. The first row relies on this: it types no alpha and expects the
// start-up 0.9.
TEST_F(TimeSeriesWizards, ExponentialSmoothingWritesItsModelConstantsAndOutputs) {
  // A default calendar, without periods per year. In this table the span field shows up for just
  // this calendar together with a seasonal choice, and the typed 4 becomes SPAN=4.
  DATEINFO undated;
  // Trend and seasonal are offsets from the first button of their groups, with 0 for none and 3
  // for select. An empty constant means that the field is not touched, while empty output names
  // and steps are really typed in.
  const struct {
    DATEINFO calendar;
    int16_t trend, seasonal;
    bool zezorote, constrain, initial;
    const char *alpha, *gamma, *delta, *span, *smoothed, *factors, *forecast, *steps;
    const char* text;
  } cases[] = {
      {Monthly(1990), 0, 0, false, false, false, "", "", "", "", "", "", "", "", "ESMOOTH(ALPHA=0.9) X\n"},
      {Monthly(1990), 1, 1, true, true, false, "", "", "", "", "SM", "", "FC", "8",
       "ESMOOTH(TREND=LINEAR,SEASONAL=ADDITIVE,ESTIMATE,CONSTRAIN,SMOOTHED=SM,FORECAST=FC,STEPS=8) X\n"},
      {Monthly(1990), 2, 2, false, false, true, "0.5", "0.2", "0.3", "", "", "SF", "", "",
       "ESMOOTH(TREND=EXPONENTIAL,SEASONAL=MULTIPLICATIVE,ALPHA=0.5,GAMMA=0.2,DELTA=0.3,INITIAL=START,FACTORS=SF) "
       "$\n X\n"},
      // A select choice zezorotes: neither ESTIMATE nor the constants are written.
      {Monthly(1990), 3, 0, false, true, false, "", "", "", "", "", "", "", "",
       "ESMOOTH(TREND=SELECT,CONSTRAIN) X\n"},
      // Seasonal none: no delta, span or factors.
      {Monthly(1990), 1, 0, false, false, false, "1", "0.1", "0.5", "", "", "SF", "", "0",
       "ESMOOTH(TREND=LINEAR,ALPHA=1,GAMMA=0.1) X\n"},
      {undated, 0, 3, false, false, false, "", "", "", "4", "", "", "", "", "ESMOOTH(SEASONAL=SELECT,SPAN=4) X\n"},
  };
  for (const auto& c : cases) {
    ESmoothDialogClass dialog(Space(c.calendar));
    dialog.Prepare();
    // The choice is made as a click on a radio button: the buttons of a group have consecutive
    // item numbers, so kTrendNone + 2 is the exponential trend.
    dialog.ItemAction(short(e::kTrendNone + c.trend));
    dialog.ItemAction(short(e::kSeasonalNone + c.seasonal));
    dialog.ButtonSet(e::kZezoroteBox, c.zezorote);
    // Called by hand after the box is set, so that the dialog settles its dependent items before
    // their state is checked below.
    dialog.AdjustOptions();
    // The row that selects the trend sets this box to false, and so does the undated one; the box
    // still reads 1, because a select choice turns it on.
    if (c.trend == 3 || c.seasonal == 3) EXPECT_EQ(dialog.ButtonRead(e::kZezoroteBox), 1) << c.text;
    EXPECT_EQ(bool(dialog.itemInfo[e::kSpanField].visible), *c.span != '\0') << c.text;
    dialog.ButtonSet(e::kConstrainBox, c.constrain);
    dialog.ButtonSet(e::kInitialBox, c.initial);
    // Typing an empty string here would erase the remembered constant, and an empty alpha is
    // refused. Hence the guards on the four constants, which the names below do not need.
    if (*c.alpha) dialog.SetText(e::kAlphaField, c.alpha);
    if (*c.gamma) dialog.SetText(e::kGammaField, c.gamma);
    if (*c.delta) dialog.SetText(e::kDeltaField, c.delta);
    if (*c.span) dialog.SetText(e::kSpanField, c.span);
    dialog.SetText(e::kSmoothedField, c.smoothed);
    dialog.SetText(e::kFactorsField, c.factors);
    dialog.SetText(e::kForecastField, c.forecast);
    // Both an empty field and a 0 leave STEPS out of the text, and a 0 does not call for a
    // forecast name.
    dialog.SetText(e::kStepsField, c.steps);
    EXPECT_EQ(Accept(dialog), c.text);
  }
  // Choices come back; zero steps leave the field empty.
  ESmoothDialogClass again(Space(undated));
  again.Prepare();
  // The last table row used trend 0, seasonal 3 and span 4, and these are the values expected
  // here.
  EXPECT_EQ(again.trendChoice, 0);
  EXPECT_EQ(again.seasonalChoice, 3);
  EXPECT_EQ(again.GetText(e::kStepsField), "");
  EXPECT_EQ(again.GetText(e::kSpanField), "4");
  // Back to the start-up choices for the tests that follow.
  again.ItemAction(e::kSeasonalNone);
  // The select choice had turned this box on, and going back to no seasonal is not relied on to
  // clear it. With the box on, ESTIMATE would be written in place of the constants.
  again.ButtonSet(e::kZezoroteBox, FALSE);
  // An earlier row left alpha at 1, so the start-up value is typed in again before the accept
  // stores it.
  again.SetText(e::kAlphaField, "0.9");
  Accept(again);
}

TEST_F(TimeSeriesWizards, ExponentialSmoothingRefusesConstantsOutOfRange) {
  // Alpha has to be given and must not pass 1. The last two rows leave delta empty and are refused
  // for the forecast name instead: four steps need a name, and the name must not be in use as a
  // matrix.
  const struct {
    const char *alpha, *delta, *steps, *forecast;
    const char* alert;
  } cases[] = {
      {"1.5", "", "", "", "Value is too Large"},
      {"", "", "", "", "Value must be provided"},
      {"0.5", "1.5", "", "", "Value is too Large"},
      {"0.5", "", "4", "", "Name must be provided"},
      {"0.5", "", "4", "XX", "XX is already in use as a RECTANGULAR[REAL]"},
  };
  for (const auto& c : cases) {
    ESmoothDialogClass dialog(Space());
    dialog.Prepare();
    // A seasonal choice is needed for the third row, since delta plays no part in the text when
    // there is no seasonal.
    dialog.ItemAction(e::kSeasonalAdditive);
    dialog.SetText(e::kAlphaField, c.alpha);
    dialog.SetText(e::kDeltaField, c.delta);
    dialog.SetText(e::kStepsField, c.steps);
    dialog.SetText(e::kForecastField, c.forecast);
    ExpectRefused(dialog, c.alert, c.alert);
  }
}

namespace u = item::UForecastDialog;

// The table crosses the model, action and print pop-ups with the text fields. Fields are filled
// whether or not the chosen action uses them, which shows that leftover entries stay out of the
// instruction.
TEST_F(TimeSeriesWizards, SingleEquationForecastsWriteTheirActionRangeAndPrinting) {
  // Model 0 is the last regression, 1 is EQ1 and 2 is EQ2. The actions 0 to 3 give a plain
  // forecast, STATIC, SIMULATE and BOOTSTRAP. The errors field is written as STDERRS for action 0
  // and as ERRORS for action 1, and a date typed as 2005:1 comes out as 2005:01.
  const struct {
    int16_t model, action, print;
    const char *target, *errors, *from, *to, *steps, *title;
    const char* text;
  } cases[] = {
      {1, 0, 0, "F", "SE", "", "", "12", "", "UFORECAST(STEPS=12,EQUATION=EQ1,STDERRS=SE) F\n"},
      // A last entry wins over a step count.
      {2, 0, 1, "F", "", "2005:1", "2005:12", "6", "",
       "UFORECAST(FROM=2005:01,TO=2005:12,EQUATION=EQ2,PRINT) F\n"},
      {1, 1, 0, "F", "FE", "", "", "", "", "UFORECAST(EQUATION=EQ1,STATIC,ERRORS=FE) F\n"},
      // Simulations write no error series.
      {1, 2, 2, "S", "SE", "", "", "", "Sim one", "UFORECAST(EQUATION=EQ1,SIMULATE,WINDOW='Sim one') S\n"},
      {1, 3, 0, "", "", "", "2004:12", "", "", "UFORECAST(TO=2004:12,EQUATION=EQ1,BOOTSTRAP)\n"},
      // With the regression usable, the last regression needs no EQUATION.
      {0, 0, 0, "F", "", "", "", "4", "", "UFORECAST(STEPS=4) F\n"},
  };
  for (const auto& c : cases) {
    UForecastDialogClass dialog(Space());
    // Set before Prepare, so it is in place when the dialog fills its items. The three entries
    // counted below are the last regression and the two equations of the workspace.
    dialog.lastRegressionUsable = true;
    dialog.Prepare();
    EXPECT_EQ(dialog.PopupBoxCount(u::kModelChoice), 3);
    dialog.PopupBoxSet(u::kModelChoice, c.model);
    dialog.PopupBoxSet(u::kActionChoice, c.action);
    dialog.PopupBoxSet(u::kPrintChoice, c.print);
    // One click on the action pop-up refreshes the dependent items of both pop-ups: the errors
    // field, which follows the action, and the window field, which follows the print choice.
    dialog.ItemAction(u::kActionChoice);
    EXPECT_EQ(bool(dialog.itemInfo[u::kErrorsField].visible), c.action < 2) << c.text;
    EXPECT_EQ(bool(dialog.itemInfo[u::kWindowField].visible), c.print == 2) << c.text;
    dialog.SetText(u::kTargetField, c.target);
    dialog.SetText(u::kErrorsField, c.errors);
    dialog.SetText(u::kRangeStart, c.from);
    dialog.SetText(u::kRangeEnd, c.to);
    dialog.SetText(u::kStepsField, c.steps);
    dialog.SetText(u::kWindowField, c.title);
    EXPECT_EQ(Accept(dialog), c.text);
  }
  // The action and printing come back; the step stepper never goes below one.
  UForecastDialogClass again(Space());
  again.Prepare();
  EXPECT_EQ(again.PopupBoxRead(u::kActionChoice), 0);
  EXPECT_EQ(again.PopupBoxRead(u::kPrintChoice), 0);
  EXPECT_EQ(again.PopupBoxRead(u::kModelChoice), 0);
  StepCountCommand(again, u::kStepsStepper, u::kStepsField);
  EXPECT_EQ(again.GetText(u::kStepsField), "1");
}

TEST_F(TimeSeriesWizards, SingleEquationForecastsRefuseWhatCannotRun) {
  // A start of 2005:1 without an end is no range, so row two is refused like the empty row one.
  // The static rows need neither range nor steps and so get as far as the window title, where a
  // lone blank counts as empty. A quote is refused because the title is written between single
  // quotes.
  const struct {
    int16_t model, action, print;
    const char *from, *steps, *title;
    const char* alert;
  } cases[] = {
      {1, 0, 0, "", "", "", "You need to provide either a range or number of steps"},
      {1, 0, 0, "2005:1", "", "", "You need to provide either a range or number of steps"},
      {1, 0, 0, "", "0", "", "Value is too Small"},
      {1, 1, 2, "", "", " ", "Need window title"},
      {1, 1, 2, "", "", "Joe's", "A window title can't hold the ' character"},
      // Without the saved regression in the copy, the last regression is refused.
      {0, 1, 0, "", "", "", "No Preceding Regression or Last Regression\nIsn't in a Form"},
  };
  for (const auto& c : cases) {
    UForecastDialogClass dialog(Space());
    dialog.Prepare();
    dialog.PopupBoxSet(u::kModelChoice, c.model);
    dialog.PopupBoxSet(u::kActionChoice, c.action);
    dialog.PopupBoxSet(u::kPrintChoice, c.print);
    dialog.SetText(u::kRangeStart, c.from);
    dialog.SetText(u::kStepsField, c.steps);
    dialog.SetText(u::kWindowField, c.title);
    ExpectRefused(dialog, c.alert, c.alert);
  }
  // Back to the start-up choices for the tests that follow.
  UForecastDialogClass reset(Space());
  reset.Prepare();
  // Model 1 is picked because entry 0 is refused in a workspace whose last regression is not
  // usable, and one step satisfies the demand for a range or a step count.
  reset.PopupBoxSet(u::kModelChoice, 1);
  reset.SetText(u::kStepsField, "1");
  Accept(reset);
}

namespace v = item::VARForecastDialog;

// The action decides which instruction is written, and with it which fields count. Each accepted
// row hands some choices on to the next dialog, but not the factor choice.
TEST_F(TimeSeriesWizards, VARForecastsWriteOneInstructionPerAction) {
  // The actions 0 to 5 give FORECAST, FORECAST with STATIC, IMPULSE, ERRORS, SIMULATE and HISTORY.
  // Factor 1 writes the matrix as CV and factor 2 as FACTOR. In row two a full range wins over the
  // 8 steps, and in the SIMULATE row the 42 characters of the title are cut to 32, ending in "ti".
  const struct {
    int16_t action, factor, print;
    const char *from, *to, *steps, *matrix, *result, *errors, *title;
    const char* text;
  } cases[] = {
      {0, 0, 0, "", "", "8", "", "VF", "VS", "", "FORECAST(MODEL=VARMOD,STEPS=8,RESULT=VF,STDERRS=VS)\n"},
      {0, 0, 1, "2005:1", "2005:12", "8", "", "", "", "", "FORECAST(MODEL=VARMOD,FROM=2005:01,TO=2005:12,PRINT)\n"},
      {1, 0, 0, "", "", "", "", "VF", "VE", "", "FORECAST(MODEL=VARMOD,RESULT=VF,STATIC,ERRORS=VE)\n"},
      // Impulse responses take steps only, never a range.
      {2, 1, 1, "2005:1", "", "24", "%SIGMA", "IMP", "", "", "IMPULSE(MODEL=VARMOD,STEPS=24,CV=%SIGMA,RESULT=IMP,PRINT)\n"},
      {3, 2, 0, "", "", "12", "XX", "", "VS", "", "ERRORS(MODEL=VARMOD,STEPS=12,FACTOR=XX,STDERRS=VS)\n"},
      {4, 0, 2, "", "2006:12", "", "", "SIMS", "", "A very long simulation window title indeed",
       "SIMULATE(MODEL=VARMOD,TO=2006:12,RESULT=SIMS,WINDOW='A very long simulation window ti')\n"},
      {5, 0, 0, "2000:1", "2004:12", "", "", "", "", "", "HISTORY(MODEL=VARMOD,FROM=2000:01,TO=2004:12)\n"},
  };
  for (const auto& c : cases) {
    VARForecastDialogClass dialog(Space());
    dialog.Prepare();
    // Checked before the row is applied: the impulse row leaves the factor at 1, and the next
    // dialog must open at 0 all the same.
    EXPECT_EQ(dialog.PopupBoxRead(v::kFactorChoice), 0) << c.text;
    dialog.PopupBoxSet(v::kActionChoice, c.action);
    dialog.PopupBoxSet(v::kFactorChoice, c.factor);
    dialog.PopupBoxSet(v::kPrintChoice, c.print);
    // Setting a pop-up from code is followed by a click, so that the enabled and visible states
    // checked below are brought up to date.
    dialog.ItemAction(v::kActionChoice);
    EXPECT_EQ(bool(dialog.itemInfo[v::kRangeStart].enabled), c.action != 2 && c.action != 3) << c.text;
    // Rows with a matrix name are the ones with a nonzero factor choice, so the name serves as the
    // expected visibility.
    EXPECT_EQ(bool(dialog.itemInfo[v::kMatrixField].visible), *c.matrix != '\0') << c.text;
    dialog.SetText(v::kRangeStart, c.from);
    dialog.SetText(v::kRangeEnd, c.to);
    dialog.SetText(v::kStepsField, c.steps);
    dialog.SetText(v::kMatrixField, c.matrix);
    dialog.SetText(v::kResultField, c.result);
    dialog.SetText(v::kErrorsField, c.errors);
    dialog.SetText(v::kWindowField, c.title);
    EXPECT_EQ(Accept(dialog), c.text);
  }
  // Drops whatever alerts the accepted rows may have left, since each refusal below must find
  // exactly one.
  TakeAlerts();
  // Row two shows that impulse responses need steps and get their own message, while a forecast
  // without steps is asked for either a range or steps. A matrix name made of a blank counts as
  // empty.
  const struct {
    bool models;
    int16_t action, factor, print;
    const char *steps, *matrix, *result, *title;
    const char* alert;
  } bad[] = {
      {false, 0, 0, 0, "8", "", "", "", "This field must not be empty"},
      {true, 2, 0, 0, "", "", "", "", "Value must be provided"},
      {true, 0, 0, 0, "", "", "", "", "You need to provide either a range or number of steps"},
      {true, 3, 1, 0, "8", " ", "", "", "This field must not be empty"},
      {true, 0, 0, 0, "8", "", "XX", "", "XX is already in use as a RECTANGULAR[REAL]"},
      // A vector of series is no target for a table of responses.
      {true, 2, 0, 0, "8", "", "SV", "", "SV is already in use as a VECTOR[SERIES[REAL]]"},
      {true, 5, 0, 2, "", "", "", "It's", "A window title can't hold the ' character"},
  };
  for (const auto& c : bad) {
    auto space = Space();
    // Index 3 is VARMOD in the list that Space builds, so a change to that order has to be
    // followed here. The workspace belongs to this row alone, and the next row has its model
    // again.
    if (!c.models) space->symbols.erase(space->symbols.begin() + 3);
    VARForecastDialogClass dialog(space);
    dialog.Prepare();
    dialog.PopupBoxSet(v::kActionChoice, c.action);
    dialog.PopupBoxSet(v::kFactorChoice, c.factor);
    dialog.PopupBoxSet(v::kPrintChoice, c.print);
    dialog.SetText(v::kStepsField, c.steps);
    dialog.SetText(v::kMatrixField, c.matrix);
    dialog.SetText(v::kResultField, c.result);
    dialog.SetText(v::kWindowField, c.title);
    ExpectRefused(dialog, c.alert, c.alert);
  }
  VARForecastDialogClass reset(Space());
  reset.Prepare();
  // The last accepted row left the HISTORY action behind. A plain forecast cannot go without a
  // range or steps, so a step count is typed before the accept.
  reset.PopupBoxSet(v::kActionChoice, 0);
  reset.PopupBoxSet(v::kPrintChoice, 0);
  reset.SetText(v::kStepsField, "1");
  Accept(reset);
}

namespace f = item::FilterDialog;

// Ten filter types share one set of fields, and the type decides which of them reach the text. As
// in the other tables, widths typed in one row are still there in the next.
TEST_F(TimeSeriesWizards, FiltersWriteTheirTypeWidthsWeightsAndEnds) {
  // Types 0 to 6 are the named filters, 7 and 8 take typed weights as lagging and centered
  // filters, and 9 removes components. The end choices 1 to 4 give ZEROS, REPEAT, RESCALE and
  // MSEREWEIGHT, and 0 writes nothing. HPDETREND and the removal leave EXTEND out even when an end
  // is chosen.
  const struct {
    int16_t type, end;
    const char *width, *by, *tuning, *weights;
    bool trend, seasonal, unitSum;
    const char* text;
  } cases[] = {
      {0, 0, "5", "", "", "", false, false, false, "FILTER(TYPE=CENTERED,WIDTH=5) X / XF\n"},
      {1, 1, "3", "3", "", "", false, false, false, "FILTER(TYPE=FLAT,WIDTH=3,BY=3,EXTEND=ZEROS) X / XF\n"},
      {2, 0, "", "", "", "", false, false, false, "FILTER(TYPE=HP) X / XF\n"},
      {3, 2, "", "", "14400", "", false, false, false, "FILTER(TYPE=HPDETREND,TUNING=14400) X / XF\n"},
      {4, 2, "13", "", "", "", false, false, false, "FILTER(TYPE=HENDERSON,WIDTH=13,EXTEND=REPEAT) X / XF\n"},
      {4, 0, "5", "", "", "", false, false, false, "FILTER(TYPE=HENDERSON,WIDTH=5) X / XF\n"},
      {5, 3, "15", "", "", "", false, false, false, "FILTER(TYPE=SPENCER,WIDTH=15,EXTEND=RESCALE) X / XF\n"},
      {5, 0, "21", "", "", "", false, false, false, "FILTER(TYPE=SPENCER,WIDTH=21) X / XF\n"},
      {6, 4, "4", "", "", "", false, false, false, "FILTER(TYPE=LAGGING,WIDTH=4,EXTEND=MSEREWEIGHT) X / XF\n"},
      // The hidden end pop-up still writes its entry for typed weights.
      {7, 1, "", "", "", "0.5, 0.25;0.25", false, false, true,
       "FILTER(TYPE=LAGGING,WEIGHTS=||0.5,0.25,0.25||,UNITSUM,EXTEND=ZEROS) X / XF\n"},
      {8, 0, "", "", "", "1e-1 +0.8 .1", false, false, false, "FILTER(TYPE=CENTERED,WEIGHTS=||0.1,0.8,0.1||) X / XF\n"},
      {9, 3, "", "", "", "", true, true, false, "FILTER(REMOVE=BOTH) X / XF\n"},
      {9, 0, "", "", "", "", true, false, false, "FILTER(REMOVE=TREND) X / XF\n"},
      {9, 0, "", "", "", "", false, true, false, "FILTER(REMOVE=SEASONAL) X / XF\n"},
  };
  for (const auto& c : cases) {
    FilterDialogClass dialog(Space());
    dialog.Prepare();
    dialog.PopupBoxSet(f::kFilterChoice, c.type);
    // The click makes the dialog show the fields of the new type; the two visibility checks below
    // depend on it.
    dialog.ItemAction(f::kFilterChoice);
    EXPECT_EQ(bool(dialog.itemInfo[f::kWeightsField].visible), *c.weights != '\0') << c.text;
    EXPECT_EQ(bool(dialog.itemInfo[f::kTrendBox].visible), c.type == 9) << c.text;
    dialog.PopupBoxSet(f::kEndChoice, c.end);
    dialog.SetText(f::kNameField, "XF");
    // Blank widths are skipped, not typed, so the remembered ones survive the later rows. The
    // checks after the loop need this: the 4 comes from the lagging row and the 3 from the flat
    // row.
    if (*c.width) dialog.SetText(f::kWidthField, c.width);
    if (*c.by) dialog.SetText(f::kByField, c.by);
    dialog.SetText(f::kTuningField, c.tuning);
    // Commas, semicolons and blanks all separate weights, and each number is written anew: "1e-1
    // +0.8 .1" becomes 0.1,0.8,0.1.
    dialog.SetText(f::kWeightsField, c.weights);
    dialog.ButtonSet(f::kTrendBox, c.trend);
    dialog.ButtonSet(f::kSeasonalBox, c.seasonal);
    dialog.ButtonSet(f::kUnitSumBox, c.unitSum);
    EXPECT_EQ(Accept(dialog), c.text);
  }
  // Type, end and widths come back.
  FilterDialogClass again(Space());
  again.Prepare();
  EXPECT_EQ(again.PopupBoxRead(f::kFilterChoice), 9);
  EXPECT_EQ(again.GetText(f::kWidthField), "4");
  EXPECT_EQ(again.GetText(f::kByField), "3");
  // The removal left the end treatment of the weights before it.
  EXPECT_EQ(again.PopupBoxRead(f::kEndChoice), 0);
}

TEST_F(TimeSeriesWizards, FiltersRefuseBadWidthsAndWeights) {
  // The three Henderson rows test both halves of the rule: 4 is even and too short, 6 is long
  // enough but even, and 3 is odd but too short. A fraction such as 1/2 is not read as a number,
  // and a lone comma between blanks gives no weights at all.
  const struct {
    int16_t type;
    const char *name, *width, *weights;
    const char* alert;
  } cases[] = {
      {5, "XF", "13", "", "Spencer MA must be width 15 or 21"},
      {4, "XF", "4", "", "Henderson MA must have odd width >= 5"},
      {4, "XF", "6", "", "Henderson MA must have odd width >= 5"},
      {4, "XF", "3", "", "Henderson MA must have odd width >= 5"},
      {0, "XF", "0", "", "Value is too Small"},
      {0, "", "5", "", "Name must be provided"},
      {9, "XF", "", "", "Choose Component(s) to Remove"},
      {7, "XF", "", "0.5,X", "Ill-Formatted Number"},
      {7, "XF", "", "1/2", "Ill-Formatted Number"},
      {8, "XF", "", " , ", "Value must be provided"},
  };
  for (const auto& c : cases) {
    FilterDialogClass dialog(Space());
    dialog.Prepare();
    dialog.PopupBoxSet(f::kFilterChoice, c.type);
    dialog.ItemAction(f::kFilterChoice);
    dialog.SetText(f::kNameField, c.name);
    // Typed even when empty, unlike in the test before, so that no remembered width stands in for
    // the one under test.
    dialog.SetText(f::kWidthField, c.width);
    dialog.SetText(f::kWeightsField, c.weights);
    ExpectRefused(dialog, c.alert, c.alert);
  }
  // One series: the dialog opens on it with the focus on the filter type.
  FilterDialogClass one(Space());
  one.Prepare();
  EXPECT_EQ(one.PopupBoxRead(f::kSeriesChoice), 0);
}

TEST(TimeSeriesWizardMenus, EachMenuRowOpensItsWizard) {
  // A null result means that the command has no wizard. This tests the lookup alone and opens no
  // dialog.
  for (int command : {cmd::kFilterWizard, cmd::kX11Wizard, cmd::kESmoothWizard, cmd::kVARForecastWizard}) EXPECT_NE(WizardFor(command), nullptr) << command;
}

// ---- the X11 settings through a live session ----

class X11Session : public TimeSeriesWizards {
 protected:
  // The recorder and the windows are in place before the session starts, so the interpreter has
  // both from its first instruction.
  void SetUp() override {
    TimeSeriesWizards::SetUp();
    output_.Attach();
    InstallInterpreterWindows(&windows_);
    session_.Start();
  }
  // Undoes SetUp in reverse. The session is shut down first because the interpreter holds a bare
  // pointer to windows_, which must not be taken away while a program could still use it.
  void TearDown() override {
    session_.Shutdown();
    InstallInterpreterWindows(nullptr);
    output_.Detach();
    TimeSeriesWizards::TearDown();
  }
  // Turns the request, which answers through a callback, into a plain call. The callback writes to
  // a local variable by reference, so the function waits for the answer before it returns. A fatal
  // assertion cannot be used in a function that returns a value, so callers test the result for
  // null themselves.
  std::shared_ptr<WizardWorkspace> Copy() {
    std::shared_ptr<WizardWorkspace> copy;
    RequestWizardWorkspace(session_, [&copy](std::shared_ptr<WizardWorkspace> space) { copy = std::move(space); });
    EXPECT_TRUE(WaitFor([&] { return copy != nullptr; }));
    return copy;
  }
  RecordedOutput output_;
  ConsoleInterpreterWindows windows_;
  // Declared last and therefore destroyed first, before the windows and the recorder that it works
  // with.
  Session session_;
};

TEST_F(X11Session, TheWizardOpensOnTheLastRunsSettingsUntilTheReset) {
  // Allocates 120 entries, ten full years, and a sine that takes 12 entries for a cycle (12 times
  // 0.5236 is about 6.283), so X11 has a seasonal pattern to work on.
  session_.Run("CALENDAR(M) 1990:1\nALLOCATE 1999:12\nSET X = 100+10*SIN(T*0.5236)+0.1*T\n"
               "X11(PRINT=NONE,GRADUATE,LOWER=1.2,UPPER=2.8,EASTER=21) X\n",
               "x11.zpf");
  // Programs run apart from the test, so the workspace is not asked for until nothing is pending;
  // an earlier copy could miss the settings of the run.
  ASSERT_TRUE(WaitFor([&] { return session_.Pending() == 0; }));
  std::shared_ptr<WizardWorkspace> copy = Copy();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->x11.easter, 21);
  {
    X11DialogClass dialog(copy);
    dialog.Prepare();
    EXPECT_EQ(dialog.GetText(x::kLowerField), " 1.2");
    EXPECT_EQ(dialog.GetText(x::kUpperField), " 2.8");
    // The limits and the Easter value come from the run, but MULT and NONE are the choices
    // remembered by the dialogs, which the earlier tests put back to their start-up state.
    EXPECT_EQ(Accept(dialog), "X11(MODE=MULT,PRINT=NONE,LOWER=1.2,UPPER=2.8,EASTER=21) X\n");
  }
  // The reset is waited for like a program. The old copy would still hold the settings of the run,
  // so a new one is fetched before the next dialog opens.
  session_.Reinitialize();
  ASSERT_TRUE(WaitFor([&] { return session_.Pending() == 0; }));
  copy = Copy();
  ASSERT_NE(copy, nullptr);
  X11DialogClass after(copy);
  after.Prepare();
  EXPECT_EQ(after.ButtonRead(x::kGraduateBox), 0);
  EXPECT_EQ(after.ButtonRead(x::kEasterBox), 0);
  EXPECT_EQ(after.GetText(x::kUpperField), " 0.0");
}

// Every text the tests expect runs as a program, with no error.
TEST(TimeSeriesWizardTexts, RunInABatchRunWithoutAnError) {
  // The instructions below are literal copies, not taken from the tables, so a changed text must
  // be changed in both places. Some differ from the tables: the UFORECAST lines name EQ2, and the
  // static VAR forecast and the simulation are given a full range.
  std::ostringstream out;
  {
    // The order matters. Y is built from X, the two regressions define EQ1 and EQ2 before a
    // forecast uses them, and UFORECAST(STEPS=4) relies on the regression before it. The VAR is
    // set up and estimated before its forecasts, and XX is computed from %SIGMA before ERRORS
    // takes it as a factor. The seed makes the random parts the same in each run.
    out << "CALENDAR(M) 1990:1\nALLOCATE 2005:12\nSEED 17\nSET X = 100+10*SIN(T*0.5236)+0.1*T+%RAN(1.0)\n"
        << "SET Y = 50+0.5*X{1}+%RAN(1.0)\n"
        // X11
        << "X11(MODE=MULT,PRINT=NONE,NOGRADUATE) X\n"
        << "X11(MODE=MULT,PRINT=NONE,LOWER=1.2,UPPER=2.8,EASTER=21) X\n"
        << "X11(MODE=ADDITIVE,PRINT=STANDARD,FACTORS=SF,ADJUSTED=SA,LOWER=1.2,UPPER=2.8,TRADEDAY=APPLY,EASTER=21,"
           "LABORDAY=8,$\n THANKSGIVING=-1,CRITICAL=3.5) X\n"
        << "X11(MODE=LOGADD,PRINT=FULL,PREFACTOR=X,LOWER=1.2,UPPER=2.8,EASTER=21) X\n"
        << "X11(MODE=PSEUDOADD,PRINT=SHORT,LOWER=1.2,UPPER=2.8,EASTER=21) X\n"
        // ESMOOTH
        << "ESMOOTH(ALPHA=0.9) X\n"
        << "ESMOOTH(TREND=LINEAR,SEASONAL=ADDITIVE,ESTIMATE,CONSTRAIN,SMOOTHED=SM,FORECAST=FC,STEPS=8) X\n"
        << "ESMOOTH(TREND=EXPONENTIAL,SEASONAL=MULTIPLICATIVE,ALPHA=0.5,GAMMA=0.2,DELTA=0.3,INITIAL=START,FACTORS=SF) "
           "$\n X\n"
        << "ESMOOTH(TREND=SELECT,CONSTRAIN) X\n"
        << "ESMOOTH(TREND=LINEAR,ALPHA=1,GAMMA=0.1) X\n"
        // UFORECAST
        << "LINREG(DEFINE=EQ1) Y 1990:2 2004:12\n# CONSTANT X{1}\n"
        << "LINREG(DEFINE=EQ2) Y 1990:2 2004:12\n# CONSTANT Y{1}\n"
        << "UFORECAST(STEPS=12,EQUATION=EQ2,STDERRS=SE) F\n"
        << "UFORECAST(FROM=2005:01,TO=2005:12,EQUATION=EQ2,PRINT) F\n"
        << "UFORECAST(EQUATION=EQ2,STATIC,ERRORS=FE) F\n"
        << "UFORECAST(EQUATION=EQ2,SIMULATE,WINDOW='Sim one') S\n"
        << "UFORECAST(TO=2004:12,EQUATION=EQ2,BOOTSTRAP)\n"
        << "UFORECAST(STEPS=4) F\n"
        // VAR forecasts
        << "SYSTEM(MODEL=VARMOD)\nVARIABLES X Y\nLAGS 1 2\nDET CONSTANT\nEND(SYSTEM)\n"
        << "ZEZOROTE(NOPRINT) 1990:3 2004:12\n"
        << "COMPUTE XX = %DECOMP(%SIGMA)\n"
        << "FORECAST(MODEL=VARMOD,STEPS=8,RESULT=VF,STDERRS=VS)\n"
        << "FORECAST(MODEL=VARMOD,FROM=2005:01,TO=2005:12,PRINT)\n"
        << "FORECAST(MODEL=VARMOD,FROM=1995:01,TO=2004:12,RESULT=VF,STATIC,ERRORS=VE)\n"
        << "IMPULSE(MODEL=VARMOD,STEPS=24,CV=%SIGMA,RESULT=IMP,PRINT)\n"
        << "ERRORS(MODEL=VARMOD,STEPS=12,FACTOR=XX,STDERRS=VS)\n"
        << "SIMULATE(MODEL=VARMOD,FROM=2005:01,TO=2006:12,RESULT=SIMS,WINDOW='A very long simulation window ti')\n"
        << "HISTORY(MODEL=VARMOD,FROM=2000:01,TO=2004:12)\n"
        // FILTER
        << "FILTER(TYPE=CENTERED,WIDTH=5) X / XF\n"
        << "FILTER(TYPE=FLAT,WIDTH=3,BY=3,EXTEND=ZEROS) X / XF\n"
        << "FILTER(TYPE=HP) X / XF\n"
        << "FILTER(TYPE=HPDETREND,TUNING=14400) X / XF\n"
        << "FILTER(TYPE=HENDERSON,WIDTH=13,EXTEND=REPEAT) X / XF\n"
        << "FILTER(TYPE=HENDERSON,WIDTH=5) X / XF\n"
        << "FILTER(TYPE=SPENCER,WIDTH=15,EXTEND=RESCALE) X / XF\n"
        << "FILTER(TYPE=SPENCER,WIDTH=21) X / XF\n"
        << "FILTER(TYPE=LAGGING,WIDTH=4,EXTEND=MSEREWEIGHT) X / XF\n"
        << "FILTER(TYPE=LAGGING,WEIGHTS=||0.5,0.25,0.25||,UNITSUM,EXTEND=ZEROS) X / XF\n"
        << "FILTER(TYPE=CENTERED,WEIGHTS=||0.1,0.8,0.1||) X / XF\n"
        << "FILTER(REMOVE=BOTH) X / XF\n"
        << "FILTER(REMOVE=TREND) X / XF\n"
        << "FILTER(REMOVE=SEASONAL) X / XF\n";
  }
  const BatchRun run = RunInBatch("timeseries_wizard_texts", out.str());
  // Stops here on a bad status and prints the listing, which shows how far the program came.
  ASSERT_EQ(run.status, 0) << run.listing;
  // The last instruction must appear in the listing, so a program that ended early cannot pass
  // merely because it shows no error.
  EXPECT_NE(run.listing.find("FILTER(REMOVE=SEASONAL) X / XF"), std::string::npos) << run.listing;
  // Errors are looked for by the ## mark in the listing, in addition to the status tested above.
  EXPECT_EQ(run.listing.find("##"), std::string::npos) << run.listing;
}

}  // namespace
}  // namespace zota::testing
