// The presample functions of state-space models: %PSDINIT(A, SW), the ergodic variance of
// x = A x + w; %DLMINIT(A, SW, F, Z), its finite variance, mean and diffuse part for
// x = A x + Z + F w (an undimensioned F or Z is absent: the identity, no intercept); and
// %DLMGFROMA(A), the rows of stationary combinations of the state. A missing element gives
// missing results; a decomposition that fails is an error.
#include <cstring>

#include "base/messages.h"
#include "estimators/state_space/dynamic_info.h"
#include "estimators/work_arrays.h"
#include "functions/function_registry.h"
#include "functions/numeric.h"
#include "functions/numeric_support.h"
#include "language/tables/function_opcodes.h"
#include "language/types/type_table.h"
#include "language/workspace/matrix.h"

namespace zota {

namespace {

// The elements by columns; false when one is missing.
bool ByColumns(const WORKINGMATRIX& a, double* x) {
  bool ok = true;
  for (int64_t j = 0; j < a.cols; ++j)
    for (int64_t i = 0; i < a.rows; ++i) {
      x[i + j * a.rows] = a.Get(i, j);
      ok = ok && !MatrixMissing(x[i + j * a.rows]);
    }
  return ok;
}

// The lower triangle, packed by rows; false when one is missing.
bool LowerPacked(const WORKINGMATRIX& a, double* p) {
  bool ok = true;
  for (int64_t i = 0; i < a.rows; ++i)
    for (int64_t j = 0; j <= i; ++j) {
      p[i * (i + 1) / 2 + j] = a.Get(i, j);
      ok = ok && !MatrixMissing(p[i * (i + 1) / 2 + j]);
    }
  return ok;
}

void FillMissing(double* a, int64_t count) {
  for (int64_t i = 0; i < count; ++i) a[i] = missing;
}

WORKINGMATRIX SquareOperand(EVALSTACKTYPE& entry, int opcode) {
  const WORKINGMATRIX a = WORKINGMATRIX::Of(EntryMatrix(entry));
  if (a.rows != a.cols) error(msg::kWrongMatrixShape, a.rows, a.cols, NumericFnName(opcode), "NxN");
  return a;
}

void RequireSize(const WORKINGMATRIX& m, int64_t rows, int64_t cols, int opcode) {
  if (m.rows != rows || m.cols != cols)
    error(msg::kMatricesDoNotConform, rows, cols, m.rows, m.cols, NumericFnName(opcode));
}

// An iteration that failed to converge (a missing element only gives missing results).
void CheckDecomposition(const DLMTRANSFORM& tr, int64_t n) {
  if (tr.info > 0) error(msg::kSolutionNotConverged, int(30 * n));
}

void PresampleVariance(int opcode, EVALSTACKTYPE* args, int) {
  const WORKINGMATRIX a = SquareOperand(args[0], opcode);
  const int64_t n = a.rows;
  const WORKINGMATRIX sw = WORKINGMATRIX::Of(EntryMatrix(args[1]));
  RequireSize(sw, n, n, opcode);
  double* A = NumericTemp<double>(n * n);
  double* SW = NumericTemp<double>(PackedSize(long(n)));
  const bool aValid = ByColumns(a, A);
  const bool valid = LowerPacked(sw, SW) && aValid;
  double* P = NumericTemp<double>(PackedSize(long(n)));
  if (valid) {
    DLMTRANSFORM tr;
    DLMStationarySetup(long(n), long(n), &tr);
    PSDInitSchur(A, SW, nullptr, nullptr, long(n), long(n), P, nullptr, nullptr, &tr);
    CheckDecomposition(tr, n);
  }
  double* r = NumericResult(args, kShapeSymmetric, n, n);
  if (valid) std::memcpy(r, P, sizeof(double) * size_t(PackedSize(long(n))));
  else FillMissing(r, PackedSize(long(n)));
}

void PresampleDistribution(int opcode, EVALSTACKTYPE* args, int) {
  const WORKINGMATRIX a = SquareOperand(args[0], opcode);
  const int64_t n = a.rows;
  const MATRIX* fm = EntryMatrix(args[2]);
  const MATRIX* zm = EntryMatrix(args[3]);
  const bool withF = fm != nullptr && fm->data != nullptr;
  const bool withZ = zm != nullptr && zm->data != nullptr;
  int64_t k = n;
  WORKINGMATRIX f, z;
  if (withF) {
    f = WORKINGMATRIX::Of(const_cast<MATRIX*>(fm));
    if (f.rows != n) error(msg::kMatricesDoNotConform, n, n, f.rows, f.cols, NumericFnName(opcode));
    k = f.cols;
  }
  const WORKINGMATRIX sw = WORKINGMATRIX::Of(EntryMatrix(args[1]));
  RequireSize(sw, k, k, opcode);
  if (withZ) {
    z = WORKINGMATRIX::Of(const_cast<MATRIX*>(zm));
    if (z.rows * z.cols != n) error(msg::kMatricesDoNotConform, n, n, z.rows, z.cols, NumericFnName(opcode));
  }
  double* A = NumericTemp<double>(n * n);
  double* SW = NumericTemp<double>(PackedSize(long(k)));
  double* F = withF ? NumericTemp<double>(n * k) : nullptr;
  double* Z = withZ ? NumericTemp<double>(n) : nullptr;
  bool valid = ByColumns(a, A);
  valid = LowerPacked(sw, SW) && valid;
  if (withF) valid = ByColumns(f, F) && valid;
  if (withZ) valid = ByColumns(z, Z) && valid;
  const long np = PackedSize(long(n));
  double* P = NumericTemp<double>(np);
  double* PInf = NumericTemp<double>(np);
  double* mean = NumericTemp<double>(n);
  if (valid) {
    DLMTRANSFORM tr;
    DLMStationarySetup(long(n), long(k), &tr);
    PSDInitSchur(A, SW, F, Z, long(n), long(k), P, PInf, mean, &tr);
    CheckDecomposition(tr, n);
  }
  MATRIX* list = ArrayListResult(args, ttypes->Install(kShapeRectangular, kTypeReal, 0), 3);
  double* rp = static_cast<double*>(ListPart(list, 0, n, n));
  double* rm = static_cast<double*>(ListPart(list, 1, n, 1));
  double* rd = static_cast<double*>(ListPart(list, 2, n, n));
  if (!valid) {
    FillMissing(rp, n * n), FillMissing(rm, n), FillMissing(rd, n * n);
    return;
  }
  for (int64_t i = 0; i < n; ++i)
    for (int64_t j = 0; j < n; ++j) {
      rp[i + j * n] = P[PackedIndex(long(i), long(j))];
      rd[i + j * n] = PInf[PackedIndex(long(i), long(j))];
    }
  std::memcpy(rm, mean, sizeof(double) * size_t(n));
}

void StationaryCombinations(int opcode, EVALSTACKTYPE* args, int) {
  const WORKINGMATRIX a = SquareOperand(args[0], opcode);
  const int64_t n = a.rows;
  double* A = NumericTemp<double>(n * n);
  const bool valid = ByColumns(a, A);
  DLMTRANSFORM tr;
  DLMStationarySetup(long(n), long(n), &tr);
  long e = n;  // a missing element: n x n missing
  if (valid) {
    e = DLMStationaryRank(A, long(n), &tr);
    CheckDecomposition(tr, n);
  }
  WORKINGMATRIX r;
  r.kind = kShapeRectangular;
  r.rows = e;
  r.cols = n;
  EvalMatrixResult(&r, nullptr, nullptr, args);
  if (!valid) FillMissing(r.data, n * n);
  else DLMStationaryGMatrix(r.data, long(n), &tr);
}

}  // namespace

BuiltinFamily PresampleFamily() {
  static constexpr BuiltinRow rows[] = {
      {op::kPsdinit, PresampleVariance},
      {op::kDlminit, PresampleDistribution},
      {op::kDlmgfroma, StationaryCombinations},
  };
  return rows;
}

}  // namespace zota
