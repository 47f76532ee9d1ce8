// Dialog list boxes: the scroll view put in the placeholder's place and its events.
#include "gui/dialogs/items/dialog_list.h"

#include <QKeyEvent>
#include <QPointer>

#include "gui/dialogs/dialog.h"
#include "gui/dialogs/items/zone_item.h"
#include "gui/framework/key_codes.h"

namespace zota {

// Puts a select list into a dialog: ListBoxSetup swaps the item's placeholder for a scroll view,
// made by CreateContent and then filled by CreateWorkZone, and sizes the list from the viewport
// before FinalPrep and Initialize. Presses and keys reach the zone view, which lets the list act
// first and then calls the dialog's Command.
DialogSelectList::~DialogSelectList() {
  // The dialog's window may have gone first, taking the scroll view with it.
  QPointer<ENSScrollView> scroll = scrollView;
  // The guarded pointer is taken before the views are detached and turns null if the scroll view
  // is destroyed meanwhile, so the delete then does nothing.
  DetachViews();
  delete scroll.data();
}

LOGICAL DialogSelectList::DoMouseActivity(short kind, unsigned long modifiers, EPOINT where) {
  const LOGICAL used = EScrollList::DoMouseActivity(kind, modifiers, where);
  return used && (kind == kMouseDownAgain || kind == kMouseUp);
}

ENSScrollView* DialogSelectList::CreateContent() {
  QWidget* parent = placeholder != nullptr ? placeholder->parentWidget() : nullptr;
  auto* view = new ENSScrollView(parent, this);
  view->setFrameShape(QFrame::NoFrame);
  view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  if (placeholder != nullptr) view->setGeometry(placeholder->geometry());
  return view;
}

StdDocZone* DialogSelectList::CreateWorkZone() {
  auto* view = new StdScrollZone(scrollView, this);
  view->setHandler(this);
  return view;
}

void DialogSelectList::DoVScroll(short part, long value) {
  HandleControlMouse(part, value);
  updateReason = 0;
}

void StdScrollZone::mousePressEvent(QMouseEvent* event) {
  StdDocZone::mousePressEvent(event);
  // The handler is tested first, as list_ must not be read once it is null.
  if (handler() == nullptr || list_->dialog == nullptr) return;  // the list is gone
  list_->dialog->Command(list_->item, 0, 0);
  list_->dialog->focusItem = list_->item;
  if (!hasFocus()) setFocus();
}

void StdScrollZone::keyPressEvent(QKeyEvent* event) {
  // Accepted first, so that a key stops here unless PassDialogKeys ignores it again for Return,
  // Enter or Escape.
  event->accept();
  if (handler() == nullptr) return;
  if (list_->DoKeyActivity(10, PlatformKeyCode(*event), PlatformModifiers(event->modifiers()))) {
    list_->CheckFocusSituation(FALSE);
    if (list_->dialog != nullptr) list_->dialog->Command(list_->item, 0, 0);
    return;
  }
  PassDialogKeys(event);
}

void EDialog::ListBoxSetup(short item, DialogSelectList* list) {
  ENSScrollView* scroll = PutInPlaceholder(*this, item, list);
  if (scroll == nullptr) return;
  list->VViewScroll::SetView(scroll);
  const QSizeF extent = scroll->viewport()->size();
  list->SetListRect({0, 0, extent.height(), extent.width()});
  list->FinalPrep();
  list->Initialize();
}

}  // namespace zota
