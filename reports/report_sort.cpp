// Sorting a report's rows by the number in a key column, as REPORT SORT asks. Rows move as
// whole records; rows whose key holds no number go after every numbered row.
#include <algorithm>
#include <vector>

#include "reports/report_store.h"

namespace zota {

namespace {

// The key of a row: its number, or missing when the key cell holds none.
double RowKey(const SPREADREPORT& report, const ROWREC& row, long keyColumn) {
  if (row.cells == nullptr) return missing;
  for (long k = 0; k < long(row.cells->count); ++k) {
    const CELLREC& c = row.cells->As<CELLREC>()[k];
    if (c.column != keyColumn) continue;
    if ((c.type & 0xFF) == kCellReal) return c.value;
    if ((c.type & 0xFF) == kCellInteger) return double(c.integer);
    return missing;
  }
  return missing;
}

}  // namespace

void SPREADREPORT::SortRows(long first, long last, long keyColumn) {
  first = RectLow(first);
  last = RectHigh(last, RowCount() - 1);
  last = std::min(last, RowCount() - 1);
  if (first >= last) return;
  ROWREC* rows = ReportAccess::Row(*this, first);
  std::vector<std::pair<double, ROWREC>> keyed;
  keyed.reserve(size_t(last - first + 1));
  for (long i = 0; i <= last - first; ++i)
    keyed.emplace_back(RowKey(*this, rows[i], keyColumn), rows[i]);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    const bool am = IsMissing(a.first), bm = IsMissing(b.first);
    if (am || bm) return !am && bm;
    return a.first < b.first;
  });
  for (size_t i = 0; i < keyed.size(); ++i) rows[i] = keyed[i].second;
  Touch();
}

}  // namespace zota
