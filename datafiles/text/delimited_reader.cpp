// The text-table scanner. The whole resource is taken from the unit's device in large
// blocks and cut in place: numbers are converted straight from the bytes, and only text
// cells are copied, so a file of millions of numbers costs one pass.
#include "datafiles/text/delimited_reader.h"

#include <charconv>
#include <cstring>
#include <new>
#include <string>

#include "base/messages.h"
#include "base/unit.h"
#include "datafiles/number_text.h"

namespace zota {

namespace {

bool IsBlankByte(char c) { return c == ' ' || c == '\t'; }

// A field's cell: a number, a missing value, a blank, or text.
double FieldCell(DataTable& table, const char* first, const char* last, bool quoted,
                 const std::string& unquoted) {
  if (quoted) return table.Text(unquoted);
  // The common case first: a plain number with no blanks around it.
  double value;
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

class Scanner {
 public:
  Scanner(const char* data, size_t size, DataPRN::BREAKS mode, DataTable& table)
      : p_(data), end_(data + size), mode_(mode), table_(table) {}

  void SkipLines(long count) {
    for (long k = 0; k < count && p_ < end_; ++k) {
      while (p_ < end_ && *p_ != '\n' && *p_ != '\r') ++p_;
      EndLine();
    }
  }

  void Run() {
    while (p_ < end_) {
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

  bool IsBreak(char c) const {
    if (mode_ == DataPRN::kTab) return c == '\t';
    if (mode_ == DataPRN::kComma) return c == ',';
    return c == ',' || IsBlankByte(c);
  }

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
    while (p_ < end_ && !IsBreak(*p_) && !AtLineEnd()) ++p_;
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
        cell = FieldCell(table_, nullptr, nullptr, true, text_);
      } else {
        const char* first = p_;
        while (p_ < end_ && !IsBreak(*p_) && !AtLineEnd()) ++p_;
        cell = FieldCell(table_, first, p_, false, text_);
      }
      Store(cell, ++fields);
      more = NextBreak();
    }
    Finish(fields);
    EndLine();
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

  void Store(double cell, long field) {
    if (table_.rows > 0 && field > table_.columns) Ragged(field);
    table_.cells.push_back(cell);
  }

  void Finish(long fields) {
    if (table_.rows == 0) table_.columns = fields;
    else if (fields != table_.columns) Ragged(fields);
    ++table_.rows;
  }

  [[noreturn]] void Ragged(long fields) {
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
  DataTable& table_;
  std::string text_;
  long line_ = 1;
};

}  // namespace

void DataPRN::ImportBytes(const char* data, size_t size) {
  if (size >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0) {
    data += 3;
    size -= 3;
  }
  table.Clear();
  try {
    table.cells.reserve(size / 8);
    Scanner scanner(data, size, breaks_, table);
    scanner.SkipLines(skipLines);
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
