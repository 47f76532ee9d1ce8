// Scroll axes: range arithmetic on the step grid, moves, scroll bar parts, the focus item and
// its keys, and the platform scroll view kept in step. Remainders are those of C++'s integer
// division, toward zero.
#include "gui/framework/scroll_axis.h"

#include <algorithm>

#include "gui/framework/key_codes.h"
#include "gui/framework/main_thread.h"
#include "gui/platform/scroll_view.h"

namespace zota {

// Takes max as the largest anchor directly and leaves last alone; last must be set before
// SetPagesize or FixMaximumRange computes from it.
void EScrollObject::SetInitialRange(SCROLLCOORD max, SCROLLCOORD min) {
  minimum = anchor = min;
  maximum = max;
}

void EScrollObject::SetPagesize(SCROLLCOORD n) {
  page = n;
  FixMaximumRange();
}

// Rounds the last page's start up to the step grid so that the last unit stays in view: minimum 0,
// last 99, page 10 and step 4 give a = 93 and maximum 92. When everything fits in a page, maximum
// can fall below minimum, which EViewScroll::MoveScrollTo handles.
void EScrollObject::FixMaximumRange() {
  const SCROLLCOORD a = last + step - PageSizeUp(last + 1) - minimum;
  maximum = minimum + a - (a % step);
}

void EScrollObject::MaximumFromEnd(SCROLLCOORD end) {
  last = end - 1;
  const SCROLLCOORD p = PageSizeUp(end);
  const SCROLLCOORD t = end - p - minimum + step - 1;
  maximum = minimum + t - (t % step);
}

// v is the last unit wanted, extended to the end of its step: with minimum 0 and step 3, v = 10
// gives end 12 and last 11.
void EScrollObject::SetMaximumVirtual(SCROLLCOORD v) { MaximumFromEnd(v + step - ((v - minimum) % step)); }

void EScrollObject::SetMinimumVirtual(SCROLLCOORD v) {
  minimum = v;
  MaximumFromEnd(last + step - ((last - v) % step));
}

LOGICAL EScrollObject::HandleControlMouse(short part, long value) {
  SCROLLCOORD target;
  switch (part) {
    case kPartPageUp: target = anchor - PageSizeUp(anchor); break;
    case kPartKnob: target = value; break;
    case kPartPageDown: target = anchor + PageSizeDown(anchor); break;
    case kPartLineUp: target = anchor - step; break;
    case kPartLineDown: target = anchor + step; break;
    default: target = minimum; break;
  }
  const SCROLLCOORD before = anchor;
  MoveScrollTo(target);
  // Compares anchors, so a move cut off at the range's end gives FALSE; MoveScrollTo must have
  // updated anchor by the time it returns.
  return anchor != before ? TRUE : FALSE;
}

void EFocusObject::SetInitialRange(SCROLLCOORD max, SCROLLCOORD min) {
  EScrollObject::SetInitialRange(max, min);
  focus = previousFocus = min;
}

void EFocusObject::FixFocus() { focus = focus < minimum ? minimum : std::min(focus, last); }

void EFocusObject::SetFocusItem(SCROLLCOORD item, SCREENPOSITION where) {
  const SCROLLCOORD old = focus;
  previousFocus = focus;
  focus = item < minimum ? minimum : std::min(item, last);
  if (where != kScreenStay) {
    SCROLLCOORD lead = 0;
    if (where == kScreenContext) {
      lead = 1;
    } else if (where == kScreenKeep) {
      // Keeps the item at the same height on the page: anchor 20, page 10 and focus 29 give lead
      // 9, so moving to 30 scrolls to 21.
      lead = old - anchor;
      if (lead < 0 || lead >= PageSizeDown(anchor)) lead = 1;
    }
    const bool onPage = anchor <= focus && focus < anchor + PageSizeDown(anchor);
    if (!onPage) {
      SCROLLCOORD target = focus - lead;
      if (target < minimum) target = minimum;
      if (target > maximum) target = maximum;
      // The page size may differ at target; if the item would still lie below the page, it goes to
      // the top instead.
      if (!(focus < target + PageSizeDown(target))) target = focus;
      MoveScrollTo(target);
    }
  }
  if (focus != previousFocus) change = 2;
}

LOGICAL EFocusObject::KeystrokeMovement(int key, unsigned long) {
  switch (MovementOfKey(key)) {
    case kMoveUp: SetFocusItem(focus - 1, kScreenKeep); return TRUE;
    case kMoveDown: SetFocusItem(focus + 1, kScreenKeep); return TRUE;
    case kMoveLeft:
    case kMoveRight: return TRUE;  // handled, and nothing to do on a focus axis
    case kMovePageUp: SetFocusItem(focus - PageSizeUp(anchor), kScreenKeep); return TRUE;
    case kMovePageDown: SetFocusItem(focus + PageSizeDown(anchor), kScreenKeep); return TRUE;
    case kMoveHome: SetFocusItem(minimum - 1, kScreenTop); return TRUE;
    case kMoveEnd: SetFocusItem(last + 1, kScreenContext); return TRUE;
    default: return FALSE;
  }
}

void EViewScroll::MoveScrollTo(SCROLLCOORD n) {
  SCROLLCOORD target = n;
  if (maximum < minimum || n < minimum) {
    target = minimum;
  } else if (n > maximum) {
    target = maximum;
  }
  // The maximum itself stays off the grid: the last page ends at the last unit.
  if (target < maximum) target -= (target - minimum) % step;
  // Even without a move the document size and page are brought up to date, since a range change
  // may leave the anchor where it was.
  if (target == anchor) {
    UpdateControl();
  } else {
    MoveScroll(anchor, target);
  }
}

// Measures up to the start of the last page, not to the last unit: units 0 to 100, page 10, scale
// 20, step 1 and a fixed strip of 30 give 90 * 20 + 30 = 1830.
double EViewScroll::RequiredRange(SCROLLCOORD first, SCROLLCOORD lastUnit) {
  return std::max(0.0, DeltaX(first, lastUnit - PageSizeUp(lastUnit))) + fixedSize;
}

void EViewScroll::UpdateControl() {
  ENSScrollView* view = id.view;
  if (view == nullptr) return;
  const int axis = id.axis;
  const ERECT doc = docRect;
  const double fixed = fixedSize;
  OnMainThread([view, axis, doc, fixed] {
    // Starts from the current size so that the other axis keeps its extent.
    QSizeF size = view->documentSize();
    if (axis == 0) {
      size.setWidth(doc.right - doc.left);
      view->setPageScroll(0, view->viewport()->width() - fixed);
    } else {
      size.setHeight(doc.bottom - doc.top);
      view->setPageScroll(1, view->viewport()->height() - fixed);
    }
    view->setDocumentSize(size);
  });
}

void HViewScroll::SetView(ENSScrollView* scroll) {
  id.view = scroll;
  id.axis = 0;
  SetDisplayReference(scroll);
}

void VViewScroll::SetView(ENSScrollView* scroll) {
  id.view = scroll;
  id.axis = 1;
  SetDisplayReference(scroll);
}

void HViewScroll::SetRect(ERECT r) {
  viewRect = r;
  if (ENSScrollView* view = id.view) OnMainThread([view, r] { view->setHScrollOrigin(QPointF(r.left, r.top)); });
}

void VViewScroll::SetRect(ERECT r) {
  viewRect = r;
  if (ENSScrollView* view = id.view) OnMainThread([view, r] { view->setVScrollOrigin(QPointF(r.left, r.top)); });
}

void HViewScroll::ScrollRect(ERECT r, double by) { ScrollBox(BoxOf(r), by, 0); }

void VViewScroll::ScrollRect(ERECT r, double by) { ScrollBox(BoxOf(r), 0, by); }

void HViewScroll::MoveScroll(SCROLLCOORD, SCROLLCOORD to) {
  ENSScrollView* view = id.view;
  if (view == nullptr) return;
  const double x = Position(to);
  // The other coordinate is read on the GUI thread at the moment of the scroll, so a vertical move
  // made meanwhile is kept.
  OnMainThread([view, x] { view->scrollToPoint(QPointF(x, view->origin().y())); });
}

void VViewScroll::MoveScroll(SCROLLCOORD, SCROLLCOORD to) {
  ENSScrollView* view = id.view;
  if (view == nullptr) return;
  // Position turns units into points: unit 21 at scale 20 is 420.
  const double y = Position(to);
  OnMainThread([view, y] { view->scrollToPoint(QPointF(view->origin().x(), y)); });
}

}  // namespace zota
