// Arrays that show series: a series seen as a vector over the span of its values, and the
// addresses of an array's elements for filling arrays of series element by element.
#include <algorithm>
#include <cstring>

#include "base/memory.h"
#include "base/messages.h"
#include "language/workspace/matrix.h"
#include "language/workspace/range.h"
#include "language/workspace/series.h"
#include "language/workspace/series_generate.h"
#include "language/workspace/series_walk.h"
#include "language/types/type_table.h"
#include "language/workspace/variable_factory.h"

namespace zota {

MATRIX* SeriesToVector(SERIES* series) {
  MATRIX* vector = static_cast<MATRIX*>(Datum(kTypeVectorReal, kTemporary));
  if (series != nullptr) std::memcpy(vector->name, series->name, sizeof vector->name);
  RANGE range(kEntryNotGiven, kEntryNotGiven);
  range.open = 1;
  range.RefineFromSeriesLag(series, 0);
  if (range.IsEmpty()) error(msg::kNoUsableEntries);
  SERIES::ExtendRange(series, range, "Using");
  // A view under the series' key: when the series' storage moves or is freed the vector is
  // emptied instead of showing released memory. The vector stays a temporary object.
  vector->SetView(long(range.end - range.start + 1), 1,
                  series->Data() + range.start * series->elementSize, series->StorageKey());
  return vector;
}

void** MatrixSeriesHandles(MATRIX* array, long rows, long columns) {
  if (array == nullptr) return nullptr;
  char* data = static_cast<char*>(array->Write(rows, columns));
  const int64_t count = array->count;
  const uint64_t slots = uint64_t(std::max<int64_t>(count, 1));
  void** addresses = static_cast<void**>(EMemoryManager::AllocTemp(slots, sizeof(void*)));
  if (addresses == nullptr) error(msg::kNoMemory, double(count) * double(sizeof(void*)));
  for (int64_t i = 0; i < count; ++i) addresses[i] = data + i * array->elementSize;
  return addresses;
}

}  // namespace zota
