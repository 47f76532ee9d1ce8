/*
 * Keeps an editable run of observations and maps it onto grid rows, cell text, copy blocks and
 * window titles. Load sets up the buffer, number format and calendar layout; SetVisibleCells then
 * settles perRow when the calendar suggests none, and the row, label and block calculations work
 * from perRow and firstRowStart. Entry numbers start at 0 and may become negative, while the
 * calendar's dateField is given entry + 1. Insert and Remove shift values inside the buffer, with
 * base_ tying entry numbers to vector positions.
 */
#include "gui/data_windows/series_edit_model.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <cstring>

#include "base/fmt.h"
#include "gui/framework/gui_application.h"

namespace zota {

int SeriesEditWeekday(int year, int month, int day) {
  year += (month - 1) / 12;
  month = (month - 1) % 12 + 1;
  // C++ remainders keep the dividend's sign, so month 0 is still 0 here and becomes December of
  // the year before.
  if (month < 1) {
    month += 12;
    --year;
  }
  if (year < 100) year += 1900;
  long doy = day;
  for (int m = 1; m < month; ++m) doy += DATEINFO::MonthLength(year, m);
  const long y = year - 1;
  // Days in the whole years before this one plus the day of the year; the 6 makes Monday 0. For 1
  // January 2024 the sum is 738892, a multiple of 7, hence 0.
  const long t = 365 * y + y / 4 - y / 100 + y / 400 + doy + 6;
  return int(((t % 7) + 7) % 7);
}

SeriesRowLayout SeriesEditRowLayout(const DATEINFO& dates) {
  SeriesRowLayout layout;
  if (dates.panelForm != kPanelNone) {
    layout.naturalPerRow = std::max<long>(dates.block, 1);
  } else if (dates.dateClass == kCalendarPerWeek && dates.periods >= 5) {
    layout.naturalPerRow = dates.periods;
    const int weekday = SeriesEditWeekday(dates.startYear, dates.startPeriod, dates.startDay);
    // A start day outside the week's periods has no column of its own: with 5 periods, a Saturday
    // (5) falls back to column 0.
    layout.rowOffset = weekday < dates.periods ? weekday : 0;
  } else if (dates.dateClass == kCalendarPerYear && dates.periods >= 2) {
    // Period counts that are multiples or divisors of 4 share rows of 4: 12 periods starting at
    // period 6 give offset (6 - 1) % 4 = 1. Other counts, such as 6, put one year's worth of
    // periods in a row and leave the offset 0.
    if (dates.periods % 4 == 0 || 4 % dates.periods == 0) {
      layout.naturalPerRow = 4;
      layout.rowOffset = ((dates.startPeriod - 1) % 4 + 4) % 4;
    } else {
      layout.naturalPerRow = dates.periods;
    }
  }
  return layout;
}

TypedText CheckTypedText(const char* text, double* value) {
  *value = 0;
  if (!text || !*text) return TypedText::kNumber;
  bool digit = false, marker = false;
  for (const char* p = text; *p; ++p) {
    if (std::isdigit(static_cast<unsigned char>(*p))) digit = true;
    if (*p == '.' || *p == 'N' || *p == 'n') marker = true;
  }
  // Without a digit, a point or an N anywhere is enough for a missing value, so "NA", "." and "-."
  // all count. Other digitless text goes on to the scan, where blanks or a lone sign pass as the
  // number 0.
  if (!digit) {
    if (marker) {
      *value = missing;
      return TypedText::kMissing;
    }
  }
  // The state only moves forward through blanks, sign, digits with at most one point, and closing
  // blanks. "-1.5 " passes; "1 2" stops at the 2, "- 5" at the blank after the sign and "1e5" at
  // the e.
  enum { kStart, kSign, kInteger, kFraction, kTrailing } state = kStart;
  for (const char* p = text; *p; ++p) {
    const char c = *p;
    if (c == '+' || c == '-') {
      if (state != kStart) return TypedText::kRefused;
      state = kSign;
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      if (state == kTrailing) return TypedText::kRefused;
      if (state != kFraction) state = kInteger;
    } else if (c == '.') {
      if (state == kFraction || state == kTrailing) return TypedText::kRefused;
      state = kFraction;
    } else if (c == ' ') {
      if (state == kSign) return TypedText::kRefused;
      if (state == kInteger || state == kFraction) state = kTrailing;
    } else {
      return TypedText::kRefused;
    }
  }
  *value = std::strtod(text, nullptr);
  return TypedText::kNumber;
}

void SeriesEditModel::Load(const char* name, const DATEINFO& calendar, const double* data,
                           long count) {
  seriesName.assign(name ? name : "");
  if (seriesName.size() > size_t(kNameSize - 1)) seriesName.resize(kNameSize - 1);
  dates = calendar;
  values_.assign(size_t(std::max<long>(count, 1) + kGrowth), missing);
  base_ = 0;
  firstEntry = 0;
  if (count > 0) {
    std::copy(data, data + count, values_.begin());
    lastEntry = count - 1;
  } else {
    lastEntry = 0;
  }
  focusEntry = 0;
  // Has to follow the setting of values_, base_, firstEntry and lastEntry, because it reads the
  // entries through At.
  RebuildFormat();
  cellChars = decimals < 0 ? digits : rep.ToCFormat(format);
  const SeriesRowLayout layout = SeriesEditRowLayout(dates);
  naturalPerRow = layout.naturalPerRow;
  rowOffset = layout.rowOffset;
  // Row 0 begins rowOffset entries before entry 0, so a quarterly series starting in period 3 has
  // its first row start at entry -2.
  firstRowStart = -rowOffset;
  perRow = naturalPerRow >= 1 ? naturalPerRow : 1;
}

void SeriesEditModel::ApplyLayout(long entriesPerRow, long digitCount, long decimalCount) {
  naturalPerRow = entriesPerRow > 0 ? entriesPerRow : -1;
  digits = digitCount > 0 ? std::max<long>(digitCount, 4) : 15;
  decimals = decimalCount > 0 ? decimalCount : -1;
  RebuildFormat();
  cellChars = decimals < 0 ? digits : rep.ToCFormat(format);
  // With automatic entries per row the old perRow stays in force until SetVisibleCells supplies a
  // new one.
  perRow = naturalPerRow >= 1 ? naturalPerRow : perRow;
}

// Starts the representation afresh, so values since overwritten or removed no longer influence the
// format, as they still do after NoteValue alone.
void SeriesEditModel::RebuildFormat() {
  if (decimals < 0)
    rep.InitWidth(digits);
  else
    rep.InitDigits(decimals);
  for (long e = firstEntry; e <= lastEntry; ++e) rep.Adjust(At(e));
  rep.ToCFormat(format);
}

void SeriesEditModel::NoteValue(double x) {
  if (rep.Adjust(x)) rep.ToCFormat(format);
}

std::string SeriesEditModel::CellText(double x) const {
  char out[kFmtStringLimit];
  fmtStringN(out, sizeof out, format.c_str(), x);
  return out;
}

void SeriesEditModel::SetVisibleCells(long cellsThatFit) {
  // The floor of 1 matters because RowColumn divides by perRow.
  perRow = naturalPerRow >= 1 ? naturalPerRow : std::max<long>(cellsThatFit, 1);
}

void SeriesEditModel::RowColumn(long entry, long* row, long* column) const {
  const long k = entry - firstRowStart;
  long r = k / perRow;
  // Division truncates toward zero, but rows before row 0 need rounding down. With perRow 4 and k
  // = -1, r goes from 0 to -1 and the column becomes -1 + 4 = 3.
  if (k % perRow != 0 && k < 0) --r;
  *row = r;
  *column = k - r * perRow;
}

std::string SeriesEditModel::RowLabel(long row) const {
  char buffer[kDateTextSize + 8];
  if (dates.panelForm == kPanelIndividuals) {
    std::snprintf(buffer, sizeof buffer, "%ld", RowStart(row) / perRow + 1);
    return buffer;
  }
  return dates.dateField(RowStart(row) + 1, buffer, TRUE);
}

std::string SeriesEditModel::ColumnTitle(long column) const {
  char buffer[kDateTextSize + 8];
  if (dates.panelForm == kPanelIndividuals) {
    const std::string text = dates.dateField(firstRowStart + column + 1, buffer, TRUE);
    // For this panel form only the part after "//" serves as the title, since the row label
    // already gives the individual's number.
    const size_t cut = text.find("//");
    return cut == std::string::npos ? text : text.substr(cut + 2);
  }
  std::snprintf(buffer, sizeof buffer, "%ld", column + 1);
  return buffer;
}

std::string SeriesEditModel::HeaderLine() const {
  // The three texts are all in use in one snprintf call, so each needs its own buffer.
  char frequency[kDateTextSize + 8], from[kDateTextSize + 8], to[kDateTextSize + 8];
  char out[kFmtStringLimit];
  std::snprintf(out, sizeof out, "%s Data From %s To %s", dates.frequencyName(frequency, FALSE),
                dates.dateField(firstEntry + 1, from, TRUE),
                dates.dateField(lastEntry + 1, to, TRUE));
  return out;
}

long SeriesEditModel::FindExtreme(bool largest) const {
  long found = -1;
  for (long e = firstEntry; e <= lastEntry; ++e) {
    const double x = At(e);
    if (IsMissing(x)) continue;
    // The strict comparison keeps the earliest of equal extremes; found < 0 lets the first usable
    // value in without a comparison.
    if (found < 0 || (largest ? x > At(found) : x < At(found))) found = e;
  }
  // With no usable value the answer is entry 0, or the nearest end of the series when 0 lies
  // outside it.
  return found < 0 ? std::clamp(0L, firstEntry, lastEntry) : found;
}

long SeriesEditModel::FindValue(double target) const {
  const bool wantMissing = IsMissing(target);
  for (long e = firstEntry; e <= lastEntry; ++e) {
    const double x = At(e);
    // The tolerance scales with the target, so a target of 0 matches only an exact 0.
    if (wantMissing ? IsMissing(x)
                    : !IsMissing(x) && std::fabs(x - target) <= std::fabs(target) * precision)
      return e;
  }
  return -1;
}

SeriesEditModel::ExportBlock SeriesEditModel::BlockOf(long first, long last) const {
  ExportBlock block;
  if (last < first) return block;
  long firstRow = 0, firstColumn = 0, lastRow = 0, lastColumn = 0;
  RowColumn(first, &firstRow, &firstColumn);
  RowColumn(last, &lastRow, &lastColumn);
  block.first = first;
  block.last = last;
  const bool oneRow = firstRow == lastRow;
  // With rows of 4 starting at entry 0, entries 2 to 9 give start 0, 3 rows and 4 cells; entries 5
  // to 6 give start 5, 1 row and 2 cells.
  block.start = oneRow ? first : RowStart(firstRow);
  block.rows = lastRow - firstRow + 1;
  block.cells = oneRow ? lastColumn - firstColumn + 1 : perRow;
  return block;
}

long SeriesEditModel::BlockEntry(const ExportBlock& block, long row, long cell) const {
  // Uses the current perRow, so a block holds only as long as the layout it was made with. In a
  // block for entries 2 to 9, row 0 cell 0 is entry 0, outside the range, and yields -1.
  const long e = block.start + row * perRow + cell;
  if (e < block.first || e > block.last || e < firstEntry || e > lastEntry) return -1;
  return e;
}

std::string SeriesEditModel::TrimmedText(long entry) const {
  const std::string text = CellText(At(entry));
  const size_t from = text.find_first_not_of(' ');
  if (from == std::string::npos) return std::string();
  return text.substr(from, text.find_last_not_of(' ') - from + 1);
}

// Room is made for one entry at either end, so t must lie between firstEntry - 1 and lastEntry +
// 1. Growing may move the storage, which invalidates a pointer taken earlier from EntryZero.
void SeriesEditModel::Insert(long t, double x) {
  // Room for one more entry past the last, and before the first when t goes there.
  if (size_t(lastEntry - base_ + 1) >= values_.size())
    values_.resize(values_.size() + kGrowth, missing);
  if (t > lastEntry) {
    lastEntry = t;
  } else if (t < firstEntry) {
    // Lowering base_ by the number of slots put in front keeps existing entry numbers valid: with
    // base_ 0, inserting at -1 makes base_ -100, entry 0 moves to element 100 and the new value
    // goes to element 99.
    if (firstEntry - base_ < 1) {
      values_.insert(values_.begin(), size_t(kGrowth), missing);
      base_ -= kGrowth;
    }
    firstEntry = t;
  } else {
    // Source and destination overlap one place apart, so the copy runs from the back; a forward
    // copy would repeat the value at t.
    std::copy_backward(values_.begin() + (t - base_), values_.begin() + (lastEntry - base_ + 1),
                       values_.begin() + (lastEntry - base_ + 2));
    ++lastEntry;
  }
  NoteValue(x);
  At(t) = x;
}

void SeriesEditModel::Remove(long t, bool keepDates) {
  // The series never becomes empty; the last remaining entry stays.
  if (Count() <= 1) return;
  // Only the start moves on. The vacated slot stays in the buffer, so a later Insert before the
  // first entry can reuse it.
  if (t == firstEntry && keepDates) {
    ++firstEntry;
    return;
  }
  std::copy(values_.begin() + (t - base_ + 1), values_.begin() + (lastEntry - base_ + 1),
            values_.begin() + (t - base_));
  --lastEntry;
}

std::string SpinEntriesPerRow(const std::string& text, long n, bool up) {
  const long c = text.empty() ? 0 : std::strtol(text.c_str(), nullptr, 10);
  long next = 0;
  if (up) {
    // From a natural length up, the step goes to the next multiple: n = 4 takes 6 to 8. Below n it
    // counts by one, 2 to 3.
    next = c == 0 ? 1 : (n >= 1 && n <= c) ? n * (c / n + 1) : c + 1;
  } else if (c < 2) {
    return "";
  } else if (n >= 1 && n < c) {
    // Gives the largest multiple of n below c: with n = 4, both 8 and 6 go to 4. At c equal to n
    // the other branch applies, 4 to 3.
    next = (c - 1) - ((c - 1) % n);
    if (next == 0) return "";
  } else {
    next = c - 1;
  }
  return std::to_string(next);
}

std::string SpinAtLeast(const std::string& text, long minimum, bool up) {
  // With minimum 4, stepping up from empty gives "4", and stepping down from "4" empties the field
  // again.
  if (text.empty()) return up ? std::to_string(minimum) : "";
  const long value = std::strtol(text.c_str(), nullptr, 10);
  if (!up && value <= minimum) return "";
  const long next = up ? value + 1 : value - 1;
  return next < 0 ? "" : std::to_string(next);
}

std::string SeriesEditTitle(const std::string& name, bool browseOnly, const std::string& parent) {
  std::string title = "Series Edit: ";
  auto append = [&title](const std::string& piece) {
    size_t end = title.size();
    auto blank = [](unsigned char c) { return c == 9 || c == 32 || c == 160 || c == 254; };
    while (end > 0 && blank(static_cast<unsigned char>(title[end - 1]))) --end;
    // One space survives the trimming, which keeps the gap between the "Series Edit: " prefix and
    // the name.
    if (end < title.size() && title[end] == ' ') ++end;
    title.resize(end);
    title += piece;
    if (title.size() > 255) title.resize(255);
  };
  append(name);
  if (browseOnly) append(" (Browse Only)");
  if (!parent.empty()) append(" from " + parent);
  return title;
}

namespace {

// The untitled series editors opened so far (GUI thread).
struct UntitledEdits {
  int32_t opened = 0;
};

}  // namespace

std::string NextAnonymousEditName(const char* form) {
  char out[64];
  // The form must take exactly one int. The number is used before it is incremented, so
  // consecutive calls give consecutive names.
  std::snprintf(out, sizeof out, form, SessionRecord<UntitledEdits>().opened++);
  out[16] = 0;
  return out;
}

}  // namespace zota
