// Selecting rows of an item list in place.
#include "gui/views/selection/row_selection.h"

#include <algorithm>

namespace zota {

bool ERowSelection::RowSelected(SCROLLCOORD row) const {
  return row >= 0 && row < RowCount() && IsMarked(list_->items[row].mark);
}

void ERowSelection::SetRow(SCROLLCOORD row, bool on) {
  if (row < 0 || row >= RowCount()) return;
  ELISTMARK& mark = list_->items[row].mark;
  bool was = IsMarked(mark);
  if (on) {
    MarkItem(mark);
  } else {
    UnmarkItem(mark);
  }
  list_->selectedCount += int64_t(on) - int64_t(was);
}

short ERowSelection::RowAppearance(SCROLLCOORD row) const {
  if (row < 0 || row >= RowCount()) return 0;
  return MarkAppearance(list_->items[row].mark);
}

void ERowSelection::SelectAll(LOGICAL on) {
  for (SCROLLCOORD row = 0; row < RowCount(); ++row) SetRow(row, on != FALSE);
}

void ERowSelection::SelectRange(void* from, void* to, LOGICAL on) {
  SCROLLCOORD a = *static_cast<SCROLLCOORD*>(from);
  SCROLLCOORD b = *static_cast<SCROLLCOORD*>(to);
  SCROLLCOORD lo = std::max<SCROLLCOORD>(std::min(a, b), 0);
  SCROLLCOORD hi = std::min(std::max(a, b), RowCount() - 1);
  for (SCROLLCOORD row = lo; row <= hi; ++row) SetRow(row, on != FALSE);
}

LOGICAL ERowSelection::ToggleItem(void* item) {
  SCROLLCOORD row = *static_cast<SCROLLCOORD*>(item);
  bool now = !RowSelected(row);
  SetRow(row, now);
  return now;
}

void ERowSelection::SaveSelections() {
  for (SCROLLCOORD row = 0; row < RowCount(); ++row) SaveMark(list_->items[row].mark);
}

}  // namespace zota
