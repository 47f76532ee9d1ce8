// The rectangular and scattered cell selections of grids.
#include "gui/views/selection/cell_selection.h"

#include <algorithm>
#include <cstdlib>

namespace zota {

namespace {

// Keeps track of which cells of a grid are selected, as one block in ERectSelect or as a mark per
// cell in EScatteredSelect. Ranges come as two corner cells in any order, which Span sorts, and
// their bounds are inclusive. SaveSelections has to run before a change, because ChangedAppearance
// judges a block by comparing it with the saved one. Cells are passed as void pointers and must
// point to a SPREADPOSITION.
bool Inside(const SPREADPOSITION& lo, const SPREADPOSITION& hi, const SPREADPOSITION& x) {
  return x.row >= lo.row && x.row <= hi.row && x.column >= lo.column && x.column <= hi.column;
}

// Rows and columns are sorted separately, so a drag up and to the right works: (5, 1) and (2, 4)
// give (2, 1) to (5, 4).
void Span(const SPREADPOSITION& a, const SPREADPOSITION& b, SPREADPOSITION& lo,
          SPREADPOSITION& hi) {
  lo = {std::min(a.row, b.row), std::min(a.column, b.column)};
  hi = {std::max(a.row, b.row), std::max(a.column, b.column)};
}

}  // namespace

LOGICAL ECellSelection::ToggleItem(void* cell) {
  LOGICAL was = IsItemSelected(cell);
  SelectRange(cell, cell, !was);
  return !was;
}

long ECellSelection::Available() {
  SPREADPOSITION first, last;
  GetFullRange(first, last);
  // Both ends count: (0, 0) to (9, 3) is 10 * 4 = 40 cells.
  return long((last.row - first.row + 1) * (last.column - first.column + 1));
}

LOGICAL ERectSelect::IsItemSelected(void* cell) {
  return !empty && Inside(current.first, current.last, *static_cast<SPREADPOSITION*>(cell));
}

SCROLLCOORD ERectSelect::SelectionCountRows() {
  if (empty || current.first.row > current.last.row) return 0;
  if (current.first.column > current.last.column) return 0;
  return current.last.row - current.first.row + 1;
}

SCROLLCOORD ERectSelect::SelectionCountCols() {
  if (empty || current.first.row > current.last.row) return 0;
  if (current.first.column > current.last.column) return 0;
  return current.last.column - current.first.column + 1;
}

void ERectSelect::SaveSelections() {
  // No selection is stored as a block ending at (-1, -1), which contains no cell, so
  // ChangedAppearance needs no separate flag for the saved state.
  saved = empty ? Block{{0, 0}, {-1, -1}} : current;
}

void ERectSelect::SelectAll(LOGICAL on) {
  SPREADPOSITION first, last;
  GetFullRange(first, last);
  SelectRange(&first, &last, on);
  // Set outright, because the shrinking in SelectRange need not leave the block empty.
  if (!on) empty = TRUE;
}

void ERectSelect::SelectRange(void* from, void* to, LOGICAL on) {
  SPREADPOSITION lo, hi;
  Span(*static_cast<SPREADPOSITION*>(from), *static_cast<SPREADPOSITION*>(to), lo, hi);
  if (on) {
    // A new range replaces the block instead of extending it.
    current = {lo, hi};
    empty = FALSE;
    return;
  }
  // Clearing works from the saved block, not the current one, so repeated calls during a drag do
  // not add up and a range that shrinks again gives cells back.
  if (empty) return;
  // A block can only shrink from a corner: a corner inside the range moves across it.
  current = saved;
  // Saved (2, 2) to (6, 6) cleared from (5, 5) to (8, 8): the last corner lies inside the range
  // and moves to (5, 5). A range that covers neither corner leaves the saved block whole.
  if (Inside(lo, hi, saved.first)) current.first = hi;
  if (Inside(lo, hi, saved.last)) current.last = lo;
  if (current.first.row > current.last.row || current.first.column > current.last.column)
    empty = TRUE;
}

short ERectSelect::ChangedAppearance(SCROLLCOORD row, SCROLLCOORD column) {
  SPREADPOSITION cell{row, column};
  bool was = Inside(saved.first, saved.last, cell);
  bool is = !empty && Inside(current.first, current.last, cell);
  // 2 means the cell has lost its selection since the save, 1 that it has gained it, 0 that
  // nothing changed.
  if (!is) return was ? 2 : 0;
  return was ? 0 : 1;
}

void EScatteredSelect::SetDimensions(SCROLLCOORD rows, SCROLLCOORD columns) {
  rowCount = std::max<SCROLLCOORD>(rows, 0);
  columnCount = std::max<SCROLLCOORD>(columns, 0);
  // Discards the existing marks, so the count restarts at 0 with them.
  marks_.assign(size_t(rowCount * columnCount), ELISTMARK{0, 0, 0});
  selectedCount = 0;
}

ELISTMARK* EScatteredSelect::MarkAt(SCROLLCOORD row, SCROLLCOORD column) {
  if (row < 0 || row >= rowCount || column < 0 || column >= columnCount) return nullptr;
  // Marks are stored column after column: with 10 rows, cell (3, 2) is at 3 + 2 * 10 = 23.
  return &marks_[size_t(row + column * rowCount)];
}

const ELISTMARK* EScatteredSelect::Mark(SCROLLCOORD row, SCROLLCOORD column) const {
  return const_cast<EScatteredSelect*>(this)->MarkAt(row, column);
}

void EScatteredSelect::Set(SCROLLCOORD row, SCROLLCOORD column, bool on, bool restamp) {
  ELISTMARK* mark = MarkAt(row, column);
  if (mark == nullptr) return;
  bool was = IsMarked(*mark);
  if (on) {
    MarkItem(*mark, restamp);
  } else {
    UnmarkItem(*mark);
  }
  // Adds 1, 0 or -1, so marking a cell twice does not count it twice. Changes to marks must pass
  // through here to keep the count right.
  selectedCount += int64_t(on) - int64_t(was);
}

LOGICAL EScatteredSelect::IsItemSelected(void* cell) {
  auto& c = *static_cast<SPREADPOSITION*>(cell);
  const ELISTMARK* mark = Mark(c.row, c.column);
  return mark != nullptr && IsMarked(*mark);
}

void EScatteredSelect::SaveSelections() {
  for (ELISTMARK& mark : marks_) SaveMark(mark);
}

void EScatteredSelect::SelectAll(LOGICAL on) {
  // Selecting everything would break the rule of one cell per row or column, so nothing is done,
  // not even for a clear.
  if (onePerRow || onePerColumn) return;
  SPREADPOSITION first, last;
  GetFullRange(first, last);
  SelectRange(&first, &last, on);
}

void EScatteredSelect::ChooseInRow(SCROLLCOORD row, SCROLLCOORD column) {
  // The other cells of the row are cleared first, then the chosen one is marked with a new stamp
  // even if it was marked already.
  for (SCROLLCOORD c = 0; c < columnCount; ++c) {
    if (c != column) Set(row, c, false);
  }
  Set(row, column, true, true);
}

void EScatteredSelect::ChooseInColumn(SCROLLCOORD row, SCROLLCOORD column) {
  for (SCROLLCOORD r = 0; r < rowCount; ++r) {
    if (r != row) Set(r, column, false);
  }
  Set(row, column, true, true);
}

void EScatteredSelect::SelectRange(void* from, void* to, LOGICAL on) {
  auto& a = *static_cast<SPREADPOSITION*>(from);
  auto& b = *static_cast<SPREADPOSITION*>(to);
  SPREADPOSITION lo, hi;
  Span(a, b, lo, hi);
  // Cells are kept inside the grid, whatever the caller passes.
  lo = {std::max<SCROLLCOORD>(lo.row, 0), std::max<SCROLLCOORD>(lo.column, 0)};
  // An empty grid gives -1 here, and the loops below do not run.
  hi = {std::min(hi.row, rowCount - 1), std::min(hi.column, columnCount - 1)};
  SCROLLCOORD dr = a.row - b.row;
  SCROLLCOORD dc = a.column - b.column;
  if (onePerRow) {
    if (on != TRUE) return;
    // A 45-degree path through the focus, clipped to the columns between anchor and focus.
    SCROLLCOORD slope = -1;
    SCROLLCOORD offset = dr > 0 && dc < 0 ? 0 : -dr;
    if ((dr < 0 && dc < 0) || (dr > 0 && dc > 0)) {
      // The path must pass through the focus, the to cell. From (2, 3) to (5, 9), dr is -3, so row
      // 2 takes column 9 - 3 = 6 and row 5 takes column 9.
      slope = 1;
      offset = dr < 0 ? dr : 0;
    }
    for (SCROLLCOORD r = lo.row; r <= hi.row; ++r) {
      // The upper bound below is raised to lo.column if needed, since std::clamp requires ordered
      // bounds.
      SCROLLCOORD column = b.column + offset + slope * (r - lo.row);
      ChooseInRow(r, std::clamp(column, lo.column, std::max(lo.column, hi.column)));
    }
  } else if (onePerColumn) {
    if (on != TRUE) return;
    // The path starts at the lowest row and column whatever the direction.
    for (SCROLLCOORD c = lo.column; c <= hi.column; ++c)
      ChooseInColumn(lo.row + std::min(c - lo.column, SCROLLCOORD(std::llabs(dr))), c);
  } else if (on == TRUE || on == FALSE) {
    // Without a one-per-line rule the whole rectangle is set or cleared; cells outside it keep
    // their marks.
    for (SCROLLCOORD c = lo.column; c <= hi.column; ++c) {
      for (SCROLLCOORD r = lo.row; r <= hi.row; ++r) Set(r, c, on == TRUE);
    }
  }
}

short EScatteredSelect::ChangedAppearance(SCROLLCOORD row, SCROLLCOORD column) {
  const ELISTMARK* mark = Mark(row, column);
  // A cell outside the grid has no mark and counts as unchanged.
  return mark == nullptr ? 0 : MarkAppearance(*mark);
}

}  // namespace zota
