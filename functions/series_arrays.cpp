// Arrays of series read and written at one entry: %XT gives the matrix of the values of an
// array of series (or of series numbers) at entry T, %PT puts a matrix of values into them
// at entry T and returns the values. The result has the array's shape.
#include <cstring>

#include "base/messages.h"
#include "functions/function_registry.h"
#include "language/eval/evaluator.h"
#include "functions/numeric.h"
#include "functions/numeric_support.h"
#include "language/tables/function_opcodes.h"
#include "language/workspace/range.h"
#include "language/workspace/series.h"
#include "language/types/type_table.h"

namespace zota {

namespace {

// The series of stored element k: an object in place, or a number to look up.
SERIES* SeriesOf(const MATRIX* array, int64_t k) {
  const char* p = static_cast<const char*>(array->data) + k * array->elementSize;
  if (array->elementType == kTypeInteger) {
    int64_t number;
    std::memcpy(&number, p, sizeof number);
    SERIES* s = SERIES::GetHandle(number);
    return s == SeriesNotGiven() ? nullptr : s;
  }
  return reinterpret_cast<SERIES*>(const_cast<char*>(p));
}

// Only REAL series hold the doubles read and written here.
SERIES* RealSeriesOf(const MATRIX* array, int64_t k, int opcode) {
  SERIES* s = SeriesOf(array, k);
  if (s != nullptr && s->elementType != kTypeReal)
    error(msg::kRequiresMatrixKind, NumericFnName(opcode), "SERIES[REAL]");
  return s;
}

// A REAL result stored as the array is (kind, stored dimensions, orientation).
double* ResultLike(EVALSTACKTYPE* args, const MATRIX* array) {
  WORKINGMATRIX r;
  r.kind = array->shape;
  r.rows = array->rows;
  r.cols = array->shape == kShapeVector ? 1 : array->columns;
  EvalMatrixResult(&r, nullptr, nullptr, args);
  r.matrix->transposed = array->transposed;
  return r.data;
}

void SeriesAtEntry(int opcode, EVALSTACKTYPE* args, int) {
  const MATRIX* array = EntryMatrix(args[0]);
  const bool numbers = array->elementType == kTypeInteger;
  if (!numbers && ttypes->Kind(array->elementType) != kKindSeries)
    error(msg::kRequiresMatrixKind, NumericFnName(opcode), "SERIES");
  const int64_t entry = args[1].integer, count = array->count;
  double* values = NumericTemp<double>(count);
  if (opcode == op::kPt) {
    const MATRIX* given = EntryMatrix(args[2]);
    if (given->count != count || given->elementType != kTypeReal)
      error(msg::kMatricesDoNotConform, array->rows, array->columns, given->rows, given->columns,
            NumericFnName(opcode));
    std::memcpy(values, given->data, size_t(count) * sizeof(double));
    const RANGE range(entry, entry);
    for (int64_t k = 0; k < count; ++k) {
      SERIES* s = RealSeriesOf(array, k, opcode);
      char* data = s != nullptr ? SERIES::WriteCheck(s, range) : nullptr;
      if (data == nullptr) error(msg::kArrayUnusable);
      std::memcpy(data + entry * s->elementSize, &values[k], sizeof(double));
    }
  } else {
    for (int64_t k = 0; k < count; ++k) {
      SERIES* s = RealSeriesOf(array, k, opcode);
      const void* p = s != nullptr ? s->Reference(long(entry)) : nullptr;
      values[k] = p != nullptr ? *static_cast<const double*>(p) : missing;
    }
  }
  double* r = ResultLike(args, array);
  std::memcpy(r, values, size_t(count) * sizeof(double));
}

}  // namespace

BuiltinFamily SeriesArrayFamily() {
  static constexpr BuiltinRow rows[] = {
      {op::kXt, SeriesAtEntry},
      {op::kPt, SeriesAtEntry},
  };
  return rows;
}

}  // namespace zota
