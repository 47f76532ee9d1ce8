// Files whose first column holds their dates, as other programs export them (quarter labels
// 1950Q1, month labels 1949M01, ISO days 1950-01-01): the import dialog's date check finds
// the file's calendar, and the data wizard's text reads the same dated values in batch as
// batch DATA reads from the file itself.
#include <gtest/gtest.h>

#include <cstdio>

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <memory>
#include <string>

#include "base/filetype_codes.h"
#include "base/unit.h"
#include "datafiles/reader.h"
#include "datafiles/registry.h"
#include "gui/data_windows/import_dialog.h"
#include "gui/dialogs/dialog_items.h"
#include "gui/wizards/import_wizards.h"
#include "gui/wizards/wizard_text.h"
#include "gui/wizards/wizard_workspace.h"
#include "gui_test.h"
#include "tests/test_paths.h"

namespace zota::testing {
namespace {

std::string Fixture(const char* name) {
  return zota::TestSourceDir() + "/tests/data/datafiles/" + name;
}

struct Checked {
  std::string picture, source, target;
};

// The next import dialog: Check Dates, what it then shows kept, OK.
void CheckDatesThenOk(Checked& seen) {
  QTimer::singleShot(0, [&seen] {
    using namespace item::ImportDialog;
    ImportDialogClass* d = ImportDialogClass::Active();
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(d, nullptr);
    seen.picture = d->info.picture;
    d->ItemAction(kCheckDatesButton);
    seen.source = d->GetText(kSourceText);
    seen.target = d->GetText(kTargetText);
    qobject_cast<QPushButton*>(EDialog::SubViewWithTag(dialog, 1))->click();
  });
}

// The wizard's text for the file, read as the panel's type, into an undated workspace.
std::string WizardText(const std::string& path, FILEFTYPE chosen, Checked& seen) {
  InstallImportDialogs();
  auto space = std::make_shared<WizardWorkspace>();
  const FILEFTYPE type = ImportFileType(chosen, path);
  UNIT unit("DATAIN");
  EXPECT_TRUE(unit.ResourceOpen("in", path.c_str(), 0, type));
  std::unique_ptr<EBaseRead> reader = GetReader(type);
  DataWiz wizard(space, path);
  wizard.stopAsking = true;
  CheckDatesThenOk(seen);
  const int status = WizardScan(*reader, unit, wizard, space.get());
  unit.UnitClose();
  dataTargetHooks = {};
  if (status != kScanDone) return "scan " + std::to_string(status);
  zota::WizardText text;
  std::string refusal;
  if (!ImportWizardText(*reader, wizard, path, false, text, refusal)) return "refused: " + refusal;
  return text.text;
}

TEST(ImportDates, TheWizardKeepsTheFilesDates) {
  const struct {
    const char* file;
    const char* picture;
    const char* source;
    const char* calendar;  // the text's CALENDAR and DATA lines
    const char* check;     // a batch DISPLAY of dated values, and what it prints
    const char* values;
    const char* batch;  // batch DATA on the file itself, before the check
  } cases[] = {
      {"gretl_quarterly_labels.csv", "yQp", "Quarterly Data From 1950:01",
       "CALENDAR(Q) 1950:1\nDATA(FORMAT=CSV,ORG=COLUMNS) 1950:01 2000:04 realgdp realcons",
       "DISPLAY REALGDP(1951:1) UNEMP(2000:4) %DATELABEL(%ALLOCEND())\n",
       "1773.50000 4.00000 2000:04", "CALENDAR(Q) 1950:1\nALLOCATE 2000:4\nOPEN DATA \"%s\"\nDATA(FORMAT=CSV,ORG=COL) / REALGDP UNEMP\n"},
      {"gretl_monthly_labels.csv", "yMm", "Monthly Data From 1949:01",
       "CALENDAR(M) 1949:1\nDATA(FORMAT=CSV,ORG=COLUMNS) 1949:01 1960:12 g lg",
       "DISPLAY G(1949:2) G(1960:12) %DATELABEL(%ALLOCEND())\n", "118.00000 432.00000 1960:12", "CALENDAR(M) 1949:1\nALLOCATE 1960:12\nOPEN DATA \"%s\"\nDATA(FORMAT=CSV,ORG=COL) / G\n"},
      {"r_quarterly_iso_dates.csv", "y-m-d", "Quarterly Data From 1950:01",
       "CALENDAR(Q) 1950:1\nDATA(FORMAT=CSV,ORG=COLUMNS) 1950:01 2000:04 realgdp realcons",
       "DISPLAY REALGDP(1951:1) UNEMP(2000:4) %DATELABEL(%ALLOCEND())\n",
       "1773.50000 4.00000 2000:04", "CALENDAR(Q) 1950:1\nALLOCATE 2000:4\nOPEN DATA \"%s\"\nDATA(FORMAT=CSV,ORG=COL) / REALGDP UNEMP\n"},
  };
  for (const auto& c : cases) {
    const std::string path = Fixture(c.file);
    // Chosen under "Text Files" or as CSV, a .csv file is read as CSV.
    for (FILEFTYPE chosen : {FILEFTYPE(kFileTypePlainText), FILEFTYPE(kFileTypeCSV)}) {
      Checked seen;
      TakeAlerts();
      const std::string text = WizardText(path, chosen, seen);
      EXPECT_EQ(seen.source, c.source) << c.file;
      EXPECT_EQ(seen.target, c.source) << c.file;
      EXPECT_NE(text.find("OPEN DATA \"" + path + "\"\n" + c.calendar), std::string::npos)
          << c.file << "\n" << text;
      EXPECT_EQ(text.find("OBS"), std::string::npos) << c.file << "\n" << text;
      EXPECT_EQ(TakeAlerts(), QStringList{}) << c.file;
      if (chosen != kFileTypeCSV) continue;
      // The text run in batch, and batch DATA on the file itself, give the same dated values.
      const BatchRun wizard = RunInBatch("import_dates", text + c.check);
      EXPECT_EQ(wizard.status, 0) << wizard.listing;
      EXPECT_EQ(wizard.listing.find("##"), std::string::npos) << wizard.listing;
      EXPECT_NE(wizard.listing.find(c.values), std::string::npos) << c.file << "\n" << wizard.listing;
    }
    char program[1024];
    std::snprintf(program, sizeof program, c.batch, path.c_str());
    const BatchRun direct = RunInBatch("import_dates_direct", std::string(program) + c.check);
    EXPECT_EQ(direct.status, 0) << direct.listing;
    EXPECT_EQ(direct.listing.find("##"), std::string::npos) << direct.listing;
    EXPECT_NE(direct.listing.find(c.values), std::string::npos) << c.file << "\n" << direct.listing;
  }
}

}  // namespace
}  // namespace zota::testing
