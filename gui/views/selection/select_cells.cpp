// The cell protocol's two item forms and the anchored and unanchored selection steps.
#include "gui/views/selection/select_cells.h"

#include <algorithm>

namespace zota {

namespace {
bool Between(SCROLLCOORD a, SCROLLCOORD b, SCROLLCOORD x) {
  return x >= std::min(a, b) && x <= std::max(a, b);
}
}  // namespace

LOGICAL ESelectCellsInteger::IsBetween(void* a, void* b, void* item) {
  return Between(*static_cast<SCROLLCOORD*>(a), *static_cast<SCROLLCOORD*>(b),
                 *static_cast<SCROLLCOORD*>(item));
}

LOGICAL ESelectCellsTable::IsBetween(void* a, void* b, void* item) {
  auto& p = *static_cast<SPREADPOSITION*>(a);
  auto& q = *static_cast<SPREADPOSITION*>(b);
  auto& x = *static_cast<SPREADPOSITION*>(item);
  return Between(p.row, q.row, x.row) && Between(p.column, q.column, x.column);
}

LOGICAL EKeyBufferNavigator::AppendKey(char c) {
  size_t n = 0;
  while (n < kBufferSize && keyBuffer[n] != '\0') ++n;
  // Leaves room for the closing NUL: of the 64 bytes 63 can be characters, and a 64th key is
  // refused with the buffer unchanged.
  if (n + 1 >= kBufferSize) return FALSE;
  keyBuffer[n] = c;
  keyBuffer[n + 1] = '\0';
  return TRUE;
}

void EMultipleChoice::AfterChange() {
  ShowSelections();
  hasSelection = SelectionCount() > 0;
  if (hasSelection != hadSelection) NotifyOfSelectionStatus();
}

void EMultipleChoice::AnchoredSelect(LOGICAL clearFirst) {
  NavigatorClear();
  SaveSelections();
  // Counted before the clearing below, since AfterChange notifies only when empty turned to
  // non-empty or back.
  hadSelection = SelectionCount() > 0;
  if (clearFirst) SelectAll(FALSE);
  // ResetAnchor changes only the state, so after it the range starts from the last anchor item
  // stored.
  if (anchorState == 0) anchorState = 1;
  CopyFocus(focusItem_);
  if (anchorState == 2) {
    // A range that shrinks or turns over is taken back before the new one is drawn.
    if (!IsBetween(anchorItem_, focusItem_, previousEnd_))
      SelectRange(anchorItem_, previousEnd_, FALSE);
    // With anchor 5, previous end 9 and focus 7, 9 is not between 5 and 7, so 5 to 9 was taken
    // back above and 5 to 7 is set here. A focus of 12 only extends the range.
    SelectRange(anchorItem_, focusItem_, sense);
  } else {
    SelectRange(anchorItem_, focusItem_, sense);
    anchorState = 2;
  }
  CopyPointer(previousEnd_, focusItem_);
  AfterChange();
}

void EMultipleChoice::UnAnchoredSelect(LOGICAL clearFirst, LOGICAL leaveFocus) {
  SaveSelections();
  hadSelection = SelectionCount() > 0;
  if (clearFirst) SelectAll(FALSE);
  CopyFocus(focusItem_);
  if (!leaveFocus) sense = ToggleItem(focusItem_);
  CopyPointer(anchorItem_, focusItem_);
  CopyPointer(previousEnd_, focusItem_);
  // State 1 makes the next AnchoredSelect draw its range without taking one back first.
  anchorState = 1;
  AfterChange();
  sense = TRUE;
}

}  // namespace zota
