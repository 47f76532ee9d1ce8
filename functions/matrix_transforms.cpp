// Transforms of matrices without a factorisation: transpose, covariance and correlation
// forms, the inverse stereographic projection, Kronecker products and their products
// with a matrix, quadratic forms of matrices, sums of squares, Gram-Schmidt, products and
// inverses of lower-triangular factors, reading and writing elements listed by position,
// and positions in packed symmetric storage. A missing element gives missing values
// through the arithmetic.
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

void Conform(const WORKINGMATRIX& a, const WORKINGMATRIX& b, int opcode) {
  error(msg::kMatricesDoNotConform, a.rows, a.cols, b.rows, b.cols, NumericFnName(opcode));
}

void Transpose(int, EVALSTACKTYPE* args, int) {
  const WORKINGMATRIX a = NumericOperand(args[0]);
  const double* x = NumericColumns(a);
  double* r = NumericResult(args, kShapeRectangular, a.cols, a.rows);
  for (int64_t i = 0; i < a.rows; ++i)
    for (int64_t j = 0; j < a.cols; ++j) r[j + i * a.cols] = x[i + j * a.rows];
}

// Correlations s_ij / sqrt(s_ii s_jj) of a covariance matrix, and back from correlations
// and the variances (the diagonal of the covariance matrix).
void CovarianceForms(int opcode, EVALSTACKTYPE* args, int) {
  const WORKINGMATRIX s = NumericOperand(args[0]);
  const int64_t n = s.rows;
  if (s.cols != n) error(msg::kWrongMatrixShape, s.rows, s.cols, NumericFnName(opcode), "NxN");
  double* scale = NumericTemp<double>(n);
  if (opcode == op::kCvToCorr) {
    for (int64_t i = 0; i < n; ++i) scale[i] = 1 / std::sqrt(s.Get(i, i));
  } else {
    const WORKINGMATRIX v = NumericOperand(args[1]);
    if (v.rows * v.cols != n) Conform(s, v, opcode);
    for (int64_t i = 0; i < n; ++i) scale[i] = std::sqrt(VectorAt(v, i));
  }
  double* packed = NumericTemp<double>(n * (n + 1) / 2);
  for (int64_t i = 0; i < n; ++i)
    for (int64_t j = 0; j <= i; ++j) {
      const double x = s.Get(i, j) * scale[i] * scale[j];
      packed[i * (i + 1) / 2 + j] = std::isfinite(x) ? x : missing;
    }
  double* r = NumericResult(args, kShapeSymmetric, n, n);
  std::memcpy(r, packed, size_t(n * (n + 1) / 2) * sizeof(double));
}

// The inverse stereographic projection of R^n onto the unit sphere of R^(n+1):
// (2x, |x|^2 - 1) / (|x|^2 + 1).
void Stereo(int, EVALSTACKTYPE* args, int) {
  const WORKINGMATRIX v = NumericOperand(args[0]);
  const int64_t n = v.rows * v.cols;
  double* x = NumericTemp<double>(n);
  double q = 0;
  for (int64_t k = 0; k < n; ++k) {
    x[k] = VectorAt(v, k);
    q += x[k] * x[k];
  }
  double* r = NumericResult(args, kShapeVector, n + 1, 1);
  for (int64_t k = 0; k < n; ++k) r[k] = 2 * x[k] / (q + 1);
  r[n] = (q - 1) / (q + 1);
  for (int64_t k = 0; k <= n; ++k)
    if (MatrixMissing(r[k])) r[k] = missing;
}

// A kron B.
void Kronecker(int, EVALSTACKTYPE* args, int) {
  const WORKINGMATRIX a = NumericOperand(args[0]);
  const WORKINGMATRIX b = NumericOperand(args[1]);
  const double* x = NumericColumns(a);
  const double* y = NumericColumns(b);
  const int64_t rows = a.rows * b.rows, cols = a.cols * b.cols;
  double* r = NumericResult(args, kShapeRectangular, rows, cols);
  for (int64_t ja = 0; ja < a.cols; ++ja)
    for (int64_t jb = 0; jb < b.cols; ++jb)
      for (int64_t ia = 0; ia < a.rows; ++ia)
        for (int64_t ib = 0; ib < b.rows; ++ib)
          r[(ia * b.rows + ib) + (ja * b.cols + jb) * rows] = x[ia + ja * a.rows] * y[ib + jb * b.rows];
}

// (I kron A) B, the identity as large as B's rows need: A applied to each block of rows.
// (A kron B) C for %KRONMULT, as B X A' with X the blocks of C's columns (vec identity).
void KroneckerProducts(int opcode, EVALSTACKTYPE* args, int) {
  if (opcode == op::kKronId) {
    const WORKINGMATRIX a = NumericOperand(args[0]);
    const WORKINGMATRIX b = NumericOperand(args[1]);
    if (a.cols == 0 || b.rows % a.cols != 0) Conform(a, b, opcode);
    const int64_t blocks = b.rows / a.cols;
    const double* x = NumericColumns(a);
    const double* y = NumericColumns(b);
    const int64_t rows = blocks * a.rows;
    double* r = NumericResult(args, kShapeRectangular, rows, b.cols);
    for (int64_t j = 0; j < b.cols; ++j)
      for (int64_t k = 0; k < blocks; ++k)
        for (int64_t i = 0; i < a.rows; ++i) {
          double s = 0;
          for (int64_t t = 0; t < a.cols; ++t) s += x[i + t * a.rows] * y[k * a.cols + t + j * b.rows];
          r[k * a.rows + i + j * rows] = s;
        }
    return;
  }
  const WORKINGMATRIX a = NumericOperand(args[0]);
  const WORKINGMATRIX b = NumericOperand(args[1]);
  const WORKINGMATRIX c = NumericOperand(args[2]);
  if (c.rows != a.cols * b.cols) Conform(a, c, opcode);
  const double* x = NumericColumns(a);
  const double* y = NumericColumns(b);
  const double* z = NumericColumns(c);
  const int64_t rows = a.rows * b.rows;
  double* r = NumericResult(args, kShapeRectangular, rows, c.cols);
  for (int64_t j = 0; j < c.cols; ++j)
    for (int64_t ia = 0; ia < a.rows; ++ia)
      for (int64_t ib = 0; ib < b.rows; ++ib) {
        double s = 0;
        for (int64_t ja = 0; ja < a.cols; ++ja)
          for (int64_t jb = 0; jb < b.cols; ++jb)
            s += x[ia + ja * a.rows] * y[ib + jb * b.rows] * z[ja * b.cols + jb + j * c.rows];
        r[ia * b.rows + ib + j * rows] = s;
      }
}

// B' A B (SYMMETRIC when A is), and its diagonal as a column.
void MatrixQuadraticForms(int opcode, EVALSTACKTYPE* args, int) {
  const WORKINGMATRIX a = NumericOperand(args[0]);
  const WORKINGMATRIX b = NumericOperand(args[1]);
  if (a.rows != a.cols || a.cols != b.rows) Conform(a, b, opcode);
  const int64_t n = a.rows, m = b.cols;
  const double* x = NumericColumns(a);
  const double* y = NumericColumns(b);
  double* ab = NumericTemp<double>(n * m);  // A B
  for (int64_t j = 0; j < m; ++j)
    for (int64_t i = 0; i < n; ++i) {
      double s = 0;
      for (int64_t t = 0; t < n; ++t) s += x[i + t * n] * y[t + j * n];
      ab[i + j * n] = s;
    }
  auto element = [&](int64_t i, int64_t j) {
    double s = 0;
    for (int64_t t = 0; t < n; ++t) s += y[t + i * n] * ab[t + j * n];
    return s;
  };
  if (opcode == op::kMqFormDiag) {
    double* r = NumericResult(args, kShapeVector, m, 1);
    for (int64_t i = 0; i < m; ++i) r[i] = element(i, i);
    return;
  }
  if (a.kind == kShapeSymmetric) {
    double* packed = NumericTemp<double>(m * (m + 1) / 2);
    for (int64_t i = 0; i < m; ++i)
      for (int64_t j = 0; j <= i; ++j) packed[i * (i + 1) / 2 + j] = element(i, j);
    double* r = NumericResult(args, kShapeSymmetric, m, m);
    std::memcpy(r, packed, size_t(m * (m + 1) / 2) * sizeof(double));
    return;
  }
  double* full = NumericTemp<double>(m * m);
  for (int64_t j = 0; j < m; ++j)
    for (int64_t i = 0; i < m; ++i) full[i + j * m] = element(i, j);
  double* r = NumericResult(args, kShapeRectangular, m, m);
  std::memcpy(r, full, size_t(m * m) * sizeof(double));
}

void NormSquared(int, EVALSTACKTYPE* args, int) {
  const WORKINGMATRIX a = NumericOperand(args[0]);
  double s = 0;
  for (int64_t j = 0; j < a.cols; ++j)
    for (int64_t i = 0; i < a.rows; ++i) s += a.Get(i, j) * a.Get(i, j);
  args[0].type = kTypeReal;
  args[0].real = MatrixMissing(s) ? missing : s;
}

// Orthonormal columns spanning the first columns of A in turn (modified Gram-Schmidt); a
// column dependent on the earlier ones becomes zero.
void GramSchmidt(int, EVALSTACKTYPE* args, int) {
  const WORKINGMATRIX a = NumericOperand(args[0]);
  const int64_t n = a.rows;
  double* q = NumericColumns(a);
  double* original = NumericTemp<double>(a.cols);
  for (int64_t j = 0; j < a.cols; ++j) {
    double* c = q + j * n;
    double size = 0;
    for (int64_t i = 0; i < n; ++i) size += c[i] * c[i];
    original[j] = std::sqrt(size);
    for (int64_t k = 0; k < j; ++k) {
      const double* p = q + k * n;
      double d = 0;
      for (int64_t i = 0; i < n; ++i) d += p[i] * c[i];
      for (int64_t i = 0; i < n; ++i) c[i] -= d * p[i];
    }
    double norm = 0;
    for (int64_t i = 0; i < n; ++i) norm += c[i] * c[i];
    norm = std::sqrt(norm);
    const bool dependent = !(norm > 1e-12 * original[j]);
    for (int64_t i = 0; i < n; ++i) c[i] = dependent ? 0.0 : c[i] / norm;
  }
  double* r = NumericResult(args, kShapeRectangular, n, a.cols);
  std::memcpy(r, q, size_t(n * a.cols) * sizeof(double));
}

// L L' of a lower-triangular L, and the inverse of L (by forward substitution).
void LowerTriangular(int opcode, EVALSTACKTYPE* args, int) {
  const WORKINGMATRIX l = NumericOperand(args[0]);
  const int64_t n = l.rows;
  if (l.cols != n) error(msg::kWrongMatrixShape, l.rows, l.cols, NumericFnName(opcode), "NxN");
  double* out = NumericTemp<double>(n * (n + 1) / 2);
  if (opcode == op::kLtOuterXX) {
    for (int64_t i = 0; i < n; ++i)
      for (int64_t j = 0; j <= i; ++j) {
        double s = 0;
        for (int64_t k = 0; k <= j; ++k) s += l.Get(i, k) * l.Get(j, k);
        out[i * (i + 1) / 2 + j] = s;
      }
  } else {
    for (int64_t j = 0; j < n; ++j) {
      if (l.Get(j, j) == 0) error(msg::kSingularMatrix);
      for (int64_t i = j; i < n; ++i) {
        double s = i == j ? 1.0 : 0.0;
        for (int64_t k = j; k < i; ++k) s -= l.Get(i, k) * out[k * (k + 1) / 2 + j];
        out[i * (i + 1) / 2 + j] = s / l.Get(i, i);
      }
    }
  }
  double* r = NumericResult(args, opcode == op::kLtOuterXX ? kShapeSymmetric : kShapePacked, n, n);
  std::memcpy(r, out, size_t(n * (n + 1) / 2) * sizeof(double));
}

// Positions are the rows of an INTEGER matrix of two columns (row, column), from 1; one
// outside the matrix is error 617.
int64_t PeekPosition(const MATRIX* index, int64_t k, const WORKINGMATRIX& a, int opcode) {
  const auto* p = static_cast<const int64_t*>(index->data);
  const int64_t i = p[k], j = p[k + index->rows];
  if (i < 1 || i > a.rows) error(msg::kIndexOutside, "Row", i, i, NumericFnName(opcode));
  if (j < 1 || j > a.cols) error(msg::kIndexOutside, "Column", j, j, NumericFnName(opcode));
  return (i - 1) + (j - 1) * a.rows;
}

void PeekPoke(int opcode, EVALSTACKTYPE* args, int) {
  const WORKINGMATRIX a = NumericOperand(args[0]);
  const MATRIX* index = EntryMatrix(args[1]);
  if (index->elementType != kTypeInteger || index->columns != 2 || index->transposed != 0)
    error(msg::kWrongMatrixShape, index->rows, index->columns, NumericFnName(opcode),
          "Nx2 INTEGER");
  const int64_t count = index->rows;
  double* x = NumericColumns(a);
  if (opcode == op::kMatPeek) {
    double* values = NumericTemp<double>(count);
    for (int64_t k = 0; k < count; ++k) values[k] = x[PeekPosition(index, k, a, opcode)];
    double* r = NumericResult(args, kShapeVector, count, 1);
    std::memcpy(r, values, size_t(count) * sizeof(double));
    return;
  }
  const WORKINGMATRIX v = NumericOperand(args[2]);
  if (v.rows * v.cols != count)
    error(msg::kMatricesDoNotConform, index->rows, index->columns, v.rows, v.cols,
          NumericFnName(opcode));
  for (int64_t k = 0; k < count; ++k) x[PeekPosition(index, k, a, opcode)] = VectorAt(v, k);
  double* r = NumericResult(args, kShapeRectangular, a.rows, a.cols);
  std::memcpy(r, x, size_t(a.rows * a.cols) * sizeof(double));
}

// Packed symmetric storage by rows: position p (from 1) holds element (i, j), j <= i, with
// p = i(i-1)/2 + j.
void SymmetricPositions(int opcode, EVALSTACKTYPE* args, int) {
  int64_t result = 0;
  // Beyond this order the position would not fit in 64 bits.
  constexpr int64_t kLargestOrder = 3000000000;
  if (opcode == op::kSymmPos) {
    int64_t i = args[0].integer, j = args[1].integer;
    if (i > kLargestOrder || j > kLargestOrder)
      error(msg::kInvalidParameterOrDimension, NumericFnName(opcode));
    if (j > i) std::swap(i, j);
    result = j >= 1 ? i * (i - 1) / 2 + j : 0;
  } else {
    const int64_t p = args[0].integer;
    if (p > kLargestOrder / 2 * (kLargestOrder + 1))
      error(msg::kInvalidParameterOrDimension, NumericFnName(opcode));
    if (p >= 1) {
      int64_t i = int64_t((std::sqrt(8.0 * double(p) + 1.0) - 1.0) / 2.0);
      while (i * (i + 1) / 2 < p) ++i;
      while (i > 1 && (i - 1) * i / 2 >= p) --i;
      result = opcode == op::kSymmRow ? i : p - i * (i - 1) / 2;
    }
  }
  args[0].type = kTypeInteger;
  args[0].integer = result;
}

}  // namespace

BuiltinFamily MatrixTransformFamily() {
  static constexpr BuiltinRow rows[] = {
      {op::kTranspose, Transpose},
      {op::kCvToCorr, CovarianceForms},
      {op::kCorrToCv, CovarianceForms},
      {op::kStereo, Stereo},
      {op::kKron, Kronecker},
      {op::kKronId, KroneckerProducts},
      {op::kKronMult, KroneckerProducts},
      {op::kMqForm, MatrixQuadraticForms},
      {op::kMqFormDiag, MatrixQuadraticForms},
      {op::kNormSqr, NormSquared},
      {op::kGsOrtho, GramSchmidt},
      {op::kMatPeek, PeekPoke},
      {op::kMatPoke, PeekPoke},
      {op::kSymmRow, SymmetricPositions},
      {op::kSymmCol, SymmetricPositions},
      {op::kSymmPos, SymmetricPositions},
      {op::kLtOuterXX, LowerTriangular},
      {op::kLtInv, LowerTriangular},
  };
  return rows;
}

}  // namespace zota
