// Reading and writing DIF. Lines may end in LF or CR LF; strings are quoted with doubled
// quotes inside. Every cell, of whatever kind, takes the next column of its row.
#include "datafiles/spreadsheets/dif.h"

#include <charconv>
#include <cstring>
#include <string_view>

#include "base/messages.h"
#include "base/types.h"
#include "base/unit.h"
#include "datafiles/number_text.h"
#include "datafiles/spreadsheets/cell_grid.h"

namespace zota {

namespace {

class Lines {
 public:
  Lines(const char* data, size_t size) : p_(data), end_(data + size) {}
  bool Next(std::string_view& line) {
    if (p_ >= end_) return false;
    const char* start = p_;
    while (p_ < end_ && *p_ != '\n') ++p_;
    const char* stop = p_;
    if (p_ < end_) ++p_;
    if (stop > start && stop[-1] == '\r') --stop;
    line = std::string_view(start, size_t(stop - start));
    ++number_;
    return true;
  }
  long Number() const { return number_; }

 private:
  const char* p_;
  const char* end_;
  long number_ = 0;
};

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::string Unquote(std::string_view s) {
  s = Trim(s);
  if (s.size() < 2 || s.front() != '"' || s.back() != '"') return std::string(s);
  std::string out;
  for (size_t k = 1; k + 1 < s.size(); ++k) {
    out += s[k];
    if (s[k] == '"' && k + 2 < s.size() && s[k + 1] == '"') ++k;
  }
  return out;
}

[[noreturn]] void Damaged(const char* why, long line) {
  const std::string text = std::string(why) + " at line " + std::to_string(line);
  error(msg::kDamagedFile, "DIF", text.c_str());
}

}  // namespace

void DataDIF::ImportBytes(const char* data, size_t size) {
  table.Clear();
  Lines lines(data, size);
  std::string_view topic, numbers, text;
  // The header: topic, "vector,value", string, until DATA.
  for (;;) {
    if (!lines.Next(topic)) Damaged("no DATA topic", lines.Number());
    if (!lines.Next(numbers) || !lines.Next(text)) Damaged("a header item is cut short", lines.Number());
    if (Trim(topic) == "DATA") break;
  }
  CellGrid grid;
  long row = -1, column = 0;
  for (;;) {
    if (!lines.Next(numbers)) Damaged("no EOD", lines.Number());
    if (!lines.Next(text)) Damaged("a cell is cut short", lines.Number());
    numbers = Trim(numbers);
    const size_t comma = numbers.find(',');
    if (comma == std::string_view::npos) Damaged("a cell without its kind and value", lines.Number());
    int kind = 0;
    const auto parsed = std::from_chars(numbers.data(), numbers.data() + comma, kind);
    if (parsed.ec != std::errc() || parsed.ptr != numbers.data() + comma) Damaged("a bad cell kind", lines.Number());
    const std::string_view indicator = Trim(text);
    double cell = DataTable::Blank();
    if (kind == -1) {
      if (indicator == "BOT") {
        ++row;
        column = 0;
        continue;
      }
      if (indicator == "EOD") break;
      Damaged("an unknown special cell", lines.Number());
    }
    if (row < 0) Damaged("a cell before the first BOT", lines.Number());
    if (kind == 0) {
      const std::string_view value = Trim(numbers.substr(comma + 1));
      if (indicator == "V" || indicator == "TRUE" || indicator == "FALSE") {
        double number;
        if (!TextToNumber(value.data(), value.data() + value.size(), number))
          Damaged("a bad number", lines.Number());
        cell = number;
      } else if (indicator == "NA" || indicator == "ERROR") {
        cell = missing;
      } else {
        Damaged("an unknown number indicator", lines.Number());
      }
    } else if (kind == 1) {
      std::string s = Unquote(text);
      if (!s.empty()) cell = table.Text(std::move(s));
    } else {
      Damaged("an unknown cell kind", lines.Number());
    }
    if (!grid.Add(row, column++, cell)) Damaged("more cells than a table holds", lines.Number());
  }
  if (!grid.Fill(table)) Damaged("more cells than a table holds", lines.Number());
}

void DataDIF::ImportToTable() {
  if (unit == nullptr) error(msg::kNoUnitNamed, "");
  const std::string bytes = ReadAllBytes(unit);
  ImportBytes(bytes.data(), bytes.size());
}

void CopyDIF::Emit(const std::vector<SheetCell>& cells, long rows, long columns) {
  std::string out = "TABLE\n0,1\n\"\"\nVECTORS\n0," + std::to_string(columns) + "\n\"\"\nTUPLES\n0," +
                    std::to_string(rows) + "\n\"\"\nDATA\n0,0\n\"\"\n";
  char number[kNumberTextSize];
  size_t next = 0;
  for (long row = 0; row < rows; ++row) {
    out += "-1,0\nBOT\n";
    for (long column = 0; column < columns; ++column) {
      if (next < cells.size() && cells[next].row == row && cells[next].column == column) {
        const SheetCell& cell = cells[next++];
        if (cell.missing) {
          out += "0,0\nNA\n";  // a number not available, so the column stays numeric
        } else if (cell.text) {
          out += "1,0\n\"";
          for (char c : cell.chars) {
            if (c == '\n' || c == '\r') c = ' ';  // a cell's text is one line
            if (c == '"') out += '"';
            out += c;
          }
          out += "\"\n";
        } else {
          out += "0,";
          out.append(number, NumberToText(cell.number, number));
          out += "\nV\n";
        }
      } else {
        out += "1,0\n\"\"\n";
      }
    }
    if (out.size() > (size_t(1) << 16)) {
      Put(out);
      out.clear();
    }
  }
  out += "-1,0\nEOD\n";
  Put(out);
}

}  // namespace zota
