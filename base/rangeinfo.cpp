// SMPL lists: packing a sample mask into the runs of skipped entries it holds, so that
// the workspace sample outlives the temporary mask, and unpacking it over any range.
#include "base/rangeinfo.h"

#include <algorithm>
#include <cstdint>

#include "base/memory.h"
#include "base/messages.h"

namespace zota {

namespace {

// Walks the mask once, handing each list value to emit; the same walk counts the list
// and then fills it, so the permanent block has exactly the list's length.
template <typename Emit>
void WalkRuns(const RANGEINFO& range, Emit emit) {
  bool previousIn = true;
  int64_t runFirst = 0;
  for (int64_t t = range.start; t <= range.end; ++t) {
    const bool in = range.smpl[t] != 0;
    if (previousIn && !in) {
      // 0 ends a list and a negative value closes a run: neither can name a skipped entry.
      if (t <= 0) error(msg::kRangeNotUsable, long(range.start));
      emit(t);
      runFirst = t;
    } else if (!previousIn && in && runFirst < t - 1) {
      emit(-(t - 1));
    }
    previousIn = in;
  }
  if (!previousIn && runFirst < range.end) emit(-range.end);
}

}  // namespace

long* RANGEINFO::SMPLCompress() const {
  if (smpl == nullptr) return nullptr;
  int64_t count = 0;
  WalkRuns(*this, [&count](int64_t) { ++count; });
  long* list = static_cast<long*>(EMemoryManager::AllocPerm(uint64_t(count + 1), sizeof(long)));
  int64_t i = 0;
  WalkRuns(*this, [list, &i](int64_t value) { list[i++] = long(value); });
  list[count] = 0;
  return list;
}

void RANGEINFO::SMPLExpand(const long* list) {
  if (list == nullptr) {
    smpl = nullptr;
    return;
  }
  if (end < start) error(msg::kRangeNotUsable, long(start));
  const int64_t n = end - start + 1;
  int16_t* flags = static_cast<int16_t*>(EMemoryManager::AllocTemp(uint64_t(n), sizeof(int16_t)));
  std::fill(flags, flags + n, int16_t(1));
  smpl = flags - start;
  int64_t runFirst = start - 1;
  for (; *list != 0; ++list) {
    const int64_t v = *list;
    if (v > 0) {
      if (v >= start && v <= end) smpl[v] = 0;
      runFirst = v;
    } else {
      const int64_t last = v == INT64_MIN ? end : std::min<int64_t>(-v, end);
      for (int64_t t = std::max(runFirst + 1, start); t <= last; ++t) smpl[t] = 0;
    }
  }
}

}  // namespace zota
