/*
 * Runs drags between documents of this process and answers drags that come from elsewhere.
 * StartDrag packs the source and its items into a payload and blocks in Qt's drag loop; meanwhile
 * DragWatcher, a filter over the whole application, decodes the payload and asks theGui whether
 * the document under the pointer takes it. The release only ends that loop: CheckDragEnd then
 * passes the items from the source to the target that theGui remembers. A drag without a valid
 * payload goes to the document's EDropTarget side instead.
 */
#include "gui/framework/drag/drag_drop.h"

#include <QApplication>
#include <QDataStream>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>
#include <unistd.h>

#include "gui/framework/document.h"
#include "gui/framework/gui_application.h"

namespace zota {

QByteArray DragPayload::Encode() const {
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  // Decode reads the same fields in the same order and widths, so both must change together.
  out << qint64(process) << quint64(reinterpret_cast<uintptr_t>(source)) << quint32(items.size());
  for (int32_t item : items) out << qint32(item);
  return bytes;
}

// The count is limited before the resize, so damaged bytes cannot ask for a huge array. Bytes that
// end early are noticed only after the items are read, so on false the payload may be half filled
// and must not be used.
bool DragPayload::Decode(const QByteArray& bytes, DragPayload& payload) {
  QDataStream in(bytes);
  qint64 process = 0;
  quint64 source = 0;
  quint32 count = 0;
  in >> process >> source >> count;
  // Another program's copy of the type names documents that do not exist here.
  if (in.status() != QDataStream::Ok || process != int64_t(getpid()) || count > (1u << 24)) return false;
  payload.process = process;
  payload.source = reinterpret_cast<const void*>(uintptr_t(source));
  payload.items.resize(count);
  for (auto& item : payload.items) {
    qint32 v = 0;
    in >> v;
    item = v;
  }
  return in.status() == QDataStream::Ok;
}

// Answers 1 when a drag was under way, even if nothing was dropped, and 0 when there was none,
// which lets CheckMouseUp treat the release as a plain click.
short EDragDrop::CheckDragEnd(EPOINT) {
  if (dragging == 0) return 0;
  // Cleared first, so that a call arriving while the drop is being handled returns at once.
  dragging = 0;
  short kind = 0;
  void* data = nullptr;
  if (GetDropMessageInit(kind, data) != 0 && theGui != nullptr) {
    EDocument* doc = theGui->DragTarget();
    // The target said it takes the drag while it moved over it (CheckInternalDrag).
    if (doc != nullptr && doc->TakeDropMessageInit(kind)) {
      theGui->SetCursorType(kCursorWaiting);
      const EPOINT at = theGui->DragPoint();
      void* item = nullptr;
      while (GetDropMessage(kind, data, item) != 0) doc->TakeDropMessage(kind, at, item);
      doc->ShowDragTarget(nullptr, &at);
      doc->TakeDropMessageDone(kind, data);
      theGui->ForgetDragTarget();
      theGui->ApplLoopTask();
      // The source finishes last, after the target's own last step has used data.
      GetDropMessageDone(kind, data);
    }
  }
  if (theGui != nullptr) theGui->SetCursorType(kCursorStandard);
  return 1;
}

// A selection put off at the press is made here only if the release did not end a drag.
short EDragDrop::CheckMouseUp(EPOINT point, unsigned long modifiers) {
  if (CheckDragEnd(point) == 0 && delayedSelect != 0) {
    delayedSelect = 0;
    OnDelayedSelect(point, modifiers);
  }
  return 1;
}

short EDragDrop::StartDrag(QWidget* from, const EDocument* source, const std::vector<int32_t>& items,
                           EPOINT point, QMimeData* mime) {
  DragPayload payload;
  payload.process = getpid();
  payload.source = source;
  payload.items = items;
  if (mime == nullptr) mime = new QMimeData;
  mime->setData(QString::fromLatin1(kDragMimeType), payload.Encode());
  auto* drag = new QDrag(from);
  // The drag now owns the mime data, including one the caller passed in with formats of its own.
  drag->setMimeData(mime);
  SendDragMessageInit(point);
  // Must be set before the loop, since CheckDragEnd does nothing without it.
  dragging = 1;
  const Qt::DropAction done = drag->exec(Qt::CopyAction);
  if (done == Qt::IgnoreAction && theGui != nullptr && theGui->DragTarget() != nullptr) {
    // Cancelled (Escape) or let go where nothing takes it: the window last under the
    // pointer gets nothing.
    const EPOINT at = theGui->DragPoint();
    theGui->DragTarget()->ShowDragTarget(nullptr, &at);
    // With the target forgotten, the CheckDragEnd below delivers nothing and only ends the drag.
    theGui->ForgetDragTarget();
  }
  return CheckDragEnd(point);
}

void DragWatcher::Install() {
  static DragWatcher* watcher = nullptr;
  // Without an application nothing is installed, and a later call can still do it.
  if (watcher != nullptr || qApp == nullptr) return;
  watcher = new DragWatcher(qApp);
  qApp->installEventFilter(watcher);
}

bool DragWatcher::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
  if (theGui == nullptr || !watched->isWidgetType()) return false;
  // Valid for all three types let through above, since Qt derives the enter and move events from
  // QDropEvent.
  auto* drop = static_cast<QDropEvent*>(event);
  DragPayload payload;
  const bool ours = drop->mimeData()->hasFormat(QString::fromLatin1(kDragMimeType)) &&
                    DragPayload::Decode(drop->mimeData()->data(QString::fromLatin1(kDragMimeType)), payload);
  if (ours) {
    // The release itself is finished by the source's CheckDragEnd.
    if (type == QEvent::Drop || theGui->CheckInternalDrag(0, payload.source)) {
      // Accepting the release makes exec return something other than IgnoreAction, so StartDrag
      // keeps the target for the drop.
      drop->acceptProposedAction();
    } else {
      drop->ignore();
    }
    return true;
  }
  EPOINT point;
  EDocument* doc = theGui->DocumentUnderMouse(point);
  // Null both for no document and for one that takes no foreign drops, so one refusal covers the
  // two.
  auto* target = dynamic_cast<EDropTarget*>(doc);
  if (target == nullptr) {
    drop->ignore();
    return true;
  }
  if (type == QEvent::Drop) {
    if (target->TakeForeignDrop(*drop->mimeData(), point)) {
      drop->acceptProposedAction();
    } else {
      drop->ignore();
    }
    return true;
  }
  // Entering and moving: the widget's own handling decides, as for any drag the document
  // may take.
  return false;
}

}  // namespace zota
