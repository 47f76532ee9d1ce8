// Tab pages of a dialog: hiding and showing pages keeps the shown ones in page order, a set
// with every page hidden hides the tabs, and page changes reach the dialog's Command.
#include <gtest/gtest.h>

#include <QTabWidget>
#include <memory>
#include <string>
#include <vector>

#include "gui/dialogs/dialog.h"
#include "gui/dialogs/items/folders.h"

namespace zota::testing {
namespace {

class PagedDialog : public EDialog {
 public:
  PagedDialog() : EDialog("no such layout", 3) {
    tabs = std::make_unique<QTabWidget>();
    for (const char* title : {"Series", "Options", "Output"}) tabs->addTab(new QWidget, title);
    itemInfo[3].view = tabs.get();
    for (int l = 0; l < 3; ++l) std::snprintf(pages[l].title, sizeof pages[l].title, "%s", tabs->tabText(l).toUtf8().constData());
    folders.pages = pages;
    folders.hidden = hidden;
    folders.count = 3;
  }
  LOGICAL Command(short item, long, long) override {
    commands.push_back(item);
    return TRUE;
  }
  std::string Tabs() const {
    std::string s;
    for (int i = 0; i < tabs->count(); ++i) s += tabs->tabText(i).toStdString() + " ";
    return tabs->isHidden() ? "hidden" : s;
  }

  std::unique_ptr<QTabWidget> tabs;
  FOLDERITEM pages[3];
  LOGICAL hidden[3] = {FALSE, FALSE, FALSE};
  EFolders folders;
  std::vector<short> commands;
};

TEST(Folders, HiddenPagesLeaveTheRestInOrder) {
  struct Step {
    LOGICAL hidden[3];
    const char* tabs;
  };
  const Step steps[] = {
      {{FALSE, TRUE, FALSE}, "Series Output "},
      {{FALSE, FALSE, FALSE}, "Series Options Output "},
      {{TRUE, TRUE, TRUE}, "hidden"},
      {{TRUE, FALSE, TRUE}, "Options "},
      {{FALSE, FALSE, TRUE}, "Series Options "},
      {{FALSE, FALSE, FALSE}, "Series Options Output "},
  };
  PagedDialog dialog;
  dialog.FoldersSetup(3, &dialog.folders);
  EXPECT_EQ(dialog.Tabs(), "Series Options Output ");
  EFoldersHandler* handler = dialog.itemInfo[3].folders;
  ASSERT_NE(handler, nullptr);
  for (const Step& step : steps) {
    std::copy(step.hidden, step.hidden + 3, dialog.hidden);
    handler->refresh();
    EXPECT_EQ(dialog.Tabs(), step.tabs);
  }
}

TEST(Folders, SwitchingAndReadingPages) {
  PagedDialog dialog;
  dialog.FoldersSetup(3, &dialog.folders);
  dialog.commands.clear();
  dialog.FolderSwitch(3, 2);
  EXPECT_EQ(dialog.FolderRead(3), 2);
  EXPECT_EQ(dialog.folders.current, 2);
  EXPECT_EQ(dialog.commands, std::vector<short>{3});
  // The middle page hidden: the third is still read as page 2.
  dialog.hidden[1] = TRUE;
  dialog.itemInfo[3].folders->refresh();
  EXPECT_EQ(dialog.FolderRead(3), 2);
  dialog.FolderSwitch(3, 0);
  EXPECT_EQ(dialog.FolderRead(3), 0);
  // A page of the view that is none of the set's.
  dialog.tabs->addTab(new QWidget, "Foreign");
  dialog.tabs->setCurrentIndex(dialog.tabs->count() - 1);
  EXPECT_EQ(dialog.FolderRead(3), -1);
  // Every page hidden: the tabs go and no page can be chosen.
  for (LOGICAL& h : dialog.hidden) h = TRUE;
  dialog.itemInfo[3].folders->refresh();
  dialog.commands.clear();
  dialog.FolderSwitch(3, 1);
  EXPECT_TRUE(dialog.commands.empty());
  EXPECT_TRUE(dialog.tabs->isHidden());
  EXPECT_EQ(dialog.FolderRead(2), -1);  // an item without a page set
}

}  // namespace
}  // namespace zota::testing
