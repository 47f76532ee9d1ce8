// ALLOCATE and SCRATCH: the instructions that lay out the storage of many series in one
// block (ALLOCATE also sets the default series length and pre-lays out equation storage),
// with a matrix that shows the whole block.
//
// The series made here are slices of the shared block: they own no storage (their block
// field is null), so growing one copies its values into storage of its own and leaves the
// block alone, and the matrix that shows the block goes stale instead of showing values
// the series no longer uses.
#include "instructions/data/allocate_instructions.h"

#include <algorithm>
#include <cstring>

#include "base/dateinfo.h"
#include "base/memory.h"
#include "base/messages.h"
#include "language/frontend/handler_args.h"
#include "language/workspace/cross_moment.h"
#include "language/workspace/equation.h"
#include "language/tables/option_slots.h"
#include "language/workspace/matrix.h"
#include "language/workspace/range.h"
#include "language/workspace/series.h"
#include "language/workspace/series_generate.h"
#include "language/types/type_table.h"

namespace zota {

namespace {
constexpr int64_t kLongAnnual = 1800;

// SCRATCH's option.
enum { kOptionMAT = kScratchOptMat };

// count doubles of permanent storage, every value missing.
double* MissingBlock(int64_t count) {
  if (count < 1 || count > INT64_MAX / int64_t(sizeof(double))) {
    error(msg::kNoMemory, double(count) * double(sizeof(double)));
  }
  double* block = static_cast<double*>(EMemoryManager::AllocPerm(uint64_t(count), sizeof(double)));
  if (block == nullptr) error(msg::kNoMemory, double(count) * double(sizeof(double)));
  std::fill(block, block + count, missing);
  return block;
}

// Makes count numbered REAL series whose storage is start..end, the k-th the k-th slice of a
// new block (values missing, nothing written yet). Returns the block and the first number.
double* SliceSeries(int64_t count, int64_t start, int64_t end, VIEWKEY key, int64_t* first) {
  SERIES* made = nullptr;
  *first = SERIES::GenerateHandles(long(count), kTypeReal, &made);
  if (count <= 0) return nullptr;
  const int64_t length = end - start + 1;
  if (length > INT64_MAX / count) error(msg::kNoMemory, double(count) * double(length) * 8.0);
  double* block = MissingBlock(count * length);
  SERIES_PERM* series = static_cast<SERIES_PERM*>(made);
  for (int64_t k = 0; k < count; ++k) {
    SERIES& s = series[k];
    s.storageStart = start;
    s.storageEnd = end;
    s.definedStart = s.definedEnd = 0;
    // Entry start is the slice's first value; entry 0 lies outside the block.
    s.storageData = reinterpret_cast<char*>(reinterpret_cast<uintptr_t>(block + k * length) -
                                     uint64_t(start) * sizeof(double));
    s.block = nullptr;  // a slice: not the series' to free or reallocate in place
    s.viewKey = key;
  }
  return block;
}

bool IsAnnualCalendar() {
  return BaseDate().dateClass == kCalendarPerYear && BaseDate().periods == 1 &&
         BaseDate().panelForm == kPanelNone;
}

void AllocateEquationStorage(int64_t equations, int64_t maxvar) {
  if (equations == 0) {
    SetStdMatrixOrig("%COEFF", 0, 0, nullptr);
    return;
  }
  if (maxvar > INT64_MAX / 16 / equations)
    error(msg::kNoMemory, double(equations) * double(maxvar) * 16.0);
  double* coefficients = MissingBlock(equations * maxvar);
  // Regressor slots {series, lag} of 16 bytes each, cleared.
  void* regressors = EMemoryManager::AllocPerm(uint64_t(equations * maxvar), 16);
  if (regressors == nullptr) error(msg::kNoMemory, double(equations) * double(maxvar) * 16.0);
  std::memset(regressors, 0, size_t(equations * maxvar * 16));
  // Equations 1..equations take their slices of the two blocks, maxvar slots each.
  EQUATION::GenerateHandles(equations);
  static_assert(sizeof(VARLAG) == 16);
  auto* slots = static_cast<VARLAG*>(regressors);
  for (int64_t k = 0; k < equations; ++k) {
    EQUATION::GetHandle(k + 1)->ShareStorage(slots + k * maxvar, coefficients + k * maxvar, maxvar);
  }
  SetStdMatrixOrig("%COEFF", long(maxvar), long(equations), coefficients);
}

}  // namespace

void AllocateInstruction() {
  int64_t number = 0;
  int64_t length = 0;
  if (ParamCount() == 1) {
    length = ParamInteger(1, 0);
  } else {
    number = ParamInteger(1, 0);
    length = ParamInteger(2, 0);
  }
  const int64_t equations = ParamInteger(3, 0);
  const int64_t maxvar = ParamInteger(4, 0);
  // Every value is checked before anything is made, so a refused ALLOCATE leaves the
  // workspace as it was.
  if (number < 0) ArgumentOutOfRange("number", double(number), ">=0");
  if (length < 1) ArgumentOutOfRange("length", double(length), ">0");
  if (equations < 0) ArgumentOutOfRange("equations", double(equations), ">=0");
  if (equations != 0 && maxvar < 1) ArgumentOutOfRange("maxvar", double(maxvar), ">0");
  if (length >= kLongAnnual && IsAnnualCalendar()) warn(msg::kAnnualLengthVeryLong, length);

  const VIEWKEY key = number > 0 ? ViewKeyIssue() : VIEWKEY{};
  int64_t first = 0;
  double* block = SliceSeries(number, 1, length, key, &first);
  StandardEndSet(length);
  if (number > 0) {
    SetStdMatrixOrig("%X", long(length), long(number), block, key);
  } else {
    SetStdMatrixOrig("%X", 0, 0, nullptr);
  }
  AllocateEquationStorage(equations, maxvar);
  // The sizes the saved last regression's blocks and the cross-moment blocks are made at.
  SetRegressionSizeBase(OptionInteger(kAllocateOptReg));
  CMoment.UserSize = OptionInteger(kAllocateOptCmo);
}

void ScratchInstruction() {
  const int64_t count = ParamInteger(1, 0);
  int64_t start = ParamInteger(2, kEntryNotGiven);
  int64_t end = ParamInteger(3, kEntryNotGiven);
  if (start == kEntryNotGiven) start = Held(GlobalSMPL).start != kEntryNotGiven ? Held(GlobalSMPL).start : 1;
  if (end == kEntryNotGiven) end = Held(GlobalSMPL).end != kEntryNotGiven ? Held(GlobalSMPL).end : StandardEnd;
  if (end == kEntryNotGiven) error(msg::kRangeHasNoEnd);
  // A block of a negative length cannot be laid out.
  if (end < start) error(msg::kRangeNotUsable, start, end);
  if (StandardEnd == kEntryNotGiven) StandardEnd = end;

  const VIEWKEY key = count > 0 ? ViewKeyIssue() : VIEWKEY{};
  int64_t first = 0;
  double* block = SliceSeries(count, start, end, key, &first);
  if (int64_t* offset = ParamObject<int64_t>(4)) *offset = first - 1;
  MATRIX* matrix = OptionGiven(kOptionMAT) ? OptionObject<MATRIX>(kOptionMAT) : nullptr;
  if (matrix == nullptr) return;
  MATRIX::Check(matrix);
  long rows = long(end - start + 1);
  long columns = long(count);
  if (matrix->shape == kShapeVector && start == end) {
    rows = long(count);
    columns = 1;
  }
  matrix->SetView(rows, columns, block, key);
}

}  // namespace zota
