// The select list: rows are the items of a foreign list.
#include "gui/views/lists/select_list.h"

#include <algorithm>
#include <cstring>

namespace zota {

LOGICAL ESelectList::GetText(SCROLLCOORD row, char* text, LOGICAL& selected) {
  // Checked first so that the list is asked only for items it has; FALSE makes Draw paint the row
  // blank.
  if (row < 0 || row >= Rows()) return FALSE;
  text[0] = '\0';
  GetTextLine(list_->GetItemInfo(long(row)), text);
  selected = RowSelected(row);
  return TRUE;
}

LOGICAL ESelectList::GetTextLine(ELISTINFO info, char* text) {
  const char* source = static_cast<const char*>(info.Pointer());
  std::strncpy(text, source == nullptr ? "" : source, kTextSize - 1);
  text[kTextSize - 1] = '\0';
  return TRUE;
}

// An empty list can't take the focus. The change is posted only when the state really flips.
void ESelectList::EnableFocus() {
  const FOCUSSTATE want = Rows() > 0 ? 1 : 0;
  if (enabled != want) {
    SetFocusEnabled(want);
    PostFocusChange();
  }
}

void ESelectList::Initialize() {
  ResetBounds();
  SetAnchor(0);
  SetFocusItem(0, kScreenTop);
  EnableFocus();
  CheckFocusSituation(FALSE);
  UpdateControl();
  Invalidate();
}

// The bounds are reset first because the focus is clamped to them: with last now 3, focus 8
// becomes 3, and an empty list ends at 0. The focus is set directly, not through SetFocusItem,
// which could alter the selection.
void ESelectList::Reinitialize() {
  ResetBounds();
  const SCROLLCOORD was = focus;
  focus = focus < minimum ? minimum : std::min(focus, last);
  if (focus < 0) focus = 0;
  if (focus != was) PostFocusChange();
  EnableFocus();
  CheckFocusSituation(FALSE);
  if (anchor > maximum) MoveScrollTo(std::max<SCROLLCOORD>(maximum, 0));
  Invalidate();
}

}  // namespace zota
