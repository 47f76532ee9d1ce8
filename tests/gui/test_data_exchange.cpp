// Questions a data window asks around imports and exports: the date picture guessed from a
// column of date texts, the import dialog over a real reader (layout, cell block, calendars,
// the preview, what it writes back), and the organisation of an export, kept for the next
// one.
#include <gtest/gtest.h>

#include <strings.h>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <string>
#include <vector>

#include <QTableView>
#include <fstream>
#include <map>
#include <memory>

#include "base/filetype_codes.h"
#include "base/unit.h"
#include "datafiles/data_target.h"
#include "datafiles/reader.h"
#include "datafiles/registry.h"
#include "gui/data_windows/date_guess.h"
#include "gui/data_windows/import_dialog.h"
#include "gui/data_windows/name_dialog.h"
#include <QLineEdit>
#include <QPlainTextEdit>
#include "gui/data_windows/export_dialog.h"
#include "gui/dialogs/dialog_items.h"
#include "gui_test.h"

namespace zota::testing {
namespace {

std::vector<std::string> Monthly(const char* form, int fromYear, int months) {
  std::vector<std::string> out;
  char text[32];
  for (int k = 0; k < months; ++k) {
    std::snprintf(text, sizeof text, form, fromYear + k / 12, k % 12 + 1);
    out.push_back(text);
  }
  return out;
}

TEST(DateGuess, PicturesFromDateTexts) {
  std::vector<std::string> daily;  // month/day/year over 1999-12-25 .. 2000-01-05
  for (int d = 25; d <= 31; ++d) daily.push_back("12/" + std::to_string(d) + "/1999");
  for (int d = 1; d <= 5; ++d) daily.push_back("1/" + std::to_string(d) + "/2000");
  std::vector<std::string> early;  // year-month-day with no day above 12
  for (int m = 1; m <= 3; ++m)
    for (int d = 1; d <= 12; ++d) early.push_back("1999-" + std::to_string(m) + "-" + std::to_string(d));
  std::vector<std::string> quarters, colon;
  for (int y = 1999; y <= 2001; ++y)
    for (int q = 1; q <= 4; ++q) {
      quarters.push_back(std::to_string(y) + "Q" + std::to_string(q));
      colon.push_back(std::to_string(y) + ":" + std::to_string(q));
    }
  struct {
    const char* what;
    std::vector<std::string> texts;
    const char* picture;
  } cases[] = {
      {"year-month over a monthly sample", Monthly("%d-%02d", 1999, 24), "y-m"},
      {"month first, some day above 12", daily, "m/d/y"},
      {"year first, days never above 12", early, "y-m-d"},
      {"quarters written with Q", quarters, "yQp"},
      {"quarters after a colon", colon, "y:q"},
      // A plain number is a value, not a date; a quoted one is a year.
      {"numbers are not dates", {"1999.1", "1999", "2000"}, ""},
      {"quoted years", {"'1999'", "'2000'", "'2001'"}, "y"},
      {"two fields both 13 to 31: ambiguous", {"13/20", "14/25", "15/31"}, ""},
      {"two year-like fields", {"1999/2000", "2001/2002"}, ""},
      {"no date text", {"abc", "x"}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(GuessDatePicture(ScanDateTexts(c.texts)), c.picture) << c.what;
}

// Answers the next export dialog: which radio button to click (0 none), whether to click the
// dates box, and OK or Cancel.
void AnswerExport(short radio, bool toggleDates, bool ok) {
  QTimer::singleShot(0, [=] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog == nullptr) return;
    if (radio != 0) qobject_cast<QRadioButton*>(EDialog::SubViewWithTag(dialog, radio))->click();
    if (toggleDates)
      qobject_cast<QCheckBox*>(EDialog::SubViewWithTag(dialog, item::ExportDialog::kWithDates))->click();
    qobject_cast<QPushButton*>(EDialog::SubViewWithTag(dialog, ok ? 1 : 2))->click();
  });
}

TEST(ExportLayout, AnswerKeptForTheNextExport) {
  using namespace item::ExportDialog;
  ExportDialogClass::Settings() = {};
  SDATAINFO layout;
  AnswerExport(0, false, true);  // the defaults: by column, with dates
  ASSERT_TRUE(AskExportLayout(&layout));
  EXPECT_EQ(layout.organisation, 0);
  EXPECT_EQ(layout.withDates, 1);
  AnswerExport(kByRow, true, true);
  ASSERT_TRUE(AskExportLayout(&layout));
  EXPECT_EQ(layout.organisation, 1);
  EXPECT_EQ(layout.withDates, 0);
  // The next dialog starts from that answer; a cancel changes neither the layout nor it.
  SDATAINFO other;
  AnswerExport(kByColumn, true, false);
  EXPECT_FALSE(AskExportLayout(&other));
  EXPECT_EQ(other.organisation, 0);
  AnswerExport(0, false, true);
  ASSERT_TRUE(AskExportLayout(&other));
  EXPECT_EQ(other.organisation, 1);
  EXPECT_EQ(other.withDates, 0);
  ExportDialogClass::Settings() = {};
}

// A target that keeps the values of each series it is handed.
class KeepTarget : public EDataTarget {
 public:
  std::map<std::string, std::vector<double>> series;
  std::vector<std::string> order;
  int definesWorkspace = 1;
  LOGICAL SeriesCheck(VARIABLEINFO*, const char* name) override {
    order.push_back(current_ = name);
    return TRUE;
  }
  void Dispose(long entry, VARIABLEINFO* info) override {
    auto& v = series[current_];
    if (v.size() < size_t(entry)) v.resize(size_t(entry), missing);
    v[size_t(entry - 1)] = info->value;
  }
  int DefinesWorkspace() override { return definesWorkspace; }

 private:
  std::string current_;
};

// A CSV file read by its reader through the installed dialogs; answer runs while the import
// dialog is up.
struct CsvImport {
  UNIT unit{"DATAIN"};
  std::unique_ptr<EBaseRead> reader;
  KeepTarget target;
  explicit CsvImport(const std::string& text) {
    const std::string path = TestFile("zota_import_dialog", "in.csv");
    std::ofstream(path, std::ios::binary) << text;
    EXPECT_TRUE(unit.ResourceOpen("in", path.c_str(), 0, kFileTypeCSV));
    reader = GetReader(FILEFTYPE(kFileTypeCSV));
    reader->SetUnit(&unit);
  }
  ~CsvImport() { unit.UnitClose(); }
};

TEST(ImportDialog, PreviewBlockAndWhatIsWrittenBack) {
  using namespace item::ImportDialog;
  InstallImportDialogs();
  // Thirteen months, so the second date field runs over all twelve.
  std::string csv = "Date,X,Y\n";
  for (int k = 0; k < 13; ++k)
    csv += (k < 12 ? "2001-" : "2002-") + std::to_string(k % 12 + 1) + "," + std::to_string(k + 1) + ",0\n";
  CsvImport in(csv);
  struct Seen {
    std::string picture, source, target, lastRow, button;
    long rows = 0, columns = 0;
    QString corner, blocked, header;
  } seen;
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    ImportDialogClass* d = ImportDialogClass::Active();
    ASSERT_NE(d, nullptr);
    seen.picture = d->info.picture;
    seen.lastRow = d->GetText(kLastRowField);
    seen.button = d->GetText(kPreviewButton);
    QTableView* grid = d->Preview();
    ASSERT_NE(grid, nullptr);
    seen.rows = grid->model()->rowCount();
    seen.columns = grid->model()->columnCount();
    seen.corner = grid->model()->index(1, 0).data().toString();
    seen.header = grid->model()->headerData(2, Qt::Horizontal).toString();
    // Last column 2: column Y drops out of the block and out of the preview.
    d->SetText(kLastColumnField, "2");
    d->ReadSettings(true);
    seen.blocked = grid->model()->index(1, 2).data().toString();
    d->ItemAction(kCheckDatesButton);
    seen.source = d->GetText(kSourceText);
    seen.target = d->GetText(kTargetText);
    d->ItemAction(kPreviewButton);
    qobject_cast<QPushButton*>(EDialog::SubViewWithTag(dialog, 1))->click();
  });
  TakeAlerts();
  in.reader->Process(&in.target);
  EXPECT_EQ(seen.picture, "y-m");
  EXPECT_EQ(seen.lastRow, "14");
  EXPECT_EQ(seen.button, "Hide Preview");
  EXPECT_EQ(seen.rows, 14);
  EXPECT_EQ(seen.columns, 3);
  EXPECT_EQ(seen.corner, "2001-1");
  EXPECT_EQ(seen.header, "Col 3");
  EXPECT_EQ(seen.blocked, "");
  EXPECT_EQ(seen.source, "Monthly Data From 2001:01");
  // The undated target took the file's calendar at once: no "No dates" question.
  EXPECT_EQ(seen.target, "Monthly Data From 2001:01");
  EXPECT_EQ(TakeAlerts(), QStringList{});
  // The last row read to the end (-999), the last column before Y.
  EXPECT_EQ(in.reader->bottom, kOpenBound);
  EXPECT_EQ(in.reader->right, 1);
  EXPECT_EQ(in.reader->organisation, 0);
  EXPECT_EQ(in.target.order, std::vector<std::string>{"X"});
  EXPECT_EQ(in.target.series["X"].size(), 13u);
  EXPECT_EQ(in.target.series["X"].back(), 13);
  dataTargetHooks = {};
}

TEST(ImportDialog, CancelReadsNothingAndUndatedTargetAsks) {
  InstallImportDialogs();
  {
    CsvImport in("A,B\n1,2\n3,4\n");
    QTimer::singleShot(0, [] {
      QWidget* dialog = QApplication::activeModalWidget();
      ASSERT_NE(dialog, nullptr);
      qobject_cast<QPushButton*>(EDialog::SubViewWithTag(dialog, 2))->click();
    });
    in.reader->Process(&in.target);
    EXPECT_TRUE(in.target.order.empty());
  }
  {
    // Undated data and target: OK asks whether no dates is right; No keeps the dialog, the
    // second OK and Yes read the file.
    CsvImport in("A,B\n1,2\n3,4\n");
    answers = {0, 1};
    QTimer::singleShot(0, [] {
      QWidget* dialog = QApplication::activeModalWidget();
      ASSERT_NE(dialog, nullptr);
      auto* ok = qobject_cast<QPushButton*>(EDialog::SubViewWithTag(dialog, 1));
      ok->click();
      if (QApplication::activeModalWidget() == dialog) ok->click();
    });
    TakeAlerts();
    in.reader->Process(&in.target);
    EXPECT_EQ(TakeAlerts(), (QStringList{"No dates are set for target. Is that correct?",
                                         "No dates are set for target. Is that correct?"}));
    EXPECT_EQ(in.target.order, (std::vector<std::string>{"A", "B"}));
    answers.clear();
  }
  dataTargetHooks = {};
}

TEST(ImportNames, CleaningTable) {
  struct {
    const char* in;
    const char* out;
  } cases[] = {{"gdp", "gdp"},         {"1st quarter", "_st_quarter"}, {"%rate", "%rate"},
               {"rate, pct", "rate_pct"}, {"a-b.c", "abc"},          {"x$1_y", "x$1_y"},
               {"", ""},               {"#", "_"}};
  for (const auto& c : cases) EXPECT_EQ(CleanSeriesName(c.in), c.out) << c.in;
}

// A handler refusing one name, as a window refuses a name it already holds.
class RefuseGdp : public ImportNameHandler {
 public:
  LOGICAL SpecialCheck(const char* name) override {
    if (name == nullptr || strcasecmp(name, "gdp") != 0) return TRUE;
    errorText = "Series Already Exists";
    return FALSE;
  }
};

// Answers the next name dialog: text for the name field or the list (list on), OK.
void AnswerName(const char* name, const char* list, std::vector<QString>* shown = nullptr) {
  QTimer::singleShot(0, [=] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog == nullptr) return;
    using namespace item::GetNameDialog;
    auto* field = qobject_cast<QLineEdit*>(EDialog::SubViewWithTag(dialog, kNameField));
    if (shown != nullptr) shown->push_back(field->text());
    if (name != nullptr) field->setText(name);
    if (list != nullptr) qobject_cast<QPlainTextEdit*>(EDialog::SubViewWithTag(dialog, kNameList))->setPlainText(list);
    qobject_cast<QPushButton*>(EDialog::SubViewWithTag(dialog, name == nullptr && list == nullptr ? 2 : 1))->click();
  });
}

TEST(ImportNames, ProposedRefusedAskedAndListed) {
  RefuseGdp handler;
  std::string name;
  TakeAlerts();
  // The reader's own name, cleaned, passes without a question.
  EXPECT_EQ(NameIncomingSeries(handler, "rate, pct", 1, "/d/file.csv", name), 0);
  EXPECT_EQ(name, "rate_pct");
  // No name of its own and no list: the file's base name up to its first '.'.
  EXPECT_EQ(NameIncomingSeries(handler, nullptr, 1, "/d/sales.2001.csv", name), 0);
  EXPECT_EQ(name, "sales");
  // A refused name opens the dialog with the reason; the typed name is checked again.
  std::vector<QString> shown;
  AnswerName("GNP", nullptr, &shown);
  bool unnamed = true;
  EXPECT_EQ(NameIncomingSeries(handler, "gdp", 1, nullptr, name, &unnamed), 0);
  EXPECT_EQ(name, "GNP");
  EXPECT_FALSE(unnamed);
  EXPECT_EQ(shown, std::vector<QString>{"gdp"});
  EXPECT_EQ(TakeAlerts(), QStringList{"Series Already Exists"});
  // A list "A B,C" typed while series 2 is asked for names series 2, 3 and 4; series 1's
  // name stays. The following series take theirs without asking.
  handler.names = {"FIRST"};
  AnswerName(nullptr, "A B,C", nullptr);
  EXPECT_EQ(NameIncomingSeries(handler, "gdp", 2, nullptr, name), 0);
  EXPECT_EQ(name, "A");
  EXPECT_EQ(handler.names, (std::vector<std::string>{"FIRST", "A", "B", "C"}));
  EXPECT_EQ(NameIncomingSeries(handler, nullptr, 3, nullptr, name), 0);
  EXPECT_EQ(name, "B");
  TakeAlerts();
  // Cancel stops the import.
  AnswerName(nullptr, nullptr);
  EXPECT_EQ(NameIncomingSeries(handler, "gdp", 5, nullptr, name), 2);
  TakeAlerts();
}

TEST(ImportDialog, SchemeTexts) {
  DATEINFO undated, quarterly, mapped;
  quarterly.dateClass = kCalendarPerYear;
  quarterly.periods = 4;
  quarterly.startYear = 1999;
  quarterly.startPeriod = 3;
  quarterly.baseDay = 0;
  mapped.dateClass = kCalendarMapped;
  EXPECT_EQ(DateSchemeText(undated), "Undated Data");
  EXPECT_EQ(DateSchemeText(quarterly), "Quarterly Data From 1999:03");
  EXPECT_EQ(DateSchemeText(mapped), "Mapped Dates");
  quarterly.reversed = 1;
  EXPECT_EQ(DateSchemeText(quarterly), "Quarterly(Reversed) from 1999:03");
}

}  // namespace
}  // namespace zota::testing
