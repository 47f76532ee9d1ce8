// Selecting rows of an item list in place.
#include "gui/views/selection/row_selection.h"

#include <algorithm>

namespace zota {

bool ERowSelection::RowSelected(SCROLLCOORD row) const {
  return row >= 0 && row < RowCount() && IsMarked(list_->items[row].mark);
}

// Each selection change of this class passes through here, so the list's selected count follows
// its marks. A row outside the list is left alone.
void ERowSelection::SetRow(SCROLLCOORD row, bool on) {
  if (row < 0 || row >= RowCount()) return;
  ELISTMARK& mark = list_->items[row].mark;
  bool was = IsMarked(mark);
  if (on) {
    MarkItem(mark);
  } else {
    UnmarkItem(mark);
  }
  // Adds 1, 0 or -1: marking a row already marked gives 1 - 1 = 0, so it is not counted twice.
  list_->selectedCount += int64_t(on) - int64_t(was);
}

short ERowSelection::RowAppearance(SCROLLCOORD row) const {
  if (row < 0 || row >= RowCount()) return 0;
  return MarkAppearance(list_->items[row].mark);
}

void ERowSelection::SelectAll(LOGICAL on) {
  SelectRows(0, RowCount() - 1, on);
}

void ERowSelection::SelectRows(SCROLLCOORD lo, SCROLLCOORD hi, LOGICAL on) {
  if (on != TRUE && on != FALSE) return;
  lo = std::max<SCROLLCOORD>(lo, 0);
  // An empty or missing list has a row count of 0, which makes hi -1, and the loop below does not
  // run.
  hi = std::min(hi, RowCount() - 1);
  // Unselecting stops once nothing is left selected: long lists with few picks stay quick.
  for (SCROLLCOORD row = lo; row <= hi && (on || list_->selectedCount > 0); ++row)
    SetRow(row, on == TRUE);
}

void ERowSelection::SelectRange(void* from, void* to, LOGICAL on) {
  SCROLLCOORD a = SelectorFromInfo(from);
  SCROLLCOORD b = SelectorFromInfo(to);
  SelectRows(std::min(a, b), std::max(a, b), on);
}

LOGICAL ERowSelection::ToggleItem(void* item) {
  SCROLLCOORD row = SelectorFromInfo(item);
  if (row < 0 || row >= RowCount()) return FALSE;
  bool now = !RowSelected(row);
  SetRow(row, now);
  return now;
}

void ERowSelection::SelectEveryRow() {
  // Saved before the marks change, because RowAppearance tells new picks from old ones by this
  // save.
  SaveSelections();
  const bool had = SelectionCount() > 0;
  SelectRows(0, RowCount() - 1, TRUE);
  ShowSelections();
  hasSelection = SelectionCount() > 0;
  if (hasSelection != had) NotifyOfSelectionStatus();
}

// Copies each row's present state into its saved bit; which rows are selected does not change.
void ERowSelection::SaveSelections() {
  for (SCROLLCOORD row = 0; row < RowCount(); ++row) SaveMark(list_->items[row].mark);
}

}  // namespace zota
