// The wizards' instruction text, its insertion into the input window as one undo step and its
// run, and the series creation wizard driven by its items over a workspace copy.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gui/dialogs/dialog_items.h"
#include "gui/dialogs/dialog_template.h"
#include "gui/framework/key_codes.h"
#include "gui/views/lists/scroll_list.h"
#include "gui/shell/shell_runner.h"
#include "gui/shell/zota_text_document.h"
#include "gui/wizards/create_wizard.h"
#include "gui/wizards/data_wizards.h"
#include "gui/wizards/function_picker.h"
#include "gui/wizards/series_lists.h"
#include "gui/wizards/variable_picker.h"
#include "gui/wizards/wizard_insert.h"
#include "gui/wizards/wizard_text.h"
#include "gui/wizards/wizard_workspace.h"
#include "gui/wizards/wizards.h"
#include "gui_test.h"
#include "language/tables/function_table.h"
#include "language/tables/token_codes.h"
#include "language/types/type_codes.h"

namespace zota::testing {
namespace {

using S = QsciScintillaBase;
using Doc = ZOTATextDocument;
using Strings = std::vector<std::string>;

// Builds a calendar of four periods a year that starts in the first period of the given year. With
// 1980, entry 1 is 1980:01, entry 5 is 1981:01 and entry 164 is 2020:04, since 41 years of 4
// entries make 164; the range cases below count on this.
DATEINFO Quarterly(int year) {
  DATEINFO d;
  d.dateClass = kCalendarPerYear;
  d.periods = 4;
  d.startYear = int16_t(year);
  d.startPeriod = 1;
  return d;
}

// Formats one instruction in a fresh WizardText, so nothing carries over from an earlier call.
// Either list may be null. The level sets the indentation of the first line; level 1 gives three
// blanks.
std::string Glue(const char* name, const Strings* options, const Strings* params, int level = 0) {
  WizardText w;
  w.GlueInstruction(name, options, params, level);
  return w.text;
}

// A "/" disappears when no parameter follows it or when "=" comes next, so "LINREG Y /" becomes
// "LINREG Y" and "SET X / = LOG(Y)" loses its slash. It stays when a real parameter follows. Empty
// or blank parameters in the middle are skipped without doubling the separator, but an empty last
// one still leaves its blank, as in "X A ".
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
  // "LINREG(" takes 7 characters and an option with its comma 13. Seven options make 98, still
  // under 100, so the eighth joins and brings the line to 111; only then does the "$" follow.
  // Options thus break after the comma, with no blank before the "$".
  for (int i = 1; i <= 10; ++i) options.push_back("OPTION" + std::to_string(10 + i) + "=YES");
  const std::string first = "LINREG(OPTION11=YES,OPTION12=YES,OPTION13=YES,OPTION14=YES,OPTION15=YES,"
                            "OPTION16=YES,OPTION17=YES,OPTION18=YES,$\n";
  EXPECT_EQ(Glue("LINREG", &options, nullptr), first + " OPTION19=YES,OPTION20=YES)\n");
  // Parameters break before the item, leaving " $".
  Strings params;
  // The length is tested before an item is added, not with the item counted in. With the
  // indentation, the line holds 97 characters after SERIES10, so SERIES11 still goes on it and the
  // line ends at 106 without a break.
  for (int i = 0; i < 12; ++i) params.push_back("SERIES" + std::to_string(i));
  const std::string text = Glue("PRINT", nullptr, &params, 1);
  EXPECT_EQ(text,
            "   PRINT SERIES0 SERIES1 SERIES2 SERIES3 SERIES4 SERIES5 SERIES6 SERIES7 SERIES8 SERIES9 "
            "SERIES10 SERIES11\n");
  Strings longer;
  // Here "   PRINT" and ten names of 9 letters with their blanks make 8 + 100 = 108 characters.
  // The limit is already passed when LONGNAME10 comes up, so the break goes before it. The
  // continuation starts with one blank, not with the three of level 1.
  for (int i = 0; i < 14; ++i) longer.push_back("LONGNAME" + std::to_string(i));
  EXPECT_EQ(Glue("PRINT", nullptr, &longer, 1),
            "   PRINT LONGNAME0 LONGNAME1 LONGNAME2 LONGNAME3 LONGNAME4 LONGNAME5 LONGNAME6 LONGNAME7 "
            "LONGNAME8 LONGNAME9 $\n LONGNAME10 LONGNAME11 LONGNAME12 LONGNAME13\n");
  // No physical line passes 255 bytes, and a cut never splits a character.
  const Strings huge = {std::string(300, 'A')};
  // "X " takes 2 of the 255 bytes, which leaves 253 for the parameter. The other 47 letters are
  // dropped, not continued on a second line.
  const std::string cut = Glue("X", nullptr, &huge);
  EXPECT_EQ(cut, "X " + std::string(253, 'A') + "\n");
  const Strings accented = {std::string(252, 'A') + "\xC3\xA9\xC3\xA9"};
  // "X " and 252 letters fill 254 bytes. The next character needs two bytes and would end at 256,
  // so the cut falls before it and the line stays one byte short of the limit instead of ending in
  // half a character.
  const std::string kept = Glue("X", nullptr, &accented);
  EXPECT_EQ(kept, "X " + std::string(252, 'A') + "\n");
}

TEST(WizardText, OptionsRangesAndComments) {
  Strings options;
  // GlueOption trims the value, puts the prefix before it and appends the result to the list. Its
  // return value tells whether anything was added: an empty, blank or null value adds nothing, so
  // a field left empty writes no option.
  EXPECT_TRUE(WizardText::GlueOption(" 12 ", "LAGS=", options));
  EXPECT_FALSE(WizardText::GlueOption("", "LAGS=", options));
  EXPECT_FALSE(WizardText::GlueOption(" \t ", "LAGS=", options));
  EXPECT_FALSE(WizardText::GlueOption(nullptr, nullptr, options));
  EXPECT_TRUE(WizardText::GlueOption("NOPRINT", nullptr, options));
  // A no-break space trims; the tail byte of another character does not.
  EXPECT_TRUE(WizardText::GlueOption("caf\xC3\xA0\xC2\xA0", "L=", options));
  // The list holds just the three accepted options, in the order of the calls. The accented letter
  // is the bytes C3 A0 and the no-break space is C2 A0, so trimming by the single byte A0 would
  // have left a lone C3 at the end.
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
  // One missing end is written as "*", so end 8 alone gives "* 1981:04". With both ends missing,
  // mode 0 writes the "/" that stands for the default range, and mode 1 writes nothing. Entries
  // are turned into dates by the calendar passed in: 8 is the fourth quarter of the second year,
  // 1981:04.
  for (const auto& r : ranges) {
    Strings params;
    EXPECT_TRUE(WizardText::GlueRange(r.start, r.end, r.mode, q, params));
    EXPECT_EQ(params, r.params) << r.start << " " << r.end;
  }

  WizardText w;
  // A line break and the blanks after it count as one blank, so text from several lines flows into
  // a single comment line.
  w.InsertComments("First line\n   second line", 0);
  EXPECT_EQ(w.text, "* First line second line\n");
  w.text.clear();
  // Empty text writes nothing at all, not even a lone "*".
  w.InsertComments("", 0);
  EXPECT_EQ(w.text, "");
  // Re-flowed at the width, at the last blank; a word wider than the width is cut there.
  w.commentWidth = 20;
  w.InsertComments("** one two three four five six\r\nseven", 1);
  // Leading stars of the input are stripped, so the marker is not doubled. The width covers the
  // words alone, not the marker or the indentation: "four five six seven" has 19 characters and
  // fits in 20, though the whole line is 24 long.
  EXPECT_EQ(w.text, "   * one two three\n   * four five six seven\n");
  w.text.clear();
  w.InsertComments(std::string(30, 'W').c_str(), 0);
  // With no blank to break at, 30 letters are cut into 20 and 10. The first line is 22 characters
  // with its marker, and no letter is lost.
  EXPECT_EQ(w.text, "* " + std::string(20, 'W') + "\n* " + std::string(10, 'W') + "\n");
}

// Records what the windows queue.
struct FakeRunner : ShellRunner {
  // Texts in the order they were queued. Nothing is executed, so a test that queues a run must
  // also end it, by way of Doc::RunHasEnded.
  std::vector<std::string> runs;
  // The answer given by Busy(). Tests set it to act as an interpreter that is in the middle of a
  // run.
  bool busy = false;
  void Run(std::string text, std::string) override { runs.push_back(std::move(text)); }
  void Stop() override {}
  void Reinitialize() override {}
  bool Busy() override { return busy; }
};

// Gives a test one empty input document and a runner that only records. The runner, the
// interactive flag and the wizards' remembered choices live outside the fixture, so TearDown has
// to put them back or the next test would start from this one's state.
class WizardInsertion : public ::testing::Test {
 protected:
  FakeRunner runner;
  Doc* d = nullptr;
  void SetUp() override {
    App();
    InstallShellRunner(&runner);
    ProgramRun().interactiveWindows = true;
    // The fixture holds a plain pointer and does not delete it; DoGoAway in TearDown is the
    // document's disposal. A test must therefore not dispose of d itself.
    d = new Doc(1);
    d->DoNew();
    WizardMemory<SharedWizardChoices>().textRuns = true;
  }
  void TearDown() override {
    // A run still pending would outlive its document and the fake runner, so it is ended while
    // both still exist.
    if (ProgramRun().runPending) Doc::RunHasEnded(App(), false);
    d->DoGoAway();
    // The installed pointer refers to a member of this fixture. It must be cleared before the
    // fixture is destroyed, or it would dangle.
    InstallShellRunner(nullptr);
    ProgramRun().interactiveWindows = false;
    WizardMemory<SharedWizardChoices>().textRuns = true;
  }
  void SetText(const char* text) {
    // The message takes a non-const pointer in its general form, but SCI_SETTEXT only reads the
    // string, so the cast is harmless for literals.
    d->EditorWait(S::SCI_SETTEXT, 0, const_cast<char*>(text));
    // Loading the text must not count as an undo step. With the buffer emptied, one DoUndo after
    // an insertion leads back to exactly this text, and a second step cannot hide behind it.
    d->EditorWait(S::SCI_EMPTYUNDOBUFFER);
  }
  std::string Text() { return d->CopyRange(0, d->SelectEOF()); }
  std::string Selected() { return d->CopyRange(d->SelectStart(), d->SelectEnd()); }
};

TEST_F(WizardInsertion, TextGoesAfterTheSelectionSelectedAsOneUndoStepAndRuns) {
  // The wizard dialogs are not told which document to write to, so the tests built on this fixture
  // depend on DoNew having made d the program's input window.
  ASSERT_EQ(ProgramRun().input, d);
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
  // Positions are byte offsets. LINE5 starts at 12 and L6 at 18, so a selection ending at 14 is
  // carried on to 18, while one ending at 18 already stands at a line start and is not moved a
  // line further. A bare caret is taken literally: at 3 in "ABCDEF" the text splits the line.
  for (const auto& c : cases) {
    SetText(c.start);
    runner.runs.clear();
    d->SetSelection(c.from, c.to);
    WizardText w;
    w.text = "SET D = T\n";
    ASSERT_TRUE(InsertWizardText(w, d)) << c.name;
    EXPECT_EQ(Text(), c.after) << c.name;
    // The recorded bounds cover the wizard's text alone. In the "A\nB" case the line end put
    // before it lies outside them.
    EXPECT_EQ(d->CopyRange(w.insertStart, w.insertEnd), "SET D = T\n") << c.name;
    // One insertion queues one run. What is queued are whole lines: with the caret at 3 in
    // "ABCDEF", the run is "ABCSET D = T" and not just the inserted part.
    ASSERT_EQ(runner.runs.size(), 1u) << c.name;
    // The fake runner finishes nothing, so the pending run is ended by hand before the undo and
    // before the next case inserts again.
    if (ProgramRun().runPending) Doc::RunHasEnded(App(), false);
    std::string step;
    ASSERT_TRUE(d->GetUndoCode(step)) << c.name;
    EXPECT_EQ(step, kWizardUndoName) << c.name;
    // A single undo has to bring back the starting text in full. For "A\nB" that includes the
    // added line end, which must belong to the same step as the wizard's text.
    d->DoUndo();
    EXPECT_EQ(Text(), c.start) << c.name;
  }
  // The inserted text is what runs, and stays selected when the run setting is off.
  EXPECT_EQ(runner.runs.back(), "ABCSET D = T\n");
  WizardMemory<SharedWizardChoices>().textRuns = false;
  SetText("X\n");
  runner.runs.clear();
  d->SetInsertionPosition(2);
  WizardText w;
  // The two accented letters take two bytes apiece, so this text has 14 characters but 16 bytes.
  // The check on insertEnd - insertStart fails if the bounds are counted in characters.
  w.text = "DISPLAY \"\xC3\xA9t\xC3\xA9\"\n";
  InsertWizardText(w, d);
  EXPECT_TRUE(runner.runs.empty());
  EXPECT_EQ(Selected(), w.text);
  EXPECT_EQ(w.insertEnd - w.insertStart, long(w.text.size()));
  d->DoUndo();
  EXPECT_EQ(Text(), "X\n");
  // A busy interpreter: inserted, not run.
  WizardMemory<SharedWizardChoices>().textRuns = true;
  runner.busy = true;
  // The same WizardText is inserted a second time; the undo above has put the document back to
  // "X\n".
  InsertWizardText(w, d);
  EXPECT_TRUE(runner.runs.empty());
  EXPECT_EQ(Selected(), w.text);
  runner.busy = false;
  // Without an input window there is nowhere to write, and the call reports it by returning false.
  EXPECT_FALSE(InsertWizardText(w, nullptr));
}

// A small workspace copy for the dialogs. GDP is known as a series, so a wizard may overwrite it,
// while XX is a matrix, so its name must be refused. Passing kEntryNotGiven as standardEnd makes a
// workspace without a default range.
std::shared_ptr<WizardWorkspace> Workspace(const DATEINFO& calendar, int64_t standardEnd) {
  auto w = std::make_shared<WizardWorkspace>();
  w->calendar = calendar;
  w->standardEnd = standardEnd;
  // The order matters: the series pop-ups number their entries by this list, so 0 is GDP and 1 is
  // M1.
  w->series = {"GDP", "M1"};
  SymbolSnapshotEntry series{"GDP", kSymbolVariable, WizardDialogClass::kSeriesType, "SERIES[REAL]", 10, 1};
  SymbolSnapshotEntry matrix{"XX", kSymbolVariable, 30, "RECTANGULAR[REAL]", 3, 4};
  w->symbols = {series, matrix};
  return w;
}

namespace cd = item::CreateDialog;

class CreateWizardTest : public WizardInsertion {
 protected:
  // Presses OK and returns what the dialog wrote, or "(kept open)" if it did not close. The
  // document is cleared first, so the result holds this dialog's text alone, and after a refusal
  // an empty document proves that nothing was written.
  std::string Accept(EDialog& dialog) {
    SetText("");
    dialog.ItemAction(1);
    return dialog.Stopped() ? Text() : std::string("(kept open)");
  }
};

TEST_F(CreateWizardTest, EachChoiceWritesItsInstruction) {
  // With the run setting off the text is inserted only, so no run is left pending between cases.
  WizardMemory<SharedWizardChoices>().textRuns = false;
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
  // Names are upper-cased ("d" becomes D) and dates are rewritten in full form, 1980:1 as 1980:01.
  // Empty range fields write no range. For the dummy, a missing first or last date simply drops
  // its half of the condition.
  for (const auto& c : cases) {
    CreateDialogClass dialog(Workspace(Quarterly(1980), 100));
    dialog.Prepare();
    EXPECT_EQ(dialog.PopupBoxCount(cd::kCreateChoice), 4);
    auto* names = qobject_cast<QComboBox*>(dialog.Reference(cd::kNameField));
    ASSERT_NE(names, nullptr);
    // The name field offers the workspace's series, here GDP and M1, and still accepts a new name
    // as text.
    EXPECT_EQ(names->count(), 2);
    dialog.PopupBoxSet(cd::kCreateChoice, c.choice);
    // Setting the pop-up and then sending its item action stands for a user's pick; the dialog
    // shows or hides its dependent fields in that action.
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
  // Remembered choices outlive a dialog. The last case above used choice 0, so a new dialog must
  // come up with 0.
  again.Prepare();
  EXPECT_EQ(again.PopupBoxRead(cd::kCreateChoice), 0);
}

TEST_F(CreateWizardTest, BadEntriesKeepTheDialogOpenWithNothingWritten) {
  // Discards alerts left by earlier tests, since the loop counts exactly one for a case.
  TakeAlerts();
  DATEINFO annual;
  // One period a year: there is no season to make a dummy for, so choice 1 has to be refused on
  // this calendar.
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
  // One refused entry is set up per case: no name, a name held by a matrix, a calendar without
  // seasons, no default range with the range fields empty, a dummy without dates, and a span that
  // ends before it starts.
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
    // A refusal gives one alert and stops there, so the user is not led through several boxes for
    // one press of OK.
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
  // Relies on the span's labels, fields and steppers having consecutive item numbers in the form.
  // An item placed among them later would be checked here too.
  for (short item = cd::kSpanFromLabel; item <= cd::kSpanToStepper; ++item) {
    EXPECT_TRUE(dialog.itemInfo[item].visible) << item;
  }
  // DateButtonsRange fills in the limits of a stepper and the entry it starts from. Without an
  // earlier range it starts at the workspace's standard end, 100. The upper limit stays
  // kEntryNotGiven, so a new series may run past that end.
  WizardRange range;
  long first = 0;
  dialog.DateButtonsRange(2, range, false, first, nullptr);
  EXPECT_EQ(range.start, 1);
  EXPECT_EQ(range.end, kEntryNotGiven);
  EXPECT_EQ(first, 100);
  // Given an earlier range that ends at 100, the stepper starts one entry after it, at 101.
  const WizardRange before{1, 100};
  dialog.DateButtonsRange(3, range, true, first, &before);
  EXPECT_EQ(first, 101);
  EXPECT_EQ(range.end, kEntryNotGiven);
}

namespace td = item::TransformDialog;

TEST_F(CreateWizardTest, TransformationsWriteTheirFormulas) {
  WizardMemory<SharedWizardChoices>().textRuns = false;
  const struct {
    int16_t choice;
    const char *series, *name, *formula;
    const char* text;
  } cases[] = {
      {3, "GDP", "GROWTH", "", "SET GROWTH = 100*LOG(GDP/GDP{1})\n"},
      {0, "GDP", "L", "", "SET L = LOG(GDP)\n"},
      {1, "GDP", "R", "", "SET R = SQRT(GDP)\n"},
      {2, "GDP", "D", "", "SET D = GDP-GDP{1}\n"},
      {4, "M1", "G", "", "SET G = (M1/M1{1}-1)\n"},
      {5, "GDP", "XC", "", "DIFF(CENTER) GDP / XC\n"},
      {6, "GDP", "XC", "", "ACCUM GDP / XC\n"},
      {7, "", "Y", "GDP*2", "SET Y = GDP*2\n"},
  };
  // The choice picks the formula, and the chosen series is put in wherever it needs one. Choices 5
  // and 6 write DIFF and ACCUM instructions instead of a SET, and choice 7 takes the typed formula
  // as it is and needs no series.
  for (const auto& c : cases) {
    TransformDialogClass dialog(Workspace(Quarterly(1980), 100));
    dialog.Prepare();
    // Holds on each pass although the pass before picked another entry: unlike the creation
    // dialog, this one does not come back with the last choice.
    EXPECT_EQ(dialog.PopupBoxRead(td::kTransformChoice), 7);
    dialog.PopupBoxSet(td::kTransformChoice, c.choice);
    dialog.ItemAction(td::kTransformChoice);
    // Translates the name into its place in the workspace's series list; an empty name becomes -1,
    // no selection.
    dialog.PopupBoxSet(td::kSeriesChoice, std::string(c.series) == "M1" ? 1 : std::string(c.series).empty() ? -1 : 0);
    dialog.SetText(td::kNameField, c.name);
    dialog.SetText(td::kFormulaField, c.formula);
    EXPECT_EQ(Accept(dialog), c.text) << c.text;
  }
  // Refusals: no series for a transformation of one, no formula, a formula too long to write.
  TakeAlerts();
  const struct {
    int16_t choice;
    std::string formula;
    const char* alert;
  } refused[] = {
      {0, "", "Please Select a Series"},
      {7, "", "Value must be provided"},
      {7, std::string(260, '1'), "The formula is too long"},
  };
  // The 260 digits alone pass the 255 bytes a physical line may hold. The dialog has to refuse
  // them, because GlueInstruction would cut the formula short without a word.
  for (const auto& r : refused) {
    TransformDialogClass dialog(Workspace(Quarterly(1980), 100));
    dialog.Prepare();
    dialog.PopupBoxSet(td::kTransformChoice, r.choice);
    dialog.PopupBoxSet(td::kSeriesChoice, -1);
    dialog.SetText(td::kNameField, "Y");
    dialog.SetText(td::kFormulaField, r.formula.c_str());
    EXPECT_EQ(Accept(dialog), "(kept open)") << r.alert;
    const QStringList alerts = TakeAlerts();
    ASSERT_EQ(alerts.size(), 1) << r.alert;
    EXPECT_TRUE(alerts[0].startsWith(r.alert)) << alerts[0].toStdString();
  }
}

// The check answers through a callback, possibly long after OK was pressed. Until then the dialog
// stays open and writes nothing; a yes writes the text and closes it, a no leaves it open for
// another try. Where a workspace has no checkExpression, as in the tests above, the formula is
// written at once.
TEST_F(CreateWizardTest, AFormulaIsCompiledByTheInterpreterBeforeItIsWritten) {
  WizardMemory<SharedWizardChoices>().textRuns = false;
  auto space = Workspace(Quarterly(1980), 100);
  // Holds the questions with their callbacks, so the test decides when the interpreter answers and
  // what it says.
  std::vector<std::pair<std::string, std::function<void(bool)>>> asked;
  space->checkExpression = [&](int16_t type, std::string text, std::function<void(bool)> answer) {
    EXPECT_EQ(type, kTypeRealFormula);
    asked.emplace_back(std::move(text), std::move(answer));
  };
  TransformDialogClass dialog(space);
  dialog.Prepare();
  dialog.SetText(td::kNameField, "Y");
  dialog.SetText(td::kFormulaField, "GDP*");
  // Open here means that the answer is still outstanding, not that the formula was refused.
  EXPECT_EQ(Accept(dialog), "(kept open)");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].first, "GDP*");
  asked[0].second(false);  // the parser's alert was the interpreter's to show
  EXPECT_FALSE(dialog.Stopped());
  EXPECT_EQ(Text(), "");
  dialog.SetText(td::kFormulaField, "GDP*2");
  // OK again asks a new question with the changed text; the first answer is not reused.
  dialog.ItemAction(1);
  ASSERT_EQ(asked.size(), 2u);
  asked[1].second(true);
  EXPECT_TRUE(dialog.Stopped());
  EXPECT_EQ(Text(), "SET Y = GDP*2\n");
}

TEST_F(CreateWizardTest, TheSeriesRangeBoundsTheSteppersOfASeriesWizard) {
  auto space = Workspace(Quarterly(1980), 100);
  // Ranges in the order of the series list: GDP has data from 4 to 98, M1 has none.
  space->seriesRanges = {{4, 98}, {kEntryEmpty, kEntryEmpty}};
  TransformDialogClass dialog(space);
  dialog.Prepare();
  WizardRange range;
  long first = 0;
  dialog.PopupBoxSet(td::kSeriesChoice, 0);
  // A series with data limits the stepper to its own range, and the stepper starts at its last
  // entry, 98, not at the workspace's 100.
  dialog.DateButtonsRange(1, range, false, first, nullptr);
  EXPECT_EQ(range.start, 4);
  EXPECT_EQ(range.end, 98);
  EXPECT_EQ(first, 98);
  dialog.PopupBoxSet(td::kSeriesChoice, 1);
  // An empty series passes kEntryEmpty through to both limits and to the starting entry, so
  // callers must expect that value and not treat it as an entry number.
  dialog.DateButtonsRange(1, range, true, first, nullptr);
  EXPECT_EQ(range.start, kEntryEmpty);
  EXPECT_EQ(range.end, kEntryEmpty);
  EXPECT_EQ(first, kEntryEmpty);
  // No series chosen: the default range.
  dialog.PopupBoxSet(td::kSeriesChoice, -1);
  dialog.DateButtonsRange(1, range, true, first, nullptr);
  EXPECT_EQ(range.start, 1);
  EXPECT_EQ(range.end, 100);
}

namespace dd = item::DifferDialog;

TEST_F(CreateWizardTest, DifferencingWritesItsOptionsAndKeepsTheLastEntries) {
  WizardMemory<SharedWizardChoices>().textRuns = false;
  DATEINFO monthly = Quarterly(1980);
  monthly.periods = 12;
  // A default DATEINFO gives no seasonal span, so the cases that use it need the span field and
  // write SPAN= themselves.
  DATEINFO undated;
  const struct {
    DATEINFO calendar;
    int16_t kind;
    const char *regular, *seasonal, *fraction, *padding, *span;
    const char* text;
  } cases[] = {
      {monthly, 0, "", "", "", "", "", "DIFF GDP / DX\n"},
      {monthly, 1, "", "", "", "", "", "DIFF(DIFFS=2) GDP / DX\n"},
      {monthly, 3, "", "", "", "", "", "DIFF(DIFFS=1,SDIFFS=1) GDP / DX\n"},
      {monthly, 5, "", "", "0.4", "0", "", "DIFF(FRACTION=0.4) GDP / DX\n"},
      {monthly, 5, "", "", "-0.4", "-1", "", "DIFF(FRACTION=-0.4,PADDING=-1) GDP / DX\n"},
      {monthly, 4, "0", "0", "", "", "", "DIFF GDP / DX\n"},
      {monthly, 4, "1", "2", "", "", "", "DIFF(DIFFS=1,SDIFFS=2) GDP / DX\n"},
      {undated, 2, "", "", "", "", "4", "DIFF(SDIFFS=1,SPAN=4) GDP / DX\n"},
      {undated, 4, "0", "2", "", "", "6", "DIFF(SDIFFS=2,SPAN=6) GDP / DX\n"},
  };
  // Kinds 0 to 3 write fixed counts, kind 4 takes both counts from the fields and kind 5 writes a
  // fraction. Values that change nothing are left out: counts of 0 and a padding of 0 write no
  // option, and with none left the parentheses go too.
  for (const auto& c : cases) {
    DifferDialogClass dialog(Workspace(c.calendar, 100));
    dialog.Prepare();
    dialog.PopupBoxSet(dd::kSeriesChoice, 0);
    dialog.PopupBoxSet(dd::kKindChoice, c.kind);
    dialog.ItemAction(dd::kKindChoice);
    // The span field shows only where the calendar cannot supply the span; in this table those are
    // the cases that give one.
    EXPECT_EQ(bool(dialog.itemInfo[dd::kSpanField].visible), *c.span != '\0') << c.text;
    dialog.SetText(dd::kNameField, "DX");
    // Only the fields a case names are typed into. The others keep what the dialog opened with,
    // which may be an entry remembered from an earlier case.
    if (*c.regular) dialog.SetText(dd::kRegularField, c.regular);
    if (*c.seasonal) dialog.SetText(dd::kSeasonalField, c.seasonal);
    if (*c.fraction) dialog.SetText(dd::kFractionField, c.fraction);
    if (*c.padding) dialog.SetText(dd::kPaddingField, c.padding);
    if (*c.span) dialog.SetText(dd::kSpanField, c.span);
    EXPECT_EQ(Accept(dialog), c.text) << c.text;
  }
  // The counts, fraction, padding and span come back; the kind does not.
  DifferDialogClass again(Workspace(monthly, 100));
  // The fraction -0.4 was typed in the fifth case and has to survive the four dialogs after it,
  // which did not touch that field. The 2 and the 6 come from the last case.
  again.Prepare();
  EXPECT_EQ(again.PopupBoxRead(dd::kKindChoice), 0);
  EXPECT_EQ(again.GetText(dd::kSeasonalField), "2");
  EXPECT_EQ(again.GetText(dd::kFractionField), "-0.4");
  EXPECT_EQ(again.GetText(dd::kSpanField), "6");
  // DIFF takes fractions from -1 up to 1, 1 excluded.
  TakeAlerts();
  // The upper bound itself, a value below the lower bound and text that is no number are refused
  // alike, with one alert apiece.
  for (const char* fraction : {"1", "-1.5", "x"}) {
    DifferDialogClass dialog(Workspace(monthly, 100));
    dialog.Prepare();
    dialog.PopupBoxSet(dd::kSeriesChoice, 0);
    dialog.PopupBoxSet(dd::kKindChoice, 5);
    dialog.SetText(dd::kNameField, "DX");
    dialog.SetText(dd::kFractionField, fraction);
    EXPECT_EQ(Accept(dialog), "(kept open)") << fraction;
    EXPECT_EQ(TakeAlerts().size(), 1) << fraction;
  }
}

TEST(CalendarWizard, SchemesBecomeCalendarInstructions) {
  // Builds a scheme from positional values. Day, panel form and block have defaults because only
  // the weekly, daily and panel cases need them.
  auto scheme = [](uint16_t dateClass, int32_t n, int year, int period, int day = 1, int16_t panel = 0,
                   int32_t block = 0) {
    DATEINFO d;
    d.dateClass = dateClass;
    d.periods = n;
    d.startYear = int16_t(year);
    d.startPeriod = int16_t(period);
    d.startDay = int16_t(day);
    d.panelForm = panel;
    d.block = block;
    return d;
  };
  const struct {
    DATEINFO scheme;
    const char* text;
  } cases[] = {
      {scheme(kCalendarPerYear, 12, 1990, 1), "CALENDAR(M) 1990:1\n"},
      {scheme(kCalendarPerYear, 4, 1990, 1), "CALENDAR(Q) 1990:1\n"},
      {scheme(kCalendarPerYear, 1, 1990, 1), "CALENDAR(A) 1990:1\n"},
      {scheme(kCalendarPerYear, 5, 1990, 1), "CALENDAR(PPY=5) 1990:1\n"},
      {scheme(kCalendarPerWeek, 5, 2001, 1, 2), "CALENDAR(D) 2001:1:2\n"},
      {scheme(kCalendarPerWeek, 7, 2001, 1, 2), "CALENDAR(7) 2001:1:2\n"},
      {scheme(kCalendarPerWeek, 1, 2001, 1, 2), "CALENDAR(W) 2001:1:2\n"},
      {scheme(kCalendarDaysPer, 7, 2001, 1, 2), "CALENDAR(W) 2001:1:2\n"},
      {scheme(kCalendarDaysPer, 1, 2001, 1, 2), "CALENDAR(7) 2001:1:2\n"},
      {scheme(kCalendarPerYear, 1, 1990, 1, 1, kPanelIndividuals, 20), "CALENDAR(PANELOBS=20,A) 1990:1\n"},
      {scheme(kCalendarPerWeek, 5, 2001, 1, 2, kPanelIntraday, 24), "CALENDAR(PPD=24,D) 2001:1:2\n"},
      {scheme(kCalendarUndated, 1, 2000, 1), "CALENDAR\n"},
      {scheme(kCalendarIrregular, 1, 2000, 1), "CALENDAR(I)\n"},
      {scheme(kCalendarYearsPer, 10, 1900, 1), "CALENDAR(YPP=10) 1900\n"},
  };
  // Frequencies with a letter of their own use it, and others are written by number: 12 a year is
  // M, 5 a year is PPY=5. Two schemes can give one text: seven days a week and one day per period
  // both write CALENDAR(7). A panel option comes before the frequency. Undated and irregular
  // schemes write no start date, and periods of several years write the year alone. Dates here are
  // not padded, 1990:1 and not 1990:01.
  for (const auto& c : cases) {
    WizardText w;
    CalendarInstructionFromDate(w, c.scheme);
    EXPECT_EQ(w.text, c.text);
  }
}

// The wizards' forms: each present one holds its item count, OK as item 1 (the default) and
// Cancel as item 2. Forms other wizards bring join as they land.
TEST(WizardLayouts, FormsHoldTheirItemsWithOKAndCancelFirst) {
  const struct {
    const char* name;
    int count;
  } layouts[] = {
      {"BJTransferDialog", 13}, {"BoxJenkDialog", 53}, {"CointZezoroteDialog", 23}, {"CointTestDialog", 27},
      {"ConstantDialog", 6}, {"CorrsDialog", 23}, {"CreateDialog", 18}, {"CrossDialog", 26},
      {"DDVDialog", 33}, {"DensityDialog", 25}, {"DepvarDialog", 10}, {"DifferDialog", 24},
      {"ESmoothDialog", 46}, {"EquationDialog", 16}, {"ExclusionDialog", 6}, {"FilterDialog", 27},
      {"FunctionPickDialog", 9}, {"GARCHMVDialog", 58}, {"GARCHUVDialog", 51}, {"GetNameDialog", 12},
      {"GRPARMDialog", 5}, {"GraphDialog", 47}, {"IdentifierPickDialog", 8}, {"ImportDialog", 36},
      {"KOVADialog", 15}, {"LabelsDialog", 14}, {"MCWizardDialog", 19}, {"MVStatsDialog", 28},
      {"NPRegDialog", 31}, {"OECDDialog", 6}, {"PanelDialog", 12}, {"PickLagsDialog", 7},
      {"PRegDialog", 34}, {"RegressionDialog", 48}, {"RegressorsDialog", 9}, {"RLSDialog", 26},
      {"RollingWizardDialog", 23}, {"ScatterDialog", 49}, {"StartDateDialog", 37}, {"StatsDialog", 24},
      {"TransformDialog", 16}, {"TypesDialog", 18}, {"UForecastDialog", 23}, {"UnitRootDialog", 33},
      {"VARDialog", 32}, {"VARForecastDialog", 27}, {"VCVDialog", 17}, {"X11Dialog", 31},
      {"ZOTADataAbout", 20}, {"ZOTAFileDialog", 12},
  };
  int present = 0;
  for (const auto& l : layouts) {
    QDialog window;
    // A form that cannot be built is skipped, not failed, so the table may name forms ahead of
    // their arrival.
    if (!BuildDialogLayout(l.name, &window)) continue;
    ++present;
    int highest = 0;
    // Items carry their number in the "tag" property. A widget without one reads as 0 and cannot
    // raise the maximum. Since items are numbered from 1, the highest tag is compared with the
    // form's item count.
    for (QWidget* w : window.findChildren<QWidget*>()) highest = std::max(highest, w->property("tag").toInt());
    EXPECT_EQ(highest, l.count) << l.name;
    auto* ok = qobject_cast<QPushButton*>(EDialog::SubViewWithTag(&window, 1));
    auto* cancel = qobject_cast<QPushButton*>(EDialog::SubViewWithTag(&window, 2));
    ASSERT_NE(ok, nullptr) << l.name;
    ASSERT_NE(cancel, nullptr) << l.name;
    EXPECT_TRUE(ok->isDefault()) << l.name;
  }
  // Guards against a loop that skipped every form and so checked nothing.
  EXPECT_GE(present, 4);
}

// Three series, a matrix and a built-in function. The last two are known names of the wrong kind,
// which lets a test tell "not a series" from "not recognized".
std::shared_ptr<WizardWorkspace> ThreeSeries() {
  auto w = Workspace(Quarterly(1980), 100);
  w->series = {"X", "Y", "Z"};
  w->symbols.clear();
  for (const char* name : {"X", "Y", "Z"}) {
    w->symbols.push_back({name, kSymbolVariable, WizardDialogClass::kSeriesType, "SERIES[REAL]", 10, 1});
  }
  w->symbols.push_back({"XX", kSymbolVariable, 30, "RECTANGULAR[REAL]", 3, 4});
  w->symbols.push_back({"LOG", kSymbolBuiltin, 0, "", 0, 0});
  return w;
}

TEST(WizardSeriesLists, TypedListsAreCheckedNameByName) {
  auto space = ThreeSeries();
  TakeAlerts();
  const struct {
    const char* text;
    bool ok;
    Strings kept;
    const char* alert;
  } cases[] = {
      {"x y;z", true, {"X", "Y", "Z"}, nullptr},
      {"x\n\tz x", true, {"X", "Z"}, nullptr},
      {"", true, {}, nullptr},
      {"x, y", false, {"X"}, "Identifier  Isn't Recognizable"},
      {"x w", false, {"X"}, "Identifier W Isn't Recognizable"},
      {"xx", false, {}, "XX is a(n) RECTANGULAR[REAL], not a SERIES"},
      {"log", false, {}, "LOG is a(n) FUNCTION, not a SERIES"},
  };
  // Names are upper-cased and may be separated by blanks, tabs, line ends or semicolons; a comma
  // is no separator, and reading stops there with an empty name in the alert. A repeated name is
  // kept once. On the first bad name the list keeps what came before it, so "x w" leaves X
  // although the call fails.
  for (const auto& c : cases) {
    DepvarList list;
    EXPECT_EQ(list.FillFromTextField(*space, c.text), c.ok) << c.text;
    Strings names;
    list.GetFullList(*space, names);
    EXPECT_EQ(names, c.kept) << c.text;
    const QStringList alerts = TakeAlerts();
    if (c.alert == nullptr) {
      EXPECT_TRUE(alerts.isEmpty()) << c.text;
    } else {
      ASSERT_EQ(alerts.size(), 1) << c.text;
      EXPECT_EQ(alerts[0].toStdString(), c.alert);
    }
  }
  DepvarList saved;
  saved.FillFromTextField(*space, "z x");
  // The saved list keeps the order typed, Z before X, not the order of the workspace.
  saved.Save(*space);
  EXPECT_EQ(WizardMemory<SharedWizardChoices>().seriesList, (Strings{"Z", "X"}));
  // CONSTANT is first only in a list that asks for it.
  EXPECT_EQ(SeriesList(*space, 0).count, 3);
  SeriesList withConstant(*space, 1);
  // The three series and the constant, which takes the first row and so shifts the series down by
  // one.
  ASSERT_EQ(withConstant.count, 4);
  EXPECT_EQ(withConstant.items[0].info.value, kConstantItem);
}

TEST(WizardSeriesLists, TheChoiceDialogAddsDropsAndMoves) {
  auto space = ThreeSeries();
  TakeAlerts();
  DepvarList list;
  list.FillFromTextField(*space, "y");
  // The dialog works on the caller's list through the pointer, so the effect of a button can be
  // read from list at once, without pressing OK.
  DepvarDialogClass dialog(*space, &list);
  dialog.Prepare();
  namespace dv = item::DepvarDialog;
  auto names = [&] {
    Strings out;
    list.GetFullList(*space, out);
    return out;
  };
  // Stands for clicks in a list. The marks on the rows and selectedCount are separate data and
  // must agree, so both are set together.
  auto select = [](EList& l, std::initializer_list<long> rows) {
    for (long i = 0; i < l.count; ++i) l.items[i].mark.flags = 0;
    for (long r : rows) l.items[r].mark.flags = ELISTMARK::kSelected;
    l.selectedCount = long(rows.size());
  };
  dialog.ItemAction(dv::kAddButton);
  EXPECT_EQ(TakeAlerts(), QStringList{"Select a series first"});
  // All three available series are chosen, but Y is already in the list: it is not added twice and
  // keeps its place, and X and Z go after it.
  select(*dialog.availableList, {0, 1, 2});
  dialog.ItemAction(dv::kAddButton);
  EXPECT_EQ(names(), (Strings{"Y", "X", "Z"}));
  // The first row cannot move further up; the button leaves the order alone.
  select(list, {0});
  dialog.ItemAction(dv::kUpButton);
  EXPECT_EQ(names(), (Strings{"Y", "X", "Z"}));
  select(list, {2});
  dialog.ItemAction(dv::kUpButton);
  EXPECT_EQ(names(), (Strings{"Y", "Z", "X"}));
  select(list, {});
  dialog.ItemAction(dv::kDropButton);
  EXPECT_EQ(TakeAlerts(), QStringList{"Select variable to drop"});
  select(list, {0});
  dialog.ItemAction(dv::kDropButton);
  EXPECT_EQ(names(), (Strings{"Z", "X"}));
  // A click that is not a double click changes nothing.
  dialog.ItemAction(dv::kChosenList);
  EXPECT_EQ(names(), (Strings{"Z", "X"}));
}

TEST_F(CreateWizardTest, NumberListsAndSeriesListsInFields) {
  CreateDialogClass dialog(ThreeSeries());
  dialog.Prepare();
  TakeAlerts();
  std::vector<double> values;
  const short field = cd::kSpanFrom;
  dialog.SetText(field, "1, -2.5;3\n+ .");
  // Commas, semicolons, blanks and line ends all separate numbers. A sign or a point without
  // digits reads as 0, hence the two zeros at the end.
  EXPECT_TRUE(dialog.ParseRealNumberList(field, values));
  EXPECT_EQ(values, (std::vector<double>{1, -2.5, 3, 0, 0}));
  // Exponents, operators, a sign after digits, a second point and a doubled sign are all refused,
  // with one alert apiece.
  for (const char* bad : {"1 1e5", "2*3", "1-", "1.2.3", "--1"}) {
    dialog.SetText(field, bad);
    EXPECT_FALSE(dialog.ParseRealNumberList(field, values)) << bad;
    EXPECT_EQ(TakeAlerts().size(), 1) << bad;
  }
  dialog.SetText(field, "");
  // An empty field is a valid empty list. The vector is reused, so the call has to clear the
  // earlier numbers and not append to them.
  EXPECT_TRUE(dialog.ParseRealNumberList(field, values));
  EXPECT_TRUE(values.empty());
  DepvarList list;
  // The workspace here lives only for this statement while the list is read after it, so the list
  // must hold nothing that points into the workspace.
  list.FillFromTextField(*ThreeSeries(), "z x");
  dialog.DVListToText(field, list);
  // A blank follows every name, the last one included.
  EXPECT_EQ(dialog.GetText(field), "Z X ");
}

// Finds the row of the nth entry, counted from 0, with this name, as a name such as SIN occurs
// twice. The countdown runs only on a matching name, because && stops before it otherwise. An
// unknown name gives -1, which callers must not use as an index.
int RowOf(const char* name, int nth = 0) {
  for (int r = 0; r < kFunctionCount; ++r) {
    if (std::string(FuncInfo[r].name) == name && nth-- == 0) return r;
  }
  return -1;
}

TEST(FunctionPicker, CategoriesSortAndTypeAhead) {
  // These are row numbers into FuncInfo, not names, so a filter or a selection leads straight back
  // to the table.
  const std::vector<int> sorted = SortedFunctionRows();
  ASSERT_EQ(sorted.size(), 440u);
  EXPECT_EQ(FilterFunctionRows(sorted, 0), sorted);
  const int counts[] = {30, 47, 15, 142, 68, 30, 25, 29, 2, 19, 49, 16, 9, 58, 22};
  // A category is one bit of the mask, and mask 0 means no filter. The counts add up to 561, more
  // than the 440 rows, since a function may belong to several categories. A change in the function
  // table has to be followed here.
  for (int bit = 0; bit < 15; ++bit) {
    EXPECT_EQ(FilterFunctionRows(sorted, int64_t(1) << bit).size(), size_t(counts[bit])) << functionCategories[bit].name;
  }
  // One leading "%" aside: ABS before %ACOS, %ABS beside ABS.
  auto position = [&](int row) { return std::find(sorted.begin(), sorted.end(), row) - sorted.begin(); };
  EXPECT_LT(position(RowOf("ABS")), position(RowOf("%ACOS")));
  EXPECT_EQ(std::abs(position(RowOf("ABS")) - position(RowOf("%ABS"))), 1);
  // Type-ahead: upper-cased, "%" aside; a blank first abandons; 30 characters at most.
  FunctionNameSelectList names;
  names.Filter(0);
  EXPECT_EQ(names.NavigatorKeystroke(' ', 0), kNavigatorAbandon);
  EXPECT_EQ(names.NavigatorKeystroke('s', 0), kNavigatorTyped);
  EXPECT_EQ(names.NavigatorKeystroke('q', 0), kNavigatorTyped);
  // NavigatorSearch gives a position in the filtered list; shown turns it into a table row. Using
  // the position directly in FuncInfo would name another function.
  const std::string found = FuncInfo[names.shown[size_t(names.NavigatorSearch())]].name;
  EXPECT_EQ(found.rfind(found[0] == '%' ? "%SQ" : "SQ", 0), 0u) << found;
  // Key 8 is the backspace: it takes the last letter off and leaves "S" as the search text.
  EXPECT_EQ(names.NavigatorKeystroke(8, 0), kNavigatorTyped);
  EXPECT_STREQ(names.typed, "S");
  EXPECT_EQ(names.NavigatorKeystroke(kKeyUp, 0), kNavigatorIgnored);
  names.NavigatorClear();
  for (int i = 0; i < 40; ++i) names.NavigatorKeystroke('Z', 0);
  EXPECT_EQ(std::strlen(names.typed), 30u);
  // No name starts with thirty Zs; the search then settles on the last row instead of reporting a
  // failure.
  EXPECT_EQ(names.NavigatorSearch(), SCROLLCOORD(names.shown.size() - 1));
  // Details of the two SIN rows, help topics.
  EXPECT_EQ(FunctionSyntax(RowOf("SIN", 0)), "SIN(A)");
  EXPECT_STREQ(FunctionDetails[RowOf("SIN", 0)].description, "Element by element sine");
  EXPECT_EQ(FunctionSyntax(RowOf("SIN", 1)), "SIN(X)");
  EXPECT_EQ(FunctionHelpTopic(RowOf("%IF")), "functionlist#if");
  EXPECT_EQ(FunctionHelpTopic(RowOf("SQRT")), "functionlist#sqrt");
  // A function without arguments still gets its parentheses.
  EXPECT_EQ(FunctionCall(RowOf("%CPUTIME"), {}), "%CPUTIME()");
  // Rows whose texts were written last: each has its fields and pastes its call.
  EXPECT_EQ(FunctionArguments(RowOf("%YEAR")), (Strings{"entry"}));
  EXPECT_EQ(FunctionCall(RowOf("%YEAR"), {"T"}), "%YEAR(T)");
  EXPECT_EQ(FunctionSyntax(RowOf("COS", 0)), "COS(A)");
  EXPECT_EQ(FunctionArguments(RowOf("%FLOATINGDATE")), (Strings{"year", "month", "weekday", "n"}));
  EXPECT_EQ(FunctionCall(RowOf("%FLOATINGDATE"), {"2024", "11", "4", "4"}), "%FLOATINGDATE(2024,11,4,4)");
}

TEST_F(WizardInsertion, TheArgumentDialogPastesTheCallAsOneUndoStep) {
  const int row = RowOf("%XSUBMAT");
  EDialogTemplate layout;
  layout.AddItem(kItemButton, EDLGTEMPITEM::kButtonRow, 0, "Paste");
  layout.AddItem(kItemButton, EDLGTEMPITEM::kButtonRow, 0, "Cancel");
  layout.AddItem(kItemButton, EDLGTEMPITEM::kButtonRow, 0, "Syntax Check");
  layout.AddItem(kItemStatic, 0, 0, "%XSUBMAT");
  const std::vector<std::string> names = FunctionArguments(row);
  ASSERT_EQ(names.size(), 5u);
  // Items are numbered as they are added: three buttons and the title take 1 to 4, then label and
  // field alternate. Argument k, counted from 0, has its field at 6 + 2k, and five arguments end
  // at item 14, the count given to the dialog below.
  for (const std::string& name : names) {
    layout.AddItem(kItemStatic, EDLGTEMPITEM::kWideGap, 0, name.c_str());
    layout.AddItem(kItemEdit, EDLGTEMPITEM::kBeside, 30, "");
  }
  // Must follow the last AddItem and come before the items and the frame are used. The template
  // data only points at layout.items, so layout has to outlive the dialog.
  layout.FinishPlacement();
  const DIALOGTEMPLATEDATA data{&layout.items, "Function Wizard"};
  auto space = std::make_shared<WizardWorkspace>();
  std::vector<std::string> checked;
  space->checkArguments = [&](int asked, std::vector<std::string> texts, std::function<void(int)> answer) {
    EXPECT_EQ(asked, row);
    checked = texts;
    answer(1);  // the second argument does not compile
  };
  FunctionDialogClass dialog(data, layout.Frame(), 14, row, space);
  dialog.Prepare();
  const char* values[] = {"M", "1", "2", "1", "3"};
  for (short k = 0; k < 5; ++k) dialog.SetText(short(6 + 2 * k), values[k]);
  dialog.ItemAction(3);
  EXPECT_EQ(checked, (Strings{"M", "1", "2", "1", "3"}));
  // The answer 1 names the second argument, whose field is 6 + 2 * 1 = 8. The focus goes there and
  // the dialog stays open.
  EXPECT_EQ(dialog.focusItem, 8);
  EXPECT_FALSE(dialog.Stopped());
  SetText("SET A = \n");
  // Position 8 is just after "SET A = " and before the line end. The call is pasted into the line
  // as it stands, with no line end of its own.
  d->SetInsertionPosition(8);
  dialog.ItemAction(1);
  EXPECT_EQ(Text(), "SET A = %XSUBMAT(M,1,2,1,3)\n");
  std::string step;
  ASSERT_TRUE(d->GetUndoCode(step));
  EXPECT_EQ(step, kFunctionUndoName);
  d->DoUndo();
  EXPECT_EQ(Text(), "SET A = \n");
}

TEST(FunctionPicker, TheDialogFiltersByCategoryAndShowsDetails) {
  FunctionPickDialogClass dialog;
  dialog.Prepare();
  namespace fp = item::FunctionPickDialog;
  EXPECT_EQ(dialog.names->entries.count, 440);
  EXPECT_FALSE(dialog.itemInfo[fp::kFunctionHelp].enabled);
  // Leaves exactly one row marked and sets the count to match, as a single click would.
  auto only = [](EList& list, long row) {
    for (long i = 0; i < list.count; ++i) list.items[i].mark.flags = i == row ? ELISTMARK::kSelected : 0;
    list.selectedCount = 1;
  };
  // Row 0 stands for all categories, so row 9 is bit 8 of the filter, the one with 2 functions in
  // the counts above.
  only(dialog.categories, 9);  // "Financial"
  dialog.ItemAction(fp::kCategoryList);
  EXPECT_EQ(dialog.names->entries.count, 2);
  only(dialog.names->entries, 1);
  dialog.ItemAction(fp::kFunctionList);
  EXPECT_TRUE(dialog.itemInfo[fp::kFunctionHelp].enabled);
  // SelectedRow gives the row in the function table, not the place in the filtered list, so it can
  // go straight to FunctionSyntax.
  const int row = dialog.names->SelectedRow();
  EXPECT_EQ(dialog.GetText(fp::kSyntaxText), FunctionSyntax(row));
  only(dialog.categories, 0);
  dialog.ItemAction(fp::kCategoryList);
  EXPECT_EQ(dialog.names->entries.count, 440);
}

TEST_F(WizardInsertion, TheVariablePickerListsByKindAndPastesTheName) {
  auto space = std::make_shared<WizardWorkspace>();
  space->userNames = {
      {"B", kSymbolVariable, 2, 4, "2.5"},
      {"%%A", kSymbolVariable, 1, 4, "10"},
      {"M", kSymbolVariable, 30, 256 + 2, "3 x 4"},
      {"GDP", kSymbolVariable, WizardDialogClass::kSeriesType, 513, ""},
      {"MYPROC", kSymbolProcedure, 0, 8, ""},
  };
  // Positions in userNames, sorted with the leading percent signs set aside: %%A, B, GDP, M,
  // MYPROC.
  EXPECT_EQ(SortedUserNames(space->userNames), (std::vector<int>{1, 0, 3, 2, 4}));
  UserVariablePickDialogClass dialog(space);
  dialog.Prepare();
  namespace ip = item::IdentifierPickDialog;
  EXPECT_EQ(dialog.names->entries.count, 5);
  auto only = [](EList& list, long row) {
    for (long i = 0; i < list.count; ++i) list.items[i].mark.flags = i == row ? ELISTMARK::kSelected : 0;
    list.selectedCount = 1;
  };
  const struct {
    long category;
    long count;
  } kinds[] = {{1, 1}, {2, 1}, {3, 2}, {4, 1}, {9, 1}, {10, 1}, {5, 0}, {0, 5}};
  // The kinds overlap: rows 1 to 10 show 7 names in all although there are 5. A kind without names
  // gives an empty list. Row 0 comes last so that the full list is back for the steps below.
  for (const auto& k : kinds) {
    only(dialog.categories, k.category);
    dialog.ItemAction(ip::kCategoryList);
    EXPECT_EQ(dialog.names->entries.count, k.count) << k.category;
  }
  // Type-ahead with every leading "%" aside; the details of the chosen name.
  dialog.names->NavigatorKeystroke('b', 0);
  // B is second in the full sorted list, at position 1; M, chosen next, is at position 3.
  EXPECT_EQ(dialog.names->NavigatorSearch(), 1);
  only(dialog.names->entries, 3);
  dialog.ItemAction(ip::kNameList);
  EXPECT_EQ(dialog.GetText(ip::kChosenName), "M");
  EXPECT_EQ(dialog.GetText(ip::kChosenDetails), "3 x 4");
  SetText("PRINT \n");
  d->SetInsertionPosition(6);
  dialog.ItemAction(1);
  EXPECT_EQ(Text(), "PRINT M\n");
  std::string step;
  ASSERT_TRUE(d->GetUndoCode(step));
  EXPECT_EQ(step, kVariableUndoName);
}

TEST(WizardMenus, TheRunSettingTogglesAndOnlyBuiltWizardsOpen) {
  EXPECT_TRUE(WizardTextRuns());
  // The toggle returns the new state. Two calls leave the setting as it was found, which the tests
  // after this one rely on.
  EXPECT_FALSE(ToggleWizardTextRuns());
  EXPECT_TRUE(ToggleWizardTextRuns());
  EXPECT_NE(WizardFor(10405), nullptr);
  EXPECT_EQ(WizardFor(10704), nullptr);
}

// Every text the wizards write runs as a program, with no error.
TEST(WizardTexts, RunInABatchRunWithoutAnError) {
  std::ostringstream out;
  {
    // Order matters here. The calendar and the allocation come first, because the dates and
    // SEASONAL need them, and GDP is set before the formulas that use it. The other CALENDAR forms
    // go last, since they change the dating the lines above depend on.
    out << "CALENDAR(Q) 1980:1\nALLOCATE 2020:4\nSET GDP = 100+T\n"
        << "SET D = T\nSET D 1980:01 2020:04 = T\nSET D = %RAN(1.0)\n"
        << "SET D = T>=1990:01.AND.T<=1999:04\nSET D = T<=1999:04\nSET D = T>=1990:01\nSEASONAL D\n"
        << "SET GROWTH = 100*LOG(GDP/GDP{1})\nSET L = LOG(GDP)\nSET R = SQRT(GDP)\nSET D = GDP-GDP{1}\n"
        << "SET G = (GDP/GDP{1}-1)\nDIFF(CENTER) GDP / XC\nACCUM GDP / XC\nDIFF GDP / DX\n"
        << "DIFF(DIFFS=2) GDP / DX\nDIFF(DIFFS=1,SDIFFS=1) GDP / DX\nDIFF(FRACTION=0.4) GDP / DX\n"
        << "DIFF(FRACTION=-0.4,PADDING=-1) GDP / DX\nDIFF(DIFFS=1,SDIFFS=2) GDP / DX\n"
        << "DIFF(SDIFFS=1,SPAN=4) GDP / DX\n"
        << "CALENDAR(M) 1990:1\nCALENDAR(PPY=5) 1990:1\nCALENDAR(D) 2001:1:2\nCALENDAR(7) 2001:1:2\n"
        << "CALENDAR(W) 2001:1:2\nCALENDAR(PANELOBS=20,A) 1990:1\nCALENDAR(PPD=24,D) 2001:1:2\n"
        << "CALENDAR(I)\nCALENDAR(YPP=10) 1900\nCALENDAR\n";
  }
  const BatchRun run = RunInBatch("wizard_texts", out.str());
  ASSERT_EQ(run.status, 0) << run.listing;
  // Finding an early and a late instruction in the listing shows that the program was really read
  // and got that far. The "##" looked for last is the mark of an error message.
  EXPECT_NE(run.listing.find("SEASONAL D"), std::string::npos) << run.listing;
  EXPECT_NE(run.listing.find("CALENDAR(YPP=10) 1900"), std::string::npos) << run.listing;
  EXPECT_EQ(run.listing.find("##"), std::string::npos) << run.listing;
}

}  // namespace
}  // namespace zota::testing
