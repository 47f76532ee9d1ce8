// Data > Import Data on files other programs wrote, one of each format the panel offers: the
// import dialog, accepted as it opens, shows the file's cells, and the wizard's text reads
// the same names, dates and values in batch as batch DATA reads from the file itself.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "base/unit.h"
#include "datafiles/reader.h"
#include "datafiles/registry.h"
#include "gui/data_windows/import_dialog.h"
#include "gui/data_windows/native_data_document.h"
#include "gui/dialogs/date_dialog.h"
#include "gui/dialogs/dialog_items.h"
#include "gui/wizards/import_wizards.h"
#include "gui/wizards/wizard_text.h"
#include "gui/wizards/wizard_workspace.h"
#include "gui_test.h"
#include "tests/test_paths.h"

namespace zota::testing {
namespace {

// Answers the scan's dialogs while it lives: the import dialog is looked at and accepted as
// it opens, a naming dialog for a series without a label gets the next given name, every
// other one OK. The state is on the heap, as the last timer may fire after the scan.
class ScanAnswers {
 public:
  // target: the calendar set in the import dialog as Set Target sets it (none: as opened).
  explicit ScanAnswers(std::deque<QString> names, const DATEINFO* target = nullptr)
      : state_(std::make_shared<State>()) {
    state_->names = std::move(names);
    if (target != nullptr) {
      state_->target = *target;
      state_->setTarget = true;
    }
    Arm(state_);
  }
  ~ScanAnswers() { state_->done = true; }
  long PreviewCells() const { return state_->cells; }
  std::string TargetText() const { return state_->targetText; }

 private:
  struct State {
    std::deque<QString> names;
    long cells = -1;  // non-empty cells the preview showed (-1: no import dialog)
    DATEINFO target;
    bool setTarget = false;
    std::string targetText;  // what the dialog then shows
    bool done = false;
  };
  std::shared_ptr<State> state_;
  static void LookAtImport(State& s) {
    s.cells = 0;
    ImportDialogClass* d = ImportDialogClass::Active();
    if (d != nullptr && s.setTarget) {
      d->info.target = s.target;
      d->info.targetKnown = d->info.targetConfirmed = TRUE;
      d->SetText(item::ImportDialog::kTargetText, DateSchemeText(s.target).c_str());
      s.targetText = d->GetText(item::ImportDialog::kTargetText);
    }
    QTableView* grid = d != nullptr ? d->Preview() : nullptr;
    if (grid == nullptr) return;
    const QAbstractItemModel* m = grid->model();
    for (int r = 0; r < std::min(m->rowCount(), 50); ++r)
      for (int c = 0; c < m->columnCount(); ++c) s.cells += m->data(m->index(r, c)).toString().isEmpty() ? 0 : 1;
  }
  static void Arm(std::shared_ptr<State> state) {
    QTimer::singleShot(5, [state] {
      if (state->done) return;
      if (QWidget* dialog = QApplication::activeModalWidget()) {
        if (dialog->objectName() == "ImportDialog") LookAtImport(*state);
        using namespace item::GetNameDialog;
        auto* label = qobject_cast<QLabel*>(EDialog::SubViewWithTag(dialog, kFileLabel));
        if (dialog->objectName() == "GetNameDialog" && label != nullptr && label->text() == "(none)" &&
            !state->names.empty()) {
          qobject_cast<QLineEdit*>(EDialog::SubViewWithTag(dialog, kNameField))->setText(state->names.front());
          state->names.pop_front();
        }
        if (auto* ok = qobject_cast<QPushButton*>(EDialog::SubViewWithTag(dialog, 1))) ok->click();
      }
      Arm(state);
    });
  }
};

struct Scanned {
  std::string text;  // the wizard's text, or what stopped it
  long cells = -1;
  std::string targetText;
};

Scanned ScanToText(const std::string& path, FILEFTYPE chosen, std::deque<QString> names,
                   const DATEINFO* target = nullptr) {
  InstallImportDialogs();
  auto space = std::make_shared<WizardWorkspace>();
  const FILEFTYPE type = ImportFileType(chosen, path);
  UNIT unit("DATAIN");
  EXPECT_TRUE(unit.ResourceOpen("in", path.c_str(), (type.Specs().word2 & 0x4) != 0 ? kAccessBinary : 0, type));
  std::unique_ptr<EBaseRead> reader = GetReader(type);
  if (reader == nullptr) return {"no reader", -1};
  DataWiz wizard(space, path);
  int status = kScanFailed;
  Scanned out;
  {
    ScanAnswers answers(std::move(names), target);
    status = WizardScan(*reader, unit, wizard, space.get());
    out.cells = answers.PreviewCells();
    out.targetText = answers.TargetText();
  }
  unit.UnitClose();
  dataTargetHooks = {};
  if (status != kScanDone) return {"scan " + std::to_string(status), out.cells, out.targetText};
  zota::WizardText text;
  std::string refusal;
  out.text = ImportWizardText(*reader, wizard, path, false, text, refusal) ? text.text : "refused: " + refusal;
  return out;
}

// The listing from the line that echoes the PRINT on.
std::string Printed(const BatchRun& run, const std::string& print) {
  const size_t at = run.listing.rfind(print.substr(0, print.size() - 1));
  return at == std::string::npos ? "(no print) " + run.listing : run.listing.substr(at);
}

// The run's "##" lines.
std::vector<std::string> Notes(const BatchRun& run) {
  std::vector<std::string> notes;
  size_t at = 0;
  while ((at = run.listing.find("\n##", at)) != std::string::npos) {
    const size_t end = run.listing.find('\n', at + 1);
    notes.push_back(run.listing.substr(at + 1, end - at - 1));
    at = end;
  }
  return notes;
}

TEST(ImportFormats, EachFormatReadsAsBatchDataReadsIt) {
  const std::string data = zota::TestSourceDir() + "/tests/data/datafiles/";
  const struct {
    std::string path;
    int panelType;
    const char* dataLine;  // what the wizard's DATA line starts with
    const char* direct;    // batch DATA on the file itself (%s its path)
    const char* print;
    std::deque<QString> names;  // for series without labels, in order
  } cases[] = {
      // A workbook of inline strings, written by another program's writer, as reported.
      {zota::TestSourceDir() + "/examples/data/usmacro.xlsx", 126,
       "CALENDAR(Q) 1959:1\nDATA(FORMAT=XLSX,ORG=COLUMNS) 1959:01 2009:03 REALGDP REALCONS",
       "CALENDAR(Q) 1959:1\nOPEN DATA \"%s\"\nDATA(FORMAT=XLSX,ORG=COLUMNS) 1959:1 2009:3\n",
       "PRINT 1959:1 2009:3 REALGDP UNEMP POP\n", {}},
      {data + "r_monthly_dates.xlsx", 126, "CALENDAR(M) 2010:1\nDATA(FORMAT=XLSX,ORG=COLUMNS) 2010:01 2012:12 IP",
       "CALENDAR(M) 2010:1\nALLOCATE 2012:12\nOPEN DATA \"%s\"\nDATA(FORMAT=XLSX,ORG=COL) / IP\n", "PRINT / IP\n", {}},
      {data + "xlwt_monthly_dates.xls", 125, "CALENDAR(M) 2010:1\nDATA(FORMAT=XLS,ORG=COLUMNS) 2010:01 2012:12 IP",
       "CALENDAR(M) 2010:1\nALLOCATE 2012:12\nOPEN DATA \"%s\"\nDATA(FORMAT=XLS,ORG=COL) / IP\n", "PRINT / IP\n", {}},
      {data + "other_program.wk1", 127, "CALENDAR(D) 2001:1:1\nDATA(FORMAT=WKS,ORG=COLUMNS) 2001:01:01 2001:01:04 GDP RATE FLAG",
       "CALENDAR(D) 2001:1:1\nALLOCATE 2001:1:4\nOPEN DATA \"%s\"\nDATA(FORMAT=WKS,ORG=COL) / GDP RATE\n",
       "PRINT / GDP RATE\n", {}},
      {data + "r_table.prn", 121, "CALENDAR(Q) 2000:1\nDATA(FORMAT=PRN,ORG=COLUMNS) 2000:01 2002:04 GDP RATE",
       "CALENDAR(Q) 2000:1\nALLOCATE 2002:4\nOPEN DATA \"%s\"\nDATA(FORMAT=PRN,ORG=COL) / GDP RATE\n",
       "PRINT / GDP RATE\n", {}},
      // Labels a series name cannot hold are renamed with the label kept.
      {data + "r_write_csv.csv", 122, "CALENDAR(M) 2001:9\nDATA(FORMAT=CSV,ORG=COLUMNS) 2001:09",
       "CALENDAR(M) 2001:9\nALLOCATE 2001:12\nOPEN DATA \"%s\"\nDATA(FORMAT=CSV,ORG=COL) / GDP RATE_PCT<<\"rate, pct\"\n",
       "PRINT / GDP RATE_PCT\n", {}},
      // A .txt of tab-separated columns, chosen as such and under "Text Files".
      {data + "r_table_tab.txt", 123, "CALENDAR(Q) 2000:1\nDATA(FORMAT=TSD,ORG=COLUMNS) 2000:01 2002:04 GDP RATE",
       "CALENDAR(Q) 2000:1\nALLOCATE 2002:4\nOPEN DATA \"%s\"\nDATA(FORMAT=TSD,ORG=COL) / GDP RATE\n",
       "PRINT / GDP RATE\n", {}},
      {data + "r_table_tab.txt", 2, "CALENDAR(Q) 2000:1\nDATA(FORMAT=PRN,ORG=COLUMNS) 2000:01 2002:04 GDP RATE",
       "CALENDAR(Q) 2000:1\nALLOCATE 2002:4\nOPEN DATA \"%s\"\nDATA(FORMAT=TSD,ORG=COL) / GDP RATE\n",
       "PRINT / GDP RATE\n", {}},
      {data + "r_monthly_dates.dta", 134, "CALENDAR(M) 2010:1\nDATA(FORMAT=DTA) 2010:01 2012:12 IP",
       "CALENDAR(M) 2010:1\nALLOCATE 2012:12\nOPEN DATA \"%s\"\nDATA(FORMAT=DTA) / IP\n", "PRINT / IP\n", {}},
      {data + "scipy_v5.mat", 144, "DATA(FORMAT=MAT,NOLABELS) 1 3 FIRST SECOND",
       "ALLOCATE 3\nOPEN DATA \"%s\"\nDATA(FORMAT=MAT) 1 3 FIRST SECOND\n", "PRINT / FIRST SECOND\n",
       {"FIRST", "SECOND"}},
      {data + "r_monthly_dates.dbf", 128, "CALENDAR(M) 2010:1\nDATA(FORMAT=DBF,ORG=COLUMNS) 2010:01 2012:12 IP",
       "CALENDAR(M) 2010:1\nALLOCATE 2012:12\nOPEN DATA \"%s\"\nDATA(FORMAT=DBF,ORG=COL) / IP\n", "PRINT / IP\n", {}},
      {data + "other_program.dif", 124, "CALENDAR(D) 2001:1:1\nDATA(FORMAT=DIF,ORG=COLUMNS) 2001:01:01 2001:01:04 GDP RATE FLAG",
       "CALENDAR(D) 2001:1:1\nALLOCATE 2001:1:4\nOPEN DATA \"%s\"\nDATA(FORMAT=DIF,ORG=COL) / GDP RATE\n",
       "PRINT / GDP RATE\n", {}},
  };
  for (const auto& c : cases) {
    TakeAlerts();
    const Scanned got = ScanToText(c.path, FILEFTYPE(int16_t(c.panelType)), c.names);
    const std::string open = "OPEN DATA \"" + c.path + "\"\n";
    EXPECT_EQ(got.text.rfind(open + c.dataLine, 0), 0u) << c.path << "\n" << got.text;
    EXPECT_GT(got.cells, 0) << c.path << ": the preview showed nothing";
    char direct[2048];
    std::snprintf(direct, sizeof direct, c.direct, c.path.c_str());
    const BatchRun wizard = RunInBatch("import_formats", got.text + c.print);
    const BatchRun batch = RunInBatch("import_formats_direct", std::string(direct) + c.print);
    // The same notes (blank fields read as 0), and no error.
    EXPECT_EQ(Notes(wizard), Notes(batch)) << wizard.listing;
    EXPECT_EQ(Printed(wizard, c.print), Printed(batch, c.print)) << c.path;
    EXPECT_NE(Printed(batch, c.print).find('\n'), std::string::npos);
  }
}

}  // namespace
}  // namespace zota::testing

namespace zota::testing {
namespace {

// The calendar as the calendar dialog (Set Target...) gives it back, accepted as filled.
DATEINFO Target(int16_t dateClass, int32_t periods, int16_t year, int16_t period = 1, int16_t day = 1,
                int16_t panel = kPanelNone, int32_t block = 0) {
  DateDialogClass dialog;
  DATEINFO& d = dialog.calendar;
  d.dateClass = dateClass;
  d.periods = periods;
  d.startYear = year;
  d.startPeriod = period;
  d.startDay = day;
  d.panelForm = panel;
  d.block = block;
  dialog.Prepare();
  EXPECT_TRUE(dialog.Verify());
  return dialog.calendar;
}

// An undated file (gretl's Grunfeld panel, 200 rows) given each kind of target calendar the
// dialog offers: the calendar is written before DATA, which reads the rows from its start.
TEST(ImportFormats, AChosenTargetCalendarIsWrittenBeforeData) {
  const std::string path = zota::TestSourceDir() + "/tests/data/datafiles/gretl_grunfeld.csv";
  const struct {
    DATEINFO target;
    const char* shown;     // the dialog's target text
    const char* calendar;  // the CALENDAR line
    const char* range;     // DATA's first and last dates
    const char* last;      // the last row's entry as PRINT lists it
  } cases[] = {
      {Target(kCalendarPerYear, 1, 1935, 1, 1, kPanelIndividuals, 20), "Panel(20) of Annual Data From 1935:01",
       "CALENDAR(PANELOBS=20,A) 1935:1", "1//1935:01 10//1954:01", "10//1954:01"},
      {Target(kCalendarUndated, 1, 2000, 1, 1, kPanelIndividuals, 20), "Panel(20) of Undated Data",
       "CALENDAR(PANELOBS=20)", "1//1 10//20", "10//20"},
      {Target(kCalendarPerYear, 12, 1935), "Monthly Data From 1935:01", "CALENDAR(M) 1935:1", "1935:01 1951:08", "1951:08"},
      {Target(kCalendarPerYear, 4, 1935, 2), "Quarterly Data From 1935:02", "CALENDAR(Q) 1935:2", "1935:02 1985:01", "1985:01"},
      {Target(kCalendarPerYear, 1, 1935), "Annual Data From 1935:01", "CALENDAR(A) 1935:1", "1935:01 2134:01", "2134:01"},
      {Target(kCalendarPerWeek, 5, 2001, 1, 1), "Daily(5) Data From 2001:01:01", "CALENDAR(D) 2001:1:1",
       "2001:01:01 2001:10:05", "2001:10:05"},
      {Target(kCalendarDaysPer, 1, 2001, 1, 1), "Daily(7) Data From 2001:01:01", "CALENDAR(7) 2001:1:1",
       "2001:01:01 2001:07:19", "2001:07:19"},
      {Target(kCalendarYearsPer, 5, 1000), "5-Year Data From 1000:01", "CALENDAR(YPP=5) 1000", "1000:01 1995:01",
       "1995:01"},
      {Target(kCalendarPerYear, 6, 1935, 1), "6/Year Data From 1935:01", "CALENDAR(PPY=6) 1935:1", "1935:01 1968:02",
       "1968:02"},
      {Target(kCalendarDaysPer, 1, 2001, 1, 1, kPanelIntraday, 8), "8/Day of Daily(7) Data From 2001:01:01//1",
       "CALENDAR(PPD=8,7) 2001:1:1", "2001:01:01//1 2001:01:25//8", "2001:01:25//8"},
  };
  for (const auto& c : cases) {
    TakeAlerts();
    const Scanned got = ScanToText(path, FILEFTYPE(kFileTypeCSV), {}, &c.target);
    EXPECT_EQ(got.targetText, c.shown) << c.calendar;
    const std::string expected = "OPEN DATA \"" + path + "\"\n" + c.calendar + "\nDATA(FORMAT=CSV,ORG=COLUMNS) " + c.range +
                                 " FIRM YEAR INVEST VALUE KSTOCK\n";
    EXPECT_EQ(got.text, expected) << c.calendar;
    // The first and the last row at the calendar's first and last dates.
    const BatchRun run = RunInBatch("import_target", got.text + "PRINT " + c.range + " INVEST\n");
    EXPECT_EQ(run.listing.find("##"), std::string::npos) << run.listing;
    EXPECT_NE(run.listing.find("317.6000061035"), std::string::npos) << run.listing;
    EXPECT_NE(run.listing.find(std::string(c.last) + "     5.1199998856\n"), std::string::npos) << c.calendar << "\n"
                                                                                         << run.listing;
  }
}

}  // namespace
}  // namespace zota::testing

namespace zota::testing {
namespace {

// File > Import... of a data-file window reads through the import dialog; labels that no
// series name can hold are cleaned into one, the series keep their dates, and one Undo takes
// the whole import back.
TEST(ImportFormats, TheDataFileWindowImportsUnderNamesASeriesCanHave) {
  const std::string path = zota::TestSourceDir() + "/tests/data/datafiles/r_write_csv.csv";
  auto* doc = new ZOTADataDocument;
  doc->DoNew();
  InstallImportDialogs();
  long cells = -1;
  {
    ScanAnswers answers({});
    ASSERT_TRUE(doc->ImportFromPath(path.c_str(), FILEFTYPE(kFileTypeCSV)));
    cells = answers.PreviewCells();
  }
  dataTargetHooks = {};
  EXPECT_GT(cells, 0);
  std::vector<std::string> names;
  for (const DATALISTELEMENT& e : doc->directory.entries) names.push_back(e.name);
  ASSERT_EQ(names, (std::vector<std::string>{"GDP", "RATE_PCT"}));
  const DATALISTELEMENT& rate = doc->directory.entries[1];
  EXPECT_EQ(rate.dates.dateClass, kCalendarPerYear);
  EXPECT_EQ(rate.dates.periods, 12);
  EXPECT_EQ(rate.dates.startYear, 2001);
  EXPECT_EQ(rate.dates.startPeriod, 9);
  ASSERT_EQ(rate.count, 4);
  EXPECT_EQ(rate.values[0], -2.25);
  EXPECT_EQ(rate.values[1], 1e300);
  EXPECT_TRUE(IsMissing(doc->directory.entries[0].values[1]));
  EXPECT_EQ(doc->shown.size(), 2u);
  // An export with no series selected says so and writes nothing over a file that is there.
  const std::string kept = TestFile("zota_import_formats", "kept.csv");
  std::ofstream(kept) << "A\n1\n";
  doc->selected.clear();
  TakeAlerts();
  EXPECT_FALSE(doc->ExportToPath(kept.c_str(), FILEFTYPE(kFileTypeCSV)));
  std::ifstream in(kept);
  std::stringstream held;
  held << in.rdbuf();
  EXPECT_EQ(held.str(), "A\n1\n");
  EXPECT_EQ(TakeAlerts(), QStringList{"No series is selected: select the series to export first"});
  ASSERT_TRUE(doc->DoUndo());
  EXPECT_TRUE(doc->shown.empty());
  CloseAllDocuments();
}

}  // namespace
}  // namespace zota::testing
