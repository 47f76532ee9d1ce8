// The grid selections' ties to the focus cell and the movement keys.
#include "gui/views/grids/table_select.h"

#include "gui/framework/key_codes.h"

namespace zota {

LOGICAL ETableScatteredSelect::SpecialMovementKey(int code) {
  if (code != kMoveSpace) return FALSE;
  // The first FALSE leaves the other marks in place, so Space changes the focus cell alone.
  UnAnchoredSelect(FALSE, FALSE);
  return TRUE;
}

void ETableLinearSelect::SetRowCount(SCROLLCOORD n) {
  // Room is made before count is raised, so count does not run ahead of the list's storage.
  rows_.SizeCheck(long(n), FALSE);
  rows_.count = int64_t(n);
  rows_.selectedCount = 0;
  rows_.SetSimpleInfo();
}

void ETableLinearSelect::SpecialPreMove(int, unsigned long) {
  // Only a move that finds anchorState at 0 sets the anchor.
  if (anchorState == 0) CopyFocus(anchorItem_);
}

void ETableLinearSelect::SpecialPostMove(int, unsigned long modifiers) {
  NavigatorClear();
  if ((modifiers & kModShift) != 0) AnchoredSelect((modifiers & kModCommand) == 0);
  NotifyOfSelectionStatus();
}

LOGICAL ETableLinearSelect::SpecialMovementKey(int code) {
  const RowKey taken = RowListKey(code, FALSE);
  if (taken == kRowKeyActivate) DoDoubleClick(RowAxis().focus, ColAxis().focus);
  // Activation counts as taken too, so Enter on a row does not also move the focus.
  return taken != kRowKeyNotTaken;
}

}  // namespace zota
