// Statistics of a matrix's elements, its sizes, and the orderings of its values: sums,
// averages, extremes and their positions, sorting, ranks and fractiles. Sorting and
// fractiles run over the ranking and selection routines of the numerics library. Elements
// are taken as viewed (a SYMMETRIC matrix with both triangles), by columns.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <vector>

#include "base/memory.h"
#include "base/messages.h"
#include "base/rangeinfo.h"
#include "functions/function_registry.h"
#include "language/eval/evaluator.h"
#include "language/interpreter/interpreter_windows.h"
#include "functions/numeric.h"
#include "functions/numeric_support.h"
#include "functions/matrix/matrix_ops.h"
#include "language/tables/function_opcodes.h"
#include "language/types/type_table.h"
#include "numerics/statistics/rank.h"

namespace zota {

namespace {

double* TempDoubles(int64_t n) {
  return NumericTemp<double>(n);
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
  if (opcode == op::kTrace) {
    if (a.rows != a.cols)
      error(msg::kWrongMatrixShape, a.rows, a.cols, NumericFnName(opcode), "NxN");
    double s = 0;
    for (int64_t i = 0; i < a.rows; ++i) s += a.Get(i, i);
    return MatrixMissing(s) ? missing : s;
  }
  if (n == 0) return opcode == op::kSum ? 0.0 : missing;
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
    case op::kSum: return s;
    case op::kAvg: return s / double(n);
    case op::kMaxValue: return hi;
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
    if (best == 0 || (opcode == op::kMaxIndex ? x > value : x < value)) {
      best = k + 1;
      value = x;
    }
  }
  return best;
}

void MatrixSummary(int opcode, EVALSTACKTYPE* args, int) {
  const WORKINGMATRIX a = WORKINGMATRIX::Of(EntryMatrix(args[0]));
  switch (opcode) {
    case op::kMaxIndex:
    case op::kMinIndex:
      if (a.rows != 1 && a.cols != 1 && a.rows * a.cols != 0)
        error(msg::kWrongMatrixShape, a.rows, a.cols, NumericFnName(opcode), "VECTOR");
      return SetInteger(args, ExtremeIndex(opcode, a));
    case op::kScalar: return SetReal(args, a.rows > 0 && a.cols > 0 ? a.Get(0, 0) : missing);
    default:
      return SetReal(args, Summary(opcode, a));
  }
}

// Rows, columns and elements as viewed, of a matrix of any element type.
void MatrixSizes(int opcode, EVALSTACKTYPE* args, int) {
  const MATRIX* m = EntryMatrix(args[0]);
  int64_t rows = m->rows, cols = m->columns;
  if (m->transposed != 0) std::swap(rows, cols);
  const int64_t n = opcode == op::kRows ? rows : opcode == op::kCols ? cols : rows * cols;
  SetInteger(args, n);
}

// Column sums as one row, or row sums as one column; missing propagates.
void SumsAlong(int opcode, EVALSTACKTYPE* args, int) {
  const WORKINGMATRIX a = WORKINGMATRIX::Of(EntryMatrix(args[0]));
  double* x = Elements(a);
  const int64_t rows = a.rows, cols = a.cols;
  double* const result = NumericResult(args, kShapeRectangular, opcode == op::kSumC ? 1 : rows,
                                       opcode == op::kSumC ? cols : 1);
  const int64_t n = opcode == op::kSumC ? cols : rows;
  for (int64_t k = 0; k < n; ++k) {
    double s = 0;
    for (int64_t t = 0; t < (opcode == op::kSumC ? rows : cols); ++t)
      s += opcode == op::kSumC ? x[t + k * rows] : x[k + t * rows];
    result[k] = MatrixMissing(s) ? missing : s;
  }
}

// The elements sorted ascending (missing values last) in the operand's shape, or their
// ranks (1 the smallest, ties sharing their average rank, missing values missing).
// %SORT of an INTEGER or STRING array: a RECTANGULAR array of that element type.
void SortOtherElements(int opcode, MATRIX* source, EVALSTACKTYPE* args) {
  const ETYPECODE element = source->elementType;
  const bool text = element == kTypeString;
  if ((element != kTypeInteger && !text) ||
      (source->shape != kShapeVector && source->shape != kShapeRectangular)) {
    error(msg::kRequiresMatrixKind, NumericFnName(opcode), "REAL, or a VECTOR or RECTANGULAR of INTEGER or STRING");
  }
  source->Use(nullptr, nullptr);  // 601 when it has no values
  const bool vector = source->shape == kShapeVector;
  const long rows = long(source->transposed && !vector ? source->columns : source->rows);
  const long cols = long(vector ? 1 : source->transposed ? source->rows : source->columns);
  const int64_t n = source->count, size = source->elementSize;
  std::vector<int64_t> order(static_cast<size_t>(n));
  std::iota(order.begin(), order.end(), int64_t(0));
  const char* data = static_cast<const char*>(source->data);
  auto at = [&](int64_t k) { return data + k * size; };
  std::stable_sort(order.begin(), order.end(), [&](int64_t a, int64_t b) {
    if (text) return std::strcmp(at(a), at(b)) < 0;
    int64_t x, y;
    std::memcpy(&x, at(a), sizeof x);
    std::memcpy(&y, at(b), sizeof y);
    return x < y;
  });
  const ETYPECODE type = ttypes->Install(kShapeRectangular, element, 0);
  MATRIX* result = MATRIX::TempOf(type);
  char* out = static_cast<char*>(result->Write(rows, cols));
  for (int64_t k = 0; k < n; ++k) std::memcpy(out + k * size, at(order[size_t(k)]), size_t(size));
  args[0].type = type;
  args[0].address = result;
}

void SortOrRank(int opcode, EVALSTACKTYPE* args, int) {
  MATRIX* source = EntryMatrix(args[0]);
  if (opcode == op::kSort && source->elementType != kTypeReal) {
    return SortOtherElements(opcode, source, args);
  }
  // Ranks are of numbers only.
  if (source->elementType != kTypeReal) error(msg::kRequiresMatrixKind, NumericFnName(opcode), "REAL");
  const WORKINGMATRIX a = WORKINGMATRIX::Of(EntryMatrix(args[0]));
  const int64_t rows = a.rows, cols = a.cols, n = rows * cols;
  double* x = Elements(a);
  if (opcode == op::kSort) {  // values alone: sorted in place, missing values moved behind
    double* end = std::stable_partition(x, x + n, [](double v) { return !MatrixMissing(v); });
    std::sort(x, end);
    WORKINGMATRIX r;
    r.kind = kShapeRectangular;
    r.rows = rows;
    r.cols = cols;
    EvalMatrixResult(&r, nullptr, nullptr, args);
    if (n > 0) std::memcpy(r.data, x, size_t(n) * sizeof(double));
    return;
  }
  RANGEINFO range;
  range.start = 0;
  range.end = n - 1;
  long inSample = 0, valid = 0;
  double** order = n > 0 ? DataRank(x, range, TRUE, &inSample, &valid) : nullptr;
  double* const result = NumericResult(args, kShapeRectangular, rows, cols);
  for (int64_t k = 0; k < n; ++k) result[k] = missing;
  for (int64_t k = 0; k < valid;) {
    int64_t last = k;
    while (last + 1 < valid && *order[last + 1] == *order[k]) ++last;
    const double rank = 0.5 * double(k + last) + 1.0;
    for (int64_t t = k; t <= last; ++t) result[order[t] - x] = rank;
    k = last + 1;
  }
}

// The fractiles of a vector's valid values at each fraction, interpolating between order
// statistics; a fraction outside [0, 1] or an empty sample gives missing.
void Fractiles(int opcode, EVALSTACKTYPE* args, int) {
  const WORKINGMATRIX a = WORKINGMATRIX::Of(EntryMatrix(args[0]));
  const WORKINGMATRIX f = WORKINGMATRIX::Of(EntryMatrix(args[1]));
  if (a.rows != 1 && a.cols != 1)
    error(msg::kWrongMatrixShape, a.rows, a.cols, NumericFnName(opcode), "VECTOR");
  const int64_t n = a.rows * a.cols, m = f.rows * f.cols;
  double* x = Elements(a);
  double* fractions = Elements(f);
  // Missing values are left out of the sample.
  int16_t* mask = NumericTemp<int16_t>(n);
  for (int64_t k = 0; k < n; ++k) mask[k] = MatrixMissing(x[k]) ? 0 : 1;
  RANGEINFO range;
  range.start = 0;
  range.end = n - 1;
  range.smpl = mask;
  double** work = NumericTemp<double*>(n);
  double* const result = NumericResult(args, kShapeVector, m, 1);
  for (int64_t k = 0; k < m; ++k) {
    const double p = fractions[k];
    result[k] = (n == 0 || MatrixMissing(p)) ? missing : QuickFractile(x, work, range, p);
  }
}

void Dimensions(int, EVALSTACKTYPE* args, int) {
  const MATRIX* m = EntryMatrix(args[0]);
  const int64_t rows = m->transposed != 0 ? m->columns : m->rows;
  const int64_t cols = m->transposed != 0 ? m->rows : m->columns;
  int64_t* d = IntegerVectorResult(args, 2);
  d[0] = rows;
  d[1] = cols;
}

// The positions (from 1) that put a vector in ascending order, missing values last.
void SortIndex(int opcode, EVALSTACKTYPE* args, int) {
  const WORKINGMATRIX a = WORKINGMATRIX::Of(EntryMatrix(args[0]));
  if (a.rows != 1 && a.cols != 1 && a.rows * a.cols != 0)
    error(msg::kWrongMatrixShape, a.rows, a.cols, NumericFnName(opcode), "VECTOR");
  const int64_t n = a.rows * a.cols;
  double* x = Elements(a);
  RANGEINFO range;
  range.start = 0;
  range.end = n - 1;
  long inSample = 0, valid = 0;
  double** order = n > 0 ? DataRank(x, range, TRUE, &inSample, &valid) : nullptr;
  int64_t* out = IntegerVectorResult(args, n);
  for (int64_t k = 0; k < n; ++k) out[k] = (order[k] - x) + 1;
}

// Ascending with missing values last; equal keys keep their order.
bool KeyLess(double a, double b) {
  const bool ma = MatrixMissing(a), mb = MatrixMissing(b);
  if (ma || mb) return !ma && mb;
  return a < b;
}

// The rows of A sorted by one column (%SORTC) or by several in turn (%SORTCL).
void SortRows(int opcode, EVALSTACKTYPE* args, int) {
  const WORKINGMATRIX a = WORKINGMATRIX::Of(EntryMatrix(args[0]));
  const int64_t rows = a.rows, cols = a.cols;
  std::vector<int64_t> keys;
  if (opcode == op::kSortC) {
    keys.push_back(args[1].integer);
  } else {
    const MATRIX* list = EntryMatrix(args[1]);
    if (list->elementType != kTypeInteger)
      error(msg::kRequiresMatrixKind, NumericFnName(opcode), "VECTOR[INTEGER]");
    const auto* p = static_cast<const int64_t*>(list->data);
    keys.assign(p, p + list->count);
  }
  for (int64_t c : keys)
    if (c < 1 || c > cols) error(msg::kIndexOutside, "Column", c, c, NumericFnName(opcode));
  double* x = Elements(a);
  std::vector<int64_t> order(static_cast<size_t>(rows));
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int64_t i, int64_t j) {
    for (int64_t c : keys) {
      const double u = x[i + (c - 1) * rows], v = x[j + (c - 1) * rows];
      if (KeyLess(u, v)) return true;
      if (KeyLess(v, u)) return false;
    }
    return false;
  });
  double* const result = NumericResult(args, kShapeRectangular, rows, cols);
  for (int64_t j = 0; j < cols; ++j)
    for (int64_t i = 0; i < rows; ++i) result[i + j * rows] = x[order[size_t(i)] + j * rows];
}

// Weighted fractiles: the smallest value whose cumulative weight reaches the fraction of
// the total weight. Missing values and non-positive weights are left out.
void WeightedFractiles(int opcode, EVALSTACKTYPE* args, int) {
  const WORKINGMATRIX a = WORKINGMATRIX::Of(EntryMatrix(args[0]));
  const WORKINGMATRIX f = WORKINGMATRIX::Of(EntryMatrix(args[1]));
  const WORKINGMATRIX w = WORKINGMATRIX::Of(EntryMatrix(args[2]));
  const int64_t n = a.rows * a.cols, m = f.rows * f.cols;
  if (w.rows * w.cols != n)
    error(msg::kMatricesDoNotConform, a.rows, a.cols, w.rows, w.cols, NumericFnName(opcode));
  double* x = Elements(a);
  double* weights = Elements(w);
  double* fractions = Elements(f);
  std::vector<int64_t> order;
  for (int64_t k = 0; k < n; ++k)
    if (!MatrixMissing(x[k]) && !MatrixMissing(weights[k]) && weights[k] > 0) order.push_back(k);
  std::stable_sort(order.begin(), order.end(), [&](int64_t i, int64_t j) { return x[i] < x[j]; });
  double total = 0;
  for (int64_t k : order) total += weights[k];
  double* const result = NumericResult(args, kShapeVector, m, 1);
  for (int64_t t = 0; t < m; ++t) {
    const double p = fractions[t];
    double value = missing;
    if (!order.empty() && p >= 0 && p <= 1) {
      double cumulative = 0;
      value = x[order.back()];
      for (int64_t k : order) {
        cumulative += weights[k];
        if (cumulative >= p * total * (1 - 1e-12)) {
          value = x[k];
          break;
        }
      }
    }
    result[t] = value;
  }
}

}  // namespace

// %BIN(x, breaks): how many of the ascending break points are at or below x, so values
// below the first are in bin 0 and values at or above the last in bin n; NA is in bin 0.
void BinOf(int, EVALSTACKTYPE* args, int) {
  const double x = args[0].real;
  const WORKINGMATRIX b = WORKINGMATRIX::Of(EntryMatrix(args[1]));
  const int64_t n = b.rows * b.cols;
  int64_t bin = 0;
  if (!IsMissing(x)) {
    for (int64_t k = 0; k < n; ++k) {
      const double edge = b.Get(b.rows == 1 ? 0 : k, b.rows == 1 ? k : 0);
      if (!IsMissing(edge) && edge <= x) bin = k + 1;
    }
  }
  SetInteger(args, bin);
}

// %SELSERIES(): the series chosen in the series window, n x 1; 0 x 0 without the window.
void SelectedSeries(int, EVALSTACKTYPE* args, int) {
  const ETYPECODE type = ttypes->Install(kShapeVector, kTypeInteger, 0);
  MATRIX* result = MATRIX::TempOf(type);
  std::vector<int64_t> rows;
  if (TheInterpreterWindows().SeriesListSelection(rows)) {
    result->Write(long(rows.size()), 1);
    if (!rows.empty()) std::memcpy(result->data, rows.data(), rows.size() * sizeof(int64_t));
  } else {
    result->Write(0, 0);
  }
  args[0].type = type;
  args[0].address = result;
}

BuiltinFamily MatrixStatisticsFamily() {
  static constexpr BuiltinRow rows[] = {
      {op::kBin, BinOf},
      {op::kSelseries, SelectedSeries},
      {op::kDims, Dimensions},
      {op::kIndex, SortIndex},
      {op::kSortC, SortRows},
      {op::kSortCL, SortRows},
      {op::kWFractiles, WeightedFractiles},
      {op::kSum, MatrixSummary},
      {op::kAvg, MatrixSummary},
      {op::kTrace, MatrixSummary},
      {op::kMaxValue, MatrixSummary},
      {op::kMaxIndex, MatrixSummary},
      {op::kMinValue, MatrixSummary},
      {op::kMinIndex, MatrixSummary},
      {op::kScalar, MatrixSummary},
      {op::kRows, MatrixSizes},
      {op::kCols, MatrixSizes},
      {op::kSize, MatrixSizes},
      {op::kSumC, SumsAlong},
      {op::kSumR, SumsAlong},
      {op::kSort, SortOrRank},
      {op::kRanks, SortOrRank},
      {op::kFractiles, Fractiles},
  };
  return rows;
}

}  // namespace zota
