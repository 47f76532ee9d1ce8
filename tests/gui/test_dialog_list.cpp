// A dialog's list box: the scroll view takes the placeholder's place, and clicks and handled
// keys reach Command with the item number after the list handled them; other keys go nowhere.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <memory>
#include <vector>

#include "gui/dialogs/dialog.h"
#include "gui/dialogs/items/dialog_list.h"

namespace zota::testing {
namespace {

class ListDialog : public EDialog {
 public:
  ListDialog() : EDialog("no such layout", 4) {
    window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    placeholder = new QWidget;
    layout->addWidget(placeholder);
    itemInfo[4].view = placeholder;
    window->resize(240, 200);
    window->show();
    QApplication::processEvents();
  }
  LOGICAL Command(short item, long, long) override {
    commands.push_back({item, list == nullptr ? -1 : int(list->focus)});
    return TRUE;
  }
  std::unique_ptr<QWidget> window;
  QWidget* placeholder;
  DialogSelectList* list = nullptr;
  std::vector<std::pair<short, int>> commands;  // item, and the list's focus when called
};

TEST(DialogList, ClicksAndHandledKeysReachCommandAfterTheList) {
  static const char* const names[] = {"GDP", "CONS", "INV", "GOV", "TB", "M2"};
  EList items(0);
  for (const char* name : names) items.AddOne(ELISTINFO(name), TRUE);
  ListDialog dialog;
  DialogSelectList list(kSelectMultiple | kSelectActivate, &items);
  dialog.list = &list;
  dialog.ListBoxSetup(4, &list);
  QApplication::processEvents();
  ASSERT_EQ(dialog.Reference(4), list.scrollView);
  EXPECT_TRUE(dialog.placeholder->isHidden());
  EXPECT_EQ(dialog.itemInfo[4].bound, &list);

  StdDocZone* zone = list.drawingView;
  const int y = int(list.viewRect.top + 2.5 * list.scale);
  QTest::mouseClick(zone, Qt::LeftButton, Qt::NoModifier, QPoint(10, y));
  ASSERT_EQ(dialog.commands.size(), 1u);
  EXPECT_EQ(dialog.commands[0], (std::pair<short, int>{4, 2}));  // the list moved first
  EXPECT_EQ(dialog.focusItem, 4);
  EXPECT_EQ(items.selectedCount, 1);

  QTest::keyClick(zone, Qt::Key_Down);
  ASSERT_EQ(dialog.commands.size(), 2u);
  EXPECT_EQ(dialog.commands[1].second, 3);
  QTest::keyClick(zone, Qt::Key_F5);  // not the list's: no Command
  EXPECT_EQ(dialog.commands.size(), 2u);
  dialog.list = nullptr;
}

}  // namespace
}  // namespace zota::testing
