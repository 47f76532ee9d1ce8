// Products of matrix values: the matrix product operator and the cross products, dot
// products with their covariance and correlation, the largest relative difference, and the
// quadratic forms.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/memory.h"
#include "base/messages.h"
#include "base/user_interface.h"
#include "functions/matrix/matrix_ops.h"
#include "language/tables/function_opcodes.h"
#include "language/workspace/symbol_table.h"
#include "numerics/linalg/blas.h"
#include "numerics/linalg/symalg.h"

namespace zota {

double EvalMatrixDot(const WORKINGMATRIX& a, const WORKINGMATRIX& b) {
  double sum = 0.0;
  const bool oneOrder = a.kind != kShapeSymmetric && b.kind != kShapeSymmetric &&
                        a.transposed == b.transposed &&
                        (a.kind == kShapePacked) == (b.kind == kShapePacked);
  if (oneOrder) {
    const int64_t n = a.StorageCount();
    for (int64_t k = 0; k < n; k++) {
      if (!MatrixMissing(a.data[k]) && !MatrixMissing(b.data[k])) sum += a.data[k] * b.data[k];
    }
    return sum;
  }
  for (int64_t i = 0; i < a.rows; i++) {
    for (int64_t j = 0; j < a.cols; j++) {
      const double x = a.Get(i, j);
      const double y = *CorrespondingElement(a, b, i, j);
      if (!MatrixMissing(x) && !MatrixMissing(y)) sum += x * y;
    }
  }
  return sum;
}

double EvalMatrixDifference(const WORKINGMATRIX& base, const WORKINGMATRIX& test) {
  double m = 0.0;
  for (int64_t i = 0; i < base.rows; i++) {
    for (int64_t j = 0; j < base.cols; j++) {
      const double u = base.Get(i, j);
      const double v = *CorrespondingElement(base, test, i, j);
      const double d = std::fabs(u) >= 1.0 ? std::fabs((v - u) / u) : std::fabs(v - u);
      // Written so that a difference that is not a number takes the place of the maximum.
      if (!(m > d)) m = d;
    }
  }
  return m;
}

namespace {

bool Plain(const WORKINGMATRIX& v) {
  return v.kind == kShapeVector || (v.kind == kShapeRectangular && !v.transposed);
}

// A view as the library reads it: a column-major array with its leading dimension, taken
// as it stands or transposed. The storage is used in place, never copied.
struct LibraryOperand {
  const double* data;
  int64_t ld;
  bool trans;
};

bool AsLibraryOperand(const WORKINGMATRIX& v, LibraryOperand* out) {
  if (v.data == nullptr) return false;
  if (Plain(v)) {
    *out = {v.data, v.rows > 1 ? v.rows : 1, false};
    return true;
  }
  if (v.kind == kShapeRectangular) {  // stored cols x rows
    *out = {v.data, v.cols > 1 ? v.cols : 1, true};
    return true;
  }
  return false;
}

bool WorthALibraryCall(int64_t m, int64_t n, int64_t k) {
  return blas::Fits(m, n, k) && double(m) * double(n) * double(k) >= double(blas::kProductMinWork);
}

// The lower triangle of a full n x n array into packed rows.
void PackLower(const double* full, int64_t n, double* packed) {
  for (int64_t j = 0; j < n; j++) {
    for (int64_t i = j; i < n; i++) packed[i * (i + 1) / 2 + j] = full[i + j * n];
  }
}

// A packed symmetric array as a full n x n one.
double* UnpackSymmetric(const double* packed, int64_t n) {
  double* full = static_cast<double*>(EMemoryManager::AllocTemp(uint64_t(n * n), sizeof(double)));
  for (int64_t i = 0; i < n; i++) {
    const double* row = packed + i * (i + 1) / 2;
    for (int64_t j = 0; j <= i; j++) full[i + j * n] = full[j + i * n] = row[j];
  }
  return full;
}

// C = A A' through the library's rank-k update, then packed.
bool LibrarySelfProduct(const WORKINGMATRIX& a, double* c) {
  LibraryOperand op;
  if (!WorthALibraryCall(a.rows, a.rows, a.cols) || !AsLibraryOperand(a, &op)) return false;
  TempScope scope;
  const int64_t n = a.rows;
  double* full = static_cast<double*>(EMemoryManager::AllocTemp(uint64_t(n * n), sizeof(double)));
  blas::SyrkLower(op.trans, n, a.cols, op.data, op.ld, full, n);
  PackLower(full, n, c);
  return true;
}

// C = A A' into the packed lower triangle of C, from A's storage alone.
void SelfProduct(const WORKINGMATRIX& a, double* c) {
  const int64_t n = a.rows;
  const int64_t k = a.cols;
  if (k > 0 && LibrarySelfProduct(a, c)) return;
  std::memset(c, 0, size_t(n * (n + 1) / 2) * sizeof(double));
  if (k <= 0) return;
  if (!Plain(a) && !(a.kind == kShapeRectangular && a.transposed)) {
    for (int64_t i = 0; i < n; i++) {
      for (int64_t j = 0; j <= i; j++) {
        double s = 0.0;
        for (int64_t e = 0; e < k; e++) s += a.Get(i, e) * a.Get(j, e);
        c[i * (i + 1) / 2 + j] = s;
      }
    }
    return;
  }
  if (a.transposed) {
    // Stored k x n: element (i, e) of the view is column i of the storage.
    for (int64_t i = 0; i < n; i++) {
      const double* si = a.data + i * k;
      for (int64_t j = 0; j <= i; j++) {
        const double* sj = a.data + j * k;
        double s = 0.0;
        for (int64_t e = 0; e < k; e++) s += si[e] * sj[e];
        c[i * (i + 1) / 2 + j] = s;
      }
    }
    return;
  }
  // Stored n x k by columns: accumulate each column's outer product into the triangle.
  for (int64_t e = 0; e < k; e++) {
    const double* col = a.data + e * n;
    double* row = c;
    for (int64_t i = 0; i < n; i++) {
      const double x = col[i];
      for (int64_t j = 0; j <= i; j++) row[j] += x * col[j];
      row += i + 1;
    }
  }
}

// C = S B for a packed symmetric S and B by columns.
void SymmetricTimes(const WORKINGMATRIX& s, const WORKINGMATRIX& b, const WORKINGMATRIX& c) {
  const int64_t n = s.rows;
  if (WorthALibraryCall(n, b.cols, n) && n > 0 && c.rows == n) {
    TempScope scope;
    blas::Gemm(false, false, n, b.cols, n, UnpackSymmetric(s.data, n), n, b.data, b.rows > 1 ? b.rows : 1,
               c.data, n);
    return;
  }
  for (int64_t j = 0; j < b.cols; j++) {
    const double* bj = b.data + j * b.rows;
    for (int64_t i = 0; i < n; i++) {
      const double* row = s.data + i * (i + 1) / 2;
      double sum = 0.0;
      for (int64_t w = 0; w <= i; w++) sum += row[w] * bj[w];
      for (int64_t w = i + 1; w < n; w++) sum += s.data[w * (w + 1) / 2 + i] * bj[w];
      c.data[i + j * c.rows] = sum;
    }
  }
}

// Small column-major operands: each column of C gathered from A's columns, which adds the
// products of every element in the same order as the plain sum, with no copy of either.
void ColumnProduct(const WORKINGMATRIX& a, const WORKINGMATRIX& b, const WORKINGMATRIX& c) {
  const int64_t m = a.rows, k = a.cols, n = b.cols;
  for (int64_t j = 0; j < n; j++) {
    double* cj = c.data + j * m;
    std::memset(cj, 0, size_t(m) * sizeof(double));
    for (int64_t w = 0; w < k; w++) {
      const double bwj = b.data[w + j * b.rows];
      const double* aw = a.data + w * m;
      for (int64_t i = 0; i < m; i++) cj[i] += aw[i] * bwj;
    }
  }
}

// The library's product for views it can read in place; FALSE when it is not worth a call.
bool LibraryProduct(const WORKINGMATRIX& a, const WORKINGMATRIX& b, const WORKINGMATRIX& c) {
  LibraryOperand opA, opB;
  const bool target = (c.kind == kShapeRectangular && !c.transposed) || c.kind == kShapeVector;
  if (!target || c.data == nullptr || !WorthALibraryCall(a.rows, b.cols, a.cols)) return false;
  if (!AsLibraryOperand(a, &opA) || !AsLibraryOperand(b, &opB)) return false;
  blas::Gemm(opA.trans, opB.trans, a.rows, b.cols, a.cols, opA.data, opA.ld, opB.data, opB.ld, c.data,
             c.rows > 1 ? c.rows : 1);
  return true;
}

}  // namespace

void EvalMatrixMultiply(const WORKINGMATRIX& a, const WORKINGMATRIX& b, const WORKINGMATRIX& c) {
  if (c.kind == kShapeSymmetric && a.kind != kShapeSymmetric) {
    SelfProduct(a, c.data);
    return;
  }
  if (a.kind == kShapeSymmetric && b.kind == kShapeRectangular && !b.transposed &&
      c.kind == kShapeRectangular) {
    SymmetricTimes(a, b, c);
    return;
  }
  if (a.cols <= 0) {
    std::memset(c.data, 0, size_t(c.StorageCount()) * sizeof(double));
    return;
  }
  if (a.rows <= 0 || b.cols <= 0) return;
  if (LibraryProduct(a, b, c)) return;
  if (Plain(a) && Plain(b) && c.kind == kShapeRectangular && !c.transposed) {
    ColumnProduct(a, b, c);
    return;
  }
  for (int64_t j = 0; j < c.cols; j++) {
    for (int64_t i = 0; i < c.rows; i++) {
      double s = 0.0;
      for (int64_t w = 0; w < a.cols; w++) s += a.Get(i, w) * b.Get(w, j);
      // Written by the result's own addressing, so a VECTOR target of one row takes it too.
      c.data[c.Offset(i, j)] = s;
    }
  }
}

void EvalMatrixProduct(int opcode, EVALSTACKTYPE* args, int) {
  WORKINGMATRIX a = WORKINGMATRIX::Of(EntryMatrix(args[0]));
  WORKINGMATRIX b = WORKINGMATRIX::Of(EntryMatrix(args[1]));
  EvalMatricesConformTest(&a, &b, CONFORM_PRODUCT, opcode);
  WORKINGMATRIX c;
  c.rows = a.rows;
  c.cols = b.cols;
  // Only a stored array seen in both orientations is a self product; the symmetric kinds
  // store no full array to read it from.
  const bool self = a.data != nullptr && a.data == b.data && a.transposed != b.transposed &&
                    a.kind == b.kind && (a.kind == kShapeRectangular || a.kind == kShapeVector);
  c.kind = self ? kShapeSymmetric : kShapeRectangular;
  a.keep = b.keep = 1;
  EvalMatrixResult(&c, &a, &b, args);
  EvalMatrixMultiply(a, b, c);
}

// %INNERXX(A) = A'A and %OUTERXX(A) = AA', both SYMMETRIC.
void EvalMatrixCrossProduct(int opcode, EVALSTACKTYPE* args, int) {
  WORKINGMATRIX a = WORKINGMATRIX::Of(EntryMatrix(args[0]));
  WORKINGMATRIX at = a;
  at.transposed = a.transposed ? 0 : 1;
  at.rows = a.cols;
  at.cols = a.rows;
  WORKINGMATRIX& first = opcode == op::kInnerxx ? at : a;
  WORKINGMATRIX& second = opcode == op::kInnerxx ? a : at;
  WORKINGMATRIX c;
  c.rows = c.cols = first.rows;
  c.kind = kShapeSymmetric;
  a.keep = at.keep = 1;
  EvalMatrixResult(&c, &first, &second, args);
  if (a.kind == kShapeRectangular || a.kind == kShapeVector) {
    EvalMatrixMultiply(first, second, c);
    return;
  }
  // A symmetric or packed A: the triangle of first * second by element addressing.
  for (int64_t i = 0; i < c.rows; i++) {
    for (int64_t j = 0; j <= i; j++) {
      double s = 0.0;
      for (int64_t e = 0; e < first.cols; e++) s += first.Get(i, e) * second.Get(e, j);
      c.data[i * (i + 1) / 2 + j] = s;
    }
  }
}

namespace {

// Covariance (divisor n) or correlation over the pairs in which neither value is missing.
double Moments(const WORKINGMATRIX& a, const WORKINGMATRIX& b, bool correlation) {
  double n = 0, sx = 0, sy = 0;
  for (int64_t i = 0; i < a.rows; i++) {
    for (int64_t j = 0; j < a.cols; j++) {
      const double x = a.Get(i, j), y = *CorrespondingElement(a, b, i, j);
      if (MatrixMissing(x) || MatrixMissing(y)) continue;
      n += 1, sx += x, sy += y;
    }
  }
  if (n == 0) return missing;
  const double mx = sx / n, my = sy / n;
  double sxy = 0, sxx = 0, syy = 0;
  for (int64_t i = 0; i < a.rows; i++) {
    for (int64_t j = 0; j < a.cols; j++) {
      const double x = a.Get(i, j), y = *CorrespondingElement(a, b, i, j);
      if (MatrixMissing(x) || MatrixMissing(y)) continue;
      sxy += (x - mx) * (y - my), sxx += (x - mx) * (x - mx), syy += (y - my) * (y - my);
    }
  }
  if (!correlation) return sxy / n;
  if (sxx <= 0 || syy <= 0) return missing;
  return sxy / std::sqrt(sxx * syy);
}

}  // namespace

void EvalMatrixDotFunctions(int opcode, EVALSTACKTYPE* args, int) {
  WORKINGMATRIX a = WORKINGMATRIX::Of(EntryMatrix(args[0]));
  WORKINGMATRIX b = WORKINGMATRIX::Of(EntryMatrix(args[1]));
  EvalMatricesConformTest(&a, &b, CONFORM_VECTORS, opcode);
  double value = 0.0;
  switch (opcode) {
    case op::kDot: value = EvalMatrixDot(a, b); break;
    case op::kCov: value = Moments(a, b, false); break;
    case op::kCorr: value = Moments(a, b, true); break;
    default: value = EvalMatrixDifference(a, b); break;
  }
  args[0].type = 2;
  args[0].real = value;
}

namespace {

double SymmetricForm(const double* s, const double* v, int64_t n) {
  double total = 0.0;
  for (int64_t l = 0; l < n; l++) {
    const double* row = s + l * (l + 1) / 2;
    double inner = 0.0;
    for (int64_t k = 0; k < l; k++) inner += row[k] * v[k];
    total += v[l] * (2.0 * inner + row[l] * v[l]);
  }
  return total;
}

void SetNdfTest(long rank) {
  HASHENTRY entry;
  if (!HashTableOut("%NDFTEST", &entry, 1) || entry.value == nullptr) {
    char text[64];
    std::snprintf(text, sizeof text, "Program Error - %s not Defined", "%NDFTEST");
    ShowAlert(text);
    return;
  }
  *static_cast<int64_t*>(entry.value) = rank;
}

// %QFORMD(D, X): the quadratic form of X with the diagonal matrix whose diagonal is D,
// sum D(i) X(i)^2.
void DiagonalQForm(EVALSTACKTYPE* args, const char* name) {
  const WORKINGMATRIX d = WORKINGMATRIX::Of(EntryMatrix(args[0]));
  const WORKINGMATRIX v = WORKINGMATRIX::Of(EntryMatrix(args[1]));
  if (d.rows > 1 && d.cols > 1) error(msg::kWrongMatrixShape, d.rows, d.cols, name, "Nx1 or 1xN");
  if (v.rows > 1 && v.cols > 1) error(msg::kWrongMatrixShape, v.rows, v.cols, name, "Nx1 or 1xN");
  const int64_t n = StorageCountOf(kShapeVector, d.rows, d.cols);
  const int64_t m = StorageCountOf(kShapeVector, v.rows, v.cols);
  if (m != n) error(msg::kMatricesDoNotConform, v.rows, v.cols, n, int64_t(1), name);
  double value = 0.0;
  for (int64_t i = 0; i < n; i++) value += d.data[i] * v.data[i] * v.data[i];
  args[0].type = 2;
  args[0].real = value;
}

}  // namespace

void EvalMatrixQFormFunctions(int opcode, EVALSTACKTYPE* args, int) {
  if (opcode == op::kQformd) return DiagonalQForm(args, "%QFORMD");
  WORKINGMATRIX a = WORKINGMATRIX::Of(EntryMatrix(args[0]));
  WORKINGMATRIX v = WORKINGMATRIX::Of(EntryMatrix(args[1]));
  const char* name = opcode == op::kQforminv ? "%QFORMINV" : ErrorOpCode(opcode);
  if (v.rows > 1 && v.cols > 1) error(msg::kWrongMatrixShape, v.rows, v.cols, name, "Nx1 or 1xN");
  const int64_t n = StorageCountOf(kShapeVector, v.rows, v.cols);
  if (a.rows != a.cols) error(msg::kWrongMatrixShape, a.rows, a.cols, name, "NxN");
  if (a.cols != n) error(msg::kMatricesDoNotConform, a.rows, a.cols, n, int64_t(1), name);
  // v's values in order whatever its kind (a 1 x 1 symmetric holds one value too).
  const double* x = v.data;
  double value = 0.0;
  if (opcode == op::kQform) {
    LibraryOperand op;
    if (a.kind == kShapeSymmetric) {
      value = SymmetricForm(a.data, x, n);
    } else if (n >= 64 && blas::Fits(n) && AsLibraryOperand(a, &op)) {
      // x'Ax as x'(A'x): one matrix-vector product and a sum in the same order as below.
      TempScope scope;
      double* y = static_cast<double*>(EMemoryManager::AllocTemp(uint64_t(n), sizeof(double)));
      blas::Gemv(!op.trans, n, n, op.data, op.ld, x, y);
      for (int64_t l = 0; l < n; l++) value += x[l] * y[l];
    } else {
      // Every other kind by element addressing, so that a PACKED A reads as its lower
      // triangle and no value outside its storage is touched.
      for (int64_t l = 0; l < n; l++) {
        double inner = 0.0;
        for (int64_t k = 0; k < n; k++) inner += a.Get(k, l) * x[k];
        value += x[l] * inner;
      }
    }
  } else {
    if (a.kind != kShapeSymmetric) error(msg::kRequiresMatrixKind, name, "SYMMETRIC");
    MATRIX* work = CopyIfPermanent(a.matrix);
    const long rank = symalg(static_cast<double*>(work->data), long(n), SYMALG_INVERSE, nullptr, nullptr);
    value = SymmetricForm(static_cast<double*>(work->data), x, n);
    SetNdfTest(rank);
  }
  args[0].type = 2;
  args[0].real = value;
}

}  // namespace zota
