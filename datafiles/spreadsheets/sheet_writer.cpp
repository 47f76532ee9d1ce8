// Gathering cells for the spreadsheet writers and laying series out as a table: a first
// row of names (after a date column) and a row per entry, or a row per series, after the
// header lines the program gave.
#include "datafiles/spreadsheets/sheet_writer.h"

#include <algorithm>

#include "base/messages.h"
#include "base/types.h"

namespace zota {

void CopySheet::Failed(const std::string& why) { error(msg::kFileWriteFailed, Name(), why.c_str()); }

// Appends a new cell even when the place was written before; End settles duplicates. The reference
// points into cells_, so it holds only until the next cell is added.
SheetCell& CopySheet::Place(long row, long column) {
  if (row < 0 || column < 0) Failed("a cell before the first row or column");
  cells_.emplace_back();
  SheetCell& cell = cells_.back();
  cell.row = row;
  cell.column = column;
  return cell;
}

// The announced extent is not used, since End measures it from the cells. Clearing emitted_ lets
// the next End write again.
void CopySheet::Begin(long rows, long columns) {
  cells_.clear();
  emitted_ = false;
}

void CopySheet::InsertString(long row, long column, const char* text) {
  SheetCell& cell = Place(row, column);
  cell.text = true;
  cell.chars = text != nullptr ? text : "";
}

void CopySheet::InsertReal(long row, long column, double value, const char* picture) {
  if (IsMissing(value)) {
    InsertString(row, column, "NA");
    cells_.back().missing = true;
    return;
  }
  Place(row, column).number = value;
}

void CopySheet::InsertInteger(long row, long column, long value, JSTATE, BOXSTATE) {
  Place(row, column).number = double(value);
}

void CopySheet::End() {
  // A second End without a Begin between them does nothing, so the grid is not emitted twice.
  if (emitted_) return;
  emitted_ = true;
  // The last write to a place wins.
  std::stable_sort(cells_.begin(), cells_.end(), [](const SheetCell& a, const SheetCell& b) {
    return a.row != b.row ? a.row < b.row : a.column < b.column;
  });
  std::vector<SheetCell> unique;
  unique.reserve(cells_.size());
  long rows = 0, columns = 0;
  for (SheetCell& cell : cells_) {
    // The stable sort leaves writes to one place in the order they were made, so dropping the
    // earlier neighbour keeps the latest: "a" then "b" at row 2, column 1 leaves "b".
    if (!unique.empty() && unique.back().row == cell.row && unique.back().column == cell.column)
      unique.pop_back();
    // Indexes start at 0, so a cell in row 4 makes the extent 5 rows; no cells give 0 by 0.
    rows = std::max(rows, cell.row + 1);
    columns = std::max(columns, cell.column + 1);
    unique.push_back(std::move(cell));
  }
  cells_.clear();
  Emit(unique, rows, columns);
}

void CopySheet::WriteSeries(std::vector<CopiedSeries>& series, const SDATAINFO& layout) {
  Begin(0, 0);
  const EntrySpan span = SpanOf(series);
  const DATEINFO& dates = series.front().info.dates;
  const bool withDates = layout.withDates != 0;
  const char* dateHeading = dates.IsUndatedLike() && dates.panelForm == kPanelNone ? "Entry" : "Date";
  const bool byColumn = layout.organisation == 0;
  // Header lines from the program come first, one a row in the first column.
  const long shift = long(headers_.size());
  for (long k = 0; k < shift; ++k) InsertString(k, 0, headers_[size_t(k)].c_str());
  auto put = [&](long line, long place, auto&& value) {
    if (byColumn) {
      value(line + shift, place);
    } else {
      value(place + shift, line);
    }
  };
  long first = 0;
  if (withDates) {
    put(0, 0, [&](long r, long c) { InsertString(r, c, dateHeading); });
    long line = 1;
    for (int64_t entry = span.first; entry <= span.last; ++entry) {
      // line moves on only for kept entries, and the value loop below skips by the same test, so
      // each label stays level with its values.
      if (Excluded(entry)) continue;
      const std::string label = DateLabel(dates, long(entry));
      put(line++, 0, [&](long r, long c) { InsertString(r, c, label.c_str()); });
    }
    first = 1;
  }
  for (size_t k = 0; k < series.size(); ++k) {
    const CopiedSeries& s = series[k];
    const long place = first + long(k);
    const char* name = s.variable.name[0] ? s.variable.name : s.info.name;
    put(0, place, [&](long r, long c) { InsertString(r, c, name); });
    long line = 1;
    for (int64_t entry = span.first; entry <= span.last; ++entry) {
      if (Excluded(entry)) continue;
      const double value = ValueAt(s, entry);
      put(line++, place, [&](long r, long c) { InsertReal(r, c, value, static_cast<const char*>(nullptr)); });
    }
  }
  End();
}

}  // namespace zota
