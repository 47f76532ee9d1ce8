// Matrices that stand for something else: a REAL shown as a 1 x 1 matrix, and the reserved
// matrix variables through which instructions hand their results to the program.
#include <cstring>

#include "base/fmt.h"
#include "base/messages.h"
#include "base/user_interface.h"
#include "language/workspace/matrix.h"
#include "language/workspace/symbol_table.h"
#include "language/types/type_table.h"

namespace zota {

namespace {

// The matrix of a reserved variable, or null (after the alert) when the name is missing.
// An entry that is not an array variable is refused rather than taken for a matrix.
MATRIX* ReservedMatrix(const char* name) {
  HASHENTRY entry;
  if (!HashTableOut(name, &entry, 1)) {
    char text[96];
    fmtStringN(text, sizeof text, "Program Error - %s not Defined", name);
    ShowAlert(text);
    return nullptr;
  }
  const ETYPECODE kind = ttypes->Kind(entry.type);
  if (entry.kind != kSymbolVariable || kind < kKindVector || kind > kKindPacked) {
    error(msg::kArrayUnusable);
  }
  return MATRIX::Check(static_cast<MATRIX*>(entry.value));
}

}  // namespace

MATRIX* RealToMatrix(double x) {
  MATRIX* matrix = static_cast<MATRIX*>(Datum(kTypeRectangularReal, kTemporary));
  double* value = static_cast<double*>(Datum(kTypeReal, kTemporary));
  std::strcpy(matrix->name, "Scalar");
  matrix->KillStorage();
  // Both live at the current level, so the view needs no key.
  matrix->rows = 1;
  matrix->columns = 1;
  matrix->count = 1;
  matrix->data = value;
  matrix->storage = nullptr;
  matrix->transposed = 0;
  *value = x;
  return matrix;
}

void SetStdMatrixOrig(const char* name, long rows, long cols, void* data, VIEWKEY key) {
  MATRIX* matrix = ReservedMatrix(name);
  if (matrix != nullptr) matrix->SetView(rows, cols, data, key);
}

void SetStdMatrixCopy(const char* name, long rows, long cols, void* data) {
  MATRIX* matrix = ReservedMatrix(name);
  if (matrix == nullptr) return;
  // The values are REALs: any other element type would be overrun or misread.
  if (matrix->elementType != kTypeReal) error(msg::kArrayUnusable);
  double* out = static_cast<double*>(matrix->Write(rows, cols));
  if (data != nullptr && matrix->count > 0) {
    std::memcpy(out, data, size_t(matrix->count) * sizeof(double));
  }
}

}  // namespace zota
