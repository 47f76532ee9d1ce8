// Statistics of a matrix's elements, its sizes, and the orderings of its values: sums,
// averages, extremes and their positions, sorting, ranks and fractiles. Sorting and
// fractiles run over the ranking and selection routines of the numerics library. Elements
// are taken as viewed (a SYMMETRIC matrix with both triangles), by columns.
#include <cmath>
#include <cstring>

#include "base/memory.h"
#include "base/messages.h"
#include "base/rangeinfo.h"
#include "language/evaluator.h"
#include "language/fn_numeric.h"
#include "language/matrix_ops.h"
#include "language/type_table.h"
#include "numerics/rank.h"

namespace zota {

namespace {

enum : int {
  kSum = 285, kAvg = 289, kTrace = 290, kMaxValue = 293, kMaxIndex = 294, kMinValue = 295,
  kMinIndex = 296, kFractiles = 297, kSort = 299, kRanks = 300, kSumC = 304, kSumR = 305,
  kScalar = 308, kRows = 309, kCols = 310, kSize = 311,
};

double* TempDoubles(int64_t n) {
  return static_cast<double*>(EMemoryManager::AllocTemp(uint64_t(n > 0 ? n : 1), sizeof(double)));
}

// The elements as viewed, by columns, in temporary storage.
double* Elements(const WORKINGMATRIX& a) {
  double* x = TempDoubles(a.rows * a.cols);
  for (int64_t j = 0; j < a.cols; ++j)
    for (int64_t i = 0; i < a.rows; ++i) x[i + j * a.rows] = a.Get(i, j);
  return x;
}

void SetReal(EVALSTACKTYPE* e, double x) {
  e->type = kTypeReal;
  e->real = std::isfinite(x) ? x : missing;
}

void SetInteger(EVALSTACKTYPE* e, int64_t n) {
  e->type = kTypeInteger;
  e->integer = n;
}

// Sum, average, trace and extremes: missing when any element taken is missing.
double Summary(int opcode, const WORKINGMATRIX& a) {
  const int64_t n = a.rows * a.cols;
  if (opcode == kTrace) {
    if (a.rows != a.cols) error(603, a.rows, a.cols, NumericFnName(opcode), "NxN");
    double s = 0;
    for (int64_t i = 0; i < a.rows; ++i) s += a.Get(i, i);
    return MatrixMissing(s) ? missing : s;
  }
  if (n == 0) return opcode == kSum ? 0.0 : missing;
  double s = 0, hi = -HUGE_VAL, lo = HUGE_VAL;
  for (int64_t j = 0; j < a.cols; ++j) {
    for (int64_t i = 0; i < a.rows; ++i) {
      const double x = a.Get(i, j);
      if (MatrixMissing(x)) return missing;
      s += x;
      hi = x > hi ? x : hi;
      lo = x < lo ? x : lo;
    }
  }
  switch (opcode) {
    case kSum: return s;
    case kAvg: return s / double(n);
    case kMaxValue: return hi;
    default: return lo;
  }
}

// Position (from 1) of the first largest or smallest valid element; 0 when none is valid.
int64_t ExtremeIndex(int opcode, const WORKINGMATRIX& a) {
  const int64_t n = a.rows * a.cols;
  int64_t best = 0;
  double value = 0;
  for (int64_t k = 0; k < n; ++k) {
    const double x = a.Get(a.cols == 1 ? k : 0, a.cols == 1 ? 0 : k);
    if (MatrixMissing(x)) continue;
    if (best == 0 || (opcode == kMaxIndex ? x > value : x < value)) {
      best = k + 1;
      value = x;
    }
  }
  return best;
}

void MatrixSummary(int opcode, EVALSTACKTYPE* args, int) {
  const WORKINGMATRIX a = WORKINGMATRIX::Of(EntryMatrix(args[0]));
  switch (opcode) {
    case kMaxIndex:
    case kMinIndex:
      if (a.rows != 1 && a.cols != 1 && a.rows * a.cols != 0)
        error(603, a.rows, a.cols, NumericFnName(opcode), "VECTOR");
      return SetInteger(args, ExtremeIndex(opcode, a));
    case kScalar:
      return SetReal(args, a.rows > 0 && a.cols > 0 ? a.Get(0, 0) : missing);
    default:
      return SetReal(args, Summary(opcode, a));
  }
}

// Rows, columns and elements as viewed, of a matrix of any element type.
void MatrixSizes(int opcode, EVALSTACKTYPE* args, int) {
  const MATRIX* m = EntryMatrix(args[0]);
  int64_t rows = m->rows, cols = m->columns;
  if (m->transposed != 0) std::swap(rows, cols);
  const int64_t n = opcode == kRows ? rows : opcode == kCols ? cols : rows * cols;
  SetInteger(args, n);
}

// Column sums as one row, or row sums as one column; missing propagates.
void SumsAlong(int opcode, EVALSTACKTYPE* args, int) {
  const WORKINGMATRIX a = WORKINGMATRIX::Of(EntryMatrix(args[0]));
  double* x = Elements(a);
  const int64_t rows = a.rows, cols = a.cols;
  WORKINGMATRIX r;
  r.kind = kShapeRectangular;
  r.rows = opcode == kSumC ? 1 : rows;
  r.cols = opcode == kSumC ? cols : 1;
  EvalMatrixResult(&r, nullptr, nullptr, args);
  const int64_t n = opcode == kSumC ? cols : rows;
  for (int64_t k = 0; k < n; ++k) {
    double s = 0;
    for (int64_t t = 0; t < (opcode == kSumC ? rows : cols); ++t)
      s += opcode == kSumC ? x[t + k * rows] : x[k + t * rows];
    r.data[k] = MatrixMissing(s) ? missing : s;
  }
}

// The elements sorted ascending (missing values last) in the operand's shape, or their
// ranks (1 the smallest, ties sharing their average rank, missing values missing).
void SortOrRank(int opcode, EVALSTACKTYPE* args, int) {
  const WORKINGMATRIX a = WORKINGMATRIX::Of(EntryMatrix(args[0]));
  const int64_t rows = a.rows, cols = a.cols, n = rows * cols;
  double* x = Elements(a);
  RANGEINFO range;
  range.start = 0;
  range.end = n - 1;
  long inSample = 0, valid = 0;
  double** order = n > 0 ? DataRank(x, range, TRUE, &inSample, &valid) : nullptr;
  WORKINGMATRIX r;
  r.kind = kShapeRectangular;
  r.rows = rows;
  r.cols = cols;
  EvalMatrixResult(&r, nullptr, nullptr, args);
  if (opcode == kSort) {
    for (int64_t k = 0; k < n; ++k) r.data[k] = *order[k];
    return;
  }
  for (int64_t k = 0; k < n; ++k) r.data[k] = missing;
  for (int64_t k = 0; k < valid;) {
    int64_t last = k;
    while (last + 1 < valid && *order[last + 1] == *order[k]) ++last;
    const double rank = 0.5 * double(k + last) + 1.0;
    for (int64_t t = k; t <= last; ++t) r.data[order[t] - x] = rank;
    k = last + 1;
  }
}

// The fractiles of a vector's valid values at each fraction, interpolating between order
// statistics; a fraction outside [0, 1] or an empty sample gives missing.
void Fractiles(int opcode, EVALSTACKTYPE* args, int) {
  const WORKINGMATRIX a = WORKINGMATRIX::Of(EntryMatrix(args[0]));
  const WORKINGMATRIX f = WORKINGMATRIX::Of(EntryMatrix(args[1]));
  if (a.rows != 1 && a.cols != 1) error(603, a.rows, a.cols, NumericFnName(opcode), "VECTOR");
  const int64_t n = a.rows * a.cols, m = f.rows * f.cols;
  double* x = Elements(a);
  double* fractions = Elements(f);
  // Missing values are left out of the sample.
  int16_t* mask = static_cast<int16_t*>(EMemoryManager::AllocTemp(uint64_t(n > 0 ? n : 1), sizeof(int16_t)));
  for (int64_t k = 0; k < n; ++k) mask[k] = MatrixMissing(x[k]) ? 0 : 1;
  RANGEINFO range;
  range.start = 0;
  range.end = n - 1;
  range.smpl = mask;
  double** work = static_cast<double**>(EMemoryManager::AllocTemp(uint64_t(n > 0 ? n : 1), sizeof(double*)));
  WORKINGMATRIX r;
  r.kind = kShapeVector;
  r.rows = m;
  r.cols = 1;
  EvalMatrixResult(&r, nullptr, nullptr, args);
  for (int64_t k = 0; k < m; ++k) {
    const double p = fractions[k];
    r.data[k] = (n == 0 || MatrixMissing(p)) ? missing : QuickFractile(x, work, range, p);
  }
}

}  // namespace

void RegisterMatrixStatistics() {
  for (int op : {kSum, kAvg, kTrace, kMaxValue, kMaxIndex, kMinValue, kMinIndex, kScalar})
    RegisterBuiltin(op, MatrixSummary);
  RegisterBuiltinRange(kRows, kSize, MatrixSizes);
  RegisterBuiltinRange(kSumC, kSumR, SumsAlong);
  RegisterBuiltinRange(kSort, kRanks, SortOrRank);
  RegisterBuiltin(kFractiles, Fractiles);
}

}  // namespace zota
