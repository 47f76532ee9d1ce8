// The user-menu slots.
#include "instructions/dialogs/user_menus.h"

#include "instructions/transforms/transform_support.h"
#include "language/code/interpreter_state.h"
#include "language/frontend/handler_args.h"

namespace zota {

int UserMenuSlots::Define(int64_t id) {
  int chosen = -1;
  for (int k = 0; k < kSlots && chosen < 0; ++k) {
    if (slots_[k].used && slots_[k].id == id) chosen = k;
  }
  for (int k = 0; k < kSlots && chosen < 0; ++k) {
    if (!slots_[k].used) chosen = k;
  }
  if (chosen < 0) ArgumentOutOfRange("user menus", kSlots + 1, "<=8");
  // A redefined ID loses its old items: the whole slot is replaced, so its count starts again at
  // 0.
  slots_[chosen] = Slot{true, id, 0, {}};
  current_ = chosen;
  return chosen;
}

int64_t UserMenuSlots::AddItem(int64_t id) {
  if (current_ < 0 || !slots_[current_].used) ArgumentMissing("USERMENU", "ACT=DEF");
  Slot& slot = slots_[current_];
  if (slot.count >= kItems) ArgumentOutOfRange("user menu items", kItems + 1, "<=30");
  slot.items[slot.count] = id;
  // The tag uses the count before it is raised: the fourth item of slot 2 gets 30001 + 200 + 3 =
  // 30204. A step of 100 against at most 30 items keeps the slots' tags apart.
  return kFirstTag + int64_t(kSlotStep) * current_ + slot.count++;
}

int64_t UserMenuSlots::TagOf(int64_t id) const {
  for (int k = 0; k < kSlots; ++k) {
    if (!slots_[k].used) continue;
    for (int j = 0; j < slots_[k].count; ++j) {
      if (slots_[k].items[j] == id) return kFirstTag + int64_t(kSlotStep) * k + j;
    }
  }
  return 0;
}

int64_t UserMenuSlots::IdOfTag(int64_t tag) const {
  if (tag < kFirstTag) return -1;
  // The inverse of AddItem's sum: 30204 leaves 203, which is slot 2, position 3.
  const int64_t k = (tag - kFirstTag) / kSlotStep, j = (tag - kFirstTag) % kSlotStep;
  // A position at or past the count belongs to no item, even in a used slot.
  if (k >= kSlots || !slots_[k].used || j >= slots_[k].count) return -1;
  return slots_[k].items[j];
}

int UserMenuSlots::Remove(int64_t id) {
  int freed = 0;
  for (Slot& slot : slots_) {
    if (!slot.used || (id != 0 && slot.id != id)) continue;
    slot = Slot{};
    ++freed;
  }
  // When the current menu itself was freed, AddItem refuses new items until Define picks a slot
  // again.
  if (current_ >= 0 && !slots_[current_].used) current_ = -1;
  return freed;
}

int UserMenuSlots::InUse() const {
  int n = 0;
  for (const Slot& slot : slots_) n += slot.used ? 1 : 0;
  return n;
}

UserMenuSlots& TheUserMenus() {
  thread_local UserMenuSlots menus;
  return menus;
}

std::string MenuTitle(const char* text) {
  std::string out;
  for (const char* p = text != nullptr ? text : ""; *p != '\0'; ++p) {
    if (*p != '&') out += *p;
  }
  return out;
}

void UserMenuWait() { ++execSuspendedLevel; }

void UserMenuChosen(int64_t tag) {
  // The wait ends even when the tag names no item; the test keeps the level from falling below 0.
  if (execSuspendedLevel > 0) --execSuspendedLevel;
  const int64_t id = TheUserMenus().IdOfTag(tag);
  if (id >= 0) SetReserved("%MENUCHOICE", double(id));
}

}  // namespace zota
