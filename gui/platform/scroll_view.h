// The Qt views of an event zone. ENSScrollView is a scroll area over a document of a given
// size: its bars' values are the visible origin, and scrolling copies what stays visible
// except the fixed header strips at the top and left, repainting the exposed bands and the
// strips. StdDocZone is its viewport: it paints through the zone's OnUpdate and hands mouse,
// wheel and key events to the zone in document coordinates. Both hold non-owning pointers to
// the zone, cleared by done().
#pragma once

#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QPointF>
#include <QSizeF>
#include <QWidget>

namespace zota {

class EEventZone;
class EEventHandler;

class StdDocZone : public QWidget {
  Q_OBJECT

 public:
  explicit StdDocZone(QWidget* parent);

  void setHandler(EEventHandler* handler) { eh_ = handler; }
  EEventHandler* handler() const { return eh_; }
  void done() { eh_ = nullptr; }
  // A live resize in progress draws nothing but the background.
  void beginResize() { resizing_ = true; }
  void endResize() { resizing_ = false; update(); }

  // The click count of a press: presses within the double-click time and distance of the
  // previous one count on.
  int CountClick(QPointF where, unsigned long stamp);
  // A key for the zone: true when the zone took it.
  bool TakeKey(QKeyEvent* event);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  QPointF DocumentPoint(QPointF local) const;
  void Press(QMouseEvent* event);

  EEventHandler* eh_ = nullptr;
  bool resizing_ = false;
  int clicks_ = 0;
  QPointF lastPress_;
  unsigned long lastStamp_ = 0;
};

class ENSScrollView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  ENSScrollView(QWidget* parent, EEventZone* zone);

  void setZone(EEventZone* zone) { ez_ = zone; }
  EEventZone* zone() const { return ez_; }
  void done() { ez_ = nullptr; }
  // The drawing view becomes the viewport; notifications reach the zone from now on.
  void setDocumentView(StdDocZone* view);
  StdDocZone* documentView() const { return view_; }

  // The document's size in points (the drawing view's frame).
  QSizeF documentSize() const { return docSize_; }
  void setDocumentSize(QSizeF size);
  // The visible part of the document, in document points.
  QRectF documentVisibleRect() const;
  QPointF origin() const;
  // Scrolls so that the point is the visible origin (clamped to the bars' ranges).
  void scrollToPoint(QPointF point);
  // The fixed strips: their size is the top-left corner of the axes' view rectangles.
  void setHScrollOrigin(QPointF p) { hScrollOrigin_ = p; }
  void setVScrollOrigin(QPointF p) { vScrollOrigin_ = p; }
  QPointF HScrollOrigin() const { return hScrollOrigin_; }
  QPointF VScrollOrigin() const { return vScrollOrigin_; }
  // The page step of a bar (0: the bar's own).
  void setPageScroll(int axis, double points);
  // Marks a rectangle in document points for repainting.
  void forceDocDraw(QRectF box);
  // The bands a scroll by (dx, dy) from the old origin leaves to repaint, in document points
  // at the new origin; empty when everything is to be repainted (all: set).
  static void ExposedBands(QPointF oldOrigin, QPointF newOrigin, QSizeF visible, QPointF strips,
                           std::vector<QRectF>& bands, bool& all);

 protected:
  bool viewportEvent(QEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void UpdateBars();
  void OnAction(int axis, int action);

  EEventZone* ez_;
  StdDocZone* view_ = nullptr;
  bool inFlux_ = true;
  QSizeF docSize_;
  QPointF hScrollOrigin_;
  QPointF vScrollOrigin_;
  double pageScroll_[2] = {0, 0};
};

}  // namespace zota
