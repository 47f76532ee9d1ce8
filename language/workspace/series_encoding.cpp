// Attaching and releasing the encodings of series made by ENCODE.
#include "language/workspace/series_encoding.h"

#include <cstring>

#include "base/memory.h"
#include "base/messages.h"

namespace zota {

// Keeps a series' encoding in one permanent block: the record, then count VARLAG entries, then
// count doubles. Attaching first releases the encoding the series had, then copies both arrays in,
// so the caller keeps its own.
void SeriesEncodingAttach(SERIES* series, const VARLAG* table, const double* weights,
                          int64_t count, bool created) {
  SeriesEncodingRelease(series);
  const uint64_t bytes = sizeof(SERIESENCODING) + uint64_t(count) * (sizeof(VARLAG) + sizeof(double));
  void* block = EMemoryManager::AllocPerm(1, bytes);
  if (block == nullptr) error(msg::kNoMemory, double(bytes));
  auto* record = ::new (block) SERIESENCODING();
  record->table = reinterpret_cast<VARLAG*>(record + 1);
  record->weights = reinterpret_cast<double*>(record->table + count);
  record->count = count;
  record->created = created ? 1 : 0;
  if (count > 0) {
    std::memcpy(record->table, table, size_t(count) * sizeof(VARLAG));
    std::memcpy(record->weights, weights, size_t(count) * sizeof(double));
  }
  series->encoding = record;
}

void SeriesEncodingRelease(SERIES* series) {
  if (series == nullptr || series->encoding == nullptr) return;
  // The copied arrays lie in the record's own block, so this one call frees them too; clearing the
  // pointer makes a second release do nothing.
  EMemoryManager::FreePerm(series->encoding);
  series->encoding = nullptr;
}

}  // namespace zota
