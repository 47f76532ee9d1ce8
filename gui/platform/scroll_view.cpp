// The zone's scroll area and drawing view: painting through OnUpdate, events in document
// coordinates, scrolling that keeps the header strips, the wheel and the bars' parts.
#include "gui/platform/scroll_view.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QStyleHints>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <memory>

#include "gui/framework/colours.h"
#include "gui/framework/display.h"
#include "gui/framework/document.h"
#include "gui/framework/document_manager.h"
#include "gui/framework/gui_application.h"
#include "gui/framework/key_codes.h"
#include "gui/framework/main_thread.h"
#include "gui/framework/menus.h"
#include "gui/framework/scroll_axis.h"
#include "gui/platform/document_window.h"

namespace zota {

// Input that reaches the drawing view is shifted by the scroll bars' values into document
// coordinates and handed to the handler or document inside Guarded. Scrolling runs the other way:
// the wheel and scrollToPoint set the bars, Qt answers with scrollContentsBy, and that repaints
// what was exposed before the zone rereads its scrollers. The bars' values are the single record
// of the origin, so painting, hit testing and scrolling agree. The scroll area starts with inFlux_
// set and keeps its notifications from the zone until setDocumentView has installed the view.
// Handler and zone pointers are null after done(), so they are tested before use.
StdDocZone::StdDocZone(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(false);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

// The view's parent is the scroll area once setViewport has adopted it. With the bars at (30,
// 200), a local point (5, 10) becomes (35, 210); under another parent the point stays as it is.
QPointF StdDocZone::DocumentPoint(QPointF local) const {
  auto* area = qobject_cast<ENSScrollView*>(parentWidget());
  return area != nullptr ? local + area->origin() : local;
}

void StdDocZone::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  EEventHandler* handler = eh_;
  const QPointF origin = DocumentPoint(QPointF(0, 0));
  // The widget is declared opaque, so Qt erases nothing beforehand. This fill must come before the
  // early return, or a view without a handler or in a resize would keep stale pixels.
  painter.fillRect(event->rect(), UnpackColour(Colours().StdBackgroundColor()));
  if (handler == nullptr || resizing_) return;
  // From here the handler draws in document coordinates; the fill above needed the view's own.
  painter.translate(-origin);
  const QRectF r = QRectF(event->rect()).translated(origin);
  QWidget* previous = handler->view;
  handler->SetDisplayReference(this);
  handler->SetDisplayContext(&painter);
  handler->updateRect = ERECT{r.top(), r.left(), r.bottom(), r.right()};
  handler->updateReason = 2;
  Guarded([handler] { handler->OnUpdate(); });
  handler->updateReason = 0;
  // The painter lives on this call's stack, so the handler must let go of it before the method
  // returns.
  handler->SetDisplayContext(nullptr);
  handler->SetDisplayReference(previous);
}

// Works in the view's own coordinates, and the distance is tested on each axis separately, so the
// tolerance is a square around the previous press.
int StdDocZone::CountClick(QPointF where, unsigned long stamp) {
  const int interval = QApplication::styleHints()->mouseDoubleClickInterval();
  const int distance = QApplication::styleHints()->mouseDoubleClickDistance();
  const bool near = std::abs(where.x() - lastPress_.x()) <= distance &&
                    std::abs(where.y() - lastPress_.y()) <= distance;
  // The gap is measured from the previous press, not the first. With an interval of 400, presses
  // in one place at 1000, 1300 and 1600 count 1, 2, 3, and one at 2100 starts again at 1. A stamp
  // earlier than the last wraps to a huge unsigned gap and also restarts the count.
  clicks_ = (clicks_ > 0 && near && stamp - lastStamp_ <= unsigned(interval)) ? clicks_ + 1 : 1;
  lastPress_ = where;
  lastStamp_ = stamp;
  return clicks_;
}

void StdDocZone::Press(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const int clicks = CountClick(event->position(), event->timestamp());
  EEventHandler* handler = eh_;
  if (handler == nullptr) return;
  const QPointF p = DocumentPoint(event->position());
  const unsigned long modifiers = PlatformModifiers(event->modifiers());
  // Any count above one is reported as a double click.
  const short kind = clicks >= 2 ? kMouseDownAgain : kMouseDown;
  Guarded([&] {
    if (handler->DoMouseActivity(kind, modifiers, EPOINT{p.x(), p.y()})) handler->CheckFocusSituation(FALSE);
  });
}

void StdDocZone::mousePressEvent(QMouseEvent* event) { Press(event); }

// Qt turns the second press into a double-click event; it counts as a press like any other.
void StdDocZone::mouseDoubleClickEvent(QMouseEvent* event) { Press(event); }

void StdDocZone::mouseMoveEvent(QMouseEvent* event) {
  EEventHandler* handler = eh_;
  // A move event carries no button of its own, so the held buttons are tested here; a release
  // names the button that went up, which is why mouseReleaseEvent asks button() instead.
  if (handler == nullptr || (event->buttons() & Qt::LeftButton) == 0) return;
  const QPointF p = DocumentPoint(event->position());
  Guarded([&] {
    handler->DoMouseActivity(kMouseDragged, PlatformModifiers(event->modifiers()), EPOINT{p.x(), p.y()});
    handler->CheckFocusSituation(FALSE);
  });
}

void StdDocZone::mouseReleaseEvent(QMouseEvent* event) {
  EEventHandler* handler = eh_;
  if (handler == nullptr || event->button() != Qt::LeftButton) return;
  const QPointF p = DocumentPoint(event->position());
  Guarded([&] {
    handler->DoMouseActivity(kMouseUp, PlatformModifiers(event->modifiers()), EPOINT{p.x(), p.y()});
    handler->CheckFocusSituation(FALSE);
  });
}

// Called from the view's own keyPressEvent and from the scroll area's. The result stays false
// without a handler, so the caller passes the key on to Qt.
bool StdDocZone::TakeKey(QKeyEvent* event) {
  EEventHandler* handler = eh_;
  if (handler == nullptr) return false;
  bool used = false;
  Guarded([&] {
    used = handler->DoKeyActivity(10, PlatformKeyCode(*event), PlatformModifiers(event->modifiers())) != FALSE;
    if (used) handler->CheckFocusSituation(FALSE);
  });
  return used;
}

void StdDocZone::keyPressEvent(QKeyEvent* event) {
  if (!TakeKey(event)) QWidget::keyPressEvent(event);
}

void StdDocZone::contextMenuEvent(QContextMenuEvent* event) {
  if (theGui == nullptr) return;
  EDocument* doc = theGui->documents.DocumentOfWindow(window());
  if (doc == nullptr) return;
  const QPointF p = DocumentPoint(event->pos());
  // The document gives up ownership of the menu it returns; it is destroyed when this method ends,
  // after Show has returned. A null result shows nothing.
  std::unique_ptr<EPopupMenu> menu;
  Guarded([&] { menu.reset(doc->DoContextualMenu(EPOINT{p.x(), p.y()})); });
  if (menu != nullptr) menu->Show(event->globalPos().x(), event->globalPos().y());
}

ENSScrollView::ENSScrollView(QWidget* parent, EEventZone* zone) : QAbstractScrollArea(parent), ez_(zone) {
  for (int axis = 0; axis < 2; ++axis) {
    QScrollBar* bar = axis == 0 ? horizontalScrollBar() : verticalScrollBar();
    // actionTriggered comes from the user's actions on a bar, not from setValue, so scrollToPoint
    // does not come back through OnAction.
    connect(bar, &QAbstractSlider::actionTriggered, this, [this, axis](int action) { OnAction(axis, action); });
  }
}

// Takes ownership of the view through setViewport. The flag is cleared last because installing the
// viewport and setting the ranges can resize and scroll the area, which would otherwise call the
// zone in the middle of setup.
void ENSScrollView::setDocumentView(StdDocZone* view) {
  view_ = view;
  setViewport(view);
  UpdateBars();
  inFlux_ = false;
}

void ENSScrollView::setDocumentSize(QSizeF size) {
  docSize_ = size;
  UpdateBars();
}

QPointF ENSScrollView::origin() const {
  return QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

QRectF ENSScrollView::documentVisibleRect() const {
  return QRectF(origin(), QSizeF(viewport()->width(), viewport()->height()));
}

// The two bars change one after the other, so a diagonal move arrives as two scrollContentsBy
// calls with one axis in each. A bar whose value does not change causes none.
void ENSScrollView::scrollToPoint(QPointF point) {
  horizontalScrollBar()->setValue(int(std::lround(point.x())));
  verticalScrollBar()->setValue(int(std::lround(point.y())));
}

void ENSScrollView::setPageScroll(int axis, double points) {
  pageScroll_[axis != 0 ? 1 : 0] = points;
  UpdateBars();
}

void ENSScrollView::forceDocDraw(QRectF box) {
  // Rounded outwards to whole pixels, so a box with fractional edges is repainted completely.
  const QRect local = box.translated(-origin()).toAlignedRect();
  if (local.isValid()) viewport()->update(local);
}

// Must run whenever the document, the viewport or a page step changes. Narrowing a range can pull
// a bar's value back, which scrolls the view and reaches the zone through scrollContentsBy.
void ENSScrollView::UpdateBars() {
  const QSize visible = viewport()->size();
  const int w = int(std::ceil(docSize_.width()));
  const int h = int(std::ceil(docSize_.height()));
  // A width of 1000.2 in a viewport of 300 gives a range of 0 to 701, so the last fraction can be
  // reached; a document smaller than the viewport gets 0 to 0.
  horizontalScrollBar()->setRange(0, std::max(0, w - visible.width()));
  verticalScrollBar()->setRange(0, std::max(0, h - visible.height()));
  const double hPage = pageScroll_[0] > 0 ? pageScroll_[0] : visible.width();
  const double vPage = pageScroll_[1] > 0 ? pageScroll_[1] : visible.height();
  horizontalScrollBar()->setPageStep(std::max(1, int(hPage)));
  verticalScrollBar()->setPageStep(std::max(1, int(vPage)));
  horizontalScrollBar()->setSingleStep(16);
  verticalScrollBar()->setSingleStep(16);
}

void ENSScrollView::ExposedBands(QPointF oldOrigin, QPointF newOrigin, QSizeF visible, QPointF strips,
                                 std::vector<QRectF>& bands, bool& all) {
  bands.clear();
  all = false;
  const double x = newOrigin.x(), y = newOrigin.y();
  const double W = visible.width(), H = visible.height();
  const double dx = float(x - oldOrigin.x());
  const double dy = float(y - oldOrigin.y());
  const double fx = strips.x(), fy = strips.y();
  // Both rectangles leave out the strips, which keep their place in the viewport; their
  // intersection is the content whose pixels can be copied.
  const QRectF before(oldOrigin.x() + fx, oldOrigin.y() + fy, W - fx, H - fy);
  const QRectF after(x + fx, y + fy, W - fx, H - fy);
  const QRectF kept = before.intersected(after);
  if (kept.isEmpty()) {
    all = true;
    return;
  }
  if (dx != 0) {
    const double bandX = dx < 0 ? x + fx : x + fx + kept.width();
    bands.emplace_back(bandX, y + fy, (W - fx) - kept.width(), H - fy);
    if (fx != 0) bands.emplace_back(x, y, fx, H);
  }
  if (dy != 0) {
    // Moving from y 0 to 50 in a 400 by 300 view with a top strip of 20 keeps 230 rows. The band
    // then starts at 50 + 20 + 230 = 300 and is 280 - 230 = 50 high, the bottom of the new view.
    // Moving up exposes the rows just under the strip instead.
    const double bandY = dy < 0 ? y + fy : y + fy + kept.height();
    // Limited to the kept width: when both axes move, the side band has already covered the
    // corner.
    bands.emplace_back(kept.x(), bandY, kept.width(), (H - fy) - kept.height());
    if (fy != 0) bands.emplace_back(x, y, W, fy);
  }
}

// The scroll area would take the viewport's paint and pointer events for itself; the drawing
// view handles them, so the document draws and hears its clicks.
bool ENSScrollView::viewportEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::Paint:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::ContextMenu: return false;
    // Wheel and resize events go this way, and the base class turns them into the area's own
    // wheelEvent and resizeEvent.
    default: return QAbstractScrollArea::viewportEvent(event);
  }
}

void ENSScrollView::scrollContentsBy(int dx, int dy) {
  // Qt has moved the bars already: the origin moved by (-dx, -dy).
  const QPointF now = origin();
  // When the vertical bar goes from 100 to 116, dy is -16 and the old origin is 116 - 16 = 100.
  const QPointF before = now + QPointF(dx, dy);
  const QPointF strips = dx != 0 ? hScrollOrigin_ : vScrollOrigin_;
  std::vector<QRectF> bands;
  bool all = false;
  ExposedBands(before, now, viewport()->size(), strips, bands, all);
  if (all || view_ == nullptr) {
    viewport()->update();
  } else {
    const QRect moving = QRectF(strips, QSizeF(viewport()->width() - strips.x(), viewport()->height() - strips.y()))
                             .toAlignedRect();
    // With a rectangle given, Qt moves the pixels inside it and leaves child widgets where they
    // are.
    viewport()->scroll(dx, dy, moving);
    for (const QRectF& band : bands) forceDocDraw(band);
  }
  // The repaint above happens during setup too; what is held back is the call to the zone.
  if (inFlux_ || ez_ == nullptr) return;
  EEventZone* zone = ez_;
  Guarded([zone] {
    zone->ReadScrollers();
    zone->CheckFocusSituation(TRUE);
  });
}

void ENSScrollView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateBars();
  if (inFlux_ || ez_ == nullptr) return;
  // The user's live resize ends in the layout loop; only the program's changes lay out now.
  auto* frame = qobject_cast<ENSWindow*>(window());
  if (frame != nullptr && frame->InLiveResize()) return;
  EEventZone* zone = ez_;
  Guarded([zone] { zone->OnLayoutChange(); });
}

void ENSScrollView::wheelEvent(QWheelEvent* event) {
  QPointF delta = event->pixelDelta();
  if (delta.isNull()) {
    // Eighths of a degree; one notch (15 degrees) scrolls three lines.
    delta = QPointF(event->angleDelta()) / 8.0 / 15.0 * 3.0 * horizontalScrollBar()->singleStep();
  }
  const QRectF visible = documentVisibleRect();
  // The outer max matters when the document is smaller than the view: 200 - 300 gives -100, which
  // becomes 0.
  const double x = std::max(0.0, std::min(docSize_.width() - visible.width(), visible.x() - delta.x()));
  const double y = std::max(0.0, std::min(docSize_.height() - visible.height(), visible.y() - delta.y()));
  QPointF target(x, y);
  if (ez_ != nullptr && !inFlux_) {
    EEventZone* zone = ez_;
    Guarded([&] { target = zone->ConstrainScroll(target); });
  }
  scrollToPoint(target);
  event->accept();
}

// Qt makes the area its viewport's focus proxy, so in a window the keys come here, not to the
// drawing view: the zone hears them first, and those it leaves scroll the bars as before. A
// key that reaches here from a child holding the focus (the cell editor, a dialog item's view)
// has been offered to the zone already and goes on.
void ENSScrollView::keyPressEvent(QKeyEvent* event) {
  if (view_ != nullptr && window()->focusWidget() == this && view_->TakeKey(event)) {
    event->accept();
    return;
  }
  QAbstractScrollArea::keyPressEvent(event);
}

namespace {

// Qt's slider actions as the parts the zones take; 0: none of them.
short PartOfAction(int action) {
  switch (action) {
    case QAbstractSlider::SliderPageStepSub: return kPartPageUp;
    case QAbstractSlider::SliderMove: return kPartKnob;
    case QAbstractSlider::SliderPageStepAdd: return kPartPageDown;
    case QAbstractSlider::SliderSingleStepSub: return kPartLineUp;
    case QAbstractSlider::SliderSingleStepAdd: return kPartLineDown;
    // Jumps to either end of a bar land here. OnAction ignores them, and the zone learns of the
    // move from scrollContentsBy.
    default: return 0;
  }
}

}  // namespace

void ENSScrollView::OnAction(int axis, int action) {
  if (inFlux_ || ez_ == nullptr) return;
  const short part = PartOfAction(action);
  if (part == 0) return;
  QScrollBar* bar = axis == 0 ? horizontalScrollBar() : verticalScrollBar();
  // Qt emits the action before the bar's value follows: a line down from 100 shows 116 here while
  // value() is still 100.
  const long value = bar->sliderPosition();
  EEventZone* zone = ez_;
  Guarded([&] {
    if (axis == 0) {
      zone->DoHScroll(part, value);
    } else {
      zone->DoVScroll(part, value);
    }
  });
}

}  // namespace zota
