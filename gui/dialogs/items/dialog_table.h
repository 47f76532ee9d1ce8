// The grid item of a dialog: an editable grid in a scroll view that takes the place of the
// item's placeholder; clicks and handled keys reach the dialog's Command with the item number
// after the grid has handled them.
#pragma once

#include "gui/platform/scroll_view.h"
#include "gui/views/grids/table_edit.h"

namespace zota {

class EDialog;

class DialogTable : public ETableEdit {
 public:
  DialogTable() = default;
  ~DialogTable() override;

  ENSScrollView* CreateContent() override;
  StdDocZone* CreateWorkZone() override;
  // The cell editor is 20 zeros wide and two rows high.
  void FinalPrep() override;

  QWidget* placeholder = nullptr;  // whose frame and parent the scroll view takes
  EDialog* dialog = nullptr;
  short item = 0;
};

// The zone view of a dialog grid: after the grid, the dialog hears of the click or key.
class StdTableZone : public StdDocZone {
 public:
  StdTableZone(QWidget* parent, DialogTable* table) : StdDocZone(parent), table_(table) {}

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  DialogTable* table_;
};

}  // namespace zota
