// The desktop program's data-file window: a file a batch run wrote opens in it and becomes
// what the unit DATA reads; a file that is not native or a new untitled window leaves DATA
// as it was.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTableView>
#include <QTest>

#include <cstdio>
#include <fstream>
#include <string>

#include "base/unit.h"
#include "base/unit_manager.h"
#include "gui/data_windows/data_edit_document.h"
#include "gui/platform/scroll_view.h"
#include "gui/shell/data_file_document.h"
#include "gui/framework/menu_codes.h"
#include "gui/framework/menus.h"
#include <QAction>
#include "gui_test.h"

namespace zota::testing {
namespace {

std::string DataUnitFile() {
  UNIT* data = TheUnits().Manager->Lookup("DATA", 2);
  return data != nullptr ? std::string(data->resourceName) : std::string();
}

// SALES 10.5, 20.5, 30.5, 40.5 and COST 99, 98, 97, 96, annual from 2001, written by a batch
// run into the test folder.
std::string SalesFile(const char* name) {
  const std::string path = TestFile("zota_data_file_window", name);
  std::remove(path.c_str());
  const BatchRun made = RunInBatch("data_file_window_make",
                                   "CALENDAR(A) 2001\nALLOCATE 2004:1\nSET SALES = T * 10 + 0.5\nSET COST = 100 - T\n"
                                   "OPEN COPY \"" + path + "\"\nCOPY(FORMAT=ZOTA) / SALES COST\nCLOSE COPY\n");
  EXPECT_EQ(made.status, 0) << made.listing;
  return path;
}

int Documents() {
  int n = 0;
  for (EDocument* d = App().documents.FirstDocument(); d != nullptr; d = d->nextDoc) ++n;
  return n;
}

TEST(DataFileWindow, OpensABatchFileAndBindsDataToIt) {
  TakeAlerts();
  // The units the program's interpreter would have, released with the test.
  const bool ownUnits = TheUnits().Manager == nullptr;
  if (ownUnits) SetupUnits();
  const std::string path = SalesFile("sales.zot");

  const int before = Documents();
  ASSERT_EQ(ZOTADataFileDocument::OpenFile(path.c_str(), TRUE), 1);
  auto* doc = dynamic_cast<ZOTADataFileDocument*>(App().documents.FrontDocument());
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(Documents(), before + 1);
  EXPECT_EQ(doc->fileName, path);
  ASSERT_EQ(doc->shown.size(), 2u);
  EXPECT_STREQ(doc->directory.entries[size_t(doc->shown[0])].name, "SALES");
  EXPECT_EQ(doc->directory.entries[size_t(doc->shown[0])].count, 4);
  EXPECT_EQ(DataUnitFile(), path);
  EXPECT_FALSE(doc->ShowWaiting());

  // Not a native file: said, no window left, DATA still on the good file.
  const std::string damaged = TestFile("zota_data_file_window", "damaged.zot");
  std::ofstream(damaged, std::ios::binary) << std::string(700, '\x5a');
  EXPECT_EQ(ZOTADataFileDocument::OpenFile(damaged.c_str(), TRUE), 0);
  EXPECT_EQ(TakeAlerts(), QStringList{"File is not ZOTA format"});
  EXPECT_EQ(Documents(), before + 1);
  const std::string missing = TestFile("zota_data_file_window", "none.zot");
  std::remove(missing.c_str());
  EXPECT_EQ(ZOTADataFileDocument::OpenFile(missing.c_str(), TRUE), 0);
  EXPECT_EQ(TakeAlerts().size(), 1);
  EXPECT_EQ(ZOTADataFileDocument::OpenFile("", TRUE), 0);
  EXPECT_EQ(Documents(), before + 1);
  EXPECT_EQ(DataUnitFile(), path);

  // A new window: untitled, empty, nothing on disk for DATA to read.
  ZOTADataFileDocument::CreateNew();
  auto* fresh = dynamic_cast<ZOTADataFileDocument*>(App().documents.FrontDocument());
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, doc);
  EXPECT_TRUE(fresh->untitled);
  EXPECT_TRUE(fresh->shown.empty());
  EXPECT_EQ(fresh->fileName.rfind("noname", 0), 0u) << fresh->fileName;
  EXPECT_EQ(DataUnitFile(), path);
  CloseAllDocuments();
  if (ownUnits) ReleaseUnits();
}

// The user's path: Return on the first row, 99 typed where the keyboard is, Return, both
// windows saved; a batch run reads 99 and the other values as they were.
TEST(DataFileWindow, ValueTypedIntoTheEditorIsWhatTheFileHoldsAfterTheSaves) {
  const std::string path = SalesFile("typed.zot");
  ASSERT_EQ(ZOTADataFileDocument::OpenFile(path.c_str(), TRUE), 1);
  auto* doc = dynamic_cast<ZOTADataFileDocument*>(App().documents.FrontDocument());
  ASSERT_NE(doc, nullptr);
  doc->view->setCurrentIndex(doc->view->model()->index(0, 0));
  QTest::keyClick(doc->view, Qt::Key_Return);
  auto* editor = dynamic_cast<DataEditDocument*>(App().documents.FrontDocument());
  ASSERT_NE(editor, nullptr);
  ASSERT_NE(editor->drawingView, nullptr);
  QWidget* keys = nullptr;
  for (int i = 0; i < 50 && keys == nullptr; ++i) {
    QTest::qWait(10);
    QWidget* f = QApplication::focusWidget();
    if (f != nullptr && f->window() == editor->drawingView->window()) keys = f;
  }
  ASSERT_NE(keys, nullptr) << "the editor's window never took the keyboard";
  QTest::keyClicks(keys, "99");
  QTest::keyClick(keys, Qt::Key_Return);
  EXPECT_EQ(editor->model.At(0), 99);
  // Save is what the user reaches next, by its key: on at once, no menu opened first.
  App().menus.MenuItemActivate(cmd::kSave, FALSE);
  QTest::keyClicks(keys, "99");
  QTest::keyClick(keys, Qt::Key_Return);
  EXPECT_TRUE(App().menus.Item(cmd::kSave)->isEnabled());
  App().DoMenuCommand(cmd::kSave);
  EXPECT_FALSE(editor->HasBeenModified());
  EXPECT_TRUE(doc->HasBeenModified());
  ASSERT_TRUE(doc->DoSave());
  CloseAllDocuments();
  const BatchRun read = RunInBatch("data_file_window_read",
                                   "CALENDAR(A) 2001\nALLOCATE 2004:1\nOPEN DATA \"" + path +
                                       "\"\nDATA(FORMAT=ZOTA) 2001:1 2004:1 SALES COST\nPRINT SALES COST\n");
  ASSERT_EQ(read.status, 0) << read.listing;
  EXPECT_NE(read.listing.find("2001:01        99.0             99"), std::string::npos) << read.listing;
  EXPECT_NE(read.listing.find("2002:01        20.5             98"), std::string::npos) << read.listing;
}

}  // namespace
}  // namespace zota::testing
