// A dialog's grid: the scroll view takes the placeholder's place, the cell editor is 20 zeros
// wide and two rows high, and clicks and handled keys reach Command after the grid moved.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <memory>
#include <vector>

#include "gui/dialogs/dialog.h"
#include "gui/dialogs/items/dialog_table.h"

namespace zota::testing {
namespace {

class Cells : public DialogTable {
 public:
  void GetDimensions(SCROLLCOORD& rows, SCROLLCOORD& columns) override {
    rows = 6;
    columns = 3;
  }
  CONTENTFLAG Content(SCROLLCOORD row, SCROLLCOORD column, char* text, CELLFORMAT&) override {
    std::snprintf(text, kTextSize, "%lld", static_cast<long long>(row * 10 + column));
    return kContentCell;
  }
  double HColumnWidth(SCROLLCOORD) override { return 60; }
};

class TableDialog : public EDialog {
 public:
  TableDialog() : EDialog("no such layout", 4) {
    window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    placeholder = new QWidget;
    layout->addWidget(placeholder);
    itemInfo[3].view = placeholder;
    window->resize(300, 240);
    window->show();
    QApplication::processEvents();
  }
  LOGICAL Command(short item, long, long) override {
    commands.push_back({item, table == nullptr ? -1 : int(table->RowAxis().focus)});
    return TRUE;
  }
  std::unique_ptr<QWidget> window;
  QWidget* placeholder;
  Cells* table = nullptr;
  std::vector<std::pair<short, int>> commands;  // item, and the grid's focus row when called
};

TEST(DialogTable, ReplacesItsPlaceholderAndReportsClicksAndHandledKeys) {
  TableDialog dialog;
  Cells table;
  table.disabled = TRUE;
  dialog.table = &table;
  dialog.DialogTableSetup(3, &table);
  QApplication::processEvents();
  ASSERT_EQ(dialog.Reference(3), table.scrollView);
  EXPECT_TRUE(dialog.placeholder->isHidden());
  EXPECT_EQ(dialog.itemInfo[3].bound, &table);
  EXPECT_DOUBLE_EQ(table.fieldWidth, table.FieldWidth(20, '0'));
  EXPECT_DOUBLE_EQ(table.fieldHeight, 2 * table.RowHeight());

  StdDocZone* zone = table.drawingView;
  const ERECT cell = table.DocumentCell(2, 1);
  QTest::mouseClick(zone, Qt::LeftButton, Qt::NoModifier, QPoint(int(cell.left) + 5, int(cell.top) + 3));
  ASSERT_EQ(dialog.commands.size(), 1u);
  EXPECT_EQ(dialog.commands[0], (std::pair<short, int>{3, 2}));  // the grid moved first
  EXPECT_EQ(dialog.focusItem, 3);
  QTest::keyClick(zone, Qt::Key_Down);
  ASSERT_EQ(dialog.commands.size(), 2u);
  EXPECT_EQ(dialog.commands[1].second, 3);
  QTest::keyClick(zone, Qt::Key_F5);  // not the grid's: no Command
  EXPECT_EQ(dialog.commands.size(), 2u);
  dialog.table = nullptr;
}

}  // namespace
}  // namespace zota::testing
