// Dialog grids: the scroll view put in the placeholder's place and its events.
#include "gui/dialogs/items/dialog_table.h"

#include <QKeyEvent>
#include <QPointer>
#include <QResizeEvent>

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

namespace {

// The form lays its grid out after the grid is set up, and again when the dialog is resized:
// the table's rectangle follows the viewport, or its cells are placed for the placeholder's
// size in the form (wider than the laid-out grid) and their right-justified values fall
// outside it. A child of the viewport, gone with it.
class ViewportSize : public QObject {
 public:
  ViewportSize(QWidget* viewport, DialogTable* table) : QObject(viewport), table_(table) {
    viewport->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::Resize) return false;
    const QSize size = static_cast<QResizeEvent*>(event)->size();
    table_->SetTableRect({0, 0, double(size.height()), double(size.width())});
    if (table_->drawingView != nullptr) table_->drawingView->update();
    return false;
  }

 private:
  DialogTable* table_;
};

}  // namespace

void EDialog::DialogTableSetup(short item, DialogTable* table) {
  ENSScrollView* scroll = PutInPlaceholder(*this, item, table);
  if (scroll == nullptr) return;
  table->HViewScroll::SetView(scroll);
  table->VViewScroll::SetView(scroll);
  const QSizeF extent = scroll->viewport()->size();
  table->SetTableRect({0, 0, extent.height(), extent.width()});
  new ViewportSize(scroll->viewport(), table);
  table->FinalPrep();
}

}  // namespace zota
