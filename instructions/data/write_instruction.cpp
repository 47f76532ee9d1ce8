// The WRITE handler and WriteProcessor, which puts every scalar on a row of its own and every
// array row by row (symmetric arrays as their lower triangle).
#include "instructions/data/write_instruction.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "base/filetype.h"
#include "base/fmt.h"
#include "base/messages.h"
#include "base/unit_manager.h"
#include "datafiles/registry.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/types/type_table.h"
#include "language/workspace/matrix.h"
#include "language/workspace/string_object.h"

namespace zota {

namespace {


// The table formats WRITE lays values out in.
bool Accepted(int code) {
  switch (code) {
    case kFileTypePRN: case kFileTypeCSV: case kFileTypeTSD: case kFileTypeXLS:
    case kFileTypeXLSX: case kFileTypeWKS: case kFileTypeHTM:
    case kFileTypeFree: case kFileTypeBinary: case kFileTypeFortran:
      return true;
    default:
      return false;
  }
}

// Free format while the data-file formats offer no table writer for it: each row a line of
// cells separated by blanks, numbers written so that they read back exactly.
class FreeFormatTable : public ETableCopy {
 public:
  // The unit is borrowed, not owned: WriteInstruction opens it first and makes this table only
  // once it has a unit to write to.
  explicit FreeFormatTable(UNIT* unit) : unit_(unit) {}
  // Cells gather in line_ between StartRow and EndRow, and EndRow sends them out as one line. The
  // row number is ignored, so rows appear in the order they are ended.
  void StartRow(long) override { line_.clear(); }
  void EndRow(long) override { fmtOutputUnit(unit_, "%s\n", line_.c_str()); }
  void InsertString(long, long, const char* text) override { Cell(text); }
  void InsertReal(long, long, double value, const char*) override {
    char text[32];
    if (IsMissing(value)) {
      std::snprintf(text, sizeof text, "NA");
    } else {
      // Seventeen significant digits identify any double uniquely, so 0.1 goes out as
      // 0.10000000000000001 and reads back as the same value.
      std::snprintf(text, sizeof text, "%.17g", value);
    }
    Cell(text);
  }
  void InsertInteger(long, long, long value, JSTATE, BOXSTATE) override {
    Cell(std::to_string(value).c_str());
  }
  void InsertBlank(long, long, BOXSTATE) override { Cell(""); }

 private:
  void Cell(const char* text) {
    // The separator goes in front of a cell and only when the line already has text, so cells 1, 2
    // and 3 give "1 2 3" with no blank at either end.
    if (!line_.empty()) line_ += ' ';
    line_ += text;
  }
  UNIT* unit_;
  std::string line_;
};

// Walks the instruction's parameters and turns each value into table cells, keeping the current
// row and column itself. The writer is held by reference and must outlive the processor.
class WriteProcessor {
 public:
  WriteProcessor(ETableCopy& writer, bool skip, bool byRows)
      : writer_(writer), skip_(skip), byRows_(byRows) {}
  virtual ~WriteProcessor() = default;

  void Controller();
  void WriteMatrix(MATRIX* array);

  virtual void WriteInteger(int64_t value) {
    writer_.InsertInteger(row_, column_++, long(value), kJustRight, 0);
  }
  virtual void WriteReal(double value) {
    writer_.InsertReal(row_, column_++, value, static_cast<const char*>(nullptr));
  }
  // A complex value takes two cells, real part then imaginary part: written at column 3 it fills 3
  // and 4, and the next value goes to 5.
  virtual void WriteComplex(const COMPLEX& value) {
    writer_.InsertReal(row_, column_, value.re, static_cast<const char*>(nullptr));
    writer_.InsertReal(row_, column_ + 1, value.im, static_cast<const char*>(nullptr));
    column_ += 2;
  }
  virtual void WriteString(const char* text) { writer_.InsertString(row_, column_++, text); }
  // A label is read as exactly 16 characters with no terminator expected, hence the copy into 17
  // bytes. Trailing blanks are cut, so an all-blank label becomes an empty cell.
  virtual void WriteLabel(const char* label) {
    char text[17];
    std::memcpy(text, label, 16);
    text[16] = '\0';
    for (int i = 15; i >= 0 && text[i] == ' '; --i) text[i] = '\0';
    writer_.InsertString(row_, column_++, text);
  }

 private:
  void NextRow() {
    // The first call leaves row_ at 0, so the table starts on row 0; each later call moves down
    // one.
    if (written_) ++row_;
    written_ = true;
    column_ = 0;
  }
  void WriteElement(ETYPECODE element, const char* at);
  void WriteScalarParam(long slot);

  ETableCopy& writer_;
  bool skip_;
  bool byRows_;
  long row_ = 0;
  long column_ = 0;
  bool written_ = false;
};

// Takes the address of one stored element. Numbers are copied out of the raw bytes, while labels
// and strings are read in place. An element of another type writes no cell.
void WriteProcessor::WriteElement(ETYPECODE element, const char* at) {
  switch (element) {
    case kTypeInteger: {
      int64_t v;
      std::memcpy(&v, at, sizeof v);
      return WriteInteger(v);
    }
    case kTypeReal: {
      double v;
      std::memcpy(&v, at, sizeof v);
      return WriteReal(v);
    }
    case kTypeComplex: {
      COMPLEX v;
      std::memcpy(&v, at, sizeof v);
      return WriteComplex(v);
    }
    case kTypeLabel:
      return WriteLabel(at);
    case kTypeString:
      return WriteString(reinterpret_cast<const STRING*>(at)->text);
    default:
      return;
  }
}

void WriteProcessor::WriteMatrix(MATRIX* array) {
  if (array == nullptr) error(msg::kArrayUnusable);
  long rows = 0, cols = 0;
  const char* data = static_cast<const char*>(array->Use(&rows, &cols));
  if (data == nullptr) error(msg::kArrayNotDimensioned, array->name);
  const ETYPECODE shape = array->shape;
  const int64_t count = MatrixElementCount(shape, rows, cols);
  const ETYPECODE element = array->elementType;
  const ETYPECODE elementKind = ttypes->Row(element).kind;
  const size_t size = size_t(array->elementSize);
  // An array whose elements are themselves arrays is written by recursion, one element array after
  // another, all sharing the same row counter.
  if (elementKind >= kKindVector && elementKind <= kKindMatrix) {
    for (int64_t k = 0; k < count; ++k) {
      WriteMatrix(const_cast<MATRIX*>(reinterpret_cast<const MATRIX*>(data + size_t(k) * size)));
      // NextRow advances once more by itself: after an element array on rows 0 and 1 this makes
      // row_ 2, and the next array starts on row 3.
      if (skip_) ++row_;  // a blank row between the element arrays
    }
    return;
  }
  // Without rows the elements go out in storage order, with no StartRow or EndRow around them, and
  // column_ keeps counting across the array.
  if (!byRows_) {
    for (int64_t k = 0; k < count; ++k) WriteElement(element, data + size_t(k) * size);
    return;
  }
  const bool symmetric = shape == kShapeSymmetric || shape == kShapePacked;
  const bool vector = shape == kShapeVector;
  const long rowCount = vector ? long(count) : rows;
  for (long i = 0; i < rowCount; ++i) {
    NextRow();
    writer_.StartRow(row_);
    if (symmetric) {
      // Symmetric arrays are stored as the lower triangle, row after row, so row i starts at
      // i(i+1)/2. Row 2, column 1 is element 3 + 1 = 4.
      for (long j = 0; j <= i; ++j) WriteElement(element, data + size_t(i * (i + 1) / 2 + j) * size);
    } else if (vector) {
      WriteElement(element, data + size_t(i) * size);
    } else {
      // Other arrays are stored column by column: with 3 rows, the element at row 1, column 1 is 1
      // + 1 * 3 = 4, counting from 0.
      for (long j = 0; j < cols; ++j) WriteElement(element, data + size_t(i + j * rows) * size);
    }
    writer_.EndRow(row_);
  }
}

void WriteProcessor::WriteScalarParam(long slot) {
  NextRow();
  writer_.StartRow(row_);
  switch (ParamType(slot)) {
    case kTypeInteger:
      WriteInteger(ParamInteger(slot, 0));
      break;
    case kTypeReal:
      WriteReal(ParamReal(slot, 0.0));
      break;
    case kTypeComplex: {
      WriteComplex(ParamComplex(slot));
      break;
    }
    case kTypeLabel: {
      char label[17];
      ParamLabel(slot, label);
      WriteString(label);
      break;
    }
    case kTypeString:
      // A string without text still gets a cell, an empty one.
      WriteString(ParamText(slot) != nullptr ? ParamText(slot) : "");
      break;
    default:
      break;
  }
  writer_.EndRow(row_);
}

void WriteProcessor::Controller() {
  writer_.Begin(0, 0);
  for (long slot = 1; slot <= ParamCount(); ++slot) {
    const ETYPECODE type = ParamType(slot);
    // The first parameter without a type ends the list; later ones are not looked at.
    if (type == 0) break;
    const ETYPECODE kind = ttypes->Row(type).kind;
    // Equations and models are basic types to the type table, yet have no value to show.
    if (kind == kKindBasic && type != kTypeEquation && type != kTypeModel) {
      WriteScalarParam(slot);
    } else if (kind >= kKindVector && kind <= kKindMatrix) {
      WriteMatrix(ParamObject<MATRIX>(slot));
    } else {
      // An equation or a model has no table form.
      char name[64];
      // The type's number stands in for a name when the value is neither an equation nor a model.
      // The loop then goes on with the next parameter.
      std::snprintf(name, sizeof name, "%d", int(type));
      warn(msg::kWriteCannotShow, type == kTypeEquation ? "an equation"
                                                 : type == kTypeModel ? "a model" : name);
    }
  }
  writer_.End();
}

}  // namespace

void WriteInstruction() {
  if (ParamCount() == 0 || !ParamGiven(1)) return;
  const char* formatText = OptionText(kWriteOptFor);
  const FILEFTYPE code = FILEFTYPE::FormatClassify(formatText, kFileTypeFree);
  // Both format checks come before the unit is opened, so a refused format leaves the unit
  // untouched.
  if (!Accepted(code)) error(msg::kUnknownFormat, FormatName(code));
  // WRITE keeps its own free format, which writes every digit of a value.
  std::unique_ptr<ETableCopy> writer = code == kFileTypeFree ? nullptr : GetTableWriter(code);
  if (!writer && code != kFileTypeFree) error(msg::kUnknownFormat, FormatName(code));
  const char* unitName = OptionText(kWriteOptUni) != nullptr ? OptionText(kWriteOptUni) : "OUTPUT";
  // This bit decides only how the unit is opened. Whether values are laid out in rows depends on
  // the code being kFileTypeBinary, tested separately below.
  const bool binary = (code.Specs64() & (uint64_t(1) << 34)) != 0;
  const ACCESSCODE access = binary ? ACCESSCODE(kAccessWrite | kAccessCreate | kAccessBinary)
                                   : ACCESSCODE(kAccessWrite | kAccessCreate);
  UNIT* unit = TheUnits().Manager->UnitIsOpen(unitName, access, code);
  if (unit == nullptr) return;
  // The free-format table has to wait until here because it needs the opened unit.
  if (!writer) writer = std::make_unique<FreeFormatTable>(unit);
  if (auto* copy = dynamic_cast<EBaseCopy*>(writer.get())) {
    copy->unit = unit;
    // For this format the option's text is handed to the writer as well, since the code alone does
    // not carry what it says.
    if (code == kFileTypeFortran && formatText != nullptr) copy->ExtraSpecs(formatText);
  }
  WriteProcessor processor(*writer, OptionInteger(kWriteOptSki) != 0, code != kFileTypeBinary);
  processor.Controller();
}

}  // namespace zota
