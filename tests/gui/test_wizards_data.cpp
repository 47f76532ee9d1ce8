// The reserved variable picker over the language's own table, and the data wizards' texts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/preferences.h"
#include "base/unit.h"
#include "datafiles/reader.h"
#include "datafiles/registry.h"
#include "gui/data_windows/native_data_document.h"
#include "gui/dialogs/dialog_items.h"
#include "gui/framework/file_dialogs.h"
#include "gui/shell/shell_runner.h"
#include "gui/shell/zota_text_document.h"
#include "gui/views/lists/scroll_list.h"
#include "gui/wizards/identifier_picker.h"
#include "gui/wizards/import_wizards.h"
#include "gui/wizards/wizard_text.h"
#include "gui/wizards/wizard_workspace.h"
#include "gui/wizards/wizards.h"
#include "gui_test.h"
#include "wizard_window.h"
#include "language/tables/ident_table.h"
#include "language/tables/token_codes.h"

namespace zota::testing {
namespace {

using S = QsciScintillaBase;
using Doc = ZOTATextDocument;
using Names = std::vector<std::string>;

// The program window the pickers and data wizards paste into; SetText replaces its text.
class InputWindow : public WizardWindow {
 protected:
  // Emptying the undo buffer after the text is set makes the next edit the only step there is to
  // undo, so a test's single DoUndo takes back the paste and not this setup.
  void SetText(const char* text) {
    d->EditorWait(S::SCI_SETTEXT, 0, const_cast<char*>(text));
    d->EditorWait(S::SCI_EMPTYUNDOBUFFER);
  }
};

// Stands in for a click: the flags and selectedCount are set together because the dialogs are
// driven without mouse events. The row must lie within the list; otherwise no item is marked while
// the count still says 1.
void Only(EList& list, long row) {
  for (long i = 0; i < list.count; ++i) list.items[i].mark.flags = i == row ? ELISTMARK::kSelected : 0;
  list.selectedCount = 1;
}

// The list's shown vector holds indices into IdentInfo in display order, so the names come back in
// the order the user sees them.
Names Shown(const IdentifierNameSelectList& list) {
  Names names;
  for (int r : list.shown) names.push_back(IdentInfo[r].name);
  return names;
}

TEST(IdentifierPicker, CategoriesHoldTheirNamesInPickerOrder) {
  IdentifierPickDialogClass dialog;
  dialog.Prepare();
  namespace ip = item::IdentifierPickDialog;
  // Before any category is picked the list holds all the names. The thirteen categories below add
  // up to 152 against these 125, because a name can stand in more than one of them, as %BETA does.
  EXPECT_EQ(dialog.names->entries.count, 125);
  EXPECT_EQ(dialog.categories.count, 14);
  const struct {
    long row;
    const char* title;
    size_t count;
  } rows[] = {{1, "Standard", 9},         {2, "Regression", 28}, {3, "Statistical", 22},
              {4, "Hypothesis Testing", 4}, {5, "Nonlinear Zezorotion", 47},
              {6, "Spectral/Frequency Domain", 5}, {7, "Utility", 9}, {8, "Exponential Smoothing", 3},
              {9, "PRJ/Fitted Values", 5}, {10, "Menu", 2}, {11, "VAR", 7}, {12, "Forecast", 3},
              {13, "Panel Data", 8},     {0, "All", 125}};
  // "All" is row 0 but comes last in the table, so the list has to grow back from the 8 names of
  // "Panel Data" to 125 after it has been narrowed.
  for (const auto& r : rows) {
    char title[EScrollList::kTextSize];
    dialog.categoryView->GetTextLine(ELISTINFO(int64_t(r.row)), title);
    EXPECT_STREQ(title, r.title);
    Only(dialog.categories, r.row);
    dialog.ItemAction(ip::kCategoryList);
    EXPECT_EQ(size_t(dialog.names->entries.count), r.count) << r.title;
  }
  Only(dialog.categories, 10);
  dialog.ItemAction(ip::kCategoryList);
  // Comparing the whole vector pins the order within the category as well as its contents.
  EXPECT_EQ(Shown(*dialog.names), (Names{"%MENUCHOICE", "%MENUSTATUS"}));
  // %BETA under both; names without "%" among the others by their first letter.
  for (long row : {2L, 5L}) {
    Only(dialog.categories, row);
    dialog.ItemAction(ip::kCategoryList);
    const Names n = Shown(*dialog.names);
    EXPECT_NE(std::find(n.begin(), n.end(), "%BETA"), n.end()) << row;
  }
  const std::vector<int> sorted = SortedIdentRows();
  Names all;
  for (int r : sorted) all.push_back(IdentInfo[r].name);
  // A missing name gives all.size(). It can't slip through the chained checks: were "I" missing,
  // "%INTERACTIVE" would have to stand at size + 1, which find never returns.
  auto at = [&](const char* name) { return std::find(all.begin(), all.end(), name) - all.begin(); };
  EXPECT_EQ(at("I"), at("%GARCHV") + 1);
  EXPECT_EQ(at("%INTERACTIVE"), at("I") + 1);
  EXPECT_EQ(at("T"), at("%SUMLC") + 1);
  EXPECT_EQ(at("%THEIL"), at("T") + 1);
}

TEST_F(InputWindow, TheIdentifierPickerTypesAheadShowsDetailsAndPastesTheNameAlone) {
  IdentifierPickDialogClass dialog;
  dialog.Prepare();
  namespace ip = item::IdentifierPickDialog;
  EXPECT_EQ(dialog.GetText(ip::kChosenName), "");
  // The letters are typed without the "%" and in lower case, and still have to find %NOBS.
  for (char c : std::string("nob")) dialog.names->NavigatorKeystroke(c, 0);
  // The search answers with a row of the list as displayed, so it goes through shown before it can
  // index IdentInfo. Only, by contrast, takes the row itself.
  const long found = long(dialog.names->NavigatorSearch());
  EXPECT_STREQ(IdentInfo[dialog.names->shown[size_t(found)]].name, "%NOBS");
  Only(dialog.names->entries, found);
  dialog.ItemAction(ip::kNameList);
  EXPECT_EQ(dialog.GetText(ip::kChosenName), "%NOBS");
  EXPECT_EQ(dialog.GetText(ip::kChosenDetails), "Number of Observations");
  long id = 0;
  const char* topic = nullptr;
  ASSERT_TRUE(dialog.HelpIDs(id, topic));
  EXPECT_EQ(id, 2390);
  EXPECT_STREQ(topic, "dialogstandardvariableswizard");
  SetText("DISPLAY \n");
  // Position 8 is just behind "DISPLAY " (seven letters and a blank) and before the line end, so
  // the name lands inside the line.
  d->SetInsertionPosition(8);
  dialog.ItemAction(1);
  EXPECT_EQ(Text(), "DISPLAY %NOBS\n");
  std::string step;
  // The step's name is read while the paste is still the latest step. The undo that follows must
  // then restore the line in one go.
  ASSERT_TRUE(d->GetUndoCode(step));
  EXPECT_EQ(step, kIdentifierUndoName);
  d->DoUndo();
  EXPECT_EQ(Text(), "DISPLAY \n");
  EXPECT_NE(WizardFor(10302), nullptr);
}

// The fixtures, the programs and their listings share this folder. RunProgram changes into it,
// which is why a program can write "book.xlsx" without a path and the test still finds it.
std::string Folder() { return TestFile("zota_data_wizards", ""); }
// Binary mode keeps the line ends exactly as given. The stream is a temporary, so the file is
// flushed and closed before the path is returned and can be opened at once. A file of the same
// name is replaced.
std::string Fixture(const std::string& name, const std::string& text) {
  const std::string path = TestFile("zota_data_wizards", name);
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

DATEINFO Monthly(int year) {
  DATEINFO d;
  d.dateClass = kCalendarPerYear;
  d.periods = 12;
  d.startYear = int16_t(year);
  d.startPeriod = 1;
  return d;
}

// What the import dialog would write back into the reader, applied while it scans.
std::function<void(EBaseRead&)> importAnswer;
// The hook receives only the target, so the test's changes reach it through the global
// importAnswer. With none set, the scan's own settings stand and are accepted as they are.
LOGICAL AnswerImport(EDataTarget* target) {
  if (importAnswer) importAnswer(*target->reader);
  return TRUE;
}

// Answers every naming dialog while it lives: OK, with the name typed for a label the map
// holds. The state is on the heap, as the last timer may fire after the scan.
class NameAnswers {
 public:
  // The map's keys are the labels as the naming dialog shows them, and its values are what gets
  // typed into the name field. The timer is armed at once, so the object must exist before the
  // call that opens a dialog.
  explicit NameAnswers(std::map<QString, QString> rename = {}) : state_(std::make_shared<State>()) {
    state_->rename = std::move(rename);
    Arm(state_);
  }
  // Only the flag is set here. The pending timer holds its own reference to the state, finds the
  // flag when it fires, and returns without arming another, which ends the chain.
  ~NameAnswers() { state_->done = true; }
  int Shown() const { return state_->shown; }

 private:
  struct State {
    std::map<QString, QString> rename;
    int shown = 0;
    bool done = false;
  };
  std::shared_ptr<State> state_;
  // Static, so that the callback captures the shared state and never the object itself. Each shot
  // arms the next, and the shots are delivered by whichever event loop is running, including the
  // one inside a modal dialog that blocks the test's own code.
  static void Arm(std::shared_ptr<State> state) {
    QTimer::singleShot(5, [state] {
      if (state->done) return;
      if (QWidget* dialog = QApplication::activeModalWidget()) {
        ++state->shown;
        using namespace item::GetNameDialog;
        const QString label = qobject_cast<QLabel*>(EDialog::SubViewWithTag(dialog, kFileLabel))->text();
        // A label that is not in the map leaves the field alone, so OK accepts the proposed name.
        if (state->rename.count(label) != 0)
          qobject_cast<QLineEdit*>(EDialog::SubViewWithTag(dialog, kNameField))->setText(state->rename[label]);
        qobject_cast<QPushButton*>(EDialog::SubViewWithTag(dialog, 1))->click();
      }
      // Armed again whether or not a dialog was up, since a scan may ask for several names one
      // after another.
      Arm(state);
    });
  }
};

struct ImportCase {
  std::string text;     // the wizard's text, or "refused: " and the alert
  std::vector<std::string> series;
};

// Scans the file as the wizard does, every name the naming dialog proposes accepted.
ImportCase ScanText(const std::string& path, FILEFTYPE type, std::shared_ptr<WizardWorkspace> space,
                    std::function<void(EBaseRead&)> answer = nullptr, bool inProject = false) {
  // The answer and the hook are globals that the scan reads, so both are set before it starts and
  // cleared after it. Left in place, they would also change scans that do not go through this
  // function, such as the workbook test's.
  importAnswer = std::move(answer);
  dataTargetHooks.verifyOrg = AnswerImport;
  UNIT unit("DATAIN");
  EXPECT_TRUE(unit.ResourceOpen("in", path.c_str(), (type.Specs().word2 & 0x4) != 0 ? 4 : 0, type));
  std::unique_ptr<EBaseRead> reader = GetReader(type);
  DataWiz wizard(space, path);
  int status = kScanFailed;
  {
    // Confined to the scan: the answerer must be running before a naming dialog blocks, and must
    // stop afterwards so that it presses no later dialog.
    NameAnswers answers;
    status = WizardScan(*reader, unit, wizard, space.get());
  }
  unit.UnitClose();
  dataTargetHooks = {};
  importAnswer = nullptr;
  // An unfinished scan is returned as text too, such as "scan " and its status, so a failed
  // comparison in the caller prints the status.
  if (status != kScanDone) return {"scan " + std::to_string(status), {}};
  WizardText text;
  std::string refusal;
  // Writing the text can be refused even though the scan succeeded. The prefix lets callers
  // compare refusals and texts through the same field.
  if (!ImportWizardText(*reader, wizard, path, inProject, text, refusal)) return {"refused: " + refusal, {}};
  return {text.text, wizard.series};
}

// The workspace holds a calendar and nothing else set. A test that needs names already in use adds
// them to symbols itself.
std::shared_ptr<WizardWorkspace> Space(const DATEINFO& calendar) {
  auto w = std::make_shared<WizardWorkspace>();
  w->calendar = calendar;
  return w;
}

// Runs the program in the folder; its listing.
std::string RunProgram(const std::string& name, const std::string& program) {
  // The name serves both the program and its listing, so each call needs a name of its own or it
  // overwrites an earlier pair.
  const std::string path = Fixture(name + ".zpf", program);
  const std::string zotapro = std::string(ZOTA_BINARY_DIR) + "/bin/zotapro";
  // The "&&" makes the result 0 only if the folder was entered and the program ended well. The
  // console output is dropped because the listing file is what gets read.
  EXPECT_EQ(std::system(("cd " + Folder() + " && " + zotapro + " RUN " + path + " > /dev/null 2>&1").c_str()), 0);
  std::ifstream in(TestFile("zota_data_wizards", name + ".lst"));
  std::stringstream all;
  // A listing that cannot be opened yields an empty string, not an error. That is why callers look
  // for an expected line as well as for the absence of "##".
  all << in.rdbuf();
  return all.str();
}

// Three months with two kinds of label: "GDP growth (pct)" cannot be a series name and becomes
// GDP_GROWTH_PCT with the label quoted behind it, while m1 only needs upper case.
const char kMonthlyCsv[] = "Date,GDP growth (pct),m1\n2001-01,1,2\n2001-02,3,4\n2001-03,5,6\n";

TEST(ImportWizard, ScannedFilesBecomeOpenCalendarAndData) {
  const std::string csv = Fixture("growth.csv", kMonthlyCsv);
  // No label row, no dates and a second dot in the name: the series is called SALES, from the part
  // before the first dot, and the range is the plain entries 1 to 4 with no CALENDAR line.
  const std::string bare = Fixture("sales.2020.csv", "1\n2\n3\n4\n");
  // In CSV a doubled quote inside a quoted field stands for one quote, and the field may span
  // lines. The label is therefore A"B, a line end and OS echo hi; written out unchanged, its
  // second half would become a program line of its own.
  const std::string quote = Fixture("quote.csv", "Date,\"A\"\"B\nOS echo hi\",C\n2001-01,1,2\n");
  const std::string same = Fixture("same.csv", "x,Y\n1,2\n3,4\n");
  // The dates run from 3 to 24 January 2001, so against a monthly calendar they do not fill even
  // one month.
  const std::string irregular = Fixture("trades.csv", "Date,P\n2001-01-03,1\n2001-01-05,2\n2001-01-17,3\n2001-01-24,4\n");
  auto space = Space(Monthly(2001));
  const std::string open = "OPEN DATA \"" + csv + "\"\n";
  // The answer edits the reader during the scan, as the dialog would. In the second case bottom =
  // 99 is written as BOTTOM=100, one higher, and compaction = 4 as MAXIMUM; the DATA line also
  // grows long enough to be continued with "$".
  const struct {
    const char* what;
    std::string path;
    std::function<void(EBaseRead&)> answer;
    bool inProject;
    std::string text;
  } cases[] = {
      {"labels with blanks and parentheses", csv, nullptr, false,
       open + "CALENDAR(M) 2001:1\nDATA(FORMAT=CSV,ORG=COLUMNS) 2001:01 2001:03 GDP_GROWTH_PCT<<\"GDP growth (pct)\" M1\n"},
      {"bottom row 99, compaction 4", csv, [](EBaseRead& r) { r.bottom = 99; r.compaction = 4; }, false,
       open + "CALENDAR(M) 2001:1\nDATA(FORMAT=CSV,ORG=COLUMNS,BOTTOM=100,COMPACT=MAXIMUM) 2001:01 2001:03 "
              "GDP_GROWTH_PCT<<\"GDP growth (pct)\" $\n M1\n"},
      {"no labels: the file's name", bare, nullptr, false,
       "OPEN DATA \"" + bare + "\"\nDATA(FORMAT=CSV,NOLABELS,ORG=COLUMNS) 1 4 SALES\n"},
      {"in a project", bare, nullptr, true,
       "OPEN DATA \"sales.2020.csv\"\nDATA(FORMAT=CSV,NOLABELS,ORG=COLUMNS) 1 4 SALES\n"
       "* \n* Check data\n* \nTABLE\n"},
      {"a label differing only in case", same, nullptr, false,
       "OPEN DATA \"" + same + "\"\nDATA(FORMAT=CSV,ORG=COLUMNS) 1 2 X Y\n"},
      {"dates within less than one period of the calendar", irregular, nullptr, false,
       "refused: The file's dates cover no whole period of the calendar: there is nothing to read"},
      {"a quote and a line end in a label", quote, nullptr, false,
       "refused: The label of series 1 holds a quote or a control character: it cannot be written into the program"},
  };
  std::string program;
  for (const auto& c : cases) {
    const ImportCase got = ScanText(c.path, FILEFTYPE(kFileTypeCSV), space, c.answer, c.inProject);
    EXPECT_EQ(got.text, c.text) << c.what;
    // Refusals are not program text, and the project variant is compared only. The other texts are
    // joined in order to be run as one program below.
    if (!c.inProject && got.text.rfind("refused", 0) != 0) program += got.text;
  }
  // A sheet name or a date format that cannot be quoted stops the wizard too.
  const ImportCase sheet = ScanText(csv, FILEFTYPE(kFileTypeCSV), space, [](EBaseRead& r) {
    // A CSV file has no sheet of its own, so the callback plants one during the scan to reach the
    // check on the sheet's name.
    r.sheetFlag = TRUE;
    r.sheetName = "S\"\nOS echo hi";
  });
  EXPECT_EQ(sheet.text, "refused: The sheet's name holds a quote or a control character: it cannot be written into the program");
  // The file really exists under this name and scans without trouble. The refusal comes only when
  // its path has to go between quotes in the OPEN line.
  const std::string quotedPath = Fixture("a\"b.csv", kMonthlyCsv);
  EXPECT_EQ(ScanText(quotedPath, FILEFTYPE(kFileTypeCSV), space).text,
            "refused: The file's path holds a quote or a control character: it cannot be written into the program");
  // Every text written runs as a program.
  const std::string listing = RunProgram("import_texts", "ALLOCATE 2001:12\n" + program + "PRINT / GDP_GROWTH_PCT M1 SALES X\n");
  EXPECT_EQ(listing.find("##"), std::string::npos) << listing;
  // 2001:03 is the last date read, so finding it proves that the PRINT was reached.
  EXPECT_NE(listing.find("2001:03"), std::string::npos) << listing;
}

TEST(ImportWizard, AWorkbookIsScannedAndANameInUseIsAskedAgain) {
  // A workbook made by the program itself.
  RunProgram("make_book", "CALENDAR(Q) 1995:1\nALLOCATE 1999:4\nSET Q1 = T\nSET GDP = 2*T\nOPEN COPY book.xlsx\n"
                          "COPY(FORMAT=XLSX,ORG=COLUMNS) / Q1 GDP\nCLOSE COPY\n");
  const std::string book = TestFile("zota_data_wizards", "book.xlsx");
  // The book runs from 1995:1 to 1999:4, five years of four quarters. That gives the 20 entries
  // expected as "1 20" in the DATA line.
  DATEINFO quarterly = Monthly(1995);
  quarterly.periods = 4;
  auto space = Space(quarterly);
  // GDP is a matrix in the workspace: the naming dialog says so, and a second name is typed.
  space->symbols = {{"GDP", kSymbolVariable, 30, "RECTANGULAR[REAL]", 3, 4}};
  // The scan is done by hand here instead of through ScanText, which accepts every proposed name
  // and keeps its count of dialogs to itself.
  NameAnswers answers(std::map<QString, QString>{{"GDP", "GDPX"}});
  // Drops alerts left from before, so the comparison after the scan sees only what the scan
  // raised.
  TakeAlerts();
  UNIT unit("DATAIN");
  ASSERT_TRUE(unit.ResourceOpen("in", book.c_str(), 4, FILEFTYPE(kFileTypeXLSX)));
  std::unique_ptr<EBaseRead> reader = GetReader(FILEFTYPE(kFileTypeXLSX));
  DataWiz wizard(space, book);
  const int status = WizardScan(*reader, unit, wizard, space.get());
  unit.UnitClose();
  ASSERT_EQ(status, kScanDone);
  EXPECT_EQ(answers.Shown(), 2);
  EXPECT_EQ(TakeAlerts(), QStringList{"GDP is already in use as a RECTANGULAR[REAL].\n"});
  // A name that differs from the file's label carries that label behind "<<", so the program can
  // still find the column. Q1 matches its label and needs nothing.
  EXPECT_EQ(wizard.series, (std::vector<std::string>{"Q1", "GDPX<<\"GDP\""}));
  WizardText text;
  std::string refusal;
  ASSERT_TRUE(ImportWizardText(*reader, wizard, book, false, text, refusal)) << refusal;
  EXPECT_EQ(text.text, "OPEN DATA \"" + book + "\"\nDATA(FORMAT=XLSX,ORG=COLUMNS) 1 20 Q1 GDPX<<\"GDP\"\n");
  const std::string listing = RunProgram("book_text", text.text + "PRINT / Q1 GDPX\n");
  EXPECT_EQ(listing.find("##"), std::string::npos) << listing;
  // The last row checks the values and the renaming together: Q1 was set to T, 20 in the last
  // entry, and GDP to 2*T, 40.
  EXPECT_NE(listing.find("     20         20              40\n"), std::string::npos) << listing;
}

// The whole wizard from the menu: the panel's type is kept, the text goes into the window; a
// file the reader does not take is said and writes nothing; a cancelled panel writes nothing.
TEST_F(InputWindow, TheImportWizardReadsThePanelsChoiceIntoTheWindow) {
  const std::string csv = Fixture("menu.csv", kMonthlyCsv);
  std::string path = csv;
  FILEFTYPE chosen(kFileTypeCSV);
  std::vector<FILEFTYPE> offered;
  // Replaces the file panel. The callback captures path, chosen and offered by reference, so
  // assigning chosen further down changes what the next panel answers.
  SetFileDialogRunner([&](const FILEDIALOGREQUEST& request) {
    FILEDIALOGANSWER answer{true, QString::fromStdString(path), 0};
    // Cleared on each call, so offered describes the latest panel only.
    offered.clear();
    for (size_t i = 0; i < request.rows.size(); ++i) {
      offered.push_back(request.rows[i].type);
      if (request.rows[i].type == chosen) answer.row = int(i);
    }
    return answer;
  });
  SetText("");
  {
    NameAnswers answers;
    EXPECT_TRUE(DataWizard(false, Space(Monthly(2001))));
  }
  EXPECT_EQ(Text(), "OPEN DATA \"" + csv + "\"\nCALENDAR(M) 2001:1\nDATA(FORMAT=CSV,ORG=COLUMNS) 2001:01 2001:03 "
                    "GDP_GROWTH_PCT<<\"GDP growth (pct)\" M1\n");
  EXPECT_EQ(PreferenceGet("DATAFORMAT"), std::optional<std::string>("122"));
  // A text file given as a workbook; the panel now offers the kept type first.
  chosen = FILEFTYPE(kFileTypeXLSX);
  SetText("");
  TakeAlerts();
  EXPECT_FALSE(DataWizard(false, Space(Monthly(2001))));
  ASSERT_FALSE(offered.empty());
  // The list is recorded as the panel opens, before its answer is read. The first row is therefore
  // the type kept from the first run, though this run picks XLSX.
  EXPECT_EQ(offered[0], FILEFTYPE(kFileTypeCSV));
  const QStringList alerts = TakeAlerts();
  // Fatal on a mismatch, because the next lines index the first alert.
  ASSERT_EQ(alerts.size(), 1);
  EXPECT_TRUE(alerts[0].startsWith("File isn't ")) << alerts[0].toStdString();
  EXPECT_TRUE(alerts[0].endsWith("\nDid you choose the correct file type?")) << alerts[0].toStdString();
  EXPECT_EQ(Text(), "");
  SetFileDialogRunner([](const FILEDIALOGREQUEST&) { return FILEDIALOGANSWER{}; });
  EXPECT_FALSE(DataWizard(false, Space(Monthly(2001))));
  EXPECT_EQ(Text(), "");
  // The runner and the preference both outlive the test, so each is set again before it ends.
  SetFileDialogRunner(nullptr);
  PreferenceSet("DATAFORMAT", "2");
}

// For day-based calendars the period and day arguments are the month and day of the start, and
// baseDay is worked out from them: (kCalendarPerWeek, 5, 2000, 1, 3) starts on Monday, 3 January
// 2000. For calendars counted per year, period is the starting period within the year.
DATEINFO Scheme(int dateClass, int periods, int year, int period = 1, int day = 1) {
  DATEINFO d;
  d.dateClass = int16_t(dateClass);
  d.periods = int16_t(periods);
  d.startYear = int16_t(year);
  d.startPeriod = int16_t(period);
  d.startDay = int16_t(day);
  if (d.IsDayBased()) d.baseDay = DATEINFO::YMDToJulian(int16_t(year), int16_t(period), int16_t(day));
  return d;
}

TEST(NativeFileWizard, TheSeriesShareOneCalendarAndTheRangeAllCover) {
  const DATEINFO monthly = Scheme(kCalendarPerYear, 12, 1990), quarterly = Scheme(kCalendarPerYear, 4, 1995);
  // Monthly, 120 entries from 1990:1, ends in 1999:12; quarterly, 40 from 1995:1, ends in 2004:4.
  // They share 1995:1 to 1999:4, which is 20 quarters. Twelve and five a year have only 1 as a
  // common divisor, so that pair becomes annual with 10 entries. Steps of 14 and 21 days give 294,
  // their product, and five-day weeks with 14 days give 7.
  const struct {
    const char* what;
    std::vector<DATEINFO> dates;
    std::vector<long> counts;
    int dateClass, periods;
    std::string first;  // the combined calendar's first date and the range's end, where
    long last;          // they are plain to see (empty, 0: not checked)
    bool frequencyChange;
  } cases[] = {
      {"one monthly series", {monthly}, {120}, kCalendarPerYear, 12, "1990:01", 120, false},
      {"monthly and quarterly", {monthly, quarterly}, {120, 40}, kCalendarPerYear, 4, "1995:01", 20, true},
      {"monthly and five a year", {monthly, Scheme(kCalendarPerYear, 5, 1990)}, {120, 50}, kCalendarPerYear, 1,
       "1990:01", 10, true},
      {"every 14 and every 21 days", {Scheme(kCalendarDaysPer, 14, 2000), Scheme(kCalendarDaysPer, 21, 2000)},
       {100, 100}, kCalendarDaysPer, 294, "", 0, true},
      {"weekly and quarterly", {Scheme(kCalendarPerWeek, 1, 2000, 1, 3), quarterly}, {400, 40}, kCalendarPerYear, 4,
       "", 0, true},
      {"daily and fortnightly", {Scheme(kCalendarPerWeek, 5, 2000, 1, 3), Scheme(kCalendarDaysPer, 14, 2000, 1, 3)},
       {500, 50}, kCalendarDaysPer, 7, "", 0, true},
  };
  for (const auto& c : cases) {
    std::vector<std::string> names, skipped;
    // S0, S1 and so on are valid series names, so none is left out and the result must return them
    // all in order.
    for (size_t i = 0; i < c.dates.size(); ++i) names.push_back("S" + std::to_string(i));
    const NativeSelection got = CombineNativeSeries(names, c.dates, c.counts, skipped);
    EXPECT_EQ(got.combined.dateClass, c.dateClass) << c.what;
    EXPECT_EQ(got.combined.periods, c.periods) << c.what;
    // The combined calendar itself starts where the common range does, so the range begins at
    // entry 1.
    EXPECT_EQ(got.first, 1) << c.what;
    if (!c.first.empty()) {
      EXPECT_EQ(WizardText::DateText(got.combined, 1), c.first) << c.what;
    }
    if (c.last != 0) {
      EXPECT_EQ(got.last, c.last) << c.what;
    }
    EXPECT_GT(got.last, 1) << c.what;
    EXPECT_EQ(got.frequencyChange, c.frequencyChange) << c.what;
    EXPECT_EQ(got.names, names) << c.what;
  }
  // Series without overlap: the range ends before it starts. A name that is not a series name
  // is left out.
  std::vector<std::string> skipped;
  // A ends in 1990:12 and C starts in 2005:1. The empty range is reported through last < first,
  // with the valid names still listed, so a caller has to compare the two before using them.
  const NativeSelection apart = CombineNativeSeries({"A", "B\"X", "C"}, {monthly, monthly, Scheme(kCalendarPerYear, 12, 2005)},
                                                    {12, 12, 12}, skipped);
  EXPECT_LT(apart.last, apart.first);
  EXPECT_EQ(apart.names, (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(skipped, std::vector<std::string>{"B\"X"});
}

// The values are 1, 2, 3 up to count, so a value tells its entry.
DATALISTELEMENT Stored(const char* name, const DATEINFO& dates, long count) {
  DATALISTELEMENT e;
  e.SetName(name);
  e.dates = dates;
  for (long k = 0; k < count; ++k) e.values.push_back(double(k + 1));
  return e;
}

// Presses OK on the wizard's dialog once it shows, after setting its compaction pop-up.
struct DialogSeen {
  // Both runs fill the same object. The first expects the calendar button enabled and the second
  // disabled, so the second cannot pass on a value left over from the first.
  bool calendarButton = true, compaction = false;
  std::string scheme, start, end;
};
void AnswerNativeDialog(DialogSeen& seen, short compaction) {
  // Queued before the wizard is called and delivered by the dialog's own event loop, since the
  // wizard does not return until the dialog closes. The caller's seen is captured by reference and
  // must still exist when the timer fires.
  QTimer::singleShot(0, [&seen, compaction] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    namespace zf = item::ZOTAFileDialog;
    // Everything is read before OK is pressed, because that closes the dialog. The item tags are
    // the only way in, as the wizard creates the dialog itself.
    seen.calendarButton = EDialog::SubViewWithTag(dialog, zf::kCalendarButton)->isEnabled();
    seen.compaction = EDialog::SubViewWithTag(dialog, zf::kCompactChoice)->isEnabled();
    seen.scheme = qobject_cast<QLabel*>(EDialog::SubViewWithTag(dialog, zf::kCalendarText))->text().toStdString();
    seen.start = qobject_cast<QLineEdit*>(EDialog::SubViewWithTag(dialog, zf::kRangeStart))->text().toStdString();
    seen.end = qobject_cast<QLineEdit*>(EDialog::SubViewWithTag(dialog, zf::kRangeEnd))->text().toStdString();
    // A negative value leaves the pop-up as the wizard set it; 0 picks its first entry, written as
    // COMPACT=AVERAGE.
    if (compaction >= 0) qobject_cast<QComboBox*>(EDialog::SubViewWithTag(dialog, zf::kCompactChoice))->setCurrentIndex(compaction);
    qobject_cast<QPushButton*>(EDialog::SubViewWithTag(dialog, 1))->click();
  });
}

TEST_F(InputWindow, TheNativeFileWizardWritesTheSelectedSeries) {
  TakeAlerts();
  // Two refusals in a row: first with no data window at all, then with a window in which nothing
  // is selected. Their alerts are collected and compared together, in that order.
  ProgramRun().dataWindow = nullptr;
  EXPECT_FALSE(ZOTADataWizard(false, Space(DATEINFO())));
  const std::string path = TestFile("zota_data_wizards", "mixed.zot");
  std::remove(path.c_str());
  auto* doc = new ZOTADataDocument;
  doc->DoNew();
  doc->AddSeries(Stored("M1", Scheme(kCalendarPerYear, 12, 1990), 120));
  doc->AddSeries(Stored("Q1", Scheme(kCalendarPerYear, 4, 1995), 40));
  doc->AddSeries(Stored("LATE", Scheme(kCalendarPerYear, 12, 2010), 12));
  // The document has to be on disk: the wizard writes its path into the OPEN line, and the program
  // run at the end reads the file.
  ASSERT_TRUE(doc->SaveAsPath(path.c_str()));
  ProgramRun().dataWindow = doc;
  doc->selected.clear();
  EXPECT_FALSE(ZOTADataWizard(false, Space(DATEINFO())));
  EXPECT_EQ(TakeAlerts(), (QStringList{
                              "Open the file with File-Open\nSelect the series you want to read\nThen choose this wizard",
                              "In the ZOTA Data File Window, select the series you want to read\nThen choose this wizard"}));
  // Turns a name into a row of the window. Rows index shown, and shown indexes directory.entries,
  // so the order in which the series were added is not relied on. An unknown name gives -1.
  auto row = [&](const char* name) {
    for (size_t r = 0; r < doc->shown.size(); ++r)
      if (std::strcmp(doc->directory.entries[size_t(doc->shown[r])].name, name) == 0) return long(r);
    return -1L;
  };
  const std::string open = "OPEN DATA \"" + path + "\"\n";
  // One monthly series, the workspace without a calendar: its calendar is written.
  doc->selected = {row("M1")};
  DialogSeen seen;
  // Armed anew before each run that should show the dialog, because the timer fires once.
  AnswerNativeDialog(seen, -1);
  SetText("");
  ASSERT_TRUE(ZOTADataWizard(false, Space(DATEINFO())));
  EXPECT_TRUE(seen.calendarButton);
  EXPECT_EQ(seen.scheme, "Monthly Data From 1990:01");
  EXPECT_EQ(seen.start + " " + seen.end, "1990:01 1999:12");
  const std::string monthlyText = open + "CALENDAR(M) 1990:1\nDATA(FORMAT=ZOTA) 1990:01 1999:12 M1\n";
  EXPECT_EQ(Text(), monthlyText);
  // A range typed backwards keeps the dialog open with its alert; Cancel then writes nothing.
  bool keptOpen = false;
  QTimer::singleShot(0, [&keptOpen] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    namespace zf = item::ZOTAFileDialog;
    qobject_cast<QLineEdit*>(EDialog::SubViewWithTag(dialog, zf::kRangeStart))->setText("1999:12");
    qobject_cast<QLineEdit*>(EDialog::SubViewWithTag(dialog, zf::kRangeEnd))->setText("1990:01");
    qobject_cast<QPushButton*>(EDialog::SubViewWithTag(dialog, 1))->click();
    // OK must have left the same dialog active. Cancel then has to follow inside this callback, or
    // the modal dialog would never end and the test would hang.
    keptOpen = QApplication::activeModalWidget() == dialog;
    qobject_cast<QPushButton*>(EDialog::SubViewWithTag(dialog, 2))->click();
  });
  SetText("");
  TakeAlerts();
  EXPECT_FALSE(ZOTADataWizard(false, Space(DATEINFO())));
  EXPECT_TRUE(keptOpen);
  EXPECT_EQ(TakeAlerts(), QStringList{"The range ends before it starts"});
  EXPECT_EQ(Text(), "");
  // Monthly and quarterly into a quarterly workspace: no calendar, compaction chosen.
  doc->selected = {row("M1"), row("Q1")};
  // The lookups return rows in the order they were asked for, while the selection is kept in
  // ascending window order. The expected text below takes its names from the same sorted rows.
  std::sort(doc->selected.begin(), doc->selected.end());
  AnswerNativeDialog(seen, 0);
  SetText("");
  // The workspace is already quarterly, like the combined series, so no CALENDAR line is written
  // and the calendar button is disabled. M1 has to be reduced from months to quarters, which
  // enables the compaction pop-up.
  ASSERT_TRUE(ZOTADataWizard(false, Space(Scheme(kCalendarPerYear, 4, 1990))));
  EXPECT_FALSE(seen.calendarButton);
  EXPECT_TRUE(seen.compaction);
  EXPECT_EQ(seen.start + " " + seen.end, "1995:01 1999:04");
  const std::string quarterlyText = open + "DATA(FORMAT=ZOTA,COMPACT=AVERAGE) 1995:01 1999:04 " +
                                    std::string(doc->directory.entries[size_t(doc->shown[size_t(doc->selected[0])])].name) +
                                    " " + doc->directory.entries[size_t(doc->shown[size_t(doc->selected[1])])].name + "\n";
  EXPECT_EQ(Text(), quarterlyText);
  // Series without a common entry: said, nothing written.
  doc->selected = {row("Q1"), row("LATE")};
  // Q1 ends in 2004:4 and LATE starts in 2010:1. No answer is queued for this run, because the
  // wizard must refuse before it shows a dialog.
  std::sort(doc->selected.begin(), doc->selected.end());
  SetText("");
  TakeAlerts();
  EXPECT_FALSE(ZOTADataWizard(false, Space(DATEINFO())));
  EXPECT_EQ(TakeAlerts(), QStringList{"The series selected have no entries in common"});
  EXPECT_EQ(Text(), "");
  // Cleared before the document goes away, so the program's state keeps no pointer to a closed
  // window.
  ProgramRun().dataWindow = nullptr;
  doc->DoGoAway();
  // The quarterly text has no CALENDAR of its own, having been written for a quarterly workspace,
  // so the program sets one between the two texts. The monthly text brings its own.
  const std::string listing =
      RunProgram("native_texts", monthlyText + "CALENDAR(Q) 1990:1\nALLOCATE 1999:4\n" + quarterlyText + "PRINT 1995:1 1995:2 M1 Q1\n");
  EXPECT_EQ(listing.find("##"), std::string::npos) << listing;
  EXPECT_NE(listing.find("1995:01"), std::string::npos) << listing;
}

}  // namespace
}  // namespace zota::testing
