// The constant matrices of matrix calculus for order n: duplication (D vech A = vec A for
// symmetric A), its Moore-Penrose inverse, elimination (L vec A = vech A, and the strictly
// lower form), commutation (K vec A = vec A') and the map from the strictly lower elements
// to a skew-symmetric matrix. vech follows the language's storage of symmetric matrices:
// the lower triangle by rows, as %VECH gives it; vec stacks the columns.
#include <cstring>

#include "base/messages.h"
#include "functions/function_registry.h"
#include "language/eval/evaluator.h"
#include "functions/numeric.h"
#include "functions/numeric_support.h"
#include "language/tables/function_opcodes.h"

namespace zota {

namespace {

int64_t Lower(int64_t i, int64_t j) { return i * (i + 1) / 2 + j; }         // j <= i
int64_t StrictLower(int64_t i, int64_t j) { return i * (i - 1) / 2 + j; }   // j < i

void SpecialMatrix(int opcode, EVALSTACKTYPE* args, int) {
  const int64_t n = args[0].integer;
  // The result has up to n^4 elements: past 1000 the count itself would overflow (below
  // that, an order too large for memory fails as a memory request).
  if (n < 0 || n > 1000) error(msg::kInvalidParameterOrDimension, NumericFnName(opcode));
  const int64_t nn = n * n, h = n * (n + 1) / 2, s = n * (n - 1) / 2;
  int64_t rows = nn, cols = h;
  switch (opcode) {
    case op::kDnnInv:
    case op::kLnn: rows = h, cols = nn; break;
    case op::kLnnX: rows = s, cols = nn; break;
    case op::kKnn: cols = nn; break;
    case op::kSkewNn: cols = s; break;
    default: break;
  }
  double* r = NumericResult(args, kShapeRectangular, rows, cols);
  std::memset(r, 0, size_t(rows * cols) * sizeof(double));
  auto set = [&](int64_t i, int64_t j, double x) { r[i + j * rows] = x; };
  for (int64_t i = 0; i < n; ++i) {
    for (int64_t j = 0; j < n; ++j) {
      const int64_t v = i + j * n;  // position of A(i, j) in vec A
      const int64_t hi = i > j ? i : j, lo = i > j ? j : i;
      switch (opcode) {
        case op::kDnn: set(v, Lower(hi, lo), 1); break;
        case op::kDnnInv: set(Lower(hi, lo), v, i == j ? 1.0 : 0.5); break;
        case op::kLnn:
          if (i >= j) set(Lower(i, j), v, 1);
          break;
        case op::kLnnX:
          if (i > j) set(StrictLower(i, j), v, 1);
          break;
        case op::kKnn: set(j + i * n, v, 1); break;
        default: if (i != j) set(v, StrictLower(hi, lo), i > j ? 1.0 : -1.0); break;
      }
    }
  }
}

}  // namespace

BuiltinFamily SpecialMatrixFamily() {
  static constexpr BuiltinRow rows[] = {
      {op::kDnn, SpecialMatrix},
      {op::kDnnInv, SpecialMatrix},
      {op::kLnn, SpecialMatrix},
      {op::kLnnX, SpecialMatrix},
      {op::kKnn, SpecialMatrix},
      {op::kSkewNn, SpecialMatrix},
  };
  return rows;
}

}  // namespace zota
