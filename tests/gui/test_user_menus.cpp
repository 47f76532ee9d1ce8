// A program's user menus in the menu bar: each window's bar shows them, those made later too;
// items carry the tags the interpreter reads back, take their changes, and go when removed.
// The border's header comes before any toolkit header (a symbol-table member is a toolkit word).
#include "instructions/dialogs/dialog_windows.h"
#include "instructions/dialogs/user_menus.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <memory>

#include "gui/framework/menus.h"
#include "gui/shell/interpreter_dialogs.h"
#include "gui_test.h"

namespace zota {
namespace {

bool BarShows(QMenuBar* bar, const QMenu* menu) {
  for (QAction* action : bar->actions()) {
    if (action->menu() == menu) return true;
  }
  return false;
}

TEST(UserMenuBar, MenusReachEveryBarAndItemsCarryTheirTags) {
  EMenu& menus = testing::App().menus;
  QMainWindow before;
  before.setMenuBar(menus.MakeMenuBar(&before));
  ShellDialogWindowsPtr windows = InstallShellDialogWindows();
  UserMenuSlots& held = TheUserMenus();
  held.Clear();
  held.Define(7);
  windows->UserMenuInit("&Mine", 7);
  held.Define(8);
  windows->UserMenuInit("Two", 8);
  for (auto [id, text] : {std::pair<int64_t, const char*>{10, "A&B"}, {0, nullptr}, {20, "Second"}}) {
    held.AddItem(id);
    windows->UserMenuItem(id, text);
  }
  QMenu* first = menus.BarMenu(UserMenuSlots::kFirstBarTag);
  QMenu* second = menus.BarMenu(UserMenuSlots::kFirstBarTag + 1);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->title().toStdString(), "Mine");
  QMainWindow after;
  after.setMenuBar(menus.MakeMenuBar(&after));
  EXPECT_TRUE(BarShows(before.menuBar(), second));
  EXPECT_TRUE(BarShows(after.menuBar(), second));
  // Items count from 0 with the separator: the third item of the second menu is 30103.
  QAction* item = menus.Item(30103);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text().toStdString(), "Second");
  ASSERT_NE(menus.Item(30101), nullptr);
  EXPECT_EQ(menus.Item(30101)->text().toStdString(), "AB");
  EXPECT_EQ(held.IdOfTag(30103), 20);
  // ENABLE and CHECK as their choices: 0 not given (unchanged), 1 NO, 2 YES.
  windows->UserMenuModify(20, "Later", kMenuSwitchUnchanged, kMenuSwitchUnchanged);
  EXPECT_EQ(item->text().toStdString(), "Later");
  EXPECT_TRUE(item->isEnabled());
  EXPECT_FALSE(item->isCheckable());
  windows->UserMenuModify(20, nullptr, kMenuSwitchNo, kMenuSwitchYes);
  EXPECT_EQ(item->text().toStdString(), "Later");
  EXPECT_FALSE(item->isEnabled());
  EXPECT_TRUE(item->isChecked());
  windows->UserMenuModify(20, nullptr, kMenuSwitchYes, kMenuSwitchNo);
  EXPECT_TRUE(item->isEnabled());
  EXPECT_TRUE(item->isCheckable());
  EXPECT_FALSE(item->isChecked());
  // Defined again, a menu replaces its old self; removed, it leaves every bar.
  held.Define(7);
  windows->UserMenuInit("Mine again", 7);
  ASSERT_NE(menus.BarMenu(UserMenuSlots::kFirstBarTag), nullptr);
  EXPECT_EQ(menus.BarMenu(UserMenuSlots::kFirstBarTag)->title().toStdString(), "Mine again");
  EXPECT_EQ(menus.BarMenu(UserMenuSlots::kFirstBarTag + 1), second);
  held.Remove(0);
  windows->UserMenuDestroy(0);
  EXPECT_EQ(menus.BarMenu(UserMenuSlots::kFirstBarTag), nullptr);
  EXPECT_EQ(menus.BarMenu(UserMenuSlots::kFirstBarTag + 1), nullptr);
  EXPECT_EQ(menus.Item(30103), nullptr);
  for (QAction* action : after.menuBar()->actions()) EXPECT_NE(action->text().toStdString(), "Two");
}

}  // namespace
}  // namespace zota
