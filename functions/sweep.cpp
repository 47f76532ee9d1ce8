// The sweep operator on a square matrix (Goodnight, "A tutorial on the SWEEP operator",
// The American Statistician 33, 1979): sweeping the cross products of [X y] on the pivots
// of X leaves (X'X)^-1, the coefficients and the residual sum of squares. A pivot that is
// zero cannot be swept (message 614).
#include <cmath>
#include <cstring>

#include "base/messages.h"
#include "functions/function_registry.h"
#include "language/eval/evaluator.h"
#include "functions/numeric.h"
#include "functions/numeric_support.h"
#include "language/tables/function_opcodes.h"
#include "language/types/type_table.h"

namespace zota {

namespace {

// Sweeps the n x n array (by columns) on pivot k, from 0.
void SweepOn(double* a, int64_t n, int64_t k) {
  const double d = a[k + k * n];
  if (d == 0 || MatrixMissing(d)) error(msg::kSingularMatrix);
  for (int64_t j = 0; j < n; ++j) a[k + j * n] /= d;
  for (int64_t i = 0; i < n; ++i) {
    if (i == k) continue;
    const double b = a[i + k * n];
    for (int64_t j = 0; j < n; ++j) a[i + j * n] -= b * a[k + j * n];
    a[i + k * n] = -b / d;
  }
  a[k + k * n] = 1 / d;
}

void Sweep(int opcode, EVALSTACKTYPE* args, int) {
  const WORKINGMATRIX a = NumericOperand(args[0]);
  const int64_t n = a.rows;
  if (a.cols != n) error(msg::kWrongMatrixShape, a.rows, a.cols, NumericFnName(opcode), "NxN");
  double* x = NumericColumns(a);
  auto check = [&](int64_t k) {
    if (k < 1 || k > n) error(msg::kIndexOutside, "Pivot", k, k, NumericFnName(opcode));
  };
  if (opcode == op::kSweepList) {
    const MATRIX* list = EntryMatrix(args[1]);
    if (list->elementType != kTypeInteger)
      error(msg::kRequiresMatrixKind, NumericFnName(opcode), "VECTOR[INTEGER]");
    const auto* p = static_cast<const int64_t*>(list->data);
    for (int64_t t = 0; t < list->count; ++t) check(p[t]);
    for (int64_t t = 0; t < list->count; ++t) SweepOn(x, n, p[t] - 1);
  } else {
    const int64_t k = args[1].integer;
    check(k);
    for (int64_t t = opcode == op::kSweep ? k - 1 : 0; t < k; ++t) SweepOn(x, n, t);
  }
  double* r = NumericResult(args, kShapeRectangular, n, n);
  std::memcpy(r, x, size_t(n * n) * sizeof(double));
}

}  // namespace

BuiltinFamily SweepFamily() {
  static constexpr BuiltinRow rows[] = {
      {op::kSweep, Sweep},
      {op::kSweepTop, Sweep},
      {op::kSweepList, Sweep},
  };
  return rows;
}

}  // namespace zota
