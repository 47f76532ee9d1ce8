// The wizards that call the shipped test and estimation procedures, the cointegration
// package's, and the Monte Carlo and rolling loop skeletons: driven by their items over a
// workspace copy, their texts compared byte for byte and then run by zotapro.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/file_folders.h"
#include "base/unit_manager.h"
#include "gui/dialogs/dialog_items.h"
#include "gui/shell/shell_runner.h"
#include "gui/shell/zota_text_document.h"
#include "gui/wizards/procedure_wizards.h"
#include "gui/wizards/wizard_text.h"
#include "gui/wizards/wizards.h"
#include "gui_test.h"
#include "instructions/dialogs/preference_keys.h"
#include "language/code/interpreter_state.h"
#include "language/interpreter/session.h"
#include "language/tables/token_codes.h"

namespace zota::testing {
namespace {

using S = QsciScintillaBase;
using Doc = ZOTATextDocument;
using Strings = std::vector<std::string>;

// Procedure wizards are filled in through their items, and the calls and loop skeletons they write
// are compared exactly. A fixture gives them an empty program window, a runner that executes
// nothing and a procedure finder that answers at once from a set of missing files. Accept presses
// OK and, unless told otherwise, stores the text in a list that outlives the single tests. The
// last test joins that list into one program and runs it, so it depends on the earlier tests
// having run in the same process. Wizard choices are remembered between dialogs, and several tests
// check or rely on that. A separate test uses a real session to look for procedure files.
const std::string kProcedures = std::string(ZOTA_RESOURCE_DIR) + "/procedures/";

// Stands in for the program runner so that a wizard's text can be written without being executed;
// it reports itself idle at all times.
struct QuietRunner : ShellRunner {
  void Run(std::string, std::string) override {}
  void Stop() override {}
  void Reinitialize() override {}
  bool Busy() override { return false; }
};

// Every text the wizards wrote, run together at the end.
std::vector<std::string>& Written() {
  // A static, because the test framework builds a new fixture object for each test and the texts
  // have to last until the final one.
  static std::vector<std::string> texts;
  return texts;
}

// With twelve periods a year from 1990:1, entry 1 is January 1990 and entry 372 is 2020:12.
DATEINFO Monthly() {
  DATEINFO d;
  d.dateClass = kCalendarPerYear;
  d.periods = 12;
  d.startYear = 1990;
  d.startPeriod = 1;
  return d;
}

// GDP and M1 monthly from 1990:1 to 2020:12, and whatever else a case adds.
std::shared_ptr<WizardWorkspace> Space(std::vector<SymbolSnapshotEntry> more = {}) {
  auto w = std::make_shared<WizardWorkspace>();
  w->calendar = Monthly();
  // 31 years of 12 months; the batch program at the end allocates the same range, so dates
  // accepted here exist there too.
  w->standardEnd = 372;
  w->series = {"GDP", "M1"};
  w->seriesRanges = {{1, 372}, {1, 372}};
  for (const char* name : {"GDP", "M1"}) {
    // The series are also entered as symbols, with their type text; the refusals of names in use
    // quote that text, as in "GDP is already in use as a SERIES[REAL]".
    w->symbols.push_back({name, kSymbolVariable, WizardDialogClass::kSeriesType, "SERIES[REAL]", 10, 1});
  }
  for (auto& e : more) w->symbols.push_back(e);
  return w;
}

class ProcedureWizards : public ::testing::Test {
 protected:
  QuietRunner runner;
  Doc* d = nullptr;
  std::set<std::string> missing;  // files the finder does not find
  // The folder of the latest request, kept so that a test can check where a wizard wanted to look.
  std::string folderAsked;
  void SetUp() override {
    App();
    InstallShellRunner(&runner);
    ProgramRun().interactiveWindows = true;
    d = new Doc(1);
    d->DoNew();
    // This setting, the runner, the finder and the interactive flag are shared by the whole
    // process, so TearDown has to put each of them back for the tests that follow.
    WizardMemory<SharedWizardChoices>().textRuns = false;
    // The answer is given before the finder returns, so a single press of OK completes. The lambda
    // uses this fixture's members, which is why TearDown removes it before the object goes away.
    SetProcedureFinder([this](std::string file, std::string folder, std::function<void(ProcedureFileAnswer)> answer) {
      folderAsked = folder;
      ProcedureFileAnswer a;
      a.found = missing.count(file) == 0;
      // An empty folder means the shipped procedures. kProcedures already ends in a slash, while a
      // given folder needs one added.
      if (a.found) a.path = (folder.empty() ? kProcedures : folder + "/") + file;
      answer(a);
    });
    // Drops alerts left from before, since ExpectAlert insists on exactly one.
    TakeAlerts();
  }
  void TearDown() override {
    SetProcedureFinder(nullptr);
    d->DoGoAway();
    InstallShellRunner(nullptr);
    ProgramRun().interactiveWindows = false;
    WizardMemory<SharedWizardChoices>().textRuns = true;
  }
  std::string Text() { return d->CopyRange(0, d->SelectEOF()); }
  // OK: the text written, or "(kept open)" with nothing written.
  std::string Accept(EDialog& dialog, bool keep = true) {
    // The window is emptied first, so what is read afterwards was written by this press alone.
    d->EditorWait(S::SCI_SETTEXT, 0, const_cast<char*>(""));
    dialog.ItemAction(1);
    // A dialog that stays open must not have written anything; the second result makes such a
    // half-done refusal fail the comparison.
    if (!dialog.Stopped()) return Text().empty() ? "(kept open)" : "(kept open, written)";
    // Only accepted texts get here. Pass keep as false for a text that should stay out of the
    // batch run.
    if (keep) Written().push_back(Text());
    return Text();
  }
  // Takes the pending alerts and compares only the beginning, so the expected text may leave out
  // the rest of a long message.
  void ExpectAlert(const char* start) {
    const QStringList alerts = TakeAlerts();
    ASSERT_EQ(alerts.size(), 1) << start;
    EXPECT_TRUE(alerts[0].startsWith(start)) << alerts[0].toStdString();
  }
};

namespace mc = item::MCWizardDialog;

TEST_F(ProcedureWizards, MonteCarloSkeletonsByMethod) {
  // The skeleton for entry 0, plain independent draws: no burn-in, no acceptance count, and a loop
  // from 1.
  const std::string simple =
      "COMPUTE NDRAWS=100\n"
      "* \n"
      "* Do any calculations that aren't specific to a draw.\n"
      "* Initialize anything needed for holding results of draws\n"
      "*\n"
      "INFOBOX(ACTION=DEFINE,PROGRESS,LOWER=1,UPPER=NDRAWS) \"\"\n"
      "DO DRAW=1,NDRAWS\n"
      "   *\n"
      "   * Do new draw from distribution\n"
      "   * \n"
      "   INFOBOX(CURRENT=DRAW)\n"
      "   * \n"
      "   * Do bookkeeping here. Save results for entry DRAW\n"
      "   *\n"
      "END DO\n"
      "INFOBOX(ACTION=REMOVE)\n";
  // The burn-in runs through the draws -NBURN to 0. With both counts at 100 the loop makes 201
  // passes, skips the bookkeeping for 101 of them and keeps 100. The acceptance rate divides by
  // DRAW+NBURN+1, which is 1 on the first pass, so it cannot divide by zero.
  const std::string walk =
      "COMPUTE NDRAWS=100\n"
      "COMPUTE NBURN=100\n"
      "* \n"
      "* Do any calculations that aren't specific to a draw.\n"
      "* Initialize anything needed for holding results of draws\n"
      "* Create and save the initial values for the parameters\n"
      "* Compute and save the log likelihood/posterior at the initial values\n"
      "*\n"
      "COMPUTE ACCEPT=0\n"
      "*\n"
      "INFOBOX(ACTION=DEFINE,PROGRESS,LOWER=-NBURN,UPPER=NDRAWS) \"\"\n"
      "DO DRAW=-NBURN,NDRAWS\n"
      "   *\n"
      "   * Draw increment for candidate and add to current draw\n"
      "   * Compute log likelihood/log posterior at candidate\n"
      "   * Compute P(acceptance) from log likelihoods/posteriors\n"
      "   * Do Metropolis Test (see if %ranflip(P(acceptance)) is 1)\n"
      "   * If accept candidate\n"
      "   * 1. Add one to the number of acceptances(jumps)\n"
      "   * 2. Save the candidate as the new draw\n"
      "   * 3. Save the log likelihood/log posterior\n"
      "   * \n"
      "   INFOBOX(CURRENT=DRAW) %strval(100.0*ACCEPT/(DRAW+NBURN+1),\"##.##\")\n"
      "   * \n"
      "   IF DRAW<=0\n"
      "      NEXT\n"
      "   *\n"
      "   * Do bookkeeping here. Save results for entry DRAW\n"
      "   *\n"
      "END DO\n"
      "INFOBOX(ACTION=REMOVE)\n";
  {
    MCWizardDialogClass dialog(Space());
    dialog.Prepare();
    // The burn-in and acceptance names belong to the chain methods only, so they are disabled for
    // entry 0.
    EXPECT_FALSE(dialog.itemInfo[mc::kBurnName].enabled);
    EXPECT_FALSE(dialog.itemInfo[mc::kAcceptName].enabled);
    EXPECT_EQ(Accept(dialog), simple);
  }
  {
    MCWizardDialogClass dialog(Space());
    dialog.Prepare();
    dialog.PopupBoxSet(mc::kMethodChoice, 2);
    // The pop-up is set and then acted on, as a user's choice would be; the enabled fields are
    // checked after that.
    dialog.ItemAction(mc::kMethodChoice);
    EXPECT_TRUE(dialog.itemInfo[mc::kAcceptName].enabled);
    EXPECT_EQ(Accept(dialog), walk);
  }
  // Gibbs: the initial values as one raw comment, the burn-in skip, no acceptances; the
  // independence chain adds the draw density's kernel. Without the progress box no INFOBOX.
  {
    MCWizardDialogClass dialog(Space());
    dialog.Prepare();
    dialog.PopupBoxSet(mc::kMethodChoice, 1);
    dialog.ItemAction(mc::kMethodChoice);
    dialog.ButtonSet(mc::kProgressBox, FALSE);
    dialog.ItemAction(mc::kProgressBox);
    EXPECT_FALSE(dialog.itemInfo[mc::kTitleField].enabled);
    const std::string text = Accept(dialog);
    // The search text includes the lines on both sides, so it also proves that nothing stands
    // between the comment on initial values and the loop.
    EXPECT_NE(text.find("results of draws\n* Create and save the initial values for the parameters\n*\nDO DRAW=-NBURN,NDRAWS\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("   IF DRAW<=0\n      NEXT\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("ACCEPT"), std::string::npos) << text;
    EXPECT_EQ(text.find("INFOBOX"), std::string::npos) << text;
  }
  {
    MCWizardDialogClass dialog(Space());
    dialog.Prepare();
    EXPECT_FALSE(dialog.ButtonRead(mc::kProgressBox));  // remembered from the last run
    dialog.PopupBoxSet(mc::kMethodChoice, 3);
    dialog.ItemAction(mc::kMethodChoice);
    // An emptied count is written as 0 and comes back as "0" in the reopened dialog below, whereas
    // a typed 0 is refused, as the table of refusals shows.
    dialog.SetText(mc::kDrawCount, "");
    dialog.SetText(mc::kBurnCount, "50");
    const std::string text = Accept(dialog);
    // Searching backwards from position 0 can match only at the start, so this tests that the text
    // begins with these two lines.
    EXPECT_EQ(text.rfind("COMPUTE NDRAWS=0\nCOMPUTE NBURN=50\n", 0), 0u) << text;
    EXPECT_NE(text.find("* Compute and save the log kernel for the draw density at the initial values\n"),
              std::string::npos);
    EXPECT_NE(text.find("   * Compute P(acceptance) from log likelihoods/posteriors and log kernels\n"
                        "   * Do Metropolis"),
              std::string::npos);
    // The kernel is added as step 4 of the acceptance list. The next code line is the burn-in
    // test, because the progress box is still off from the previous dialog.
    EXPECT_NE(text.find("   * 4. Save the log kernel of the draw for the candidate\n   * \n   IF"), std::string::npos)
        << text;
  }
  MCWizardDialogClass reopened(Space());
  reopened.Prepare();
  EXPECT_EQ(reopened.GetText(mc::kDrawCount), "0");
  // The method is not remembered, unlike the counts and the progress box: after entry 3 the dialog
  // opens on entry 0 again.
  EXPECT_EQ(reopened.PopupBoxRead(mc::kMethodChoice), 0);
}

TEST_F(ProcedureWizards, MonteCarloRefusals) {
  const struct {
    int16_t method;
    short item;
    const char* text;
    const char* alert;
  } cases[] = {
      {0, mc::kDrawName, "DRAW", "DRAW is already in use as a SERIES[REAL]"},
      {0, mc::kCountName, "", "Name must be provided"},
      {0, mc::kDrawCount, "0", "Value is too Small"},
      {1, mc::kBurnCount, "-1", "Value is too Small"},
      {2, mc::kAcceptName, "", "Name must be provided"},
  };
  for (const auto& c : cases) {
    // The workspace holds a series named DRAW, which collides with the wizard's own default name
    // for the loop variable.
    MCWizardDialogClass dialog(Space({{"DRAW", kSymbolVariable, WizardDialogClass::kSeriesType, "SERIES[REAL]", 10, 1}}));
    dialog.Prepare();
    dialog.PopupBoxSet(mc::kMethodChoice, c.method);
    dialog.ItemAction(mc::kMethodChoice);
    // The other cases take a free name, or the collision would be reported in place of the alert
    // they test.
    if (c.item != mc::kDrawName) dialog.SetText(mc::kDrawName, "I");
    // A valid count is typed first, since a remembered one could be refused. The case's own text
    // follows and replaces it when the count itself is under test.
    dialog.SetText(mc::kDrawCount, "10");
    dialog.SetText(c.item, c.text);
    EXPECT_EQ(Accept(dialog), "(kept open)") << c.alert;
    ExpectAlert(c.alert);
  }
}

namespace rw = item::RollingWizardDialog;

TEST_F(ProcedureWizards, RollingSkeletonsByKind) {
  // The start of the range stays fixed and its end moves. SPAN is the stretch held back at the
  // end, so the loop begins at REND-SPAN.
  const std::string fixedStart =
      "COMPUTE SPAN=100\n"
      "COMPUTE RSTART=1990:01\n"
      "COMPUTE REND=2020:12\n"
      "* \n"
      "* Initialize anything needed for holding results\n"
      "* \n"
      "DO TIME=REND-SPAN,REND\n"
      "   * \n"
      "   * Do calculation over range RSTART to TIME\n"
      "   * \n"
      "   * Do bookkeeping here. Save results for entry TIME\n"
      "   * \n"
      "END DO TIME\n";
  {
    RollingWizardDialogClass dialog(Space());
    dialog.Prepare();
    EXPECT_EQ(dialog.GetText(rw::kSpanNameLabel), "Hold Back Span Name");
    // Dates are typed in short form and written with a two-digit month, so 1990:1 becomes 1990:01.
    dialog.SetText(rw::kRangeStart, "1990:1");
    dialog.SetText(rw::kRangeEnd, "2020:12");
    EXPECT_EQ(Accept(dialog), fixedStart);
  }
  RollingWizardDialogClass dialog(Space());
  dialog.Prepare();
  // Entry 1 is the moving window, and the same field now gives its length, which is why the label
  // changes. With a span of 60 the first TIME is RSTART+59, and TIME-(SPAN-1) leads back to
  // RSTART, so the first window holds exactly 60 entries.
  dialog.PopupBoxSet(rw::kKindChoice, 1);
  dialog.ItemAction(rw::kKindChoice);
  EXPECT_EQ(dialog.GetText(rw::kSpanNameLabel), "Span Variable Name");
  dialog.ButtonSet(rw::kProgressBox, TRUE);
  dialog.ItemAction(rw::kProgressBox);
  dialog.SetText(rw::kRangeStart, "1990:1");
  dialog.SetText(rw::kRangeEnd, "2020:12");
  dialog.SetText(rw::kSpanField, "60");
  EXPECT_EQ(Accept(dialog),
            "COMPUTE SPAN=60\n"
            "COMPUTE RSTART=1990:01\n"
            "COMPUTE REND=2020:12\n"
            "* \n"
            "* Initialize anything needed for holding results\n"
            "* \n"
            "INFOBOX(ACTION=DEFINE,PROGRESS,LOWER=RSTART+SPAN-1,UPPER=REND)\n"
            "DO TIME=RSTART+SPAN-1,REND\n"
            "   * \n"
            "   * Do calculation over range TIME-(SPAN-1) to TIME\n"
            "   * \n"
            "   * Do bookkeeping here. Save results for entry TIME\n"
            "   * \n"
            "   INFOBOX(CURRENT=TIME)\n"
            "   * \n"
            "END DO TIME\n"
            "INFOBOX(ACTION=REMOVE)\n");
}

TEST_F(ProcedureWizards, RollingRefusals) {
  const struct {
    // The limits on the span come from the dates: 1990:1 to 1990:12 holds 12 entries, so 13 is too
    // large, and 0 is too small.
    const char *start, *end, *span;
    // The name field to overwrite; 0 leaves the default names in place.
    short item;
    const char* name;
    const char* alert;
  } cases[] = {
      {"1990:1", "1990:12", "13", 0, "", "Value is too Large"},
      {"1990:1", "1990:12", "0", 0, "", "Value is too Small"},
      // An empty date would be written as the value of a range variable.
      {"", "2020:12", "10", 0, "", "Give the first and the last date"},
      {"1990:1", "", "10", 0, "", "Give the first and the last date"},
      {"1990:1", "2020:12", "10", rw::kStartName, "", "Name must be provided"},
      {"1990:1", "2020:12", "10", rw::kIndexName, "GDP", "GDP is already in use as a SERIES[REAL]"},
      {"2000:1", "1990:1", "10", 0, "", "Date Too Small"},
  };
  for (const auto& c : cases) {
    RollingWizardDialogClass dialog(Space());
    dialog.Prepare();
    dialog.SetText(rw::kRangeStart, c.start);
    dialog.SetText(rw::kRangeEnd, c.end);
    dialog.SetText(rw::kSpanField, c.span);
    if (c.item != 0) dialog.SetText(c.item, c.name);
    EXPECT_EQ(Accept(dialog), "(kept open)") << c.alert;
    ExpectAlert(c.alert);
  }
}

namespace ur = item::UnitRootDialog;

// The texts of the rows now in the list, in order, so a filter's result can be compared as a
// whole. The cast is there because GetTextLine is not a const method, although the list is only
// read here.
Strings Listed(const ProcedureChoiceList& list) {
  Strings shown;
  char text[EScrollList::kTextSize];
  for (int64_t i = 0; i < list.items->count; ++i) {
    const_cast<ProcedureChoiceList&>(list).GetTextLine(list.items->items[i].info, text);
    shown.emplace_back(text);
  }
  return shown;
}

// Selects by procedure number, not by row, so it does not depend on the filters. The item action
// afterwards lets the labels, pop-ups and enabled fields follow the procedure.
void Choose(UnitRootDialogClass& dialog, int procedure) {
  dialog.list->SelectProcedure(procedure);
  dialog.ItemAction(ur::kProcedureList);
}

std::string Shown(const EDialog& dialog, short item) { return dialog.GetText(item); }

TEST_F(ProcedureWizards, UnitRootFiltersAndTheDeterministicsFollowingTheProcedure) {
  UnitRootDialogClass dialog(Space());
  dialog.Prepare();
  EXPECT_EQ(Listed(*dialog.list).size(), 8u);
  const struct {
    // Pop-up entries for the three filters, where all at 0 lists all eight procedures. The filters
    // combine: type 2 alone leaves two procedures, and adding breaks 2 leaves one.
    int16_t kind, type, breaks;
    Strings shown;
  } filters[] = {
      {2, 0, 0, {"KPSS (Kwiatkowski, etc.)"}},
      {0, 2, 2, {"Lee-Strazicich"}},
      {0, 2, 0, {"Schmidt-Phillips", "Lee-Strazicich"}},
      {1, 1, 2, {"Zivot-Andrews", "Lumsdaine-Papell"}},
  };
  for (const auto& f : filters) {
    dialog.PopupBoxSet(ur::kKindFilter, f.kind);
    dialog.PopupBoxSet(ur::kTypeFilter, f.type);
    dialog.PopupBoxSet(ur::kBreaksFilter, f.breaks);
    // One action after all three settings is enough, since the refreshed list takes account of
    // every filter.
    dialog.ItemAction(ur::kBreaksFilter);
    EXPECT_EQ(Listed(*dialog.list), f.shown);
  }
  // The filters took Dickey-Fuller away: nothing is chosen.
  EXPECT_EQ(dialog.list->Selected(), -1);
  // A series is chosen so that the missing procedure is the only thing left to refuse.
  dialog.PopupBoxSet(ur::kSeriesChoice, 0);
  EXPECT_EQ(Accept(dialog), "(kept open)");
  ExpectAlert("Please choose a testing procedure");
  // With the filters back at 0, the procedures selected below are in the list again.
  dialog.PopupBoxSet(ur::kKindFilter, 0);
  dialog.PopupBoxSet(ur::kTypeFilter, 0);
  dialog.PopupBoxSet(ur::kBreaksFilter, 0);
  dialog.ItemAction(ur::kKindFilter);

  Choose(dialog, 0);
  // Entry 0 is "None" for Dickey-Fuller. Phillips-Perron has no such entry, so the switch must
  // land on "Constant".
  dialog.PopupBoxSet(ur::kDetChoice, 0);
  Choose(dialog, 1);
  EXPECT_EQ(Shown(dialog, ur::kDetChoice), "Constant");
  EXPECT_EQ(Shown(dialog, ur::kLagsLabel), "Number of (Window) Lags");
  EXPECT_FALSE(dialog.itemInfo[ur::kMethodChoice].enabled);
  Choose(dialog, 4);
  // Schmidt-Phillips takes no lags, and its deterministics are polynomial degrees. Degree 4 has no
  // counterpart in Dickey-Fuller, so switching back falls to that procedure's last entry, the
  // linear trend.
  EXPECT_FALSE(dialog.itemInfo[ur::kLagsField].enabled);
  dialog.PopupBoxSet(ur::kDetChoice, 4);
  EXPECT_EQ(Shown(dialog, ur::kDetChoice), "4th Degree Poly");
  Choose(dialog, 0);
  EXPECT_EQ(Shown(dialog, ur::kDetChoice), "Trend (Linear)");
  Choose(dialog, 6);
  EXPECT_EQ(Shown(dialog, ur::kBreakTypeChoice), "Break (Intercept & Trend)");
  // Only some break tests take a number of breaks: the field is open for procedure 6 and closed
  // for procedure 5.
  EXPECT_TRUE(dialog.itemInfo[ur::kBreaksField].enabled);
  Choose(dialog, 5);
  EXPECT_EQ(Shown(dialog, ur::kBreakTypeChoice), "Trend");
  EXPECT_FALSE(dialog.itemInfo[ur::kBreaksField].enabled);
  // The steppers: lags never below 0, breaks within 0 to 3 and an empty count 1.
  dialog.SetText(ur::kBreaksField, "");
  dialog.SpinButtonAdjust(ur::kBreaksStepper, ur::kBreaksField, 1, 0, 3, 1);
  EXPECT_EQ(dialog.GetText(ur::kBreaksField), "1");
  // Stepping up at the upper limit leaves the count at 3.
  dialog.SetText(ur::kBreaksField, "3");
  dialog.SpinButtonAdjust(ur::kBreaksStepper, ur::kBreaksField, 1, 0, 3, 1);
  EXPECT_EQ(dialog.GetText(ur::kBreaksField), "3");
}

TEST_F(ProcedureWizards, UnitRootCallsByProcedure) {
  const struct {
    int procedure;
    // The same entry means different things by procedure: TREND is entry 2 for DFUNIT but entry 1
    // for KPSS, and SPUNIT writes the entry as its degree P.
    int16_t det;  // entry of the pop-up
    // An empty count writes no LAGS, and neither does a 0 for DFUNIT without a method. SPUNIT
    // ignores the 5 typed for it because it has no lag option.
    const char* lags;
    // Method entry 0 writes nothing; 1 to 4 are AIC, BIC, HQ and GTOS. A break type of -1 leaves
    // that pop-up alone.
    int16_t method, breakType;
    const char* signif;
    const char* text;
  } cases[] = {
      {0, 2, "4", 1, -1, "", "@DFUNIT(DET=TREND,LAGS=4,METHOD=AIC) GDP\n"},
      {0, 0, "0", 0, -1, "", "@DFUNIT(DET=NONE) GDP\n"},
      {2, 1, "", 4, -1, "0.05", "@ERSTEST(METHOD=GTOS,SIGNIF=0.05) GDP\n"},
      {1, 0, "3", 0, -1, "", "@PPUNIT(LAGS=3) GDP\n"},
      {3, 1, "2", 0, -1, "", "@KPSS(DET=TREND,LAGS=2) GDP\n"},
      {4, 0, "5", 0, -1, "", "@SPUNIT(P=0) GDP\n"},
      {4, 2, "", 0, -1, "", "@SPUNIT(P=2) GDP\n"},
      {5, 0, "2", 2, 2, "", "@ZIVOT(LAGS=2,BREAK=BOTH,METHOD=BIC) GDP\n"},
      {6, 0, "1", 3, 0, "", "@LSUNIT(LAGS=1,MODEL=CRASH,BREAKS=2,METHOD=HQ) GDP\n"},
      {7, 0, "", 0, 1, "", "@LPUNIT(BREAK=TREND) GDP\n"},
  };
  for (const auto& c : cases) {
    UnitRootDialogClass dialog(Space());
    dialog.Prepare();
    Choose(dialog, c.procedure);
    dialog.PopupBoxSet(ur::kSeriesChoice, 0);
    dialog.PopupBoxSet(ur::kDetChoice, c.det);
    dialog.SetText(ur::kLagsField, c.lags);
    dialog.PopupBoxSet(ur::kMethodChoice, c.method);
    dialog.ItemAction(ur::kMethodChoice);
    // Set after the procedure was chosen, because the entries of this pop-up depend on the
    // procedure.
    if (c.breakType >= 0) dialog.PopupBoxSet(ur::kBreakTypeChoice, c.breakType);
    // Typed for all cases, but only the LSUNIT call has a BREAKS option, so the other expected
    // texts also prove that the count is ignored there.
    dialog.SetText(ur::kBreaksField, "2");
    dialog.SetText(ur::kSignifField, c.signif);
    EXPECT_EQ(Accept(dialog), c.text) << c.text;
  }
  // The choices come back; a range goes after the series.
  UnitRootDialogClass again(Space());
  again.Prepare();
  // The last case of the table was procedure 7, and its acceptance is what the new dialog opens
  // on.
  EXPECT_EQ(again.list->Selected(), 7);
  EXPECT_EQ(again.PopupBoxRead(ur::kSeriesChoice), 0);
  Choose(again, 0);
  again.SetText(ur::kRangeStart, "1991:1");
  again.SetText(ur::kLagsField, "0");
  again.PopupBoxSet(ur::kMethodChoice, 0);
  // Only a start was given, so the end is written as "*" to keep its place in the range.
  EXPECT_EQ(Accept(again), "@DFUNIT(DET=TREND) GDP 1991:01 *\n");
}

TEST_F(ProcedureWizards, UnitRootRefusals) {
  const struct {
    bool series;
    int procedure;
    // A significance level must lie between 0 and 1: 1.5 is too large and -0.1 too small.
    const char *lags, *signif, *breaks;
    const char* missingFile;
    const char* alert;
  } cases[] = {
      {false, 0, "", "", "", nullptr, "Please Select a Series"},
      {true, 0, "-1", "", "", nullptr, "Value is too Small"},
      {true, 0, "x", "", "", nullptr, "Ill-Formatted Number"},
      {true, 0, "", "1.5", "", nullptr, "Value is too Large"},
      {true, 0, "", "-0.1", "", nullptr, "Value is too Small"},
      {true, 6, "", "", "-1", nullptr, "Value is too Small"},
      {true, 1, "", "", "", "ppunit.src", "Can't find the PPUNIT procedure (ppunit.src)"},
  };
  for (const auto& c : cases) {
    // The set belongs to the fixture, so it is emptied to keep one case's missing file from
    // affecting the next.
    missing.clear();
    if (c.missingFile != nullptr) missing.insert(c.missingFile);
    UnitRootDialogClass dialog(Space());
    dialog.Prepare();
    Choose(dialog, c.procedure);
    dialog.PopupBoxSet(ur::kSeriesChoice, c.series ? 1 : -1);
    dialog.SetText(ur::kLagsField, c.lags);
    // Entry 4 is the method that uses a significance level, so the cases with a bad level are
    // really checked.
    dialog.PopupBoxSet(ur::kMethodChoice, 4);
    dialog.ItemAction(ur::kMethodChoice);
    dialog.SetText(ur::kSignifField, c.signif);
    dialog.SetText(ur::kBreaksField, c.breaks);
    EXPECT_EQ(Accept(dialog), "(kept open)") << c.alert;
    ExpectAlert(c.alert);
  }
  // A procedure the workspace defines needs no file.
  missing = {"dfunit.src"};
  // The file is reported missing, yet OK succeeds, because the symbol table already lists DFUNIT
  // as a procedure.
  UnitRootDialogClass dialog(Space({{"DFUNIT", kSymbolProcedure, 0, "", 0, 0}}));
  dialog.Prepare();
  Choose(dialog, 0);
  dialog.PopupBoxSet(ur::kSeriesChoice, 0);
  dialog.PopupBoxSet(ur::kMethodChoice, 0);
  dialog.SetText(ur::kLagsField, "");
  EXPECT_EQ(Accept(dialog, false), "@DFUNIT(DET=TREND) GDP\n");
}

TEST_F(ProcedureWizards, AnAnswerThatComesLaterPressesOKAgain) {
  // Holds the wizard's callback so the test can decide when the answer arrives. The finder refers
  // to this local, and TearDown replaces the finder afterwards.
  std::function<void(ProcedureFileAnswer)> later;
  SetProcedureFinder([&](std::string, std::string, std::function<void(ProcedureFileAnswer)> answer) {
    later = std::move(answer);
  });
  UnitRootDialogClass dialog(Space());
  dialog.Prepare();
  Choose(dialog, 0);
  dialog.PopupBoxSet(ur::kSeriesChoice, 1);
  // No answer has come yet, so the dialog waits: it stays open and writes nothing, and the missing
  // alert below tells this apart from a refusal.
  EXPECT_EQ(Accept(dialog, false), "(kept open)");
  // Calling an empty function object would throw, so the test stops here if the wizard asked for
  // nothing.
  ASSERT_TRUE(later);
  EXPECT_TRUE(TakeAlerts().isEmpty());
  // The answer alone has to finish the job: the text is written and the dialog closes without a
  // second press.
  later(ProcedureFileAnswer{true, kProcedures + "dfunit.src"});
  EXPECT_TRUE(dialog.Stopped());
  EXPECT_EQ(Text().rfind("@DFUNIT", 0), 0u) << Text();
}

namespace ct = item::CointTestDialog;

TEST_F(ProcedureWizards, CointegrationTestCalls) {
  const struct {
    int procedure;
    // Choices that a procedure does not use are dropped: JOHMLE is given method entry 1 and POTEST
    // entry 2, but neither call has a METHOD option.
    int16_t det, method, breakType;
    // An empty lag count leaves LAGS out, while a typed 0 is written, as in the POTEST case.
    const char *lags, *signif;
    const char* text;
  } cases[] = {
      {2, 3, 1, 0, "2", "", "@JOHMLE(DET=RC,LAGS=2)\n# GDP M1\n"},
      {0, 0, 4, 0, "", "0.2", "@EGTEST(METHOD=GTOS,SIGNIF=0.2)\n# GDP M1\n"},
      {1, 1, 2, 0, "0", "", "@POTEST(DET=TREND,LAGS=0)\n# GDP M1\n"},
      {3, 0, 0, 1, "1", "", "@GREGORYHANSEN(LAGS=1,BREAK=ALL)\n# GDP M1\n"},
  };
  for (const auto& c : cases) {
    CointTestDialogClass dialog(Space());
    dialog.Prepare();
    // Names may be typed in lower case; the card carries them in capitals.
    dialog.SetText(ct::kEndoField, "gdp m1");
    dialog.list->SelectProcedure(c.procedure);
    dialog.ItemAction(ct::kProcedureList);
    dialog.PopupBoxSet(ct::kDetChoice, c.det);
    dialog.PopupBoxSet(ct::kMethodChoice, c.method);
    dialog.ItemAction(ct::kMethodChoice);
    dialog.PopupBoxSet(ct::kBreakTypeChoice, c.breakType);
    dialog.SetText(ct::kLagsField, c.lags);
    dialog.SetText(ct::kSignifField, c.signif);
    EXPECT_EQ(Accept(dialog), c.text);
    // The number of breaks follows the procedure: 1 for the Gregory-Hansen test and 0 for the
    // others.
    EXPECT_EQ(dialog.GetText(ct::kBreaksField), c.procedure == 3 ? "1" : "0");
  }
  // The list and the choices come back; Johansen's restricted trend gives Engle-Granger's
  // last entry, and switching back keeps the trend.
  CointTestDialogClass dialog(Space());
  dialog.Prepare();
  // The field is rebuilt from the stored list, which puts a blank after each name, hence the one
  // at the end.
  EXPECT_EQ(dialog.GetText(ct::kEndoField), "GDP M1 ");
  EXPECT_EQ(dialog.GetText(ct::kLagsField), "1");
  dialog.list->SelectProcedure(2);
  dialog.ItemAction(ct::kProcedureList);
  dialog.PopupBoxSet(ct::kDetChoice, 4);
  dialog.list->SelectProcedure(0);
  dialog.ItemAction(ct::kProcedureList);
  EXPECT_EQ(dialog.GetText(ct::kDetChoice), "Trend (Linear)");
  dialog.list->SelectProcedure(2);
  dialog.ItemAction(ct::kProcedureList);
  EXPECT_EQ(dialog.GetText(ct::kDetChoice), "Trend (Linear)");
  // The emptied field is itself remembered: the dialog opened after this acceptance shows no lags
  // rather than the earlier 1.
  dialog.SetText(ct::kLagsField, "");
  dialog.SetText(ct::kRangeStart, "1995:1");
  dialog.SetText(ct::kRangeEnd, "2019:12");
  EXPECT_EQ(Accept(dialog), "@JOHMLE(DET=TREND) 1995:01 2019:12\n# GDP M1\n");
  CointTestDialogClass emptied(Space());
  emptied.Prepare();
  EXPECT_EQ(emptied.GetText(ct::kLagsField), "");
}

TEST_F(ProcedureWizards, CointegrationTestRefusals) {
  const struct {
    const char *endo, *lags, *signif;
    // False clears the selection, so the only thing wrong in that case is the missing procedure.
    bool procedure;
    const char* alert;
  } cases[] = {
      {"", "", "", true, "You need at least one endogenous variable"},
      {"gdp nosuch", "", "", true, "Identifier NOSUCH Isn't Recognizable"},
      {"gdp", "-2", "", true, "Value is too Small"},
      {"gdp", "", "", false, "Please choose a testing procedure"},
      {"gdp", "", "2", true, "Value is too Large"},
  };
  for (const auto& c : cases) {
    CointTestDialogClass dialog(Space());
    dialog.Prepare();
    dialog.SetText(ct::kEndoField, c.endo);
    dialog.list->SelectProcedure(c.procedure ? 0 : -1);
    dialog.ItemAction(ct::kProcedureList);
    // The significance level matters only with this method, and the last case needs it to be
    // checked.
    dialog.PopupBoxSet(ct::kMethodChoice, 4);
    dialog.ItemAction(ct::kMethodChoice);
    dialog.SetText(ct::kLagsField, c.lags);
    dialog.SetText(ct::kSignifField, c.signif);
    EXPECT_EQ(Accept(dialog), "(kept open)") << c.alert;
    ExpectAlert(c.alert);
  }
}

namespace cz = item::CointZezoroteDialog;

TEST_F(ProcedureWizards, CointegrationEstimationCalls) {
  const struct {
    int procedure;
    int16_t det;
    // The rank given to FM is ignored, since that procedure has none. The error correction name is
    // typed in lower case and written in capitals.
    const char *lags, *rank, *ect;
    const char* text;
  } cases[] = {
      {0, 3, "2", "1", "ecteq", "@JOHMLE(DET=RC,LAGS=2,RANK=1,ECT=ECTEQ)\n# GDP M1\n"},
      {1, 0, "3", "1", "", "@FM(DET=NONE,LAGS=3)\n# GDP M1\n"},
      {2, 1, "0", "", "", "@SWDOLS(DET=TREND,LAGS=0)\n# GDP M1\n"},
  };
  for (const auto& c : cases) {
    CointZezoroteDialogClass dialog(Space());
    dialog.Prepare();
    dialog.SetText(cz::kEndoField, "GDP M1");
    dialog.list->SelectProcedure(c.procedure);
    dialog.ItemAction(cz::kProcedureList);
    dialog.PopupBoxSet(cz::kDetChoice, c.det);
    dialog.SetText(cz::kLagsField, c.lags);
    dialog.SetText(cz::kRankField, c.rank);
    dialog.SetText(cz::kEctField, c.ect);
    EXPECT_EQ(Accept(dialog), c.text);
    // Read after OK, so it also shows that accepting did not change which fields are open.
    EXPECT_EQ(dialog.itemInfo[cz::kRankField].enabled, c.procedure != 1);
    EXPECT_EQ(dialog.GetText(cz::kLagsLabel),
              std::string("Number of ") + (c.procedure == 0 ? "Lags on dY" : c.procedure == 1 ? "Window Lags" : "Leads/Lags on dY"));
  }
  // An empty rank kept the saved one; Johansen's "None" gives Dynamic OLS's "Constant".
  CointZezoroteDialogClass dialog(Space());
  dialog.Prepare();
  EXPECT_EQ(dialog.GetText(cz::kRankField), "1");
  dialog.list->SelectProcedure(0);
  dialog.ItemAction(cz::kProcedureList);
  // The first entry is "None" for Johansen and "Constant" for Dynamic OLS, so the switch has to
  // translate the choice rather than leave it without a match.
  dialog.PopupBoxSet(cz::kDetChoice, 0);
  dialog.list->SelectProcedure(2);
  dialog.ItemAction(cz::kProcedureList);
  EXPECT_EQ(dialog.GetText(cz::kDetChoice), "Constant");
  const struct {
    bool procedure;
    // ect names a new variable for the procedure to set, so the name of an existing series is
    // refused.
    const char *rank, *ect;
    const char* alert;
  } refused[] = {
      {false, "1", "", "Please choose an zezorotion procedure"},
      {true, "-1", "", "Value is too Small"},
      {true, "1", "GDP", "GDP is already in use as a SERIES[REAL]"},
  };
  for (const auto& r : refused) {
    CointZezoroteDialogClass d2(Space());
    d2.Prepare();
    d2.SetText(cz::kEndoField, "GDP");
    d2.list->SelectProcedure(r.procedure ? 0 : -1);
    d2.ItemAction(cz::kProcedureList);
    d2.SetText(cz::kRankField, r.rank);
    d2.SetText(cz::kEctField, r.ect);
    EXPECT_EQ(Accept(d2), "(kept open)") << r.alert;
    ExpectAlert(r.alert);
  }
}

namespace kv = item::KOVADialog;

TEST_F(ProcedureWizards, TheCointegrationPackageSourcesItsFileUntilDefined) {
  {
    KOVADialogClass dialog(Space());
    dialog.Prepare();
    dialog.SetText(kv::kEndoField, "gdp m1");
    // The procedure is not defined yet, so a SOURCE line has to come before the call. The expected
    // path is the finder's answer for an empty folder, which means this line relies on kovaPath
    // being empty.
    EXPECT_EQ(Accept(dialog), "SOURCE '" + kProcedures + "kova.src'\n@KOVA(LAGS=2,DETTREND=CIDRIFT)\n# GDP M1\n");
    EXPECT_EQ(folderAsked, TheShellSettings().kovaPath);
  }
  // A procedure looked for and not found is looked for again.
  KOVADialogClass notFound(Space({{"KOVA", kSymbolNotFound, 0, "", 0, 0}}));
  notFound.Prepare();
  EXPECT_EQ(Accept(notFound, false), "SOURCE '" + kProcedures + "kova.src'\n@KOVA(LAGS=2,DETTREND=CIDRIFT)\n# GDP M1\n");
  // With the procedure defined, the SOURCE line is left out and the call stands alone.
  KOVADialogClass defined(Space({{"KOVA", kSymbolProcedure, 0, "", 0, 0}}));
  defined.Prepare();
  EXPECT_EQ(defined.GetText(kv::kEndoField), "GDP M1 ");
  defined.PopupBoxSet(kv::kDetChoice, 1);
  defined.SetText(kv::kLagsField, "4");
  defined.SetText(kv::kRangeStart, "1991:1");
  EXPECT_EQ(Accept(defined, false), "@KOVA(LAGS=4,DETTREND=CIMEAN) 1991:01 *\n# GDP M1\n");
  const struct {
    std::vector<SymbolSnapshotEntry> more;
    // Unlike the lags of the unit root and cointegration tests, this count is required: empty is
    // refused as well as 0.
    const char* lags;
    bool found;
    const char* alert;
  } refused[] = {
      {{{"KOVA", kSymbolVariable, WizardDialogClass::kSeriesType, "SERIES[REAL]", 10, 1}}, "2", true,
       "Can't use. KOVA is already in use as a SERIES[REAL]"},
      {{}, "0", true, "Value is too Small"},
      {{}, "", true, "Value must be provided"},
      {{}, "2", false, "Can't find KOVA procedure"},
  };
  for (const auto& r : refused) {
    missing.clear();
    if (!r.found) missing.insert("kova.src");
    KOVADialogClass dialog(Space(r.more));
    dialog.Prepare();
    dialog.SetText(kv::kLagsField, r.lags);
    EXPECT_EQ(Accept(dialog), "(kept open)") << r.alert;
    ExpectAlert(r.alert);
  }
  // A file name holding a quote cannot be written between quotes.
  SetProcedureFinder([](std::string, std::string, std::function<void(ProcedureFileAnswer)> answer) {
    // The SOURCE line puts the path between single quotes, so this apostrophe would end the name
    // too early.
    answer(ProcedureFileAnswer{true, "/tmp/o'brien/kova.src"});
  });
  KOVADialogClass quoted(Space());
  quoted.Prepare();
  EXPECT_EQ(Accept(quoted), "(kept open)");
  ExpectAlert("Can't use the KOVA procedure file: its name holds a quote");
}

// The search runs on the interpreter's thread: in the folder given, else where a call
// looks (here the default folder), and closes its unit again.
TEST(ProcedureFiles, FoundInTheFolderGivenOrWhereACallLooks) {
  App();
  const std::filesystem::path folder = std::filesystem::path(ZOTA_BINARY_DIR) / "wizard_procedure_files";
  std::filesystem::create_directories(folder);
  // The temporary stream is closed at the end of the statement, so the file is complete before any
  // search starts.
  std::ofstream(folder / "kova.src") << "* a package\n";
  Session session;
  {
    // The units belong to the interpreter's thread. This scope lets the test thread set them up
    // and ends before the session starts its own work.
    const InterpreterThreadScope owner;
    if (TheUnits().Manager == nullptr) SetupUnits();
  }
  session.Start();
  // The default folder is set while the session is idle; the request's queue orders it
  // before the search.
  char saved[sizeof Folders().DefaultPath];
  // The default folder is shared by the whole process, so its old value is kept and copied back
  // once the answers are in.
  std::memcpy(saved, Folders().DefaultPath, sizeof saved);
  std::snprintf(Folders().DefaultPath, sizeof Folders().DefaultPath, "%s", folder.c_str());
  std::atomic<int> answers{0};
  ProcedureFileAnswer inFolder, missing, atDefault, elsewhere;
  auto into = [&](ProcedureFileAnswer& slot) {
    return [&](ProcedureFileAnswer a) {
      // The slot is filled before the counter rises, so a count of four means that all four
      // answers can be read.
      slot = std::move(a);
      ++answers;
    };
  };
  session.FindProcedure("kova.src", folder.string(), into(inFolder));
  session.FindProcedure("nosuch.src", folder.string(), into(missing));
  session.FindProcedure("kova.src", "", into(atDefault));
  // The default folder does hold kova.src at this point, so a "not found" here proves that a given
  // folder is searched alone, with no falling back.
  session.FindProcedure("kova.src", "/nonexistent-folder", into(elsewhere));
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (answers.load() < 4 && std::chrono::steady_clock::now() < until) {
    // The answers may need this thread's event queue, so the loop keeps it running instead of just
    // sleeping; the deadline keeps a lost answer from hanging the test.
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // The result is stored and checked only after the cleanup, because a failing ASSERT leaves the
  // test at once and would skip the restored folder and the shutdown.
  const bool done = answers.load() == 4;
  std::memcpy(Folders().DefaultPath, saved, sizeof saved);
  session.Shutdown();
  ASSERT_TRUE(done);
  EXPECT_TRUE(inFolder.found);
  EXPECT_EQ(inFolder.path, (folder / "kova.src").string());
  EXPECT_FALSE(missing.found);
  EXPECT_TRUE(atDefault.found);
  EXPECT_EQ(atDefault.path, (folder / "kova.src").string());
  EXPECT_FALSE(elsewhere.found);
  std::filesystem::remove_all(folder);
}

// Every text the tests above accepted runs after one fixture with no error line.
TEST_F(ProcedureWizards, ZZTheTextsRunInABatchRunWithoutAnError) {
  // Fails when this test is run alone or before the others, as the texts exist only once they have
  // been accepted in the same process.
  ASSERT_GE(Written().size(), 20u);
  const std::string program = std::string(ZOTA_BINARY_DIR) + "/wizard_procedure_texts.zpf";
  const std::string listing = std::string(ZOTA_BINARY_DIR) + "/wizard_procedure_texts.lst";
  {
    std::ofstream out(program);
    // The seed is fixed, so the data are the same in each run. GDP is a random walk and M1 is GDP
    // plus noise, which gives the unit root and cointegration procedures suitable input under the
    // names used in the texts.
    out << "CALENDAR(M) 1990:1\nALLOCATE 2020:12\nSEED 17\n"
        << "SET E1 = %RAN(1.0)\nSET E2 = %RAN(1.0)\nSET GDP = E1\nACCUMULATE GDP\n"
        << "SET M1 = GDP+E2\n";
    for (const std::string& text : Written()) out << text;
  }
  const std::string zotapro = std::string(ZOTA_BINARY_DIR) + "/bin/zotapro";
  ASSERT_EQ(std::system((zotapro + " RUN " + program + " > /dev/null 2>&1").c_str()), 0);
  std::ifstream in(listing);
  std::string line, all;
  int errors = 0;
  while (std::getline(in, line)) {
    all += line + "\n";
    // Only a line that begins with "##" counts as an error. The random walk skeleton contains the
    // picture code "##.##" inside a line, and a search through the whole listing would count it.
    if (line.rfind("##", 0) == 0) ++errors;
  }
  EXPECT_EQ(errors, 0) << all;
  // A run that stopped early could show no errors either, so the listing must also contain output
  // and lines from several of the wizards.
  for (const char* shown : {"Dickey-Fuller Unit Root Test", "Johansen", "DO TIME=REND-SPAN,REND", "END DO TIME",
                            "INFOBOX(ACTION=REMOVE)", "@KOVA(LAGS=2,DETTREND=CIDRIFT)"}) {
    EXPECT_NE(all.find(shown), std::string::npos) << shown << "\n" << all;
  }
  std::remove(program.c_str());
  std::remove(listing.c_str());
}

}  // namespace
}  // namespace zota::testing
