// The format of one displayed, printed or exported cell, and the small codes that travel
// with it to windows and table writers.
#pragma once

#include <cstdint>

namespace zota {

// Justification of a cell in its field.
enum JSTATE : int32_t {
  kJustLeft = 0,
  kJustRight = 1,
  kJustCentre = 2,
  kJustPageRight = 3,  // right-aligned to the page's right edge
  kJustLeaderDots = 4,
  kJustDecimal = 5,
  kJustPastStops = 6,  // a tab-stop list past its last stop
};

// Border state of a cell; writers that draw borders read it, text writers ignore it.
using BOXSTATE = int32_t;
constexpr BOXSTATE kBoxRuleBelow = 0x1;

// The kind of an exported cell.
enum TEXPORTFIELD : int32_t {
  kExportString = 0,
  kExportReal = 1,
  kExportInteger = 2,
  kExportBlank = 3,
};

// Span end columns.
constexpr int64_t kNoSpan = -32764;
constexpr int64_t kSpanToLast = -999;

struct CELLFORMAT {
  int64_t width = 0;
  char fill = ' ';
  int16_t selected = 0;  // set by a grid for selected cells
  JSTATE justification = kJustLeft;
  int64_t decimals = 0;  // with kJustDecimal: digit widths kept right of the point
  BOXSTATE box = 0;
  int64_t spanEnd = kNoSpan;
};

}  // namespace zota
