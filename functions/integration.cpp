// Numerical integration of tabulated functions: the integral of y over x by the trapezoid
// rule and by Simpson's rule for unequal spacing (each pair of intervals fitted by the
// parabola through its three points; a last odd interval by the trapezoid).
#include <cmath>

#include "base/messages.h"
#include "functions/function_registry.h"
#include "language/eval/evaluator.h"
#include "functions/numeric.h"
#include "functions/matrix/matrix_ops.h"
#include "language/tables/function_opcodes.h"
#include "language/types/type_table.h"

namespace zota {

namespace {

// Simpson's rule over [x0, x2] for unequal steps h0 = x1 - x0, h1 = x2 - x1.
double SimpsonPair(double h0, double h1, double y0, double y1, double y2) {
  const double h = h0 + h1;
  return h / 6 * (y0 * (2 - h1 / h0) + y1 * h * h / (h0 * h1) + y2 * (2 - h0 / h1));
}

void Integrate(int opcode, EVALSTACKTYPE* args, int) {
  const WORKINGMATRIX x = WORKINGMATRIX::Of(EntryMatrix(args[0]));
  const WORKINGMATRIX y = WORKINGMATRIX::Of(EntryMatrix(args[1]));
  const int64_t n = x.rows * x.cols;
  if ((x.rows != 1 && x.cols != 1) || y.rows * y.cols != n)
    error(msg::kMatricesDoNotConform, x.rows, x.cols, y.rows, y.cols, NumericFnName(opcode));
  auto at = [](const WORKINGMATRIX& v, int64_t k) { return v.cols == 1 ? v.Get(k, 0) : v.Get(0, k); };
  double sum = 0;
  int64_t k = 0;
  if (opcode == op::kSimpson) {
    for (; k + 2 < n; k += 2) {
      const double h0 = at(x, k + 1) - at(x, k), h1 = at(x, k + 2) - at(x, k + 1);
      sum += SimpsonPair(h0, h1, at(y, k), at(y, k + 1), at(y, k + 2));
    }
  }
  for (; k + 1 < n; ++k) sum += 0.5 * (at(x, k + 1) - at(x, k)) * (at(y, k) + at(y, k + 1));
  args[0].type = kTypeReal;
  args[0].real = (n < 2 || MatrixMissing(sum)) ? missing : sum;
}

}  // namespace

BuiltinFamily IntegrationFamily() {
  static constexpr BuiltinRow rows[] = {
      {op::kTrapezoid, Integrate},
      {op::kSimpson, Integrate},
  };
  return rows;
}

}  // namespace zota
