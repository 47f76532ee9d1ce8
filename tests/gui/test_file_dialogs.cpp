// File panels: the type pop-up's rows for a list of types, each row's filter, the panel a
// request makes, and a file asked for from another thread with scripted answers.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <cstring>
#include <thread>

#include "base/file_folders.h"
#include "base/file_lookup.h"
#include "base/user_interface.h"
#include "gui/framework/file_dialogs.h"
#include "gui_test.h"

namespace zota::testing {
namespace {

std::string TempFolder() {
  std::string dir = ::testing::TempDir();
  if (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

QStringList Titles(const std::vector<FILEDIALOGROW>& rows) {
  QStringList titles;
  for (const FILEDIALOGROW& row : rows) titles << row.title;
  return titles;
}

TEST(FileDialogRows, TheInitialTypeComesFirstAndTheListEndsAtAnyFiles) {
  const FILEFTYPE zot[] = {101, 0};
  const FILEFTYPE none[] = {0};
  const FILEFTYPE data[] = {122, 125, 999, 1, 126};  // 999 has no row; 1 ends the list
  const FILEFTYPE withInitial[] = {122, 101, -1};
  const struct {
    const char* what;
    const FILEFTYPE* types;
    FILEFTYPE initial;
    QStringList titles;
  } cases[] = {
      {"{101, 0}, no initial row", zot, 0xFFFF, {"ZOTA Data Files"}},
      {"an empty list", none, 0xFFFF, {"Any Files"}},
      {"types without rows are passed over", data, 0xFFFF, {"Comma Delimited", "Excel 3.0-2003 Files"}},
      {"the initial type first, not twice", withInitial, 101, {"ZOTA Data Files", "Comma Delimited"}},
      {"no list: the initial row alone", nullptr, 7, {"Report Files (ZRFZ)"}},
      {"no list and no row: any file", nullptr, 999, {"Any Files"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Titles(FileDialogRows(c.types, c.initial)), c.titles) << c.what;
  }
}

TEST(FileDialogRows, ARowFiltersByItsTypesUnlessItTakesAnyFile) {
  const struct {
    FILEFTYPE type;
    const char* filter;
  } cases[] = {
      {122, "Comma Delimited (*.csv)"},  // extension first; the pattern "*" adds nothing
      {1, "Any Files (*)"},
      {8, "Output Files (*)"},
      {127, "Lotus Files (*.wks *.w??)"},
      {129, "HTML Files (*.html *.htm*)"},
      {212, "JPEG Photo Interchange (*.jpeg *.jpg)"},
      {101, "ZOTA Data Files (*.zot)"},
  };
  for (const auto& c : cases) {
    const FILEFTYPE list[] = {c.type, 0};
    const std::vector<FILEDIALOGROW> rows = FileDialogRows(list, 0xFFFF);
    ASSERT_EQ(rows.size(), 1u) << c.type;
    EXPECT_EQ(FileDialogFilter(rows[0], false), c.filter);
  }
  const FILEFTYPE csv[] = {122, 0};
  EXPECT_EQ(FileDialogFilter(FileDialogRows(csv, 0xFFFF)[0], true), "Comma Delimited (*)");
  // Plain text shows the listed text data files too (the text readers read them), not the
  // binary ones.
  const FILEFTYPE textual[] = {2, 125, 121, 122, 123, 0};
  EXPECT_EQ(FileDialogFilter(FileDialogRows(textual, 2)[0], false), "Text Files (*.txt *.prn *.csv)");
}

TEST(FileDialogs, APanelIsNonNativeWithTheRowsAndShowAllFilesKeepsTheRow) {
  const FILEFTYPE types[] = {122, 101, 0};
  FILEDIALOGREQUEST request;
  request.save = true;
  request.prompt = "Save As";
  request.name = "out.csv";
  request.rows = FileDialogRows(types, 0xFFFF);
  std::unique_ptr<QFileDialog> panel(MakeFileDialog(request, nullptr));
  EXPECT_TRUE(panel->testOption(QFileDialog::DontUseNativeDialog));
  EXPECT_EQ(panel->acceptMode(), QFileDialog::AcceptSave);
  EXPECT_EQ(panel->windowTitle(), "Save As");
  EXPECT_EQ(panel->nameFilters(), (QStringList{"Comma Delimited (*.csv)", "ZOTA Data Files (*.zot)"}));
  panel->selectNameFilter(panel->nameFilters()[1]);
  auto* showAll = panel->findChild<QCheckBox*>("showAllFiles");
  ASSERT_NE(showAll, nullptr);
  EXPECT_EQ(showAll->text(), "Show All Files");
  showAll->setChecked(true);
  EXPECT_EQ(panel->nameFilters(), (QStringList{"Comma Delimited (*)", "ZOTA Data Files (*)"}));
  EXPECT_EQ(panel->selectedNameFilter(), "ZOTA Data Files (*)");
}

// A name typed without an extension takes the chosen row's (Qt adds the panel's default
// suffix), and a window title proposed as a name loses what file managers treat specially.
TEST(FileDialogs, ANameTypedWithoutExtensionTakesTheChosenRowsAndTitlesBecomeSafeNames) {
  const struct {
    FILEFTYPE type;
    const char* suffix;
  } rows[] = {{101, "zot"}, {214, "zgfz"}, {201, "zgf"}, {122, "csv"}, {1, ""}, {8, ""}};
  for (const auto& c : rows) {
    const FILEFTYPE list[] = {c.type, 0};
    EXPECT_EQ(RowSuffix(FileDialogRows(list, 0xFFFF)[0]), c.suffix) << c.type;
  }
  const FILEFTYPE types[] = {122, 101, 1, 0};
  FILEDIALOGREQUEST request;
  request.save = true;
  request.rows = FileDialogRows(types, 0xFFFF);
  std::unique_ptr<QFileDialog> panel(MakeFileDialog(request, nullptr));
  EXPECT_EQ(panel->defaultSuffix(), "csv");
  auto* typeBox = panel->findChild<QComboBox*>("fileTypeCombo");
  ASSERT_NE(typeBox, nullptr);
  for (const auto& [row, suffix] : {std::pair{1, "zot"}, std::pair{2, ""}, std::pair{0, "csv"}}) {
    typeBox->setCurrentIndex(row);
    // A user's choice in the pop-up sends both.
    emit typeBox->activated(row);
    emit typeBox->textActivated(typeBox->itemText(row));
    EXPECT_EQ(panel->defaultSuffix(), suffix) << row;
  }

  const struct {
    const char* title;
    const char* name;
  } titles[] = {
      {"Frequency Plot: RESC", "Frequency_Plot_RESC"},
      {"a/b\\c*?", "a_b_c"},
      {".hidden", "hidden"},
      {"-rf now", "rf_now"},
      {"r\xC3\xA9sum\xC3\xA9 v1.2", "r\xC3\xA9sum\xC3\xA9_v1.2"},
      {" :: ", ""},
  };
  for (const auto& c : titles) EXPECT_EQ(SafeFileName(c.title), c.name) << c.title;
}

// A file asked for by the interpreter's thread: the panel runs on the GUI thread, the file is
// opened on the asking thread, the chosen row's type is noted.
TEST(FileDialogs, TheCoresFileRequestRunsThePanelAndOpensOnTheAskingThread) {
  const std::string dir = TempFolder();
  const std::string chosen = dir + "/chosen.zot";
  std::remove(chosen.c_str());
  FILEDIALOGREQUEST seen;
  SetFileDialogRunner([&](const FILEDIALOGREQUEST& request) {
    seen = request;
    return FILEDIALOGANSWER{true, QString::fromStdString(chosen), 0};
  });
  std::strcpy(Folders().DefaultPath, dir.c_str());
  char path[kPathMax] = "";
  int status = 0;
  std::thread asker([&] {
    status = TheUserInterface().FileNameGet("Data Output", path, kAccessWrite | kAccessCreate, 101);
    App().PostLoopExit(FALSE);
  });
  App().EventLoop();
  asker.join();
  SetFileDialogRunner(nullptr);
  EXPECT_TRUE(seen.save);
  EXPECT_EQ(seen.prompt, "File for Data Output");
  EXPECT_EQ(seen.directory, QString::fromStdString(dir));
  EXPECT_EQ(Titles(seen.rows), QStringList{"ZOTA Data Files"});
  EXPECT_EQ(status, 3);  // a new file
  EXPECT_STREQ(path, chosen.c_str());
  EXPECT_EQ(FileDialogType(), 101);
  // Cancelled: -1 and the path untouched.
  SetFileDialogRunner([](const FILEDIALOGREQUEST&) { return FILEDIALOGANSWER{}; });
  std::strcpy(path, "kept");
  EXPECT_EQ(TheUserInterface().FileNameGet("Data", path, kAccessWrite, 101), -1);
  EXPECT_STREQ(path, "kept");
  SetFileDialogRunner(nullptr);
  Folders().DefaultPath[0] = '\0';
}

TEST(FileDialogs, ChoosingAFolderMakesItTheDefaultAndTheNewestRecentFolder) {
  const std::string dir = TempFolder();
  SetDirectoryRunner([&](const QString&, QString& chosen) {
    chosen = QString::fromStdString(dir + "/");
    return true;
  });
  App().DoMenuCommand(10001);
  SetDirectoryRunner(nullptr);
  std::string expected = dir + "/";
  EXPECT_EQ(std::string(Folders().DefaultPath), expected);
  ASSERT_FALSE(App().recent.Directories().empty());
  EXPECT_EQ(App().recent.Directories()[0] + "/", expected);  // kept without the "/"
  Folders().DefaultPath[0] = '\0';
}

}  // namespace
}  // namespace zota::testing
