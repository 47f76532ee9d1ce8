// The DLM suppliers: a formula's value at an entry, checked against its shape and copied
// into the input's own buffer (columns first, symmetric ones packed by rows), so the engine
// never holds an array the evaluator may free.
#include "instructions/statespace/dlm_inputs.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "base/fmt.h"
#include "base/memory.h"
#include "base/messages.h"
#include "estimators/work_arrays.h"
#include "functions/matrix/matrix_ops.h"
#include "language/code/interpreter_state.h"
#include "language/code/rpn_code.h"
#include "language/eval/evaluator.h"
#include "language/eval/formula_kernel.h"
#include "language/types/type_table.h"
#include "language/workspace/matrix.h"
#include "language/workspace/series.h"

namespace zota {

namespace {

// The evaluator frees a formula's temporaries with the level it runs in; the value is
// copied out before the level goes.
class TempLevel {
 public:
  explicit TempLevel(bool push = true) : pushed_(push) {
    if (pushed_) EMemoryManager::PushTemp(0);
  }
  ~TempLevel() {
    if (pushed_) EMemoryManager::PopTemp();
  }
  TempLevel(const TempLevel&) = delete;
  TempLevel& operator=(const TempLevel&) = delete;

 private:
  bool pushed_;
};


// The formula's value at t as an array view (615: no array; 601: no storage).
WORKINGMATRIX ArrayAt(int64_t* code, long t) {
  evaltime = t;
  code[kRpnMode] = kRpnModePlain;
  const ETYPECODE type = evaluateRPN(code);
  const ETYPECODE kind = type > 0 ? ttypes->Kind(type) : 0;
  if (type <= 0 || type == kTypeInteger || type == kTypeReal || kind < 1 || kind > 5) error(msg::kArrayUnusable);
  auto* m = MATRIX::Check(static_cast<MATRIX*>(evalState.eStack->address));
  if (m->data == nullptr) error(msg::kArrayNotDimensioned, m->name);
  return WORKINGMATRIX::Of(m);
}

// Copies the value into the input's buffer in its layout; false when a value is missing
// (unless missing values are kept).
bool CopyValue(const WORKINGMATRIX& a, DLMARRAYSPEC& s, bool transpose) {
  bool ok = true;
  auto get = [&](long i, long j) { return transpose ? a.Get(j, i) : a.Get(i, j); };
  if (s.shape == kShapePackedSym) {
    for (long i = 0; i < s.rows; ++i)
      for (long j = 0; j <= i; ++j) {
        const double v = get(i, j);
        s.buffer[PackedIndex(i, j)] = v;
        ok = ok && !IsMissing(v);
      }
  } else {
    for (long j = 0; j < s.columns; ++j)
      for (long i = 0; i < s.rows; ++i) {
        const double v = get(i, j);
        s.buffer[i + j * s.rows] = v;
        ok = ok && !IsMissing(v);
      }
  }
  return ok || s.keepMissing;
}

[[noreturn]] void WrongShape(const DLMARRAYSPEC& s, long rows, long columns, long t) {
  char what[64], needs[48];
  std::snprintf(what, sizeof what, "DLM-%s at time=%ld", s.label, t);
  std::snprintf(needs, sizeof needs, "%ld x %ld", s.rows, s.columns);
  error(msg::kWrongMatrixShape, rows, columns, what, needs);
}

// The column's value at t, the column made anew for each evaluation.
double* ColumnAt(long t, DLMARRAYSPEC& s) {
  if (s.generation == nullptr || s.filled != *s.generation) {
    double* byEntry = s.column - s.first;
    s.kernel->Run(s.first, s.last, byEntry);
    if (s.complete != nullptr)
      *s.complete = std::none_of(s.column, s.column + (s.last - s.first + 1), [](double v) { return IsMissing(v); });
    if (s.generation != nullptr) s.filled = *s.generation;
  }
  return s.column + (t - s.first);
}

double* Supply(long t, DLMARRAYSPEC& s) {
  if (s.kernel != nullptr && t >= s.first && t <= s.last) return ColumnAt(t, s);
  // A formula that does not read the entry has one value per evaluation.
  if (!s.perEntry && s.generation != nullptr && s.filled == *s.generation)
    return s.available ? s.buffer : nullptr;
  TempLevel level(s.ownLevel);
  const WORKINGMATRIX a = ArrayAt(s.code, t);
  const long rows = long(a.rows), columns = long(a.cols);
  bool transpose = false;
  if (rows != s.rows || columns != s.columns) {
    // A row where a column is wanted is taken as that column.
    if (s.columns == 1 && rows == 1 && columns == s.rows) transpose = true;
    else WrongShape(s, rows, columns, t);
  }
  s.available = CopyValue(a, s, transpose);
  if (s.generation != nullptr) s.filled = *s.generation;
  return s.available ? s.buffer : nullptr;
}

}  // namespace

DLMDetailScope::DLMDetailScope(const char* label) { PushDetail(DLMOptionDetail, const_cast<char*>(label)); }
DLMDetailScope::~DLMDetailScope() { PopDetail(); }

void DLMOptionDetail(void* label) { fmtOutput("Error was evaluating option %s\n", static_cast<const char*>(label)); }

DLMValueShape DLMEvaluateShape(int64_t* code, long t, const char* label) {
  DLMDetailScope detail(label);
  TempLevel level;
  const WORKINGMATRIX a = ArrayAt(code, t);
  return {long(a.rows), long(a.cols)};
}

void DLMInputLayout(DLMARRAYSPEC& input, long rows, long columns, DLMShape shape) {
  input.rows = rows;
  input.columns = columns;
  input.shape = shape;
  input.buffer = TempDoubles(shape == kShapePackedSym ? PackedSize(rows) : rows * columns);
  input.perEntry = input.code == nullptr || input.code[kRpnCurrentEntry] != 0;
  input.filled = ~uint64_t(0);
}

bool DLMColumnInput(DLMARRAYSPEC& input, FORMULAKERNEL& kernel, long first, long last) {
  // The value of one observable is the REAL formula converted to an array as the last cell;
  // the kernel takes the formula without that cell.
  const int64_t* code = input.code;
  if (code == nullptr || input.rows != 1 || input.columns != 1 || last < first) return false;
  const int64_t end = code[kRpnEndCell];
  if (end <= kRpnFirstCell || RpnOpcode(code[end - 1]) != kCvRealToMatrix) return false;
  auto* real = static_cast<int64_t*>(EMemoryManager::AllocTemp(uint64_t(end), sizeof(int64_t)));
  if (real == nullptr) error(msg::kNoMemory, double(end) * 8.0);
  std::copy(code, code + end, real);
  real[kRpnLength] = end;
  real[kRpnEndCell] = end - 1;
  real[end - 1] = kOpEnd;
  if (!UseFormulaKernel(kernel, real)) return false;
  input.kernel = &kernel;
  input.first = first;
  input.last = last;
  input.column = TempDoubles(last - first + 1);
  input.filled = ~uint64_t(0);
  return true;
}

double* DPFRMLofArrays(long t, void* input) { return Supply(t, *static_cast<DLMARRAYSPEC*>(input)); }

double* DPFRMLofY(long t, void* input) {
  auto& s = *static_cast<DLMARRAYSPEC*>(input);
  s.keepMissing = true;
  return Supply(t, s);
}

double* DPFRMLofReal(long t, void* input) {
  auto& s = *static_cast<DLMARRAYSPEC*>(input);
  TempLevel level(s.ownLevel);
  evaltime = t;
  s.code[kRpnMode] = kRpnModePlain;
  const ETYPECODE type = evaluateRPN(s.code);
  const EVALSTACKTYPE* r = evalState.eStack;
  s.buffer[0] = type == kTypeInteger ? double(r->integer) : type == kTypeReal ? r->real : missing;
  return s.buffer;
}

bool DPSettleFRML(void* input, DPACCESS* access) {
  const auto& s = *static_cast<const DLMARRAYSPEC*>(input);
  if (s.generation == nullptr || s.filled != *s.generation) return false;
  if (s.kernel != nullptr) {
    // The column: Supply's road within it, the formula's beyond.
    access->base = s.column;
    access->first = s.first, access->last = s.last, access->stride = 1;
    return true;
  }
  if (s.perEntry) return false;
  access->base = s.available ? s.buffer : nullptr;
  // Every entry of a range (entries start at 1), no product that could overflow.
  access->first = 0, access->last = LONG_MAX, access->stride = 0;
  return true;
}

bool DPSettleSeriesOfArrays(void* output, DPACCESS* access) {
  const auto& s = *static_cast<const DLMSERIESSPEC*>(output);
  if (s.values == nullptr) return false;
  access->base = s.values;
  access->first = s.first, access->last = s.last, access->stride = s.stride;
  return true;
}

double* DPSeriesOfArrays(long t, void* input) {
  auto& s = *static_cast<DLMSERIESSPEC*>(input);
  if (s.values != nullptr && t >= s.first && t <= s.last) return s.values + (t - s.first) * s.stride;
  if (s.series == nullptr) error(msg::kArrayUnusable);
  auto* element = static_cast<MATRIX*>(s.series->Reference(t));
  if (element == nullptr) return nullptr;
  return static_cast<double*>(element->Write(s.rows, s.columns));
}

}  // namespace zota
