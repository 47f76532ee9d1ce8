// The selection machinery every list and grid shares: how one item (a row, or a cell) is
// copied, compared and selected; the anchor-and-focus controller behind plain, Shift and
// Ctrl selection; and the type-ahead hook of lists.
#pragma once

#include <cstdint>

#include "base/types.h"
#include "gui/framework/scroll_axis.h"

namespace zota {

// A grid cell: row, then column.
struct SPREADPOSITION {
  SCROLLCOORD row = 0;
  SCROLLCOORD column = 0;
  bool operator==(const SPREADPOSITION&) const = default;
};

// One item is passed as an untyped pointer into the deriving class's own storage.
class ESelectCells {
 public:
  virtual ~ESelectCells() = default;
  virtual void CopyPointer(void* to, void* from) {}
  // Whether the third item lies between the first two.
  virtual LOGICAL IsBetween(void* a, void* b, void* item) { return FALSE; }
  // Writes the view's current focus into the item.
  virtual void CopyFocus(void* item) {}
  virtual LOGICAL SameFocus(void* a, void* b) { return FALSE; }
  virtual LOGICAL IsItemSelected(void* item) { return FALSE; }
  virtual void SelectAll(LOGICAL on) {}
  virtual void SelectRange(void* from, void* to, LOGICAL on) {}
  // Flips the item; returns its new state.
  virtual LOGICAL ToggleItem(void* item) { return FALSE; }
  virtual SCROLLCOORD SelectorFromInfo(void* item) { return *static_cast<SCROLLCOORD*>(item); }

 protected:
  void* anchorItem_ = nullptr;
  void* previousEnd_ = nullptr;
  void* focusItem_ = nullptr;
};

// An item is one row number.
class ESelectCellsInteger : public virtual ESelectCells {
 public:
  ESelectCellsInteger() {
    anchorItem_ = &anchorRow;
    previousEnd_ = &previousRow;
    focusItem_ = &focusRow;
  }
  void CopyPointer(void* to, void* from) override {
    *static_cast<SCROLLCOORD*>(to) = *static_cast<SCROLLCOORD*>(from);
  }
  LOGICAL IsBetween(void* a, void* b, void* item) override;

  SCROLLCOORD anchorRow = 0;
  SCROLLCOORD previousRow = 0;
  SCROLLCOORD focusRow = 0;
};

// An item is a cell.
class ESelectCellsTable : public virtual ESelectCells {
 public:
  ESelectCellsTable() {
    anchorItem_ = &anchorCell;
    previousEnd_ = &previousCell;
    focusItem_ = &focusCell;
  }
  void CopyPointer(void* to, void* from) override {
    *static_cast<SPREADPOSITION*>(to) = *static_cast<SPREADPOSITION*>(from);
  }
  // Inside the rectangle the first two span, bounds inclusive, in either order.
  LOGICAL IsBetween(void* a, void* b, void* item) override;

  SPREADPOSITION anchorCell;
  SPREADPOSITION previousCell;
  SPREADPOSITION focusCell;
};

// What NavigatorKeystroke tells the list to do with a key.
enum : int {
  kNavigatorTyped = 0,    // buffered; move the focus to NavigatorSearch()
  kNavigatorAbandon = 1,  // clear the buffer and leave the key unhandled
  kNavigatorIgnored = 2,  // not a type-ahead key
};

class ENavigator {
 public:
  virtual ~ENavigator() = default;
  virtual void NavigatorClear() {}
  virtual int NavigatorKeystroke(int key, unsigned long modifiers) { return kNavigatorIgnored; }
  virtual SCROLLCOORD NavigatorSearch() { return 0; }
};

class EKeyBufferNavigator : public virtual ENavigator {
 public:
  static constexpr int kBufferSize = 64;
  void NavigatorClear() override { keyBuffer[0] = '\0'; }
  // Appends a printable character; FALSE once the buffer is full.
  LOGICAL AppendKey(char c);

  char keyBuffer[kBufferSize] = {};
};

// The anchor-and-focus controller.
class EMultipleChoice : public virtual ESelectCells, public virtual ENavigator {
 public:
  virtual void SaveSelections() {}
  virtual void ShowSelections() {}
  virtual void NotifyOfSelectionStatus() {}
  virtual long SelectionCount() { return 0; }
  virtual long Available() { return 0; }
  virtual LOGICAL CheckKeystroke(int key, void* item) { return FALSE; }
  virtual void ClearKeystrokeBuffer() {}

  // Shift selection: from the anchor to the focus; clearFirst drops the other selections.
  void AnchoredSelect(LOGICAL clearFirst);
  // Plain and Ctrl selection: a new anchor at the focus, toggled unless leaveFocus.
  void UnAnchoredSelect(LOGICAL clearFirst, LOGICAL leaveFocus);
  // Escape: nothing is anchored any more.
  void ResetAnchor() { anchorState = 0; }

  LOGICAL sense = TRUE;  // select (TRUE) or unselect while a range is extended
  int32_t anchorState = 0;  // 0 none, 1 anchor only, 2 a range from it is shown
  LOGICAL hasSelection = FALSE;
  LOGICAL hadSelection = FALSE;

 private:
  void AfterChange();
};

}  // namespace zota
