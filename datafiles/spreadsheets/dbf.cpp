// Reading and writing dBASE tables. The header's counts are checked against the file's
// length before anything is sized from them. Numeric fields are written wide enough that
// every value reads back as the same double (the classic N(20,10) field would round them).
#include "datafiles/spreadsheets/dbf.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <set>

#include "base/messages.h"
#include "base/types.h"
#include "base/unit.h"
#include "datafiles/number_text.h"
#include "datafiles/spreadsheets/cell_grid.h"

namespace zota {

namespace {

constexpr size_t kHeader = 32;
constexpr size_t kDescriptor = 32;
constexpr int kNumberWidth = 24;
constexpr size_t kMaxCharacters = 254;

uint32_t U32(const char* p) {
  return uint32_t(uint8_t(p[0])) | uint32_t(uint8_t(p[1])) << 8 | uint32_t(uint8_t(p[2])) << 16 |
         uint32_t(uint8_t(p[3])) << 24;
}
uint16_t U16(const char* p) { return uint16_t(uint8_t(p[0]) | uint16_t(uint8_t(p[1])) << 8); }

[[noreturn]] void Damaged(const std::string& why) { error(msg::kDamagedFile, "DBF", why.c_str()); }

struct Field {
  std::string name;
  char type;
  size_t offset, length;
};

bool Blank(const char* p, size_t n) {
  for (size_t k = 0; k < n; ++k)
    if (p[k] != ' ' && p[k] != 0) return false;
  return true;
}

}  // namespace

void DataDBF::ImportBytes(const char* data, size_t size) {
  table.Clear();
  if (size < kHeader + 1) Damaged("shorter than its header");
  const uint8_t version = uint8_t(data[0]);
  const bool known = (version & 0x07) == 3 || version == 0x30 || version == 0x31 || version == 0x32 || version == 0xF5;
  if (!known) Damaged("not a dBASE table of a known version");
  const uint64_t records = U32(data + 4);
  const size_t headerLength = U16(data + 8), recordLength = U16(data + 10);
  if (headerLength < kHeader + 1 || headerLength > size) Damaged("bad header length");
  if (recordLength < 1) Damaged("bad record length");
  if (headerLength + records * recordLength > size) Damaged("the header claims more records than the file holds");
  std::vector<Field> fields;
  size_t offset = 1;  // after the deletion mark
  for (size_t at = kHeader; at + kDescriptor <= headerLength && data[at] != 0x0D; at += kDescriptor) {
    const char* d = data + at;
    Field f;
    f.name.assign(d, strnlen(d, 11));
    f.type = d[11];
    f.length = uint8_t(d[16]);
    if (f.type == 'C') f.length |= size_t(uint8_t(d[17])) << 8;  // long character fields
    f.offset = offset;
    offset += f.length;
    if (offset > recordLength) Damaged("fields wider than the record");
    fields.push_back(std::move(f));
  }
  if (fields.empty()) Damaged("no fields");
  CellGrid grid;
  for (size_t c = 0; c < fields.size(); ++c) grid.Add(0, long(c), table.Text(fields[c].name));
  long row = 1;
  for (uint64_t r = 0; r < records; ++r) {
    const char* record = data + headerLength + r * recordLength;
    if (record[0] == '*') continue;  // deleted
    for (size_t c = 0; c < fields.size(); ++c) {
      const Field& f = fields[c];
      const char* p = record + f.offset;
      double cell = DataTable::Blank();
      double number;
      switch (f.type) {
        case 'N':
        case 'F':
          if (Blank(p, f.length)) break;
          if (TextToNumber(p, p + f.length, number)) {
            cell = number;
          } else if (std::all_of(p, p + f.length, [](char ch) { return ch == '*' || ch == ' '; })) {
            cell = missing;  // an overflowed field
          } else {
            Damaged("a numeric field that is no number in record " + std::to_string(r + 1));
          }
          break;
        case 'L':
          if (std::strchr("TtYy", *p) != nullptr && *p) cell = 1;
          else if (std::strchr("FfNn", *p) != nullptr && *p) cell = 0;
          else if (*p == '?') cell = missing;
          break;
        case 'D':
          if (!Blank(p, f.length) && f.length == 8) {
            char date[11] = {p[0], p[1], p[2], p[3], '-', p[4], p[5], '-', p[6], p[7], 0};
            cell = table.Text(date);
          }
          break;
        case 'I':
          if (f.length == 4) cell = double(int32_t(U32(p)));
          break;
        case 'B':
          if (f.length == 8) std::memcpy(&cell, p, 8);
          break;
        case 'C': {
          size_t n = f.length;
          while (n > 0 && (p[n - 1] == ' ' || p[n - 1] == 0)) --n;
          size_t s = 0;
          while (s < n && p[s] == ' ') ++s;
          if (s == n) break;
          if (TextToNumber(p + s, p + n, number)) {
            cell = number;
          } else {
            cell = table.Text(std::string(p, n));
          }
          break;
        }
        default:
          break;  // memo and other fields hold no series data
      }
      if (!grid.Add(row, long(c), cell)) Damaged("more cells than a table holds");
    }
    ++row;
  }
  if (!grid.Fill(table)) Damaged("more cells than a table holds");
}

void DataDBF::ImportToTable() {
  if (unit == nullptr) error(msg::kNoUnitNamed, "");
  const std::string bytes = ReadAllBytes(unit);
  ImportBytes(bytes.data(), bytes.size());
}

namespace {

// What each written column holds, measured from its cells.
struct DbfColumns {
  std::vector<bool> numeric;
  std::vector<size_t> width;
  std::vector<int> decimals, wholeDigits;
  std::vector<std::string> names;
  explicit DbfColumns(long columns)
      : numeric(size_t(columns), true), width(size_t(columns), 1), decimals(size_t(columns), 0),
        wholeDigits(size_t(columns), 1), names(size_t(columns)) {}
};

// The first row names the fields only when it is all text: a table without titles keeps
// every row and gets F1, F2, ...
long FirstRecord(const std::vector<SheetCell>& cells) {
  bool titled = false;
  for (const SheetCell& cell : cells) {
    if (cell.row != 0) break;
    titled = cell.text && !cell.missing;
    if (!titled) break;
  }
  return titled ? 1 : 0;
}

// Each column is numeric unless a cell below its name holds text other than NA.
void MeasureColumns(const std::vector<SheetCell>& cells, long firstRecord, DbfColumns& cols) {
  char number[kNumberTextSize];
  for (const SheetCell& cell : cells) {
    const size_t c = size_t(cell.column);
    if (cell.row < firstRecord) {
      cols.names[c] = cell.chars;
      continue;
    }
    if (cell.text) {
      if (!cell.missing) cols.numeric[c] = false;
      cols.width[c] = std::max(cols.width[c], cell.chars.size());
      continue;
    }
    // The decimals of the shortest exact form written without an exponent: readers take
    // an N field as fixed-point text.
    const size_t n = NumberToText(cell.number, number);
    const char* e = static_cast<const char*>(std::memchr(number, 'e', n));
    const char* end = e != nullptr ? e : number + n;
    const char* point = static_cast<const char*>(std::memchr(number, '.', size_t(end - number)));
    int places = point != nullptr ? int(end - point - 1) : 0;
    if (e != nullptr) places -= std::atoi(e + 1);
    cols.decimals[c] = std::max(cols.decimals[c], places);
    const double magnitude = std::fabs(cell.number);
    if (magnitude >= 10 && std::isfinite(magnitude))
      cols.wholeDigits[c] = std::max(cols.wholeDigits[c], std::min(kNumberWidth, int(std::floor(std::log10(magnitude))) + 1));
  }
}

// Names: letters, digits and underscores, at most 10, unique.
std::string FieldName(const std::string& title, long c, std::set<std::string>& used) {
  std::string name;
  for (char ch : title) {
    if (name.size() == 10) break;
    name += std::isalnum(uint8_t(ch)) ? ch : '_';
  }
  if (name.empty()) name = "F" + std::to_string(c + 1);
  for (int k = 2; used.count(name); ++k) {
    const std::string suffix = std::to_string(k);
    name = name.substr(0, std::min(name.size(), 10 - suffix.size())) + suffix;
  }
  used.insert(name);
  return name;
}

// The 32-byte header: version, today's date, counts and lengths.
std::string HeaderBytes(uint64_t records, size_t headerLength, size_t recordLength) {
  std::string header(kHeader, '\0');
  const std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  header[0] = 0x03;
  header[1] = char(today.tm_year % 100);
  header[2] = char(today.tm_mon + 1);
  header[3] = char(today.tm_mday);
  for (int k = 0; k < 4; ++k) header[size_t(4 + k)] = char((records >> (8 * k)) & 0xFF);
  header[8] = char(headerLength & 0xFF);
  header[9] = char(headerLength >> 8);
  header[10] = char(recordLength & 0xFF);
  header[11] = char(recordLength >> 8);
  return header;
}

// A number right-aligned in fixed point. An exponent would be read as another number
// elsewhere: a value the field cannot hold in fixed point to 15 digits (too wide, or too
// small beside the column's largest) is refused rather than rounded away.
void NumericField(std::string& field, size_t w, int decimals, double value) {
  char number[kNumberTextSize];
  const int n = std::snprintf(number, sizeof number, "%.*f", decimals, value);
  const double back = n > 0 ? std::strtod(number, nullptr) : 0;
  if (n < 0 || size_t(n) > w || !std::isfinite(value) ||
      std::fabs(back - value) > 1e-15 * std::fabs(value)) {
    NumberToText(value, number);
    error(msg::kFormatLimitExceeded, "DBF",
          (std::string("numbers of ") + std::to_string(kNumberWidth) +
           " characters in fixed-point form, not " + number).c_str());
  }
  field.replace(w - size_t(n), size_t(n), number, size_t(n));
}

// One cell's field in its column's form.
void CellField(std::string& field, const SheetCell& cell, const DbfColumns& cols, size_t c) {
  const size_t w = cols.width[c];
  if (!cols.numeric[c]) {
    if (cell.text) {
      field.replace(0, cell.chars.size(), cell.chars);
    } else {
      char number[kNumberTextSize];
      const size_t n = NumberToText(cell.number, number);
      if (n <= w) field.replace(0, n, number, n);
    }
  } else if (cell.text) {  // NA
    field.replace(w - 2, 2, "NA");
  } else {
    NumericField(field, w, cols.decimals[c], cell.number);
  }
}

}  // namespace

void CopyDBF::Emit(const std::vector<SheetCell>& cells, long rows, long columns) {
  DbfColumns cols(columns);
  const long firstRecord = FirstRecord(cells);
  MeasureColumns(cells, firstRecord, cols);
  std::set<std::string> used;
  std::string descriptors;
  size_t recordLength = 1;
  for (long c = 0; c < columns; ++c) {
    const size_t i = size_t(c);
    const std::string name = FieldName(cols.names[i], c, used);
    std::string d(kDescriptor, '\0');
    std::memcpy(&d[0], name.data(), name.size());
    if (cols.numeric[i]) {
      d[11] = 'N';
      cols.width[i] = kNumberWidth;
      // As many decimals as the widest whole part leaves room for (a sign and a point).
      cols.decimals[i] = std::max(0, std::min(cols.decimals[i], kNumberWidth - 2 - cols.wholeDigits[i]));
      d[17] = char(cols.decimals[i]);
    } else {
      if (cols.width[i] > kMaxCharacters) Failed("a text longer than 254 characters");
      d[11] = 'C';
    }
    d[16] = char(cols.width[i]);
    recordLength += cols.width[i];
    descriptors += d;
  }
  if (recordLength > 0xFFFF) Failed("records wider than the format allows");
  const uint64_t records = rows > firstRecord ? uint64_t(rows - firstRecord) : 0;
  const size_t headerLength = kHeader + descriptors.size() + 1;
  std::string out = HeaderBytes(records, headerLength, recordLength) + descriptors + "\r";
  size_t next = 0;
  while (next < cells.size() && cells[next].row < firstRecord) ++next;
  std::string field;
  for (long row = firstRecord; row < rows; ++row) {
    out += ' ';
    for (long c = 0; c < columns; ++c) {
      field.assign(cols.width[size_t(c)], ' ');
      if (next < cells.size() && cells[next].row == row && cells[next].column == c)
        CellField(field, cells[next++], cols, size_t(c));
      out += field;
    }
    if (out.size() > (size_t(1) << 16)) {
      Put(out);
      out.clear();
    }
  }
  out += '\x1A';
  Put(out);
}

}  // namespace zota
