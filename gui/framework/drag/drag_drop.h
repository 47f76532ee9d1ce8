// Dragging items between the program's windows. A view that can drag items out of itself
// mixes in EDragDrop: it starts a QDrag with the program's own MIME type (the source document
// and the item indexes), the application tracks the window under the pointer while it moves,
// and at the release the items are handed one by one to that window's document through the
// document's drop protocol (TakeDropMessageInit, TakeDropMessage, TakeDropMessageDone). Drops
// from other programs are refused unless a document mixes in EDropTarget and takes them.
#pragma once

#include <QByteArray>
#include <QObject>
#include <cstdint>
#include <vector>

#include "base/rect.h"

class QMimeData;
class QWidget;

namespace zota {

class EDocument;

// The drop protocol of a document that takes dragged items.
class EDropTarget {
 public:
  virtual ~EDropTarget() = default;
  // Whether a drop from another program (its data) is taken at the point; none are by default.
  virtual bool TakeForeignDrop(const QMimeData& data, EPOINT point) { return false; }
};

// The MIME type of the program's own drags.
inline constexpr const char* kDragMimeType = "application/x-zotapro-items";

// The payload of an internal drag: the process, the source document and the item indexes.
struct DragPayload {
  int64_t process = 0;
  const void* source = nullptr;
  std::vector<int32_t> items;
  QByteArray Encode() const;
  // False when the bytes are not a payload of this process.
  static bool Decode(const QByteArray& bytes, DragPayload& payload);
};

class EDragDrop {
 public:
  virtual ~EDragDrop() = default;

  int16_t dragging = 0;       // a drag of this view's items is under way
  int16_t delayedSelect = 0;  // a click on a selected item left its selection to the release

  virtual void OnMultipleChoice(unsigned long, void*) {}
  virtual void OnDelayedSelect(EPOINT, unsigned long) {}
  virtual void SendDragMessageInit(EPOINT) {}
  virtual short GetDropMessageInit(short& kind, void*& data) { return 0; }
  virtual short GetDropMessage(short& kind, void*& data, void*& item) { return 0; }
  virtual void GetDropMessageDone(short& kind, void*& data) {}

  // Ends a drag at the release: 0 when none was under way, else 1.
  short CheckDragEnd(EPOINT point);
  // Every release: the drag's end, or else the deferred selection. Returns 1.
  short CheckMouseUp(EPOINT point, unsigned long modifiers);

  // Runs a drag of the items of the document from the widget, until the release; returns
  // CheckDragEnd's answer. mime (taken over) may carry the items' forms for other programs.
  short StartDrag(QWidget* from, const EDocument* source, const std::vector<int32_t>& items, EPOINT point,
                  QMimeData* mime = nullptr);
};

// The application-wide watcher of drags over the program's windows: drags of its own type
// move the target through the application's CheckInternalDrag; others are refused unless
// the document under the pointer takes them. Installed once on the QApplication.
class DragWatcher : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  static void Install();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace zota
