// REPORT: a program's own tables, built one action at a time (DEFINE, MODIFY, FORMAT, SHOW,
// SORT) on the report named by USE or on the default report kept for the run. Where the
// values went is left in %REPORTROW and %REPORTCOL. The family's table ends the file.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "base/cformat.h"
#include "base/filetype.h"
#include "base/fmt.h"
#include "base/messages.h"
#include "base/user_interface.h"
#include "base/unit_manager.h"
#include "instructions/instruction_registry.h"
#include "language/code/instruction_slots.h"
#include "language/code/interpreter_state.h"
#include "language/frontend/handler_args.h"
#include "language/tables/instruction_table.h"
#include "language/tables/option_slots.h"
#include "language/types/type_table.h"
#include "language/workspace/list_object.h"
#include "language/workspace/matrix.h"
#include "language/workspace/string_object.h"
#include "language/workspace/symbol_table.h"
#include "reports/regression_info.h"
#include "reports/report_show.h"
#include "reports/spread_report.h"

namespace zota {

namespace {

// Choices of the options, numbered from 1 as the table lists them.
enum { kActDefine = 1, kActModify, kActFormat, kActShow, kActSort };
// Shared by the row and column choices of MODIFY. For a row, a value not listed here acts as
// kPlaceInput; for a column, kPlaceNew and kPlaceFind both end in the column after the current
// one.
enum { kPlaceInput = 1, kPlaceNew, kPlaceCurrent, kPlaceFind };
// Decides how many rows a regressor takes in ModifyRegression: two with one statistic, three with
// both, one with neither.
enum { kExtraStd = 1, kExtraT, kExtraBoth, kExtraNeither };
enum { kArrangeName = 1, kArrangePosition };
enum { kFillRow = 1, kFillColumn };
// Format compares with kTagMax alone, so any other nonzero choice looks for the minimum.
enum { kTagMax = 1, kTagMin };
// Kinds of value a cell is written from.
enum { kRestyle = 0, kValueInteger, kValueReal, kValueComplex, kValueLabel, kValueString };

void SetReserved(const char* name, int64_t value) {
  HASHENTRY entry;
  // A name that is not in the table raises an alert and the instruction goes on. A variable of
  // another type than integer is left unchanged without a message.
  if (!HashTableOut(name, &entry, 0) || entry.value == nullptr) {
    char text[64];
    fmtStringN(text, sizeof text, "Program Error - %s not Defined", name);
    ShowAlert(text);
    return;
  }
  if (entry.type == kTypeInteger) *static_cast<int64_t*>(entry.value) = value;
}

// Alignment 0 is the default look: it clears the alignment bits and sets numbers to the right and
// everything else to the left. Choices 1 to 4 add their flag without clearing, so the modifier
// passed in should not carry another alignment. Other values change nothing.
SPRDMODIFIER Aligned(SPRDMODIFIER modifier, int alignment, bool number) {
  switch (alignment) {
    case 0: return (modifier & ~kModAlignMask) | (number ? kModRight : kModLeft);
    case 1: return modifier | kModLeft;
    case 2: return modifier | kModCentre;
    case 3: return modifier | kModRight;
    case 4: return modifier | kModDecimal;
    default: return modifier;
  }
}

// One cell (ReportData): a number, a complex number over two cells, a text that may span
// to spanEnd, or a new style for the cell already there.
void ReportData(SPREADREPORT* report, long row, long column, int kind, double value,
                double imaginary, int64_t integer, const char* text, SPRDMODIFIER modifier,
                int alignment, long spanEnd) {
  // kCurrentRow stands in for a row number and is resolved here, before any cell is built from it.
  if (row == kCurrentRow) row = report->currentRow;
  const bool number = kind == kValueInteger || kind == kValueReal || kind == kValueComplex;
  const SPRDMODIFIER m = Aligned(modifier, alignment, number);
  switch (kind) {
    case kRestyle: {
      SPRDCELL cell;
      // Restyling needs a cell with content, so an empty or absent one is left alone. The new
      // modifiers replace the old set as a whole and are not merged with it.
      if (!report->GetCell(row, column, cell) || cell.IsEmpty()) return;
      cell.modifiers = m;
      report->ReplaceCell(cell);
      return;
    }
    case kValueInteger:
      report->ReplaceCell(SPRDCELL::Integer(row, column, integer, m));
      return;
    case kValueReal:
      report->ReplaceCell(SPRDCELL::Real(row, column, value, m));
      return;
    case kValueComplex:
      // The parts go to neighbouring cells: 3 + 4i at column 2 puts 3 in column 2 and 4 in column
      // 3. PlaceParameter allows for the second cell when it moves on across a row.
      report->ReplaceCell(SPRDCELL::Real(row, column, value, m));
      report->ReplaceCell(SPRDCELL::Real(row, column + 1, imaginary, m));
      return;
    case kValueLabel:
    case kValueString: {
      SPRDCELL cell = SPRDCELL::Text(row, column, text, m);
      // A span never ends left of its own cell: column 5 with spanEnd 3 still ends at 5. Without
      // the span flag spanEnd is ignored and the text keeps to one column.
      cell.endColumn = (m & kModSpan) != 0 ? std::max(spanEnd, column) : column;
      report->ReplaceCell(cell);
      return;
    }
    default:
      return;
  }
}

// Texts of header and row labels lose trailing blanks, tabs and the two filler characters.
std::string Trimmed(const char* text) {
  std::string s = text;
  while (!s.empty()) {
    // Compared as unsigned, because where char is signed the bytes 0xA0 and 0xFE would be negative
    // and never match.
    const unsigned char c = static_cast<unsigned char>(s.back());
    if (c != ' ' && c != '\t' && c != 0xA0 && c != 0xFE) break;
    s.pop_back();
  }
  return s;
}

std::string LabelText(const char* label16) {
  // A label is 16 bytes that need not end in a zero, so the copy has one byte more for the
  // terminator.
  char text[17];
  std::memcpy(text, label16, 16);
  text[16] = '\0';
  return Trimmed(text);
}

// Steps by the array's own element size, as the data is untyped here. The caller keeps k below the
// element count.
const char* StringAt(const MATRIX* array, int64_t k) {
  return reinterpret_cast<const STRING*>(static_cast<const char*>(array->data) +
                                         k * array->elementSize)->text;
}

// A vector of strings option; 601 when it has no data.
MATRIX* StringsOption(int slot) {
  auto* array = OptionObject<MATRIX>(slot);
  // Null goes back to the caller, which then leaves out the headers or row labels; only an array
  // that is there but was never dimensioned is an error.
  if (array == nullptr) return nullptr;
  long rows = 0, cols = 0;
  if (array->Use(&rows, &cols) == nullptr) error(msg::kArrayNotDimensioned, array->name);
  return array;
}

void Define(SPREADREPORT* report) {
  report->Setup();
  const char* title = OptionText(kReportOptTit);
  report->SetTitle(title != nullptr ? title : "User Report");
  report->windowMark = 0;
  if (MATRIX* headers = StringsOption(kReportOptHla)) {
    // Header i belongs to column i counted from 0, so when there are row labels the first header
    // stands over them.
    for (int64_t i = 0; i < headers->count; ++i) {
      const std::string text = Trimmed(StringAt(headers, i));
      report->SetBorder(long(i), long(text.size()), 'N', text.c_str(), kModCentre);
    }
    report->hasColumnHeaders = 1;
  }
  MATRIX* rowLabels = StringsOption(kReportOptVla);
  if (rowLabels != nullptr) {
    for (int64_t i = 0; i < rowLabels->count; ++i)
      report->ReplaceCell(SPRDCELL::Text(long(i), 0, Trimmed(StringAt(rowLabels, i)).c_str(), kModLeft));
  }
  report->currentRow = 0;
  // Row labels occupy column 0, so the current column starts at 1 with them and at 0 without.
  report->currentColumn = rowLabels != nullptr ? 1 : 0;
  // Cells are counted from 1 in these variables, so 0 tells a program that nothing has been placed
  // yet.
  SetReserved("%REPORTCOL", 0);
  SetReserved("%REPORTROW", 0);
}

SPRDMODIFIER MarkOf(int64_t special) {
  // Indexed by the option's choice: 0 and 1 give no mark, 3 gives two stars, 6 gives brackets. A
  // choice beyond the table also gives no mark.
  static const SPRDMODIFIER marks[] = {0, 0, kModOneStar, kModTwoStars, kModThreeStars,
                                       kModParens, kModBrackets};
  return special >= 0 && special < int64_t(std::size(marks)) ? marks[special] : 0;
}

// Where MODIFY writes: the row and column chosen, and where the next value goes.
struct Position {
  // Both count from 0, while the options and the %REPORT variables count from 1; the conversion is
  // made where those are read or set.
  long row = 0;
  long column = 0;
};

// Places an array's elements from the position; returns how far it moves.
void PlaceArray(SPREADREPORT* report, MATRIX* array, Position& at, bool down,
                SPRDMODIFIER modifier, int alignment) {
  long rows = 0, cols = 0;
  const char* data = static_cast<const char*>(array->Use(&rows, &cols));
  if (data == nullptr) error(msg::kArrayNotDimensioned, array->name);
  const ETYPECODE element = array->elementType;
  const size_t size = size_t(array->elementSize);
  // Inside this lambda at is the address of one element and hides the Position of the same name.
  // The column is passed as its own span end, so an element stays in one cell.
  auto put = [&](long r, long c, const char* at) {
    switch (element) {
      case kTypeReal: {
        double x;
        // Copied out byte by byte, which does not depend on how the element is aligned in the
        // array.
        std::memcpy(&x, at, sizeof x);
        ReportData(report, r, c, kValueReal, x, 0, 0, nullptr, modifier, alignment, c);
        break;
      }
      case kTypeInteger: {
        int64_t n;
        std::memcpy(&n, at, sizeof n);
        ReportData(report, r, c, kValueInteger, 0, 0, n, nullptr, modifier, alignment, c);
        break;
      }
      case kTypeString:
        ReportData(report, r, c, kValueString, 0, 0, 0, reinterpret_cast<const STRING*>(at)->text,
                   modifier, alignment, c);
        break;
      case kTypeLabel:
        // The temporary string lives until the call returns, so the pointer handed over is valid
        // while the cell is made.
        ReportData(report, r, c, kValueLabel, 0, 0, 0, LabelText(at).c_str(), modifier, alignment, c);
        break;
      // The position still moves by the size of the array, as the shape cases below do not look at
      // the element type.
      default:
        break;  // elements of other kinds are not placed
    }
  };
  switch (array->shape) {
    case kShapeVector: {
      // A vector has no direction of its own: its n elements run down the column or along the row
      // as the fill says, and the position moves n cells the same way.
      const long n = long(MatrixElementCount(kShapeVector, rows, cols));
      for (long k = 0; k < n; ++k)
        put(down ? at.row + k : at.row, down ? at.column : at.column + k, data + size_t(k) * size);
      (down ? at.row : at.column) += n;
      return;
    }
    case kShapeRectangular:
      // Stored by columns, so element (1, 2) of a matrix with 3 rows is number 1 + 2 * 3 = 7. The
      // matrix is never turned; the fill only decides whether the position then moves below it or
      // to its right.
      for (long i = 0; i < rows; ++i)
        for (long j = 0; j < cols; ++j) put(at.row + i, at.column + j, data + size_t(i + j * rows) * size);
      (down ? at.row : at.column) += down ? rows : cols;
      return;
    default:  // symmetric and packed: the lower triangle
      // The triangle is stored row after row, so element (2, 1) is number 2 * 3 / 2 + 1 = 4. Cells
      // above the diagonal are not touched, and the position moves by rows in either direction
      // because the block is square.
      for (long i = 0; i < rows; ++i)
        for (long j = 0; j <= i; ++j) put(at.row + i, at.column + j, data + size_t(i * (i + 1) / 2 + j) * size);
      (down ? at.row : at.column) += rows;
      return;
  }
}

void PlaceList(SPREADREPORT* report, LIST* list, Position& at, bool down, SPRDMODIFIER modifier,
               int alignment) {
  const int64_t n = list->Length();
  // The element array is looked at only when the list has entries, so an empty list writes nothing
  // and leaves the position alone.
  const char* data = n > 0 ? static_cast<const char*>(list->elements->data) : nullptr;
  for (int64_t k = 0; k < n; ++k) {
    const char* p = data + k * list->elementSize;
    const long r = down ? at.row + long(k) : at.row, c = down ? at.column : at.column + long(k);
    // Elements of other types write no cell, but the position still moves past the whole list.
    if (list->elementType == kTypeReal) {
      double x;
      std::memcpy(&x, p, sizeof x);
      ReportData(report, r, c, kValueReal, x, 0, 0, nullptr, modifier, alignment, c);
    } else if (list->elementType == kTypeInteger) {
      int64_t v;
      std::memcpy(&v, p, sizeof v);
      ReportData(report, r, c, kValueInteger, 0, 0, v, nullptr, modifier, alignment, c);
    } else if (list->elementType == kTypeString) {
      ReportData(report, r, c, kValueString, 0, 0, 0, reinterpret_cast<const STRING*>(p)->text,
                 modifier, alignment, c);
    }
  }
  (down ? at.row : at.column) += long(n);
}

void ModifyRegression(SPREADREPORT* report) {
  const REGRESSIONINFO& reg = REGRESSIONINFO::Saved();
  // HaveSaved is tested first, so the fields of the saved record are read only when there is one.
  if (!REGRESSIONINFO::HaveSaved() || (reg.KindFlags & kRegHasArrays) == 0 || reg.Labels == nullptr ||
      reg.Coefficients == nullptr)
    error(msg::kNoRegression);
  // A regression always goes to the column right of the current one, which then becomes current,
  // so repeated calls set models side by side.
  const long column = report->currentColumn + 1;
  report->currentColumn = column;
  const long first = OptionGiven(kReportOptAtr) ? long(OptionInteger(kReportOptAtr) - 1) : 0;
  const int64_t extra = OptionInteger(kReportOptExt);
  const long perRegressor = extra == kExtraBoth ? 3 : (extra == kExtraNeither ? 1 : 2);
  const bool byName = OptionInteger(kReportOptArr) != kArrangePosition;
  // A statistic that was asked for is left out when the regression did not keep it.
  const bool errors = (extra == kExtraStd || extra == kExtraBoth) && reg.StdErrors != nullptr;
  const bool tstats = (extra == kExtraT || extra == kExtraBoth) && reg.TStats != nullptr;
  const SPRDMODIFIER below = kModDecimal | kModParens;
  long last = first - 1;
  for (int64_t i = 0; i < reg.NReg; ++i) {
    char label[kRegressorLabelBytes];
    std::memcpy(label, reg.Labels[i], sizeof label);
    // The stored label may fill its whole width, so the last byte is made the terminator before it
    // is used as text.
    label[kRegressorLabelBytes - 1] = '\0';
    const std::string name = Trimmed(label);
    // By name, the regressor is looked up in column 0 so that models share its row. By position,
    // the row is counted: from row 0 with both statistics, regressor 2 goes to row 6.
    long row = byName ? report->FindMatchInColumn(0, std::max(first, 0L), name.c_str())
                      : first + long(i) * perRegressor;
    if (row < 0 || row >= report->BoundRows()) {
      // A regressor not found, or one whose row lies past the table, gets a new row at the end,
      // but not above the first row asked for. Only then is its name written, since an existing
      // row keeps its label.
      row = std::max(report->BoundRows(), first);
      report->ReplaceCell(SPRDCELL::Text(row, 0, name.c_str(), kModLeft));
    }
    report->ReplaceCell(SPRDCELL::Real(row, column, reg.Coefficients[i], kModDecimal));
    if (errors) report->ReplaceCell(SPRDCELL::Real(row + 1, column, reg.StdErrors[i], below));
    // With both statistics the t goes below the standard error, two rows under the coefficient;
    // alone it goes directly below.
    if (tstats)
      report->ReplaceCell(SPRDCELL::Real(row + (extra == kExtraBoth ? 2 : 1), column, reg.TStats[i], below));
    last = row;
  }
  SetReserved("%REPORTCOL", column + 1);
  SetReserved("%REPORTROW", last + (errors ? 3 : 2));
}

// Where the values go: the row by ROW (found, current, new or given), the column by COL;
// the report's current cell moves there.
Position ModifyPosition(SPREADREPORT* report) {
  Position at;
  switch (OptionInteger(kReportOptRow)) {
    case kPlaceFind: {
      const char* wanted = OptionText(kReportOptStr) != nullptr ? OptionText(kReportOptStr) : "";
      at.row = report->FindMatchInColumn(0, 0, wanted);
      if (at.row < 0) {
        // A text that is not found becomes the label of a new row, so the same request will find
        // that row next time.
        at.row = report->BoundRows();
        report->ReplaceCell(SPRDCELL::Text(at.row, 0, wanted, kModLeft));
      }
      break;
    }
    case kPlaceCurrent:
      // An empty report has no current row to return to, so the choice falls back to a new one.
      at.row = report->BoundRows() > 0 ? report->currentRow : -1;
      break;
    case kPlaceNew:
      at.row = -1;
      break;
    default:
      at.row = OptionGiven(kReportOptAtr) ? long(OptionInteger(kReportOptAtr) - 1) : -1;
      break;
  }
  // Negative means no row was settled, and BoundRows is then the first free one: a table with rows
  // 0 to 4 gives row 5.
  if (at.row < 0) at.row = report->BoundRows();
  const int64_t columnChoice = OptionInteger(kReportOptCol);
  at.column = -1;
  if (columnChoice == kPlaceInput && OptionGiven(kReportOptAtc))
    at.column = long(OptionInteger(kReportOptAtc) - 1);
  else if (columnChoice == kPlaceCurrent)
    at.column = report->currentColumn;
  // Reached when a new column is wanted or no column number was given.
  if (at.column < 0) at.column = report->currentColumn + 1;
  // Checked before the position is stored as the report's current cell.
  CheckCellPosition(at.row, at.column);
  report->currentRow = at.row;
  report->currentColumn = at.column;
  return at;
}

// The look of the cells written.
struct CellStyle {
  SPRDMODIFIER modifier;
  int alignment;
  // Last column of a span, counted from 0; it has an effect only when the modifier carries
  // kModSpan.
  long spanEnd;
  bool down;
};

// One parameter's value placed at the position; returns how far the next value moves.
long PlaceParameter(SPREADREPORT* report, long slot, Position& at, const CellStyle& style) {
  // The exact type picks the scalar cases, while the kind groups the array and list types of
  // whatever element and is used in the default case.
  const ETYPECODE type = ParamType(slot);
  const ETYPECODE kind = ttypes->Kind(type);
  const SPRDMODIFIER modifier = style.modifier;
  const int alignment = style.alignment;
  const long spanEnd = style.spanEnd;
  switch (type) {
    case kTypeInteger:
      ReportData(report, at.row, at.column, kValueInteger, 0, 0, ParamInteger(slot, 0), nullptr, modifier,
                 alignment, spanEnd);
      return 1;
    case kTypeReal:
      ReportData(report, at.row, at.column, kValueReal, ParamReal(slot, 0), 0, 0, nullptr,
                 modifier, alignment, spanEnd);
      return 1;
    case kTypeComplex: {
      const COMPLEX value = ParamComplex(slot);
      ReportData(report, at.row, at.column, kValueComplex, value.re, value.im, 0, nullptr,
                 modifier, alignment, spanEnd);
      // The imaginary part takes the next column: the next value goes after it.
      return style.down ? 1 : 2;
    }
    case kTypeLabel: {
      char label[17];
      ParamLabel(slot, label);
      ReportData(report, at.row, at.column, kValueLabel, 0, 0, 0, label, modifier, alignment,
                 spanEnd);
      return 1;
    }
    case kTypeString:
      ReportData(report, at.row, at.column, kValueString, 0, 0, 0,
                 ParamText(slot) != nullptr ? ParamText(slot) : "", modifier, alignment, spanEnd);
      return 1;
    case kTypeReport:
      if (auto* other = ParamObject<SPREADREPORT>(slot)) report->InsertReport(other, at.row, at.column);
      return 0;
    default:
      // Relies on the array kinds being numbered without a gap from kKindVector to kKindPacked.
      if (kind >= kKindVector && kind <= kKindPacked) {
        auto* array = ParamObject<MATRIX>(slot);
        if (array == nullptr || MATRIX::IsFreed(array)) error(msg::kArrayUnusable);
        // The span flag is taken off, as elements fill neighbouring cells and must not spread over
        // one another.
        PlaceArray(report, array, at, style.down, modifier & ~kModSpan, alignment);
      } else if (kind == kKindList) {
        auto* list = ParamObject<LIST>(slot);
        if (list == nullptr) error(msg::kArrayUnusable);
        PlaceList(report, list, at, style.down, modifier & ~kModSpan, alignment);
      }
      // PlaceArray and PlaceList have already moved the position themselves, so a step returned
      // here would count twice.
      return 0;
  }
}

void Modify(SPREADREPORT* report) {
  if (OptionInteger(kReportOptReg) != 0) {
    ModifyRegression(report);
    return;
  }
  CellStyle style{MarkOf(OptionInteger(kReportOptSpe)), 0, report->BoundColumns() - 1, false};
  // Without SPAN's TOCOL a span reaches as far as the table goes.
  if (OptionInteger(kReportOptSpa) != 0) {
    style.modifier |= kModSpan;
    if (OptionGiven(kReportOptToc)) style.spanEnd = long(OptionInteger(kReportOptToc) - 1);
  }
  style.alignment = int(OptionInteger(kReportOptAli));
  style.down = OptionInteger(kReportOptFil) == kFillColumn;
  Position at = ModifyPosition(report);
  // Without values, the style options are applied to what the cell already holds.
  if (ParamCount() == 0) {
    ReportData(report, at.row, at.column, kRestyle, 0, 0, 0, nullptr, style.modifier,
               style.alignment, style.spanEnd);
    SetReserved("%REPORTROW", at.row + 1);
    SetReserved("%REPORTCOL", at.column + 1);
    return;
  }
  for (long slot = 1; slot <= ParamCount(); ++slot) {
    // A parameter left out takes no cell, so the values after it close up.
    if (!ParamGiven(slot)) continue;
    const long step = PlaceParameter(report, slot, at, style);
    (style.down ? at.row : at.column) += step;
  }
  // The position has moved past the values placed, in the fill direction; adding 1 gives the count
  // from 1 that programs use.
  SetReserved("%REPORTROW", at.row + 1);
  SetReserved("%REPORTCOL", at.column + 1);
}

// The block of FORMAT and SORT: rows and columns from 1 in the options, -1 and -999 for
// the first and last when not given.
struct Block {
  long top, bottom, left, right;
};

Block BlockOf() {
  // An option of 3 becomes index 2. A bound not given keeps its special constant, which the
  // report's block functions receive as it is.
  auto bound = [](int slot, long otherwise) {
    return OptionGiven(slot) ? long(OptionInteger(slot) - 1) : otherwise;
  };
  return {bound(kReportOptAtr, kFirstRowCol), bound(kReportOptTor, kLastRowCol),
          bound(kReportOptAtc, kFirstRowCol), bound(kReportOptToc, kLastRowCol)};
}

void Format(SPREADREPORT* report) {
  const Block b = BlockOf();
  SPRDMODIFIER modifier = MarkOf(OptionInteger(kReportOptSpe));
  const char* prefix = OptionText(kReportOptPre);
  const char* suffix = OptionText(kReportOptSuf);
  // The flag goes into the modifiers here, while the text itself is handed over separately further
  // down.
  if (prefix != nullptr) modifier |= kModPrefix;
  if (suffix != nullptr) modifier |= kModSuffix;
  const int alignment = int(OptionInteger(kReportOptAli));
  const int64_t tag = OptionInteger(kReportOptTag);
  if (tag != 0) {
    long row = 0, column = 0;
    // With a tag, the mark and alignment go to the one cell found. If the block yields none, the
    // two tag variables keep their earlier values.
    if (report->RectExtremum(b.top, b.bottom, b.left, b.right, tag == kTagMax, &row, &column)) {
      ReportData(report, row, column, kRestyle, 0, 0, 0, nullptr, modifier, alignment, column);
      SetReserved("%REPORTTAGROW", row + 1);
      SetReserved("%REPORTTAGCOL", column + 1);
    }
  }
  const int64_t width = OptionInteger(kReportOptWid);
  CFORMAT picture;
  const char* pictureText = OptionText(kReportOptPic);
  // A picture that is absent or cannot be read falls through to the width, which then chooses the
  // number format. With a good picture the width sets only how wide the columns are.
  if (pictureText != nullptr && picture.FromPicture(pictureText)) {
    report->FloatingFormatRectSet(b.top, b.bottom, b.left, b.right, picture);
    if (width > 0) {
      // Column widths need real indexes, so the constant for the last column is replaced by the
      // last one in use, and a left bound of -1 is raised to 0.
      const long last = b.right == kLastRowCol ? report->BoundColumns() - 1 : b.right;
      report->ColumnsSetWidth(std::max(b.left, 0L), last, long(width));
    }
  } else if (width > 0) {
    report->FloatingFormatRectFigure(b.top, b.bottom, b.left, b.right, long(width));
  }
  if (prefix != nullptr || suffix != nullptr)
    report->RectSetPrefixSuffix(b.top, b.bottom, b.left, b.right, prefix, suffix);
  // Alignment 0 is kept out because Aligned would turn it into an explicit left alignment for the
  // whole block.
  if (alignment >= 1 && alignment <= 4)
    report->RectSetAlignment(b.top, b.bottom, b.left, b.right, Aligned(0, alignment, false));
  // Skipped with a tag, as otherwise the mark meant for the extreme cell would cover the block.
  if (modifier != 0 && tag == 0) report->RectSetModifiers(b.top, b.bottom, b.left, b.right, modifier, 0);
}

void Show(SPREADREPORT* report) {
  // Widths are fitted to the contents before any of the outputs below is made.
  report->ColumnAutowidth(kAllColumns);
  // The first destination that applies wins: a window title, then a file format, then a plain text
  // unit, and the default display if none was given.
  if (const char* title = OptionText(kReportOptWin)) {
    ReportShow(report, title);
    return;
  }
  const char* unitName = OptionText(kReportOptUni);
  if (OptionGiven(kReportOptFor)) {
    const FILEFTYPE code = FILEFTYPE::FormatClassify(OptionText(kReportOptFor), kFileTypeFree);
    UNIT* unit = TheUnits().Manager->UnitIsOpen(unitName != nullptr ? unitName : "COPY",
                                     kAccessWrite | kAccessCreate | kAccessBinary, code);
    // A unit that does not open ends the action here without falling back to the display.
    if (unit != nullptr) report->Export(code, unit);
    return;
  }
  if (unitName != nullptr) {
    if (UNIT* unit = TheUnits().Manager->UnitIsOpen(unitName, kAccessWrite | kAccessCreate, kFileTypeFree))
      report->TextToUnit(unit);
    return;
  }
  ReportShow(report, nullptr);
}

void Sort(SPREADREPORT* report) {
  const long rows = report->BoundRows();
  // These bounds stay counted from 1 until the call. With 10 rows, a request for 3 to 20 is cut to
  // 3 to 10 and sorts indexes 2 to 9.
  const long first = OptionGiven(kReportOptAtr) ? std::max(1L, long(OptionInteger(kReportOptAtr))) : 1;
  const long last = OptionGiven(kReportOptTor) ? std::min(rows, long(OptionInteger(kReportOptTor))) : rows;
  // Also covers an empty report, where first is at least 1 and last is at most 0.
  if (first > last) return;
  report->SortRows(first - 1, last - 1, long(OptionInteger(kReportOptByc) - 1));
}

void ReportInstruction() {
  SPREADREPORT* report = OptionObject<SPREADREPORT>(kReportOptUse);
  if (report == nullptr) {
    // The default report is made on first use and kept in sreport, so later instructions without a
    // named report add to the same table.
    if (sreport == nullptr) sreport = SPREADREPORT::Create(kLocked, TRUE);
    report = sreport;
  }
  switch (OptionInteger(kReportOptAct)) {
    case kActDefine: Define(report); break;
    case kActFormat: Format(report); break;
    case kActShow: Show(report); break;
    case kActSort: Sort(report); break;
    // MODIFY is the action when none of the other four was chosen.
    default: Modify(report); break;
  }
}

}  // namespace

// The one row ties the REPORT code to its handler; the table is static and so outlives the call.
InstructionFamily ReportInstructionFamily() {
  static constexpr InstructionRow rows[] = {
      {kInstrReport, ReportInstruction},
  };
  return rows;
}

}  // namespace zota
