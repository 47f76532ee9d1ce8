// The user menus a program puts in the menu bar (USERMENU): eight slots of at most thirty
// items, each item known to the menu bar by its tag 30001 + 100 x slot + position and to the
// program by the ID it gave. Kept on the interpreter's thread; the windows show them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace zota {

class UserMenuSlots {
 public:
  static constexpr int kSlots = 8;
  static constexpr int kItems = 30;
  static constexpr int64_t kFirstTag = 30001;
  static constexpr int kSlotStep = 100;
  static constexpr int kFirstBarTag = 5006;  // the menu-bar item of slot k: 5006 + k

  // Defines a menu: the slot already holding the ID, else the first free one, which becomes
  // current. Error 1502 when all eight hold other menus.
  int Define(int64_t id);
  // Appends an item (ID 0 for a separator) to the current menu; its tag. Error 1502 past
  // thirty items, and 403 when no menu was defined.
  int64_t AddItem(int64_t id);
  // The tag of the first item with the ID, or 0 when none has it.
  int64_t TagOf(int64_t id) const;
  // The ID the item of a tag holds, or -1 when the tag names no item.
  int64_t IdOfTag(int64_t tag) const;
  // Frees the slots holding the ID (every slot for 0); how many were freed.
  int Remove(int64_t id);
  int InUse() const;
  // The slot new items go to (-1 before the first menu), whether a slot holds a menu, and
  // the tag of the item added last to the current menu (0 when it has none).
  int Current() const { return current_; }
  bool Used(int slot) const { return slot >= 0 && slot < kSlots && slots_[slot].used; }
  int64_t LastTag() const {
    return current_ >= 0 && slots_[current_].count > 0 ? kFirstTag + kSlotStep * current_ + slots_[current_].count - 1 : 0;
  }
  void Clear() { *this = UserMenuSlots(); }

 private:
  struct Slot {
    bool used = false;
    int64_t id = 0;
    int count = 0;
    std::array<int64_t, kItems> items{};
  };
  std::array<Slot, kSlots> slots_{};
  int current_ = -1;
};

// The menus of the program running on this thread.
UserMenuSlots& TheUserMenus();

// USERMENU RUN in a program with windows: the program waits (its suspension level is raised)
// until a user-menu item is chosen. On the interpreter thread.
void UserMenuWait();
// A choice from a user menu, its tag as the menu bar sends it, carried out on the interpreter
// thread: a waiting program goes on, with the item's ID in %MENUCHOICE (an alert when the
// program lacks it). A tag that names no item stores nothing.
void UserMenuChosen(int64_t tag);

// A title as the menu shows it: every "&" removed.
std::string MenuTitle(const char* text);

}  // namespace zota
