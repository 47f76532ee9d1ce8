// Column records of a report: titles, minimum widths, the width the contents need, and the
// display width in points that windows measure once.
#include <algorithm>
#include <cstring>

#include "reports/report_store.h"
#include "reports/report_text.h"

namespace zota {

namespace {

// Keeps one record per column for its title and widths, created when first needed. The setters go
// through WholeColumn, which finds or appends the record with row key -1 and has the report
// extended to that column. Three widths work together: width is the minimum callers ask for,
// autoWidth is measured from the contents, and displayWidth is derived in points from the larger
// of the two and then kept.
BORDERREC* Records(const SPREADREPORT& r) { return ReportAccess::Borders(r)->As<BORDERREC>(); }

// The reference is taken by index at the very end, after any append. Use it at once, as adding
// another record may move the array.
BORDERREC& WholeColumn(SPREADREPORT& r, long column) {
  long at = r.FindBorder(column, -1);
  if (at < 0) {
    BORDERREC rec{};
    rec.column = column;
    rec.rowKey = -1;
    rec.title = -1;
    rec.titleModifier = kModCentre;
    rec.typical = 'm';
    ReportAccess::Borders(r)->AddOneStruct(&rec);
    at = long(ReportAccess::Borders(r)->count) - 1;
  }
  r.AddColumnsIfNecessary(column);
  return Records(r)[at];
}

}  // namespace

long SPREADREPORT::FindBorder(long column, long row) const {
  for (long i = 0; i < long(borders_->count); ++i) {
    const BORDERREC& rec = borders_->As<BORDERREC>()[i];
    if (rec.column == column && rec.rowKey == row) return i;
  }
  return -1;
}

void SPREADREPORT::SetBorder(long column, long width, char typical, const char* title,
                             SPRDMODIFIER modifier) {
  if (column < 0) return;
  const int64_t text = title != nullptr ? ReportAccess::AddText(*this, title) : -1;
  BORDERREC& rec = WholeColumn(*this, column);
  rec.width = std::max<int64_t>(width, 0);
  if (typical != 0) rec.typical = typical;
  // A null title stores -1 and so drops an earlier title, whereas a zero typical or modifier
  // leaves the old setting.
  rec.title = text;
  if (modifier != 0) rec.titleModifier = modifier;
  // A titled column counts even without cells: a title in column 4 raises the bound to 5, so
  // ColumnAutowidth over all columns reaches it.
  if (title != nullptr && *title != '\0') boundColumns_ = std::max(boundColumns_, column + 1);
}

const char* SPREADREPORT::ColumnTitle(long column) const {
  const long at = FindBorder(column, -1);
  return at < 0 ? "" : ReportAccess::Text(*this, borders_->As<BORDERREC>()[at].title);
}

void SPREADREPORT::ColumnsSetWidth(long first, long last, long width) {
  first = RectLow(first);
  last = RectHigh(last, std::max(columnCount_, boundColumns_) - 1);
  for (long c = first; c <= last; ++c) {
    BORDERREC& rec = WholeColumn(*this, c);
    // Widths only grow here: asking for 8 after 12 leaves 12.
    rec.width = std::max<int64_t>(rec.width, width);
  }
}

void SPREADREPORT::ColumnAutowidth(long column) {
  if (column == kAllColumns) {
    for (long c = 0; c < boundColumns_; ++c) ColumnAutowidth(c);
    return;
  }
  if (column < 0) return;
  long widest = 0;
  SPRDCELL cell;
  char text[5120];
  for (long r = 0; r < RowCount(); ++r) {
    const CELLREC* rec = ReportAccess::Find(*this, r, column);
    // A spanning cell spreads over several columns, so its text must not widen the first one
    // alone.
    if (rec == nullptr || (rec->modifiers & kModSpan) != 0) continue;
    ReportAccess::ToCell(*this, r, *rec, cell);
    CellText(cell, text, sizeof text);
    widest = std::max(widest, long(TextDisplayWidth(text)));
  }
  widest = std::max(widest, long(TextDisplayWidth(ColumnTitle(column))));
  // This replaces the earlier measurement, so the automatic width can shrink as well as grow.
  WholeColumn(*this, column).autoWidth = widest;
}

long SPREADREPORT::ColumnDisplayWidth(long column) {
  BORDERREC& rec = WholeColumn(*this, column);
  // Zero means not yet measured. A kept value does not follow later width changes; setting it to 0
  // through SetColumnDisplayWidth makes the next call measure again.
  if (rec.displayWidth == 0) {
    const long count = long(std::max(rec.width, rec.autoWidth));
    // Width 8 with autoWidth 12 measures 12 characters; with both at 0, 10 are assumed.
    rec.displayWidth = DisplayFieldWidth(count > 0 ? count : 10, rec.typical);
  }
  return long(rec.displayWidth);
}

void SPREADREPORT::SetColumnDisplayWidth(long column, long points) {
  if (column < 0) return;
  WholeColumn(*this, column).displayWidth = points;
}

}  // namespace zota
