// OVERLAY address WITH array(m,n): the array becomes a view of the storage that starts at
// the address, an element of an array or an entry of a series. The view is tied to that
// storage's key, so it goes stale instead of dangling when the owner frees or moves it, and
// it may not reach past the end of the storage.
#include <algorithm>
#include <cctype>

#include "base/messages.h"
#include "base/textsource.h"
#include "instructions/program/compute_instruction.h"
#include "language/eval/evaluator.h"
#include "language/parser/expression_parser.h"
#include "language/frontend/instruction_code.h"
#include "language/workspace/matrix.h"
#include "language/code/rpn_code.h"
#include "language/workspace/series.h"
#include "language/frontend/source_stack.h"
#include "language/types/type_table.h"

namespace zota {

namespace {

constexpr short kIncomplete = msg::kIncompleteInstruction;
constexpr short kNoElement = msg::kOverlayOutside;
constexpr short kSeriesArray = msg::kOverlayOfSeries;
constexpr short kNoObject = msg::kArrayUnusable;
constexpr char kUsage[] = "OVERLAY address WITH array(m,n)/array(m)";
constexpr ETYPECODE kDimensionReference = 57;  // name(subscripts) of any type

bool IsBlank(int16_t c) { return CharIsWordBlank(c); }
bool IsLineEnd(int16_t c) { return c == kCharNewline || c == kCharEnd || c == kCharNotYet; }
bool IsWordChar(int16_t c) {
  return (c > 0 && c < 128 && std::isalnum(c)) || c == '@' || c == '_' || c == '%';
}

// The type of the value a result type stands for: references give what they refer to.
ETYPECODE ValueType(ETYPECODE type) {
  const TYPETRIPLE& row = ttypes->Row(type);
  if (row.kind == kKindAnnotated) return row.extra;
  if (row.kind == kKindPointer) return row.element;
  return type;
}

OVERLAYPLACE ArrayPlace(MATRIX* array, int64_t i, int64_t j) {
  OVERLAYPLACE place;
  place.owner = array;
  place.elementSize = array->elementSize;
  place.elementType = array->elementType;
  int64_t index = -1;
  switch (array->shape) {
    case kShapeVector:
      if (i >= 1 && i <= array->rows) index = i - 1;
      break;
    case kShapeRectangular:
      if (array->transposed) std::swap(i, j);
      if (i >= 1 && j >= 1 && i <= array->rows && j <= array->columns)
        index = i + array->rows * (j - 1) - 1;
      break;
    case kShapeSymmetric:
    case kShapePacked:
      if (i >= 1 && j >= 1 && i <= array->rows && j <= array->columns) {
        const int64_t a = std::max(i, j), b = std::min(i, j);
        index = b + a * (a - 1) / 2 - 1;
      }
      break;
    default:
      break;
  }
  if (index >= 0 && index < array->count && array->data != nullptr && array->ViewAlive()) {
    place.location = static_cast<char*>(array->data) + index * array->elementSize;
    place.available = array->count - index;
  }
  return place;
}

// An entry inside the defined range, in storage. The Constant's 1 is shared by every
// program, so no view may be made of it.
OVERLAYPLACE SeriesPlace(SERIES* series, int64_t t) {
  OVERLAYPLACE place;
  place.owner = series;
  place.elementSize = series->elementSize;
  place.elementType = series->elementType;
  if (series->computed || series->referenceHook != nullptr || series->Data() == nullptr) return place;
  if (t < series->definedStart || t > series->definedEnd || series->definedStart <= 0) return place;
  void* at = series->Reference(long(t));
  if (at == nullptr) return place;
  place.location = static_cast<char*>(at);
  place.available = series->storageEnd - t + 1;
  return place;
}

int64_t* CompileAddress(TextSource* source) {
  const int16_t c = [&] {
    int16_t k = source->CharGetNext();
    while (IsBlank(k)) k = source->CharGetNext();
    return k;
  }();
  if (IsLineEnd(c)) syntaxError(kIncomplete, kUsage);
  source->CharPushBack(c);
  return CompileInstructionField(kDimensionReference, kParseParameter, source);
}

// The joining word (WITH): read and dropped, whatever it is.
void SkipJoiningWord(TextSource* source) {
  int16_t c = source->CharGetNext();
  while (IsBlank(c)) c = source->CharGetNext();
  if (IsLineEnd(c)) syntaxError(kIncomplete, kUsage);
  while (IsWordChar(c)) c = source->CharGetNext();
  if (IsLineEnd(c)) syntaxError(kIncomplete, kUsage);
  while (IsBlank(c)) c = source->CharGetNext();
  if (IsLineEnd(c)) syntaxError(kIncomplete, kUsage);
  source->CharPushBack(c);
}

// The array expression, a dimension reference; its element type is checked against the
// address's when the view is made.
int64_t* CompileArray(TextSource* source) {
  return CompileInstructionField(kDimensionReference, kParseLine, source);
}

}  // namespace

void OverlayApply(const OVERLAYPLACE& place, ETYPECODE arrayType, const EVALSTACKTYPE& target) {
  if (place.location == nullptr) error(kNoElement);
  if (ttypes->Kind(ValueType(arrayType)) == kKindSeries) error(kSeriesArray);
  MATRIX* array = MATRIX::Check(static_cast<MATRIX*>(target.element.object));
  // Two subscripts give rows and columns for the two-dimensional kinds; a vector written
  // with two, v(1,n), is taken as 1 x n and turned round below.
  const ETYPECODE kind = ttypes->Kind(ValueType(arrayType));
  const bool twoSubscripts = kind == kKindRectangular || kind == kKindSymmetric ||
                             kind == kKindPacked ||
                             (array->shape == kShapeVector && target.element.sub2 != 0);
  int64_t rows = target.element.sub1, columns = twoSubscripts ? target.element.sub2 : 1;
  if (array->shape == kShapeVector && rows == 1) std::swap(rows, columns);
  if (rows < 0 || columns < 0) error(kNoObject);
  if (array->elementType != place.elementType || array->elementSize != place.elementSize)
    ttypes->TypecastError(array->elementType, place.elementType, FALSE);
  const int64_t count = MatrixElementCount(array->shape, rows, columns);
  // The view must stay inside the storage that holds the address, and an array cannot be
  // a view of its own storage, which making the view releases.
  if (count < 0 || count > place.available || place.owner == array) error(kNoElement);
  array->SetView(long(rows), long(columns), place.location, place.key);
}

OVERLAYPLACE OverlayLocate(ETYPECODE addressType, const EVALSTACKTYPE& address) {
  if (address.element.object == nullptr) error(kNoObject);
  const ETYPECODE kind = ttypes->Kind(ValueType(addressType));
  if (kind == kKindSeries) {
    SERIES* series = static_cast<SERIES*>(address.element.object);
    OVERLAYPLACE place = SeriesPlace(series, address.element.sub1);
    if (place.location != nullptr) place.key = series->StorageKey();
    return place;
  }
  if (kind < kKindVector || kind > kKindPacked) return OVERLAYPLACE{};
  MATRIX* array = MATRIX::Check(static_cast<MATRIX*>(address.element.object));
  OVERLAYPLACE place = ArrayPlace(array, address.element.sub1, address.element.sub2);
  if (place.location != nullptr) place.key = array->StorageKey();
  return place;
}

void OverlayInstruction() {
  TextSource* source = EUnitSource::isource;
  const bool executing = InstructionExecuting();
  int64_t* addressBlock = executing ? TakeBlock() : CompileAddress(source);
  if (InstructionCompiling()) {
    AppendBlock(addressBlock);
    SkipJoiningWord(source);
    AppendBlock(CompileArray(source));
    return;
  }
  const ETYPECODE addressType = evaluateRPN(addressBlock);
  const EVALSTACKTYPE address = *evalState.eStack;
  const OVERLAYPLACE place = OverlayLocate(addressType, address);
  int64_t* arrayBlock;
  if (executing) {
    arrayBlock = TakeBlock();
  } else {
    SkipJoiningWord(source);
    arrayBlock = CompileArray(source);
  }
  const ETYPECODE arrayType = evaluateRPN(arrayBlock);
  if (evalState.eStack == nullptr || evalState.eStack->element.object == nullptr) {
    if (place.location == nullptr) error(kNoElement);
    if (ttypes->Kind(ValueType(arrayType)) == kKindSeries) error(kSeriesArray);
    error(kNoObject);
  }
  OverlayApply(place, arrayType, *evalState.eStack);
}

}  // namespace zota
