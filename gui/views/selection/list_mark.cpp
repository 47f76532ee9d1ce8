// Marks of selected items: the clock and the shared pick counter.
#include "gui/views/selection/list_mark.h"

#include <chrono>

namespace zota {

std::atomic<int64_t> gListMarkSequence{0};

void MarkItem(ELISTMARK& mark, bool restamp) {
  if (IsMarked(mark) && !restamp) return;
  mark.flags |= ELISTMARK::kSelected;
  mark.time = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
  mark.sequence = gListMarkSequence.fetch_add(1);
}

}  // namespace zota
