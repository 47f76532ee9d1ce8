// Factorisations, determinants, inverses and integer powers of square matrices, over the
// packed symmetric routines (Cholesky, symalg) and the general inverse with pivoting
// (InvertLU, which judges singularity as the Gauss-Jordan ginv does). A failing inverse
// never leaves a variable half overwritten: the general inverse leaves its array as it was
// when it fails.
#include <cmath>
#include <cstring>

#include "base/memory.h"
#include "base/messages.h"
#include "language/eval/evaluator.h"
#include "functions/matrix/matrix_ops.h"
#include "language/code/rpn_code.h"
#include "language/tables/function_opcodes.h"
#include "numerics/linalg/lu_inverse.h"
#include "numerics/linalg/symalg.h"

namespace zota {

namespace {

double* TempDoubles(int64_t n) {
  return static_cast<double*>(EMemoryManager::AllocTemp(uint64_t(n > 0 ? n : 1), sizeof(double)));
}

void RequireSquare(const WORKINGMATRIX& a, const char* name) {
  if ((a.kind == kShapeVector || a.kind == kShapeRectangular) && a.rows != a.cols) {
    error(msg::kWrongMatrixShape, a.rows, a.cols, name, "NxN");
  }
}

bool AnyMissing(const WORKINGMATRIX& a) {
  const int64_t n = a.StorageCount();
  for (int64_t k = 0; k < n; k++) {
    if (MatrixMissing(a.data[k])) return true;
  }
  return false;
}

// Inverse of an n x n array in place; FALSE (array as it was) when a pivot fails. det may
// be null.
bool GeneralInverse(double* a, int64_t n, double* det) { return InvertLU(a, long(n), det) == 0; }

// The full n x n array of a lower-triangular packed matrix, and back.
double* Unpack(const double* packed, int64_t n) {
  double* full = TempDoubles(n * n);
  for (int64_t j = 0; j < n; j++) {
    for (int64_t i = 0; i < n; i++) full[i + j * n] = i >= j ? packed[i * (i + 1) / 2 + j] : 0.0;
  }
  return full;
}

void Pack(const double* full, int64_t n, double* packed) {
  for (int64_t i = 0; i < n; i++) {
    for (int64_t j = 0; j <= i; j++) packed[i * (i + 1) / 2 + j] = full[i + j * n];
  }
}

// Inverts the stored values of a square matrix of any kind, in place. Singular: error 614,
// the values left as they were; a symmetric matrix of lower rank is a warning and keeps its
// generalised inverse.
void InvertStored(double* values, int64_t kind, int64_t n) {
  if (kind == kShapeSymmetric) {
    if (symalg(values, long(n), SYMALG_INVERSE, nullptr, nullptr) < n) warn(msg::kSingularMatrix);
    return;
  }
  if (kind != kShapePacked) {
    if (!GeneralInverse(values, n, nullptr)) error(msg::kSingularMatrix);
    return;
  }
  // The inverse of a lower-triangular matrix is lower triangular: invert the full array.
  double* work = Unpack(values, n);
  if (!GeneralInverse(work, n, nullptr)) error(msg::kSingularMatrix);
  Pack(work, n, values);
}

}  // namespace

void EvalMatrixDecomp(int opcode, EVALSTACKTYPE* args, int) {
  const WORKINGMATRIX s = WORKINGMATRIX::Of(EntryMatrix(args[0]));
  const int64_t n = s.rows;
  if (s.kind != kShapeSymmetric && !(s.rows == 1 && s.cols == 1)) {
    error(msg::kRequiresMatrixKind, ErrorOpCode(opcode), "SYMMETRIC");
  }
  const double* packed = s.data;
  if (opcode != op::kGirfmatrix) {
    int job = SYMALG_FACTOR;
    if (evalState.code != nullptr && RpnOpcode(*evalState.code) == op::kInv) {
      evalState.code++;
      job = SYMALG_INVERTEDFACTOR;
    }
    MATRIX* work = CopyIfBelowLevel(s.matrix);
    symalg(static_cast<double*>(work->data), long(n), job, nullptr, nullptr);
    packed = static_cast<const double*>(work->data);
  } else {
    // Read before the result is placed, which may be the operand's own variable.
    double* copy = TempDoubles(s.StorageCount());
    std::memcpy(copy, s.data, size_t(s.StorageCount()) * sizeof(double));
    packed = copy;
  }
  WORKINGMATRIX r;
  r.kind = kShapeRectangular;
  r.rows = r.cols = n;
  EvalMatrixResult(&r, nullptr, nullptr, args);
  for (int64_t j = 0; j < n; j++) {
    const double scale =
        opcode == op::kGirfmatrix ? 1.0 / std::sqrt(packed[j * (j + 1) / 2 + j]) : 0.0;
    for (int64_t i = 0; i < n; i++) {
      const double sij = i >= j ? packed[i * (i + 1) / 2 + j] : packed[j * (j + 1) / 2 + i];
      r.data[i + j * n] = opcode == op::kGirfmatrix ? sij * scale : (i >= j ? sij : 0.0);
    }
  }
}

void EvalMatrixDet(int, EVALSTACKTYPE* args, int) {
  const WORKINGMATRIX a = WORKINGMATRIX::Of(EntryMatrix(args[0]));
  RequireSquare(a, "%DET");
  const int64_t n = a.rows;
  double value = 1.0;
  if (AnyMissing(a)) {
    value = missing;
  } else if (n == 0) {
    value = 1.0;  // the empty product
  } else if (a.kind == kShapeSymmetric) {
    MATRIX* work = CopyIfBelowLevel(a.matrix);
    double logdet = 0.0;
    const long rank = symalg(static_cast<double*>(work->data), long(n), SYMALG_FACTOR, &logdet, nullptr);
    value = rank == n ? std::exp(logdet) : 0.0;
  } else if (a.kind == kShapePacked) {
    // Lower triangular: the product of the diagonal.
    for (int64_t i = 0; i < n; i++) value *= a.data[i * (i + 1) / 2 + i];
  } else {
    DeterminantLU(a.data, long(n), &value);
  }
  args[0].type = 2;
  args[0].real = value;
}

void EvalMatrixLogDet(int, EVALSTACKTYPE* args, int) {
  const WORKINGMATRIX s = WORKINGMATRIX::Of(EntryMatrix(args[0]));
  double value = missing;
  if (!AnyMissing(s)) {
    MATRIX* work = CopyIfBelowLevel(s.matrix);
    double logdet = 0.0;
    const long rank = symalg(static_cast<double*>(work->data), long(s.rows), SYMALG_FACTOR, &logdet, nullptr);
    if (rank == s.rows) value = logdet;
  }
  args[0].type = 2;
  args[0].real = value;
}

void EvalMatrixInvert(int, EVALSTACKTYPE* args, int) {
  WORKINGMATRIX a = WORKINGMATRIX::Of(EntryMatrix(args[0]));
  RequireSquare(a, "INV");
  WORKINGMATRIX r = a;
  a.keep = r.keep = 0;
  const WORKINGMATRIX source = a;
  EvalMatrixResult(&r, &a, nullptr, args);
  const int64_t h = source.StorageCount();
  r.matrix->transposed = source.transposed;
  const bool general = r.kind != kShapeSymmetric && r.kind != kShapePacked;
  if (general && r.data != source.data && h > 0) {
    // Inverted straight from the operand; a failure leaves the copy that inverting in
    // place would have left.
    if (InvertLUInto(source.data, r.data, long(r.rows), nullptr) == 0) return;
    std::memcpy(r.data, source.data, size_t(h) * sizeof(double));
    error(msg::kSingularMatrix);
  }
  if (r.data != source.data && h > 0) std::memcpy(r.data, source.data, size_t(h) * sizeof(double));
  InvertStored(r.data, r.kind, r.rows);
}

namespace {

// C = A B for n x n arrays by columns.
void FullProduct(const double* a, const double* b, double* c, int64_t n) {
  WORKINGMATRIX va, vb, vc;
  va.kind = vb.kind = vc.kind = kShapeRectangular;
  va.rows = va.cols = vb.rows = vb.cols = vc.rows = vc.cols = n;
  va.data = const_cast<double*>(a);
  vb.data = const_cast<double*>(b);
  vc.data = c;
  EvalMatrixMultiply(va, vb, vc);
}

// The lower triangle of A B for packed symmetric A and B whose product is symmetric (two
// powers of one matrix).
void PackedProduct(const double* a, const double* b, double* c, int64_t n) {
  WORKINGMATRIX va, vb;
  va.kind = vb.kind = kShapeSymmetric;
  va.rows = va.cols = vb.rows = vb.cols = n;
  va.data = const_cast<double*>(a);
  vb.data = const_cast<double*>(b);
  for (int64_t i = 0; i < n; i++) {
    for (int64_t j = 0; j <= i; j++) {
      double s = 0.0;
      for (int64_t w = 0; w < n; w++) s += va.Get(i, w) * vb.Get(w, j);
      c[i * (i + 1) / 2 + j] = s;
    }
  }
}

void SetIdentity(double* values, int64_t kind, int64_t n, int64_t h) {
  if (h > 0) std::memset(values, 0, size_t(h) * sizeof(double));
  for (int64_t i = 0; i < n; i++) {
    if (kind == kShapeVector) values[i] = 1.0;
    else if (kind == kShapeRectangular) values[i + i * n] = 1.0;
    else values[i * (i + 1) / 2 + i] = 1.0;
  }
}

// B^|k| into result, alternating the products between result and one work array so that
// the last one lands in result.
void RaisePower(const double* base, double* result, int64_t kind, int64_t n, int64_t h, int64_t k) {
  const int64_t m = k < 0 ? -k : k;
  double* work = TempDoubles(h);
  double* w = (m % 2 == 1) ? result : work;
  if (w != base) std::memcpy(w, base, size_t(h) * sizeof(double));
  for (int64_t step = 1; step < m; step++) {
    double* other = w == result ? work : result;
    if (kind == kShapeSymmetric) PackedProduct(w, base, other, n);
    else FullProduct(w, base, other, n);
    w = other;
  }
}

}  // namespace

void EvalMatrixPower(int, EVALSTACKTYPE* args, int) {
  WORKINGMATRIX a = WORKINGMATRIX::Of(EntryMatrix(args[0]));
  RequireSquare(a, "^ or **");
  const int64_t k = args[1].integer;
  WORKINGMATRIX r = a;
  r.keep = 0;
  a.keep = 1;
  const WORKINGMATRIX source = a;
  EvalMatrixResult(&r, &a, nullptr, args);
  r.matrix->transposed = source.transposed;
  const int64_t n = source.rows;
  const int64_t h = source.StorageCount();
  if (k == 0) {
    SetIdentity(r.data, r.kind, n, h);
    return;
  }
  // A PACKED base is raised as its full lower-triangular array and packed again; a VECTOR is
  // 1 x 1 here and works as a full array.
  const int64_t kind = source.kind == kShapeSymmetric ? kShapeSymmetric : kShapeRectangular;
  const int64_t hw = kind == kShapeSymmetric ? h : n * n;
  double* base = source.kind == kShapePacked ? Unpack(source.data, n) : source.data;
  if (k < 0) {
    double* inverse = TempDoubles(hw);
    std::memcpy(inverse, base, size_t(hw) * sizeof(double));
    InvertStored(inverse, kind, n);
    base = inverse;
  }
  if (source.kind == kShapePacked) {
    double* full = TempDoubles(hw);
    RaisePower(base, full, kind, n, hw, k);
    Pack(full, n, r.data);
    return;
  }
  RaisePower(base, r.data, kind, n, hw, k);
}

}  // namespace zota
