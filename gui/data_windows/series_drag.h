// Series dragged from one series-list window onto another: the source hands its selected
// series out one at a time, each with its values loaded, and the window under the pointer
// takes them through its drop protocol as items of the series kind.
#pragma once

#include <QRubberBand>
#include <QTableView>
#include <cstddef>
#include <functional>

#include "gui/data_windows/data_directory.h"
#include "gui/framework/document.h"
#include "gui/framework/drag/drag_drop.h"

namespace zota {

// The drop kind of a series of a series-list window; the item is a DATALISTELEMENT with its
// values, valid until the next item is asked for.
inline constexpr short kSeriesDropKind = 1030;

class SeriesDragSource : public EDragDrop {
 public:
  // Fills the k-th dragged series: 1 filled, 0 past the last, -1 this one cannot be had (its
  // fault already reported; the others still go).
  using Loader = std::function<int(size_t k, DATALISTELEMENT& out)>;

  // Registers the owner as a window whose drags carry series.
  SeriesDragSource(const EDocument* owner, Loader load);
  ~SeriesDragSource() override;
  SeriesDragSource(const SeriesDragSource&) = delete;
  SeriesDragSource& operator=(const SeriesDragSource&) = delete;

  short GetDropMessageInit(short& kind, void*& data) override;
  short GetDropMessage(short& kind, void*& data, void*& item) override;

  // Whether a drag's source (the document as EDocument) is an open window whose drags carry
  // series; never dereferenced.
  static bool CarriesSeries(const void* source);

 private:
  const EDocument* owner_;
  Loader load_;
  size_t next_ = 0;
  DATALISTELEMENT current_;
};

// The table of a series-list window: a drag of its selected rows runs through the program's
// own drag, with the rows' lines as text for other programs.
class SeriesDragView : public QTableView {
 public:
  SeriesDragView(QWidget* parent, const EDocument* owner, SeriesDragSource::Loader load);
  SeriesDragSource& Source() { return source_; }
  // The drop box: drawn round the row under the pointer, or taken away.
  void ShowDropRow(bool on);
  // The row the drop box marks; -1 when none is drawn.
  int DropRow() const { return dropRow_; }

 protected:
  void startDrag(Qt::DropActions supported) override;

 private:
  const EDocument* owner_;
  SeriesDragSource source_;
  QRubberBand* dropBox_ = nullptr;
  int dropRow_ = -1;
};

// The series a drop of the series kind hands to a window, gathered until the drop is done.
class SeriesDropCollector {
 public:
  // The start of a drop of the kind: TRUE when it is the series kind (gathering starts).
  bool Begin(short kind);
  // One dropped item; FALSE for another kind.
  bool Take(short kind, const void* item);
  // The gathered series (emptied); FALSE when no series drop was under way.
  bool End(std::vector<DATALISTELEMENT>& out);

 private:
  bool open_ = false;
  std::vector<DATALISTELEMENT> taken_;
};

// A series-list window that takes series dragged from another one (never its own), unless it
// is read-only: the drop box follows the pointer over its rows, and at the release the
// window gets the dropped series in drag order.
class ESeriesDropTarget : public virtual EDocument {
 public:
  LOGICAL CanAcceptDropFrom(short flags, const void* source) override;
  void ShowDragTarget(const EPOINT* point, const EPOINT* previous) override;
  LOGICAL TakeDropMessageInit(short kind) override;
  LOGICAL TakeDropMessage(short kind, EPOINT point, void* item) override;
  LOGICAL TakeDropMessageDone(short kind, void* data) override;

 protected:
  virtual void TakeSeries(std::vector<DATALISTELEMENT> dropped) = 0;
  // The view that draws the drop box; null: none.
  virtual SeriesDragView* DropView() = 0;

 private:
  SeriesDropCollector drop_;
};

}  // namespace zota
