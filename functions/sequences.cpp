// Sequences of numbers (%SEQ, %SEQA, %SEQRANGE) and lists of series numbers, by name
// pattern or from a row or column of an array of series (%SLIKE, %SROW, %SCOL).
#include <algorithm>
#include <cstring>

#include "base/memhandle.h"
#include "base/messages.h"
#include "functions/function_registry.h"
#include "language/eval/evaluator.h"
#include "functions/families.h"
#include "functions/values.h"
#include "language/tables/function_table.h"
#include "language/workspace/series.h"
#include "language/frontend/tolist.h"

namespace zota {

namespace {

constexpr int64_t kNoSeries = -32765;  // an element of an array of series without a series

int64_t Count(int64_t n) {
  if (n < 0) error(msg::kInvalidValue, "number", double(n), ">=0");
  return n;
}

// first, first + 1, ..., last; empty when last < first.
void IntegerSequence(EVALSTACKTYPE* result, int64_t first, int64_t last) {
  int64_t span = 0;
  if (last >= first && __builtin_sub_overflow(last, first, &span)) error(msg::kNoMemory, 9.2e18);
  const int64_t n = last >= first ? span + 1 : 0;
  int64_t* v = SetVector<int64_t>(result, kTypeVectorInteger, n);
  for (int64_t i = 0; i < n; ++i) v[i] = first + i;
}

// n values start, start + step, ...; each is start + i x step, so that rounding does not
// build up along the sequence.
void StepSequence(EVALSTACKTYPE* result, double start, double step, int64_t n) {
  double* v = SetVector<double>(result, kTypeVectorReal, Count(n));
  for (int64_t i = 0; i < n; ++i) v[i] = start + double(i) * step;
}

// n values evenly spaced from start to end, both included (one value: start).
void RangeSequence(EVALSTACKTYPE* result, double start, double end, int64_t n) {
  double* v = SetVector<double>(result, kTypeVectorReal, Count(n));
  const double width = end - start;
  for (int64_t i = 0; i < n; ++i) v[i] = start + width * double(i) / double(n - 1);
  if (n >= 1) v[0] = start;
  if (n >= 2) v[n - 1] = end;
}

void SeriesLikeList(EVALSTACKTYPE* result) {
  char pattern[kLabelLength + 1];
  LabelArgument(*result, pattern);
  const EMemoryHandle* numbers = SeriesLike(pattern);
  int64_t* v = SetVector<int64_t>(result, kTypeVectorInteger, numbers->count);
  if (numbers->count > 0) std::memcpy(v, numbers->data, size_t(numbers->count) * sizeof *v);
}

// The series number of element (row, column) of an array of series, both from 0.
// Triangular arrays hold the lower triangle by rows; PACKED ones have nothing above it.
int64_t SeriesNumberAt(const MATRIX* array, int64_t row, int64_t column) {
  int64_t index = 0;
  if (array->shape == kShapeSymmetric || array->shape == kShapePacked) {
    if (row < column && array->shape == kShapePacked) return kNoSeries;
    const int64_t i = std::max(row, column), j = std::min(row, column);
    index = i * (i + 1) / 2 + j;
  } else {
    index = array->transposed ? column + row * array->rows : row + column * array->rows;
  }
  if (index < 0 || index >= array->count) return kNoSeries;
  const char* element = static_cast<const char*>(array->data) + index * array->elementSize;
  return reinterpret_cast<const SERIES*>(element)->number;
}

// %SROW and %SCOL: the series numbers along one row (by column) or one column (by row).
void SeriesLine(EVALSTACKTYPE* result, int opcode, int64_t index) {
  const MATRIX* array = MATRIX::Check(static_cast<MATRIX*>(result->address));
  const bool row = opcode == kOpSRow;
  const int64_t rows = array->transposed ? array->columns : array->rows;
  const int64_t columns = array->transposed ? array->rows : array->columns;
  const int64_t limit = row ? rows : columns;
  const int64_t n = row ? columns : rows;
  if (index < 1 || index > limit)
    error(msg::kIndexOutside, row ? "Row" : "Column", index, index,
          FuncInfo[opcode - kFirstFunctionOpcode].name, n);
  int64_t* v = SetVector<int64_t>(result, kTypeVectorInteger, n);
  for (int64_t k = 0; k < n; ++k) {
    if (array->data == nullptr || !array->ViewAlive())
      v[k] = kNoSeries;
    else
      v[k] = row ? SeriesNumberAt(array, index - 1, k) : SeriesNumberAt(array, k, index - 1);
  }
}

}  // namespace

void SequenceFunctions(int opcode, EVALSTACKTYPE* args, int /*count*/) {
  switch (opcode) {
    case kOpSeq: IntegerSequence(args, IntegerArgument(args[0]), IntegerArgument(args[1])); return;
    case kOpSeqA:
      StepSequence(args, RealArgument(args[0]), RealArgument(args[1]), IntegerArgument(args[2]));
      return;
    default:
      RangeSequence(args, RealArgument(args[0]), RealArgument(args[1]), IntegerArgument(args[2]));
  }
}

void SeriesListFunctions(int opcode, EVALSTACKTYPE* args, int /*count*/) {
  if (opcode == kOpSLike)
    SeriesLikeList(args);
  else
    SeriesLine(args, opcode, IntegerArgument(args[1]));
}

BuiltinFamily SequenceFamily() {
  static constexpr BuiltinRow rows[] = {
      {op::kSeq, SequenceFunctions},
      {op::kSeqA, SequenceFunctions},
      {op::kSeqRange, SequenceFunctions},
      {op::kSLike, SeriesListFunctions},
      {op::kSRow, SeriesListFunctions},
      {op::kSCol, SeriesListFunctions},
  };
  return rows;
}

}  // namespace zota
