// A document's QMainWindow: close box, activation, the end of a user's resize.
#include "gui/platform/document_window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QShortcut>
#include <QVBoxLayout>
#include <memory>

#include "gui/framework/document.h"
#include "gui/framework/document_manager.h"
#include "gui/framework/gui_application.h"
#include "gui/framework/main_thread.h"
#include "gui/framework/menus.h"
#include "gui/framework/window.h"

namespace zota {

namespace {

// A user's resize counts as ended after this pause without another.
constexpr int kLiveResizeEndMs = 150;

EDocument* DocumentOf(const QWidget* window) {
  return theGui != nullptr ? theGui->documents.DocumentOfWindow(window) : nullptr;
}

}  // namespace

ENSWindow::ENSWindow(EWindow* owner) : owner(owner) {
  setAttribute(Qt::WA_DeleteOnClose, false);
  // Qt hands drags only to windows that take drops; the application's drag watcher then
  // decides for the document under the pointer.
  setAcceptDrops(true);
  liveResize_.setSingleShot(true);
  liveResize_.setInterval(kLiveResizeEndMs);
  connect(&liveResize_, &QTimer::timeout, this, [this] { EndLiveResize(); });
  // X servers send the Menu key as a plain key, and Shift+F10 means the same on this desktop.
  for (const QKeySequence& keys : {QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)}) {
    auto* shortcut = new QShortcut(keys, this);
    connect(shortcut, &QShortcut::activated, this, [this] { RequestContextMenu(); });
  }
}

ENSWindow::~ENSWindow() = default;

void ENSWindow::BringDown() {
  owner = nullptr;
  liveResize_.stop();
  if (handling_ > 0) {
    // Inside one of its own events (its close box): it goes once that has returned.
    dying_ = true;
    hide();
    deleteLater();
    return;
  }
  DestroyTopLevel(this);
}

void DestroyTopLevel(QWidget* window) {
  QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
  delete window;
}

bool ENSWindow::event(QEvent* event) {
  // A deferred delete ends the window inside the call: nothing of it may be touched after.
  if (event->type() == QEvent::DeferredDelete) return QMainWindow::event(event);
  if (event->type() == QEvent::ShortcutOverride && !dying_ && theGui != nullptr) {
    // Items are enabled when their menu opens: a key acts as its item would be shown now,
    // not as the menu was last seen (Ctrl+/ on a selection made since).
    const auto* key = static_cast<QKeyEvent*>(event);
    const int code = key->key();
    if ((key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) || (code >= Qt::Key_F1 && code <= Qt::Key_F35)) {
      Guarded([] {
        theGui->AdjustMenus();
        theGui->ValidateEditItems(false);
      });
    }
  }
  ++handling_;
  const bool used = QMainWindow::event(event);
  --handling_;
  return used;
}

void ENSWindow::closeEvent(QCloseEvent* event) {
  event->ignore();
  if (dying_) return;
  EDocument* doc = DocumentOf(this);
  if (doc == nullptr) {
    // A window no document owns may close.
    event->accept();
    return;
  }
  // The document closes the window itself when it closes.
  Guarded([doc] { doc->DoClose(); });
}

void ENSWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() != QEvent::ActivationChange || dying_ || theGui == nullptr) return;
  EDocument* doc = DocumentOf(this);
  if (doc == nullptr) return;
  Guarded([doc, this] {
    if (isActiveWindow()) {
      theGui->documents.QueueActivate(doc);
    } else {
      theGui->documents.QueueDeactivate(doc);
    }
  });
}

void ENSWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // Only a resize the program did not ask for is the user's.
  if (programFrame || !isVisible() || dying_ || owner == nullptr || !event->spontaneous()) return;
  if (event->size() == expectedSize) return;
  if (!liveResize_.isActive()) owner->StartResize();
  liveResize_.start();
}

void ENSWindow::RequestContextMenu() {
  QWidget* target = QApplication::focusWidget();
  if (target == nullptr || target->window() != this) target = this;
  QPoint at = target->rect().center();
  if (auto* list = qobject_cast<QAbstractItemView*>(target)) {
    const QRect current = list->visualRect(list->currentIndex());
    if (current.isValid()) at = list->viewport()->mapTo(target, current.center());
  } else if (target->testAttribute(Qt::WA_InputMethodEnabled)) {
    const QRect caret = target->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    if (caret.isValid() && target->rect().contains(caret.center())) at = caret.center();
  }
  QContextMenuEvent request(QContextMenuEvent::Keyboard, at, target->mapToGlobal(at));
  QCoreApplication::sendEvent(target, &request);
}

void ENSWindow::contextMenuEvent(QContextMenuEvent* event) {
  // The toolbars' own menu first.
  QMainWindow::contextMenuEvent(event);
  if (event->isAccepted() || dying_) return;
  EDocument* doc = DocumentOf(this);
  if (doc == nullptr) return;
  event->accept();
  std::unique_ptr<EPopupMenu> menu;
  Guarded([&] { menu.reset(doc->DoContextualMenu(EPOINT{double(event->pos().x()), double(event->pos().y())})); });
  if (menu != nullptr) menu->Show(event->globalPos().x(), event->globalPos().y());
}

void ENSWindow::EndLiveResize() {
  if (owner == nullptr) return;
  owner->EndResize();
  expectedSize = size();
  EDocument* doc = DocumentOf(this);
  if (doc == nullptr || theGui == nullptr) return;
  Guarded([doc] {
    doc->DoResize();
    theGui->documents.RememberFrame(QRectF(doc->Frame()));
  });
}

ENSRootView::ENSRootView(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
}

}  // namespace zota
