// The wizards' instruction text, its insertion into the input window as one undo step and its
// run, and the series creation wizard driven by its items over a workspace copy.
#include <gtest/gtest.h>

#include <QComboBox>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gui/dialogs/dialog_items.h"
#include "gui/shell/shell_runner.h"
#include "gui/shell/zota_text_document.h"
#include "gui/wizards/create_wizard.h"
#include "gui/wizards/wizard_insert.h"
#include "gui/wizards/wizard_text.h"
#include "gui/wizards/wizard_workspace.h"
#include "gui/wizards/wizards.h"
#include "gui_test.h"
#include "language/tables/token_codes.h"

namespace zota::testing {
namespace {

using S = QsciScintillaBase;
using Doc = ZOTATextDocument;
using Strings = std::vector<std::string>;

DATEINFO Quarterly(int year) {
  DATEINFO d;
  d.dateClass = kCalendarPerYear;
  d.periods = 4;
  d.startYear = int16_t(year);
  d.startPeriod = 1;
  return d;
}

std::string Glue(const char* name, const Strings* options, const Strings* params, int level = 0) {
  WizardText w;
  w.GlueInstruction(name, options, params, level);
  return w.text;
}

TEST(WizardText, InstructionsJoinOptionsAndParametersAndDropTheDefaultRange) {
  const Strings none;
  const struct {
    const char* name;
    Strings options, params;
    const char* text;
  } cases[] = {
      {"LINREG", {}, {"Y", "/", "RESIDS"}, "LINREG Y / RESIDS\n"},
      {"LINREG", {}, {"Y", "/"}, "LINREG Y\n"},
      {"SET", {}, {"X", "/", "=", "LOG(Y)"}, "SET X = LOG(Y)\n"},
      {"X", {}, {"A", "", "B"}, "X A B\n"},
      {"X", {}, {"A", "  ", "B"}, "X A B\n"},
      {"X", {}, {"A", ""}, "X A \n"},
      {"DIFF", {"DIFFS=1", "SDIFFS=1"}, {"X", "/", "DX"}, "DIFF(DIFFS=1,SDIFFS=1) X / DX\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(Glue(c.name, &c.options, &c.params), c.text) << c.text;
  // An empty option list writes no parentheses; null lists write the name alone.
  EXPECT_EQ(Glue("LINREG", &none, nullptr), "LINREG\n");
  EXPECT_EQ(Glue("SEASONAL", nullptr, nullptr), "SEASONAL\n");
}

TEST(WizardText, LongInstructionsContinueWithOneBlankAndOnlyTheirFirstLineIndented) {
  // Options of 12 characters: the counted line passes 100 after eight of them.
  Strings options;
  for (int i = 1; i <= 10; ++i) options.push_back("OPTION" + std::to_string(10 + i) + "=YES");
  const std::string first = "LINREG(OPTION11=YES,OPTION12=YES,OPTION13=YES,OPTION14=YES,OPTION15=YES,"
                            "OPTION16=YES,OPTION17=YES,OPTION18=YES,$\n";
  EXPECT_EQ(Glue("LINREG", &options, nullptr), first + " OPTION19=YES,OPTION20=YES)\n");
  // Parameters break before the item, leaving " $".
  Strings params;
  for (int i = 0; i < 12; ++i) params.push_back("SERIES" + std::to_string(i));
  const std::string text = Glue("PRINT", nullptr, &params, 1);
  EXPECT_EQ(text,
            "   PRINT SERIES0 SERIES1 SERIES2 SERIES3 SERIES4 SERIES5 SERIES6 SERIES7 SERIES8 SERIES9 "
            "SERIES10 SERIES11\n");
  Strings longer;
  for (int i = 0; i < 14; ++i) longer.push_back("LONGNAME" + std::to_string(i));
  EXPECT_EQ(Glue("PRINT", nullptr, &longer, 1),
            "   PRINT LONGNAME0 LONGNAME1 LONGNAME2 LONGNAME3 LONGNAME4 LONGNAME5 LONGNAME6 LONGNAME7 "
            "LONGNAME8 LONGNAME9 $\n LONGNAME10 LONGNAME11 LONGNAME12 LONGNAME13\n");
  // No physical line passes 255 bytes, and a cut never splits a character.
  const Strings huge = {std::string(300, 'A')};
  const std::string cut = Glue("X", nullptr, &huge);
  EXPECT_EQ(cut, "X " + std::string(253, 'A') + "\n");
  const Strings accented = {std::string(252, 'A') + "\xC3\xA9\xC3\xA9"};
  const std::string kept = Glue("X", nullptr, &accented);
  EXPECT_EQ(kept, "X " + std::string(252, 'A') + "\n");
}

TEST(WizardText, OptionsRangesAndComments) {
  Strings options;
  EXPECT_TRUE(WizardText::GlueOption(" 12 ", "LAGS=", options));
  EXPECT_FALSE(WizardText::GlueOption("", "LAGS=", options));
  EXPECT_FALSE(WizardText::GlueOption(" \t ", "LAGS=", options));
  EXPECT_FALSE(WizardText::GlueOption(nullptr, nullptr, options));
  EXPECT_TRUE(WizardText::GlueOption("NOPRINT", nullptr, options));
  // A no-break space trims; the tail byte of another character does not.
  EXPECT_TRUE(WizardText::GlueOption("caf\xC3\xA0\xC2\xA0", "L=", options));
  EXPECT_EQ(options, (Strings{"LAGS=12", "NOPRINT", "L=caf\xC3\xA0"}));

  const DATEINFO q = Quarterly(1980);
  const struct {
    int start, end;
    int mode;
    Strings params;
  } ranges[] = {
      {kEntryNotGiven, kEntryNotGiven, 0, {"/"}},
      {kEntryNotGiven, kEntryNotGiven, 1, {}},
      {kEntryNotGiven, 8, 0, {"*", "1981:04"}},
      {5, kEntryNotGiven, 0, {"1981:01", "*"}},
      {1, 164, 0, {"1980:01", "2020:04"}},
  };
  for (const auto& r : ranges) {
    Strings params;
    EXPECT_TRUE(WizardText::GlueRange(r.start, r.end, r.mode, q, params));
    EXPECT_EQ(params, r.params) << r.start << " " << r.end;
  }

  WizardText w;
  w.InsertComments("First line\n   second line", 0);
  EXPECT_EQ(w.text, "* First line second line\n");
  w.text.clear();
  w.InsertComments("", 0);
  EXPECT_EQ(w.text, "");
  // Re-flowed at the width, at the last blank; a word wider than the width is cut there.
  w.commentWidth = 20;
  w.InsertComments("** one two three four five six\r\nseven", 1);
  EXPECT_EQ(w.text, "   * one two three\n   * four five six seven\n");
  w.text.clear();
  w.InsertComments(std::string(30, 'W').c_str(), 0);
  EXPECT_EQ(w.text, "* " + std::string(20, 'W') + "\n* " + std::string(10, 'W') + "\n");
}

// Records what the windows queue.
struct FakeRunner : ShellRunner {
  std::vector<std::string> runs;
  bool busy = false;
  void Run(std::string text, std::string) override { runs.push_back(std::move(text)); }
  void Stop() override {}
  void Reinitialize() override {}
  bool Busy() override { return busy; }
};

class WizardInsertion : public ::testing::Test {
 protected:
  FakeRunner runner;
  Doc* d = nullptr;
  void SetUp() override {
    App();
    InstallShellRunner(&runner);
    Doc::interactiveWindows = true;
    d = new Doc(1);
    d->DoNew();
    WizardText::executeOnExit = true;
  }
  void TearDown() override {
    if (Doc::runPending) Doc::RunHasEnded(App(), false);
    d->DoGoAway();
    InstallShellRunner(nullptr);
    Doc::interactiveWindows = false;
    WizardText::executeOnExit = true;
  }
  void SetText(const char* text) {
    d->EditorWait(S::SCI_SETTEXT, 0, const_cast<char*>(text));
    d->EditorWait(S::SCI_EMPTYUNDOBUFFER);
  }
  std::string Text() { return d->CopyRange(0, d->SelectEOF()); }
  std::string Selected() { return d->CopyRange(d->SelectStart(), d->SelectEnd()); }
};

TEST_F(WizardInsertion, TextGoesAfterTheSelectionSelectedAsOneUndoStepAndRuns) {
  ASSERT_EQ(Doc::input, d);
  const char* lines = "L1\nL2\nL3\nL4\nLINE5\nL6\n";
  const struct {
    const char* name;
    const char* start;
    long from, to;  // selection
    const char* after;
  } cases[] = {
      {"ending mid line 5: at line 6", lines, 3, 14, "L1\nL2\nL3\nL4\nLINE5\nSET D = T\nL6\n"},
      {"ending at the start of line 6", lines, 3, 18, "L1\nL2\nL3\nL4\nLINE5\nSET D = T\nL6\n"},
      {"into the last line: a line end first", "A\nB", 0, 3, "A\nB\nSET D = T\n"},
      {"no selection: at the caret", "ABCDEF", 3, 3, "ABCSET D = T\nDEF"},
  };
  for (const auto& c : cases) {
    SetText(c.start);
    runner.runs.clear();
    d->SetSelection(c.from, c.to);
    WizardText w;
    w.text = "SET D = T\n";
    ASSERT_TRUE(InsertWizardText(w, d)) << c.name;
    EXPECT_EQ(Text(), c.after) << c.name;
    EXPECT_EQ(d->CopyRange(w.insertStart, w.insertEnd), "SET D = T\n") << c.name;
    ASSERT_EQ(runner.runs.size(), 1u) << c.name;
    if (Doc::runPending) Doc::RunHasEnded(App(), false);
    std::string step;
    ASSERT_TRUE(d->GetUndoCode(step)) << c.name;
    EXPECT_EQ(step, kWizardUndoName) << c.name;
    d->DoUndo();
    EXPECT_EQ(Text(), c.start) << c.name;
  }
  // The inserted text is what runs, and stays selected when the run setting is off.
  EXPECT_EQ(runner.runs.back(), "ABCSET D = T\n");
  WizardText::executeOnExit = false;
  SetText("X\n");
  runner.runs.clear();
  d->SetInsertionPosition(2);
  WizardText w;
  w.text = "DISPLAY \"\xC3\xA9t\xC3\xA9\"\n";
  InsertWizardText(w, d);
  EXPECT_TRUE(runner.runs.empty());
  EXPECT_EQ(Selected(), w.text);
  EXPECT_EQ(w.insertEnd - w.insertStart, long(w.text.size()));
  d->DoUndo();
  EXPECT_EQ(Text(), "X\n");
  // A busy interpreter: inserted, not run.
  WizardText::executeOnExit = true;
  runner.busy = true;
  InsertWizardText(w, d);
  EXPECT_TRUE(runner.runs.empty());
  EXPECT_EQ(Selected(), w.text);
  runner.busy = false;
  EXPECT_FALSE(InsertWizardText(w, nullptr));
}

std::shared_ptr<WizardWorkspace> Workspace(const DATEINFO& calendar, int64_t standardEnd) {
  auto w = std::make_shared<WizardWorkspace>();
  w->calendar = calendar;
  w->standardEnd = standardEnd;
  w->series = {"GDP", "M1"};
  SymbolSnapshotEntry series{"GDP", kSymbolVariable, WizardDialogClass::kSeriesType, "SERIES[REAL]", 10, 1};
  SymbolSnapshotEntry matrix{"XX", kSymbolVariable, 30, "RECTANGULAR[REAL]", 3, 4};
  w->symbols = {series, matrix};
  return w;
}

namespace cd = item::CreateDialog;

class CreateWizardTest : public WizardInsertion {
 protected:
  std::string Accept(CreateDialogClass& dialog) {
    SetText("");
    dialog.ItemAction(1);
    return dialog.Stopped() ? Text() : std::string("(kept open)");
  }
};

TEST_F(CreateWizardTest, EachChoiceWritesItsInstruction) {
  WizardText::executeOnExit = false;
  const struct {
    int16_t choice;
    const char *from, *to, *name, *start, *end;
    const char* text;
  } cases[] = {
      {0, "", "", "d", "", "", "SET D = T\n"},
      {0, "", "", "D", "1980:1", "2020:4", "SET D 1980:01 2020:04 = T\n"},
      {3, "", "", "D", "", "", "SET D = %RAN(1.0)\n"},
      {2, "1990:1", "1999:4", "D", "", "", "SET D = T>=1990:01.AND.T<=1999:04\n"},
      {2, "", "1999:4", "D", "", "", "SET D = T<=1999:04\n"},
      {2, "1990:1", "", "D", "", "", "SET D = T>=1990:01\n"},
      {1, "", "", "D", "", "", "SEASONAL D\n"},
      {0, "", "", "GDP", "", "", "SET GDP = T\n"},
  };
  for (const auto& c : cases) {
    CreateDialogClass dialog(Workspace(Quarterly(1980), 100));
    dialog.Prepare();
    EXPECT_EQ(dialog.PopupBoxCount(cd::kCreateChoice), 4);
    auto* names = qobject_cast<QComboBox*>(dialog.Reference(cd::kNameField));
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->count(), 2);
    dialog.PopupBoxSet(cd::kCreateChoice, c.choice);
    dialog.ItemAction(cd::kCreateChoice);
    dialog.SetText(cd::kNameField, c.name);
    dialog.SetText(cd::kRangeStart, c.start);
    dialog.SetText(cd::kRangeEnd, c.end);
    dialog.SetText(cd::kSpanFrom, c.from);
    dialog.SetText(cd::kSpanTo, c.to);
    EXPECT_EQ(Accept(dialog), c.text) << c.text;
    std::string step;
    EXPECT_TRUE(d->GetUndoCode(step) && step == kWizardUndoName);
  }
  // The pop-up opens on the last choice.
  CreateDialogClass again(Workspace(Quarterly(1980), 100));
  again.Prepare();
  EXPECT_EQ(again.PopupBoxRead(cd::kCreateChoice), 0);
}

TEST_F(CreateWizardTest, BadEntriesKeepTheDialogOpenWithNothingWritten) {
  TakeAlerts();
  DATEINFO annual;
  annual.dateClass = kCalendarPerYear;
  annual.periods = 1;
  annual.startYear = 1950;
  const struct {
    DATEINFO calendar;
    int64_t standardEnd;
    int16_t choice;
    const char *name, *from, *to;
    const char* alert;
  } cases[] = {
      {Quarterly(1980), 100, 0, "", "", "", "Name must be provided"},
      {Quarterly(1980), 100, 0, "XX", "", "", "XX is already in use as a RECTANGULAR[REAL]"},
      {annual, 100, 1, "D", "", "", "Wizard can't create a seasonal dummy unless the work space"},
      {Quarterly(1980), kEntryNotGiven, 0, "D", "", "", "You need to include an entry range."},
      {Quarterly(1980), 100, 2, "D", "", "", "Give the first or the last date"},
      {Quarterly(1980), 100, 2, "D", "1990:1", "1980:1", "Date Too Small"},
  };
  for (const auto& c : cases) {
    CreateDialogClass dialog(Workspace(c.calendar, c.standardEnd));
    dialog.Prepare();
    dialog.PopupBoxSet(cd::kCreateChoice, c.choice);
    dialog.ItemAction(cd::kCreateChoice);
    dialog.SetText(cd::kNameField, c.name);
    dialog.SetText(cd::kSpanFrom, c.from);
    dialog.SetText(cd::kSpanTo, c.to);
    EXPECT_EQ(Accept(dialog), "(kept open)") << c.alert;
    EXPECT_EQ(Text(), "") << c.alert;
    const QStringList alerts = TakeAlerts();
    ASSERT_EQ(alerts.size(), 1) << c.alert;
    EXPECT_TRUE(alerts[0].startsWith(c.alert)) << alerts[0].toStdString();
  }
}

TEST_F(CreateWizardTest, TheDummySpanShowsOnlyForTheDummyAndTheRangeSteppersStartAtTheDefault) {
  CreateDialogClass dialog(Workspace(Quarterly(1980), 100));
  dialog.Prepare();
  dialog.PopupBoxSet(cd::kCreateChoice, 0);
  dialog.ItemAction(cd::kCreateChoice);
  EXPECT_FALSE(dialog.itemInfo[cd::kSpanFrom].visible);
  dialog.PopupBoxSet(cd::kCreateChoice, 2);
  dialog.ItemAction(cd::kCreateChoice);
  for (short item = cd::kSpanFromLabel; item <= cd::kSpanToStepper; ++item) {
    EXPECT_TRUE(dialog.itemInfo[item].visible) << item;
  }
  WizardRange range;
  long first = 0;
  dialog.DateButtonsRange(2, range, false, first, nullptr);
  EXPECT_EQ(range.start, 1);
  EXPECT_EQ(range.end, kEntryNotGiven);
  EXPECT_EQ(first, 100);
  const WizardRange before{1, 100};
  dialog.DateButtonsRange(3, range, true, first, &before);
  EXPECT_EQ(first, 101);
  EXPECT_EQ(range.end, kEntryNotGiven);
}

TEST(WizardMenus, TheRunSettingTogglesAndOnlyBuiltWizardsOpen) {
  EXPECT_TRUE(WizardText::executeOnExit);
  EXPECT_FALSE(ToggleWizardTextRuns());
  EXPECT_TRUE(ToggleWizardTextRuns());
  EXPECT_NE(WizardFor(10405), nullptr);
  EXPECT_EQ(WizardFor(10704), nullptr);
}

// Every text the wizards write runs as a program, with no error.
TEST(WizardTexts, RunInABatchRunWithoutAnError) {
  const std::string program = std::string(ZOTA_BINARY_DIR) + "/wizard_texts.zpf";
  const std::string listing = std::string(ZOTA_BINARY_DIR) + "/wizard_texts.out";
  {
    std::ofstream out(program);
    out << "CALENDAR(Q) 1980:1\nALLOCATE 2020:4\nSET GDP = 100+T\n"
        << "SET D = T\nSET D 1980:01 2020:04 = T\nSET D = %RAN(1.0)\n"
        << "SET D = T>=1990:01.AND.T<=1999:04\nSET D = T<=1999:04\nSET D = T>=1990:01\nSEASONAL D\n";
  }
  const std::string zotapro = std::string(ZOTA_BINARY_DIR) + "/bin/zotapro";
  ASSERT_EQ(std::system((zotapro + " RUN " + program + " > " + listing + " 2>&1").c_str()), 0);
  std::ifstream in(listing);
  std::stringstream all;
  all << in.rdbuf();
  EXPECT_EQ(all.str().find("##"), std::string::npos) << all.str();
  std::remove(program.c_str());
  std::remove(listing.c_str());
}

}  // namespace
}  // namespace zota::testing
