// Writing cells into a report and reading them back: the text cells callers format, and
// what a cell shows once decorated (CellContents), as windows and table writers see it.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "base/fmt.h"
#include "reports/report_store.h"

namespace zota {

// Builds cells, stores them in a report and reads them back in the form they are shown. The
// factories set type, place, value and modifiers; the formatted and ranged ReplaceCell variants
// reduce to a text cell, and all of them end in StoreCell. CellContents goes the other way,
// expanding a stored record into an SPRDCELL and deriving text, number, format and export kind
// from it.
SPRDCELL SPRDCELL::Real(long row, long column, double value, SPRDMODIFIER modifiers) {
  SPRDCELL cell;
  cell.type = kCellReal;
  cell.row = row;
  cell.column = column;
  cell.value = value;
  cell.modifiers = modifiers;
  return cell;
}

SPRDCELL SPRDCELL::Integer(long row, long column, int64_t value, SPRDMODIFIER modifiers) {
  SPRDCELL cell;
  cell.type = kCellInteger;
  cell.row = row;
  cell.column = column;
  cell.integer = value;
  cell.modifiers = modifiers;
  return cell;
}

SPRDCELL SPRDCELL::Text(long row, long column, const char* text, SPRDMODIFIER modifiers) {
  SPRDCELL cell;
  // The flag lies above the low byte, so Kind() still yields kCellText. A null text becomes an
  // empty string, yet the cell does not count as empty.
  cell.type = kCellText | kCellHasText;
  cell.row = row;
  cell.column = column;
  cell.text = text == nullptr ? "" : text;
  cell.modifiers = modifiers;
  return cell;
}

// The result points into the cell or into the caller's buffer, so it must not outlive either.
// Numbers ignore formatIndex and modifiers: 0.5 gives "0.500000".
const char* SPRDCELL::asCString(NumberText& buffer) const {
  switch (Kind()) {
    case kCellText:
      return text.c_str();
    case kCellReal:
      std::snprintf(buffer, sizeof buffer, "%lf", value);
      return buffer;
    case kCellInteger:
      std::snprintf(buffer, sizeof buffer, "%ld", long(integer));
      return buffer;
    default:
      return "";
  }
}

void SPREADREPORT::ReplaceCell(const SPRDCELL& cell) { StoreCell(cell); }

void SPREADREPORT::ReplaceCell(long row, SPRDCOLRANGE range, SPRDMODIFIER modifiers,
                               const char* text) {
  SPRDCELL cell = SPRDCELL::Text(row, range.first, text, modifiers);
  // Without kModSpan the range's last column is ignored and the text goes into the first column
  // alone.
  cell.endColumn = (modifiers & kModSpan) != 0 ? range.last : kNoSpan;
  StoreCell(cell);
}

void SPREADREPORT::ReplaceCellF(long row, SPRDCOLRANGE range, SPRDMODIFIER modifiers,
                                const char* format, ...) {
  char text[1024];
  va_list arguments;
  va_start(arguments, format);
  fmtStringV(text, sizeof text, format, arguments);
  va_end(arguments);
  ReplaceCell(row, range, modifiers, text);
}

namespace {

// The order of the tests settles conflicting bits: decimal beats centre, centre beats left, left
// beats right. With none set, text goes left and all other kinds go right.
JSTATE JustificationOf(int32_t modifiers, int32_t kind) {
  if (modifiers & kModDecimal) return kJustDecimal;
  if (modifiers & kModCentre) return kJustCentre;
  if (modifiers & kModLeft) return kJustLeft;
  if (modifiers & kModRight) return kJustRight;
  return kind == kCellText ? kJustLeft : kJustRight;
}

}  // namespace

// Every output pointer may be null, and those given are filled even when no cell is stored there.
void SPREADREPORT::CellContents(long row, long column, char* text, size_t size, double* value,
                                CELLFORMAT* format, TEXPORTFIELD* kind) const {
  const CELLREC* rec = ReportAccess::Find(*this, row, column);
  CELLFORMAT out;
  // The column's width is looked up before the cell, so a blank position still reports it.
  const long border = FindBorder(column, -1);
  if (border >= 0) out.width = long(ReportAccess::Borders(*this)->As<BORDERREC>()[border].width);
  if (text != nullptr && size > 0) text[0] = '\0';
  if (value != nullptr) *value = 0;
  if (rec == nullptr) {
    if (format != nullptr) *format = out;
    if (kind != nullptr) *kind = kExportBlank;
    return;
  }
  SPRDCELL cell;
  ReportAccess::ToCell(*this, row, *rec, cell);
  if (text != nullptr) CellText(cell, text, size);
  TEXPORTFIELD k = kExportBlank;
  switch (cell.Kind()) {
    case kCellText:
      k = kExportString;
      break;
    case kCellReal:
      k = kExportReal;
      // The caller gets the stored number itself, not one read back from the displayed text.
      if (value != nullptr) *value = cell.value;
      break;
    case kCellInteger:
      k = kExportInteger;
      if (value != nullptr) *value = double(cell.integer);
      break;
    default:
      break;
  }
  out.justification = JustificationOf(cell.modifiers, cell.Kind());
  out.box = (cell.modifiers & kModRule) ? kBoxRuleBelow : 0;
  if (cell.modifiers & kModSpan) {
    // A span stored without an end column is reported as reaching the last column.
    out.spanEnd = cell.endColumn == kNoSpan ? kSpanToLast : cell.endColumn;
  }
  if (format != nullptr) *format = out;
  if (kind != nullptr) *kind = k;
}

}  // namespace zota
