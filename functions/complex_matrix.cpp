// Functions of COMPLEX matrices: the inverse (Gauss-Jordan with pivoting), the adjoint
// (conjugate transpose), a diagonal matrix from a vector, the eigen decomposition of a
// Hermitian matrix (stored by its lower triangle; unitary Hessenberg reduction and the
// complex QR method) and the singular value decomposition (LAPACK's zgesvd). A missing
// element (either part) makes the result missing.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <vector>

#include "base/memory.h"
#include "base/messages.h"
#include "functions/function_registry.h"
#include "language/eval/evaluator.h"
#include "functions/numeric.h"
#include "functions/numeric_support.h"
#include "language/tables/function_opcodes.h"
#include "language/tables/operator_opcodes.h"
#include "language/workspace/matrix.h"
#include "language/types/type_table.h"
#include "numerics/linalg/complex.h"
#include "numerics/linalg/eigen_general.h"
#include "numerics/linalg/blas_threads.h"
#include "numerics/linalg/gauss_jordan.h"

namespace zota {

namespace {

template <typename T>
T* Temp(int64_t n) {
  return NumericTemp<T>(n);
}

const COMPLEX kMissingComplex{missing, missing};

bool Missing(COMPLEX z) { return MatrixMissing(z.re) || MatrixMissing(z.im); }

// A COMPLEX matrix operand as viewed; a SYMMETRIC one is Hermitian (the upper triangle
// the conjugate of the lower).
struct ComplexView {
  const MATRIX* m;
  int64_t rows, cols;

  ComplexView(const EVALSTACKTYPE& e, int opcode) : m(EntryMatrix(e)) {
    if (m->elementType != kTypeComplex)
      error(msg::kRequiresMatrixKind, NumericFnName(opcode), "COMPLEX");
    rows = m->transposed != 0 ? m->columns : m->rows;
    cols = m->transposed != 0 ? m->rows : m->columns;
    if (m->shape == kShapeVector) cols = 1;
  }
  COMPLEX Get(int64_t i, int64_t j) const {
    const auto* d = static_cast<const COMPLEX*>(m->data);
    switch (m->shape) {
      case kShapeVector: return d[i];
      case kShapeRectangular: return m->transposed != 0 ? d[j + i * m->rows] : d[i + j * m->rows];
      case kShapeSymmetric:
        if (i >= j) return d[i * (i + 1) / 2 + j];
        return COMPLEX{d[j * (j + 1) / 2 + i].re, -d[j * (j + 1) / 2 + i].im};
      default: return i >= j ? d[i * (i + 1) / 2 + j] : COMPLEX{0, 0};
    }
  }
  // All elements by columns; false when one is missing.
  bool Columns(COMPLEX* out) const {
    bool ok = true;
    for (int64_t j = 0; j < cols; ++j)
      for (int64_t i = 0; i < rows; ++i) {
        out[i + j * rows] = Get(i, j);
        ok = ok && !Missing(out[i + j * rows]);
      }
    return ok;
  }
};

ETYPECODE ComplexRect() { return ttypes->Install(kShapeRectangular, kTypeComplex, 0); }

COMPLEX* ComplexResult(EVALSTACKTYPE* entry, int64_t rows, int64_t cols) {
  MATRIX* m = MATRIX::TempOf(ComplexRect());
  auto* d = static_cast<COMPLEX*>(m->Write(long(rows), long(cols)));
  entry->type = ComplexRect();
  entry->address = m;
  return d;
}

void Fill(COMPLEX* x, int64_t n) { std::fill(x, x + n, kMissingComplex); }

void Inverse(int opcode, EVALSTACKTYPE* args, int) {
  const ComplexView a(args[0], opcode);
  const int64_t n = a.rows;
  if (a.cols != n) error(msg::kWrongMatrixShape, a.rows, a.cols, NumericFnName(opcode), "NxN");
  COMPLEX* x = Temp<COMPLEX>(n * n);
  const bool valid = a.Columns(x);
  if (valid && CMatrixInv(x, long(n), Temp<long>(n), Temp<COMPLEX>(2 * n)) != 0)
    error(msg::kSingularMatrix);
  COMPLEX* r = ComplexResult(args, n, n);
  if (!valid) return Fill(r, n * n);
  std::memcpy(r, x, size_t(n * n) * sizeof(COMPLEX));
}

void Adjoint(int opcode, EVALSTACKTYPE* args, int) {
  const ComplexView a(args[0], opcode);
  COMPLEX* x = Temp<COMPLEX>(a.rows * a.cols);
  a.Columns(x);
  COMPLEX* r = ComplexResult(args, a.cols, a.rows);
  for (int64_t i = 0; i < a.rows; ++i)
    for (int64_t j = 0; j < a.cols; ++j) {
      const COMPLEX z = x[i + j * a.rows];
      r[j + i * a.cols] = Missing(z) ? kMissingComplex : COMPLEX{z.re, -z.im};
    }
}

// The n x n diagonal matrix of a vector's n elements.
void Diagonal(int opcode, EVALSTACKTYPE* args, int) {
  const ComplexView v(args[0], opcode);
  if (v.rows != 1 && v.cols != 1)
    error(msg::kWrongMatrixShape, v.rows, v.cols, NumericFnName(opcode), "VECTOR");
  const int64_t n = v.rows * v.cols;
  COMPLEX* x = Temp<COMPLEX>(n);
  v.Columns(x);
  COMPLEX* r = ComplexResult(args, n, n);
  std::fill(r, r + n * n, COMPLEX{0, 0});
  for (int64_t k = 0; k < n; ++k) r[k + k * n] = x[k];
}

// Eigenvalues (a column, by decreasing real part) and unit eigenvectors (columns).
void EigenDecomposition(int opcode, EVALSTACKTYPE* args, int) {
  const ComplexView a(args[0], opcode);
  const int64_t n = a.rows;
  if (a.cols != n) error(msg::kWrongMatrixShape, a.rows, a.cols, NumericFnName(opcode), "NxN");
  COMPLEX* x = Temp<COMPLEX>(n * n);
  const bool valid = a.Columns(x);
  double *hr = Temp<double>(n * n), *hi = Temp<double>(n * n);
  for (int64_t k = 0; k < n * n; ++k) hr[k] = x[k].re, hi[k] = x[k].im;
  double *wr = Temp<double>(n), *wi = Temp<double>(n), *zr = Temp<double>(n * n), *zi = Temp<double>(n * n);
  long failed = 0;
  if (valid && n > 0) {
    double *ortr = Temp<double>(n), *orti = Temp<double>(n);
    Corth(long(n), hr, hi, ortr, orti);
    failed = comqr2(long(n), ortr, orti, hr, hi, wr, wi, zr, zi);
  }
  MATRIX* list = ArrayListResult(args, ComplexRect(), 2);
  COMPLEX* values = static_cast<COMPLEX*>(ListPart(list, 0, n, 1));
  COMPLEX* vectors = static_cast<COMPLEX*>(ListPart(list, 1, n, n));
  if (!valid || failed != 0) {
    Fill(values, n);
    Fill(vectors, n * n);
    if (failed != 0) warn(msg::kSolutionNotConverged, int(30 * n));
    return;
  }
  std::vector<int64_t> order(static_cast<size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int64_t p, int64_t q) { return wr[p] > wr[q]; });
  for (int64_t k = 0; k < n; ++k) {
    const int64_t s = order[size_t(k)];
    values[k] = {wr[s], wi[s]};
    for (int64_t i = 0; i < n; ++i) vectors[i + k * n] = {zr[i + s * n], zi[i + s * n]};
  }
}

// A = U diag(W) V* with k = min(m, n) singular values, decreasing: U m x k, W k x 1, V n x k.
void SingularValues(int opcode, EVALSTACKTYPE* args, int) {
  const ComplexView a(args[0], opcode);
  const int64_t m = a.rows, n = a.cols, k = std::min(m, n);
  COMPLEX* x = Temp<COMPLEX>(m * n);
  const bool valid = a.Columns(x);
  double* s = Temp<double>(k);
  COMPLEX *u = Temp<COMPLEX>(m * k), *vt = Temp<COMPLEX>(k * n);
  int info = valid ? 0 : 1;
  if (valid && k > 0) {
    const int im = int(m), in = int(n), lda = int(std::max<int64_t>(1, m));
    const int ldvt = int(std::max<int64_t>(1, k));
    const blas::Functions& library = blas::PrepareCall(8.0 * double(m) * double(n) * double(k));
    double* rwork = Temp<double>(5 * k);
    COMPLEX query;
    int lwork = -1;
    library.zgesvd_("S", "S", &im, &in, x, &lda, s, u, &lda, vt, &ldvt, &query, &lwork, rwork, &info);
    lwork = std::max(1, int(query.re));
    library.zgesvd_("S", "S", &im, &in, x, &lda, s, u, &lda, vt, &ldvt, Temp<COMPLEX>(lwork), &lwork,
            rwork, &info);
  }
  MATRIX* list = ArrayListResult(args, ComplexRect(), 3);
  COMPLEX* U = static_cast<COMPLEX*>(ListPart(list, 0, m, k));
  COMPLEX* W = static_cast<COMPLEX*>(ListPart(list, 1, k, 1));
  COMPLEX* V = static_cast<COMPLEX*>(ListPart(list, 2, n, k));
  if (info != 0) {
    Fill(U, m * k);
    Fill(W, k);
    Fill(V, n * k);
    if (valid)
      warn(msg::kSolutionNotConverged,
           int(k));  // the iteration of the decomposition did not settle
    return;
  }
  std::memcpy(U, u, size_t(m * k) * sizeof(COMPLEX));
  for (int64_t t = 0; t < k; ++t) W[t] = {s[t], 0};
  for (int64_t i = 0; i < n; ++i)  // V = (V*)*
    for (int64_t t = 0; t < k; ++t) V[i + t * n] = {vt[t + i * k].re, -vt[t + i * k].im};
}

// Arithmetic of COMPLEX arrays: A + B and A - B element by element (a vector pairs with a
// row or column of the same length), a scalar times or into every element, and the matrix
// product. The result is RECTANGULAR; a missing element gives a missing result element.

COMPLEX ScalarOperand(const EVALSTACKTYPE& e) {
  return e.type == kTypeComplex ? e.complex : COMPLEX{e.real, 0.0};
}

void ElementByElement(int opcode, EVALSTACKTYPE* args) {
  const ComplexView a(args[0], opcode), b(args[1], opcode);
  const bool sameShape = a.rows == b.rows && a.cols == b.cols;
  const bool crossed = !sameShape && a.rows == b.cols && a.cols == b.rows && (a.rows == 1 || a.cols == 1);
  if (!sameShape && !crossed) error(msg::kMatricesDoNotConform, a.rows, a.cols, b.rows, b.cols, NumericFnName(opcode));
  const int64_t rows = a.rows, cols = a.cols;
  COMPLEX* r = ComplexResult(args, rows, cols);
  for (int64_t j = 0; j < cols; ++j)
    for (int64_t i = 0; i < rows; ++i) {
      const COMPLEX x = a.Get(i, j), y = sameShape ? b.Get(i, j) : b.Get(j, i);
      r[i + j * rows] = Missing(x) || Missing(y) ? kMissingComplex
                        : opcode == op::kAddComplexMatrices      ? COMPLEX{x.re + y.re, x.im + y.im}
                                                : COMPLEX{x.re - y.re, x.im - y.im};
    }
}

COMPLEX Times(COMPLEX x, COMPLEX y) { return {x.re * y.re - x.im * y.im, x.re * y.im + x.im * y.re}; }

COMPLEX Over(COMPLEX x, COMPLEX y) {
  const double d = y.re * y.re + y.im * y.im;
  if (d == 0) return kMissingComplex;
  return {(x.re * y.re + x.im * y.im) / d, (x.im * y.re - x.re * y.im) / d};
}

void WithScalar(int opcode, EVALSTACKTYPE* args) {
  const bool scalarFirst = opcode == op::kMultiplyComplexComplexMatrix;
  const COMPLEX c = ScalarOperand(scalarFirst ? args[0] : args[1]);
  const ComplexView a(scalarFirst ? args[1] : args[0], opcode);
  const int64_t rows = a.rows, cols = a.cols;
  COMPLEX* r = ComplexResult(args, rows, cols);
  for (int64_t j = 0; j < cols; ++j)
    for (int64_t i = 0; i < rows; ++i) {
      const COMPLEX x = a.Get(i, j);
      r[i + j * rows] = Missing(x) || Missing(c) ? kMissingComplex
                        : opcode == op::kDivideComplexMatrixComplex ? Over(x, c)
                                                  : Times(x, c);
    }
}

void Product(int opcode, EVALSTACKTYPE* args) {
  const ComplexView a(args[0], opcode), b(args[1], opcode);
  if (a.cols != b.rows) error(msg::kMatricesDoNotConform, a.rows, a.cols, b.rows, b.cols, NumericFnName(opcode));
  const int64_t n = a.rows, m = b.cols, k = a.cols;
  COMPLEX* x = Temp<COMPLEX>(n * k);
  COMPLEX* y = Temp<COMPLEX>(k * m);
  const bool valid = a.Columns(x) & b.Columns(y);
  COMPLEX* r = ComplexResult(args, n, m);
  if (!valid) return Fill(r, n * m);
  for (int64_t j = 0; j < m; ++j)
    for (int64_t i = 0; i < n; ++i) {
      COMPLEX sum{0, 0};
      for (int64_t l = 0; l < k; ++l) {
        const COMPLEX t = Times(x[i + l * n], y[l + j * k]);
        sum.re += t.re;
        sum.im += t.im;
      }
      r[i + j * n] = sum;
    }
}

void ComplexArithmetic(int opcode, EVALSTACKTYPE* args, int) {
  switch (opcode) {
    case op::kAddComplexMatrices:
    case op::kSubtractComplexMatrices: return ElementByElement(opcode, args);
    case op::kMultiplyComplexMatrices: return Product(opcode, args);
    default: return WithScalar(opcode, args);
  }
}

}  // namespace

BuiltinFamily ComplexMatrixFamily() {
  static constexpr BuiltinRow rows[] = {
      {op::kAddComplexMatrices, ComplexArithmetic},
      {op::kSubtractComplexMatrices, ComplexArithmetic},
      {op::kMultiplyComplexComplexMatrix, ComplexArithmetic},
      {op::kMultiplyComplexMatrixComplex, ComplexArithmetic},
      {op::kMultiplyComplexMatrices, ComplexArithmetic},
      {op::kDivideComplexMatrixComplex, ComplexArithmetic},
      {op::kCxInv, Inverse},
      {op::kCxAdj, Adjoint},
      {op::kCxEigDecomp, EigenDecomposition},
      {op::kCxDiag, Diagonal},
      {op::kCxSvd, SingularValues},
  };
  return rows;
}

}  // namespace zota
