// INPUT, READ and ENTER: fill existing variables and arrays with values from outside the
// program. INPUT and READ pull the values one by one from a format's reader through
// GeneralInput; ENTER takes them from the instruction's supplementary card.
#include "instructions/data/input_instructions.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/filetype.h"
#include "base/filetype_table.h"
#include "base/label.h"
#include "base/messages.h"
#include "base/textdata.h"
#include "base/unit.h"
#include "base/unit_manager.h"
#include "base/unitsource.h"
#include "datafiles/reader.h"
#include "datafiles/registry.h"
#include "datafiles/text/free_format.h"
#include "instructions/data/program_text_input.h"
#include "language/code/instruction_slots.h"
#include "language/frontend/handler_args.h"
#include "language/frontend/source_stack.h"
#include "language/frontend/supp_cards.h"
#include "language/tables/option_slots.h"
#include "language/types/type_table.h"
#include "language/workspace/matrix.h"
#include "language/workspace/string_object.h"
#include "language/workspace/variable_factory.h"

namespace zota {

namespace {

// How a reader's rows meet an array's rows.
enum InputMode : int {
  kElementAfterElement = 0,  // no rows (binary)
  kFreeFlow = 1,             // free format and delimited text
  kRowPerRow = 2,            // spreadsheets and FORTRAN: one array row per source row
  kArrayPerSheet = 3,        // one array per worksheet
};
// VAR: off, to the end of the source, to the end of the current row.
enum Varying : int { kNotVarying = 0, kToEndOfSource = 1, kToEndOfRow = 2 };

// The two comparisons rely on the array kinds being numbered in one unbroken run from vector to
// matrix; a kind placed outside that run would be treated as a single variable.
bool IsArray(ETYPECODE type) {
  const ETYPECODE kind = ttypes->Kind(type);
  return kind >= kKindVector && kind <= kKindMatrix;
}

// Controller walks the parameters and hands each to InputMatrix, GetElement or ReadVarying, which
// all end in ReadOne. The position in the source lives in the reader, so consecutive calls carry
// on where the last one stopped.
class GeneralInput {
 public:
  GeneralInput(EBaseRead& reader, int mode) : reader_(reader), mode_(mode) {}
  virtual ~GeneralInput() = default;

  virtual int GetToken() { return 0; }
  // 0 when the value was stored; else the reader's end of row (only when rowOnly) or end
  // of data.
  virtual int GetElement(void* destination, ETYPECODE type, bool rowOnly);
  virtual int InputElement() { return 0; }

  // False only when the data ran out before a variable was filled and a status variable is there
  // to say so; without one that case is an error.
  bool Controller(bool statusGiven, int varying);
  bool InputMatrix(MATRIX* array);

 private:
  int ReadOne(void* destination, ETYPECODE type);
  void ReadVarying(int varying);

  // Borrowed, not owned: both callers declare the reader's owner before this object, so the reader
  // outlives it.
  EBaseRead& reader_;
  int mode_;
};

// Hands back the reader's own status, which GetElement uses to tell a finished row from finished
// data.
int GeneralInput::ReadOne(void* destination, ETYPECODE type) {
  switch (type) {
    case kTypeInteger: {
      // The reader delivers a long, so the value passes through a local and is widened into the
      // 64-bit variable. On any other status the variable keeps its old value.
      long value = 0;
      const int status = reader_.NextInteger(&value);
      if (status == kValueDelivered) *static_cast<int64_t*>(destination) = value;
      return status;
    }
    case kTypeReal:
      return reader_.NextReal(static_cast<double*>(destination));
    case kTypeComplex:
      return reader_.NextComplex(static_cast<COMPLEX*>(destination));
    case kTypeLabel: {
      char text[kSeriesNameLength + 1] = {};
      const int status = reader_.NextLabel(text);
      if (status == kValueDelivered) LabelCopy(*static_cast<LABEL*>(destination), text);
      return status;
    }
    case kTypeString: {
      std::string text;
      const int status = reader_.NextString(&text);
      if (status == kValueDelivered) {
        STRING* out = static_cast<STRING*>(destination);
        // Text longer than kMaxLength is cut, which leaves the place at text[n] for the
        // terminator.
        const size_t n = std::min(text.size(), STRING::kMaxLength);
        std::memcpy(out->text, text.data(), n);
        out->text[n] = '\0';
      }
      return status;
    }
    // Nothing is returned after this branch, so the function depends on error not coming back.
    default: {
      char name[64];
      std::snprintf(name, sizeof name, "%d", int(type));
      error(msg::kCannotReadType, "INPUT/READ", name);
    }
  }
}

int GeneralInput::GetElement(void* destination, ETYPECODE type, bool rowOnly) {
  if (IsArray(type)) {
    InputMatrix(static_cast<MATRIX*>(destination));
    return 0;
  }
  // An end of row is not a failure unless rowOnly is set: the reader moves on and the same
  // destination is tried again, so empty rows are passed over and a value may come from several
  // rows further down. With rowOnly the end of row goes back to the caller, which is how
  // ReadVarying knows where its row stops.
  for (;;) {
    const int status = ReadOne(destination, type);
    if (status != kEndOfRow || rowOnly) return status;
    reader_.InputNextRow();
  }
}

// False means the data ended before the array was full; the elements stored up to then stay in it.
bool GeneralInput::InputMatrix(MATRIX* array) {
  if (array == nullptr) error(msg::kArrayUnusable);
  long rows = 0, cols = 0;
  // Each array is matched to a worksheet by its own name, so one instruction can fill several
  // arrays from different sheets. The sheet is selected before its dimensions are asked for, and
  // the reader is reloaded before any element is read.
  if (mode_ == kArrayPerSheet) {
    reader_.sheetFlag = TRUE;
    reader_.sheetName = array->name;
    if (!reader_.SheetFind()) error(msg::kArrayNotFound, array->name);
    long index = 0;
    for (size_t i = 0; i < reader_.sheetNames.size(); ++i) {
      // Sheet names are compared with the array's name without regard to case.
      if (strcasecmp(reader_.sheetNames[i].c_str(), array->name) == 0) index = long(i);
    }
    reader_.SheetReload(index);
    reader_.SheetDims(rows, cols);
    reader_.InputReload();
    // The array takes the sheet's dimensions, so it needs none beforehand in this mode. In the
    // other modes it must already be dimensioned, or the check on Use stops the instruction.
    array->Write(rows, cols);
  }
  if (array->Use(&rows, &cols) == nullptr) error(msg::kArrayNotDimensioned, array->name);
  rows = long(array->rows);
  cols = long(array->columns);
  char* data = static_cast<char*>(array->data);
  const size_t size = size_t(array->elementSize);
  const ETYPECODE element = array->elementType;
  // The address of stored element k, counted from 0. Working in bytes with the array's own element
  // size lets the same loops serve every element type.
  auto at = [&](int64_t k) { return data + size_t(k) * size; };
  // The source runs along rows while storage runs down columns, so element (i, j) goes to i + j *
  // rows. For a 2 by 3 array six successive values land at positions 0, 2, 4, 1, 3, 5.
  if (array->shape == kShapeRectangular && mode_ != kElementAfterElement) {
    for (long i = 0; i < rows; ++i) {
      for (long j = 0; j < cols; ++j) {
        if (GetElement(at(i + int64_t(j) * rows), element, false) != 0) return false;
      }
      // Whatever is left on the source row is dropped, so the next array row starts on a fresh
      // one. In free flow the next array row simply continues on the same line.
      if (mode_ == kRowPerRow) reader_.InputNextRow();
    }
    return true;
  }
  // Only the lower triangle is stored, row after row, so source row i supplies i + 1 values and
  // the rest of it is passed over. Element (2, 1), counted from 0, goes to 2 * 3 / 2 + 1 = 4.
  if ((array->shape == kShapeSymmetric || array->shape == kShapePacked) && mode_ == kRowPerRow) {
    for (long i = 0; i < rows; ++i) {
      for (long j = 0; j <= i; ++j) {
        if (GetElement(at(int64_t(i) * (i + 1) / 2 + j), element, false) != 0) return false;
      }
      reader_.InputNextRow();
    }
    return true;
  }
  // The remaining combinations fill the elements in storage order. A rectangular array read
  // element after element is therefore filled column by column, unlike the row order used above.
  const int64_t count = array->Size();
  for (int64_t k = 0; k < count; ++k) {
    if (GetElement(at(k), element, false) != 0) return false;
  }
  return true;
}

// The number of values is not known in advance, so they are gathered in a byte buffer and the
// vector is dimensioned once the reading has stopped. The parameter must be a single vector.
void GeneralInput::ReadVarying(int varying) {
  MATRIX* vector = ParamCount() == 1 && IsArray(ParamType(1)) ? ParamObject<MATRIX>(1) : nullptr;
  if (vector == nullptr || ttypes->Kind(ParamType(1)) != kKindVector) error(msg::kVaryingNeedsVector);
  const ETYPECODE element = ttypes->Element(ParamType(1));
  const size_t size = size_t(ElementSize(element));
  std::vector<char> values;
  // Only a starting capacity; the buffer goes on growing past 100 values.
  values.reserve(100 * size);
  long count = 0;
  for (;;) {
    // Growing the buffer can move it, so the slot's address is worked out again after every
    // resize.
    values.resize(size_t(count + 1) * size);
    void* slot = values.data() + size_t(count) * size;
    // ReadOne may write only part of an element, such as a string up to its terminator, so the
    // slot is cleared and initialised first.
    std::memset(slot, 0, size);
    VariableInitialize(element, slot);
    // Running out of values is the normal end here. The slot made for the value that never came is
    // not counted: after three values the buffer holds four slots and count is 3.
    if (GetElement(slot, element, varying == kToEndOfRow) != 0) break;
    ++count;
    // A string holds the rest of its line.
    if (varying == kToEndOfRow && element == kTypeString) break;
  }
  // With no values the vector is written with zero rows and the copy is skipped. Elements are
  // carried over as raw bytes, in the layout GetElement stored them.
  void* data = vector->Write(count, 1);
  if (count > 0) std::memcpy(data, values.data(), size_t(count) * size);
}

bool GeneralInput::Controller(bool statusGiven, int varying) {
  // Without a first parameter nothing is read and the call counts as a success.
  if (ParamCount() == 0 || !ParamGiven(1)) return true;
  // The reader is started here, so its unit, sheet, format details and bounds have to be set
  // before Controller is called.
  reader_.InputInit();
  // A varying read cannot fall short, so it reports success even when it finds no values.
  if (varying != kNotVarying) {
    ReadVarying(varying);
    return true;
  }
  for (long slot = 1; slot <= ParamCount(); ++slot) {
    const ETYPECODE type = ParamType(slot);
    if (type == 0) continue;
    const bool ok = IsArray(type) ? InputMatrix(ParamObject<MATRIX>(slot))
                                  : GetElement(ParamObject<void>(slot), type, false) == 0;
    if (ok) continue;
    // The variables filled before this one keep their new values. Without a status variable the
    // error reports how many slots were passed: if the data end in slot 3, it reports 2.
    if (statusGiven) return false;
    error(msg::kDataEndedEarly, slot - 1);
  }
  // Reached once every slot is filled; values still left on the last row go to no variable.
  reader_.InputNextRow();
  return true;
}

// The bit in a format's Specs64 word that makes ReadInstruction ask for binary access to the unit.
constexpr uint64_t kSpecBinary = uint64_t(1) << 34;

// How READ takes a type's values, as filetypes.tbl says.
bool ReadAccepts(int code) { return FileTypeHandlers(int16_t(code)).read != FileReadMode::kReadRefused; }

// Any read mode not listed, including a refused one, comes out as free flow, so ReadAccepts has to
// be consulted first.
int ReadMode(int code) {
  switch (FileTypeHandlers(int16_t(code)).read) {
    case FileReadMode::kReadRowPerRow: return kRowPerRow;
    case FileReadMode::kReadElementAfterElement: return kElementAfterElement;
    case FileReadMode::kReadArrayPerSheet: return kArrayPerSheet;
    default: return kFreeFlow;
  }
}

// Writes only the success value. Both callers store 0 before doing anything else with the status,
// so an unopened unit or data that end early leave it at 0.
void Finish(int64_t* status, bool ok) {
  if (status != nullptr && ok) *status = 1;
}

}  // namespace

void InputInstruction() {
  int64_t* status = OptionObject<int64_t>(kInputOptSta);
  if (status != nullptr) *status = 0;
  const char* name = OptionText(kInputOptUni) != nullptr ? OptionText(kInputOptUni) : "INPUT";
  UNIT* unit = TheUnits().Manager->UnitIsOpen(name, 0, kFileTypeFree);
  // No unit means a quiet return, with the status variable, if there is one, still 0.
  if (unit == nullptr) return;
  FreeInput input(unit);
  GeneralInput general(*input.reader, kFreeFlow);
  const bool ok = general.Controller(status != nullptr,
                                     OptionInteger(kInputOptVar) != 0 ? kToEndOfRow : kNotVarying);
  Finish(status, ok);
}

void ReadInstruction() {
  const char* formatText = OptionText(kReadOptFor);
  const FILEFTYPE code = FILEFTYPE::FormatClassify(formatText, kFileTypeFree);
  // Refused before the unit is looked up, so a format that cannot be read opens nothing.
  if (!ReadAccepts(code)) error(msg::kUnknownFormat, formatText != nullptr ? formatText : "");
  int64_t* status = OptionObject<int64_t>(kReadOptSta);
  if (status != nullptr) *status = 0;
  const char* name = OptionText(kReadOptUni) != nullptr ? OptionText(kReadOptUni) : "DATA";
  const ACCESSCODE access = (code.Specs64() & kSpecBinary) != 0 ? ACCESSCODE(kAccessBinary) : 0;
  UNIT* unit = TheUnits().Manager->UnitIsOpen(name, access, code);
  if (unit == nullptr) return;
  // Exactly one of these two owners is filled, and reader points into it. Both last until the
  // function returns, which covers the whole of Controller's work.
  std::unique_ptr<FreeInput> free;
  std::unique_ptr<EBaseRead> owned;
  EBaseRead* reader;
  if (code == kFileTypeFree) {
    free = std::make_unique<FreeInput>(unit);
    reader = free->reader.get();
  } else {
    owned = RequireReader(code);
    reader = owned.get();
    reader->SetUnit(unit);
  }
  if (const char* sheet = OptionText(kReadOptShe)) {
    reader->sheetFlag = TRUE;
    reader->sheetName = sheet;
  }
  if (code == kFileTypeFortran) reader->ExtraSpecs(formatText);
  const int64_t top = OptionGiven(kReadOptTop) ? OptionInteger(kReadOptTop) : 0;
  const int64_t left = OptionGiven(kReadOptLef) ? OptionInteger(kReadOptLef) : 0;
  const int64_t bottom = OptionGiven(kReadOptBot) ? OptionInteger(kReadOptBot) : 0;
  const int64_t right = OptionGiven(kReadOptRig) ? OptionInteger(kReadOptRig) : 0;
  // The options count rows and columns from 1 and the reader from 0: a top of 3 becomes 2. A value
  // that is absent or below 1 means the first row or column.
  reader->top = reader->topSecond = long(top >= 1 ? top - 1 : 0);
  reader->left = long(left >= 1 ? left - 1 : 0);
  // An absent lower or right limit becomes kOpenBound, not 0, which would stand for the first row
  // or column.
  reader->bottom = bottom >= 1 ? long(bottom - 1) : kOpenBound;
  reader->right = right >= 1 ? long(right - 1) : kOpenBound;
  int varying = kNotVarying;
  if (OptionInteger(kReadOptVar) != 0) varying = OptionInteger(kReadOptSin) != 0 ? kToEndOfRow : kToEndOfSource;
  GeneralInput general(*reader, ReadMode(code));
  Finish(status, general.Controller(status != nullptr, varying));
}

// Three separate paths: a vector sized by the card, one array of fixed size, or a list of single
// variables. Arrays and single variables cannot be mixed.
void EnterInstruction() {
  const long n = ParamCount();
  if (n == 0 || !ParamGiven(1)) return;
  const ETYPECODE first = ParamType(1);
  if (OptionInteger(kEnterOptVar) != 0) {
    if (n != 1 || ttypes->Kind(first) != kKindVector) error(msg::kVaryingNeedsVector);
    MATRIX* vector = ParamObject<MATRIX>(1);
    const ETYPECODE element = ttypes->Element(first);
    long count = 0;
    // The expected number is passed as 0 and the real one comes back in count, which then sizes
    // the vector.
    const void* values = CardValues(element, 0, &count, false);
    char* data = static_cast<char*>(vector->Write(count, 1));
    // For strings the card yields an array of text pointers, not STRING objects, so each text is
    // copied on its own and cut to fit. A null pointer gives an empty string.
    if (element == kTypeString) {
      for (long k = 0; k < count; ++k) {
        const char* text = static_cast<const char* const*>(values)[k];
        STRING* out = reinterpret_cast<STRING*>(data + size_t(k) * size_t(vector->elementSize));
        std::snprintf(out->text, sizeof out->text, "%s", text != nullptr ? text : "");
      }
    } else if (count > 0) {
      std::memcpy(data, values, size_t(count) * size_t(vector->elementSize));
    }
    if (int64_t* entered = OptionObject<int64_t>(kEnterOptEnt)) *entered = count;
    return;
  }
  if (IsArray(first)) {
    if (n != 1) error(msg::kEnterMixesArrays);
    MATRIX* array = MATRIX::Check(ParamObject<MATRIX>(1));
    long rows = 0, cols = 0;
    if (array->Use(&rows, &cols) == nullptr) error(msg::kArrayNotDimensioned, array->name);
    const ETYPECODE element = array->elementType;
    // The array's size sets how many values are asked for, and they are stored in the order
    // CardValues returns them.
    const long count = long(array->Size());
    const void* values = CardValues(element, count, nullptr);
    char* data = static_cast<char*>(array->data);
    if (element == kTypeString) {
      for (long k = 0; k < count; ++k) {
        const char* text = static_cast<const char* const*>(values)[k];
        STRING* out = reinterpret_cast<STRING*>(data + size_t(k) * size_t(array->elementSize));
        std::snprintf(out->text, sizeof out->text, "%s", text != nullptr ? text : "");
      }
    } else {
      std::memcpy(data, values, size_t(count) * size_t(array->elementSize));
    }
    return;
  }
  // SuppCardTemplate is passed no count; the spare element that stays 0 follows the last type.
  std::vector<ETYPECODE> templ(size_t(n) + 1, 0);
  for (long slot = 1; slot <= n; ++slot) {
    if (IsArray(ParamType(slot))) error(msg::kEnterMixesArrays);
    templ[size_t(slot - 1)] = ParamType(slot);
  }
  std::vector<int64_t> values(size_t(n) + 1, 0);
  std::vector<ETYPECODE> types(size_t(n) + 1, 0);
  const int64_t sequence = OptionInteger(kEnterOptSeq);
  // The sequence number counts from 1 and the call from 0, so 3 becomes 2; an absent value or one
  // below 1 becomes 0.
  SuppCardTemplate(sequence >= 1 ? long(sequence - 1) : 0, templ.data(), values.data(), types.data());
  for (long slot = 1; slot <= n; ++slot) {
    void* target = ParamObject<void>(slot);
    const size_t k = size_t(slot - 1);
    // A slot for which the card returned no type keeps the value it had.
    if (target == nullptr || types[k] == 0) continue;
    // A word in values holds an integer itself, but for the other types the address of the value.
    // The returned type must therefore be checked before a numeric word is used.
    switch (templ[k]) {
      // A real value for an integer variable is cut toward zero, so 2.7 is stored as 2.
      case kTypeInteger:
        *static_cast<int64_t*>(target) = types[k] == kTypeReal
                                             ? int64_t(*reinterpret_cast<const double*>(values[k]))
                                             : values[k];
        break;
      // An integer on the card is converted, so 3 is stored as 3.0.
      case kTypeReal:
        *static_cast<double*>(target) = types[k] == kTypeInteger
                                            ? double(values[k])
                                            : *reinterpret_cast<const double*>(values[k]);
        break;
      case kTypeComplex:
        std::memcpy(target, reinterpret_cast<const void*>(values[k]), sizeof(COMPLEX));
        break;
      case kTypeLabel:
        LabelCopy(*static_cast<LABEL*>(target), reinterpret_cast<const char*>(values[k]));
        break;
      case kTypeString: {
        const char* text = reinterpret_cast<const char*>(values[k]);
        STRING* out = static_cast<STRING*>(target);
        std::snprintf(out->text, sizeof out->text, "%s", text != nullptr ? text : "");
        break;
      }
      default:
        break;
    }
  }
}

}  // namespace zota
