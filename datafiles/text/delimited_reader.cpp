// The text-table scanner. The whole resource is taken from the unit's device in large
// blocks and cut in place: numbers are converted straight from the bytes, and only text
// cells are copied. A large file without quotes is cut at line ends into pieces that are
// scanned in parallel and joined in order; anything a piece cannot settle alone (a ragged
// row, a quote) sends the whole file through one scan, which also words the message.
#include "datafiles/text/delimited_reader.h"

#include <bit>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <thread>

#include "base/messages.h"
#include "base/unit.h"
#include "datafiles/number_text.h"

namespace zota {

namespace {

bool IsBlankByte(char c) { return c == ' ' || c == '\t'; }

// Powers of ten that are exact doubles.
constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The common plain decimal ([-]digits[.digits], at most 15 digits): the digits as an
// integer are exact, and one division by an exact power of ten is correctly rounded
// (Clinger's fast path), so the result is the same double from_chars gives.
bool PlainDecimal(const char* p, const char* last, double& value) {
  const bool negative = p < last && *p == '-';
  if (negative) ++p;
  uint64_t digits = 0;
  int count = 0, decimals = 0;
  bool point = false;
  if (p == last) return false;
  for (; p < last; ++p) {
    const char c = *p;
    if (c >= '0' && c <= '9') {
      digits = digits * 10 + uint64_t(c - '0');
      if (++count > 15) return false;
      if (point) ++decimals;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  if (count == 0) return false;
  value = double(digits) / kExactPowers[decimals];
  if (negative) value = -value;
  return true;
}

// A field's cell: a number, a missing value, a blank, or text. Blanks around a number or
// a missing-value mark do not count; a text keeps them where they belong to the field
// (comma- and tab-separated files).
double FieldCell(DataTable& table, const char* first, const char* last, bool keepBlanks) {
  const char* const whole = first;
  const char* const wholeEnd = last;
  double value;
  if (PlainDecimal(first, last, value)) return value;
  if (first < last) {
    const char* start = *first == '+' ? first + 1 : first;
    const auto result = std::from_chars(start, last, value);
    if (result.ec == std::errc() && result.ptr == last && start < last) return value;
  }
  while (first < last && IsBlankByte(*first)) ++first;
  while (last > first && IsBlankByte(last[-1])) --last;
  if (first == last) return DataTable::Blank();
  if (TextToNumber(first, last, value)) return value;
  return keepBlanks ? table.Text(std::string(whole, wholeEnd)) : table.Text(std::string(first, last));
}

// Bytes that end an unquoted field, by break mode.
struct BreakTable {
  bool stops[3][256] = {};
  BreakTable() {
    for (int mode = 0; mode < 3; ++mode) {
      stops[mode]['\n'] = stops[mode]['\r'] = true;
    }
    stops[DataPRN::kCommaOrBlank][','] = stops[DataPRN::kCommaOrBlank][' '] = true;
    stops[DataPRN::kCommaOrBlank]['\t'] = true;
    stops[DataPRN::kComma][','] = true;
    stops[DataPRN::kTab]['\t'] = true;
  }
};
const BreakTable kBreaks;

class Scanner {
 public:
  Scanner(const char* data, const char* end, DataPRN::BREAKS mode, DataTable& table, bool quiet)
      : p_(data), end_(end), mode_(mode), stops_(kBreaks.stops[mode]), table_(table), quiet_(quiet) {}

  bool failed = false;  // quiet scans: a row this scan cannot settle

  // Cells go to a slice of a table sized beforehand, rows of a known width.
  void IntoSlice(double* slice, size_t capacity, long columns) {
    slice_ = slice;
    sliceCapacity_ = capacity;
    table_.columns = columns;
  }
  size_t SliceUsed() const { return sliceUsed_; }

  const char* SkipLines(long count) {
    for (long k = 0; k < count && p_ < end_; ++k) {
      while (p_ < end_ && *p_ != '\n' && *p_ != '\r') ++p_;
      EndLine();
    }
    return p_;
  }

  void Run() {
    while (p_ < end_ && !failed) {
      if (AtLineEnd()) {  // blank lines hold no row
        EndLine();
        continue;
      }
      ReadRow();
    }
  }

 private:
  bool AtLineEnd() const { return *p_ == '\n' || *p_ == '\r'; }

  void EndLine() {
    if (p_ < end_ && *p_ == '\r') ++p_;
    if (p_ < end_ && *p_ == '\n') ++p_;
    ++line_;
  }

  bool IsBreak(char c) const { return c != '\n' && c != '\r' && stops_[static_cast<unsigned char>(c)]; }

  // One quoted field from its opening quote; p_ ends after the closing quote.
  void QuotedField(char quote) {
    ++p_;
    text_.clear();
    for (;;) {
      const char* run = p_;
      while (p_ < end_ && *p_ != quote) ++p_;
      text_.append(run, p_);
      if (p_ == end_) break;  // an unclosed quote runs to the end: the text is kept
      ++p_;
      if (p_ < end_ && *p_ == quote) {
        text_ += quote;
        ++p_;
        continue;
      }
      break;
    }
    // Anything after the closing quote up to the break belongs to the field.
    const char* rest = p_;
    while (p_ < end_ && !stops_[static_cast<unsigned char>(*p_)]) ++p_;
    text_.append(rest, p_);
    while (!text_.empty() && IsBlankByte(text_.back()) && mode_ != DataPRN::kTab) text_.pop_back();
  }

  void ReadRow() {
    long fields = 0;
    bool more = true;
    if (mode_ == DataPRN::kCommaOrBlank) SkipBlanks();
    while (more) {
      double cell;
      const bool quoted = p_ < end_ && (*p_ == '"' || (mode_ == DataPRN::kCommaOrBlank && *p_ == '\''));
      if (quoted) {
        QuotedField(*p_);
        cell = table_.Text(text_);
      } else if (!FusedDecimal(cell)) {
        const char* first = p_;
        while (p_ < end_ && !stops_[static_cast<unsigned char>(*p_)]) ++p_;
        cell = FieldCell(table_, first, p_, mode_ != DataPRN::kCommaOrBlank);
      }
      if (!Store(cell, ++fields)) return;
      more = NextBreak();
    }
    Finish(fields);
    EndLine();
  }

  // A plain decimal read while the field is found, saving a second pass over its bytes;
  // false (p_ unmoved) for any other field.
  bool FusedDecimal(double& value) {
    const char* p = p_;
    const bool negative = p < end_ && *p == '-';
    if (negative) ++p;
    uint64_t digits = 0;
    int count = 0, decimals = 0;
    bool point = false;
    for (; p < end_; ++p) {
      const unsigned digit = unsigned(static_cast<unsigned char>(*p)) - '0';
      if (digit < 10) {
        digits = digits * 10 + digit;
        if (++count > 15) return false;
        decimals += point;
      } else if (*p == '.' && !point) {
        point = true;
      } else {
        break;
      }
    }
    if (count == 0 || (p < end_ && !stops_[static_cast<unsigned char>(*p)])) return false;
    value = double(digits) / kExactPowers[decimals];
    if (negative) value = -value;
    p_ = p;
    return true;
  }

  void SkipBlanks() {
    while (p_ < end_ && IsBlankByte(*p_)) ++p_;
  }

  // Passes the break after a field; false at the line's end. In blank-or-comma mode a run
  // of blanks with at most one comma is one break, and blanks before the line end are none.
  bool NextBreak() {
    if (p_ >= end_ || AtLineEnd()) return false;
    if (mode_ != DataPRN::kCommaOrBlank) {
      ++p_;
      return true;
    }
    SkipBlanks();
    if (p_ < end_ && *p_ == ',') {
      ++p_;
      SkipBlanks();
      return true;
    }
    return p_ < end_ && !AtLineEnd();
  }

  bool Store(double cell, long field) {
    if ((table_.rows > 0 || slice_ != nullptr) && field > table_.columns) return Ragged(field);
    if (slice_ == nullptr) {
      table_.cells.push_back(cell);
    } else if (sliceUsed_ < sliceCapacity_) {
      slice_[sliceUsed_++] = cell;
    } else {
      failed = true;
      return false;
    }
    return true;
  }

  void Finish(long fields) {
    if (table_.rows == 0 && slice_ == nullptr) table_.columns = fields;
    else if (fields != table_.columns) Ragged(fields);
    if (!failed) ++table_.rows;
  }

  bool Ragged(long fields) {
    failed = true;
    if (quiet_) return false;
    char wanted[48], found[64];
    std::snprintf(wanted, sizeof wanted, "row of %ld fields", table_.columns);
    std::snprintf(found, sizeof found, "%ld or more fields on line %ld", fields, line_);
    if (fields < table_.columns)
      std::snprintf(found, sizeof found, "%ld fields on line %ld", fields, line_);
    error(1840, wanted, found);
  }

  const char* p_;
  const char* end_;
  DataPRN::BREAKS mode_;
  const bool* stops_;
  DataTable& table_;
  bool quiet_;
  std::string text_;
  long line_ = 1;
  double* slice_ = nullptr;
  size_t sliceCapacity_ = 0, sliceUsed_ = 0;
};

// Lines with something on them in [first, end), or -1 when a carriage return stands
// anywhere but before a line feed (old line ends this count cannot follow).
long CountRows(const char* first, const char* end) {
  long rows = 0;
  while (first < end) {
    const void* found = std::memchr(first, '\n', size_t(end - first));
    const char* stop = found != nullptr ? static_cast<const char*>(found) : end;
    const char* text = stop;
    if (text > first && text[-1] == '\r') --text;
    if (std::memchr(first, '\r', size_t(text - first)) != nullptr) return -1;
    if (text > first) ++rows;
    first = stop + 1;
  }
  return rows;
}

// Below this a file is scanned in one piece: threads would cost more than they save.
constexpr size_t kParallelBytes = size_t(8) << 20;

// Scans [data, end) in pieces on several threads; false when a piece met something only a
// whole scan can settle.
bool ScanInPieces(const char* data, const char* end, DataPRN::BREAKS mode, DataTable& table) {
  const size_t size = size_t(end - data);
  unsigned pieces = std::thread::hardware_concurrency();
  if (pieces > 8) pieces = 8;
  if (pieces < 2 || size < kParallelBytes) return false;
  // Quotes may hide line ends, so a file with any is never cut.
  if (std::memchr(data, '"', size) != nullptr) return false;
  if (mode == DataPRN::kCommaOrBlank && std::memchr(data, '\'', size) != nullptr) return false;
  std::vector<const char*> cuts = {data};
  for (unsigned k = 1; k < pieces; ++k) {
    const char* at = data + size * k / pieces;
    if (at < cuts.back()) at = cuts.back();
    const void* newline = std::memchr(at, '\n', size_t(end - at));
    cuts.push_back(newline != nullptr ? static_cast<const char*>(newline) + 1 : end);
  }
  cuts.push_back(end);
  // The width of the rows, from the first one.
  long columns = 0;
  {
    DataTable first;
    const void* newline = std::memchr(data, '\n', size);
    Scanner scanner(data, newline != nullptr ? static_cast<const char*>(newline) : end, mode, first, true);
    scanner.Run();
    if (scanner.failed || first.rows != 1) return false;
    columns = first.columns;
  }
  // Each piece's rows are counted first, so the table is sized once and every piece fills
  // its own slice of it: no piece is copied afterwards.
  std::vector<long> rows(pieces, 0);
  {
    std::vector<std::thread> counters;
    for (unsigned k = 0; k < pieces; ++k)
      counters.emplace_back([&, k] { rows[k] = CountRows(cuts[k], cuts[k + 1]); });
    for (std::thread& counter : counters) counter.join();
  }
  long total = 0;
  for (long r : rows) {
    if (r < 0) return false;
    total += r;
  }
  table.Clear();
  table.columns = columns;
  table.rows = total;
  table.cells.resize(size_t(total) * size_t(columns));
  std::vector<DataTable> texts(pieces);
  std::vector<char> failed(pieces, 0);
  std::vector<std::thread> workers;
  size_t offset = 0;
  for (unsigned k = 0; k < pieces; ++k) {
    const size_t capacity = size_t(rows[k]) * size_t(columns);
    double* slice = table.cells.data() + offset;
    offset += capacity;
    workers.emplace_back([&, k, slice, capacity] {
      try {
        Scanner scanner(cuts[k], cuts[k + 1], mode, texts[k], true);
        scanner.IntoSlice(slice, capacity, columns);
        scanner.Run();
        failed[k] = scanner.failed || scanner.SliceUsed() != capacity;
      } catch (...) {
        failed[k] = 1;
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
  for (char f : failed) {
    if (f) return false;
  }
  // Text cells name their piece's own list: renumber them into the table's.
  offset = 0;
  for (unsigned k = 0; k < pieces; ++k) {
    const size_t capacity = size_t(rows[k]) * size_t(columns);
    const uint64_t shift = table.texts.size();
    if (!texts[k].texts.empty() && shift != 0) {
      for (size_t c = offset; c < offset + capacity; ++c) {
        if (DataTable::IsText(table.cells[c]))
          table.cells[c] = std::bit_cast<double>(std::bit_cast<uint64_t>(table.cells[c]) + shift);
      }
    }
    for (std::string& text : texts[k].texts) table.texts.push_back(std::move(text));
    offset += capacity;
  }
  return true;
}

}  // namespace

void DataPRN::ImportBytes(const char* data, size_t size) {
  if (size >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0) {
    data += 3;
    size -= 3;
  }
  table.Clear();
  try {
    Scanner skipper(data, data + size, breaks_, table, true);
    const char* start = skipper.SkipLines(skipLines);
    // The box counts the file's lines; the table starts after the skipped ones.
    if (skipLines > 0) {
      top = std::max(0L, top - skipLines);
      if (bottom != kOpenBound) bottom = std::max(-1L, bottom - skipLines);
    }
    if (ScanInPieces(start, data + size, breaks_, table)) return;
    table.Clear();
    table.cells.reserve(size / 8);
    Scanner scanner(start, data + size, breaks_, table, false);
    scanner.Run();
  } catch (const std::bad_alloc&) {
    table.Clear();
    error(1504, double(size));
  }
}

void DataPRN::ImportToTable() {
  if (unit == nullptr) error(1804, "");
  UNITDEVICE* device = unit->Resolved()->device;
  const long length = device->Length() - device->Tell();
  try {
    if (length <= 0) {
      const std::string bytes = ReadAllBytes(unit);
      ImportBytes(bytes.data(), bytes.size());
      return;
    }
    // A resource of known length is read into storage that is not cleared first: the
    // read fills it, and clearing a hundred megabytes costs as much as reading them.
    std::unique_ptr<char[]> bytes(new char[size_t(length)]);
    size_t held = 0;
    while (held < size_t(length)) {
      const size_t got = device->Read(bytes.get() + held, 1, size_t(length) - held);
      if (got == 0) break;
      held += got;
    }
    const std::string rest = ReadAllBytes(unit);  // a resource that grew meanwhile
    if (rest.empty()) {
      ImportBytes(bytes.get(), held);
      return;
    }
    std::string whole(bytes.get(), held);
    bytes.reset();
    whole += rest;
    ImportBytes(whole.data(), whole.size());
  } catch (const std::bad_alloc&) {
    error(1504, double(length));
  }
}

const char* DataPRN::OptionName() {
  return breaks_ == kComma ? "CSV" : breaks_ == kTab ? "TSD" : "PRN";
}

const char* DataPRN::LongName() {
  return breaks_ == kComma ? "Comma-separated values"
         : breaks_ == kTab ? "Tab-separated values"
                           : "Text table (PRN)";
}

}  // namespace zota
