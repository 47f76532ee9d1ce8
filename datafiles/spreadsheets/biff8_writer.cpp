// The binary workbook writer: the least a workbook needs to open elsewhere (header records,
// fonts, the sixteen standard cell formats, one sheet entry, the shared strings), then the
// sheet's cells as NUMBER and LABELSST records, in row order.
#include "datafiles/spreadsheets/biff8_writer.h"

#include <algorithm>
#include <cstring>

#include "base/messages.h"
#include "base/types.h"
#include "datafiles/spreadsheets/ole2_file.h"

namespace zota {

namespace {

constexpr long kMaxRows = 65536;
constexpr long kMaxColumns = 256;
constexpr size_t kMaxRecordData = 8224;
constexpr size_t kMaxTextUnits = 32767;  // the longest text a cell holds
constexpr uint16_t kCellFormat = 15;     // the first cell format after the fifteen styles
constexpr uint8_t kErrorNotAvailable = 0x2A;  // #N/A in an error cell

void Half(std::string& out, uint16_t v) {
  out += char(v & 0xFF);
  out += char(v >> 8);
}
void Word(std::string& out, uint32_t v) {
  Half(out, uint16_t(v & 0xFFFF));
  Half(out, uint16_t(v >> 16));
}
void Record(std::string& out, uint16_t type, const std::string& data) {
  Half(out, type);
  Half(out, uint16_t(data.size()));
  out += data;
}

// UTF-16 code units of a UTF-8 text; a byte that is not UTF-8 is taken as Latin-1.
std::vector<uint16_t> Units(const std::string& text) {
  std::vector<uint16_t> out;
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    uint32_t c = s[i];
    size_t len = 1;
    if (c >= 0xC0 && c < 0xE0 && i + 1 < n && (s[i + 1] & 0xC0) == 0x80) {
      c = (c & 0x1F) << 6 | (s[i + 1] & 0x3F);
      len = 2;
    } else if (c >= 0xE0 && c < 0xF0 && i + 2 < n && (s[i + 1] & 0xC0) == 0x80 && (s[i + 2] & 0xC0) == 0x80) {
      c = (c & 0x0F) << 12 | (s[i + 1] & 0x3F) << 6 | (s[i + 2] & 0x3F);
      len = 3;
    } else if (c >= 0xF0 && c < 0xF8 && i + 3 < n && (s[i + 1] & 0xC0) == 0x80 &&
               (s[i + 2] & 0xC0) == 0x80 && (s[i + 3] & 0xC0) == 0x80) {
      c = (c & 0x07) << 18 | (s[i + 1] & 0x3F) << 12 | (s[i + 2] & 0x3F) << 6 | (s[i + 3] & 0x3F);
      len = 4;
    }
    i += len;
    if (c >= 0x10000) {
      c -= 0x10000;
      out.push_back(uint16_t(0xD800 + (c >> 10)));
      out.push_back(uint16_t(0xDC00 + (c & 0x3FF)));
    } else {
      out.push_back(uint16_t(c));
    }
  }
  return out;
}

std::string BeginRecordData(uint16_t kind) {
  std::string d;
  Half(d, 0x0600);
  Half(d, kind);
  Half(d, 0x0DBB);  // build
  Half(d, 0x07CC);  // year
  Word(d, 0);
  Word(d, 0x06);    // lowest version that can read the file
  return d;
}

std::string FormatRecordData(bool style) {
  std::string d;
  Half(d, 0);                         // font
  Half(d, 0);                         // number format: General
  Half(d, style ? 0xFFF5 : 0x0001);   // a style, or a cell format of style 0; locked
  d += char(0x20);                    // bottom alignment
  d += char(0);
  d += char(0);
  d += char(style ? 0xF4 : 0);
  Word(d, 0);
  Word(d, 0);
  Half(d, 0x20C0);                    // default pattern colours
  return d;
}

// The shared strings, cut into CONTINUE records where a record fills; a text cut in two
// goes on after a byte that says its characters are two bytes each.
void SharedStrings(std::string& out, const std::vector<std::string>& texts, uint32_t uses) {
  std::string data;
  Word(data, uses);
  Word(data, uint32_t(texts.size()));
  uint16_t type = 0x00FC;
  const auto flush = [&] {
    Record(out, type, data);
    data.clear();
    type = 0x003C;
  };
  for (const std::string& text : texts) {
    std::vector<uint16_t> units = Units(text);
    if (units.size() > kMaxTextUnits) error(msg::kFormatLimitExceeded, "XLS", "32767 characters in a cell");
    if (data.size() + 3 + 2 > kMaxRecordData) flush();
    Half(data, uint16_t(units.size()));
    data += char(1);
    for (size_t i = 0; i < units.size(); ++i) {
      if (data.size() + 2 > kMaxRecordData) {
        flush();
        data += char(1);
      }
      Half(data, units[i]);
    }
  }
  flush();
}

// The five fonts (10-point Arial), the fifteen style formats, the cell format and the
// "Normal" style.
void FontsAndFormats(std::string& globals) {
  for (int i = 0; i < 5; ++i) {
    std::string d;
    Half(d, 200);   // 10 points
    Half(d, 0);
    Half(d, 0x7FFF);
    Half(d, 400);
    Half(d, 0);
    d += char(0);
    d += char(0);
    d += char(0);
    d += char(0);
    d += char(5);   // name: "Arial", one byte a character
    d += char(0);
    d += "Arial";
    Record(globals, 0x0031, d);
  }
  for (int i = 0; i < 15; ++i) Record(globals, 0x00E0, FormatRecordData(true));
  Record(globals, 0x00E0, FormatRecordData(false));
  std::string d;
  Half(d, 0x8000);  // built-in style "Normal" on format 0
  d += char(0);
  d += char(char(0xFF));
  Record(globals, 0x0293, d);
}

// The sheet's used area.
void Dimensions(std::string& sheet, uint32_t rows, uint16_t columns) {
  std::string d;
  Word(d, 0);
  Word(d, rows);
  Half(d, 0);
  Half(d, columns);
  Half(d, 0);
  Record(sheet, 0x0200, d);
}

// The sheet's window settings.
void Window(std::string& sheet) {
  std::string d;
  Half(d, 0x06B6);
  Half(d, 0);
  Half(d, 0);
  Word(d, 64);
  Half(d, 0);
  Half(d, 0);
  Word(d, 0);
  Record(sheet, 0x023E, d);
}

}  // namespace

void CopyXLS::Begin(long rows, long columns) {
  cells_.clear();
  texts_.clear();
}

void CopyXLS::Place(long row, long column, bool text, double value, bool missing) {
  if (row < 0 || column < 0) return;
  if (row >= kMaxRows) error(msg::kFormatLimitExceeded, "XLS", "65536 rows");
  if (column >= kMaxColumns) error(msg::kFormatLimitExceeded, "XLS", "256 columns");
  cells_.push_back({uint32_t(row), uint16_t(column), text, value, missing});
}

void CopyXLS::InsertString(long row, long column, const char* text) {
  texts_.emplace_back(text != nullptr ? text : "");
  Place(row, column, true, double(texts_.size() - 1));
}

void CopyXLS::InsertReal(long row, long column, double value, const char* picture) {
  // A missing value is the sheet's own #N/A, as in the XLSX writer: readers keep the column
  // numeric and read it as missing, where the text "NA" would make it a text column.
  if (IsMissing(value)) return Place(row, column, false, 0.0, true);
  Place(row, column, false, value);
}

void CopyXLS::InsertReal(long row, long column, double value, const char* text, JSTATE, BOXSTATE) {
  InsertReal(row, column, value, static_cast<const char*>(nullptr));
}

void CopyXLS::InsertInteger(long row, long column, long value, JSTATE, BOXSTATE) {
  Place(row, column, false, double(value));
}

std::string CopyXLS::Workbook() const {
  std::vector<Cell> cells = cells_;
  // Later cells in the same place replace earlier ones.
  std::stable_sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) {
    return a.row != b.row ? a.row < b.row : a.column < b.column;
  });
  std::vector<Cell> unique;
  unique.reserve(cells.size());
  for (const Cell& c : cells) {
    if (!unique.empty() && unique.back().row == c.row && unique.back().column == c.column) unique.back() = c;
    else unique.push_back(c);
  }

  std::string globals;
  Record(globals, 0x0809, BeginRecordData(0x0005));
  {
    std::string d;
    Half(d, 1200);  // texts are UTF-16
    Record(globals, 0x0042, d);
  }
  FontsAndFormats(globals);
  const std::string sheetName = "Sheet1";
  const size_t sheetEntryAt = globals.size() + 4;
  {
    std::string d;
    Word(d, 0);  // the sheet's offset, set below
    d += char(0);
    d += char(0);
    d += char(sheetName.size());
    d += char(0);
    d += sheetName;
    Record(globals, 0x0085, d);
  }
  uint32_t uses = 0;
  std::vector<uint32_t> textIndex(texts_.size(), 0);
  std::vector<std::string> shared;
  for (const Cell& c : unique) {
    if (!c.text) continue;
    ++uses;
    textIndex[size_t(c.value)] = uint32_t(shared.size());
    shared.push_back(texts_[size_t(c.value)]);
  }
  SharedStrings(globals, shared, uses);
  Record(globals, 0x000A, "");
  const uint32_t sheetAt = uint32_t(globals.size());
  for (int k = 0; k < 4; ++k) globals[sheetEntryAt + size_t(k)] = char((sheetAt >> (8 * k)) & 0xFF);

  std::string sheet;
  Record(sheet, 0x0809, BeginRecordData(0x0010));
  {
    uint32_t rows = 0;
    uint16_t columns = 0;
    for (const Cell& c : unique) {
      rows = std::max(rows, c.row + 1);
      columns = std::max<uint16_t>(columns, uint16_t(c.column + 1));
    }
    Dimensions(sheet, rows, columns);
  }
  for (const Cell& c : unique) {
    std::string d;
    Half(d, uint16_t(c.row));
    Half(d, c.column);
    Half(d, kCellFormat);
    if (c.text) {
      Word(d, textIndex[size_t(c.value)]);
      Record(sheet, 0x00FD, d);
    } else if (c.missing) {
      d += char(kErrorNotAvailable);
      d += char(1);  // an error, not a boolean
      Record(sheet, 0x0205, d);
    } else {
      uint64_t bits;
      std::memcpy(&bits, &c.value, sizeof bits);
      Word(d, uint32_t(bits));
      Word(d, uint32_t(bits >> 32));
      Record(sheet, 0x0203, d);
    }
  }
  Window(sheet);
  Record(sheet, 0x000A, "");
  return Ole2Pack("Workbook", globals + sheet);
}

void CopyXLS::End() {
  const std::string file = Workbook();
  Put(file.data(), file.size());
  cells_.clear();
  texts_.clear();
}

void CopyXLS::WriteSeries(std::vector<CopiedSeries>& series, const SDATAINFO& layout) {
  const EntrySpan span = SpanOf(series);
  const DATEINFO& dates = series.front().info.dates;
  const long dateColumns = layout.withDates ? 1 : 0;
  const bool byRow = layout.organisation == 1;
  Begin(0, 0);
  // By column: a row of names, then a row per entry; by row: a series a row.
  const auto cell = [&](long line, long across) { return byRow ? std::pair(across, line) : std::pair(line, across); };
  if (dateColumns) {
    auto [r, c] = cell(0, 0);
    InsertString(r, c, "Date");
  }
  for (size_t j = 0; j < series.size(); ++j) {
    auto [r, c] = cell(0, long(j) + dateColumns);
    InsertString(r, c, series[j].variable.name[0] ? series[j].variable.name : series[j].info.name);
  }
  long line = 1;
  for (int64_t entry = span.first; entry <= span.last; ++entry) {
    if (Excluded(entry)) continue;
    if (dateColumns) {
      auto [r, c] = cell(line, 0);
      InsertString(r, c, DateLabel(dates, long(entry)).c_str());
    }
    for (size_t j = 0; j < series.size(); ++j) {
      auto [r, c] = cell(line, long(j) + dateColumns);
      InsertReal(r, c, ValueAt(series[j], entry), static_cast<const char*>(nullptr));
    }
    ++line;
  }
  End();
}

}  // namespace zota
