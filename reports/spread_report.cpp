// Making, emptying and copying reports, and the row and cell stores beneath them.
#include "reports/spread_report.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "base/memory.h"
#include "base/messages.h"
#include "reports/report_store.h"

namespace zota {

namespace {


// Initial capacities: (rows, cells per row is grown on demand, column records, formats).
struct Sizes {
  // The texts capacity is counted in bytes, because Setup makes that store with an element size of
  // 1; the other three count records.
  long rows, borders, formats, texts;
};
constexpr Sizes kSmall{10, 50, 20, 200};
constexpr Sizes kLarge{1000, 2048, 100, 10000};
// Cells a row's store grows by at a time; StoreCell sets it as the growth step.
constexpr long kRowCells = 8;

}  // namespace

// Answers for the same limits CheckCellPosition reports on, both counted from 0, for callers that
// want a yes or no instead of a message.
LOGICAL CellPositionValid(long row, long column) {
  return row >= 0 && row < kMaxReportRows && column >= 0 && column < kMaxReportColumns;
}

// The ranges in the messages are written out by hand as the limit less one (1048576 rows gives
// 1048575), so they must change together with kMaxReportRows and kMaxReportColumns.
void CheckCellPosition(long row, long column) {
  if (row < 0 || row >= kMaxReportRows)
    error(msg::kInvalidValue, "Report row", double(row), "0 to 1048575");
  if (column < 0 || column >= kMaxReportColumns) {
    error(msg::kInvalidValue, "Report column", double(column), "0 to 16383");
  }
}

SPREADREPORT* SPREADREPORT::Create(MEMTYPE type, LOGICAL small) {
  SPREADREPORT* report;
  if (type == kPermanent) {
    report = new SPREADREPORT_PERM;
  } else if (type == kLocked) {
    report = new SPREADREPORT_LOCKED;
  } else {
    report = new SPREADREPORT_TEMP;
  }
  if (report == nullptr) error(msg::kNoMemory, double(sizeof(SPREADREPORT_PERM)));
  // Set before Setup, which picks the initial capacities by it.
  report->smallSizes = small ? 1 : 0;
  report->Setup();
  return report;
}

// The variants have different virtual bases and so may differ in size; the largest lets one block
// take whichever class is asked for.
size_t SPREADREPORT::PlaceSize() {
  return std::max(
      {sizeof(SPREADREPORT_PERM), sizeof(SPREADREPORT_TEMP), sizeof(SPREADREPORT_LOCKED)});
}

// The memory must hold PlaceSize() bytes. The storage class must be settled before Setup runs,
// since NewStore decides by memType where each store comes from.
SPREADREPORT* SPREADREPORT::Create(void* where, MEMTYPE type, LOGICAL small) {
  SPREADREPORT* report;
  if (type == kPermanent) {
    report = ::new (where) SPREADREPORT_PERM;
  } else if (type == kLocked) {
    report = ::new (where) SPREADREPORT_LOCKED;
  } else {
    report = ::new (where) SPREADREPORT_TEMP;
    // Its stores live as long as the memory it was placed in, which may be an outer level.
    report->memType = type;
  }
  report->smallSizes = small ? 1 : 0;
  report->Setup();
  return report;
}

// The cast from void* adjusts nothing, so the pointer must have been a SPREADREPORT* when it was
// turned into a void*. A report has to be constructed there already: Setup begins by freeing the
// stores it finds.
void SPREADREPORT::Clear(void* report) { static_cast<SPREADREPORT*>(report)->Setup(); }

SPREADREPORT::~SPREADREPORT() { FreeStores(); }

// Makes an empty store. With a capacity above 0 the room is taken at once; with 0 none is taken
// here, so the caller can still set the growth step first.
EMemoryHandle* SPREADREPORT::NewStore(long elementSize, long capacity) {
  EMemoryHandle* store;
  if (memType == kPermanent || memType == kLocked) {
    store = EMemoryHandle::Create(elementSize, memType);
  } else {
    // A temporary store at the level the report was made at, so it lives exactly as long.
    void* block = NewSubObject(sizeof(ETempHandle));
    if (block == nullptr) error(msg::kNoMemory, double(sizeof(ETempHandle)));
    store = ::new (block) ETempHandle();
    store->memType = memType;
    store->elementSize = elementSize;
    store->itemSize = uint64_t(elementSize);
  }
  if (capacity > 0) {
    // AllowFor takes the room but also raises the count; Adjust(0) brings the count back so the
    // store starts empty.
    store->AllowFor(capacity);
    store->Adjust(0);
  }
  return store;
}

// Null is accepted because a row that has had no cell yet has no cell store.
void SPREADREPORT::KillStore(EMemoryHandle* store) {
  if (store == nullptr) return;
  // Temporary stores go with their level.
  if (memType == kPermanent || memType == kLocked) delete store;
}

// The cell stores are reached only through the records in rows_, so they go before rows_ itself.
// The pointers are nulled at the end so that a later call, such as the destructor's after a Setup,
// finds nothing to free twice.
void SPREADREPORT::FreeStores() {
  if (rows_ != nullptr) {
    for (long i = 0; i < rows_->count; ++i) KillStore(rows_->As<ROWREC>()[i].cells);
  }
  KillStore(rows_);
  KillStore(texts_);
  KillStore(borders_);
  KillStore(formats_);
  KillStore(defaults_);
  rows_ = texts_ = borders_ = formats_ = defaults_ = nullptr;
}

// Serves both a new report, whose store pointers are still null, and the emptying of a used one.
// The name, the storage class and smallSizes are kept; row numbers start again from 0.
void SPREADREPORT::Setup() {
  FreeStores();
  const Sizes& sizes = smallSizes ? kSmall : kLarge;
  rows_ = NewStore(sizeof(ROWREC), sizes.rows);
  texts_ = NewStore(1, sizes.texts);
  borders_ = NewStore(sizeof(BORDERREC), sizes.borders);
  formats_ = NewStore(sizeof(CFORMAT), sizes.formats);
  defaults_ = NewStore(sizeof(CFORMAT), 0);
  defaultsValid_ = FALSE;
  title[0] = '\0';
  titleFlag = 0;
  currentRow = currentColumn = 0;
  hasColumnHeaders = windowMark = 0;
  columnCount_ = boundRows_ = boundColumns_ = 0;
  nextRowNumber_ = 0;
}

void SPREADREPORT::SetTitle(const char* text) {
  // Titles are cut at 255 characters.
  const size_t length = text == nullptr ? 0 : strnlen(text, kTitleBytes - 1);
  if (length > 0) std::memcpy(title, text, length);
  title[length] = '\0';
}

// Appends the text with a closing zero and returns its byte offset, which stays good when the
// store moves. With 10 bytes held, "abc" goes to offset 10 and the count becomes 14. The text must
// not lie in texts_ itself, as growing may move that block before the copy.
int64_t SPREADREPORT::AddText(const char* text, size_t length) {
  const int64_t at = texts_->count;
  char* out = static_cast<char*>(texts_->AllowFor(long(at + int64_t(length) + 1))) + at;
  if (length > 0) std::memcpy(out, text, length);
  out[length] = '\0';
  return at;
}

// A null text becomes -1, the mark for "none"; an empty string still gets an offset of its own.
int64_t ReportAccess::AddText(SPREADREPORT& r, const char* text) {
  if (text == nullptr) return -1;
  return r.AddText(text, std::strlen(text));
}

long SPREADREPORT::RowCount() const { return rows_ == nullptr ? 0 : long(rows_->count); }

long SPREADREPORT::CellCount() const {
  long n = 0;
  for (long i = 0; i < RowCount(); ++i) {
    const ROWREC& row = rows_->As<ROWREC>()[i];
    if (row.cells != nullptr) n += long(row.cells->count);
  }
  return n;
}

// The pointer holds only until rows_ next grows or shifts.
void* SPREADREPORT::RowAt(long row) const {
  if (row < 0 || row >= RowCount()) return nullptr;
  return rows_->As<ROWREC>() + row;
}

// Fills the gap up to the row with empty rows: with 3 rows held, asking for row 5 adds rows 3, 4
// and 5. The row must not be negative.
void* SPREADREPORT::EnsureRow(long row) {
  // Taken before AllowFor, which raises the count; the loop needs the old one to know which
  // records are new.
  const long before = RowCount();
  if (row >= before) {
    rows_->AllowFor(row + 1);
    // Each new record must be written, since StoreCell and FreeStores take a non-null cells
    // pointer for a real store.
    for (long i = before; i <= row; ++i) rows_->As<ROWREC>()[i] = ROWREC{nullptr, nextRowNumber_++};
  }
  return rows_->As<ROWREC>() + row;
}

// Only ever grows the table; a smaller or zero size changes nothing.
void SPREADREPORT::UpdateTableBounds(long rows, long columns) {
  if (rows > 0 && rows > RowCount()) EnsureRow(rows - 1);
  if (columns > columnCount_) columnCount_ = columns;
}

void SPREADREPORT::AddColumnsIfNecessary(long column) {
  if (column + 1 > columnCount_) columnCount_ = column + 1;
}

// A binary search, which relies on StoreCell keeping each row's cells sorted by column with at
// most one per column. The pointer holds until that row's store changes.
CELLREC* ReportAccess::Find(const SPREADREPORT& r, long row, long column) {
  const ROWREC* rec = Row(r, row);
  if (rec == nullptr || rec->cells == nullptr) return nullptr;
  CELLREC* first = rec->cells->As<CELLREC>();
  CELLREC* last = first + rec->cells->count;
  CELLREC* at = std::lower_bound(first, last, column,
                                 [](const CELLREC& c, long col) { return c.column < col; });
  return at != last && at->column == column ? at : nullptr;
}

// The last column a cell covers, never left of its own: a span from column 5 to 3 ends at 5.
// Without kModSpan the stored endColumn is ignored.
long ReportAccess::EffectiveEnd(const SPREADREPORT& r, const CELLREC& rec) {
  if ((rec.modifiers & kModSpan) == 0) return rec.column;
  // A span to "no column" means to the last column, as its callers intend.
  if (rec.endColumn == kSpanToLast || rec.endColumn == kNoSpan) {
    return std::max<long>(long(rec.column), LastColumn(r));
  }
  return std::max<long>(long(rec.column), long(rec.endColumn));
}

void ReportAccess::ToCell(const SPREADREPORT& r, long row, const CELLREC& rec, SPRDCELL& out) {
  // Callers reuse one SPRDCELL over many records, so it is reset first; otherwise a cell without
  // text or prefix would keep those of the one before.
  out = SPRDCELL{};
  out.type = rec.type;
  out.row = row;
  out.column = long(rec.column);
  out.endColumn = long(rec.endColumn);
  out.modifiers = rec.modifiers;
  out.formatIndex = rec.formatIndex;
  out.value = rec.value;
  out.integer = rec.integer;
  if (rec.text >= 0) out.text = Text(r, rec.text);
  if (rec.prefix >= 0) out.prefix = Text(r, rec.prefix);
  if (rec.suffix >= 0) out.suffix = Text(r, rec.suffix);
}

// An absent cell still comes back with the row and column asked for.
LOGICAL SPREADREPORT::GetCell(long row, long column, SPRDCELL& out) const {
  const CELLREC* rec = ReportAccess::Find(*this, row, column);
  if (rec == nullptr) {
    out = SPRDCELL{};
    out.row = row;
    out.column = column;
    return FALSE;
  }
  ReportAccess::ToCell(*this, row, *rec, out);
  return TRUE;
}

// Writes a cell, replacing one already at that position. The texts are appended anew each time, so
// the bytes of a replaced cell stay in texts_ until Setup.
void SPREADREPORT::StoreCell(const SPRDCELL& cell) {
  const long row = cell.row == kCurrentRow ? currentRow : cell.row;
  // Checked before EnsureRow, which would create every row up to the one named.
  CheckCellPosition(row, cell.column);
  CELLREC rec{};
  rec.column = cell.column;
  rec.endColumn = cell.endColumn;
  rec.value = cell.value;
  rec.integer = cell.integer;
  rec.type = cell.type;
  rec.modifiers = cell.modifiers;
  rec.formatIndex =
      cell.formatIndex >= 0 && cell.formatIndex < FormatCount() ? cell.formatIndex : -1;
  rec.text = cell.Kind() == kCellText ? AddText(cell.text.data(), cell.text.size()) : -1;
  rec.prefix = cell.prefix.empty() ? -1 : AddText(cell.prefix.data(), cell.prefix.size());
  rec.suffix = cell.suffix.empty() ? -1 : AddText(cell.suffix.data(), cell.suffix.size());
  ROWREC* target = static_cast<ROWREC*>(EnsureRow(row));
  if (target->cells == nullptr) {
    // Rows are many and mostly short: grow them in small steps, not the default hundred.
    // The step is set before the first room is taken, which would otherwise be a hundred
    // cells (7 KB a row: 700 MB for a report of 10^5 rows).
    target->cells = NewStore(sizeof(CELLREC), 0);
    target->cells->growthStep = kRowCells;
  }
  EMemoryHandle* cells = target->cells;
  CELLREC* first = cells->As<CELLREC>();
  const long n = long(cells->count);
  // Kept as an index, not a pointer, because AllowFor below may move the cells. For columns 1, 4,
  // 7 and a new 5 it is 2: the cell of column 7 moves up one and the row reads 1, 4, 5, 7.
  const long at = long(std::lower_bound(first, first + n, cell.column,
                                        [](const CELLREC& c, long col) { return c.column < col; }) -
                       first);
  if (at < n && first[at].column == cell.column) {
    first[at] = rec;
  } else {
    cells->AllowFor(n + 1);
    first = cells->As<CELLREC>();
    std::memmove(first + at + 1, first + at, size_t(n - at) * sizeof(CELLREC));
    first[at] = rec;
  }
  // A span counts to its end: from column 2 to 5 the column bound becomes 6. An end not right of
  // the cell adds nothing. The bounds only grow here, even when a narrower cell replaces a span.
  long lastColumn = cell.column;
  if ((cell.modifiers & kModSpan) != 0 && cell.endColumn > cell.column) lastColumn = cell.endColumn;
  boundRows_ = std::max(boundRows_, row + 1);
  boundColumns_ = std::max(boundColumns_, lastColumn + 1);
  columnCount_ = std::max(columnCount_, boundColumns_);
  Touch();
}

// Positive n opens n empty rows before the given row; negative n deletes up to -n rows from it on.
// A row past the end changes nothing.
void SPREADREPORT::ShiftContentsVertically(long row, long n) {
  if (row < 0 || n == 0 || row >= RowCount()) return;
  const long count = RowCount();
  if (n > 0) {
    rows_->AllowFor(count + n);
    ROWREC* rows = rows_->As<ROWREC>();
    std::memmove(rows + row + n, rows + row, size_t(count - row) * sizeof(ROWREC));
    // The move left the old cell pointers behind in the opened rows; if they stayed, two rows
    // would own one store and it would be freed twice.
    for (long i = row; i < row + n; ++i) rows[i] = ROWREC{nullptr, nextRowNumber_++};
  } else {
    // Cut to the rows there are: with 10 rows, deleting 5 from row 8 removes 2.
    const long removed = std::min(-n, count - row);
    ROWREC* rows = rows_->As<ROWREC>();
    // Must come before the move, which overwrites the only pointers to these stores.
    for (long i = row; i < row + removed; ++i) KillStore(rows[i].cells);
    std::memmove(rows + row, rows + row + removed, size_t(count - row - removed) * sizeof(ROWREC));
    rows_->Adjust(count - removed);
  }
  // The bounds follow the last row that still holds a cell.
  long bound = 0;
  for (long i = RowCount() - 1; i >= 0; --i) {
    const ROWREC& r = rows_->As<ROWREC>()[i];
    if (r.cells != nullptr && r.cells->count > 0) {
      bound = i + 1;
      break;
    }
  }
  boundRows_ = bound;
  Touch();
}

// The test for the same report has to precede Setup, which would empty the source. The name and
// storage class of this report stay its own.
void SPREADREPORT::CopyFrom(const SPREADREPORT* other) {
  if (other == this || other == nullptr) return;
  Setup();
  std::memcpy(title, other->title, sizeof title);
  titleFlag = other->titleFlag;
  currentRow = other->currentRow;
  currentColumn = other->currentColumn;
  hasColumnHeaders = other->hasColumnHeaders;
  windowMark = other->windowMark;
  for (long i = 0; i < other->FormatCount(); ++i) {
    formats_->AddOneStruct(other->formats_->Address(i));
  }
  for (long i = 0; i < long(other->borders_->count); ++i) {
    BORDERREC rec = other->borders_->As<BORDERREC>()[i];
    // A title offset counts within the other report's texts_, so the text is added here and the
    // record takes the new offset.
    rec.title = ReportAccess::AddText(
        *this, rec.title < 0 ? nullptr : ReportAccess::Text(*other, rec.title));
    borders_->AddOneStruct(&rec);
  }
  InsertReport(other, 0, 0);
  // Empty rows at the end count too.
  UpdateTableBounds(other->RowCount(), other->columnCount_);
  // Keep the other report's formats: InsertReport kept each cell's index.
  boundRows_ = std::max(boundRows_, other->boundRows_);
  // The bounds of the source can exceed what its cells now give, for example after a plain cell
  // replaced a wide span, so they are carried over as well.
  boundColumns_ = std::max(boundColumns_, other->boundColumns_);
}

// Copies the cells through StoreCell, so one landing on an occupied position replaces what was
// there and the bounds follow. Titles and column records are not copied.
void SPREADREPORT::InsertReport(const SPREADREPORT* other, long rowOffset, long colOffset) {
  if (other == nullptr || other == this) return;
  const bool sameFormats = other->formats_ == formats_;
  SPRDCELL cell;
  for (long r = 0; r < other->RowCount(); ++r) {
    const ROWREC* row = ReportAccess::Row(*other, r);
    if (row->cells == nullptr) continue;
    for (long k = 0; k < long(row->cells->count); ++k) {
      ReportAccess::ToCell(*other, r, row->cells->As<CELLREC>()[k], cell);
      cell.row = r + rowOffset;
      cell.column += colOffset;
      // Negative ends are marks, not columns, and must not be shifted.
      if (cell.endColumn >= 0) cell.endColumn += colOffset;
      if (cell.formatIndex >= 0 && !sameFormats) {
        CFORMAT picture;
        std::memcpy(&picture, other->formats_->Address(cell.formatIndex), sizeof picture);
        cell.formatIndex = AddFormat(picture);
      }
      StoreCell(cell);
    }
  }
}

// Compares whole texts, byte for byte. A negative startRow starts at 0. An empty string matches a
// text cell that is empty, but not an absent one.
long SPREADREPORT::FindMatchInColumn(long column, long startRow, const char* text) const {
  if (text == nullptr) return -1;
  for (long r = std::max(0L, startRow); r < RowCount(); ++r) {
    const CELLREC* rec = ReportAccess::Find(*this, r, column);
    if (rec != nullptr && (rec->type & 0xFF) == kCellText &&
        std::strcmp(ReportAccess::Text(*this, rec->text), text) == 0) {
      return r;
    }
  }
  return -1;
}

// Equality is exact, with no tolerance, and integers are compared as doubles; text cells are
// passed over.
long SPREADREPORT::FindMatchInColumn(long column, long startRow, double value) const {
  for (long r = std::max(0L, startRow); r < RowCount(); ++r) {
    const CELLREC* rec = ReportAccess::Find(*this, r, column);
    if (rec == nullptr) continue;
    if (((rec->type & 0xFF) == kCellReal && rec->value == value) ||
        ((rec->type & 0xFF) == kCellInteger && double(rec->integer) == value)) {
      return r;
    }
  }
  return -1;
}

// On a tie the first cell by row, then by column, wins, since only a strictly better number
// replaces it. The row and column outputs are left untouched when no number is found.
LOGICAL SPREADREPORT::RectExtremum(long top, long bottom, long left, long right, LOGICAL largest,
                                   long* row, long* column) const {
  top = RectLow(top);
  left = RectLow(left);
  bottom = RectHigh(bottom, RowCount() - 1);
  right = RectHigh(right, boundColumns_ - 1);
  bool found = false;
  double best = 0;
  for (long r = top; r <= bottom && r < RowCount(); ++r) {
    const ROWREC* rec = ReportAccess::Row(*this, r);
    if (rec->cells == nullptr) continue;
    for (long k = 0; k < long(rec->cells->count); ++k) {
      const CELLREC& c = rec->cells->As<CELLREC>()[k];
      if (c.column < left || c.column > right) continue;
      double x;
      if ((c.type & 0xFF) == kCellReal) {
        x = c.value;
      } else if ((c.type & 0xFF) == kCellInteger) {
        x = double(c.integer);
      } else {
        continue;
      }
      if (IsMissing(x)) continue;
      // The test of found lets the first number in whatever it is; otherwise the starting 0 would
      // beat a rectangle of negative numbers.
      if (!found || (largest ? x > best : x < best)) {
        found = true;
        best = x;
        *row = r;
        *column = long(c.column);
      }
    }
  }
  return found ? TRUE : FALSE;
}

}  // namespace zota
