// Solvers and generalised inverses of matrices over the numerics library's factorisations:
// %SOLVE by LU decomposition with scaled partial pivoting (Crout), %GINV as the
// Moore-Penrose inverse from the singular value decomposition, singular values at or below
// precision times the largest counting as zero.
#include <cmath>
#include <cstring>
#include <utility>

#include "base/memory.h"
#include "base/messages.h"
#include "language/evaluator.h"
#include "language/matrix_ops.h"
#include "numerics/lu.h"
#include "numerics/svd.h"

namespace zota {

namespace {

enum : int { kSolve = 209, kGinv = 233 };

template <typename T>
T* Temp(int64_t n) {
  return static_cast<T*>(EMemoryManager::AllocTemp(uint64_t(n > 0 ? n : 1), sizeof(T)));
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
  if (a.rows != a.cols) error(603, a.rows, a.cols, ErrorOpCode(opcode), "NxN");
  if ((b.rows != 1 && b.cols != 1) || b.rows * b.cols != n)
    error(602, a.rows, a.cols, b.rows, b.cols, ErrorOpCode(opcode));
  double* lu = Temp<double>(n * n);
  double* x = Temp<double>(n);
  const bool valid = Columns(a, lu) & Columns(b, x);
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
  if (ludecomp(lu, long(n), perm, scale, &parity) == 0) error(614);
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

}  // namespace

void RegisterDecompositionFunctions() {
  RegisterBuiltin(kSolve, Solve);
  RegisterBuiltin(kGinv, GeneralisedInverse);
}

}  // namespace zota
