// Searches over the values of a grid's cells, row by row: the first cell equal to a target
// within a relative tolerance, and the first cell holding the largest or smallest value.
// Cells without a usable number (missing, infinite, not a number) are never chosen.
#pragma once

#include <cmath>

#include "base/types.h"
#include "gui/views/selection/select_cells.h"

namespace zota {

// A cell's value is usable when the cell holds a number (cellValue answered 1) that is
// finite and not the missing value.
inline bool UsableCellValue(int answer, double v) {
  return answer == 1 && std::isfinite(v) && !IsMissing(v);
}

// cellValue(row, column, double& v) answers 1 for a cell holding a number in v. Rows and
// columns run from first to last inclusive; FALSE when no cell qualifies.
template <typename CellValue>
bool FindExtremeCell(SPREADPOSITION first, SPREADPOSITION last, bool largest, CellValue&& cellValue,
                     SPREADPOSITION& found) {
  bool have = false;
  double best = 0;
  for (SCROLLCOORD r = first.row; r <= last.row; ++r) {
    for (SCROLLCOORD c = first.column; c <= last.column; ++c) {
      double v = 0;
      const int answer = cellValue(r, c, v);  // before v is read
      if (!UsableCellValue(answer, v)) continue;
      // Strictly better only: of equal values the first in row order stays.
      if (!have || (largest ? v > best : v < best)) {
        have = true;
        best = v;
        found = {r, c};
      }
    }
  }
  return have;
}

// The first cell within |target| x 1e-12 of the target (a target of 0 needs an exact 0).
template <typename CellValue>
bool FindValueCell(SPREADPOSITION first, SPREADPOSITION last, double target, CellValue&& cellValue,
                   SPREADPOSITION& found) {
  if (!std::isfinite(target) || IsMissing(target)) return false;
  const double tolerance = std::fabs(target) * 1e-12;
  for (SCROLLCOORD r = first.row; r <= last.row; ++r) {
    for (SCROLLCOORD c = first.column; c <= last.column; ++c) {
      double v = 0;
      const int answer = cellValue(r, c, v);  // before v is read
      if (UsableCellValue(answer, v) && std::fabs(v - target) <= tolerance) {
        found = {r, c};
        return true;
      }
    }
  }
  return false;
}

}  // namespace zota
