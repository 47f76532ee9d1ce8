// A scrolling list over an item list owned by someone else, one item per row, selected in
// the items' own marks: the base of dialog list boxes and the item pickers.
#pragma once

#include "gui/views/lists/scroll_list.h"
#include "gui/views/selection/row_selection.h"

namespace zota {

class ESelectList : public EScrollList, public ERowSelection {
 public:
  ESelectList(SELECTSTYLE style, EList* list) : EScrollList(style), ERowSelection(list) {}

  SCROLLCOORD Rows() const override { return RowCount(); }
  long ChangedAppearance(long row) override { return RowAppearance(row); }
  LOGICAL GetText(SCROLLCOORD row, char* text, LOGICAL& selected) override;
  // The text of one item; by default the info is a pointer to a NUL-terminated string (null:
  // an empty row).
  virtual LOGICAL GetTextLine(ELISTINFO info, char* text);

  // First display after the list was filled, and redisplay after it changed.
  void Initialize();
  virtual void Reinitialize();

 protected:
  void EnableFocus();
};

}  // namespace zota
