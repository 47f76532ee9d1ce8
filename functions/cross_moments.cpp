// Sums of squares from cross-moment matrices, and the two forms of a Markov-switching
// transition matrix. A cross-moment matrix is that of [X Y] with the explanatory
// variables first: residual sums of squares and cross products for coefficients B are
// Y'Y - B'X'Y - Y'XB + B'X'XB, computed without the data.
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

// Element (i, j) of (Y - XB)'(Y - XB) for the cross moments c of [X Y], X with k columns
// and B k x m (by columns).
double ResidualMoment(const WORKINGMATRIX& c, const double* b, int64_t k, int64_t i, int64_t j) {
  double s = c.Get(k + i, k + j);
  for (int64_t p = 0; p < k; ++p) {
    s -= b[p + i * k] * c.Get(p, k + j) + c.Get(k + i, p) * b[p + j * k];
    for (int64_t q = 0; q < k; ++q) s += b[p + i * k] * c.Get(p, q) * b[q + j * k];
  }
  return MatrixMissing(s) ? missing : s;
}

void CrossMomentSums(int opcode, EVALSTACKTYPE* args, int) {
  const WORKINGMATRIX c = NumericOperand(args[0]);
  const WORKINGMATRIX b = NumericOperand(args[1]);
  const int64_t k = opcode == op::kRssCmom ? b.rows * b.cols : b.rows;
  const int64_t m = opcode == op::kRssCmom ? 1 : b.cols;
  if (c.rows != c.cols || c.rows != k + m)
    error(msg::kMatricesDoNotConform, c.rows, c.cols, b.rows, b.cols, NumericFnName(opcode));
  const double* coefficients = NumericColumns(b);
  if (opcode == op::kRssCmom) {
    const double rss = ResidualMoment(c, coefficients, k, 0, 0);
    args[0].type = kTypeReal;
    args[0].real = rss;
    return;
  }
  double* packed = NumericTemp<double>(m * (m + 1) / 2);
  for (int64_t i = 0; i < m; ++i)
    for (int64_t j = 0; j <= i; ++j) packed[i * (i + 1) / 2 + j] = ResidualMoment(c, coefficients, k, i, j);
  double* r = NumericResult(args, kShapeSymmetric, m, m);
  std::memcpy(r, packed, size_t(m * (m + 1) / 2) * sizeof(double));
}

// Transition probabilities P(i, j) of moving to regime i from regime j: the full M x M
// matrix (columns summing to one) and its first M - 1 rows, which are the free parameters.
void TransitionForms(int opcode, EVALSTACKTYPE* args, int) {
  const WORKINGMATRIX p = NumericOperand(args[0]);
  const int64_t cols = p.cols;
  const int64_t rows = opcode == op::kMspExpand ? p.rows + 1 : p.rows - 1;
  if (rows < 1 || (opcode == op::kMspExpand ? p.rows + 1 != cols : p.rows != cols))
    error(msg::kWrongMatrixShape, p.rows, p.cols, NumericFnName(opcode),
          opcode == op::kMspExpand ? "(M-1)xM" : "MxM");
  const double* x = NumericColumns(p);
  double* r = NumericResult(args, kShapeRectangular, rows, cols);
  for (int64_t j = 0; j < cols; ++j) {
    double sum = 0;
    for (int64_t i = 0; i < rows && i < p.rows; ++i) {
      r[i + j * rows] = x[i + j * p.rows];
      sum += x[i + j * p.rows];
    }
    if (opcode == op::kMspExpand) r[rows - 1 + j * rows] = MatrixMissing(sum) ? missing : 1 - sum;
  }
}

}  // namespace

BuiltinFamily CrossMomentFamily() {
  static constexpr BuiltinRow rows[] = {
      {op::kRssCmom, CrossMomentSums},
      {op::kSigmaCmom, CrossMomentSums},
      {op::kMspExpand, TransitionForms},
      {op::kMspReduce, TransitionForms},
  };
  return rows;
}

}  // namespace zota
