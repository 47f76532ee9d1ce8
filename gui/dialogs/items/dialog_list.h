// The list box of a dialog: a select list in a scroll view that takes the place of the
// item's placeholder, whose clicks and handled keys reach the dialog's Command with the item
// number after the list has handled them.
#pragma once

#include "gui/platform/scroll_view.h"
#include "gui/views/lists/select_list.h"

namespace zota {

class EDialog;

class DialogSelectList : public ESelectList {
 public:
  DialogSelectList(SELECTSTYLE style, EList* list) : ESelectList(style, list) {}
  ~DialogSelectList() override;

  // Answers TRUE only for a used double click or release: a dialog acts on those.
  LOGICAL DoMouseActivity(short kind, unsigned long modifiers, EPOINT where) override;
  double TextInset() override { return 1.0; }
  ENSScrollView* CreateContent() override;
  StdDocZone* CreateWorkZone() override;
  void DoVScroll(short part, long value) override;
  void DoHScroll(short, long) override {}

  QWidget* placeholder = nullptr;  // whose frame and parent the scroll view takes
  EDialog* dialog = nullptr;
  short item = 0;
};

// The zone view of a dialog list: after the list, the dialog hears of the click or key.
class StdScrollZone : public StdDocZone {
  Q_OBJECT

 public:
  StdScrollZone(QWidget* parent, DialogSelectList* list) : StdDocZone(parent), list_(list) {}

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  // The second press of a double click: the dialog hears it as it hears the first.
  void mouseDoubleClickEvent(QMouseEvent* event) override { mousePressEvent(event); }
  void keyPressEvent(QKeyEvent* event) override;

 private:
  DialogSelectList* list_;
};

}  // namespace zota
