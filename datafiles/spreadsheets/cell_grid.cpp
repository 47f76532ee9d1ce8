// Laying gathered cells into a table.
#include "datafiles/spreadsheets/cell_grid.h"

#include <algorithm>
#include <new>

#include "base/messages.h"

namespace zota {

bool CellGrid::Add(long row, long column, double cell) {
  if (row < 0 || column < 0 || uint64_t(row) >= kCellLimit || uint64_t(column) >= kCellLimit) return false;
  rows_ = std::max(rows_, row + 1);
  columns_ = std::max(columns_, column + 1);
  if (uint64_t(rows_) * uint64_t(columns_) > kCellLimit) return false;
  cells_.push_back({uint32_t(row), uint32_t(column), cell});
  return true;
}

bool CellGrid::Fill(DataTable& table) {
  const uint64_t extent = uint64_t(rows_) * uint64_t(columns_);
  if (extent > kCellLimit) return false;
  if (extent > kSparseAllowance && extent / kSparseFactor > cells_.size()) return false;
  try {
    table.rows = rows_;
    table.columns = columns_;
    table.cells.assign(size_t(rows_ * columns_), DataTable::Blank());
  } catch (const std::bad_alloc&) {
    table.Clear();
    error(msg::kNoMemory, double(rows_) * double(columns_) * 8);
  }
  for (const Cell& c : cells_) table.cells[size_t(c.row) * size_t(columns_) + c.column] = c.value;
  cells_.clear();
  cells_.shrink_to_fit();
  return true;
}

}  // namespace zota
