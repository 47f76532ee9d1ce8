/*
 * Carries series from one list window to another through the framework's drag protocol.
 * SeriesDragView starts the drag, and its SeriesDragSource loads one series per request. The
 * target accepts only sources found in a session-wide list of registered windows, copies each item
 * into its SeriesDropCollector, and passes the batch to TakeSeries when the drop is done.
 */
#include "gui/data_windows/series_drag.h"

#include <QCursor>
#include <QMimeData>
#include <algorithm>
#include <vector>

#include "gui/framework/gui_application.h"

namespace zota {
namespace {

// The windows whose drags carry series (GUI thread only).
struct SeriesDragOwners {
  std::vector<const EDocument*> windows;
};

std::vector<const EDocument*>& Owners() { return SessionRecord<SeriesDragOwners>().windows; }

}  // namespace

SeriesDragSource::SeriesDragSource(const EDocument* owner, Loader load) : owner_(owner), load_(std::move(load)) {
  Owners().push_back(owner_);
}

SeriesDragSource::~SeriesDragSource() {
  if (theGui == nullptr) return;  // the list went with the application
  auto& owners = Owners();
  auto at = std::find(owners.begin(), owners.end(), owner_);
  // Removes one registration only, so an owner with two sources stays listed until both are gone.
  if (at != owners.end()) owners.erase(at);
}

bool SeriesDragSource::CarriesSeries(const void* source) {
  if (theGui == nullptr) return false;
  const auto& owners = Owners();
  return source != nullptr && std::find(owners.begin(), owners.end(), source) != owners.end();
}

short SeriesDragSource::GetDropMessageInit(short& kind, void*& data) {
  kind = kSeriesDropKind;
  data = nullptr;
  next_ = 0;
  return 1;
}

// Loader results 1, -1, 1, 0 yield two items: a failed series is passed over and 0 ends the drag.
// The item points at current_, which the next call overwrites, so a receiver has to copy it.
short SeriesDragSource::GetDropMessage(short& kind, void*&, void*& item) {
  for (;;) {
    current_ = DATALISTELEMENT();
    const int got = load_ ? load_(next_++, current_) : 0;
    if (got == 0) return 0;
    if (got < 0) continue;
    kind = kSeriesDropKind;
    item = &current_;
    return 1;
  }
}

SeriesDragView::SeriesDragView(QWidget* parent, const EDocument* owner, SeriesDragSource::Loader load)
    : QTableView(parent), owner_(owner), source_(owner, std::move(load)) {
  setDragEnabled(true);
  setDragDropMode(QAbstractItemView::DragOnly);
}

void SeriesDragView::startDrag(Qt::DropActions) {
  const QModelIndexList rows = selectionModel()->selectedRows();
  if (rows.isEmpty()) return;
  std::vector<int32_t> items;
  for (const QModelIndex& index : rows) items.push_back(index.row());
  // Items go in table order whatever order the rows were selected in: 5, 2, 3 becomes 2, 3, 5.
  std::sort(items.begin(), items.end());
  const QPoint at = viewport()->mapFromGlobal(QCursor::pos());
  QModelIndexList cells;
  for (const QModelIndex& index : rows)
    for (int c = 0; c < model()->columnCount(); ++c) cells.push_back(model()->index(index.row(), c));
  source_.StartDrag(this, owner_, items, EPOINT{double(at.x()), double(at.y())}, model()->mimeData(cells));
}

void SeriesDragView::ShowDropRow(bool on) {
  // Below the last row the box marks the end of the list, where a new series goes.
  int row = -1;
  if (on && model() != nullptr) {
    row = rowAt(viewport()->mapFromGlobal(QCursor::pos()).y());
    // An empty table gives -1 here, so no box is drawn.
    if (row < 0) row = model()->rowCount() - 1;
  }
  if (row == dropRow_) return;
  dropRow_ = row;
  if (row < 0) {
    if (dropBox_ != nullptr) dropBox_->hide();
    return;
  }
  // Created on first use as a child of the viewport, which deletes it.
  if (dropBox_ == nullptr) dropBox_ = new QRubberBand(QRubberBand::Rectangle, viewport());
  dropBox_->setGeometry(0, rowViewportPosition(row), viewport()->width(), rowHeight(row));
  dropBox_->show();
}

bool SeriesDropCollector::Begin(short kind) {
  // Discards items left by an earlier drop that never reached End.
  taken_.clear();
  open_ = kind == kSeriesDropKind;
  return open_;
}

bool SeriesDropCollector::Take(short kind, const void* item) {
  if (!open_ || kind != kSeriesDropKind || item == nullptr) return false;
  taken_.push_back(*static_cast<const DATALISTELEMENT*>(item));
  return true;
}

// Closes the drop, so a second End without a new Begin returns false and an empty list.
bool SeriesDropCollector::End(std::vector<DATALISTELEMENT>& out) {
  const bool was = open_;
  open_ = false;
  out = std::move(taken_);
  taken_.clear();
  return was;
}

LOGICAL ESeriesDropTarget::CanAcceptDropFrom(short, const void* source) {
  // The cast matters: EDocument is a virtual base and may lie at another address than this, while
  // sources are compared as plain EDocument addresses.
  const bool other = source != static_cast<const EDocument*>(this);
  return other && !IsReadOnly() && SeriesDragSource::CarriesSeries(source) ? TRUE : FALSE;
}

void ESeriesDropTarget::ShowDragTarget(const EPOINT* point, const EPOINT*) {
  // A null point takes the box away.
  if (SeriesDragView* view = DropView(); view != nullptr) view->ShowDropRow(point != nullptr);
}

LOGICAL ESeriesDropTarget::TakeDropMessageInit(short kind) {
  if (IsReadOnly()) return FALSE;
  return drop_.Begin(kind) ? TRUE : FALSE;
}

LOGICAL ESeriesDropTarget::TakeDropMessage(short kind, EPOINT, void* item) {
  return drop_.Take(kind, item) ? TRUE : FALSE;
}

LOGICAL ESeriesDropTarget::TakeDropMessageDone(short, void*) {
  std::vector<DATALISTELEMENT> dropped;
  // A series drop that delivered no items still reaches TakeSeries, with an empty list.
  if (drop_.End(dropped)) TakeSeries(std::move(dropped));
  return TRUE;
}

}  // namespace zota
