// The part of the series editor that needs no window: the buffer of values laid out by
// calendar into rows, the number format of its cells, the check of typed text and the
// window title. The grid window draws and edits through it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/cformat.h"
#include "base/dateinfo.h"
#include "base/types.h"

namespace zota {

// Weekday of a date counted from Monday = 0 (proleptic Gregorian; years below 100 have
// 1900 added, months outside 1 to 12 are carried into the year).
int SeriesEditWeekday(int year, int month, int day);

// Entries per row the calendar suggests (-1: as many as fit the window) and the column of
// entry 0 within its row.
struct SeriesRowLayout {
  long naturalPerRow = -1;
  long rowOffset = 0;
};
SeriesRowLayout SeriesEditRowLayout(const DATEINFO& dates);

// How typed text is taken: refused, a missing value, or a number.
enum class TypedText { kRefused, kMissing, kNumber };
// Classifies the text; for a number, *value receives it (0 for the empty text or a lone
// sign).
TypedText CheckTypedText(const char* text, double* value);

class SeriesEditModel {
 public:
  static constexpr long kGrowth = 100;
  static constexpr long kNameSize = 24;

  std::string seriesName;
  DATEINFO dates;
  long firstEntry = 0;
  long lastEntry = 0;
  long focusEntry = 0;
  long perRow = 1;
  long naturalPerRow = -1;
  long rowOffset = 0;
  long firstRowStart = 0;
  long digits = 15;
  long decimals = -1;  // -1: automatic
  long cellChars = 15;
  MinimalRep rep;
  CFORMAT format;
  long selectFirst = 0;
  long selectLast = -1;
  long selectAnchor = -1;  // where a Shift extension starts; -1 none yet

  // Loads count values (none: one missing value) and builds the format and row layout.
  void Load(const char* name, const DATEINFO& calendar, const double* data, long count);
  // The value of entry e (firstEntry to lastEntry).
  double& At(long e) { return values_[size_t(e - base_)]; }
  double At(long e) const { return values_[size_t(e - base_)]; }
  long Count() const { return lastEntry - firstEntry + 1; }
  // Where entry 0 is: entry e is element e of it (also for e below 0 after additions).
  const double* EntryZero() const { return values_.data() - base_; }

  // The layout dialog's settings: entries per row, digits and decimals, 0 meaning
  // automatic. Digits never fall below 4, so the cell width stays a width.
  void ApplyLayout(long entriesPerRow, long digitCount, long decimalCount);
  // Rebuilds the format from every value (after loading or a layout change).
  void RebuildFormat();
  // Adds one value to the format; rebuilds the format text when that changed it.
  void NoteValue(double x);
  // The text of a cell: the value in the current format, NA centred for a missing value.
  std::string CellText(double x) const;

  // perRow from the calendar, or from the cells that fit when it suggests none.
  void SetVisibleCells(long cellsThatFit);
  // Row and column of an entry (rows may be negative after additions before entry 0).
  void RowColumn(long entry, long* row, long* column) const;
  long RowStart(long row) const { return firstRowStart + row * perRow; }
  // Text of the row label and the column title.
  std::string RowLabel(long row) const;
  std::string ColumnTitle(long column) const;
  // "%s Data From %s To %s".
  std::string HeaderLine() const;

  // The first entry holding the largest (smallest) usable value; firstEntry when none does.
  long FindExtreme(bool largest) const;
  // The first entry equal to target (missing: the first missing entry); -1 when none is.
  long FindValue(double target) const;
  // The cells a copy or an export of entries first to last covers: whole rows of the grid
  // when the range spans rows, else just its cells.
  struct ExportBlock {
    long first = 0, last = -1;  // the range
    long start = 0;             // the entry of the block's first cell
    long rows = 0, cells = 0;   // rows, and cells in each
  };
  ExportBlock BlockOf(long first, long last) const;
  // The entry of a cell of the block; -1 for a cell outside the range or the series.
  long BlockEntry(const ExportBlock& block, long row, long cell) const;
  // An entry's value as the grid shows it, without the cell's padding.
  std::string TrimmedText(long entry) const;

  // Places x at t: appended after the last entry, put before the first (which keeps the
  // other entries' dates) or shifting entries t onward one period later.
  void Insert(long t, double x);
  // Takes entry t out; keepDates at the first entry lets the others keep their dates.
  void Remove(long t, bool keepDates);

 private:
  std::vector<double> values_;
  long base_ = 0;  // entry number of values_[0]
};

// One step of the layout dialog's spin buttons; an empty text is automatic. Entries per row
// step by multiples of the calendar's natural row length; digits and decimals by one down
// to their minimum, below which the field empties.
std::string SpinEntriesPerRow(const std::string& text, long natural, bool up);
std::string SpinAtLeast(const std::string& text, long minimum, bool up);

// "Series Edit: NAME[ (Browse Only)][ from PARENT]", at most 255 characters.
std::string SeriesEditTitle(const std::string& name, bool browseOnly, const std::string& parent);
// The next anonymous name ("NewEdit%02d" with the program's counter), cut to 16 characters.
std::string NextAnonymousEditName(const char* form = "NewEdit%02d");

}  // namespace zota
