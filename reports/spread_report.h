// The report table: every table a user reads (equation listings, regression output,
// covariance matrices, REPORT tables) is one of these. Cells live in rows kept in display
// order, each row's cells sorted by column; texts live in one byte store. Every store is
// taken in the report's own storage class, so a temporary report goes with its level and a
// permanent or locked one frees its stores when deleted.
#pragma once

#include <cstdint>

#include "base/cformat.h"
#include "base/filetype.h"
#include "base/object.h"
#include "base/types.h"
#include "reports/report_cell.h"

namespace Json {
class Value;
}

namespace zota {

class EMemoryHandle;
class UNIT;
class ETableCopy;

class SPREADREPORT : public virtual EObject {
 public:
  static constexpr size_t kTitleBytes = 256;

  char name[17] = {};  // the variable's name, for a report held in one
  char title[kTitleBytes] = {};
  int16_t titleFlag = 0;  // print the title above the table
  long currentRow = 0;
  long currentColumn = 0;
  int16_t hasColumnHeaders = 0;
  int16_t windowMark = 0;
  int16_t smallSizes = 1;

  // A new empty report in the storage class; small initial capacities when small is TRUE.
  static SPREADREPORT* Create(MEMTYPE type, LOGICAL small);
  // Constructs an empty report of that storage class in place (ElementSize bytes).
  static SPREADREPORT* Create(void* where, MEMTYPE type, LOGICAL small);
  // The bytes Create(where, ...) needs.
  static size_t PlaceSize();
  // Empties a report: what a fresh REPORT variable holds.
  static void Clear(void* report);

  ~SPREADREPORT() override;

  // Makes the report empty and ready for cells.
  void Setup();
  // Deep copy of another report into this one, in this report's storage class.
  void CopyFrom(const SPREADREPORT* other);
  void SetTitle(const char* text);

  // Cells. Row kCurrentRow is the current row; a span needs kModSpan.
  void ReplaceCell(const SPRDCELL& cell);
  void ReplaceCell(long row, SPRDCOLRANGE range, SPRDMODIFIER modifiers, const char* text);
  void ReplaceCellF(long row, SPRDCOLRANGE range, SPRDMODIFIER modifiers, const char* format, ...);
  // The cell at a display row and column; an absent cell reads as empty. FALSE when absent.
  LOGICAL GetCell(long row, long column, SPRDCELL& out) const;
  void UpdateTableBounds(long rows, long columns);
  void AddColumnsIfNecessary(long column);
  void ShiftContentsVertically(long row, long n);
  void InsertReport(const SPREADREPORT* other, long rowOffset, long colOffset);
  // The first row from startRow whose cell in the column holds the text (or the number);
  // -1 when none.
  long FindMatchInColumn(long column, long startRow, const char* text) const;
  long FindMatchInColumn(long column, long startRow, double value) const;
  // Row and column of the largest (or smallest) number of a rectangle; FALSE when none.
  LOGICAL RectExtremum(long top, long bottom, long left, long right, LOGICAL largest, long* row,
                       long* column) const;
  // Rows first..last sorted ascending by the number in column key; rows without a number
  // go last, in their previous order.
  void SortRows(long first, long last, long keyColumn);

  // Columns.
  void SetBorder(long column, long width, char typical, const char* title, SPRDMODIFIER modifier);
  long FindBorder(long column, long row) const;
  void ColumnsSetWidth(long first, long last, long width);
  void ColumnAutowidth(long column);
  long ColumnDisplayWidth(long column);
  void SetColumnDisplayWidth(long column, long points);
  virtual long DisplayFieldWidth(long count, char fill) const { return count * 7; }
  // The column title of a whole-column record, or "".
  const char* ColumnTitle(long column) const;

  // Formats and decorations over rectangles (-1 first, -999 last row or column).
  void FloatingFormatRectSet(long top, long bottom, long left, long right, const CFORMAT& picture);
  void FloatingFormatRectFigure(long top, long bottom, long left, long right, long width);
  void RectSetAlignment(long top, long bottom, long left, long right, SPRDMODIFIER alignment);
  void RectSetModifiers(long top, long bottom, long left, long right, SPRDMODIFIER set,
                        SPRDMODIFIER clear);
  void RectSetPrefixSuffix(long top, long bottom, long left, long right, const char* prefix,
                           const char* suffix);
  // The pool index of a picture; one that is not a real picture is stored as "%lg".
  int32_t AddFormat(const CFORMAT& picture);
  const char* FormatText(int32_t index) const;
  long FormatCount() const;

  // Reading back: display text with decorations, value, format and export kind.
  void CellContents(long row, long column, char* text, size_t size, double* value,
                    CELLFORMAT* format, TEXPORTFIELD* kind) const;
  void CellContents(long row, long column, char* text, size_t size, CELLFORMAT* format) const {
    CellContents(row, column, text, size, nullptr, format, nullptr);
  }
  // The rendered text of a cell (decorations included), without field padding.
  void CellText(const SPRDCELL& cell, char* out, size_t size) const;

  long RowCount() const;  // rows in the row map
  long ColumnCount() const { return columnCount_; }
  long BoundRows() const { return boundRows_; }  // rows in use
  long BoundColumns() const { return boundColumns_; }
  long CellCount() const;

  // Output: the text form on a unit, the JSON form, and the table writers.
  void TextToUnit(UNIT* unit) const;
  void ToJSON(Json::Value& out) const;
  // Rebuilds from the JSON form; bad entries are skipped. The number skipped.
  long FromJSON(const Json::Value& in);
  // Through the table writer of the file type (message 1843 when it has none).
  void Export(FILEFTYPE type, UNIT* unit) const;

 protected:
  SPREADREPORT() = default;

 private:
  friend struct ReportAccess;
  void FreeStores();
  EMemoryHandle* NewStore(long elementSize, long capacity);
  void KillStore(EMemoryHandle* store);
  void* RowAt(long row) const;
  void* EnsureRow(long row);
  int64_t AddText(const char* text, size_t length);
  void StoreCell(const SPRDCELL& cell);
  void Touch() { defaultsValid_ = FALSE; }
  const char* DefaultFormat(long column) const;

  EMemoryHandle* rows_ = nullptr;              // display order; each row: its cell store
  EMemoryHandle* texts_ = nullptr;             // bytes of every text, prefix, suffix and title
  EMemoryHandle* borders_ = nullptr;           // column records
  EMemoryHandle* formats_ = nullptr;           // the format pool
  mutable EMemoryHandle* defaults_ = nullptr;  // default picture per column
  mutable LOGICAL defaultsValid_ = FALSE;
  long columnCount_ = 0;
  long boundRows_ = 0;
  long boundColumns_ = 0;
  int64_t nextRowNumber_ = 0;
};

// TRUE when the picture is one conversion of a real number ("%12.4lf", "x=%lg") and
// nothing else the formatter would read an argument for. Pictures from files and users are
// checked with it, since a picture decides how the value's bytes are read.
LOGICAL IsRealPicture(const char* picture);

// The largest table a report holds.
constexpr long kMaxReportRows = 1048576;
constexpr long kMaxReportColumns = 16384;
LOGICAL CellPositionValid(long row, long column);
// Message 1502 for a row or column outside the table.
void CheckCellPosition(long row, long column);

// Storage-class variants.
class SPREADREPORT_PERM : public SPREADREPORT, public virtual EPermObject {};
class SPREADREPORT_TEMP : public SPREADREPORT, public virtual ETempObject {};
class SPREADREPORT_LOCKED : public SPREADREPORT, public virtual ELockedObject {};

// Writes the report through a table writer: column descriptors, a heading row when there
// are column titles, then each row's descriptors and cells; Close unless leaveOpen.
void ExportReport(const SPREADREPORT& report, ETableCopy& writer, LOGICAL leaveOpen);

}  // namespace zota
