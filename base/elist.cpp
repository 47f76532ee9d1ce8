// The item list: storage in whole blocks of locked memory, the selected-item walk, and
// the moves that gather the selected items into one run.
#include "base/elist.h"

#include <algorithm>
#include <cstring>

#include "base/memory.h"
#include "base/messages.h"

namespace zota {

const ELISTINFO ELISTINFO::ZERO{};

namespace {

long RoundUp(long n) { return n <= 0 ? 0 : (n + EList::kBlock - 1) / EList::kBlock * EList::kBlock; }

}  // namespace

EList::EList(long n) {
  count = n > 0 ? n : 0;
  if (n > 0) {
    SizeCheck(n, FALSE);
    if (capacity < count) count = 0;  // no storage: an empty list, never a broken one
  }
  SetSimpleInfo();
}

EList::~EList() {
  if (items) EMemoryManager::FreePerm(items);
}

void EList::SizeCheck(long n, LOGICAL keep) {
  const long wanted = RoundUp(n);
  if (wanted > capacity) {
    auto* block = static_cast<ELISTITEM*>(EMemoryManager::AllocLocked(wanted, sizeof(ELISTITEM)));
    // Refused storage leaves the old block in place: nothing is lost, and the callers
    // here compare the capacity before writing.
    if (!block) return;
    std::fill(block, block + wanted, ELISTITEM{});
    if (keep && items) std::memcpy(block, items, size_t(std::min<long>(capacity, n)) * sizeof(ELISTITEM));
    if (items) EMemoryManager::FreePerm(items);
    items = block;
    capacity = wanted;
  }
  if (!items) return;
  if (!keep) selectedCount = 0;
  for (long i = keep ? std::max<long>(count, 0) : 0; i < capacity; ++i) items[i].mark.flags = 0;
}

void EList::SetSimpleInfo() {
  if (count > capacity) SizeCheck(count, TRUE);
  if (count > capacity) count = capacity;
  for (long i = 0; i < count; ++i) items[i].info = ELISTINFO(i);
  for (long i = count; i < capacity; ++i) items[i].mark.flags = 0;
}

ELISTINFO EList::GetItemInfo(long index) const {
  if (!items || index < 0 || index >= count) OurBad("elist", __LINE__);
  return items[index].info;
}

long EList::ChangedAppearance(long index) {
  if (!items || index < 0 || index >= count) return 0;
  switch (items[index].mark.flags & 3) {
    case ELISTMARK::kSelected:
      return 1;
    case ELISTMARK::kKept:
      return 2;
    default:
      return 0;
  }
}

long EList::Find(ELISTINFO info) const {
  for (long i = 0; i < count; ++i)
    if (GetItemInfo(i) == info) return i;
  return -1;
}

LOGICAL EList::AddOne(ELISTINFO info, LOGICAL allowDuplicate) {
  if (!allowDuplicate && Find(info) >= 0) return FALSE;
  if (count >= capacity) SizeCheck(count + 1, TRUE);
  if (count >= capacity) return FALSE;
  items[count].info = info;
  items[count].mark = ELISTMARK{};
  ++count;
  return TRUE;
}

LOGICAL EList::RemoveOne(ELISTINFO info) {
  const long i = Find(info);
  if (i < 0) return FALSE;
  if (i == currentItem) currentItem = i - 1;
  std::memmove(items + i, items + i + 1, size_t(count - i - 1) * sizeof(ELISTITEM));
  --count;
  return TRUE;
}

LOGICAL EList::ShiftUp() {
  currentItem = -1;
  if (selectedCount == 0 || count == 0 || !items || Selected(0)) return FALSE;
  long first = 0;
  while (first < count && !Selected(first)) ++first;
  if (first == count) return FALSE;
  // Each selected item in turn slides up to just below the run gathered so far; the
  // unselected items it passes keep their order.
  long slot = first - 1;
  for (long a = first; a < count; ++a) {
    if (!Selected(a)) continue;
    if (a != slot) std::rotate(items + slot, items + a, items + a + 1);
    ++slot;
  }
  return TRUE;
}

LOGICAL EList::ShiftDown() {
  currentItem = -1;
  if (selectedCount == 0 || count == 0 || !items || Selected(count - 1)) return FALSE;
  long last = count - 1;
  while (last >= 0 && !Selected(last)) --last;
  if (last < 0) return FALSE;
  long slot = last + 1;
  for (long a = last; a >= 0; --a) {
    if (!Selected(a)) continue;
    if (a != slot) std::rotate(items + a, items + a + 1, items + slot + 1);
    --slot;
  }
  return TRUE;
}

long EList::FindChoiceInitialize() {
  currentItem = -1;
  return long(selectedCount);
}

long EList::FindNextIndex() {
  for (long i = std::max<long>(currentItem + 1, 0); items && i < count; ++i) {
    if (Selected(i)) {
      currentItem = i;
      return i;
    }
  }
  return -1;
}

ELISTINFO EList::FindNextInfo() {
  const long i = FindNextIndex();
  if (i < 0) OurBad("elist", __LINE__);
  return GetItemInfo(i);
}

}  // namespace zota
