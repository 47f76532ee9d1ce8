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

// A field's cell: a number, a missing value, a blank, or text.
double FieldCell(DataTable& table, const char* first, const char* last) {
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
  return table.Text(std::string(first, last));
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
        cell = FieldCell(table_, first, p_);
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
    if (table_.rows > 0 && field > table_.columns) return Ragged(field);
    table_.cells.push_back(cell);
    return true;
  }

  void Finish(long fields) {
    if (table_.rows == 0) table_.columns = fields;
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
};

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
  std::vector<DataTable> parts(pieces);
  std::vector<char> failed(pieces, 0);
  std::vector<std::thread> workers;
  for (unsigned k = 0; k < pieces; ++k) {
    workers.emplace_back([&, k] {
      try {
        parts[k].cells.reserve(size_t(cuts[k + 1] - cuts[k]) / 8);
        Scanner scanner(cuts[k], cuts[k + 1], mode, parts[k], true);
        scanner.Run();
        failed[k] = scanner.failed;
      } catch (...) {
        failed[k] = 1;
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
  long columns = -1, rows = 0;
  size_t cells = 0;
  for (unsigned k = 0; k < pieces; ++k) {
    if (failed[k]) return false;
    if (parts[k].rows == 0) continue;
    if (columns >= 0 && parts[k].columns != columns) return false;
    columns = parts[k].columns;
    rows += parts[k].rows;
    cells += parts[k].cells.size();
  }
  table.Clear();
  table.columns = columns < 0 ? 0 : columns;
  table.rows = rows;
  table.cells.resize(cells);
  size_t at = 0;
  for (DataTable& part : parts) {
    const uint64_t shift = table.texts.size();
    for (size_t k = 0; k < part.cells.size(); ++k) {
      double cell = part.cells[k];
      if (shift != 0 && DataTable::IsText(cell)) cell = std::bit_cast<double>(std::bit_cast<uint64_t>(cell) + shift);
      table.cells[at + k] = cell;
    }
    at += part.cells.size();
    for (std::string& text : part.texts) table.texts.push_back(std::move(text));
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
  std::string bytes;
  try {
    bytes = ReadAllBytes(unit);
  } catch (const std::bad_alloc&) {
    error(1504, double(unit->Resolved()->device->Length()));
  }
  ImportBytes(bytes.data(), bytes.size());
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
