// The grid forms of the selection models: a rectangular block, a scattered set of cells, or
// whole rows kept in an item list; each tied to the grid's extent, its focus cell and its
// movement keys (a Shift-move extends from where the focus was).
#pragma once

#include "base/elist.h"
#include "gui/framework/key_codes.h"
#include "gui/views/grids/table.h"
#include "gui/views/selection/cell_selection.h"
#include "gui/views/selection/row_selection.h"

namespace zota {

// What the cell models share: the full range and the focus from the grid's axes, and the
// movement hooks.
template <class Model>
class ETableCellSelect : public virtual ETable, public Model {
 public:
  using Model::Model;
  void GetFullRange(SPREADPOSITION& first, SPREADPOSITION& last) override {
    first = {RowAxis().minimum, ColAxis().minimum};
    last = {RowAxis().last, ColAxis().last};
  }
  void GetFocusCoords(SPREADPOSITION& focus) override { focus = {RowAxis().focus, ColAxis().focus}; }
  void SpecialPreMove(int, unsigned long) override {
    if (this->anchorState == 0) this->CopyFocus(this->anchorItem_);
  }
  void SpecialPostMove(int, unsigned long modifiers) override {
    this->NavigatorClear();
    if ((modifiers & kModShift) != 0) this->AnchoredSelect((modifiers & kModCommand) == 0);
    this->NotifyOfSelectionStatus();
  }
  short ChangedAppearance(SCROLLCOORD row, SCROLLCOORD column) override {
    return Model::ChangedAppearance(row, column);
  }
  void ShowSelections() override { ETable::ShowSelections(); }
  void OnMultipleChoice(unsigned long m, void* item) override { ETable::OnMultipleChoice(m, item); }
  void OnDelayedSelect(EPOINT p, unsigned long m) override { ETable::OnDelayedSelect(p, m); }
};

using ETableRectSelect = ETableCellSelect<ERectSelect>;

class ETableScatteredSelect : public ETableCellSelect<EScatteredSelect> {
 public:
  explicit ETableScatteredSelect(ESSTYPE kind = kScatterFree) : ETableCellSelect<EScatteredSelect>(kind) {}
  // Space toggles the focus cell.
  LOGICAL SpecialMovementKey(int code) override;
};

// Whole rows, marked in the grid's own item list (one item per row).
class ETableLinearSelect : public virtual ETable, public ERowSelection {
 public:
  ETableLinearSelect() : ERowSelection(&rows_), rows_(1) {}
  // Sizes the list to the grid's rows; every mark starts clear.
  void SetRowCount(SCROLLCOORD n);
  virtual void DoDoubleClick(SCROLLCOORD row, SCROLLCOORD column) {}

  short ChangedAppearance(SCROLLCOORD row, SCROLLCOORD) override { return RowAppearance(row); }
  void CopyFocus(void* item) override { *static_cast<SCROLLCOORD*>(item) = RowAxis().focus; }
  LOGICAL SameFocus(void* a, void* b) override {
    return *static_cast<SCROLLCOORD*>(a) == *static_cast<SCROLLCOORD*>(b);
  }
  LOGICAL SpecialMovementKey(int code) override;
  void SpecialPreMove(int code, unsigned long modifiers) override;
  void SpecialPostMove(int code, unsigned long modifiers) override;
  void ShowSelections() override { ETable::ShowSelections(); }
  void OnMultipleChoice(unsigned long m, void* item) override { ETable::OnMultipleChoice(m, item); }
  void OnDelayedSelect(EPOINT p, unsigned long m) override { ETable::OnDelayedSelect(p, m); }

 private:
  EList rows_;
};

}  // namespace zota
