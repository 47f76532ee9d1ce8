// The ARIMA, VAR, GARCH and equation wizards driven by their items over a workspace copy:
// the text each writes, its refusals (the dialog kept open, nothing written), and a batch
// run of the texts.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QTabWidget>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "gui/framework/menu_table.h"
#include "gui/dialogs/dialog_items.h"
#include "gui/dialogs/stepper.h"
#include "gui/shell/shell_runner.h"
#include "gui/shell/zota_text_document.h"
#include "gui/wizards/ts_wizards.h"
#include "gui/wizards/wizards.h"
#include "gui_test.h"
#include "wizard_window.h"
#include "language/tables/token_codes.h"
#include "tests/test_paths.h"

namespace zota::testing {
namespace {

using S = QsciScintillaBase;
using Doc = ZOTATextDocument;

namespace bj = item::BoxJenkDialog;
namespace vd = item::VARDialog;
namespace gu = item::GARCHUVDialog;
namespace gm = item::GARCHMVDialog;
namespace eq = item::EquationDialog;

// Dialogs are opened over a workspace that Space() builds, filled through their items and then
// accepted. Expect compares the text written and stores the expected one in Written(), while
// Refused demands one alert, an open dialog and an empty document. WizardMemory carries choices
// from one dialog to the next, so the order of dialogs within a test matters, and some tests read
// choices left by the test before them. The last test creates series of the same names, runs the
// collected texts in a separate batch process and searches its listing, so it needs the earlier
// tests to have run in the same process.
const char* const kSeries[] = {"Y", "X1", "X2", "GDP", "M1", "R"};

// Returns a new workspace at each call, so what one dialog does to its copy can't reach the next.
// What passes between dialogs goes through WizardMemory instead.
std::shared_ptr<WizardWorkspace> Space() {
  auto w = std::make_shared<WizardWorkspace>();
  w->calendar.dateClass = kCalendarPerYear;
  w->calendar.periods = 4;
  w->calendar.startYear = 1960;
  w->calendar.startPeriod = 1;
  // Entry 200 is 2009:4, as 50 years of 4 quarters start at 1960:1. The batch program allocates to
  // the same quarter.
  w->standardEnd = 200;
  for (const char* name : kSeries) {
    w->series.emplace_back(name);
    // Each name goes in twice: its place in series is the position a popup takes, and its symbol
    // entry carries the type and size, here one column of 200.
    w->symbols.push_back({name, kSymbolVariable, WizardDialogClass::kSeriesType, "SERIES[REAL]", 200, 1});
  }
  // XX is a 3 by 4 matrix entered among the symbols alone, so it has no popup position. The
  // refusal cases type it as a new name to get "XX is already in use".
  w->symbols.push_back({"XX", kSymbolVariable, 30, "RECTANGULAR[REAL]", 3, 4});
  return w;
}

// Gives the popup position of a series, which equals its place in kSeries because Space() adds the
// names in that order: "X2" gives 2. An unknown name gives -1, the value the refusal tables use
// for no series chosen.
short SeriesAt(const char* name) {
  for (short i = 0; i < short(std::size(kSeries)); ++i) {
    if (std::string(kSeries[i]) == name) return i;
  }
  return -1;
}

// Every text these tests expect, run as one program at the end.
std::vector<std::string>& Written() {
  // The static lives as long as the process, so the texts outlast the fixture object that gtest
  // makes anew for each test.
  static std::vector<std::string> texts;
  return texts;
}

class TSWizardTest : public WizardWindow {
 protected:
  void SetUp() override {
    WizardWindow::SetUp();
    // Of the shared choices the series list alone is emptied here. The distribution and the robust
    // box, for instance, pass from the univariate GARCH test to the multivariate one.
    WizardMemory<SharedWizardChoices>().seriesList.clear();
  }
  // Accepted with the text expected, which joins the batch run.
  void Expect(EDialog& dialog, const std::string& text, const std::string& what) {
    EXPECT_EQ(Accept(dialog), text) << what;
    // The expected text is stored, not the one produced, and EXPECT_EQ doesn't stop the function.
    // The batch run thus gets the intended program even when the comparison fails.
    Written().push_back(text);
  }
  // Kept open with one alert starting with the text, nothing written.
  void Refused(EDialog& dialog, const char* alert, const std::string& what) {
    EXPECT_EQ(Accept(dialog), "(kept open)") << what;
    const QStringList alerts = TakeAlerts();
    // The assertion guards alerts[0] below. It leaves this helper alone, so a caller's loop goes
    // on with its next case.
    ASSERT_EQ(alerts.size(), 1) << what;
    // Compares the start of the alert, so an empty string in a table matches whatever the alert
    // says. Such a case checks just that one alert came and that nothing was written.
    EXPECT_TRUE(alerts[0].startsWith(alert)) << what << ": " << alerts[0].toStdString();
    EXPECT_EQ(d->CopyRange(0, d->SelectEOF()), "") << what;
  }
  static void Step(EDialog& dialog, short stepper, int direction) {
    // The item has to be an EStepper, since qobject_cast yields null for a widget of another
    // class.
    qobject_cast<EStepper*>(dialog.Reference(stepper))->Step(direction);
  }
};

TEST_F(TSWizardTest, ArimaWritesTransferInputsAsCardsInTheOrderAdded) {
  // The card puts the second number before the first: X1 with 0, 1, 2 is written as "# X1 1 0 2",
  // and X2 with 1, 0, 0 as "# X2 0 1 0".
  std::vector<BJTRANSFERITEM> offered = {{"X1", 0, 1, 2}, {"R", 1, 1, 1}, {"X2", 1, 0, 0}};
  BoxJenkDialogClass dialog(Space());
  dialog.Prepare();
  {
    // The ARMA page's column heads stand right over their fields, not in a band of their own.
    dialog.Window()->show();
    dialog.Window()->findChild<QTabWidget*>()->setCurrentIndex(1);
    // Qt settles a layout while events are processed, and a page that isn't current may not be
    // laid out yet. The page is therefore made current and the events run before a geometry is
    // read.
    QCoreApplication::processEvents();
    const QWidget* head = dialog.Window()->findChild<QWidget*>(QStringLiteral("countsLabel"));
    const QWidget* field = dialog.Window()->findChild<QWidget*>(QStringLiteral("arCount"));
    const QWidget* lags = dialog.Window()->findChild<QWidget*>(QStringLiteral("lagsLabel"));
    const QWidget* lagsField = dialog.Window()->findChild<QWidget*>(QStringLiteral("arLags"));
    // The gap between head and field must be less than the head's own height. geometry() is
    // relative to the parent widget, so the comparison has meaning only while both share a parent.
    EXPECT_LT(field->geometry().top() - head->geometry().bottom(), head->height());
    EXPECT_EQ(lags->geometry().left(), lagsField->geometry().left());
    dialog.Window()->findChild<QTabWidget*>()->setCurrentIndex(0);
  }
  size_t next = 0;
  // Takes the place of the input's own dialog: every press of Add calls it and gets the next
  // record, and true means the record was accepted. With three records on offer, Add may be
  // pressed three times at most.
  dialog.getTransfer = [&](BJTRANSFERITEM& record) {
    record = offered[next++];
    return true;
  };
  dialog.PopupBoxSet(bj::kSeriesChoice, SeriesAt("Y"));
  dialog.ItemAction(bj::kDiffOne);
  dialog.ItemAction(bj::kConstConst);
  dialog.ItemAction(bj::kMethodMaxl);
  // The inputs' items show on their page only, by the input kind.
  EXPECT_FALSE(dialog.itemInfo[bj::kRegressorsField].visible);
  dialog.FolderSwitch(bj::kFolders, 2);
  dialog.ItemAction(bj::kInputTransfer);
  EXPECT_TRUE(dialog.itemInfo[bj::kTransferList].visible);
  EXPECT_FALSE(dialog.itemInfo[bj::kRegressorsField].visible);
  dialog.ButtonSet(bj::kApplyBox, TRUE);
  dialog.SetText(bj::kArCount, "1");
  dialog.SetText(bj::kSmaCount, "1");
  for (int k = 0; k < 3; ++k) dialog.ItemAction(bj::kAddButton);
  // The second input dropped: the others keep their order.
  dialog.transfers.items[1].mark.flags |= ELISTMARK::kSelected;
  dialog.transfers.selectedCount = 1;
  dialog.ItemAction(bj::kDropButton);
  ASSERT_EQ(dialog.transfers.count, 2);
  // INPUTS=2 is the number of inputs left after the drop, and one card follows for each.
  Expect(dialog, "BOXJENK(DIFFS=1,INPUTS=2,MAXL,APPLYDIFFS,CONST,AR=1,SMA=1) Y\n# X1 1 0 2\n# X2 0 1 0\n",
         "transfer inputs");
  // The series and choices come back at the next opening.
  BoxJenkDialogClass again(Space());
  again.Prepare();
  EXPECT_EQ(again.PopupBoxRead(bj::kSeriesChoice), SeriesAt("Y"));
  EXPECT_EQ(again.diff, 1);
  EXPECT_EQ(again.est, 1);
  EXPECT_EQ(again.GetText(bj::kSmaCount), "1");
}

TEST_F(TSWizardTest, ATransferInputTakesItsOrdersNeverBelowZero) {
  namespace tt = item::BJTransferDialog;
  BJTRANSFERITEM record;
  BJTransferDialogClass dialog(Space(), &record);
  dialog.Prepare();
  EXPECT_EQ(dialog.GetText(tt::kSField), "0");
  Step(dialog, tt::kSStepper, -1);
  EXPECT_EQ(dialog.GetText(tt::kSField), "0");
  Step(dialog, tt::kRStepper, 1);
  Step(dialog, tt::kRStepper, 1);
  // A step up from an empty field gives 0, not 1, so the delay ends at 0 although it was stepped
  // once.
  dialog.SetText(tt::kBField, "");
  Step(dialog, tt::kBStepper, 1);
  EXPECT_EQ(dialog.GetText(tt::kBField), "0");
  Refused(dialog, "Please Select a Series", "no series");
  dialog.PopupBoxSet(tt::kSeriesChoice, SeriesAt("X2"));
  // A negative order can be typed though the stepper stops at 0, so it has to be caught on OK. The
  // alert's wording is left open here.
  dialog.SetText(tt::kSField, "-1");
  EXPECT_EQ(Accept(dialog), "(kept open)");
  EXPECT_EQ(TakeAlerts().size(), 1);
  dialog.SetText(tt::kSField, "3");
  // The result goes into the record given to the constructor instead of a text, so item 1 is
  // pressed directly and the record is read afterwards. S is the 3 typed, R is 0 stepped up twice,
  // and B is the 0 from the empty field.
  dialog.ItemAction(1);
  ASSERT_TRUE(dialog.Stopped());
  EXPECT_EQ(record.series, "X2");
  EXPECT_EQ(record.s, 3);
  EXPECT_EQ(record.r, 2);
  EXPECT_EQ(record.b, 0);
}

// The table varies one dialog's choices and shows how they combine. Maximum likelihood with
// regressors gives GLS when the apply box is on, and MAXL,REGRESSORS when it is off. Without
// regressors it stays MAXL. Lag lists are expanded, so "1 TO 3 6" becomes ||1,2,3,6||, and names
// typed in lower case are written as the workspace spells them.
TEST_F(TSWizardTest, ArimaOptionsFollowTheInputKindEstimationAndLagLists) {
  const struct {
    int16_t diff, est, input;
    LOGICAL apply;
    const char *regressors, *arLags, *maLags;
    const char* text;
  } cases[] = {
      {0, 1, 1, TRUE, "", "", "", "BOXJENK(MAXL,CONST) Y\n"},
      {0, 1, 1, TRUE, "constant x1", "", "", "BOXJENK(GLS,CONST) Y\n# Constant X1\n"},
      {0, 1, 1, FALSE, "CONSTANT X1{0 TO 2}", "", "", "BOXJENK(MAXL,REGRESSORS,CONST) Y\n# Constant X1{0 to 2}\n"},
      {1, 0, 1, TRUE, "X1", "1 4", "", "BOXJENK(DIFFS=1,REGRESSORS,CONST,AR=||1,4||) Y\n# X1\n"},
      // The lags of one series are gathered where it first appears.
      {0, 0, 1, TRUE, "x1 constant x1{1 to 2}", "", "",
       "BOXJENK(REGRESSORS,CONST) Y\n# X1{0 to 2} Constant\n"},
      {4, 0, 0, TRUE, "", "1 TO 3 6", "2", "BOXJENK(DIFFS=1,SDIFFS=1,CONST,AR=||1,2,3,6||,MA=||2||) Y\n"},
  };
  for (const auto& c : cases) {
    BoxJenkDialogClass dialog(Space());
    dialog.Prepare();
    dialog.PopupBoxSet(bj::kSeriesChoice, SeriesAt("Y"));
    // The choices are reached by adding to the first item of a group, so the items of a group must
    // keep consecutive numbers in this order. A diff of 4 stands for one regular and one seasonal
    // difference.
    dialog.ItemAction(short(bj::kDiffNone + c.diff));
    dialog.ItemAction(short(bj::kMethodPlain + c.est));
    dialog.ItemAction(short(bj::kInputTransfer + c.input));
    dialog.ItemAction(bj::kConstConst);
    dialog.ButtonSet(bj::kApplyBox, c.apply);
    // Clear comes before the fields are filled, so it can't wipe what the case types.
    dialog.ItemAction(bj::kClearButton);
    dialog.SetText(bj::kRegressorsField, c.regressors);
    dialog.SetText(bj::kArLags, c.arLags);
    dialog.SetText(bj::kMaLags, c.maLags);
    Expect(dialog, c.text, c.text);
  }
  // The preset: maximum likelihood, no constant, the box on.
  BoxJenkDialogClass dialog(Space());
  dialog.Prepare();
  dialog.ItemAction(bj::kPresetButton);
  // The last case above left est at 0 and that choice comes back on opening, so the 1 found here
  // is the preset's work.
  EXPECT_EQ(dialog.est, 1);
  EXPECT_EQ(dialog.constant, 0);
  EXPECT_TRUE(dialog.ButtonRead(bj::kApplyBox));
  // The count steppers never go below 0; an empty field steps to 0.
  dialog.SetText(bj::kArCount, "0");
  Step(dialog, bj::kArStepper, -1);
  EXPECT_EQ(dialog.GetText(bj::kArCount), "0");
  Step(dialog, bj::kArStepper, 1);
  EXPECT_EQ(dialog.GetText(bj::kArCount), "1");
  dialog.SetText(bj::kMaCount, "");
  Step(dialog, bj::kMaStepper, 1);
  EXPECT_EQ(dialog.GetText(bj::kMaCount), "0");
}

// Each case spoils one item of an otherwise acceptable dialog, so the single alert can be tied to
// that item. Only the first case leaves the series unchosen.
TEST_F(TSWizardTest, ArimaRefusals) {
  const struct {
    short series;
    short item;
    const char *value, *alert;
  } cases[] = {
      {-1, bj::kArCount, "0", "Please Select a Series"},
      {0, bj::kArCount, "-1", ""},
      {0, bj::kArLags, "1 TO", "TO triple not finished"},
      {0, bj::kSarLags, "TO 4", "Improperly positioned TO"},
      {0, bj::kSmaLags, "5 TO 1", "Invalid range 5 TO 1: the end is before the start"},
      {0, bj::kMaLags, "A", "Need numbers or 'TO' separated by spaces"},
      {0, bj::kRegressorsField, "X1{1 2", "{ is Never Closed"},
      {0, bj::kRegressorsField, "NOSUCH", "Identifier NOSUCH Isn't Recognizable"},
      {0, bj::kDefineField, "XX", "XX is already in use"},
  };
  for (const auto& c : cases) {
    BoxJenkDialogClass dialog(Space());
    dialog.Prepare();
    // Setting -1 also clears a series that an earlier accepted dialog left as the remembered
    // choice.
    dialog.PopupBoxSet(bj::kSeriesChoice, c.series);
    dialog.ItemAction(bj::kInputRegressors);
    dialog.SetText(c.item, c.value);
    Refused(dialog, c.alert, c.value);
  }
}

// A single lag count above 1 becomes a range, so "4" is written LAGS 1 TO 4, while "1" and a list
// such as "1 2 4" stay as typed and an empty field writes no LAGS line. DET is written even when
// its list is empty. Action 0 adds ZEZOROTE after the block, and kind 1 adds the SPECIFY line.
TEST_F(TSWizardTest, VarWritesTheSystemBlockAndItsZezorotion) {
  const struct {
    const char *model, *variables, *lags, *det;
    int16_t action, kind, decay;
    const char *mean, *decayParm;
    const char* text;
  } cases[] = {
      {"", "GDP M1 R", "4", "CONSTANT", 0, 0, 0, "1", "0.5",
       "SYSTEM\nVARIABLES GDP M1 R\nLAGS 1 TO 4\nDET Constant\nEND(SYSTEM)\nZEZOROTE\n"},
      {"VM", "GDP M1", "1 2 4", "", 1, 0, 0, "1", "0.5",
       "SYSTEM(MODEL=VM)\nVARIABLES GDP M1\nLAGS 1 2 4\nDET\nEND(SYSTEM)\n"},
      {"", "GDP", "1", "CONSTANT", 1, 1, 0, "1", "0.5",
       "SYSTEM\nVARIABLES GDP\nLAGS 1\nDET Constant\nSPECIFY(TIGHT=0.15) 1\nEND(SYSTEM)\n"},
      {"", "GDP M1", "", "CONSTANT", 1, 1, 1, "0.9", "2",
       "SYSTEM\nVARIABLES GDP M1\nDET Constant\nSPECIFY(TIGHT=0.15,MEAN=0.9,LAGTYPE=HARMONIC,DECAY=2) 1\n"
       "END(SYSTEM)\n"},
  };
  for (const auto& c : cases) {
    VARDialogClass dialog(Space());
    dialog.Prepare();
    dialog.SetText(vd::kModelField, c.model);
    dialog.SetText(vd::kVariablesField, c.variables);
    dialog.SetText(vd::kLagsField, c.lags);
    dialog.SetText(vd::kDetField, c.det);
    dialog.PopupBoxSet(vd::kActionChoice, c.action);
    dialog.PopupBoxSet(vd::kKindChoice, c.kind);
    dialog.PopupBoxSet(vd::kDecayChoice, c.decay);
    // The action of a changed choice is run by hand before visibility is read. This one call has
    // to bring the items of all three choices up to date, as the next two checks depend on action,
    // kind and decay.
    dialog.ItemAction(vd::kKindChoice);
    EXPECT_EQ(bool(dialog.itemInfo[vd::kRangeStart].visible), c.action == 0) << c.text;
    EXPECT_EQ(bool(dialog.itemInfo[vd::kDecayParmField].visible), c.kind == 1 && c.decay != 0) << c.text;
    // Both fields are filled even where they are hidden or don't apply. The 0.5 in the first three
    // cases must leave no trace in the text, and a mean of 1 writes no MEAN option, while 0.9
    // does.
    dialog.SetText(vd::kMeanField, c.mean);
    dialog.SetText(vd::kDecayParmField, c.decayParm);
    Expect(dialog, c.text, c.text);
  }
  // The variables come back for the next multivariate wizard.
  EXPECT_EQ(WizardMemory<SharedWizardChoices>().seriesList, (std::vector<std::string>{"GDP", "M1"}));
  VARDialogClass again(Space());
  again.Prepare();
  EXPECT_EQ(again.GetText(vd::kVariablesField), "GDP M1 ");
  // Refusals; geometric decay takes at most 1.
  const struct {
    const char *variables, *lags;
    int16_t decay;
    const char* alert;
  } refused[] = {
      {"", "4", 0, "You need at least one endogenous variable"},
      {"GDP NOSUCH", "4", 0, "Identifier NOSUCH Isn't Recognizable"},
      {"GDP", "1 TO", 0, "TO triple not finished"},
      {"GDP", "4", 2, "Value is too Large"},
  };
  for (const auto& r : refused) {
    VARDialogClass dialog(Space());
    dialog.Prepare();
    dialog.SetText(vd::kVariablesField, r.variables);
    dialog.SetText(vd::kLagsField, r.lags);
    // Decay counts under kind 1, so that kind is set for the one case that tests it. The same
    // parameter 2 was accepted for harmonic decay above and is too large for decay 2.
    dialog.PopupBoxSet(vd::kKindChoice, r.decay == 0 ? 0 : 1);
    dialog.PopupBoxSet(vd::kDecayChoice, r.decay);
    dialog.SetText(vd::kDecayParmField, "2");
    Refused(dialog, r.alert, r.alert);
  }
}

TEST_F(TSWizardTest, GarchMeanModelAndOptions) {
  // The first opening: P 1, Q 1, 200 iterations, printing on, CONSTANT as the mean.
  {
    GARCHUVDialogClass dialog(Space());
    dialog.Prepare();
    EXPECT_EQ(dialog.GetText(gu::kPField), "1");
    EXPECT_EQ(dialog.GetText(gu::kQField), "1");
    EXPECT_EQ(dialog.GetText(gu::kItersField), "200");
    EXPECT_EQ(dialog.GetText(gu::kPitersField), "10");
    EXPECT_EQ(dialog.GetText(gu::kMeanField), "CONSTANT");
    EXPECT_TRUE(dialog.ButtonRead(gu::kPrintBox));
    // Q stops at 1, unlike the ARIMA counts, which go down to 0. A typed 0 is refused further
    // below.
    Step(dialog, gu::kQStepper, -1);
    EXPECT_EQ(dialog.GetText(gu::kQField), "1");
  }
  const struct {
    const char *mean, *shift;
    int16_t model, distrib;
    LOGICAL robust;
    const char *lags, *iters;
    const char* text;
  } cases[] = {
      {"CONSTANT", "", 0, 0, FALSE, "0", "200", "GARCH(P=1,Q=1) / Y\n"},
      {"", "", 0, 0, FALSE, "0", "200", "GARCH(P=1,Q=1,NOMEAN) / Y\n"},
      {"CONSTANT X1", "X2", 0, 0, FALSE, "0", "200",
       "GARCH(P=1,Q=1,XREGRESSORS,REGRESSORS) / Y\n# Constant X1\n# X2\n"},
      {"CONSTANT", "", 1, 1, TRUE, "0", "300", "GARCH(P=1,Q=1,EXP,ASYMMETRIC,DIST=T,ROBUST,ITERS=300) / Y\n"},
      {"CONSTANT", "", 2, 2, TRUE, "4", "200", "GARCH(P=1,Q=1,EXP,DIST=GED,ROBUST,LAGS=4,LWINDOW=NEWEY) / Y\n"},
  };
  // Values equal to the defaults write nothing: 200 iterations, 0 lags, a mean of CONSTANT alone.
  // An empty mean writes NOMEAN. With further regressors in the mean and a shift, XREGRESSORS is
  // named first among the options, yet the mean's card comes before the shift's.
  for (const auto& c : cases) {
    GARCHUVDialogClass dialog(Space());
    dialog.Prepare();
    dialog.PopupBoxSet(gu::kSeriesChoice, SeriesAt("Y"));
    dialog.SetText(gu::kMeanField, c.mean);
    dialog.SetText(gu::kShiftField, c.shift);
    dialog.PopupBoxSet(gu::kModelChoice, c.model);
    dialog.PopupBoxSet(gu::kDistribChoice, c.distrib);
    dialog.ButtonSet(gu::kRobustBox, c.robust);
    // The window is chosen in every case but written only in the one with 4 lags, so with 0 lags
    // it must be dropped without a word.
    dialog.PopupBoxSet(gu::kWindowChoice, 1);
    dialog.SetText(gu::kLagsField, c.lags);
    dialog.SetText(gu::kItersField, c.iters);
    // An empty shape adds no option, with the T and GED distributions too.
    dialog.SetText(gu::kShapeField, "");
    Expect(dialog, c.text, c.text);
  }
  // The mean model is remembered as constant only, empty or other (other opens as constant).
  GARCHUVDialogClass again(Space());
  again.Prepare();
  EXPECT_EQ(again.GetText(gu::kMeanField), "CONSTANT");
  // Refusals.
  const struct {
    short series;
    short item;
    const char *value, *alert;
  } refused[] = {
      {-1, gu::kQField, "1", "Please Select a Series"},
      {0, gu::kQField, "0", ""},
      {0, gu::kMeanField, "CONSTANT NOSUCH", "Identifier NOSUCH Isn't Recognizable"},
      {0, gu::kItersField, "", ""},
  };
  for (const auto& r : refused) {
    GARCHUVDialogClass dialog(Space());
    dialog.Prepare();
    dialog.PopupBoxSet(gu::kSeriesChoice, r.series);
    dialog.SetText(r.item, r.value);
    Refused(dialog, r.alert, r.value);
  }
}

TEST_F(TSWizardTest, MultivariateGarchModelsAndTargets) {
  // The univariate wizard's last choices (GED, robust) are shared: set them back here.
  GARCHMVDialogClass dialog(Space());
  dialog.Prepare();
  // This check and the next need the univariate test to have run before in the same process, since
  // its last accepted dialog chose GED and robust.
  EXPECT_EQ(dialog.PopupBoxRead(gm::kDistribChoice), 2);
  EXPECT_TRUE(dialog.ButtonRead(gm::kRobustBox));
  dialog.PopupBoxSet(gm::kDistribChoice, 0);
  dialog.ButtonSet(gm::kRobustBox, FALSE);
  dialog.SetText(gm::kVariablesField, "X1 X2");
  dialog.PopupBoxSet(gm::kModelChoice, 3);  // DCC takes univariate variances
  dialog.ItemAction(gm::kModelChoice);
  EXPECT_TRUE(dialog.itemInfo[gm::kVarianceChoice].visible);
  EXPECT_TRUE(dialog.itemInfo[gm::kIntegratedChoice].enabled);
  dialog.PopupBoxSet(gm::kVarianceChoice, 1);
  dialog.SetText(gm::kRvectorsField, "RV");
  dialog.SetText(gm::kHmatricesField, "HH");
  dialog.SetText(gm::kStdresidsField, "SR");
  dialog.PopupBoxSet(gm::kFactorChoice, 1);
  Expect(dialog,
         "GARCH(P=1,Q=1,MV=DCC,VARIANCES=VARMA,RVECTORS=RV,HMATRICES=HH,STDRESIDS=SR,FACTORBY=EIGEN) / X1 X2\n",
         "DCC");
  EXPECT_EQ(WizardMemory<SharedWizardChoices>().seriesList, (std::vector<std::string>{"X1", "X2"}));
  // EWMA takes no univariate variances: the integrated choice goes back to No.
  GARCHMVDialogClass ewma(Space());
  ewma.Prepare();
  EXPECT_EQ(ewma.GetText(gm::kVariablesField), "X1 X2 ");
  // The choice is set to 1 before the model changes. Otherwise the 0 read below would prove
  // nothing about the reset.
  ewma.PopupBoxSet(gm::kIntegratedChoice, 1);
  ewma.PopupBoxSet(gm::kModelChoice, 10);
  ewma.ItemAction(gm::kModelChoice);
  EXPECT_FALSE(ewma.itemInfo[gm::kIntegratedChoice].enabled);
  EXPECT_EQ(ewma.PopupBoxRead(gm::kIntegratedChoice), 0);
  // Emptying the field keeps STDRESIDS out of the text whatever the opening brought back.
  ewma.SetText(gm::kStdresidsField, "");
  Expect(ewma, "GARCH(P=1,Q=1,MV=EWMA) / X1 X2\n", "EWMA");
  GARCHMVDialogClass none(Space());
  none.Prepare();
  none.SetText(gm::kVariablesField, "");
  Refused(none, "You need at least one variable", "no variables");
  GARCHMVDialogClass taken(Space());
  taken.Prepare();
  // No variables are typed here: X1 and X2 come back from the accepted EWMA dialog, as the refused
  // one in between stored nothing. The matrix name is then the one thing left to refuse.
  taken.SetText(gm::kHmatricesField, "XX");
  Refused(taken, "XX is already in use", "a matrix's name");
}

// Cancel checks nothing, and a remembered series the workspace no longer holds is left out
// on opening, without a word.
TEST_F(TSWizardTest, VariableListsAreCheckedOnOKOnly) {
  GARCHMVDialogClass cancelled(Space());
  cancelled.Prepare();
  cancelled.SetText(gm::kVariablesField, "NOSUCH");
  // Changing the model with an unknown variable in the field must raise no alert either.
  cancelled.ItemAction(gm::kModelChoice);
  cancelled.ItemAction(cancelled.CancelID());
  EXPECT_FALSE(cancelled.accepted);
  EXPECT_TRUE(TakeAlerts().isEmpty());
  // LRM isn't among the series of Space(), so both wizards below must open with X1 alone.
  WizardMemory<SharedWizardChoices>().seriesList = {"LRM", "X1"};
  GARCHMVDialogClass garch(Space());
  garch.Prepare();
  EXPECT_EQ(garch.GetText(gm::kVariablesField), "X1 ");
  VARDialogClass var(Space());
  var.Prepare();
  EXPECT_EQ(var.GetText(vd::kVariablesField), "X1 ");
  EXPECT_TRUE(TakeAlerts().isEmpty());
  // OK still refuses the unknown name.
  garch.SetText(gm::kVariablesField, "NOSUCH");
  Refused(garch, "Identifier NOSUCH Isn't Recognizable", "an unknown series");
}

// Kind 0 writes an EQUATION with a card, kind 1 a formula, and kind 2 a FRML with a card. The free
// field becomes a NONLIN line ahead of the formula for kind 1 and the VECTOR option for kind 2.
TEST_F(TSWizardTest, EquationsAndFormulas) {
  const struct {
    int16_t kind;
    const char* name;
    LOGICAL identity;
    const char *variance, *right, *free;
    const char* text;
  } cases[] = {
      {0, "EQ1", FALSE, "", "CONSTANT X1", "", "EQUATION EQ1 Y\n# Constant X1\n"},
      {0, "EQ2", FALSE, "2", "CONSTANT X1{1 2}", "", "EQUATION(VARIANCE=2) EQ2 Y\n# Constant X1{1 2}\n"},
      {1, "F1", FALSE, "", "A+B*X1", "A B", "NONLIN A B\nFRML F1 Y = A+B*X1\n"},
      {1, "F3", TRUE, "5", "X1*2", "", "FRML(IDENTITY) F3 Y = X1*2\n"},
      {2, "F2", TRUE, "", "CONSTANT X1", "V", "FRML(IDENTITY,REGRESSORS,VECTOR=V) F2 Y\n# Constant X1\n"},
  };
  for (const auto& c : cases) {
    EquationDialogClass dialog(Space());
    dialog.Prepare();
    dialog.PopupBoxSet(eq::kKindChoice, c.kind);
    dialog.ButtonSet(eq::kIdentityBox, c.identity);
    dialog.ItemAction(eq::kIdentityBox);
    // Variance is offered for non-identities only, and the free field for both formula kinds. A
    // value in a hidden field is ignored: F3 is an identity with variance 5, and its text has no
    // VARIANCE.
    EXPECT_EQ(bool(dialog.itemInfo[eq::kVarianceField].visible), !c.identity) << c.text;
    EXPECT_EQ(bool(dialog.itemInfo[eq::kFreeField].visible), c.kind != 0) << c.text;
    dialog.SetText(eq::kNameField, c.name);
    dialog.PopupBoxSet(eq::kDependentChoice, SeriesAt("Y"));
    dialog.SetText(eq::kVarianceField, c.variance);
    dialog.SetText(eq::kRightField, c.right);
    dialog.SetText(eq::kFreeField, c.free);
    Expect(dialog, c.text, c.text);
  }
  // The kind and the identity box come back.
  EquationDialogClass again(Space());
  again.Prepare();
  EXPECT_EQ(again.PopupBoxRead(eq::kKindChoice), 2);
  EXPECT_TRUE(again.ButtonRead(eq::kIdentityBox));
  // A missing dependent variable is refused before anything is written, for every kind.
  const struct {
    int16_t kind;
    short series;
    const char *name, *right, *free, *alert;
  } refused[] = {
      {1, -1, "F1", "A", "A", "Please Select a Series"},
      {2, -1, "F2", "X1", "V", "Please Select a Series"},
      {0, 0, "", "X1", "", "Name must be provided"},
      {0, 0, "XX", "X1", "", "XX is already in use"},
      {1, 0, "F1", "A", "A 2B", "Identifier 2B Isn't Recognizable"},
      {1, 0, "F1", " ", "A", "Please enter the formula"},
      {2, 0, "F2", "X1{TO 2}", "V", "Improperly positioned TO"},
      {2, 0, "F2", "X1", "", "Name must be provided"},
  };
  for (const auto& r : refused) {
    EquationDialogClass dialog(Space());
    dialog.Prepare();
    dialog.PopupBoxSet(eq::kKindChoice, r.kind);
    // With the identity box on, the variance plays no part, so the refusal comes from the name,
    // the series, the right side or the free field.
    dialog.ButtonSet(eq::kIdentityBox, TRUE);
    dialog.PopupBoxSet(eq::kDependentChoice, r.series);
    dialog.SetText(eq::kNameField, r.name);
    dialog.SetText(eq::kRightField, r.right);
    dialog.SetText(eq::kFreeField, r.free);
    Refused(dialog, r.alert, r.alert);
  }
}

// A formula without free parameters is compiled by the interpreter before it is written;
// one whose parameters the text's own NONLIN declares is left to the run.
TEST_F(TSWizardTest, TheInterpreterCompilesAFormulaWithoutFreeParameters) {
  auto space = Space();
  std::vector<std::pair<std::string, std::function<void(bool)>>> asked;
  space->checkExpression = [&](int16_t, std::string text, std::function<void(bool)> answer) {
    asked.emplace_back(std::move(text), std::move(answer));
  };
  for (const char* free : {"", "A B"}) {
    asked.clear();
    EquationDialogClass dialog(space);
    dialog.Prepare();
    dialog.PopupBoxSet(eq::kKindChoice, 1);
    dialog.ButtonSet(eq::kIdentityBox, TRUE);
    dialog.PopupBoxSet(eq::kDependentChoice, SeriesAt("Y"));
    dialog.SetText(eq::kNameField, "F4");
    dialog.SetText(eq::kFreeField, free);
    dialog.SetText(eq::kRightField, *free ? "A+B*X1" : "2*X1");
    const std::string text = Accept(dialog);
    if (*free) {
      // A and B are unknown until the text's own NONLIN has run, so the checker must not be asked
      // and the text is written at once.
      EXPECT_TRUE(asked.empty());
      EXPECT_EQ(text, "NONLIN A B\nFRML(IDENTITY) F4 Y = A+B*X1\n");
      continue;
    }
    // The dialog is open here because its question is unanswered, not because of a refusal. The
    // answer true ends it, and the text is then read from the document, as Accept had already
    // returned.
    EXPECT_EQ(text, "(kept open)");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].first, "2*X1");
    asked[0].second(true);
    ASSERT_TRUE(dialog.Stopped());
    EXPECT_EQ(d->CopyRange(0, d->SelectEOF()), "FRML(IDENTITY) F4 Y = 2*X1\n");
  }
}

TEST_F(TSWizardTest, TheWizardsAreReachedFromTheirMenuRowsAndNameTheirHelp) {
  for (int command : {cmd::kEquationWizard, cmd::kGARCHWizard, cmd::kGARCHMVWizard, cmd::kBoxJenkWizard, cmd::kVARWizard}) EXPECT_NE(WizardFor(command), nullptr) << command;
  // The dialogs are never prepared, so a wizard has to know its help topic from construction on.
  BoxJenkDialogClass boxjenk(Space());
  VARDialogClass var(Space());
  GARCHUVDialogClass garch(Space());
  GARCHMVDialogClass garchMV(Space());
  EquationDialogClass equation(Space());
  const struct {
    EDialog* dialog;
    long id;
    const char* topic;
  } helps[] = {{&boxjenk, 100, "dialogboxjenkwizard"},
               {&var, 3200, "dialogvarsetupwizard"},
               {&garch, 12040, "dialoggarchunivariate"},
               {&garchMV, 50, "dialogarchgarchwizard"},
               {&equation, 910, "dialogequationfrmlwizard"}};
  for (const auto& h : helps) {
    // HelpIDs fills both through references, so they are reset for each dialog and the previous
    // row's values can't pass for this one's.
    long id = 0;
    const char* topic = nullptr;
    ASSERT_TRUE(h.dialog->HelpIDs(id, topic)) << h.topic;
    EXPECT_EQ(id, h.id);
    EXPECT_STREQ(topic, h.topic);
  }
}

// Runs after the wizard tests above (gtest keeps a file's order): every text they expected,
// as one program over series of those names, with no error.
TEST(TSWizardTexts, RunInABatchRunWithoutAnError) {
  if (Written().empty()) GTEST_SKIP() << "the texts come from the wizard tests before this one";
  const std::string program = zota::TestBinaryDir() + "/ts_wizard_texts.zpf";
  // The path isn't handed to the run, so it has to match where the program puts its listing: next
  // to the program file, under the same name.
  const std::string listing = zota::TestBinaryDir() + "/ts_wizard_texts.lst";
  {
    std::ofstream out(program);
    // The six series of kSeries are created with random parts, and the fixed seed makes the
    // estimations repeatable. V is declared because the text for F2 names it in its VECTOR option.
    out << "CALENDAR(Q) 1960:1\nALLOCATE 2009:4\nSEED 17\n"
        << "SET X1 = %RAN(1.0)\nSET X2 = %RAN(1.0)\nSET R = 5+%RAN(1.0)\nSET GDP = 100+T+%RAN(1.0)\n"
        << "SET M1 = 50+0.5*T+%RAN(1.0)\nSET Y = X1+0.5*X1{1}+%RAN(1.0)\nDECLARE VECTOR V\n";
    for (const std::string& text : Written()) out << text;
  }
  const std::string zotapro = zota::TestBinaryDir() + "/bin/zotapro";
  // This line waits for the run to end. The stream's block has closed by then, so the whole
  // program is on disk.
  ASSERT_EQ(std::system((zotapro + " RUN " + program + " > /dev/null 2>&1").c_str()), 0);
  std::ifstream in(listing);
  std::stringstream all;
  all << in.rdbuf();
  // This check and the next prove that the listing holds the run. A missing or empty listing would
  // otherwise pass the search for "##" below.
  EXPECT_NE(all.str().find("BOXJENK(DIFFS=1,INPUTS=2,MAXL,APPLYDIFFS,CONST,AR=1,SMA=1) Y"), std::string::npos);
  EXPECT_NE(all.str().find("ZEZOROTE"), std::string::npos);
  EXPECT_EQ(all.str().find("##"), std::string::npos) << all.str();
  // After a failure both files stay in place, so the program can be run again by hand.
  if (!HasFailure()) {
    std::remove(program.c_str());
    std::remove(listing.c_str());
  }
}

}  // namespace
}  // namespace zota::testing
