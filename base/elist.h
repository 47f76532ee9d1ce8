// The item list behind every scrolling selection list: items with an identifying value
// and a selection mark, kept in locked storage so that they survive a reinitialisation
// of the language.
#pragma once

#include <cstdint>

#include "base/types.h"

namespace zota {

// The value that identifies an item to its owner: an index, a pointer or a code.
struct ELISTINFO {
  int64_t value = 0;

  constexpr ELISTINFO() = default;
  constexpr ELISTINFO(int64_t v) : value(v) {}  // NOLINT: indexes and codes convert freely
  // A template, so that the literal 0 is an index and not a null pointer.
  template <typename T>
  explicit ELISTINFO(T* p) : value(reinterpret_cast<intptr_t>(p)) {}
  void* Pointer() const { return reinterpret_cast<void*>(intptr_t(value)); }
  bool operator==(const ELISTINFO&) const = default;

  static const ELISTINFO ZERO;
};

// The selection state of one item; the time and sequence are written by the selection
// code of the list windows.
struct ELISTMARK {
  static constexpr uint8_t kSelected = 0x1;
  static constexpr uint8_t kKept = 0x2;  // selected at the last save
  uint8_t flags;
  uint64_t time;      // monotonic time stamp of the selection
  int64_t sequence;   // running sequence number of the selection
};

struct ELISTITEM {
  ELISTINFO info;
  ELISTMARK mark;
};
static_assert(sizeof(ELISTITEM) == 32);

class EList {
 public:
  static constexpr long kBlock = 1000;  // capacity is always a whole number of blocks

  int64_t count = 0;
  int64_t selectedCount = 0;   // kept by the selection code of the list's window
  int64_t currentItem = 0;     // -1: none; the cursor of the selected-item walk
  int64_t capacity = 0;
  ELISTITEM* items = nullptr;  // locked permanent block of capacity slots

  explicit EList(long n);
  virtual ~EList();
  EList(const EList&) = delete;
  EList& operator=(const EList&) = delete;

  // 1 when only the selected bit is set, 2 when only the kept bit is, else 0.
  virtual long ChangedAppearance(long index);
  virtual ELISTINFO GetItemInfo(long index) const;
  virtual void FormIndex() {}

  // Every item's info becomes its own index.
  void SetSimpleInfo();
  // Room for at least n items; with keep the old items are copied, without it every
  // mark is cleared and nothing is selected. The count is left to the caller.
  void SizeCheck(long n, LOGICAL keep);
  // Appends an unselected item; FALSE when the info is present and duplicates are
  // refused, or when no storage can be had.
  LOGICAL AddOne(ELISTINFO info, LOGICAL allowDuplicate);
  // Removes the first item with this info; FALSE when there is none.
  LOGICAL RemoveOne(ELISTINFO info);
  // Move the selected items up (down) into one contiguous run; TRUE when anything moved.
  LOGICAL ShiftUp();
  LOGICAL ShiftDown();

  // Walk of the selected items: Initialize returns the selected count; FindNextIndex
  // gives -1 when none is left; FindNextInfo past the last one is an internal error.
  long FindChoiceInitialize();
  long FindNextIndex();
  ELISTINFO FindNextInfo();

 private:
  bool Selected(long i) const { return (items[i].mark.flags & ELISTMARK::kSelected) != 0; }
  long Find(ELISTINFO info) const;
};

}  // namespace zota
