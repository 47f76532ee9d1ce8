// Marks of selected items: the clock and the shared pick counter.
#include "gui/views/selection/list_mark.h"

#include <atomic>
#include <chrono>

namespace zota {

namespace {

// The pick order of every mark in the program; never reset. Atomic because worker threads
// may build lists while the GUI thread marks them.
std::atomic<int64_t> listMarkSequence{0};

}  // namespace

void MarkItem(ELISTMARK& mark, bool restamp) {
  if (IsMarked(mark) && !restamp) return;
  mark.flags |= ELISTMARK::kSelected;
  mark.time = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
  mark.sequence = listMarkSequence.fetch_add(1);
}

}  // namespace zota
