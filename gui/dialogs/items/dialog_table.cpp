// Dialog grids: the scroll view put in the placeholder's place and its events.
#include "gui/dialogs/items/dialog_table.h"

#include <QKeyEvent>
#include <QPointer>

#include "gui/dialogs/dialog.h"
#include "gui/dialogs/items/zone_item.h"
#include "gui/framework/key_codes.h"

namespace zota {

DialogTable::~DialogTable() {
  // The dialog's window may have gone first, taking the scroll view with it.
  QPointer<ENSScrollView> scroll = scrollView;
  DetachViews();
  delete scroll.data();
}

ENSScrollView* DialogTable::CreateContent() {
  QWidget* parent = placeholder != nullptr ? placeholder->parentWidget() : nullptr;
  auto* view = new ENSScrollView(parent, this);
  view->setFrameShape(QFrame::NoFrame);
  view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  if (placeholder != nullptr) view->setGeometry(placeholder->geometry());
  return view;
}

StdDocZone* DialogTable::CreateWorkZone() {
  auto* view = new StdTableZone(scrollView, this);
  view->setHandler(this);
  return view;
}

void DialogTable::FinalPrep() {
  ETable::FinalPrep();
  fieldWidth = FieldWidth(20, '0');
  fieldHeight = 2 * RowHeight();
}

void StdTableZone::mousePressEvent(QMouseEvent* event) {
  StdDocZone::mousePressEvent(event);
  if (handler() == nullptr || table_->dialog == nullptr) return;  // the grid is gone
  table_->dialog->Command(table_->item, 0, 0);
  table_->dialog->focusItem = table_->item;
  if (!hasFocus()) setFocus();
}

void StdTableZone::keyPressEvent(QKeyEvent* event) {
  event->accept();
  if (handler() == nullptr) return;
  if (table_->DoKeyActivity(10, PlatformKeyCode(*event), PlatformModifiers(event->modifiers()))) {
    table_->CheckFocusSituation(FALSE);
    if (table_->dialog != nullptr) table_->dialog->Command(table_->item, 0, 0);
    return;
  }
  PassDialogKeys(event);
}

void EDialog::DialogTableSetup(short item, DialogTable* table) {
  ENSScrollView* scroll = PutInPlaceholder(*this, item, table);
  if (scroll == nullptr) return;
  table->HViewScroll::SetView(scroll);
  table->VViewScroll::SetView(scroll);
  const QSizeF extent = scroll->viewport()->size();
  table->SetTableRect({0, 0, extent.height(), extent.width()});
  table->FinalPrep();
}

}  // namespace zota
