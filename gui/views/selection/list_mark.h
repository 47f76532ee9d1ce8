// Marking items selected: the per-item mark of lists and scattered grid selections, stamped
// with the time and the program's one running sequence, so owners can sort by pick order.
#pragma once

#include <cstdint>

#include "base/elist.h"

namespace zota {

// Sets the selected bit and stamps the program's next pick number; a mark already set keeps its stamp and number unless restamp.
void MarkItem(ELISTMARK& mark, bool restamp = false);
inline void UnmarkItem(ELISTMARK& mark) { mark.flags &= uint8_t(~ELISTMARK::kSelected); }
inline bool IsMarked(const ELISTMARK& mark) { return (mark.flags & ELISTMARK::kSelected) != 0; }
// Remembers the state for the next MarkAppearance.
inline void SaveMark(ELISTMARK& mark) { mark.flags = IsMarked(mark) ? 3 : 0; }
// 1 selected since the save, 2 unselected since, 0 unchanged.
inline short MarkAppearance(const ELISTMARK& mark) {
  int state = mark.flags & 3;
  return state == 1 ? 1 : state == 2 ? 2 : 0;
}

}  // namespace zota
