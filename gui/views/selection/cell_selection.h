// The two selection models of grids: one rectangular block of cells, or a scattered set of
// cells with one mark each, free or held to one cell per row or per column (as the matrix
// windows pick one entry per line).
#pragma once

#include <vector>

#include "gui/views/selection/list_mark.h"
#include "gui/views/selection/select_cells.h"

namespace zota {

// What the two models share: cells through the table protocol, the grid's extent and focus.
class ECellSelection : public virtual ESelectCellsTable, public virtual EMultipleChoice {
 public:
  // The grid's first and last cell; nothing by default.
  virtual void GetFullRange(SPREADPOSITION& first, SPREADPOSITION& last) {}
  virtual void GetFocusCoords(SPREADPOSITION& focus) {}
  virtual LOGICAL HasSelection() = 0;
  // 1 became selected since the save, 2 became unselected, 0 unchanged.
  virtual short ChangedAppearance(SCROLLCOORD row, SCROLLCOORD column) = 0;

  LOGICAL SameFocus(void* a, void* b) override {
    return *static_cast<SPREADPOSITION*>(a) == *static_cast<SPREADPOSITION*>(b);
  }
  void CopyFocus(void* cell) override { GetFocusCoords(*static_cast<SPREADPOSITION*>(cell)); }
  LOGICAL ToggleItem(void* cell) override;
  long Available() override;
};

class ERectSelect : public ECellSelection {
 public:
  struct Block {
    SPREADPOSITION first;
    SPREADPOSITION last;
  };

  LOGICAL IsItemSelected(void* cell) override;
  LOGICAL HasSelection() override { return !empty; }
  // The row count of the block: a block is counted by its rows.
  long SelectionCount() override { return long(SelectionCountRows()); }
  SCROLLCOORD SelectionCountRows();
  SCROLLCOORD SelectionCountCols();
  void SaveSelections() override;
  void SelectAll(LOGICAL on) override;
  void SelectRange(void* from, void* to, LOGICAL on) override;
  short ChangedAppearance(SCROLLCOORD row, SCROLLCOORD column) override;

  Block saved;
  Block current;
  LOGICAL empty = TRUE;
};

enum ESSTYPE : int32_t {
  kScatterFree = 0,
  kScatterOnePerRow = 1,
  kScatterOnePerColumn = 2,
};

class EScatteredSelect : public ECellSelection {
 public:
  explicit EScatteredSelect(ESSTYPE kind = kScatterFree)
      : onePerRow(kind == kScatterOnePerRow), onePerColumn(kind == kScatterOnePerColumn) {}

  // Sizes the mark table to the grid; every mark starts clear.
  void SetDimensions(SCROLLCOORD rows, SCROLLCOORD columns);
  LOGICAL IsItemSelected(void* cell) override;
  // The count follows every mark and unmark, so it always equals the marks set.
  long SelectionCount() override { return long(selectedCount); }
  LOGICAL HasSelection() override { return selectedCount != 0; }
  void SaveSelections() override;
  void SelectAll(LOGICAL on) override;
  // from is the anchor and to the focus, as the controller passes them.
  void SelectRange(void* from, void* to, LOGICAL on) override;
  short ChangedAppearance(SCROLLCOORD row, SCROLLCOORD column) override;

  const ELISTMARK* Mark(SCROLLCOORD row, SCROLLCOORD column) const;

  SCROLLCOORD rowCount = 0;
  SCROLLCOORD columnCount = 0;
  int64_t selectedCount = 0;
  LOGICAL onePerRow = FALSE;
  LOGICAL onePerColumn = FALSE;

 private:
  ELISTMARK* MarkAt(SCROLLCOORD row, SCROLLCOORD column);
  void Set(SCROLLCOORD row, SCROLLCOORD column, bool on, bool restamp = false);
  // Selects the one cell in its row (or column) and clears the rest of that line.
  void ChooseInRow(SCROLLCOORD row, SCROLLCOORD column);
  void ChooseInColumn(SCROLLCOORD row, SCROLLCOORD column);

  std::vector<ELISTMARK> marks_;
};

}  // namespace zota
