// Line and list documents: both axes of the window over one scrolling list.
#include "gui/views/lists/line_document.h"

#include <algorithm>
#include <cmath>

#include "gui/framework/gui_application.h"

namespace zota {

namespace {

// Where a scroller part sends an axis.
SCROLLCOORD ScrollTarget(EScrollObject& axis, short part, long value) {
  // value matters for the knob alone. The result is not clamped here: a line up from anchor 0 with
  // step 1 gives -1, which goes to MoveScrollTo as it is. An unlisted part leads to the start of
  // the axis.
  switch (part) {
    case kPartPageUp: return axis.anchor - axis.PageSizeUp(axis.anchor);
    case kPartKnob: return value;
    case kPartPageDown: return axis.anchor + axis.PageSizeDown(axis.anchor);
    case kPartLineUp: return axis.anchor - axis.step;
    case kPartLineDown: return axis.anchor + axis.step;
    default: return axis.minimum;
  }
}

}  // namespace

void ELineDocument::FinalPrep() {
  EScrollList::FinalPrep();
  const int16_t total = int16_t(Resolve());
  InitializeFontInfo();
  HViewScroll& h = *this;
  h.SetMaximumVirtual(total);
  // Sideways one character width at a time.
  h.step = std::max<SCROLLCOORD>(SCROLLCOORD(maxAdvance), 1);
  // The scale keeps the fraction that the step drops: an advance of 7.6 gives step 7 and scale
  // 7.6.
  h.scale = maxAdvance;
}

void ELineDocument::EnableFocusForRows() {
  SetFocusEnabled(Rows() > 0 ? 1 : 0);
}

void ELineDocument::OnLayoutChange() {
  const QSizeF extent = Extent();
  const double left = 0;
  SetListRect({0, left, extent.height(), extent.width()});
  const int16_t w = int16_t(extent.width() - left);
  HViewScroll& h = *this;
  // A last of 0 means that no text width is set, so the window's width stands in: 600 wide gives
  // last 599, as the axis counts from 0.
  if (h.last == 0) h.SetMaximumVirtual(w - 1);
  h.fixedSize = w;
  h.page = w;
  h.FixMaximumRange();
  h.SetRect({0, left, extent.height(), extent.width()});
  h.docRect = {0, left, extent.height(), std::max(double(h.last), extent.width())};
  ResetBounds();
  h.UpdateControl();
  EnableFocusForRows();
}

void ELineDocument::ResetAfterListChange() {
  NavigatorClear();
  // Until the build is finished only the navigator is cleared; bounds and scroll bar are left
  // alone.
  if ((buildPhase & kBuildFinished) == 0) return;
  ResetBounds();
  VViewScroll::UpdateControl();
  EnableFocusForRows();
  VViewScroll& v = *this;
  v.focus = v.focus < v.minimum ? v.minimum : std::min(v.focus, v.last);
  // For an emptied list with minimum 0 and last -1, the line above turns focus 3 into -1, and this
  // brings it back to 0.
  if (v.focus < 0) v.focus = 0;
  ForceUpdate();
}

void ELineDocument::OnActivation() {
  SetFocusEnabled(1);
  CheckFocusSituation(FALSE);
}

void ELineDocument::OnDeactivation() {
  SetFocusEnabled(0);
  CheckFocusSituation(FALSE);
}

void ELineDocument::DoVScroll(short part, long value) {
  VViewScroll& v = *this;
  v.MoveScrollTo(ScrollTarget(v, part, value));
}

void ELineDocument::DoHScroll(short part, long value) {
  HViewScroll& h = *this;
  h.MoveScrollTo(ScrollTarget(h, part, value));
}

void ELineDocument::Activated() {
  DoDoubleClick(VViewScroll::focus);
  if (theGui != nullptr) theGui->ApplLoopTask();
}

LOGICAL ELineDocument::DoMouseActivity(short kind, unsigned long modifiers, EPOINT where) {
  const LOGICAL used = EScrollList::DoMouseActivity(kind, modifiers, where);
  if (used && activation == kActivationDone) Activated();
  return used;
}

// The answer is TRUE for every key, so one that the list does not use goes no further either.
LOGICAL ELineDocument::DoKeyActivity(short kind, int key, unsigned long modifiers) {
  if (EScrollList::DoKeyActivity(kind, key, modifiers) && activation == kActivationDone)
    Activated();
  return TRUE;
}

void ELineDocument::ReadScrollers() {
  EScrollList::ReadScrollers();
  HViewScroll& h = *this;
  // The anchor is a whole number, so a view scrolled to 37.6 reads as 37. Without a scroll view it
  // is 0.
  h.anchor = scrollView == nullptr ? 0 : SCROLLCOORD(std::trunc(CurrentVisibleRect().left()));
}

// Scrolling snaps to the top of a row. With rows 18 high, y 50 falls in row 2 and becomes 36,
// while x only loses its fraction.
QPointF ELineDocument::ConstrainScroll(QPointF point) {
  VViewScroll& v = *this;
  // This also keeps a row height of zero out of the division below.
  if (point.y() < 0 || v.Delta(1) <= 0) return point;
  const SCROLLCOORD row = SCROLLCOORD(point.y() / v.Delta(1));
  const double x = std::trunc(point.x());
  // Points beyond the last row are returned unsnapped.
  if (row > v.last || row < 0 || x < 0) return point;
  return QPointF(x, v.Delta(row));
}

// Each call scrolls by one step: forward when the pointer is below the list, back when it is
// above, and not at all inside.
void EListDocument::CheckMouseScroll(EPOINT point) {
  VViewScroll& v = *this;
  const int field = FieldTestV(point.y);
  if (field == -1) v.MoveScrollTo(v.anchor + v.step);
  if (field == 1) v.MoveScrollTo(v.anchor - v.step);
}

}  // namespace zota
