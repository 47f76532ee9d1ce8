// Cells of a spreadsheet file gathered in the order the file holds them, then laid into the
// table at once, since a file gives its extent (if at all) in a header no one may trust.
#pragma once

#include <cstdint>
#include <vector>

#include "datafiles/data_table.h"

namespace zota {

class CellGrid {
 public:
  // The most cells a table may span (rows times columns).
  static constexpr uint64_t kCellLimit = uint64_t(1) << 27;
  // A sparse table may span this many cells whatever it holds, and beyond that only so
  // many times the cells it holds: a small file cannot claim a gigabyte with two cells.
  static constexpr uint64_t kSparseAllowance = uint64_t(1) << 22;
  static constexpr uint64_t kSparseFactor = 64;

  // Adds a cell (texts go through table.Text first); false past the limits.
  bool Add(long row, long column, double cell);
  // Lays the cells into the table, blanks between them; false when the extent is too
  // large, or too large for the cells it holds. Raises the out-of-memory message when storage runs out.
  bool Fill(DataTable& table);

 private:
  struct Cell {
    uint32_t row, column;
    double value;
  };
  std::vector<Cell> cells_;
  long rows_ = 0, columns_ = 0;
};

}  // namespace zota
