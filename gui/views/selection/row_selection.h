// Row selection over an item list: the marks live in the list's items, so a list owned by
// someone else (a select list over a foreign EList) is selected in place.
#pragma once

#include "base/elist.h"
#include "gui/views/selection/list_mark.h"
#include "gui/views/selection/select_cells.h"

namespace zota {

class ERowSelection : public virtual ESelectCellsInteger, public virtual EMultipleChoice {
 public:
  explicit ERowSelection(EList* list = nullptr) : list_(list) {}
  void SetSelectList(EList* list) { list_ = list; }
  EList* SelectList() const { return list_; }
  SCROLLCOORD RowCount() const { return list_ == nullptr ? 0 : list_->count; }

  // The focus (CopyFocus, SameFocus) is the view's: a list supplies it.
  LOGICAL IsItemSelected(void* item) override { return RowSelected(SelectorFromInfo(item)); }
  void SelectAll(LOGICAL on) override;
  void SelectRange(void* from, void* to, LOGICAL on) override;
  LOGICAL ToggleItem(void* item) override;
  void SaveSelections() override;
  long SelectionCount() override { return list_ == nullptr ? 0 : long(list_->selectedCount); }
  long Available() override { return long(RowCount()); }

  bool RowSelected(SCROLLCOORD row) const;
  // Marks (on TRUE) or unmarks (FALSE) the rows from lo to hi inside the list; other values
  // do nothing.
  void SelectRows(SCROLLCOORD lo, SCROLLCOORD hi, LOGICAL on);
  // Selects every row, showing what changed and telling the owner when it turned non-empty.
  void SelectEveryRow();
  // Marks or unmarks one row, keeping the list's selected count.
  void SetRow(SCROLLCOORD row, bool on);
  // 1 selected since the save, 2 unselected since, 0 unchanged.
  short RowAppearance(SCROLLCOORD row) const;

 protected:
  EList* list_;
};

}  // namespace zota
