// The binary workbook reader. Records are a type, a length and that many bytes; every length
// is checked against the stream before the record is looked at, and every count inside a
// record against the record's length. Strings longer than their record go on in CONTINUE
// records, each of which starts with a fresh byte saying how the characters are stored.
#include "datafiles/spreadsheets/biff8_reader.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "base/messages.h"
#include "base/strings.h"
#include "base/types.h"
#include "datafiles/spreadsheets/ole2_file.h"

namespace zota {

namespace {

enum : uint16_t {
  kRecordFormula = 0x0006,
  kRecordEOF = 0x000A,
  kRecordDateMode = 0x0022,
  kRecordFilePass = 0x002F,
  kRecordContinue = 0x003C,
  kRecordBoundSheet = 0x0085,
  kRecordMulRK = 0x00BD,
  kRecordXF = 0x00E0,
  kRecordSST = 0x00FC,
  kRecordLabelSST = 0x00FD,
  kRecordNumber = 0x0203,
  kRecordLabel = 0x0204,
  kRecordBoolErr = 0x0205,
  kRecordString = 0x0207,
  kRecordRK = 0x027E,
  kRecordFormat = 0x041E,
  kRecordBOF = 0x0809,
};
constexpr uint16_t kVersion1997 = 0x0600;
constexpr long kSheetColumns = 256;  // the layout has no more

[[noreturn]] void Damaged(const char* what) { error(msg::kDamagedForeignFile, "XLS", what); }

uint16_t Half(const char* p) { return uint16_t(uint8_t(p[0]) | uint8_t(p[1]) << 8); }
uint32_t Word(const char* p) { return uint32_t(Half(p)) | uint32_t(Half(p + 2)) << 16; }
double Real(const char* p) {
  uint64_t bits = uint64_t(Word(p)) | uint64_t(Word(p + 4)) << 32;
  double x;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

// The packed number of RK cells: 30 bits of an integer or of a double's high word, and a
// flag for a hundredth.
double RKValue(uint32_t rk) {
  double x;
  if (rk & 2) {
    x = double(int32_t(rk) >> 2);
  } else {
    const uint64_t bits = uint64_t(rk & 0xFFFFFFFCu) << 32;
    std::memcpy(&x, &bits, sizeof x);
  }
  return (rk & 1) ? x / 100 : x;
}

// Bytes of one record and the CONTINUE records after it, read as one run.
class Pieces {
 public:
  void Add(std::string_view piece) { pieces_.push_back(piece); }
  bool AtEnd() {
    Settle();
    return piece_ >= pieces_.size();
  }
  uint8_t Byte() {
    Settle();
    if (piece_ >= pieces_.size()) Damaged("a string runs past the end of its record");
    return uint8_t(pieces_[piece_][at_++]);
  }
  uint16_t Half() {
    const uint16_t low = Byte();
    return uint16_t(low | uint16_t(Byte()) << 8);
  }
  uint32_t Word() {
    const uint32_t low = Half();
    return low | uint32_t(Half()) << 16;
  }
  void Skip(uint64_t count) {
    while (count > 0) {
      Settle();
      if (piece_ >= pieces_.size()) Damaged("a string runs past the end of its record");
      const uint64_t take = std::min<uint64_t>(count, pieces_[piece_].size() - at_);
      at_ += size_t(take);
      count -= take;
    }
  }
  // A string: count, flags, optional run and extension sizes, the characters, then the runs
  // and extension, which are skipped. rich: the SST form with runs and extensions.
  std::string Text(bool wideCount, bool rich) {
    const uint32_t count = wideCount ? Half() : Byte();
    const uint8_t flags = Byte();
    uint32_t runs = 0, extension = 0;
    if (rich && (flags & 8)) runs = Half();
    if (rich && (flags & 4)) extension = Word();
    std::string out;
    bool wide = flags & 1;
    uint32_t pendingHigh = 0;
    for (uint32_t i = 0; i < count; ++i) {
      // A string cut by a CONTINUE goes on with a byte that says how it is stored.
      if (i > 0 && piece_ < pieces_.size() && at_ >= pieces_[piece_].size() && piece_ + 1 < pieces_.size()) {
        ++piece_;
        at_ = 0;
        wide = Byte() & 1;
      }
      uint32_t c = wide ? Half() : Byte();
      if (c >= 0xD800 && c < 0xDC00) {
        pendingHigh = c;
        continue;
      }
      if (c >= 0xDC00 && c < 0xE000 && pendingHigh) c = 0x10000 + ((pendingHigh - 0xD800) << 10) + (c - 0xDC00);
      pendingHigh = 0;
      AppendUTF8(out, c);
    }
    Skip(uint64_t(runs) * 4 + extension);
    return out;
  }

 private:
  void Settle() {
    while (piece_ < pieces_.size() && at_ >= pieces_[piece_].size()) {
      ++piece_;
      at_ = 0;
    }
  }
  std::vector<std::string_view> pieces_;
  size_t piece_ = 0, at_ = 0;
};

// Walks the records of a stream from an offset.
class Records {
 public:
  Records(const std::string& stream, size_t from) : stream_(stream), at_(from) {}
  // The next record; FALSE at the end of the stream.
  bool Next() {
    if (at_ + 4 > stream_.size()) return false;
    type = Half(&stream_[at_]);
    const size_t length = Half(&stream_[at_ + 2]);
    if (at_ + 4 + length > stream_.size()) Damaged("a record is longer than its stream");
    data = std::string_view(stream_.data() + at_ + 4, length);
    at_ += 4 + length;
    return true;
  }
  // The type of the record that follows, 0 at the end.
  uint16_t PeekType() const { return at_ + 4 <= stream_.size() ? Half(&stream_[at_]) : 0; }
  uint16_t type = 0;
  std::string_view data;

 private:
  const std::string& stream_;
  size_t at_;
};

void Need(std::string_view data, size_t bytes) {
  if (data.size() < bytes) Damaged("a record is shorter than its contents");
}

// Civil date of a count of days from 1970-01-01.
void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = unsigned(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = int64_t(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  if (m <= 2) ++y;
}

}  // namespace

bool IsBuiltInDateFormat(int index) { return (index >= 14 && index <= 22) || (index >= 45 && index <= 47); }

bool IsDateFormatCode(const std::string& code) {
  bool day = false, month = false, year = false, hour = false, second = false;
  bool quoted = false, bracket = false;
  for (size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    if (quoted) {
      if (c == '"') quoted = false;
      continue;
    }
    if (bracket) {
      if (c == ']') bracket = false;
      continue;
    }
    switch (c) {
      case '"': return false;  // a code with quoted text is a label format, not a date
      case '[': bracket = true; break;
      case '\\': case '_': case '*': ++i; break;
      case 'd': case 'D': day = true; break;
      case 'm': case 'M': month = true; break;
      case 'y': case 'Y': year = true; break;
      case 'h': case 'H': hour = true; break;
      case 's': case 'S': second = true; break;
      default: break;
    }
  }
  // "m" alone is also minutes: a code of hours or seconds without day or year is a time.
  return day || year || (month && !hour && !second);
}

std::string SpreadsheetDateText(double serial, bool system1904) {
  if (!(serial >= 0) || serial > 2958465) return std::string();  // beyond 9999-12-31
  int64_t days = int64_t(serial);
  // Day numbers from 1970-01-01: 25569 is 1970-01-01 in the 1900 system.
  if (system1904) {
    days += 1462;
  } else if (days < 60) {
    days += 1;  // before the day that never was
  } else if (days == 60) {
    return "1900-02-29";
  }
  int64_t y;
  unsigned m, d;
  CivilFromDays(days - 25569, y, m, d);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(y), m, d);
  return text;
}

void DataXLS::ReadWorkbookPart() {
  Records records(workbook_, 0);
  if (!records.Next() || records.type != kRecordBOF) Damaged("the workbook does not begin with its header record");
  Need(records.data, 2);
  if (Half(records.data.data()) != kVersion1997)
    error(msg::kForeignFileUnreadable, "XLS", "only workbooks of the 1997 layout and later are read");
  std::vector<int> xfFormats;
  std::vector<int> customDates;
  while (records.Next()) {
    const std::string_view data = records.data;
    switch (records.type) {
      case kRecordEOF:
        goto done;
      case kRecordFilePass:
        error(msg::kForeignFileUnreadable, "XLS", "the workbook is encrypted");
      case kRecordDateMode:
        Need(data, 2);
        dates1904_ = Half(data.data()) == 1;
        break;
      case kRecordBoundSheet: {
        Need(data, 8);
        Pieces name;
        name.Add(data.substr(6));
        sheetNames.push_back(name.Text(false, false));
        sheets_.push_back({Word(data.data()), data[5] == 0});
        break;
      }
      case kRecordFormat: {
        Need(data, 2);
        Pieces code;
        code.Add(data.substr(2));
        if (IsDateFormatCode(code.Text(true, false))) customDates.push_back(Half(data.data()));
        break;
      }
      case kRecordXF:
        Need(data, 4);
        xfFormats.push_back(Half(data.data() + 2));
        break;
      case kRecordSST: {
        Need(data, 8);
        Pieces all;
        all.Add(data.substr(8));
        while (records.PeekType() == kRecordContinue && records.Next()) all.Add(records.data);
        const uint32_t unique = Word(data.data() + 4);
        // The count comes from the file: storage grows with the strings actually there.
        strings_.reserve(std::min<uint32_t>(unique, uint32_t(workbook_.size() / 3)));
        for (uint32_t i = 0; i < unique && !all.AtEnd(); ++i) strings_.push_back(all.Text(true, true));
        break;
      }
      default:
        break;
    }
  }
done:
  dateFormat_.resize(xfFormats.size());
  for (size_t i = 0; i < xfFormats.size(); ++i) {
    const int f = xfFormats[i];
    dateFormat_[i] = IsBuiltInDateFormat(f) ||
                     std::find(customDates.begin(), customDates.end(), f) != customDates.end();
  }
}

LOGICAL DataXLS::Header() {
  if (headerRead_) return TRUE;
  std::string bytes = ReadAllBytes(unit);
  if (!Ole2File::HasSignature(bytes)) return FALSE;
  const Ole2File file(std::move(bytes), "XLS");
  if (file.HasStream("Workbook")) {
    workbook_ = file.Stream("Workbook");
  } else if (file.HasStream("Book")) {
    error(msg::kForeignFileUnreadable, "XLS", "only workbooks of the 1997 layout and later are read");
  } else {
    Damaged("the workbook stream is missing");
  }
  ReadWorkbookPart();
  headerRead_ = true;
  return TRUE;
}

LOGICAL DataXLS::SheetFind() {
  for (size_t i = 0; i < sheetNames.size(); ++i) {
    const std::string& name = sheetNames[i];
    if (name.size() == sheetName.size() &&
        std::equal(name.begin(), name.end(), sheetName.begin(),
                   [](char a, char b) { return std::toupper(uint8_t(a)) == std::toupper(uint8_t(b)); })) {
      return SheetReload(long(i));
    }
  }
  return FALSE;
}

LOGICAL DataXLS::SheetReload(long index) {
  if (index < 0 || size_t(index) >= sheets_.size()) return FALSE;
  current_ = index;
  imported_ = false;
  return TRUE;
}

namespace {

// The cells of one sheet as they are read, and the table's extent.
class SheetCells {
 public:
  SheetCells(DataTable& table, const std::vector<bool>& dateFormat, bool dates1904)
      : table_(table), dateFormat_(dateFormat), dates1904_(dates1904) {}

  void Place(uint16_t row, uint16_t column, double value) {
    if (column >= kSheetColumns) Damaged("a cell lies beyond the last column");
    cells_.push_back({row, column, value});
    rows_ = std::max(rows_, long(row) + 1);
    columns_ = std::max(columns_, long(column) + 1);
  }
  // A number; under a date format, the date as text.
  void Number(uint16_t row, uint16_t column, uint16_t xf, double value) {
    if (xf < dateFormat_.size() && dateFormat_[xf]) {
      const std::string text = SpreadsheetDateText(value, dates1904_);
      if (!text.empty()) return Place(row, column, table_.Text(text));
    }
    Place(row, column, value);
  }
  void Text(uint16_t row, uint16_t column, const std::string& text) { Place(row, column, table_.Text(text)); }
  // A formula's cached result: a double, or a kind marked by 0xFFFF in the top bytes (a
  // text in the STRING record that follows, a truth value, an error).
  void FormulaResult(const char* p, Records& records) {
    const uint16_t row = Half(p), column = Half(p + 2);
    if (Half(p + 12) != 0xFFFF) {
      Number(row, column, Half(p + 4), Real(p + 6));
    } else if (p[6] == 0) {
      if (records.PeekType() == kRecordString && records.Next()) {
        Pieces text;
        text.Add(records.data);
        while (records.PeekType() == kRecordContinue && records.Next()) text.Add(records.data);
        Text(row, column, text.Text(true, false));
      }
    } else if (p[6] == 1) {
      Place(row, column, double(uint8_t(p[8]) != 0));
    } else if (p[6] == 2) {
      Place(row, column, missing);
    }
  }
  void Fill() {
    table_.rows = rows_;
    table_.columns = columns_;
    table_.cells.resize(size_t(rows_) * size_t(columns_));
    std::fill(table_.cells.begin(), table_.cells.end(), DataTable::Blank());
    for (const Cell& c : cells_) table_.cells[size_t(c.row) * size_t(columns_) + c.column] = c.value;
  }

 private:
  struct Cell {
    uint16_t row, column;
    double value;
  };
  DataTable& table_;
  const std::vector<bool>& dateFormat_;
  bool dates1904_;
  std::vector<Cell> cells_;
  long rows_ = 0, columns_ = 0;
};

// One cell record into the cells; false at the sheet's end.
bool ReadCellRecord(Records& records, SheetCells& cells, const std::vector<std::string>& strings) {
  const std::string_view data = records.data;
  const char* p = data.data();
  switch (records.type) {
    case kRecordEOF:
      return false;
    case kRecordNumber:
      Need(data, 14);
      cells.Number(Half(p), Half(p + 2), Half(p + 4), Real(p + 6));
      break;
    case kRecordRK:
      Need(data, 10);
      cells.Number(Half(p), Half(p + 2), Half(p + 4), RKValue(Word(p + 6)));
      break;
    case kRecordMulRK: {
      Need(data, 6);
      const size_t count = (data.size() - 6) / 6;
      const uint16_t row = Half(p), first = Half(p + 2);
      if (size_t(first) + count > size_t(kSheetColumns)) Damaged("a row of numbers runs past the last column");
      for (size_t k = 0; k < count; ++k)
        cells.Number(row, uint16_t(first + k), Half(p + 4 + 6 * k), RKValue(Word(p + 6 + 6 * k)));
      break;
    }
    case kRecordLabelSST: {
      Need(data, 10);
      const uint32_t index = Word(p + 6);
      if (index >= strings.size()) Damaged("a cell names a shared string that is not there");
      cells.Text(Half(p), Half(p + 2), strings[index]);
      break;
    }
    case kRecordLabel: {
      Need(data, 6);
      Pieces text;
      text.Add(data.substr(6));
      cells.Text(Half(p), Half(p + 2), text.Text(true, false));
      break;
    }
    case kRecordBoolErr:
      Need(data, 8);
      cells.Place(Half(p), Half(p + 2), p[7] ? missing : double(uint8_t(p[6]) != 0));
      break;
    case kRecordFormula:
      Need(data, 20);
      cells.FormulaResult(p, records);
      break;
    default:
      break;
  }
  return true;
}

}  // namespace

void DataXLS::ImportToTable() {
  if (!Header()) error(msg::kUnknownFormat, OptionName());
  if (current_ < 0 && sheetFlag && !sheetName.empty() && !SheetFind())
    error(msg::kForeignFileUnreadable, "XLS", ("it has no sheet " + sheetName).c_str());
  long sheet = current_;
  for (size_t i = 0; sheet < 0 && i < sheets_.size(); ++i) {
    if (sheets_[i].worksheet) sheet = long(i);
  }
  table.Clear();
  if (sheet < 0) return;  // a workbook without worksheets reads as an empty table
  const uint32_t offset = sheets_[size_t(sheet)].offset;
  if (offset >= workbook_.size()) Damaged("a sheet lies past the end of the workbook");
  Records records(workbook_, offset);
  if (!records.Next() || records.type != kRecordBOF) Damaged("a sheet does not begin with its header record");
  SheetCells cells(table, dateFormat_, dates1904_);
  while (records.Next() && ReadCellRecord(records, cells, strings_)) {
  }
  cells.Fill();
}

}  // namespace zota
