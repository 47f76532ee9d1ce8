// Reading and writing WKS/WK1 records. Every record's length is checked against what its
// kind needs and against the bytes left, so a damaged file ends in a message. Cells in a
// date format (the special formats D1 to D5) become "yyyy-mm-dd" texts.
#include "datafiles/spreadsheets/wks.h"

#include <algorithm>
#include <cstring>

#include "base/messages.h"
#include "base/types.h"
#include "base/unit.h"
#include "datafiles/spreadsheets/cell_grid.h"
#include "datafiles/spreadsheets/xlsx_reader.h"

namespace zota {

namespace {

enum : uint16_t {
  kBOF = 0x00, kEOF = 0x01, kRange = 0x06, kBlank = 0x0C, kInteger = 0x0D, kNumber = 0x0E,
  kLabel = 0x0F, kFormula = 0x10,
};
// BOF versions: WKS, WRK, WK1.
constexpr uint16_t kVersions[] = {0x404, 0x405, 0x406};
// The most rows and columns the WK1 layout has.
constexpr long kMaxRows = 8192;
constexpr long kMaxColumns = 256;
constexpr size_t kMaxLabel = 240;

// Low byte first: 06 04 gives 0x0406. The casts to uint8_t keep a byte above 0x7F from being
// sign-extended. The caller must make sure two bytes are there.
uint16_t U16(const char* p) {
  return uint16_t(uint8_t(p[0]) | uint16_t(uint8_t(p[1])) << 8);
}

// The top bit is dropped, the next three must be 7 and the low four pick the format: 0xF2 becomes
// 0x72 and is a date, while the 0xFF that Emit writes gives special 15 and is not.
bool IsDateFormat(uint8_t format) {
  format &= 0x7F;
  if ((format >> 4) != 7) return false;
  const int special = format & 0x0F;
  return special == 2 || special == 3 || special == 4 || special == 9 || special == 10;
}

[[noreturn]] void Damaged(const std::string& why) { error(msg::kDamagedFile, "WKS", why.c_str()); }

bool KnownBOF(const std::string& bytes) {
  if (bytes.size() < 6 || U16(bytes.data()) != kBOF || U16(bytes.data() + 2) != 2) return false;
  const uint16_t version = U16(bytes.data() + 4);
  for (uint16_t v : kVersions)
    if (v == version) return true;
  return false;
}

}  // namespace

// The unit is read once and the bytes kept, so Scan, Process and ImportToTable can each call this.
// With no unit, loaded_ stays false and a later call tries again.
LOGICAL DataWKS::Header() {
  if (!loaded_) {
    if (unit == nullptr) return FALSE;
    bytes_ = ReadAllBytes(unit);
    loaded_ = true;
  }
  return KnownBOF(bytes_) ? TRUE : FALSE;
}

void DataWKS::Process(EDataTarget* into) {
  if (!Header()) Damaged("not a WKS or WK1 worksheet (later worksheet layouts are not read)");
  ETableRead::Process(into);
}

int DataWKS::Scan(EDataTarget* into) {
  if (!Header()) return kScanNotThisFormat;
  return ETableRead::Scan(into);
}

void DataWKS::ImportBytes(const char* data, size_t size) {
  table.Clear();
  if (!KnownBOF(std::string(data, std::min<size_t>(size, 6))))
    Damaged("not a WKS or WK1 worksheet (later worksheet layouts are not read)");
  // Cells gather in the grid, a text as the number table.Text returns for it, and Fill passes them
  // to the table once the records are read.
  CellGrid grid;
  size_t at = 0;
  bool ended = false;
  while (at + 4 <= size) {
    const uint16_t opcode = U16(data + at), length = U16(data + at + 2);
    at += 4;
    if (length > size - at) Damaged("a record longer than the file");
    const char* body = data + at;
    at += length;
    if (opcode == kEOF) {
      ended = true;
      break;
    }
    if (opcode != kBlank && opcode != kInteger && opcode != kNumber && opcode != kLabel && opcode != kFormula)
      continue;
    // Format, column and row take 5 bytes; an integer adds 2, a number 8, a label at least 1. A
    // formula needs only its stored value, and what follows that is not read.
    const size_t needs = opcode == kBlank ? 5 : opcode == kInteger ? 7 : opcode == kLabel ? 6 : 13;
    if (length < needs) Damaged("a cell record shorter than its kind");
    const uint8_t format = uint8_t(body[0]);
    const long column = U16(body + 1), row = U16(body + 3);
    if (column >= kMaxColumns) Damaged("a cell beyond the 256 columns of a worksheet");
    double cell = DataTable::Blank();
    if (opcode == kInteger) {
      cell = double(int16_t(U16(body + 5)));
    } else if (opcode == kNumber || opcode == kFormula) {
      std::memcpy(&cell, body + 5, 8);
    } else if (opcode == kLabel) {
      // The text ends at a NUL or at the record's end; length is at least 6 here, so the bound is
      // not negative.
      size_t n = 0;
      const char* text = body + 5;
      while (n < size_t(length) - 5 && text[n] != 0) ++n;
      // The first character aligns the label (' left, " right, ^ centred, \ repeated).
      if (n > 0 && std::strchr("'\"^\\|", text[0]) != nullptr) {
        ++text;
        --n;
      }
      cell = table.Text(std::string(text, n));
    }
    char date[16];
    // A number in a date format that SpreadsheetDate does not convert stays a number.
    if ((opcode == kNumber || opcode == kFormula || opcode == kInteger) && IsDateFormat(format) &&
        SpreadsheetDate(cell, false, date))
      cell = table.Text(date);
    if (!grid.Add(row, column, cell)) Damaged("more cells than a table holds");
  }
  // A tail of fewer than four bytes also leaves the loop and ends here; bytes after an EOF record
  // are ignored.
  if (!ended) Damaged("no EOF record");
  if (!grid.Fill(table)) Damaged("more cells than a table holds");
}

void DataWKS::ImportToTable() {
  if (unit == nullptr) error(msg::kNoUnitNamed, "");
  if (!loaded_) Header();
  ImportBytes(bytes_.data(), bytes_.size());
}

// Builds the whole sheet in memory and hands it over with one Put, so a cell that fails stops it
// before any of it is written.
void CopyWKS::Emit(const std::vector<SheetCell>& cells, long rows, long columns) {
  if (rows > kMaxRows || columns > kMaxColumns)
    Failed("a WK1 sheet holds at most 8192 rows and 256 columns");
  std::string out;
  auto record = [&](uint16_t opcode, const std::string& body) {
    const char head[4] = {char(opcode & 0xFF), char(opcode >> 8), char(body.size() & 0xFF), char(body.size() >> 8)};
    out.append(head, 4);
    out += body;
  };
  auto u16 = [](long v) { return std::string{char(v & 0xFF), char((v >> 8) & 0xFF)}; };
  record(kBOF, u16(0x406));
  // The range holds first and last indexes, column before row: 10 rows by 3 columns gives 0, 0, 2,
  // 9.
  record(kRange, u16(0) + u16(0) + u16(columns > 0 ? columns - 1 : 0) + u16(rows > 0 ? rows - 1 : 0));
  for (const SheetCell& cell : cells) {
    std::string body = std::string(1, char(0xFF)) + u16(cell.column) + u16(cell.row);
    if (cell.text) {
      if (cell.chars.size() > kMaxLabel) Failed("a text longer than 240 characters");
      if (cell.chars.find('\0') != std::string::npos) Failed("a text holding a NUL");
      // The reader strips one leading alignment mark, so the apostrophe protects a text's own: ^x
      // is written as '^x and reads back as ^x.
      body += '\'' + cell.chars + '\0';
      record(kLabel, body);
    } else {
      char bytes[8];
      std::memcpy(bytes, &cell.number, 8);
      body.append(bytes, 8);
      record(kNumber, body);
    }
  }
  record(kEOF, "");
  Put(out);
}

}  // namespace zota
