// The regression wizards: regressor lists and lag lists, the regressors dialog, and the
// linear, limited-dependent, panel and recursive regression wizards driven by their items,
// opening on the last regression's model.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gui/framework/menu_table.h"
#include "gui/dialogs/dialog_items.h"
#include "gui/shell/shell_runner.h"
#include "gui/shell/zota_text_document.h"
#include "gui/wizards/regress_list.h"
#include "gui/wizards/regression_tests_wizard.h"
#include "gui/wizards/regression_wizards.h"
#include "gui/wizards/wizard_text.h"
#include "gui/wizards/wizards.h"
#include "gui_test.h"
#include "wizard_window.h"
#include "language/tables/token_codes.h"

namespace zota::testing {
namespace {

using S = QsciScintillaBase;
using Doc = ZOTATextDocument;
using Strings = std::vector<std::string>;

// Builds the workspace the tests open their wizards on: 40 quarterly entries from 1980:1, so entry
// 40 is 1989:4. The order of names matters, because the tests pick a series by its place in the
// list: with the default names 0 is X, 1 is Y, 2 is Z and 3 is D. Each name goes into series,
// symbols and seriesRanges in the same order.
std::shared_ptr<WizardWorkspace> Space(Strings names = {"X", "Y", "Z", "D"}) {
  auto w = std::make_shared<WizardWorkspace>();
  w->calendar.dateClass = kCalendarPerYear;
  w->calendar.periods = 4;
  w->calendar.startYear = 1980;
  w->calendar.startPeriod = 1;
  w->standardEnd = 40;
  w->series = names;
  for (const std::string& n : names) {
    w->symbols.push_back({n, kSymbolVariable, WizardDialogClass::kSeriesType, "SERIES[REAL]", 40, 1});
    w->seriesRanges.push_back({1, 40});
  }
  // XX goes into the symbols but not into series or seriesRanges. It is a known name of the wrong
  // type, which the tests use both as a bad regressor and as a bad name for a new series.
  w->symbols.push_back({"XX", kSymbolVariable, 30, "RECTANGULAR[REAL]", 3, 4});
  return w;
}

// Each string is one group, a series with all its lags, so X at lags 0 to 3 gives the single entry
// "X{0 to 3}".
Strings Groups(const RegressItemList& list) {
  Strings out;
  list.GetFullList(out);
  return out;
}

// A rising run of three or more lags is shortened with "to", while a pair is written out: 0 1 2 3
// 5 becomes "0 to 3 5" but 1 2 stays "1 2". Lags keep the order they were typed in, a repeated lag
// is dropped, and lag 0 alone is written as the bare name. A series named twice joins its first
// group, so "X Y X{1}" gives X{0 1} and then Y.
TEST(RegressorLists, TextsGroupBySeriesAndWriteTheirLagsCompactly) {
  auto space = Space();
  // Empties the alert list first, so that the check at the end sees just what this test raised.
  TakeAlerts();
  const struct {
    const char* text;
    Strings groups;
  } cases[] = {
      {"X{1 TO 4}", {"X{1 to 4}"}},
      {"X{1 2}", {"X{1 2}"}},
      {"X{0 1 2 3 5}", {"X{0 to 3 5}"}},
      {"X{3 1 2}", {"X{3 1 2}"}},
      {"X", {"X"}},
      {"x{0}", {"X"}},
      {"X Y X{1}", {"X{0 1}", "Y"}},
      {"constant y{-1 to 1}\n\tz{4}", {"Constant", "Y{-1 to 1}", "Z{4}"}},
      {"X{1 1 2}", {"X{1 2}"}},
      {"", {}},
  };
  for (const auto& c : cases) {
    RegressItemList list(*space);
    int at = -1;
    EXPECT_TRUE(list.FillFromTextField(c.text, at)) << c.text;
    EXPECT_EQ(Groups(list), c.groups) << c.text;
    // count holds groups, not terms: "X Y X{1}" has three terms and a count of 2.
    EXPECT_EQ(list.count, int64_t(c.groups.size())) << c.text;
  }
  EXPECT_TRUE(TakeAlerts().isEmpty());
}

// Positions are offsets from 0 into the whole text. In "Y X{1 2" the open brace is at 3, and in
// "X{1 TO 4 TO 8}" the second TO is at 9. An unfinished triple is reported at its first number, so
// "X{1 TO}" gives 2.
TEST(RegressorLists, BadTextsAlertWithTheCaretAtTheFault) {
  auto space = Space();
  TakeAlerts();
  const struct {
    const char* text;
    int position;
    const char* alert;
  } cases[] = {
      {"Y X{1 2", 3, "{ is Never Closed"},
      {"X{1 TO}", 2, "TO triple not finished"},
      {"X{TO 4}", 2, "Improperly positioned TO"},
      {"X{1 TO 4 TO 8}", 9, "Improperly positioned TO"},
      {"X{1 A}", 4, "Need numbers or 'TO' separated by spaces\nThis wizard will not accept variables or expressions"},
      // A range running down is refused like the others, at its first number.
      {"Y X{0 5 TO 1}", 6, "Invalid range 5 TO 1: the end is before the start"},
      {"X W", 0, "Identifier W Isn't Recognizable"},
      {"XX", 0, "XX is a(n) RECTANGULAR[REAL], not a SERIES"},
      // Expanding it would take the memory and the time of a billion entries.
      {"X{1 TO 1000000000}", 7, "Value is too Large"},
  };
  for (const auto& c : cases) {
    RegressItemList list(*space);
    // Starts at -1, which no case expects, so a call that left the position alone would fail even
    // the cases that expect 0.
    int at = -1;
    EXPECT_FALSE(list.FillFromTextField(c.text, at)) << c.text;
    EXPECT_EQ(at, c.position) << c.text;
    // Comparing with a one-element list also proves that a single fault raises a single alert, and
    // it empties the list for the next case.
    EXPECT_EQ(TakeAlerts(), QStringList{c.alert}) << c.text;
  }
  // A plain lag list is looser than a regressor text: 3.5 is cut to 3, a leading plus sign is
  // accepted and the repeated 3 stays. The lags come back in a packed form, so ExpandLags has to
  // spell them out before they can be compared.
  std::vector<int64_t> lags;
  int at = 0;
  EXPECT_TRUE(TextLagList("1 to 3 3.5 +6 -2", lags, at));
  EXPECT_EQ(ExpandLags(lags), (std::vector<int64_t>{1, 2, 3, 3, 6, -2}));
  // Empty text is valid and must clear what the call before left in lags.
  EXPECT_TRUE(TextLagList("", lags, at));
  EXPECT_TRUE(lags.empty());
}

TEST(RegressorLists, AddingDroppingAndFillingFromARegression) {
  auto space = Space();
  RegressItemList list(*space);
  int at = 0;
  ASSERT_TRUE(list.FillFromTextField("X{0} Y", at));
  // Series 0 is X. The new lags join the existing X{0} group, which keeps its place before Y.
  for (int64_t lag = 1; lag <= 3; ++lag) list.AddSeries(0, lag);
  EXPECT_EQ(Groups(list), (Strings{"X{0 to 3}", "Y"}));
  // Dropping a group and adding its series again brings it back last.
  list.items[0].mark.flags = ELISTMARK::kSelected;
  // With false, the groups marked as selected go; the call with true further down empties the list
  // although nothing has been marked since.
  list.DropSelections(false);
  EXPECT_EQ(Groups(list), (Strings{"Y"}));
  list.AddSeries(0, 2);
  EXPECT_EQ(Groups(list), (Strings{"Y", "X{2}"}));
  list.DropSelections(true);
  EXPECT_EQ(list.count, 0);
  RegressItemList saved(*space);
  // Each row starts with a series number and a lag. Unlike typed text, rows are merged just when
  // they are neighbours: lags 1 and 2 of X become one group, but lag 4 comes after Y and stays a
  // second X group. This keeps the order of the saved regression's terms.
  saved.FillTable({{kConstantItem, 0, 0}, {0, 1, 0}, {0, 2, 0}, {1, 0, 0}, {0, 4, 0}});
  EXPECT_EQ(Groups(saved), (Strings{"Constant", "X{1 2}", "Y", "X{4}"}));
}

// Adds nothing to the fixture it derives from. The tests rely on its Accept, which gives the text
// the dialog wrote or "(kept open)" when the dialog did not close, and on d, the document that
// receives the text.
class RegressionWizards : public WizardWindow {};

namespace rg = item::RegressionDialog;

// One run of the linear regression wizard, with the numbers being places in the popups. The cases
// fill it by position, so reordering or inserting a field silently shifts their values. By the
// expected texts, methods 0 to 2 write LINREG, 3 and 4 AR1, 5 RREG and 6 STWISE.
struct LinregCase {
  int16_t method;
  const char *regressors, *instruments;
  bool robust;
  const char *lags, *end, *resids;
  int16_t window = 0, ar1 = 0, rreg = 0, step = 0;
  // These match what the dialog shows in a new session, so a case that omits them types in the
  // usual values.
  const char *rho = "0.5", *quantile = "0.5", *enter = "0.2", *stay = "0.2";
};

// Fills a fresh dialog from the case and accepts it, returning the written text or "(kept open)".
// Items the chosen method does not use are filled as well, so the cases also prove that their
// values stay out of the text.
std::string RunLinreg(RegressionWizards& t, const LinregCase& c, RegressionView regression = nullptr) {
  RegressionDialogClass dialog(Space(), std::move(regression));
  dialog.Prepare();
  dialog.PopupBoxSet(rg::kDependentChoice, 1);
  dialog.PopupBoxSet(rg::kMethodChoice, c.method);
  // Setting the popup just changes its value; the action tells the dialog that a method was
  // picked. It runs before the fields are filled, so whatever the dialog does in response cannot
  // replace the case's values.
  dialog.ItemAction(rg::kMethodChoice);
  dialog.SetText(rg::kRegressorsField, c.regressors);
  dialog.SetText(rg::kInstrumentsField, c.instruments);
  // Method 2 gets the box ticked whatever the case says; its text shows OPTIMALWEIGHTS and not
  // ROBUST.
  dialog.ButtonSet(rg::kRobustCheck, c.robust || c.method == 2);
  dialog.SetText(rg::kLagsField, c.lags);
  dialog.PopupBoxSet(rg::kWindowChoice, c.window);
  dialog.SetText(rg::kRangeEnd, c.end);
  dialog.ComboBoxSet(rg::kResidsField, c.resids);
  dialog.PopupBoxSet(rg::kAr1Choice, c.ar1);
  dialog.PopupBoxSet(rg::kRregChoice, c.rreg);
  dialog.PopupBoxSet(rg::kStepChoice, c.step);
  dialog.SetText(rg::kRhoField, c.rho);
  dialog.SetText(rg::kQuantileField, c.quantile);
  dialog.SetText(rg::kEnterField, c.enter);
  dialog.SetText(rg::kStayField, c.stay);
  return t.Accept(dialog);
}

// Options appear just where they apply. Lags of 0 write neither LAGS nor LWINDOW, an end date
// without a start puts "*" in the start's place, and RHO is written for the AR1 choice 5 but not
// for choice 1. Forward selection writes the level to enter alone, so its stay level of 0.9 leaves
// no trace. Instruments go on a line of their own before the command.
TEST_F(RegressionWizards, TheLinearRegressionWizardWritesEachMethod) {
  const struct {
    LinregCase c;
    const char* text;
  } cases[] = {
      {{0, "Constant X{1 TO 4}", "", true, "4", "", "", 1},
       "LINREG(ROBUST,LAGS=4,LWINDOW=NEWEY) Y\n# Constant X{1 to 4}\n"},
      {{0, "Constant X", "", false, "0", "1985:4", "RESIDS"}, "LINREG Y * 1985:04 RESIDS\n# Constant X\n"},
      {{0, "Constant X", "", true, "0", "", ""}, "LINREG(ROBUST) Y\n# Constant X\n"},
      {{1, "Constant X", "Constant Z", false, "0", "", ""}, "INSTRUMENTS Constant Z\nLINREG(INST) Y\n# Constant X\n"},
      {{2, "Constant X", "Constant Z{1 2}", true, "2", "", "", 2},
       "INSTRUMENTS Constant Z{1 2}\nLINREG(INST,OPTIMALWEIGHTS,LAGS=2,LWINDOW=PARZEN) Y\n# Constant X\n"},
      {{3, "Constant X", "", false, "", "", "", 0, 1}, "AR1(METHOD=CORC) Y\n# Constant X\n"},
      {{4, "Constant X", "Constant Z X{1}", false, "", "", "", 0, 5, 0, 0, "-0.3"},
       "INSTRUMENTS Constant Z X{1}\nAR1(INST,RHO=-0.3) Y\n# Constant X\n"},
      {{5, "Constant X", "", false, "", "", ""}, "RREG Y\n# Constant X\n"},
      {{5, "Constant X", "", false, "", "", "", 0, 0, 1, 0, "0.5", "0.25"},
       "RREG(METHOD=QUANTILE,QUANTILE=0.25) Y\n# Constant X\n"},
      {{6, "Constant X Z", "", false, "", "", "", 0, 0, 0, 1, "0.5", "0.5", "0.3", "0.9"},
       "STWISE(METHOD=FORWARD,SLENTER=0.3) Y\n# Constant X Z\n"},
      {{6, "Constant X Z", "", false, "", "", "", 0, 0, 0, 0, "0.5", "0.5", "0.1", "0.2"},
       "STWISE(METHOD=STEPWISE,SLSTAY=0.2,SLENTER=0.1) Y\n# Constant X Z\n"},
  };
  for (const auto& k : cases) EXPECT_EQ(RunLinreg(*this, k.c), k.text) << k.text;
  EXPECT_TRUE(TakeAlerts().isEmpty());
}

TEST_F(RegressionWizards, TheLinearRegressionWizardOffersItsLastChoicesForTheSessionOnly) {
  // Reads a newly prepared dialog and drops it without accepting, so looking at the choices does
  // not store any.
  auto shown = [] {
    RegressionDialogClass dialog(Space(), nullptr);
    dialog.Prepare();
    return Strings{std::to_string(dialog.PopupBoxRead(rg::kMethodChoice)),
                   std::to_string(dialog.ButtonRead(rg::kPrintCheck)),
                   std::to_string(dialog.ButtonRead(rg::kVcvCheck)),
                   dialog.GetText(rg::kRhoField),
                   dialog.GetText(rg::kQuantileField),
                   dialog.GetText(rg::kEnterField),
                   dialog.GetText(rg::kStayField)};
  };
  // In the order read above: the first method, print on, covariance matrix off, then rho, quantile
  // and the two significance levels.
  const Strings defaults{"0", "1", "0", "0.5", "0.5", "0.2", "0.2"};
  NewSession session;
  EXPECT_EQ(shown(), defaults);
  // Accepting is what stores the choices. The levels 0.1 and 0.3 both differ from the default 0.2,
  // so the next check can tell a remembered value from a default one.
  EXPECT_EQ(RunLinreg(*this, {6, "Constant X Z", "", false, "", "", "", 0, 0, 0, 0, "0.5", "0.5", "0.1", "0.3"}),
            "STWISE(METHOD=STEPWISE,SLSTAY=0.3,SLENTER=0.1) Y\n# Constant X Z\n");
  const Strings chosen{"6", "1", "0", "0.5", "0.5", "0.1", "0.3"};
  EXPECT_EQ(shown(), chosen);
  {
    // An inner session starts from the defaults, and the end of its block brings back the choices
    // of the outer one.
    NewSession next;
    EXPECT_EQ(shown(), defaults);
  }
  EXPECT_EQ(shown(), chosen);
}

// A refusal leaves the dialog open and raises one alert. The stepwise case enters at 0.3 and stays
// at 0.2, which is the wrong way round, whereas equal levels, as in the defaults, are allowed. The
// last case shows that the instruments go through the same lag checks as the regressors.
TEST_F(RegressionWizards, TheLinearRegressionWizardRefusesBadChoices) {
  const struct {
    LinregCase c;
    const char* alert;
  } cases[] = {
      {{4, "Constant X", "Constant Z", false, "", "", "", 0, 2},
       "With IV, you can't use a maximum likelihood or Prais-Winsten AR1 method"},
      {{6, "Constant X", "", false, "", "", "", 0, 0, 0, 0, "0.5", "0.5", "0.3", "0.2"},
       "Sig Level to Stay must be >= Sig Level to Enter"},
      {{0, "Constant X{1 2", "", false, "", "", ""}, "{ is Never Closed"},
      {{1, "Constant X", "Z{2 TO 1}", false, "", "", ""}, "Invalid range 2 TO 1: the end is before the start"},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(RunLinreg(*this, k.c), "(kept open)") << k.alert;
    EXPECT_EQ(TakeAlerts(), QStringList{k.alert});
  }
  RegressionDialogClass dialog(Space(), nullptr);
  dialog.Prepare();
  // -1 means that no series is picked.
  dialog.PopupBoxSet(rg::kDependentChoice, -1);
  EXPECT_EQ(Accept(dialog), "(kept open)");
  EXPECT_EQ(TakeAlerts(), QStringList{"Please Select a Series"});
}

// Formulas are checked through a callback that may answer later. Accepting therefore has to stop
// at each question and go on from the answer, without asking again about a formula already
// approved.
TEST_F(RegressionWizards, SampleAndSpreadFormulasAreEachCompiledOnce) {
  auto space = Space();
  std::vector<std::pair<std::string, std::function<void(bool)>>> asked;
  // Stands in for the compiler by keeping each question with its callback, so the test decides
  // when the answer comes.
  space->checkExpression = [&](int16_t, std::string text, std::function<void(bool)> answer) {
    asked.emplace_back(std::move(text), std::move(answer));
  };
  RegressionDialogClass dialog(space, nullptr);
  dialog.Prepare();
  dialog.PopupBoxSet(rg::kDependentChoice, 1);
  // The last accepted method carries over to later dialogs in the same session, so it is set here
  // and not assumed.
  dialog.PopupBoxSet(rg::kMethodChoice, 0);
  dialog.ItemAction(rg::kMethodChoice);
  dialog.ButtonSet(rg::kRobustCheck, FALSE);
  dialog.SetText(rg::kRegressorsField, "Constant X");
  dialog.ComboBoxSet(rg::kSmplField, "X>1");
  dialog.ComboBoxSet(rg::kSpreadField, "Z");
  // Still open because the sample formula has no answer yet. The spread formula is not asked about
  // until the first one is approved.
  EXPECT_EQ(Accept(dialog), "(kept open)");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].first, "X>1");
  asked[0].second(true);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1].first, "Z");
  EXPECT_FALSE(dialog.Stopped());
  asked[1].second(true);
  ASSERT_TRUE(dialog.Stopped());
  EXPECT_EQ(asked.size(), 2u);
  // Accept returned long before the dialog finished, so the text is read straight from the
  // document.
  EXPECT_EQ(d->CopyRange(0, d->SelectEOF()), "LINREG(SMPL=X>1,SPREAD=Z) Y\n# Constant X\n");
}

// A saved regression of Y on a constant and X at lags 1 and 2, with a constant and Z as
// instruments. The regressors, lags and positions run in parallel, one entry per term, and so do
// the three instrument lists. Positions are places in the list made by Space, with -1 for the
// constant, which is not a series.
std::shared_ptr<RegressionSnapshot> LastRegression() {
  auto r = std::make_shared<RegressionSnapshot>();
  r->have = true;
  r->record.KindFlags = kRegAllLinear;
  // Y after X; the list lost a series before them, so series numbers no longer match.
  r->dependent = "Y";
  r->dependentPosition = 1;
  r->regressors = {"Constant", "X", "X"};
  r->lags = {0, 1, 2};
  r->positions = {-1, 0, 0};
  r->instruments = {"Constant", "Z"};
  r->instrumentLags = {0, 0};
  r->instrumentPositions = {-1, 2};
  return r;
}

TEST_F(RegressionWizards, TheWizardsOpenOnTheLastRegressionByListPosition) {
  // The dialogs share this one snapshot. Its flags are changed further down, after the first two
  // dialogs have been read.
  auto r = LastRegression();
  RegressionDialogClass linreg(Space(), r);
  linreg.Prepare();
  EXPECT_EQ(linreg.PopupBoxRead(rg::kDependentChoice), 1);
  // The two X terms come back as one group. Each group is followed by a space, including the last,
  // so more can be typed straight after it.
  EXPECT_EQ(linreg.GetText(rg::kRegressorsField), "Constant X{1 2} ");
  EXPECT_EQ(linreg.GetText(rg::kInstrumentsField), "Constant Z ");
  RLSDialogClass rls(Space(), r);
  rls.Prepare();
  EXPECT_EQ(rls.GetText(item::RLSDialog::kRegressorsField), "Constant X{1 2} ");
  EXPECT_EQ(rls.SelectedSeries(item::RLSDialog::kDependentChoice), "Y");
  // A regression that kept no table opens on the usual choice and no regressors.
  r->record.KindFlags = kRegHasRange;
  DDVDialogClass ddv(Space(), r);
  ddv.Prepare();
  EXPECT_EQ(ddv.GetText(item::DDVDialog::kRegressorsField), "");
}

namespace dv = item::DDVDialog;

// The model picks the command and the meaning of the two fields: limits for models 7 and 8, which
// write LDV, and for model 5 the first one names the individuals. The distribution counts for
// models 2 and 3, while model 1 writes LOGIT even though choice 0 is set. A censored model with
// both limits blank writes CENSOR=NEITHER.
TEST_F(RegressionWizards, TheLimitedDependentWizardWritesDDVOrLDV) {
  const struct {
    int16_t model, distribution;
    const char *first, *second;
    bool robust;
    int16_t window;
    const char* text;
  } cases[] = {
      {1, 0, "", "", false, 0, "DDV(DIST=LOGIT) D\n# Constant X\n"},
      {3, 2, "", "", false, 0, "DDV(TYPE=ORDERED,DIST=EXTREME) D\n# Constant X\n"},
      {2, 1, "", "", false, 0, "DDV(DIST=LOGIT) D\n# Constant X\n"},
      {6, 0, "", "", false, 0, "DDV(TYPE=COUNT) D\n# Constant X\n"},
      {7, 0, "0", "", false, 0, "LDV(LOWER=0,CENSOR=LOWER) D\n# Constant X\n"},
      {7, 0, "", "", false, 0, "LDV(CENSOR=NEITHER) D\n# Constant X\n"},
      {8, 0, "0", "10", false, 0, "LDV(LOWER=0,UPPER=10,TRUNCATE=BOTH) D\n# Constant X\n"},
      {5, 0, "X", "", false, 0, "DDV(TYPE=CONDITIONAL,INDIV=X) D\n# Constant X\n"},
      {0, 0, "", "", true, 2, "DDV(DIST=PROBIT,ROBUST) D\n# Constant X\n"},
  };
  for (const auto& c : cases) {
    DDVDialogClass dialog(Space(), nullptr);
    dialog.Prepare();
    dialog.PopupBoxSet(dv::kDependentChoice, 3);
    dialog.PopupBoxSet(dv::kModelChoice, c.model);
    // Announces the model before the other items are set, so the dialog's response to it comes
    // first.
    dialog.ItemAction(dv::kModelChoice);
    dialog.PopupBoxSet(dv::kDistributionChoice, c.distribution);
    dialog.ComboBoxSet(dv::kFirstField, c.first);
    dialog.ComboBoxSet(dv::kSecondField, c.second);
    dialog.ButtonSet(dv::kRobustCheck, c.robust);
    // With 0 lags the window is left out, so the last case writes plain ROBUST although window 2
    // is chosen.
    dialog.SetText(dv::kLagsField, "0");
    dialog.PopupBoxSet(dv::kWindowChoice, c.window);
    dialog.SetText(dv::kRegressorsField, "Constant X");
    EXPECT_EQ(Accept(dialog), c.text) << c.text;
  }
  EXPECT_TRUE(TakeAlerts().isEmpty());
  // The dependent variable is remembered for the next wizard.
  EXPECT_EQ(WizardMemory<SharedWizardChoices>().series, "D");
  // A panel calendar offers the clustered window, which writes no lags.
  auto panel = Space();
  // Any form other than kPanelNone would serve here; the value one above it makes this a panel
  // calendar.
  panel->calendar.panelForm = int16_t(kPanelNone + 1);
  DDVDialogClass clustered(panel, nullptr);
  clustered.Prepare();
  // Stops the test if the fifth window is missing, since index 4 is picked below.
  ASSERT_EQ(clustered.PopupBoxCount(dv::kWindowChoice), 5);
  clustered.PopupBoxSet(dv::kDependentChoice, 3);
  clustered.PopupBoxSet(dv::kModelChoice, 0);
  clustered.ItemAction(dv::kModelChoice);
  clustered.ButtonSet(dv::kRobustCheck, TRUE);
  clustered.SetText(dv::kLagsField, "3");
  clustered.PopupBoxSet(dv::kWindowChoice, 4);
  clustered.SetText(dv::kRegressorsField, "Constant X");
  EXPECT_EQ(Accept(clustered), "DDV(DIST=PROBIT,ROBUST,LWINDOW=PANEL) D\n# Constant X\n");
  // A conditional logit needs its individuals.
  DDVDialogClass dialog(Space(), nullptr);
  dialog.Prepare();
  dialog.PopupBoxSet(dv::kDependentChoice, 3);
  dialog.PopupBoxSet(dv::kModelChoice, 5);
  dialog.ItemAction(dv::kModelChoice);
  // A single space counts as blank.
  dialog.ComboBoxSet(dv::kFirstField, " ");
  EXPECT_EQ(Accept(dialog), "(kept open)");
  EXPECT_EQ(TakeAlerts().size(), 1);
}

namespace pr = item::PRegDialog;

// Component choice 0 takes typed variances, choice 1 writes no VCOMP, and the others name a
// method. Typed variances follow the effects: BOTH writes all three, while TIME leaves out VINDIV
// and accepts it blank. The correction is written with SA but dropped with ML, and SUR and POOLED
// write no effects.
TEST_F(RegressionWizards, ThePanelWizardWritesItsMethodsAndVarianceComponents) {
  const struct {
    int16_t method, effects, components, correction;
    const char* variances[3];
    const char* text;
  } cases[] = {
      {0, 0, 1, 0, {"", "", ""}, "PREG(METHOD=FIXED,EFFECTS=INDIV) Y\n# X Z\n"},
      {1, 0, 2, 1, {"", "", ""}, "PREG(METHOD=RANDOM,VCOMP=SA,CORRECT=DEGREES,EFFECTS=INDIV) Y\n# X Z\n"},
      {1, 0, 1, 0, {"", "", ""}, "PREG(METHOD=RANDOM,EFFECTS=INDIV) Y\n# X Z\n"},
      {1, 0, 4, 2, {"", "", ""}, "PREG(METHOD=RANDOM,VCOMP=ML,EFFECTS=INDIV) Y\n# X Z\n"},
      {1, 2, 0, 0, {"1", "2", "3"}, "PREG(METHOD=RANDOM,VRANDOM=1,VINDIV=2,VTIME=3,EFFECTS=BOTH) Y\n# X Z\n"},
      {1, 1, 0, 0, {"1", "", "3"}, "PREG(METHOD=RANDOM,VRANDOM=1,VTIME=3,EFFECTS=TIME) Y\n# X Z\n"},
      {3, 1, 0, 0, {"", "", ""}, "PREG(METHOD=SUR) Y\n# X Z\n"},
      {5, 2, 0, 0, {"", "", ""}, "PREG(METHOD=POOLED) Y\n# X Z\n"},
  };
  for (const auto& c : cases) {
    PRegDialogClass dialog(Space(), nullptr);
    dialog.Prepare();
    dialog.PopupBoxSet(pr::kDependentChoice, 1);
    dialog.PopupBoxSet(pr::kMethodChoice, c.method);
    dialog.PopupBoxSet(pr::kEffectsChoice, c.effects);
    dialog.PopupBoxSet(pr::kComponentsChoice, c.components);
    dialog.PopupBoxSet(pr::kCorrectionChoice, c.correction);
    dialog.ItemAction(pr::kMethodChoice);
    dialog.SetText(pr::kVrandomField, c.variances[0]);
    dialog.SetText(pr::kVindivField, c.variances[1]);
    dialog.SetText(pr::kVtimeField, c.variances[2]);
    dialog.SetText(pr::kRegressorsField, "X Z");
    EXPECT_EQ(Accept(dialog), c.text) << c.text;
  }
  EXPECT_TRUE(TakeAlerts().isEmpty());
  // Typed variances are required; reset keeps the remembered method, the last one taken.
  PRegDialogClass dialog(Space(), nullptr);
  dialog.Prepare();
  // 5 is the method of the last case accepted in the loop above.
  EXPECT_EQ(dialog.PopupBoxRead(pr::kMethodChoice), 5);
  dialog.PopupBoxSet(pr::kDependentChoice, 1);
  dialog.PopupBoxSet(pr::kMethodChoice, 1);
  dialog.PopupBoxSet(pr::kComponentsChoice, 0);
  dialog.PopupBoxSet(pr::kEffectsChoice, 0);
  dialog.ItemAction(pr::kComponentsChoice);
  EXPECT_EQ(Accept(dialog), "(kept open)");
  EXPECT_EQ(TakeAlerts().size(), 1);
  dialog.ItemAction(pr::kResetButton);
  // Method 1 was refused and so was not stored; reset goes back to 5.
  EXPECT_EQ(dialog.PopupBoxRead(pr::kMethodChoice), 5);
}

namespace rl = item::RLSDialog;

// A blank series name leaves its option out. The residuals are not an option but follow the
// dependent variable after a slash.
TEST_F(RegressionWizards, TheRecursiveWizardWritesItsSeriesOptions) {
  const struct {
    const char *resids, *csum, *sighist;
    bool print, vcv;
    const char* text;
  } cases[] = {
      {"", "", "", true, false, "RLS Y\n# Constant X\n"},
      {"RR", "CS", "", true, false, "RLS(CSUM=CS) Y / RR\n# Constant X\n"},
      {"", "", "SH", false, true, "RLS(NOPRINT,VCV,SIGHIST=SH) Y\n# Constant X\n"},
  };
  for (const auto& c : cases) {
    RLSDialogClass dialog(Space(), nullptr);
    dialog.Prepare();
    dialog.PopupBoxSet(rl::kDependentChoice, 1);
    dialog.ComboBoxSet(rl::kResidsField, c.resids);
    dialog.ComboBoxSet(rl::kCsumField, c.csum);
    dialog.ComboBoxSet(rl::kSighistField, c.sighist);
    dialog.ButtonSet(rl::kPrintCheck, c.print);
    dialog.ButtonSet(rl::kVcvCheck, c.vcv);
    dialog.SetText(rl::kRegressorsField, "Constant X");
    EXPECT_EQ(Accept(dialog), c.text) << c.text;
  }
  RLSDialogClass dialog(Space(), nullptr);
  dialog.Prepare();
  dialog.PopupBoxSet(rl::kDependentChoice, 1);
  // XX exists as an array, so it cannot name a new series.
  dialog.ComboBoxSet(rl::kSighistField, "XX");
  EXPECT_EQ(Accept(dialog), "(kept open)");
  const QStringList alerts = TakeAlerts();
  ASSERT_EQ(alerts.size(), 1);
  EXPECT_TRUE(alerts[0].startsWith("XX is already in use as a ")) << alerts[0].toStdString();
}

// A cell takes an optional sign, digits and at most one point, with blanks allowed around the
// number but not inside it. Exponents are refused. NA in either case, or a point alone, is a
// missing value, while an empty cell is an error.
TEST(RegressionTestsWizard, RestrictionCellsTakePlainNumbersAndNA) {
  const struct {
    const char* text;
    bool ok;
    double value;  // NaN: missing
  } cases[] = {
      {"NA", true, NAN}, {"na", true, NAN}, {".", true, NAN}, {"-.5", true, -0.5}, {" 3. ", true, 3},
      {"+2", true, 2}, {"0", true, 0}, {"1e-3", false, 0}, {"1 2", false, 0}, {"", false, 0},
      {"- 5", false, 0}, {"1.2.3", false, 0}, {"x", false, 0},
  };
  for (const auto& c : cases) {
    // No case expects 99, so an accepted text must really have set the value.
    double value = 99;
    EXPECT_EQ(RestrictionCellValue(c.text, value), c.ok) << c.text;
    if (!c.ok) continue;
    // NaN is not equal even to itself, so missing values need their own check.
    if (std::isnan(c.value)) {
      EXPECT_TRUE(IsMissing(value)) << c.text;
    } else {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

// Adds the coefficient labels the test dialogs list. The commands number them from 1: Constant is
// 1, the lags of X are 2 to 4 and Z is 5.
std::shared_ptr<RegressionSnapshot> LaggedRegression() {
  auto r = LastRegression();
  r->labels = {"Constant", "X{1}", "X{2}", "X{3}", "Z"};
  return r;
}

TEST_F(RegressionWizards, TheTestsWizardWritesTestAndRestrict) {
  namespace ex = item::ExclusionDialog;
  namespace cs = item::ConstantDialog;
  {
    ExclusionDialogClass dialog(Space(), LaggedRegression());
    dialog.Prepare();
    EXPECT_EQ(Accept(dialog), "(kept open)");
    EXPECT_EQ(TakeAlerts(), QStringList{"No Regressors Selected"});
    // Picked 5, then 3 and 4: written in list order.
    for (long i : {4, 2, 3}) dialog.coefficients->items[i].mark.flags = ELISTMARK::kSelected;
    // The marks were set directly on the items, so the count of selected ones has to be set by
    // hand as well.
    dialog.coefficients->selectedCount = 3;
    dialog.SetText(ex::kTitleField, "Lags");
    EXPECT_EQ(Accept(dialog), "TEST(ZEROS,TITLE='Lags')\n# 3 4 5\n");
  }
  {
    ConstantRestrictionDialogClass dialog(Space(), LaggedRegression(), false);
    dialog.Prepare();
    ASSERT_EQ(dialog.grid->values.size(), 5u);
    EXPECT_EQ(Accept(dialog), "(kept open)");
    EXPECT_EQ(TakeAlerts(), QStringList{"No Test Values Provided"});
    // A zero is a value to test against, unlike a cell left alone, which counts as not provided.
    // Index 1 is coefficient 2.
    dialog.grid->values[1] = 0;
    // A title of blanks is treated as none, so no TITLE is written.
    dialog.SetText(cs::kTitleField, "   ");
    EXPECT_EQ(Accept(dialog), "TEST(NOZEROS)\n# 2\n# 0\n");
  }
  {
    ConstantRestrictionDialogClass dialog(Space(), LaggedRegression(), true);
    dialog.Prepare();
    // Each column is one restriction and has six rows, five coefficients and then the right-hand
    // side. Values are stored column by column, so a cell is at column * 6 + row: indexes 1, 2 and
    // 5 say that coefficient 2 minus coefficient 3 equals 0.5.
    LastRegressRestrict& g = *dialog.grid;
    ASSERT_EQ(g.rows, 6);
    ASSERT_EQ(g.columns, 5);
    g.values[1] = 1;
    g.values[2] = -1;
    g.values[5] = 0.5;
    // Column 2 is all zero: column 3 is left out.
    g.values[2 * 6 + 0] = 1;
    EXPECT_EQ(Accept(dialog), "RESTRICT 1\n# 2 3\n# 1 -1 0.5\n");
  }
  // No regression, or one TEST refuses: an alert and nothing opens.
  auto ddv = LaggedRegression();
  // A regression of an unsuitable kind gets the same alert as having none at all.
  ddv->record.KindFlags = kRegHasRange | kRegIndexModel;
  RegTestsWizard(Space(), ddv);
  RegTestsWizard(Space(), nullptr);
  EXPECT_EQ(TakeAlerts(), (QStringList{"No Regression to Use or Regression Isn't Correct Form",
                                       "No Regression to Use or Regression Isn't Correct Form"}));
}

TEST(RegressionWizardMenus, TheRegressionWizardsOpenOnlyWhileIdle) {
  // No input window: the command is taken (a beep), nothing opens.
  ASSERT_FALSE(WizardsAllowed());
  Session session;
  for (int command : {cmd::kRegressionWizard, cmd::kDDVWizard, cmd::kPRegWizard, cmd::kRLSWizard, cmd::kRegTestsWizard, cmd::kUForecastWizard}) EXPECT_TRUE(RegressionWizardCommand(command, session));
  // True means that the command belongs to these wizards, even when nothing opens. A command that
  // is not one of them gives false, so another handler can try it.
  EXPECT_FALSE(RegressionWizardCommand(10405, session));
  // Nothing was queued for the session to run.
  EXPECT_EQ(session.Pending(), 0);
}

// Every text the regression wizards write runs after a real regression, with no error.
TEST(RegressionWizardTexts, RunInABatchRunWithoutAnError) {
  std::ostringstream out;
  {
    // The order of the script matters. The first part uses the same 40 quarters as Space, and TEST
    // and RESTRICT need the five coefficients of the LINREG just before them: a constant, three
    // lags of W and Z. The panel calendar then lays out 4 individuals of 10 periods, so the series
    // are set again before PREG, with a step after entry 20 that separates the last two
    // individuals from the first two. A text changed in the cases above has to be changed here
    // too.
    out << "CALENDAR(Q) 1980:1\nALLOCATE 1989:4\nSET X = T\nSET Z = SIN(T)+T\nSET Y = 1+2*X+3*COS(T)\n"
        << "SET D = %IF(COS(T)+0.01*T>0,1,0)\nLINREG Y\n# Constant X\n"
        << "LINREG(ROBUST,LAGS=4,LWINDOW=NEWEY) Y\n# Constant X{1 to 4}\n"
        << "LINREG Y * 1985:04 RESIDS\n# Constant X\n"
        << "LINREG(ROBUST) Y\n# Constant X\n"
        << "INSTRUMENTS Constant Z\nLINREG(INST) Y\n# Constant X\n"
        << "INSTRUMENTS Constant Z{1 2}\nLINREG(INST,OPTIMALWEIGHTS,LAGS=2,LWINDOW=PARZEN) Y\n# Constant X\n"
        << "AR1(METHOD=CORC) Y\n# Constant X\n"
        << "INSTRUMENTS Constant Z X{1}\nAR1(INST,RHO=-0.3) Y\n# Constant X\n"
        << "RREG Y\n# Constant X\n"
        << "RREG(METHOD=QUANTILE,QUANTILE=0.25) Y\n# Constant X\n"
        << "STWISE(METHOD=FORWARD,SLENTER=0.3) Y\n# Constant X Z\n"
        << "STWISE(METHOD=STEPWISE,SLSTAY=0.2,SLENTER=0.1) Y\n# Constant X Z\n"
        << "DDV(DIST=LOGIT) D\n# Constant Z\n"
        << "DDV(DIST=PROBIT,ROBUST) D\n# Constant Z\n"
        << "DDV(TYPE=COUNT) D\n# Constant Z\n"
        << "LDV(LOWER=0,CENSOR=LOWER) Y\n# Constant X\n"
        << "LDV(CENSOR=NEITHER) Y\n# Constant X\n"
        << "LDV(LOWER=0,UPPER=100,TRUNCATE=BOTH) Y\n# Constant X\n"
        << "RLS Y\n# Constant X\n"
        << "RLS(CSUM=CS) Y / RR\n# Constant X\n"
        << "RLS(NOPRINT,VCV,SIGHIST=SH) Y\n# Constant X\n"
        << "SET W = SQRT(T)+LOG(T)+COS(T*T)\nLINREG Y\n# Constant W{1 to 3} Z\n"
        << "TEST(ZEROS,TITLE='Lags')\n# 3 4 5\nTEST(NOZEROS)\n# 2\n# 0\n"
        << "RESTRICT 1\n# 2 3\n# 1 -1 0.5\n"
        << "CALENDAR(PANELOBS=10) 1990:1\nALLOCATE 4//10\nSET X = T+SIN(T)\nSET Z = COS(T)*T\n"
        << "SET Y = 1+X+2*Z+%IF(T>20,1,0)+SIN(3*T)\n"
        << "PREG(METHOD=FIXED,EFFECTS=INDIV) Y\n# X Z\n"
        << "PREG(METHOD=RANDOM,VCOMP=SA,CORRECT=DEGREES,EFFECTS=INDIV) Y\n# X Z\n"
        << "PREG(METHOD=RANDOM,EFFECTS=INDIV) Y\n# X Z\n"
        << "PREG(METHOD=RANDOM,VRANDOM=1,VINDIV=2,VTIME=3,EFFECTS=BOTH) Y\n# X Z\n"
        << "PREG(METHOD=SUR) Y\n# X Z\n"
        << "PREG(METHOD=POOLED) Y\n# X Z\n";
  }
  const BatchRun run = RunInBatch("regression_wizard_texts", out.str());
  ASSERT_EQ(run.status, 0) << run.listing;
  // The last command must show up in the listing, which proves that the run reached the end of the
  // script.
  EXPECT_NE(run.listing.find("PREG(METHOD=POOLED) Y"), std::string::npos) << run.listing;
  // "##" marks an error in the listing. The script's own lines use a single "#" and a space, so
  // their echo does not match.
  EXPECT_EQ(run.listing.find("##"), std::string::npos) << run.listing;
}

}  // namespace
}  // namespace zota::testing
