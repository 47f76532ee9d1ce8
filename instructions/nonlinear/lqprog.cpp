// LQPROG: a linear programme, or a quadratic one when Q is given, over non-negative
// variables with the first EQU rows equalities, the last GE rows >= rows and the rest <=
// rows. The handler checks the arrays, calls the solver and reports; a solver status other
// than 0 is a warning and leaves %CONVERGED at 0.
#include <algorithm>
#include <vector>

#include "base/cformat.h"
#include "base/fmt.h"
#include "base/messages.h"
#include "instructions/nonlinear/nonlinear_instructions.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/workspace/matrix.h"
#include "numerics/optimisers/linear_program.h"
#include "numerics/optimisers/quadratic_program.h"
#include "reports/result_variables.h"

namespace zota {

namespace {

constexpr double kDefaultTolerance = 1e-8;
constexpr long kLeastIterationLimit = 20;

// The array a parameter or, failing it, an option names; it must have storage.
MATRIX* ArrayArgument(long param, int option) {
  MATRIX* m = ParamGiven(param) ? ParamObject<MATRIX>(param) : OptionObject<MATRIX>(option);
  if (m == nullptr) return nullptr;
  MATRIX::Check(m);
  if (m->data == nullptr) error(msg::kArrayNotDimensioned, m->name);
  return m;
}

// A vector argument of the given length, as a column or a row; n zeros when absent.
std::vector<double> VectorArgument(MATRIX* m, long length) {
  if (m == nullptr) return std::vector<double>(size_t(length), 0.0);
  const bool column = m->rows == length && m->columns <= 1;
  const bool row = m->rows == 1 && m->columns == length;
  if (!column && !row) error(msg::kWrongDimensions, length, 1L, long(m->rows), long(m->columns));
  const auto* d = static_cast<const double*>(m->data);
  return std::vector<double>(d, d + length);
}

// Values in one common format, five to a line, then a blank line.
void PrintValues(const double* v, long n) {
  CFORMAT format;
  BestRep(v, nullptr, TRUE, n, 12, format);
  for (long i = 0; i < n; ++i) fmtOutput("%Y%s", format.c_str(), v[i], (i + 1) % 5 == 0 ? "\n" : " ");
  fmtOutput("\n\n");
}

}  // namespace

void LQProgInstruction() {
  MATRIX* a = ArrayArgument(3, kLqprogOptA);
  MATRIX* q = ArrayArgument(5, kLqprogOptQ);
  long m = 0, n = 0;
  if (a != nullptr) m = long(a->rows), n = long(a->columns);
  if (q != nullptr) {
    if (q->rows != q->columns || (a != nullptr && q->rows != n))
      error(msg::kWrongMatrixShape, long(q->rows), long(q->columns), "LQPROG", "NxN");
    if (a == nullptr) n = long(q->rows);
  }
  if (a == nullptr && q == nullptr) error(msg::kRequires, "LQPROG", "A (or A parameter)");
  const bool quadratic = q != nullptr;

  const std::vector<double> c = VectorArgument(ArrayArgument(2, kLqprogOptC), n);
  const std::vector<double> b = VectorArgument(ArrayArgument(4, kLqprogOptB), m);
  // A problem with a missing value has no solution to find; the solvers would run on NA.
  auto refuseMissing = [](const double* v, size_t count, const char* name) {
    for (size_t i = 0; i < count; ++i)
      if (IsMissing(v[i])) ArgumentOutOfRange(name, v[i], "a number");
  };
  refuseMissing(c.data(), c.size(), "An element of C");
  refuseMissing(b.data(), b.size(), "An element of B");
  if (a != nullptr) refuseMissing(static_cast<const double*>(a->data), size_t(m) * size_t(n), "An element of A");
  if (q != nullptr) refuseMissing(static_cast<const double*>(q->data), size_t(n) * size_t(n + 1) / 2, "An element of Q");
  std::vector<double> A(size_t(m) * size_t(n), 0.0), Q;
  if (a != nullptr) std::copy_n(static_cast<const double*>(a->data), A.size(), A.begin());
  if (quadratic) {
    // The packed lower triangle expanded to the full matrix, by columns.
    Q.assign(size_t(n) * size_t(n), 0.0);
    const auto* packed = static_cast<const double*>(q->data);
    for (long i = 0; i < n; ++i)
      for (long j = 0; j <= i; ++j) Q[size_t(j * n + i)] = Q[size_t(i * n + j)] = packed[i * (i + 1) / 2 + j];
  }

  const long nnonneg = quadratic && OptionInteger(kLqprogOptNne) != -1
                           ? long(std::clamp<int64_t>(OptionInteger(kLqprogOptNne), 0, n))
                           : n;
  long limit = long(OptionInteger(kLqprogOptIte));
  if (limit < 1) limit = std::max(kLeastIterationLimit, m + nnonneg);
  double tolerance = OptionReal(kLqprogOptCvc, kDefaultTolerance);
  if (!(tolerance > 0)) tolerance = kDefaultTolerance;

  const int64_t equalities = OptionInteger(kLqprogOptEqu);
  const long bound = std::min(n, m);
  if (equalities < 0 || equalities > bound)
    error(msg::kValueOutOfRange, "EQUALITIES", double(equalities), 0.0, double(bound));
  const long neq = long(equalities);
  const long nge = long(std::clamp<int64_t>(OptionInteger(kLqprogOptGe), 0, m - neq));
  for (long i = neq; i < m; ++i)
    if (b[size_t(i)] < 0) error(msg::kNegativeRightHandSide);

  MATRIX* xOut = ParamGiven(1) ? MATRIX::Check(ParamObject<MATRIX>(1)) : nullptr;
  std::vector<double> x(size_t(n), missing), lagrange(size_t(m), missing);
  double objective = missing;
  int16_t status = 0;
  long iterations = limit;
  const bool feasibleOnly = OptionInteger(kLqprogOptFea) == 1;
  const bool print = OptionInteger(kLqprogOptPri) == 1;
  if (feasibleOnly || !quadratic) {
    lprog(x.data(), c.data(), A.data(), b.data(), n, m, neq, nge, n, &status, limit,
          int16_t(feasibleOnly), tolerance, &objective, lagrange.data());
  } else {
    qprog(x.data(), Q.data(), c.data(), A.data(), b.data(), n, m, neq, nge, nnonneg, &status,
          &iterations, OptionInteger(kLqprogOptTra) == 1 ? TRUE : FALSE, tolerance, &objective,
          lagrange.data());
  }
  // The solvers write the value and the multipliers only for a solution: anything else
  // leaves them NA rather than stale.
  if (status != 0 || feasibleOnly) {
    objective = missing;
    std::fill(lagrange.begin(), lagrange.end(), missing);
  }
  if (xOut != nullptr) std::copy(x.begin(), x.end(), static_cast<double*>(xOut->Write(n, 1)));
  SetResultNumber("%FUNCVAL", objective);
  SetResultMatrixCopy("%LAGRANGE", m, 1, lagrange.data(), m);
  SetResultNumber("%CONVERGED", status == 0 ? 1 : 0);
  if (status != 0) warn(status);

  if (!print) return;
  if (feasibleOnly) {
    fmtOutput("Initial feasible solution x=\n");
  } else if (status != 0) {
    // A failed solve has no minimum and no solution to print: the warning said why.
    fmtOutput("No solution: the values are where the solver stopped\nx =\n");
  } else {
    if (quadratic) {
      fmtOutput("QPROG converges at %d iterations\n", int(iterations));
      fmtOutput("minimum = %14.8lf\n", objective);
    } else {
      fmtOutput("In LPROG, minimum = %14.8lf\n", objective);
    }
    fmtOutput("Solution x =\n");
  }
  PrintValues(x.data(), n);
  fmtOutput("Lagrange Multipliers\n");
  PrintValues(lagrange.data(), m);
}

}  // namespace zota
