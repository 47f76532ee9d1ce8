// The stored forms of a report's rows, cells and column records, shared by the files that
// implement the report; callers use SPRDCELL and the report's operations instead.
#pragma once

#include <cstdint>

#include "base/memhandle.h"
#include "reports/spread_report.h"

namespace zota {

struct CELLREC {
  int64_t column;
  int64_t endColumn;
  double value;
  int64_t integer;
  int64_t text;  // offsets into the text store; -1 none
  int64_t prefix;
  int64_t suffix;
  int32_t type;
  int32_t modifiers;
  int32_t formatIndex;
};

struct ROWREC {
  EMemoryHandle* cells;  // CELLRECs sorted by column; null while the row is empty
  int64_t number;        // internal row number, kept when rows move
};

struct BORDERREC {
  int64_t column;
  int64_t rowKey;  // -1: the whole-column record
  int64_t width;   // a minimum
  int64_t autoWidth;
  int64_t displayWidth;  // points; 0 until computed
  int64_t title;         // offset into the text store; -1 none
  int32_t titleModifier;
  int16_t decimals;
  int16_t block;
  char typical;
};

// The report's private stores, for the files that make up the report.
struct ReportAccess {
  static EMemoryHandle* Rows(const SPREADREPORT& r) { return r.rows_; }
  static EMemoryHandle* Borders(const SPREADREPORT& r) { return r.borders_; }
  static EMemoryHandle* Formats(const SPREADREPORT& r) { return r.formats_; }
  static const char* Text(const SPREADREPORT& r, int64_t offset) {
    return offset < 0 ? "" : r.texts_->As<char>() + offset;
  }
  static int64_t AddText(SPREADREPORT& r, const char* text);
  static ROWREC* Row(const SPREADREPORT& r, long row) { return static_cast<ROWREC*>(r.RowAt(row)); }
  static ROWREC* EnsureRow(SPREADREPORT& r, long row) {
    return static_cast<ROWREC*>(r.EnsureRow(row));
  }
  static EMemoryHandle* NewStore(SPREADREPORT& r, long size, long capacity) {
    return r.NewStore(size, capacity);
  }
  static void Touch(SPREADREPORT& r) { r.Touch(); }
  static const char* DefaultFormat(const SPREADREPORT& r, long column) {
    return r.DefaultFormat(column);
  }
  static void SetBounds(SPREADREPORT& r, long rows, long columns) {
    r.boundRows_ = rows;
    r.boundColumns_ = columns;
  }
  static CELLREC* Find(const SPREADREPORT& r, long row, long column);
  static void ToCell(const SPREADREPORT& r, long row, const CELLREC& rec, SPRDCELL& out);
  // Column of the last used column: the target of -999 spans.
  static long LastColumn(const SPREADREPORT& r) {
    return r.boundColumns_ > 0 ? r.boundColumns_ - 1 : 0;
  }
  static long EffectiveEnd(const SPREADREPORT& r, const CELLREC& rec);
};

// -1 and -999 in rectangle arguments.
inline long RectLow(long value) { return value == kFirstRowCol ? 0 : value; }
inline long RectHigh(long value, long last) { return value == kLastRowCol ? last : value; }

}  // namespace zota
