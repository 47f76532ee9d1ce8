// Products of matrix values: the matrix product operator and the cross products, dot
// products with their covariance and correlation, the largest relative difference, and the
// quadratic forms.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/memory.h"
#include "base/messages.h"
#include "base/ui_hooks.h"
#include "functions/matrix/matrix_ops.h"
#include "language/tables/function_opcodes.h"
#include "language/workspace/symbol_table.h"
#include "numerics/linalg/gemm.h"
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

// C = A A' into the packed lower triangle of C, from A's storage alone.
void SelfProduct(const WORKINGMATRIX& a, double* c) {
  const int64_t n = a.rows;
  const int64_t k = a.cols;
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

// Column-major operands go through the blocked kernel: C = 0 - (-A) B, which adds the same
// products in the same order as the plain sum.
void BlockedProduct(const WORKINGMATRIX& a, const WORKINGMATRIX& b, const WORKINGMATRIX& c) {
  const int64_t m = a.rows, k = a.cols, n = b.cols;
  std::memset(c.data, 0, size_t(m * n) * sizeof(double));
  double* minusA = static_cast<double*>(EMemoryManager::AllocTemp(uint64_t(m * k), sizeof(double)));
  for (int64_t l = 0; l < m * k; l++) minusA[l] = -a.data[l];
  vec::GemmMinus(long(m), long(n), long(k), minusA, long(m), b.data, long(b.rows), c.data, long(m));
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
  if (Plain(a) && Plain(b) && c.kind == kShapeRectangular && !c.transposed && a.rows > 0 && b.cols > 0) {
    BlockedProduct(a, b, c);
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
    ShowAlertHandler(text);
    return;
  }
  *static_cast<int64_t*>(entry.value) = rank;
}

}  // namespace

void EvalMatrixQFormFunctions(int opcode, EVALSTACKTYPE* args, int) {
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
    if (a.kind == kShapeSymmetric) {
      value = SymmetricForm(a.data, x, n);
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
