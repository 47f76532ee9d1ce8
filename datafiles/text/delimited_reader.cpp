// The text-table scanner. The whole resource is taken from the unit's device in large
// blocks and cut in place: numbers are converted straight from the bytes into the table's
// columns, and only text cells are copied. The file is cut at line ends into as many pieces
// as the thread setting allows, scanned in parallel, each into its own rows; anything a
// piece cannot settle alone (a ragged row, a field cut by the piece's end) sends the whole
// file through one scan by rows, which also words the message.
#include "datafiles/text/delimited_reader.h"

#include <bit>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <system_error>

#include "base/messages.h"
#include "base/devices.h"
#include "base/unit.h"
#include "base/thread.h"
#include "base/large_block.h"
#include "datafiles/number_text.h"
#include "numerics/linalg/blas.h"

namespace zota {

namespace {

bool IsBlankByte(char c) { return c == ' ' || c == '\t'; }

// Powers of ten that are exact doubles.
constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Powers of ten that fit 64 bits, by exponent 0 to 8.
constexpr uint64_t kTenTo[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// Eight digit values, one a byte with the first digit lowest, as one number.
inline uint64_t EightDigitsValue(uint64_t x) {
  x = (x * 10 + (x >> 8)) & 0x00FF00FF00FF00FFULL;    // pairs
  x = (x * 100 + (x >> 16)) & 0x0000FFFF0000FFFFULL;  // fours
  return (x * 10000 + (x >> 32)) & 0xFFFFFFFFULL;
}

// The digits of a run at p added to digits; p ends after the run. Eight bytes are taken at a
// time, the run's end within them found from where their first non-digit lies: the lengths
// of the runs of a file's numbers vary, and a branch per digit would guess them wrong.
inline void ScanDigits(const char*& p, const char* end, uint64_t& digits) {
  while (end - p >= 8) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
    const uint64_t x = v ^ 0x3030303030303030ULL;  // a digit's byte becomes its value
    // A byte is no digit when its high half is set or its value is 10 or more; a carry out
    // of such a byte spoils only the bytes after it.
    const uint64_t others = (x | (x + 0x0606060606060606ULL)) & 0xF0F0F0F0F0F0F0F0ULL;
    if (others == 0) {
      digits = digits * 100000000 + EightDigitsValue(x);
      p += 8;
      continue;
    }
    const int n = std::countr_zero(others) / 8;
    if (n > 0) {
      digits = digits * kTenTo[n] + EightDigitsValue(x << (8 * (8 - n)));  // zeros in front
      p += n;
    }
    return;
  }
  for (unsigned digit; p < end && (digit = unsigned(static_cast<unsigned char>(*p)) - '0') < 10; ++p)
    digits = digits * 10 + digit;
}

// The common decimal ([-]digits[.digits][e[+-]digits]) at p, when its digits as an integer
// are exact (at most 2^53) and its power of ten is one of the exact ones: one multiplication
// or division of two exact doubles is correctly rounded (Clinger's fast path), so the result
// is the same double from_chars gives. The byte after it, or null when it is not such a
// number (from_chars then reads it); more than 19 digits wrap the integer, but are refused.
// Inlined into the row loops, which take it once a value.
[[gnu::always_inline]] inline const char* ScanDecimal(const char* p, const char* end, double& value) {
  const bool negative = p < end && *p == '-';
  if (negative) ++p;
  const char* const first = p;
  uint64_t digits = 0;
  ScanDigits(p, end, digits);
  const long whole = p - first;
  long decimals = 0;
  if (p < end && *p == '.') {
    const char* const fraction = ++p;
    ScanDigits(p, end, digits);
    decimals = p - fraction;
  }
  if (whole + decimals == 0 || whole + decimals > 19 || digits > (uint64_t(1) << 53)) return nullptr;
  long power = -decimals;
  if (p < end && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    const bool down = q < end && *q == '-';
    if (q < end && (*q == '-' || *q == '+')) ++q;
    const char* const exponentFirst = q;
    long exponent = 0;
    for (unsigned digit; q < end && q - exponentFirst < 4 && (digit = unsigned(static_cast<unsigned char>(*q)) - '0') < 10; ++q)
      exponent = exponent * 10 + digit;
    if (q == exponentFirst || (q < end && unsigned(static_cast<unsigned char>(*q)) - '0' < 10)) return nullptr;
    power += down ? -exponent : exponent;
    p = q;
  }
  if (power < -22 || power > 22) return nullptr;
  value = power < 0 ? double(digits) / kExactPowers[-power] : double(digits) * kExactPowers[power];
  if (negative) value = -value;
  return p;
}

bool PlainDecimal(const char* p, const char* last, double& value) { return ScanDecimal(p, last, value) == last; }

// A cell read as a value from a word: NA, NaN, INF and the other spellings hold no digit.
bool IsWordValue(double cell, const char* first, const char* last) {
  if (DataTable::IsText(cell) || DataTable::IsBlank(cell)) return false;
  if (!IsMissing(cell) && cell == cell && cell - cell == 0) return false;  // finite numbers
  return std::find_if(first, last, [](char c) { return c >= '0' && c <= '9'; }) == last;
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

  // Where a label line may lie: the scan's first rows, or one field of every row (series in
  // rows). A word read as a value there is kept in the table's words, since as a label it
  // is a name.
  void KeepWords(long rows, long field) {
    wordRows_ = rows;
    wordField_ = field;
  }

  // Cells go straight into columns of a table sized beforehand (rows of a known width):
  // cell (r, j) of this scan at columns[j][first + r], for at most capacity rows.
  void IntoColumns(const LooseColumns& columns, size_t first, size_t capacity) {
    outs_.resize(columns.size());
    for (size_t j = 0; j < columns.size(); ++j) outs_[j] = columns[j] + first;
    marks.assign(columns.size(), DataTable::Marks());
    capacity_ = capacity;
    table_.columns = long(columns.size());
    numberRows_ = mode_ != DataPRN::kCommaOrBlank && columns.size() > 0;
  }
  size_t RowsStored() const { return stored_; }
  std::vector<DataTable::Marks> marks;  // by rows of this scan, when into columns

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
      if (!numberRows_ || !NumberRow()) ReadRow();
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
      if (p_ == end_) {  // an unclosed quote runs to the end: the text is kept
        // A piece that ends inside quotes was cut within a field: only a whole scan can tell.
        if (quiet_) failed = true;
        break;
      }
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
    const long row = outs_.empty() ? table_.rows : long(stored_);
    const bool wordRow = row < wordRows_;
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
        if ((wordRow || fields == wordField_) && IsWordValue(cell, first, p_)) KeepWord(row, fields, first);
      }
      if (!Store(cell, ++fields)) return;
      more = NextBreak();
    }
    Finish(fields);
    EndLine();
  }

  // A row of plain decimals alone, each followed by the break and the last by the line's
  // end, stored straight into the columns without the checks a field of any kind needs;
  // false (p_ unmoved, no row counted) for any other row, which ReadRow then reads whole,
  // over any cells stored.
  bool NumberRow() {
    if (stored_ >= capacity_) return false;
    const char separator = mode_ == DataPRN::kTab ? '\t' : ',';
    const char* p = p_;
    const size_t last = outs_.size() - 1;
    for (size_t j = 0;; ++j) {
      double value;
      p = ScanDecimal(p, end_, value);
      if (p == nullptr || p == end_) return false;
      if (j < last ? *p != separator : *p != '\n' && *p != '\r') return false;
      outs_[j][stored_] = value;
      if (j == last) break;
      ++p;
    }
    p_ = p;
    ++table_.rows;
    ++stored_;
    EndLine();
    return true;
  }

  // A plain decimal read while the field is found, saving a second pass over its bytes;
  // false (p_ unmoved) for any other field.
  bool FusedDecimal(double& value) {
    const char* p = ScanDecimal(p_, end_, value);
    if (p == nullptr || (p < end_ && !stops_[static_cast<unsigned char>(*p)])) return false;
    p_ = p;
    return true;
  }

  void KeepWord(long row, long field, const char* first) {
    const char* last = p_;
    if (mode_ == DataPRN::kCommaOrBlank) {
      while (first < last && IsBlankByte(*first)) ++first;
      while (last > first && IsBlankByte(last[-1])) --last;
    }
    table_.words.push_back({row, field, std::string(first, last)});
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
    const bool into = !outs_.empty();
    if ((table_.rows > 0 || into) && field > table_.columns) return Ragged(field);
    if (!into) {
      table_.cells.push_back(cell);
    } else if (stored_ < capacity_) {
      outs_[size_t(field - 1)][stored_] = cell;
      if (cell != cell && (DataTable::IsText(cell) || DataTable::IsBlank(cell))) {
        DataTable::Marks& m = marks[size_t(field - 1)];
        if (m.count++ == 0) m.firstRow = stored_;
      }
    } else {
      failed = true;
      return false;
    }
    return true;
  }

  void Finish(long fields) {
    if (table_.rows == 0 && outs_.empty()) table_.columns = fields;
    else if (fields != table_.columns) Ragged(fields);
    if (failed) return;
    ++table_.rows;
    if (!outs_.empty()) ++stored_;
  }

  bool Ragged(long fields) {
    failed = true;
    if (quiet_) return false;
    char wanted[48], found[64];
    std::snprintf(wanted, sizeof wanted, "row of %ld fields", table_.columns);
    std::snprintf(found, sizeof found, "%ld or more fields on line %ld", fields, line_);
    if (fields < table_.columns)
      std::snprintf(found, sizeof found, "%ld fields on line %ld", fields, line_);
    error(msg::kExpectedFound, wanted, found);
  }

  const char* p_;
  const char* end_;
  DataPRN::BREAKS mode_;
  const bool* stops_;
  DataTable& table_;
  bool quiet_;
  std::string text_;
  long line_ = 1;
  std::vector<double*> outs_;  // each column's first cell of this scan, when into columns
  size_t capacity_ = 0, stored_ = 0;
  bool numberRows_ = false;  // rows of numbers alone are tried first (into columns)
  long wordRows_ = 0, wordField_ = -1;
};

// Where the words of a label line are kept: the first rows of the table, and one field of
// each row.
struct WordPlaces {
  long rows = 0;
  long field = -1;
};

// A label line lies in the box's first row (series in columns: the table's rows up to it)
// or in its first column (series in rows); top is the box's first row in the table.
WordPlaces LabelPlaces(long top, long left, long organisation) {
  if (organisation == 0) return {std::max(0L, top) + 1, -1};
  return {0, std::max(0L, left)};
}

// Lines with something on them in [first, end): the rows a piece will hold unless quotes
// carry line ends or a lone carriage return ends a line, which the scan itself settles.
size_t CountRows(const char* first, const char* end) {
  size_t rows = 0;
  while (first < end) {
    const void* found = std::memchr(first, '\n', size_t(end - first));
    const char* stop = found != nullptr ? static_cast<const char*>(found) : end;
    const char* text = stop > first && stop[-1] == '\r' ? stop - 1 : stop;
    if (text > first) ++rows;
    first = stop + 1;
  }
  return rows;
}

// The rows' width, from a quiet scan of the first line; 0 when that line cannot tell.
long FirstRowWidth(const char* data, const char* end, DataPRN::BREAKS mode) {
  DataTable first;
  const void* newline = std::memchr(data, '\n', size_t(end - data));
  Scanner scanner(data, newline != nullptr ? static_cast<const char*>(newline) : end, mode, first, true);
  scanner.Run();
  return scanner.failed || first.rows != 1 ? 0 : first.columns;
}

// Lines of [data, end) cut into pieces at line ends, pieces + 1 bounds.
std::vector<const char*> CutAtLines(const char* data, const char* end, unsigned pieces) {
  const size_t size = size_t(end - data);
  std::vector<const char*> cuts = {data};
  for (unsigned k = 1; k < pieces; ++k) {
    const char* at = std::max(data + size * k / pieces, cuts.back());
    const void* newline = std::memchr(at, '\n', size_t(end - at));
    cuts.push_back(newline != nullptr ? static_cast<const char*>(newline) + 1 : end);
  }
  cuts.push_back(end);
  return cuts;
}

// The pieces' rows made part of the table, after the rows it had: text cells name their
// piece's own list, so they are renumbered into the table's; then each column is closed up
// where pieces left lines unused, every move going down.
size_t JoinPieces(std::vector<DataTable>& texts, const std::vector<size_t>& at,
                  const std::vector<size_t>& stored, const std::vector<std::vector<DataTable::Marks>>& marks,
                  size_t base, DataTable& table) {
  const size_t pieces = texts.size(), columns = table.columnCells.size();
  size_t rows = 0;
  for (size_t k = 0; k < pieces; ++k) {
    for (size_t j = 0; j < columns; ++j) {
      const DataTable::Marks& piece = marks[k][j];
      DataTable::Marks& whole = table.columnMarks[j];
      if (piece.count > 0 && whole.count == 0) whole.firstRow = base + rows + piece.firstRow;
      whole.count += piece.count;
    }
    rows += stored[k];
  }
  for (size_t k = 0, before = 0; k < pieces; before += stored[k], ++k) {
    for (DataTable::Word& word : texts[k].words) {
      word.row += long(base + before);
      table.words.push_back(std::move(word));
    }
  }
  for (size_t k = 0; k < pieces; ++k) {
    const uint64_t shift = table.texts.size();
    for (std::string& text : texts[k].texts) table.texts.push_back(std::move(text));
    if (shift == 0 || texts[k].texts.empty()) continue;
    for (size_t j = 0; j < columns; ++j) {
      double* column = table.columnCells[j] + base + at[k];
      for (size_t r = 0; r < stored[k]; ++r) {
        if (DataTable::IsText(column[r]))
          column[r] = std::bit_cast<double>(std::bit_cast<uint64_t>(column[r]) + shift);
      }
    }
  }
  if (rows != at[pieces]) {
    for (size_t j = 0; j < columns; ++j) {
      double* column = table.columnCells[j] + base;
      size_t to = 0;
      for (size_t k = 0; k < pieces; ++k) {
        std::memmove(column + to, column + at[k], stored[k] * sizeof(double));
        to += stored[k];
      }
    }
  }
  return rows;
}

// Scans the whole lines [data, end) in pieces on several threads straight into the table's
// columns after the rows it holds; false when a piece met something only one whole scan can
// settle (a ragged row, a field cut by a piece's end, more rows than lines). Every piece
// counts its rows first, so each writes its rows straight into their places, the columns
// grown first when short (by half again, or to ahead rows); pieces that held fewer rows than
// lines (line ends within quotes) are closed up.
bool ScanPieces(const char* data, const char* end, DataPRN::BREAKS mode, unsigned pieces,
                size_t ahead, const WordPlaces& words, WorkerPool& pool, DataTable& table) {
  const std::vector<const char*> cuts = CutAtLines(data, end, pieces);
  std::vector<size_t> lines(pieces, 0);
  pool.ForEach(pieces, [&](unsigned k) { lines[k] = CountRows(cuts[k], cuts[k + 1]); });
  std::vector<size_t> at(pieces + 1, 0);  // each piece's first line after the table's rows
  for (unsigned k = 0; k < pieces; ++k) at[k + 1] = at[k] + lines[k];
  const size_t base = size_t(table.rows), need = base + at[pieces];
  LooseColumns& columns = table.columnCells;
  if (need > columns.Room()) columns.Resize(std::max({need, ahead, columns.Room() + columns.Room() / 2}));
  std::vector<DataTable> texts(pieces);
  std::vector<size_t> stored(pieces, 0);
  std::vector<char> failed(pieces, 0);
  std::vector<std::vector<DataTable::Marks>> marks(pieces);
  pool.ForEach(pieces, [&](unsigned k) {
    try {
      Scanner scanner(cuts[k], cuts[k + 1], mode, texts[k], true);
      scanner.IntoColumns(columns, base + at[k], lines[k]);
      // The first rows count from the table's start.
      scanner.KeepWords(k == 0 && base == 0 ? words.rows : 0, words.field);
      scanner.Run();
      failed[k] = scanner.failed;
      stored[k] = scanner.RowsStored();
      marks[k] = std::move(scanner.marks);
    } catch (...) {
      failed[k] = 1;
    }
  });
  for (char f : failed) {
    if (f) return false;
  }
  table.rows = long(base + JoinPieces(texts, at, stored, marks, base, table));
  return true;
}

// An empty table of columns as wide as the first row of [data, end); false when that row
// cannot tell.
bool StartColumns(const char* data, const char* end, DataPRN::BREAKS mode, DataTable& table) {
  const long columns = FirstRowWidth(data, end, mode);
  if (columns == 0) return false;
  table.Clear();
  table.columnCells.Make(size_t(columns), 0);
  table.columnMarks.assign(size_t(columns), DataTable::Marks());
  table.columns = columns;
  table.byColumns = true;
  return true;
}

// The number of pieces for bytes of lines on the given threads.
unsigned PieceCount(size_t bytes, int threads, size_t minPieceBytes) {
  const size_t most = std::max<size_t>(1, bytes / std::max<size_t>(1, minPieceBytes));
  return unsigned(std::min<size_t>(size_t(std::max(1, threads)), most));
}

// Reads a resource of known length in windows of whole lines, each scanned in pieces into
// the table's columns as it comes, so the file's bytes are never held whole: two windows
// are reused, the next one read while the last is scanned, and memory the system has not
// given before costs more than the reading. One pool of threads serves every window.
class WindowedImport {
 public:
  WindowedImport(UNITDEVICE* device, DataPRN::BREAKS mode, int threads, size_t minPieceBytes,
                 size_t window, const WordPlaces& words)
      : device_(device), mode_(mode), threads_(threads), minPieceBytes_(minPieceBytes),
        window_(window), words_(words), pool_(unsigned(std::max(1, threads)) - 1) {}
  ~WindowedImport() {
    pool_.Wait();
    for (Window& w : windows_) LargeRelease(w.bytes, window_);
  }

  // False when the file needs the one scan by rows (the table is then cleared).
  bool Run(size_t length, long skipLines, DataTable& table) {
    left_ = length;
    for (Window& w : windows_) w.bytes = static_cast<char*>(LargeAllocate(window_));
    Window* now = &windows_[0];
    if (!Fill(*now)) return false;
    const char* data = now->bytes;
    const char* held = now->bytes + now->held;
    if (now->held >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0) data += 3;
    Scanner skipper(data, held, mode_, table, true);
    data = skipper.SkipLines(skipLines);
    if (data == held && !atEnd_) return false;  // skipped lines fill the window
    if (!StartColumns(data, held, mode_, table)) return false;
    size_t ahead = 0;  // the rows the file will hold, guessed from the first window's
    for (bool first = true;; first = false) {
      const char* end = LinesEnd(*now, data);
      if (end == nullptr) return false;  // a line longer than the window
      const bool last = atEnd_ && end == now->bytes + now->held;
      Window* next = now == &windows_[0] ? &windows_[1] : &windows_[0];
      bool filled = true;
      if (!last) StartFill(*now, end, *next, filled);
      const unsigned pieces = PieceCount(size_t(end - data), threads_, minPieceBytes_);
      const bool scanned = end == data || ScanPieces(data, end, mode_, pieces, ahead, words_, pool_, table);
      pool_.Wait();
      if (!scanned || !filled) return false;
      if (first && end > data) ahead = size_t(double(table.rows) * double(length) / double(end - data) * 1.05) + 64;
      if (last) break;
      now = next;
      data = now->bytes;
    }
    table.columnCells.Resize(size_t(table.rows));
    return true;
  }

 private:
  struct Window {
    char* bytes = nullptr;
    size_t held = 0;
  };

  // Reads until the window is full or the resource ends; false on a read error.
  bool Fill(Window& w) {
    while (w.held < window_ && !atEnd_) {
      // Asking for no more than is left: a memory device gives all it is asked for or none.
      // Past the length, what a file grew by meanwhile is read too.
      const size_t room = window_ - w.held;
      const size_t got = device_->Read(w.bytes + w.held, 1, left_ > 0 ? std::min(room, left_) : room);
      if (got == 0) atEnd_ = true;
      w.held += got;
      left_ -= std::min(left_, got);
    }
    return device_->Error() == 0;
  }
  // The next window: the bytes after the last whole line of this one, then what follows
  // them in the resource, read on a worker while this one is scanned (here, before the
  // scan, on one thread). filled tells how it went once the pool is waited for.
  void StartFill(const Window& from, const char* end, Window& to, bool& filled) {
    auto fill = [this, &from, end, &to, &filled] {
      try {
        to.held = size_t(from.bytes + from.held - end);
        std::memcpy(to.bytes, end, to.held);
        filled = Fill(to);
      } catch (...) {
        filled = false;
      }
    };
    pool_.Start(fill);
  }
  // The end of the last whole line held (all of it at the resource's end); null for none.
  const char* LinesEnd(const Window& w, const char* data) const {
    const char* end = w.bytes + w.held;
    if (atEnd_) return end;
    for (const char* p = end; p > data; --p) {
      if (p[-1] == '\n') return p;
    }
    return nullptr;
  }

  UNITDEVICE* device_;
  DataPRN::BREAKS mode_;
  int threads_;
  size_t minPieceBytes_, window_;
  WordPlaces words_;
  Window windows_[2];
  WorkerPool pool_;
  size_t left_ = 0;
  bool atEnd_ = false;
};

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
    SkipLinesFromBox();
    const char* end = data + size;
    const unsigned pieces = PieceCount(size_t(end - start), Threads(), minPieceBytes);
    WorkerPool pool(pieces - 1);
    const WordPlaces words = LabelPlaces(top, left, organisation);
    if (!oneScan && StartColumns(start, end, breaks_, table) &&
        ScanPieces(start, end, breaks_, pieces, 0, words, pool, table))
      return;
    table.Clear();
    table.cells.reserve(size / 8);
    Scanner scanner(start, data + size, breaks_, table, false);
    scanner.KeepWords(words.rows, words.field);
    scanner.Run();
  } catch (const std::bad_alloc&) {
    table.Clear();
    error(msg::kNoMemory, double(size));
  }
}

int DataPRN::Threads() const { return threads > 0 ? threads : blas::Threads(); }

// The box counts the file's lines; the table starts after the skipped ones.
void DataPRN::SkipLinesFromBox() {
  linesBeforeTable_ = std::max(0L, skipLines);
  if (skipLines <= 0) return;
  top = std::max(0L, top - skipLines);
  if (bottom != kOpenBound) bottom = std::max(-1L, bottom - skipLines);
}

void DataPRN::ImportToTable() {
  if (unit == nullptr) error(msg::kNoUnitNamed, "");
  UNITDEVICE* device = unit->Resolved()->device;
  const long here = device->Tell();
  const long length = device->Length() - here;
  try {
    // A file larger than a window is read a window at a time where the device can go back
    // to its start, should the file need the one scan after all.
    if (!oneScan && length > 0 && size_t(length) > windowBytes && device->Seek(here, SEEK_SET) == 0) {
      // Windows of a few pieces each: on few threads a smaller window stays in the caches
      // and is memory the system clears once for less.
      const size_t window =
          std::min(windowBytes, std::max<size_t>(size_t(2) << 20, 2 * size_t(Threads()) * minPieceBytes));
      WindowedImport windows(device, breaks_, Threads(), minPieceBytes, window,
                             LabelPlaces(top - std::max(0L, skipLines), left, organisation));
      if (windows.Run(size_t(length), skipLines, table)) {
        SkipLinesFromBox();
        return;
      }
      table.Clear();
      if (device->Seek(here, SEEK_SET) != 0) error(msg::kUnknownFormat, OptionName());
    }
    if (length <= 0) {
      const std::string bytes = ReadAllBytes(unit);
      ImportBytes(bytes.data(), bytes.size());
      return;
    }
    // A resource of known length is read into storage that is not cleared first: the
    // read fills it, and clearing a hundred megabytes costs as much as reading them.
    struct Bytes {
      char* data;
      size_t size;
      ~Bytes() { LargeRelease(data, size); }
    };
    std::unique_ptr<Bytes> bytes(new Bytes{static_cast<char*>(LargeAllocate(size_t(length))), size_t(length)});
    size_t held = 0;
    while (held < size_t(length)) {
      const size_t got = device->Read(bytes->data + held, 1, size_t(length) - held);
      if (got == 0) break;
      held += got;
    }
    const std::string rest = ReadAllBytes(unit);  // a resource that grew meanwhile
    if (rest.empty()) {
      ImportBytes(bytes->data, held);
      return;
    }
    std::string whole(bytes->data, held);
    bytes.reset();
    whole += rest;
    ImportBytes(whole.data(), whole.size());
  } catch (const std::bad_alloc&) {
    error(msg::kNoMemory, double(length));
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
