// Questions a data window asks around imports and exports: the date picture guessed from a
// column of date texts, and the organisation of an export, kept for the next one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <string>
#include <vector>

#include "gui/data_windows/date_guess.h"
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

}  // namespace
}  // namespace zota::testing
