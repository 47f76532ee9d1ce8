// The matrix layer of the evaluator: the working view every matrix function and operator
// takes of its operands and result, conformance tests, display names for messages, result
// placement and storing, and the handler families of the matrix built-ins.
#pragma once

#include <cstdint>

#include "base/types.h"
#include "language/code/evalstack.h"
#include "language/workspace/matrix.h"

namespace zota {

// The working view of one matrix operand or result. A plain value: looking at an operand
// allocates nothing.
struct WORKINGMATRIX {
  MATRIX* matrix = nullptr;
  double* data = nullptr;
  int64_t kind = 0;        // 1-4; in a result view 0 = no preference, negative = the target's
  int64_t elementType = 0;
  int64_t rows = 0;        // as viewed
  int64_t cols = 0;
  int16_t transposed = 0;  // the view is the transpose of the stored array
  int32_t level = 0;       // storage level: negative permanent, else the temporary level
  int16_t keep = 0;        // operand: never reuse or overwrite; result: never store direct

  // Read-only zero above a PACKED matrix's diagonal.
  static const double ezero;

  // The view of a live matrix (message 615 for a null or freed one).
  static WORKINGMATRIX Of(MATRIX* matrix);
  // Index in storage of element (i, j), 0-based in the view's orientation; -1 above the
  // diagonal of a PACKED matrix, which stores no value there.
  int64_t Offset(int64_t i, int64_t j) const {
    switch (kind) {
      case 1:
        return i > j ? i : j;
      case 2:
        return transposed ? i * cols + j : i + j * rows;
      case 3:
        return i >= j ? i * (i + 1) / 2 + j : j * (j + 1) / 2 + i;
      default:
        return j <= i ? i * (i + 1) / 2 + j : -1;
    }
  }
  // Address of element (i, j); the shared zero above a PACKED diagonal.
  const double* At(int64_t i, int64_t j) const {
    const int64_t k = Offset(i, j);
    return k < 0 ? &ezero : data + k;
  }
  double Get(int64_t i, int64_t j) const { return *At(i, j); }
  // Writable address; above a PACKED diagonal there is none (null).
  double* Ref(int64_t i, int64_t j) const {
    const int64_t k = Offset(i, j);
    return k < 0 ? nullptr : data + k;
  }
  // Number of stored values.
  int64_t StorageCount() const;
};

// Stored-value count of a kind and viewed dimensions.
int64_t StorageCountOf(int64_t kind, int64_t rows, int64_t cols);

// The missing test of stored doubles: missing value, infinities and not-a-number.
inline bool MatrixMissing(double x) {
  uint64_t bits;
  __builtin_memcpy(&bits, &x, sizeof bits);
  const uint64_t top = bits >> 48;
  return top == 0xFFF0 || top == 0xFFF4 || top == 0xFFF8 || top == 0x7FF0 || top == 0x7FF8;
}

enum CONFORMING : int {
  CONFORM_SAME = 0,
  CONFORM_VECTORS = 1,
  CONFORM_PRODUCT = 2,
  CONFORM_ROWS = 3,
  CONFORM_COLUMNS = 4,
};

// Tests two views for the mode's conformance, adjusting vector shapes as the mode allows;
// message 602 (both shapes and the operation's name) when they do not conform.
void EvalMatricesConformTest(WORKINGMATRIX* a, WORKINGMATRIX* b, int mode, int opcode);
// The element of b paired with element (i, j) of a under CONFORM_VECTORS.
inline const double* CorrespondingElement(const WORKINGMATRIX& a, const WORKINGMATRIX& b,
                                          int64_t i, int64_t j) {
  return (a.rows == b.rows && a.cols == b.cols) ? b.At(i, j) : b.At(j, i);
}

// Display name of an operation for messages; "Left out of table" when it has none.
const char* ErrorOpCode(int opcode);

// Places a matrix result and fills in the result view's matrix and data; entry receives
// the result (type code and matrix). May consume a following matrix store (522) and write
// straight into its target; the result entry is then the one below, and the stack is lowered.
// Returns the entry that holds the result.
EVALSTACKTYPE* EvalMatrixResult(WORKINGMATRIX* result, WORKINGMATRIX* first,
                                WORKINGMATRIX* second, EVALSTACKTYPE* entry);
// Copies the values of a view into a matrix, dimensioning it and converting kinds and
// orientation: RECTANGULAR into SYMMETRIC or PACKED takes the lower triangle; a VECTOR
// target takes only a single row or column (603 otherwise).
void EvalMatrixStore(MATRIX* target, const WORKINGMATRIX& source);
// Makes an entry hold a matrix with its REAL type code.
void SetMatrixEntry(EVALSTACKTYPE* entry, MATRIX* matrix);
// The matrix an entry holds, checked (615 when null or freed).
MATRIX* EntryMatrix(const EVALSTACKTYPE& entry);
// Copy-before-in-place rules: a copy when the matrix is permanent, or when it sits below
// the calling thread's current temporary level.
MATRIX* CopyIfPermanent(MATRIX* matrix);
MATRIX* CopyIfBelowLevel(MATRIX* matrix);

// Kernels.
double EvalMatrixDot(const WORKINGMATRIX& a, const WORKINGMATRIX& b);
double EvalMatrixDifference(const WORKINGMATRIX& base, const WORKINGMATRIX& test);
void EvalMatrixMultiply(const WORKINGMATRIX& a, const WORKINGMATRIX& b, const WORKINGMATRIX& c);

// Handlers, called with the opcode, the first argument's entry and the argument count.
void EvalMatrixElementOperations(int opcode, EVALSTACKTYPE* args, int count);
void EvalMatrixFromScalar(int opcode, EVALSTACKTYPE* args, int count);
// The one-value random draws that SET takes a stretch at a time (see EntryDrawHooks).
bool DrawsOneValue(int opcode);
void DrawEntries(int opcode, const double* args, int count, double* out, int64_t n);
void EvalMatrixConstructFunctions(int opcode, EVALSTACKTYPE* args, int count);
void EvalMatrixDScaleFunctions(int opcode, EVALSTACKTYPE* args, int count);
void EvalMatrixPatch(int opcode, EVALSTACKTYPE* args, int count);
void EvalMatrixScalarOp(int opcode, EVALSTACKTYPE* args, int count);
void EvalMatrixEWiseBinary(int opcode, EVALSTACKTYPE* args, int count);
void EvalMatrixProduct(int opcode, EVALSTACKTYPE* args, int count);
void EvalMatrixCrossProduct(int opcode, EVALSTACKTYPE* args, int count);
void EvalMatrixDotFunctions(int opcode, EVALSTACKTYPE* args, int count);
void EvalMatrixQFormFunctions(int opcode, EVALSTACKTYPE* args, int count);
void EvalMatrixReshapeVector(int opcode, EVALSTACKTYPE* args, int count);
void EvalMatrixExtracts(int opcode, EVALSTACKTYPE* args, int count);
void EvalMatrixPuts(int opcode, EVALSTACKTYPE* args, int count);
void EvalMatrixCompress(int opcode, EVALSTACKTYPE* args, int count);
void EvalMatrixConcat(int opcode, EVALSTACKTYPE* args, int count);
void EvalMatrixBlockGlue(int opcode, EVALSTACKTYPE* args, int count);
void EvalMatrixBlockDiag(int opcode, EVALSTACKTYPE* args, int count);
void EvalMatrixBlockSplit(int opcode, EVALSTACKTYPE* args, int count);
void EvalMatrixDecomp(int opcode, EVALSTACKTYPE* args, int count);
void EvalMatrixDet(int opcode, EVALSTACKTYPE* args, int count);
void EvalMatrixLogDet(int opcode, EVALSTACKTYPE* args, int count);
void EvalMatrixInvert(int opcode, EVALSTACKTYPE* args, int count);
void EvalMatrixPower(int opcode, EVALSTACKTYPE* args, int count);
void EvalMatrixStoreOp(int opcode, EVALSTACKTYPE* args, int count);
void EvalMatrixConversions(int opcode, EVALSTACKTYPE* args, int count);


}  // namespace zota
