// One cell of a report table as callers build and read it, the modifier bits that decorate
// and place it, and the special row and column numbers every report operation understands.
#pragma once

#include <cstdint>
#include <string>

#include "datafiles/cell_format.h"

namespace zota {

// Cell types (the low byte); an absent cell reads as kCellEmpty.
enum : int32_t {
  kCellInteger = 1,
  kCellReal = 2,
  kCellText = 7,
  kCellEmpty = 8,
  kCellEmpty2 = 9,
  kCellSuperseded = 10,  // covered by a span
  kCellHasText = 0x100,
};

using SPRDMODIFIER = int32_t;
enum : SPRDMODIFIER {
  kModRight = 0x0002,
  kModLeft = 0x0004,
  kModCentre = 0x0008,
  kModDecimal = 0x0010,
  kModAlignMask = 0x001E,
  kModSpan = 0x0020,
  kModParens = 0x0040,
  kModBrackets = 0x0080,
  kModOneStar = 0x0100,
  kModTwoStars = 0x0200,
  kModThreeStars = 0x0400,
  kModPrefix = 0x0800,
  kModSuffix = 0x1000,
  kModRule = 0x4000,  // a rule under the cell
};

// Special rows and columns: rows and columns count from 0.
constexpr long kCurrentRow = -32764;  // row argument: the report's current row
constexpr long kAllColumns = -32765;  // ColumnAutowidth: every column
constexpr long kFirstRowCol = -1;     // rectangles: the first row or column
constexpr long kLastRowCol = -999;    // rectangles: the last row or column

struct SPRDCOLRANGE {
  long first = 0;
  long last = 0;
};

struct SPRDCELL {
  int32_t type = kCellEmpty;
  long row = 0;
  long column = 0;
  long endColumn = kNoSpan;  // read only with kModSpan
  SPRDMODIFIER modifiers = 0;
  int32_t formatIndex = -1;  // -1: the report's default for the column
  long length = 0;           // accepted from callers and ignored
  double value = 0;          // kCellReal
  int64_t integer = 0;       // kCellInteger
  std::string text;          // kCellText
  std::string prefix;        // with kModPrefix
  std::string suffix;        // with kModSuffix

  int32_t Kind() const { return type & 0xFF; }
  bool IsEmpty() const {
    return Kind() == kCellEmpty || Kind() == kCellEmpty2 || Kind() == kCellSuperseded;
  }

  static SPRDCELL Real(long row, long column, double value, SPRDMODIFIER modifiers = 0);
  static SPRDCELL Integer(long row, long column, int64_t value, SPRDMODIFIER modifiers = 0);
  static SPRDCELL Text(long row, long column, const char* text, SPRDMODIFIER modifiers = 0);

  // The text of a text cell, "%lf" of a REAL and "%ld" of an INTEGER, else "". Non-text
  // results are written into the caller's buffer.
  using NumberText = char[256];
  const char* asCString(NumberText& buffer) const;
};

}  // namespace zota
