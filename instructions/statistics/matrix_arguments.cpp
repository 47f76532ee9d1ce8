// The shared checks and copies of square matrix arguments.
#include "instructions/statistics/matrix_arguments.h"

#include "base/messages.h"
#include "language/frontend/handler_args.h"
#include "language/workspace/matrix.h"

namespace zota {

namespace {

// Checks matrix arguments and moves their elements between stored forms and plain column-major
// arrays. An input is validated first, and FullElements then copies it, so the caller works on its
// own elements whatever the storage. Errors raised here are not expected to return, as later lines
// rely on the checks.
MATRIX* CheckedSquare(MATRIX* m, const char* instruction, const char* expected) {
  MATRIX::Check(m);
  if (m->data == nullptr) error(msg::kArrayNotDimensioned, m->name);
  if (m->rows != m->columns) {
    error(msg::kWrongMatrixShape, long(m->rows), long(m->columns), instruction, expected);
  }
  return m;
}

}  // namespace

MATRIX* SquareParameter(long slot, const char* instruction, const char* what,
                        const char* expected, long* n) {
  if (!ParamGiven(slot)) ArgumentMissing(instruction, what);
  MATRIX* m = CheckedSquare(ParamObject<MATRIX>(slot), instruction, expected);
  *n = long(m->rows);
  return m;
}

MATRIX* SquareMatching(MATRIX* m, long n, const char* instruction, const char* expected) {
  CheckedSquare(m, instruction, expected);
  if (m->rows != n) {
    error(msg::kWrongMatrixShape, long(m->rows), long(m->columns), instruction, expected);
  }
  return m;
}

// The caller must pass the checked order as n, since nothing is tested here.
std::vector<double> FullElements(const MATRIX* m, long n) {
  std::vector<double> full(size_t(n) * size_t(n));
  const auto* d = static_cast<const double*>(m->data);
  const bool packed = m->shape == kShapeSymmetric || m->shape == kShapePacked;
  for (long j = 0; j < n; ++j) {
    for (long i = 0; i < n; ++i) {
      double v;
      if (packed) {
        // Swapping to r >= c reads the upper half from its mirror: (2,1) and (1,2) both give 2 * 3
        // / 2 + 1 = 4.
        const long r = i >= j ? i : j, c = i >= j ? j : i;
        v = d[r * (r + 1) / 2 + c];
      } else {
        // For n = 3, row 2 of column 0 is d[2], or d[6] when transposed.
        v = m->transposed ? d[i * n + j] : d[j * n + i];
      }
      full[size_t(j) * size_t(n) + size_t(i)] = v;
    }
  }
  return full;
}

double* OutputMatrix(MATRIX* m, long rows, long columns) {
  if (m == nullptr) return nullptr;
  return static_cast<double*>(MATRIX::Check(m)->Write(rows, columns));
}

}  // namespace zota
