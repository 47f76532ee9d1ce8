// Dates with gaps and the import dialog's question about them: the answer reaches the reader
// that reads the file, the data wizard's text, and the program that text makes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/filetype_codes.h"
#include "base/unit.h"
#include "datafiles/data_target.h"
#include "datafiles/reader.h"
#include "datafiles/registry.h"
#include "gui/data_windows/import_dialog.h"
#include "gui/dialogs/dialog_items.h"
#include "gui/wizards/import_wizards.h"
#include "gui/wizards/wizard_text.h"
#include "gui/wizards/wizard_workspace.h"
#include "gui_test.h"

namespace zota::testing {
namespace {

// Four trades months apart: a weekday calendar leaves most of its days without a row.
const char kTrades[] = "Date,P,Q\n2001-01-03,1,10\n2001-01-17,2,20\n2001-03-09,3,30\n2001-07-30,4,40\n";
const YMDINFO kTradeDays[] = {{2001, 1, 3}, {2001, 1, 17}, {2001, 3, 9}, {2001, 7, 30}};

std::string TradesFile() {
  const std::string path = TestFile("zota_import_mapped", "trades.csv");
  std::ofstream(path, std::ios::binary) << kTrades;
  return path;
}

enum Answer { kKeepGaps = 0, kNoGapsUndated = 1, kNoGapsMapped = 2 };

// What the dialogs showed while they were answered.
struct Seen {
  bool asked = false;
  std::string question, source;
};

// The gaps question answered with the choice; the series of day numbers named JD.
void AnswerQuestion(QWidget* importDialog, Answer choice, Seen& seen, int tries = 100) {
  QTimer::singleShot(5, [=, &seen] {
    QWidget* question = QApplication::activeModalWidget();
    if (question == nullptr || question == importDialog) {
      if (tries > 0) AnswerQuestion(importDialog, choice, seen, tries - 1);
      return;
    }
    using namespace item::ImportYesNoDialog;
    seen.asked = true;
    seen.question = qobject_cast<QLabel*>(EDialog::SubViewWithTag(question, kQuestion))->text().toStdString();
    qobject_cast<QRadioButton*>(EDialog::SubViewWithTag(question, short(kWithGaps + choice)))->click();
    if (choice == kNoGapsMapped) qobject_cast<QLineEdit*>(EDialog::SubViewWithTag(question, kJulianField))->setText("JD");
    qobject_cast<QPushButton*>(EDialog::SubViewWithTag(question, 1))->click();
  });
}

// The next import dialog: Check Dates, the question answered, then OK.
void AnswerImport(Answer choice, Seen& seen) {
  QTimer::singleShot(0, [choice, &seen] {
    using namespace item::ImportDialog;
    ImportDialogClass* d = ImportDialogClass::Active();
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(d, nullptr);
    AnswerQuestion(dialog, choice, seen);
    d->ItemAction(kCheckDatesButton);
    seen.source = d->GetText(kSourceText);
    qobject_cast<QPushButton*>(EDialog::SubViewWithTag(dialog, 1))->click();
  });
}

// A target that can take mapped dates and keeps, by series, the entries it is handed with
// their values and the date each entry came with.
class DayTarget : public EDataTarget {
 public:
  struct Kept {
    std::vector<long> entries;
    std::vector<double> values;
    std::map<long, YMDINFO> days;
  };
  std::map<std::string, Kept> series;
  LOGICAL SeriesCheck(VARIABLEINFO*, const char* name) override {
    current_ = name;
    return TRUE;
  }
  void Dispose(long entry, VARIABLEINFO* info) override {
    series[current_].entries.push_back(entry);
    series[current_].values.push_back(info->value);
  }
  void SpecialDateProcessing(const YMDINFO& date, long entry) override { series[current_].days[entry] = date; }
  int DefinesWorkspace() override { return 1; }
  int CanHandleMappedDates() override { return 1; }
  int JulianSeriesCheck(const char*) override { return 1; }

 private:
  std::string current_;
};

struct Read {
  std::unique_ptr<EBaseRead> reader;
  DayTarget target;
  Seen seen;
};

// The file read through the installed dialogs, the gaps question answered with choice.
std::unique_ptr<Read> ReadTrades(Answer choice) {
  InstallImportDialogs();
  auto read = std::make_unique<Read>();
  UNIT unit("DATAIN");
  EXPECT_TRUE(unit.ResourceOpen("in", TradesFile().c_str(), 0, FILEFTYPE(kFileTypeCSV)));
  read->reader = GetReader(FILEFTYPE(kFileTypeCSV));
  read->reader->SetUnit(&unit);
  AnswerImport(choice, read->seen);
  read->reader->Process(&read->target);
  unit.UnitClose();
  dataTargetHooks = {};
  return read;
}

TEST(ImportMappedDates, TheRowsAreReadOneEntryEachWithTheirDays) {
  TakeAlerts();
  const auto mapped = ReadTrades(kNoGapsMapped);
  EXPECT_TRUE(mapped->seen.asked);
  EXPECT_EQ(mapped->seen.question.rfind("File date scheme ", 0), 0u) << mapped->seen.question;
  EXPECT_EQ(mapped->seen.source, "Mapped Dates");
  const EBaseRead& r = *mapped->reader;
  EXPECT_EQ(r.sourceDates.dateClass, kCalendarMapped);
  EXPECT_TRUE(r.hasCalendar);
  EXPECT_EQ(r.sourceMissing, 0);
  for (const char* name : {"P", "Q"}) {
    const DayTarget::Kept& kept = mapped->target.series[name];
    EXPECT_EQ(kept.entries, (std::vector<long>{1, 2, 3, 4})) << name;
    const double scale = name[0] == 'P' ? 1 : 10;
    EXPECT_EQ(kept.values, (std::vector<double>{scale, 2 * scale, 3 * scale, 4 * scale})) << name;
    ASSERT_EQ(kept.days.size(), 4u) << name;
    for (long entry = 1; entry <= 4; ++entry) {
      const YMDINFO& want = kTradeDays[entry - 1];
      const YMDINFO& got = kept.days.at(entry);
      EXPECT_EQ(DATEINFO::YMDToJulian(got.year, got.period, got.day), DATEINFO::YMDToJulian(want.year, want.period, want.day))
          << name << " entry " << entry;
    }
  }
  EXPECT_EQ(TakeAlerts(), QStringList{});
}

// Keeping the gaps, or answering undated, places the rows at their days as before.
TEST(ImportMappedDates, TheOtherAnswersKeepTheGaps) {
  for (Answer choice : {kKeepGaps, kNoGapsUndated}) {
    if (choice == kNoGapsUndated) answers = {1};  // "No dates are set for target": yes
    TakeAlerts();
    const auto read = ReadTrades(choice);
    EXPECT_TRUE(read->seen.asked) << choice;
    const EBaseRead& r = *read->reader;
    EXPECT_EQ(r.mappedDates, FALSE) << choice;
    EXPECT_EQ(r.sourceDates.dateClass, kCalendarPerWeek) << choice;
    EXPECT_GT(r.sourceMissing, 0) << choice;
    // Every weekday is an entry; the trades' days hold their values, the others none.
    const DayTarget::Kept& p = read->target.series["P"];
    std::vector<double> atDays(size_t(r.sourceDates.DateToEntry(kTradeDays[3])), missing);
    for (int k = 0; k < 4; ++k) atDays[size_t(r.sourceDates.DateToEntry(kTradeDays[k]) - 1)] = k + 1;
    ASSERT_EQ(p.values.size(), atDays.size()) << choice;
    for (size_t e = 0; e < atDays.size(); ++e) {
      EXPECT_EQ(p.entries[e], long(e + 1)) << choice;
      EXPECT_TRUE(IsMissing(atDays[e]) ? IsMissing(p.values[e]) : p.values[e] == atDays[e]) << choice << " entry " << e + 1;
    }
    EXPECT_EQ(read->seen.source, choice == kKeepGaps ? "Daily(5) Data From 2001:01:03" : "Undated Data") << choice;
    answers.clear();
  }
}

// The data wizard's scan of the file through the installed dialogs; its text, or the refusal.
std::string WizardTextFor(Answer choice, const std::string& path, Seen& seen, std::string& julian) {
  InstallImportDialogs();
  auto space = std::make_shared<WizardWorkspace>();  // an undated workspace
  UNIT unit("DATAIN");
  EXPECT_TRUE(unit.ResourceOpen("in", path.c_str(), 0, FILEFTYPE(kFileTypeCSV)));
  std::unique_ptr<EBaseRead> reader = GetReader(FILEFTYPE(kFileTypeCSV));
  DataWiz wizard(space, path);
  wizard.stopAsking = true;  // the file's names as they are
  AnswerImport(choice, seen);
  const int status = WizardScan(*reader, unit, wizard, space.get());
  unit.UnitClose();
  dataTargetHooks = {};
  if (status != kScanDone) return "scan " + std::to_string(status);
  julian = wizard.julianName;
  WizardText text;
  std::string refusal;
  if (!ImportWizardText(*reader, wizard, path, false, text, refusal)) return "refused: " + refusal;
  return text.text;
}

// Mapped dates write DATA with the series of day numbers and the calendar mapped by it
// after; run as a program, the text reads the rows one entry each, dated by their days.
TEST(ImportMappedDates, TheWizardWritesTheJulianFormAndItRuns) {
  const std::string path = TradesFile();
  const std::string open = "OPEN DATA \"" + path + "\"\n";
  Seen seen;
  std::string julian;
  TakeAlerts();
  const std::string text = WizardTextFor(kNoGapsMapped, path, seen, julian);
  EXPECT_TRUE(seen.asked);
  EXPECT_EQ(seen.source, "Mapped Dates");
  EXPECT_EQ(julian, "JD");
  EXPECT_EQ(text, open + "DATA(FORMAT=CSV,ORG=COLUMNS,JULIAN=JD) 1 4 P Q\nCALENDAR(JULIAN=JD)\n");
  EXPECT_EQ(TakeAlerts(), QStringList{});
  const BatchRun run = RunInBatch("import_mapped", text + "PRINT / P Q JD\nDISPLAY %DATELABEL(3) %JULIAN(4)\n");
  EXPECT_EQ(run.status, 0) << run.listing;
  EXPECT_EQ(run.listing.find("##"), std::string::npos) << run.listing;
  for (const char* row : {"2001:01:03          1              10            730488\n",
                          "2001:01:17          2              20            730502\n",
                          "2001:03:09          3              30            730553\n",
                          "2001:07:30          4              40            730696\n", "2001:03:09 730696\n"})
    EXPECT_NE(run.listing.find(row), std::string::npos) << row << run.listing;
  // Keeping the gaps writes the weekday calendar the dates make, over all the file's days.
  const std::string gaps = WizardTextFor(kKeepGaps, path, seen, julian);
  EXPECT_EQ(gaps, open + "CALENDAR(D) 2001:1:3\nDATA(FORMAT=CSV,ORG=COLUMNS) 2001:01:03 2001:07:30 P Q\n");
  const BatchRun dated = RunInBatch("import_gaps", gaps + "DISPLAY P(2001:01:17) P(2001:07:30) Q(2001:03:09)\n");
  EXPECT_EQ(dated.status, 0) << dated.listing;
  EXPECT_NE(dated.listing.find("\n2.00000 4.00000 30.00000\n"), std::string::npos) << dated.listing;
}

}  // namespace
}  // namespace zota::testing
