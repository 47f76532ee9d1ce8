// Filling a report from a table reader: the reader imports its sheet into its own grid as
// for any read, and the grid is copied cell by cell, so a file opened as a report and one
// read into series see the same cells.
#include <cmath>

#include "datafiles/reader.h"
#include "reports/spread_report.h"

namespace zota {

namespace {

// Whole numbers an INTEGER cell holds exactly.
bool IsWhole(double x) {
  return std::isfinite(x) && x == std::trunc(x) && std::fabs(x) < 9.0e15;
}

}  // namespace

void ETableRead::ImportToTable(SPREADREPORT* report) {
  ImportOnce();
  const DataTable& grid = table;
  for (long r = 0; r < grid.rows; ++r) {
    for (long c = 0; c < grid.columns; ++c) {
      const double x = grid.Cell(r, c);
      if (DataTable::IsBlank(x)) continue;
      if (DataTable::IsText(x)) {
        report->ReplaceCell(SPRDCELL::Text(r, c, grid.TextOf(x).c_str()));
      } else if (tableText && IsWhole(x)) {
        report->ReplaceCell(SPRDCELL::Integer(r, c, int64_t(x)));
      } else {
        report->ReplaceCell(SPRDCELL::Real(r, c, x));
      }
    }
  }
  recordedRows = grid.rows;
  recordedColumns = grid.columns;
}

}  // namespace zota
