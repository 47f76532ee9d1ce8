// DISPLAY's texts of values: scalars by their type and the picture in force, arrays row by
// row, series entry by entry with their dates, hashes key by key, lists element by element.
#include <algorithm>
#include <cstring>

#include "base/dateinfo.h"
#include "base/fmt.h"
#include "base/label.h"
#include "base/messages.h"
#include "instructions/data/display.h"
#include "language/eval/parmset_binding.h"
#include "language/eval/formula_linear.h"
#include "language/workspace/equation.h"
#include "language/workspace/model.h"
#include "language/workspace/frml.h"
#include "language/eval/evaluator.h"
#include "language/workspace/hash_object.h"
#include "language/workspace/list_object.h"
#include "language/workspace/matrix.h"
#include "language/workspace/series.h"
#include "language/workspace/string_object.h"
#include "language/types/type_table.h"

namespace zota {

namespace {

constexpr size_t kTextBytes = 512;

// Blanks on both sides go: the free formats pad to a width.
const char* Trimmed(char* text) {
  char* end = text + std::strlen(text);
  while (end > text && end[-1] == ' ') --end;
  *end = '\0';
  while (*text == ' ') ++text;
  return text;
}

// Label width of a series display, as PRINT takes it.
int SeriesLabelWidth() {
  int labelWidth = 7;
  if (BaseDate().dateClass == kCalendarMapped && BaseDate().HasMap()) {
    labelWidth = 10;
  } else if (BaseDate().dateClass >= kCalendarPerYear) {
    char buffer[kDateTextSize];
    labelWidth = int(std::strlen(BaseDate().dateField(999, buffer, TRUE))) + 1;
  }
  return std::max(labelWidth, 6);
}

bool IsArrayKind(ETYPECODE kind) { return kind >= kKindVector && kind <= kKindMatrix; }

}  // namespace

void DISPLAY::PutInteger(int64_t value) {
  char text[kTextBytes];
  if (pictureWidth >= 1 && pictureWidth != kFreeWidth)
    fmtStringN(text, sizeof text, "%*ld", int(pictureWidth), long(value));
  else
    fmtStringN(text, sizeof text, "%ld", long(value));
  PutString(text);
}

void DISPLAY::PutReal(double value) {
  char text[kTextBytes];
  if (pictureWidth == 0) {
    fmtStringN(text, sizeof text, "%13.5lg", value);
    return PutString(Trimmed(text));
  }
  if (pictureWidth == kFreeWidth)
    fmtStringN(text, sizeof text, "%.*lf", int(pictureDecimals), value);
  else
    fmtStringN(text, sizeof text, "%*.*lf", int(pictureWidth), int(pictureDecimals), value);
  PutString(text);
}

void DISPLAY::PutComplex(const COMPLEX& value) {
  char text[kTextBytes];
  if (pictureWidth == 0) {
    fmtStringN(text, sizeof text, "%11.5Zg", value.re, value.im);
    return PutString(Trimmed(text));
  }
  if (pictureWidth == kFreeWidth)
    fmtStringN(text, sizeof text, "%.*Zf", int(pictureDecimals), value.re, value.im);
  else
    fmtStringN(text, sizeof text, "%*.*Zf", int(pictureWidth), int(pictureDecimals), value.re,
               value.im);
  PutString(text);
}

void DISPLAY::CantShow(ETYPECODE type, char* buffer) {
  char description[ETypeTable::kDescriptorSize];
  ttypes->TypeDescriptor(type, description);
  fmtStringN(buffer, STRING::kBytes, "DISPLAY cannot show %s", description);
}

void DISPLAY::PutData(const void* value, ETYPECODE type) {
  if (type == 0) return PutString("##undefined##");
  const TYPETRIPLE& row = ttypes->Row(type);
  void* object = const_cast<void*>(value);
  if (row.kind == kKindBasic && value != nullptr) {
    switch (row.element) {
      case kTypeInteger: return PutInteger(*static_cast<const int64_t*>(value));
      case kTypeReal: return PutReal(*static_cast<const double*>(value));
      case kTypeComplex: return PutComplex(*static_cast<const COMPLEX*>(value));
      case kTypeLabel: {
        char text[sizeof(LABEL) + 1];
        std::memcpy(text, value, sizeof(LABEL));
        text[sizeof(LABEL)] = '\0';
        return PutString(Trimmed(text));
      }
      case kTypeString: {
        // Texts of string literals are shorter than a STRING buffer: read to the zero.
        char text[STRING::kBytes];
        const size_t n = strnlen(static_cast<const char*>(value), STRING::kMaxLength);
        std::memcpy(text, value, n);
        text[n] = '\0';
        return PutString(text);
      }
      case kTypeEquation:
        // An equation shows as its listing.
        static_cast<const EQUATION*>(value)->Report();
        return;
      case kTypeModel:
        // A model shows as the listings of its equations.
        static_cast<const MODEL*>(value)->Report();
        return;
      case kTypeParmset:
        // A parameter set shows as its parameters and their values.
        NLParmSetReport(static_cast<PARMSET*>(object));
        return;
      default: break;
    }
  } else if (row.kind == kKindBasic && row.element == kTypeString) {
    return PutString("");
  } else if (IsArrayKind(row.kind)) {
    return PutMatrix(static_cast<MATRIX*>(object), type);
  } else if (row.kind == kKindSeries && value != nullptr) {
    return PutSeries(static_cast<SERIES*>(object));
  } else if (row.kind == kKindFrml && value != nullptr) {
    // A formula shows as its equation's listing; one that is not linear shows nothing.
    FormulaReport(static_cast<FRML*>(object));
    return;
  } else if (row.kind == kKindHash && value != nullptr) {
    return PutHash(static_cast<HASH*>(object));
  } else if (row.kind == kKindList && value != nullptr) {
    return PutList(static_cast<LIST*>(object));
  } else if (row.kind == kKindPointer && value != nullptr) {
    // A POINTER variable's cell: what it points at is shown.
    void* target = nullptr;
    std::memcpy(&target, value, sizeof target);
    if (target != nullptr) return PutData(target, row.element);
  }
  char text[STRING::kBytes];
  CantShow(type, text);
  PutString(text);
}

// The value of the last evaluation: numbers and labels inline in the entry, everything
// else by address. A reference (kinds 12 and 16) shows what it refers to.
void DISPLAY::PutField(ETYPECODE type) {
  if (type == kSeveralValues) {
    EVALSTACKTYPE item{};
    while (evalState.iterate.Next(&item)) {
      const ETYPECODE element = item.type;
      PutData(ttypes->Kind(element) == kKindBasic && element <= kTypeLabel ? &item.words[0]
                                                                           : item.address,
              element);
    }
    return;
  }
  const EVALSTACKTYPE* entry = evalState.eStack;
  if (type == 0 || entry == nullptr) return PutData(nullptr, 0);
  const TYPETRIPLE& row = ttypes->Row(type);
  if (row.kind == kKindPointer) return PutData(entry->address, row.element);
  if (row.kind == kKindAnnotated) return PutData(entry->address, row.extra);
  if (row.kind == kKindBasic && row.element <= kTypeLabel) return PutData(&entry->words[0], type);
  PutData(entry->address, type);
}

void DISPLAY::PutMatrix(MATRIX* array, ETYPECODE type) {
  MATRIX::Check(array);
  // A view whose owner has released the storage has no data any more either.
  if (array->data == nullptr || !array->ViewAlive()) error(msg::kArrayNotDimensioned, array->name);
  if (array->shape == kShapeVector) {
    const char* element = static_cast<const char*>(array->data);
    for (int64_t i = 0; i < array->count; ++i, element += array->elementSize)
      PutData(element, array->elementType);
    return;
  }
  PutRows(array);
  NewLine(false);
  suppress = 1;
}

// One written line per row, after the line under construction. A symmetric array's row i
// holds its elements 1 to i, as stored.
void DISPLAY::PutRows(MATRIX* array) {
  WritePendingLine();
  NewLine(sticky != 0);
  const char* data = static_cast<const char*>(array->data);
  const int64_t size = array->elementSize;
  const bool transposed = array->transposed != 0 && array->shape == kShapeRectangular;
  const int64_t rows = transposed ? array->columns : array->rows;
  const int64_t columns = array->shape == kShapeRectangular
                              ? (transposed ? array->rows : array->columns)
                              : array->rows;
  for (int64_t i = 0; i < rows; ++i) {
    if (array->shape == kShapeRectangular) {
      for (int64_t j = 0; j < columns; ++j) {
        const int64_t at = transposed ? j + i * array->rows : i + j * array->rows;
        PutData(data + at * size, array->elementType);
      }
    } else {
      const int64_t first = i * (i + 1) / 2;
      for (int64_t j = 0; j <= i && first + j < array->count; ++j)
        PutData(data + (first + j) * size, array->elementType);
    }
    WriteLine();
  }
}

void DISPLAY::PutSeries(SERIES* series) {
  WritePendingLine();
  NewLine(false);
  const int labelWidth = SeriesLabelWidth();
  const LOGICAL dated = BaseDate().IsUndatedLike() ? FALSE : TRUE;
  const bool defined = series->definedStart > 0 && series->definedEnd >= series->definedStart;
  MATRIX* pending = nullptr;
  for (int64_t t = series->definedStart; defined && t <= series->definedEnd; ++t) {
    char date[kDateTextSize], prefix[kTextBytes];
    const char* dateText = BaseDate().dateField(long(t), date, dated);
    fmtStringN(prefix, sizeof prefix, "%*s ", labelWidth, dateText);
    PutPrefix(prefix);
    long rows = 0, cols = 0;
    if (double* values = series->PendingValues(long(t), &rows, &cols)) {
      // Shown through one view of its values: printing does not make the entries.
      if (pending == nullptr) pending = MATRIX::TempOf(series->elementType);
      pending->SetView(rows, cols, values);
      PutData(pending, series->elementType);
      WriteLine();
      continue;
    }
    const void* value = series->Reference(long(t));
    if (value == nullptr && SeriesTFunction != 0 && SeriesPanelBlocks(long(t))) {
      // Outside the individual being evaluated: the date alone.
    } else if (value == nullptr && series->elementType == kTypeReal) {
      PutReal(missing);
    } else if (value == nullptr && series->elementType == kTypeComplex) {
      PutComplex(COMPLEX{missing, missing});
    } else {
      PutData(value, series->elementType);
    }
    WriteLine();
  }
  suppress = 1;
}

void DISPLAY::PutHash(HASH* hash) {
  WritePendingLine();
  NewLine(false);
  for (int64_t i = 0; i < hash->Count(); ++i) {
    const char* key = hash->Key(i);
    if (key[0] == '\0') continue;
    char prefix[kTextBytes];
    fmtStringN(prefix, sizeof prefix, "\"%s\" => ", key);
    PutPrefix(prefix);
    PutData(hash->Value(i), hash->elementType);
    WriteLine();
  }
  suppress = 1;
}

void DISPLAY::PutList(LIST* list) {
  for (int64_t i = 0; i < list->Length(); ++i)
    PutData(list->elements->Address(i), list->elementType);
}

}  // namespace zota
