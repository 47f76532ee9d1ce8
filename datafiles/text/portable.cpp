// Reading and writing the portable text form. The reader trusts nothing: every header
// field is checked, the value count is bounded by the text that is left, and a token that
// is not a number is error 1840.
#include "datafiles/text/portable.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/messages.h"
#include "datafiles/number_text.h"

namespace zota {

namespace {

// Matches a whole word only: "COUNT 7" and a bare "COUNT" pass, "COUNTER 7" does not. A line
// shorter than the word fails in compare, so line[n] is read only where it exists.
bool StartsWith(const std::string& line, const char* word) {
  const size_t n = std::strlen(word);
  return line.compare(0, n, word) == 0 && (line.size() == n || line[n] == ' ');
}

// The line must already have passed StartsWith for the same word; substr throws when k lies beyond
// the end.
std::string Rest(const std::string& line, const char* word) {
  size_t k = std::strlen(word);
  while (k < line.size() && line[k] == ' ') ++k;
  return line.substr(k);
}

// Takes exactly count integers with one separator character after each but the last, so "1950:1:1"
// with ":" gives 1950, 1, 1, while "1950:1" and "1950:1:1x" fail.
bool ReadLongs(const std::string& text, long* out, int count, const char* separators) {
  const char* p = text.c_str();
  for (int k = 0; k < count; ++k) {
    char* end;
    // strtol reports overflow only through errno and never resets it, so an old error would
    // otherwise reject a good number.
    errno = 0;
    out[k] = std::strtol(p, &end, 10);
    if (end == p || errno != 0) return false;
    p = end;
    if (k + 1 < count) {
      // The end of the text is tested first because strchr also finds the terminating NUL of
      // separators.
      if (*p == '\0' || std::strchr(separators, *p) == nullptr) return false;
      ++p;
    }
  }
  while (*p == ' ') ++p;
  return *p == '\0';
}

bool FitsShort(long v) { return v >= INT16_MIN && v <= INT16_MAX; }

}  // namespace

void DataPortable::Bad(const char* wanted, const std::string& found) {
  error(msg::kExpectedFound, wanted, found.substr(0, 80).c_str());
}

// The whole text is held in memory, and at_ is the offset of the first unread byte; SeriesHeader
// needs the remaining length to bound COUNT.
void DataPortable::Initialize() {
  text_ = ReadAllBytes(unit);
  at_ = 0;
}

// Accepts CR, LF and CR LF as line ends, strips trailing blanks and tabs, and passes over empty
// lines. False means the end of the text.
bool DataPortable::NextLine(std::string& line) {
  while (at_ < text_.size()) {
    const size_t end = text_.find_first_of("\r\n", at_);
    const size_t stop = end == std::string::npos ? text_.size() : end;
    line.assign(text_, at_, stop - at_);
    at_ = stop;
    if (at_ < text_.size() && text_[at_] == '\r') ++at_;
    if (at_ < text_.size() && text_[at_] == '\n') ++at_;
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
    if (!line.empty()) return true;
  }
  return false;
}

// Must be called with at_ just past the previous block's END, which SeriesLoadData or SeriesSkip
// ensures. The end of the text is the normal finish here; elsewhere in a block it is an error.
LOGICAL DataPortable::NextSeries(DATAVARIABLE* variable) {
  std::string line;
  if (!NextLine(line)) return FALSE;
  if (!StartsWith(line, "SERIES")) Bad("SERIES line", line);
  const std::string name = Rest(line, "SERIES");
  // An overlong name is refused, not shortened.
  if (name.empty() || name.size() > size_t(kSeriesNameLength)) Bad("series name", line);
  *variable = DATAVARIABLE();
  CopyField(variable->name, sizeof variable->name, name.c_str());
  headerRead_ = valuesRead_ = false;
  return TRUE;
}

LOGICAL DataPortable::SeriesHeader(DATAVARIABLE* variable) {
  std::string line;
  if (!NextLine(line) || !StartsWith(line, "CALENDAR")) Bad("CALENDAR line", line);
  long f[6];
  long date[3];
  long base = 0;
  {
    // class periods panel block digits year:period:day base
    const std::string rest = Rest(line, "CALENDAR");
    char dateText[64] = {};
    int used = 0;
    // %n does not count in the result, hence 7 fields. It records where scanning stopped, so text
    // after the base day is refused, and %63s leaves room for the NUL in dateText.
    if (std::sscanf(rest.c_str(), "%ld %ld %ld %ld %ld %63s %ld %n", &f[0], &f[1], &f[2], &f[3],
                    &f[4], dateText, &base, &used) != 7 ||
        size_t(used) != rest.size() || !ReadLongs(dateText, date, 3, ":"))
      Bad("calendar", line);
  }
  DATEINFO c;
  // The ranges are tested while the fields are still long; after the narrowing casts below, an
  // oversized number could pass as a valid one.
  if (f[0] < 0 || f[0] > 6 || f[1] < 1 || f[1] > INT32_MAX || f[2] < 0 || f[2] > 2 || f[3] < 0 ||
      f[3] > INT32_MAX || !FitsShort(f[4]) || f[4] < 0 || !FitsShort(date[0]) ||
      !FitsShort(date[1]) || !FitsShort(date[2]) || base < INT32_MIN || base > INT32_MAX)
    Bad("calendar", line);
  c.dateClass = uint16_t(f[0]);
  c.periods = int32_t(f[1]);
  c.panelForm = int16_t(f[2]);
  c.block = int32_t(f[3]);
  c.digits = int16_t(f[4]);
  c.startYear = int16_t(date[0]);
  c.startPeriod = int16_t(date[1]);
  c.startDay = int16_t(date[2]);
  c.baseDay = int32_t(base);
  if (!c.IsValid()) Bad("calendar", line);
  sourceDates = c;
  hasCalendar = TRUE;
  variable->commentCount = 0;
  for (;;) {
    // Comments have no count of their own: the first line that is not a COMMENT ends them and must
    // be the COUNT line tested below.
    if (!NextLine(line)) Bad("COUNT line", "");
    if (!StartsWith(line, "COMMENT")) break;
    if (variable->commentCount == kMaxComments) Bad("COUNT line", line);
    CopyField(variable->comments[variable->commentCount++], kCommentLength + 1,
              Rest(line, "COMMENT").c_str());
  }
  long count[1];
  if (!StartsWith(line, "COUNT") || !ReadLongs(Rest(line, "COUNT"), count, 1, "") || count[0] < 0)
    Bad("COUNT line", line);
  // Each value takes at least two characters: a count beyond that is a damaged file.
  if (size_t(count[0]) > (text_.size() - at_) / 2 + 1) Bad("COUNT line", line);
  seriesCount = count[0];
  headerRead_ = true;
  return TRUE;
}

// Line breaks among the values carry no meaning; only the total counts. With a count of 0 the loop
// is skipped and END must come next. A non-null buffer must hold count doubles.
void DataPortable::SeriesLoadData(DATAVARIABLE* variable, double* buffer, long count) {
  values_.clear();
  next_ = 0;
  std::string line;
  while (long(values_.size()) < count) {
    if (!NextLine(line)) Bad("value", "end of file");
    const char* p = line.c_str();
    const char* end = p + line.size();
    while (p < end) {
      while (p < end && (*p == ' ' || *p == '\t')) ++p;
      const char* start = p;
      while (p < end && *p != ' ' && *p != '\t') ++p;
      if (start == p) break;
      double x;
      if (!TextToNumber(start, p, x)) Bad("real number", std::string(start, p));
      // Catches surplus values on the last line: with COUNT 7, a second line of three values fails
      // at its third.
      if (long(values_.size()) == count) Bad("END line", line);
      values_.push_back(x);
    }
  }
  if (!NextLine(line) || line != "END") Bad("END line", line);
  valuesRead_ = true;
  if (buffer != nullptr) std::memcpy(buffer, values_.data(), sizeof(double) * size_t(count));
}

// Hands out one by one the values SeriesLoadData kept, which also sets next_ back to the start.
LOGICAL DataPortable::NextColumn() {
  if (next_ >= values_.size()) return FALSE;
  numberValue = values_[next_++];
  return TRUE;
}

// A block does not state its length in bytes, so skipping parses it in full, and a bad value is an
// error here too. SeriesHeader must run first, as it sets seriesCount.
void DataPortable::SeriesSkip() {
  DATAVARIABLE ignored;
  if (!headerRead_) SeriesHeader(&ignored);
  if (!valuesRead_) SeriesLoadData(&ignored, nullptr, seriesCount);
}

void CopyPortable::WriteSeries(std::vector<CopiedSeries>& series, const SDATAINFO& layout) {
  std::string out;
  char line[256];
  std::vector<double> values;
  for (const CopiedSeries& s : series) {
    // Refills values for each series. For output entries 5 to 12, a calendar that can be moved
    // starts at entry 5 with 8 values; a panel calendar without a map stays put and gets 4 missing
    // values in front.
    const DATEINFO shifted = StoredCalendar(s, values);
    out += "SERIES ";
    out += s.variable.name[0] ? s.variable.name : s.info.name;
    out += '\n';
    std::snprintf(line, sizeof line, "CALENDAR %d %ld %d %ld %d %d:%d:%d %ld\n",
                  int(shifted.dateClass), long(shifted.periods), int(shifted.panelForm),
                  long(shifted.block), int(shifted.digits), int(shifted.startYear),
                  int(shifted.startPeriod), int(shifted.startDay), long(shifted.baseDay));
    out += line;
    for (int k = 0; k < s.variable.commentCount && k < kMaxComments; ++k)
      out += std::string("COMMENT ") + s.variable.comments[k] + "\n";
    // Counts the stored values, padding included, since the reader checks END against this number.
    std::snprintf(line, sizeof line, "COUNT %zu\n", values.size());
    out += line;
    for (size_t k = 0; k < values.size(); ++k) {
      AppendNumber(out, values[k]);
      // Seven values break after k = 4 and k = 6. An empty series writes no value line, which the
      // reader accepts.
      out += (k % 5 == 4 || k + 1 == values.size()) ? '\n' : ' ';
    }
    out += "END\n";
    Put(out);
    out.clear();
  }
}

void CopyPortableTable::Begin(long, long) { columns_.clear(); }

// Grows columns_ on demand, so column must not be negative, and a returned reference is good only
// until the next growth.
CopyPortableTable::Column& CopyPortableTable::At(long column) {
  if (column >= long(columns_.size())) columns_.resize(size_t(column + 1));
  return columns_[size_t(column)];
}

void CopyPortableTable::Header(long column, const char* text, int, long, const void*) {
  if (column >= 0) At(column).title = text != nullptr ? text : "";
}

void CopyPortableTable::InsertReal(long row, long column, double value, const char*) {
  if (column < 0) return;
  Column& c = At(column);
  // The first number handed in fixes where the series starts, so rows are expected from the top
  // down; End drops cells above it.
  if (c.firstRow < 0) c.firstRow = row;
  c.cells.emplace_back(row, value);
}

void CopyPortableTable::InsertInteger(long row, long column, long value, JSTATE, BOXSTATE) {
  InsertReal(row, column, double(value), nullptr);
}

// Leaves firstRow alone, so blanks cannot start a series, and a column of blanks alone is not
// written.
void CopyPortableTable::InsertBlank(long row, long column, BOXSTATE) {
  if (column >= 0) At(column).cells.emplace_back(row, missing);
}

void CopyPortableTable::End() {
  std::vector<CopiedSeries> series;
  for (size_t k = 0; k < columns_.size(); ++k) {
    const Column& c = columns_[k];
    if (c.firstRow < 0) continue;
    CopiedSeries s;
    long last = c.firstRow;
    for (const auto& [row, value] : c.cells) last = std::max(last, row);
    // Rows without a cell stay missing. Numbers in rows 2 and 4 and a blank in row 5 give firstRow
    // 2, last 5 and four values: number, missing, number, missing.
    s.values.assign(size_t(last - c.firstRow + 1), missing);
    for (const auto& [row, value] : c.cells) {
      if (row >= c.firstRow) s.values[size_t(row - c.firstRow)] = value;
    }
    // Numbered by table position, counting skipped columns: if column 0 holds only labels, an
    // untitled column 1 is C2.
    const std::string name = c.title.empty() ? "C" + std::to_string(k + 1) : c.title;
    CopyField(s.info.name, sizeof s.info.name, name.c_str());
    CopyField(s.variable.name, sizeof s.variable.name, name.c_str());
    // Starting at entry 1 makes StoredCalendar return the default calendar unchanged, with no
    // padding.
    s.info.outputStart = 1;
    s.info.outputEnd = int64_t(s.values.size());
    series.push_back(std::move(s));
  }
  columns_.clear();
  if (!series.empty()) WriteSeries(series, SDATAINFO());
}

}  // namespace zota
