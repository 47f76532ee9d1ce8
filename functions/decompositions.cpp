// Decompositions, solvers and generalised inverses of matrices over the numerics library's
// factorisations: %SOLVE by LU decomposition with scaled partial pivoting (Crout), %GINV
// as the Moore-Penrose inverse and %NULLSPACE and %PERP from the singular value
// decomposition (singular values at or below precision times the largest count as zero),
// %EIGDECOMP by Householder reduction and the QL method, %QRDECOMP by Householder QR, and
// the factors of positive semi-definite matrices. Decompositions return a VECTOR of
// RECTANGULAR matrices.
#include <cmath>
#include <cstring>
#include <utility>

#include "base/memory.h"
#include "base/messages.h"
#include "functions/function_registry.h"
#include "language/eval/evaluator.h"
#include "functions/numeric.h"
#include "functions/numeric_support.h"
#include "functions/matrix/matrix_ops.h"
#include "language/tables/function_opcodes.h"
#include "language/types/type_table.h"
#include "numerics/linalg/eigen_sym.h"
#include "numerics/linalg/lu.h"
#include "numerics/linalg/qr.h"
#include "numerics/linalg/symalg.h"
#include "numerics/linalg/svd.h"

namespace zota {

namespace {

template <typename T>
T* Temp(int64_t n) {
  return NumericTemp<T>(n);
}

// The elements as viewed, by columns; false when one is missing.
bool Columns(const WORKINGMATRIX& a, double* x) {
  bool ok = true;
  for (int64_t j = 0; j < a.cols; ++j) {
    for (int64_t i = 0; i < a.rows; ++i) {
      x[i + j * a.rows] = a.Get(i, j);
      ok = ok && !MatrixMissing(x[i + j * a.rows]);
    }
  }
  return ok;
}

// x solving A x = b for square A; a singular A is error 614.
void Solve(int opcode, EVALSTACKTYPE* args, int) {
  const WORKINGMATRIX a = WORKINGMATRIX::Of(EntryMatrix(args[0]));
  const WORKINGMATRIX b = WORKINGMATRIX::Of(EntryMatrix(args[1]));
  const int64_t n = a.rows;
  if (a.rows != a.cols) error(msg::kWrongMatrixShape, a.rows, a.cols, NumericFnName(opcode), "NxN");
  if ((b.rows != 1 && b.cols != 1) || b.rows * b.cols != n)
    error(msg::kMatricesDoNotConform, a.rows, a.cols, b.rows, b.cols, NumericFnName(opcode));
  double* lu = Temp<double>(n * n);
  double* x = Temp<double>(n);
  // Both copies are made whatever the first finds.
  const bool aValid = Columns(a, lu);
  const bool bValid = Columns(b, x);
  const bool valid = aValid && bValid;
  WORKINGMATRIX r;
  r.kind = kShapeVector;
  r.rows = n;
  r.cols = 1;
  if (!valid) {
    EvalMatrixResult(&r, nullptr, nullptr, args);
    for (int64_t i = 0; i < n; ++i) r.data[i] = missing;
    return;
  }
  long* perm = Temp<long>(n);
  double* scale = Temp<double>(n);
  short parity = 1;
  if (ludecomp(lu, long(n), perm, scale, &parity) == 0) error(msg::kSingularMatrix);
  lusolver(lu, x, long(n), perm, scale, FALSE);
  EvalMatrixResult(&r, nullptr, nullptr, args);
  std::memcpy(r.data, x, size_t(n) * sizeof(double));
}

// A+ = V diag(1/w) U^T over the non-zero singular values; n x m for an m x n A.
void GeneralisedInverse(int, EVALSTACKTYPE* args, int) {
  const WORKINGMATRIX a = WORKINGMATRIX::Of(EntryMatrix(args[0]));
  const int64_t m = a.rows, n = a.cols;
  // SVDecomp wants rows >= columns; a wide matrix is inverted through its transpose.
  const bool wide = m < n;
  const int64_t p = wide ? n : m, q = wide ? m : n;
  double* u = Temp<double>(p * q);
  bool valid = true;
  for (int64_t j = 0; j < n; ++j) {
    for (int64_t i = 0; i < m; ++i) {
      const double v = a.Get(i, j);
      valid = valid && !MatrixMissing(v);
      if (wide) u[j + i * p] = v; else u[i + j * p] = v;
    }
  }
  WORKINGMATRIX r;
  r.kind = kShapeRectangular;
  r.rows = n;
  r.cols = m;
  if (!valid) {
    EvalMatrixResult(&r, nullptr, nullptr, args);
    for (int64_t k = 0; k < m * n; ++k) r.data[k] = missing;
    return;
  }
  double* w = Temp<double>(q);
  double* v = Temp<double>(q * q);
  double* work = Temp<double>(q);
  SVDecomp(u, long(p), long(q), w, v, work);
  const double cut = q > 0 ? precision * w[0] : 0.0;
  // B = V diag(1/w) U^T is the q x p inverse of the (possibly transposed) p x q matrix.
  double* inv = Temp<double>(q * p);
  for (int64_t i = 0; i < q; ++i) {
    for (int64_t j = 0; j < p; ++j) {
      double s = 0;
      for (int64_t k = 0; k < q; ++k)
        if (w[k] > cut) s += v[i + k * q] * u[j + k * p] / w[k];
      inv[i + j * q] = s;
    }
  }
  EvalMatrixResult(&r, nullptr, nullptr, args);
  for (int64_t i = 0; i < n; ++i)
    for (int64_t j = 0; j < m; ++j) r.data[i + j * n] = wide ? inv[j + i * q] : inv[i + j * q];
}

// The lower triangle of a square matrix, packed by rows, in temporary storage; false when
// an element is missing.
bool Packed(const WORKINGMATRIX& a, double* p) {
  bool ok = true;
  for (int64_t i = 0; i < a.rows; ++i) {
    for (int64_t j = 0; j <= i; ++j) {
      p[i * (i + 1) / 2 + j] = a.Get(i, j);
      ok = ok && !MatrixMissing(p[i * (i + 1) / 2 + j]);
    }
  }
  return ok;
}

void RequireSquare(const WORKINGMATRIX& a, int opcode) {
  if (a.rows != a.cols) error(msg::kWrongMatrixShape, a.rows, a.cols, NumericFnName(opcode), "NxN");
}

// An n x n RECTANGULAR result in the first argument's entry.
double* SquareResult(EVALSTACKTYPE* args, int64_t n) {
  WORKINGMATRIX r;
  r.kind = kShapeRectangular;
  r.rows = r.cols = n;
  EvalMatrixResult(&r, nullptr, nullptr, args);
  return r.data;
}

// Orthonormal bases from the singular value decomposition of A (m x n): %NULLSPACE the
// vectors x with A x = 0 (n rows), %PERP those orthogonal to every column of A (m rows),
// which is the null space of A'. A matrix with a missing element has an empty basis.
void NullSpace(int opcode, EVALSTACKTYPE* args, int) {
  const WORKINGMATRIX a = WORKINGMATRIX::Of(EntryMatrix(args[0]));
  const bool transpose = opcode == op::kPerp;
  const int64_t m = transpose ? a.cols : a.rows, n = transpose ? a.rows : a.cols;
  double* u = Temp<double>((m > n ? m : n) * n);
  bool valid = true;
  for (int64_t j = 0; j < n; ++j) {
    for (int64_t i = 0; i < m; ++i) {
      u[i + j * m] = transpose ? a.Get(j, i) : a.Get(i, j);
      valid = valid && !MatrixMissing(u[i + j * m]);
    }
  }
  double* w = Temp<double>(n);
  double* v = Temp<double>(n * n);
  int64_t k = 0;
  if (valid && n > 0) {
    SVDecomp(u, long(m), long(n), w, v, Temp<double>(n));
    const double cut = precision * w[0];
    for (int64_t j = 0; j < n; ++j) k += w[j] <= cut ? 1 : 0;
  }
  double* const result = NumericResult(args, kShapeRectangular, n, k);
  // The zero singular values are the last ones (decreasing order).
  for (int64_t c = 0; c < k; ++c)
    for (int64_t i = 0; i < n; ++i) result[i + c * n] = v[i + (n - k + c) * n];
}

// A new VECTOR of count RECTANGULAR matrices in the entry; parts are filled with Part.
void FillMissing(double* x, int64_t n) {
  for (int64_t k = 0; k < n; ++k) x[k] = missing;
}

// Eigenvalues (decreasing, as a column) and eigenvectors (columns) of a symmetric matrix.
void EigenDecomposition(EVALSTACKTYPE* args, const WORKINGMATRIX& a, int opcode) {
  RequireSquare(a, opcode);
  const int64_t n = a.rows;
  double* packed = Temp<double>(n * (n + 1) / 2);
  const bool valid = Packed(a, packed);
  double* z = Temp<double>(n * n);
  double* d = Temp<double>(n);
  double* e = Temp<double>(n);
  long failed = 0;
  if (valid && n > 0) {
    HouseholderReduction(packed, long(n), z, d, e);
    failed = TridiagonalQLEigen(long(n), z, d, e);
  }
  MATRIX* list = ArrayListResult(args, ttypes->Install(kShapeRectangular, kTypeReal, 0), 2);
  double* values = static_cast<double*>(ListPart(list, 0, n, 1));
  double* vectors = static_cast<double*>(ListPart(list, 1, n, n));
  if (!valid || failed != 0) {
    FillMissing(values, n);
    FillMissing(vectors, n * n);
    if (failed != 0) warn(msg::kSolutionNotConverged, int(30 * n));
    return;
  }
  std::memcpy(values, d, size_t(n) * sizeof(double));
  std::memcpy(vectors, z, size_t(n * n) * sizeof(double));
}

// A = U diag(W) V' with k = min(m, n) singular values in decreasing order: U m x k,
// W k x 1, V n x k.
void SingularValueDecomposition(EVALSTACKTYPE* args, const WORKINGMATRIX& a) {
  const int64_t m = a.rows, n = a.cols;
  const bool wide = m < n;  // decomposed through the transpose
  const int64_t p = wide ? n : m, q = wide ? m : n;
  double* u = Temp<double>(p * q);
  bool valid = true;
  for (int64_t j = 0; j < n; ++j) {
    for (int64_t i = 0; i < m; ++i) {
      const double x = a.Get(i, j);
      valid = valid && !MatrixMissing(x);
      if (wide) u[j + i * p] = x; else u[i + j * p] = x;
    }
  }
  double* w = Temp<double>(q);
  double* v = Temp<double>(q * q);
  if (valid && q > 0) SVDecomp(u, long(p), long(q), w, v, Temp<double>(q));
  MATRIX* list = ArrayListResult(args, ttypes->Install(kShapeRectangular, kTypeReal, 0), 3);
  double* U = static_cast<double*>(ListPart(list, 0, m, q));
  double* W = static_cast<double*>(ListPart(list, 1, q, 1));
  double* V = static_cast<double*>(ListPart(list, 2, n, q));
  if (!valid) {
    FillMissing(U, m * q);
    FillMissing(W, q);
    FillMissing(V, n * q);
    return;
  }
  std::memcpy(W, w, size_t(q) * sizeof(double));
  std::memcpy(wide ? V : U, u, size_t(p * q) * sizeof(double));
  std::memcpy(wide ? U : V, v, size_t(q * q) * sizeof(double));
}

// A = Q R with Q m x n (orthonormal columns) and R n x n upper triangular; m >= n.
void QrDecomposition(EVALSTACKTYPE* args, const WORKINGMATRIX& a, int opcode) {
  const int64_t m = a.rows, n = a.cols;
  if (m < n) error(msg::kWrongMatrixShape, m, n, NumericFnName(opcode), "MxN, M>=N");
  double* x = Temp<double>(m * n);
  const bool valid = Columns(a, x);
  double* q = Temp<double>(m * n);
  double* r = Temp<double>(m * n);
  if (valid && n > 0) QRDecomp(x, long(m), long(n), q, r, Temp<double>(n), Temp<double>(n));
  MATRIX* list = ArrayListResult(args, ttypes->Install(kShapeRectangular, kTypeReal, 0), 2);
  double* Q = static_cast<double*>(ListPart(list, 0, m, n));
  double* R = static_cast<double*>(ListPart(list, 1, n, n));
  if (!valid) {
    FillMissing(Q, m * n);
    FillMissing(R, n * n);
    return;
  }
  std::memcpy(Q, q, size_t(m * n) * sizeof(double));
  for (int64_t j = 0; j < n; ++j)
    for (int64_t i = 0; i < n; ++i) R[i + j * n] = r[i + j * m];
}

void Decomposition(int opcode, EVALSTACKTYPE* args, int) {
  const WORKINGMATRIX a = WORKINGMATRIX::Of(EntryMatrix(args[0]));
  switch (opcode) {
    case op::kEigDecomp: return EigenDecomposition(args, a, opcode);
    case op::kSvDecomp: return SingularValueDecomposition(args, a);
    default: return QrDecomposition(args, a, opcode);
  }
}

// %PSDFACTOR(S, order): the Cholesky factor F (F F' = S) taken in the given order of the
// variables and put back in their positions; %PSDDIAG(S, ref): G with G S G' = diag(1..1,
// 0..0), pivots judged against ref's diagonal; %BQFACTOR(S, L): the Blanchard-Quah factor
// F with F F' = S and L^-1 F lower triangular.
void PsdFactors(int opcode, EVALSTACKTYPE* args, int) {
  const WORKINGMATRIX s = WORKINGMATRIX::Of(EntryMatrix(args[0]));
  const MATRIX* second = EntryMatrix(args[1]);
  RequireSquare(s, opcode);
  const int64_t n = s.rows;
  double* packed = Temp<double>(n * (n + 1) / 2);
  Packed(s, packed);  // the kernels make a missing diagonal a missing result
  double* out = Temp<double>(n * n);
  if (opcode == op::kPsdFactor) {
    if (second->count != n)
      error(msg::kMatricesDoNotConform, n, n, second->rows, second->columns, NumericFnName(opcode));
    long* order = Temp<long>(n);
    const auto* given = static_cast<const int64_t*>(second->data);
    for (int64_t i = 0; i < n; ++i) order[i] = long(given[i]);
    PSDFactor(packed, long(n), out, order, TRUE);
  } else if (opcode == op::kPsdDiag) {
    const WORKINGMATRIX ref = WORKINGMATRIX::Of(const_cast<MATRIX*>(second));
    if (ref.rows != n || ref.cols != n)
      error(msg::kMatricesDoNotConform, n, n, ref.rows, ref.cols, NumericFnName(opcode));
    double* refPacked = Temp<double>(n * (n + 1) / 2);
    Packed(ref, refPacked);
    PSDDiagonalize(packed, long(n), out, refPacked, Temp<long>(n));
  } else {
    const WORKINGMATRIX l = WORKINGMATRIX::Of(const_cast<MATRIX*>(second));
    if (l.rows != n || l.cols != n)
      error(msg::kMatricesDoNotConform, n, n, l.rows, l.cols, NumericFnName(opcode));
    double* full = Temp<double>(n * n);
    Columns(l, full);
    if (BQFactor(packed, full, out, long(n)) != 0) error(msg::kSingularMatrix);
  }
  double* r = SquareResult(args, n);
  std::memcpy(r, out, size_t(n * n) * sizeof(double));
}

}  // namespace

BuiltinFamily DecompositionFamily() {
  static constexpr BuiltinRow rows[] = {
      {op::kSolve, Solve},
      {op::kGinv, GeneralisedInverse},
      {op::kNullSpace, NullSpace},
      {op::kPerp, NullSpace},
      {op::kQrDecomp, Decomposition},
      {op::kEigDecomp, Decomposition},
      {op::kSvDecomp, Decomposition},
      {op::kPsdFactor, PsdFactors},
      {op::kPsdDiag, PsdFactors},
      {op::kBqFactor, PsdFactors},
  };
  return rows;
}

}  // namespace zota
