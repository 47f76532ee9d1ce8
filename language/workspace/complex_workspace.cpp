// The complex workspace. The series are slices of one block, as ALLOCATE's are: one that
// grows past the block copies its values into storage of its own, which the next FREQUENCY
// releases with the series.
#include "language/workspace/complex_workspace.h"

#include <algorithm>
#include <cstdint>

#include "base/large_block.h"
#include "base/memhandle.h"
#include "base/memory.h"
#include "base/messages.h"
#include "language/code/interpreter_state.h"
#include "language/workspace/matrix.h"
#include "language/workspace/matrix_view.h"
#include "language/workspace/range.h"
#include "language/types/type_table.h"
#include "language/workspace/series.h"

namespace zota {

namespace {
constexpr int64_t kTableStep = 20;
}  // namespace

void FrequencyWorkspaceRelease() {
  SetStdMatrixOrig("%Z", 0, 0, nullptr);
  SERIES* held = FrequencySeriesBlock;
  SERIES_PERM* series = static_cast<SERIES_PERM*>(held);
  const int64_t count = FrequencySeriesCount;
  // Each destructor frees storage a series took of its own on growing past its slice.
  for (int64_t k = 0; k < count; ++k) series[k].~SERIES_PERM();
  if (series != nullptr) EMemoryManager::FreePerm(series);
  COMPLEX* block = FrequencyMemory;
  if (block != nullptr) EMemoryManager::FreePerm(block);
  EMemoryHandle* table = complexSeries;
  delete table;
  complexSeries = nullptr;
  FrequencyMemory = nullptr;
  FrequencySeriesBlock = nullptr;
  FrequencySeriesCount = 0;
  CStandardEnd = 0;
}

void FrequencyWorkspaceCreate(int64_t number, int64_t length) {
  // Checked before anything is released: the table must never point at freed storage.
  if (number < 0) error(msg::kInvalidValue, "number", double(number), ">=0");
  if (length < 1) error(msg::kInvalidValue, "length", double(length), ">0");
  if (number > 0 && length > INT64_MAX / 16 / number) {
    error(msg::kNoMemory, double(number) * double(length) * 16.0);
  }
  FrequencyWorkspaceRelease();
  complexSeries = EMemoryHandle::Create(sizeof(SERIES*), kPermanent, kTableStep);
  complexSeries->growthStep = kTableStep;
  CStandardEnd = length;
  if (number == 0) return;

  auto* block = static_cast<COMPLEX*>(EMemoryManager::AllocPerm(uint64_t(number * length), sizeof(COMPLEX)));
  if (block == nullptr) error(msg::kNoMemory, double(number) * double(length) * 16.0);
  // A periodogram's workspace is tens of megabytes, filled here: in small pages the faults
  // cost several times the filling.
  PreferLargePages(block, size_t(number * length) * sizeof(COMPLEX));
  std::fill(block, block + number * length, COMPLEX{0.0, 0.0});
  FrequencyMemory = block;
  SERIES* first = nullptr;
  SERIES::GenerateHandles(long(number), kTypeComplex, &first);
  SERIES_PERM* series = static_cast<SERIES_PERM*>(first);
  FrequencySeriesBlock = first;
  FrequencySeriesCount = number;
  const VIEWKEY key = ViewKeyIssue();
  for (int64_t k = 0; k < number; ++k) {
    SERIES& s = series[k];
    s.storageStart = 1;
    s.storageEnd = length;
    s.definedStart = s.definedEnd = 0;
    // Entry 1 is the run's first value; entry 0 lies just before it.
    s.storageData = reinterpret_cast<char*>(reinterpret_cast<uintptr_t>(block + k * length) - sizeof(COMPLEX));
    s.block = nullptr;  // a slice: not the series' to free or reallocate in place
    s.viewKey = key;
  }
  SetStdMatrixOrig("%Z", long(length), long(number), block, key);
}

COMPLEX* CSeriesWriting(SERIES* series, int64_t start, int64_t end) {
  RANGE range(start, end);
  return reinterpret_cast<COMPLEX*>(SERIES::WriteCheck(series, range));
}

COMPLEX* CSeriesUsing(SERIES* series, int64_t start, int64_t end) {
  RANGE range(start, end);
  SERIES::ExtendRange(series, range, "Using");
  return reinterpret_cast<COMPLEX*>(series->Data());
}

int64_t CSeriesDefaultEnd() { return CStandardEnd; }

}  // namespace zota
