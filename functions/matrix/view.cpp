// The working view of a matrix operand: its viewed shape, element addressing across the four
// storage kinds and both orientations, storage counts and the conformance tests.
#include <algorithm>

#include "base/memory.h"
#include "base/messages.h"
#include "functions/matrix/matrix_ops.h"
#include "language/types/type_table.h"

namespace zota {

const double WORKINGMATRIX::ezero = 0.0;

WORKINGMATRIX WORKINGMATRIX::Of(MATRIX* matrix) {
  MATRIX::Check(matrix);
  WORKINGMATRIX v;
  v.matrix = matrix;
  // A view whose owner has released the elements reads as never dimensioned.
  v.data = matrix->ViewAlive() ? static_cast<double*>(matrix->data) : nullptr;
  v.kind = matrix->shape;
  v.elementType = matrix->elementType;
  v.transposed = matrix->transposed;
  v.level = matrix->memType;
  if (v.data == nullptr) return v;
  switch (matrix->shape) {
    case kShapeSymmetric:
    case kShapePacked:
      v.rows = v.cols = matrix->rows;
      break;
    case kShapeRectangular:
      v.rows = v.transposed ? matrix->columns : matrix->rows;
      v.cols = v.transposed ? matrix->rows : matrix->columns;
      break;
    default: {
      const int64_t n = matrix->Size();
      v.rows = v.transposed ? 1 : n;
      v.cols = v.transposed ? n : 1;
      break;
    }
  }
  return v;
}

int64_t StorageCountOf(int64_t kind, int64_t rows, int64_t cols) {
  switch (kind) {
    case kShapeRectangular:
      return rows * cols;
    case kShapeVector:
      return (rows == 0 || cols == 0) ? 0 : std::max(rows, cols);
    default:
      return rows * (rows + 1) / 2;
  }
}

int64_t WORKINGMATRIX::StorageCount() const { return StorageCountOf(kind, rows, cols); }

void EvalMatricesConformTest(WORKINGMATRIX* a, WORKINGMATRIX* b, int mode, int opcode) {
  const bool same = a->rows == b->rows && a->cols == b->cols;
  switch (mode) {
    case CONFORM_SAME:
      if (same) return;
      break;
    case CONFORM_VECTORS:
      if (same) return;
      if (a->cols == 1 && a->rows == b->cols && b->rows == 1) return;
      if (a->rows == 1 && b->cols == 1 && a->cols == b->rows) return;
      break;
    case CONFORM_PRODUCT:
      if (a->cols == b->rows) return;
      break;
    case CONFORM_ROWS:
      if (a->rows == b->rows) return;
      if (a->rows == 1 && b->cols == 1) {
        b->cols = b->rows;
        b->rows = 1;
        return;
      }
      if (b->rows == 1 && a->cols == 1) {
        a->cols = a->rows;
        a->rows = 1;
        return;
      }
      break;
    case CONFORM_COLUMNS:
      if (a->cols == b->cols) return;
      if (a->rows == 1 && b->cols == 1) {
        a->rows = a->cols;
        a->cols = 1;
        return;
      }
      if (a->cols == 1 && b->rows == 1) {
        b->rows = b->cols;
        b->cols = 1;
        return;
      }
      break;
    default:
      break;
  }
  error(msg::kMatricesDoNotConform, a->rows, a->cols, b->rows, b->cols, ErrorOpCode(opcode));
}

MATRIX* EntryMatrix(const EVALSTACKTYPE& entry) {
  return MATRIX::Check(static_cast<MATRIX*>(entry.address));
}

void SetMatrixEntry(EVALSTACKTYPE* entry, MATRIX* matrix) {
  entry->type = ttypes->Install(matrix->shape, matrix->elementType, 0);
  entry->address = matrix;
}

MATRIX* CopyIfPermanent(MATRIX* matrix) {
  // A temporary that only shows another matrix's storage is copied as well.
  return (matrix->memType < 0 || matrix->storage != matrix->data) ? matrix->Clone(FALSE) : matrix;
}

MATRIX* CopyIfBelowLevel(MATRIX* matrix) {
  // Storage shown but not owned belongs to someone else: never factor it in place.
  if (matrix->memType < EMemoryManager::CurrentLevel() || matrix->storage != matrix->data) {
    return matrix->Clone(FALSE);
  }
  return matrix;
}

}  // namespace zota
