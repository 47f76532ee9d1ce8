// The editable grid as a document window.
#include "gui/views/grids/table_edit_document.h"

#include "gui/framework/gui_application.h"
#include "gui/framework/menu_codes.h"
#include "gui/framework/menus.h"

namespace zota {

namespace {

// Where a scroller part sends an axis: a page, the knob's value, a step; anything else the start.
SCROLLCOORD ScrollTarget(EScrollObject& axis, short part, long value) {
  switch (part) {
    case kPartPageUp: return axis.anchor - axis.PageSizeUp(axis.anchor);
    case kPartKnob: return value;
    case kPartPageDown: return axis.anchor + axis.PageSizeDown(axis.anchor);
    case kPartLineUp: return axis.anchor - axis.step;
    case kPartLineDown: return axis.anchor + axis.step;
    default: return axis.minimum;
  }
}

}  // namespace

ETableEditDocument::ETableEditDocument(LOGICAL withDone) {
  inPlace = FALSE;
  withDoneButton = withDone;
}

void ETableEditDocument::DoVScroll(short part, long value) {
  RowAxis().MoveScrollTo(ScrollTarget(RowAxis(), part, value));
}

void ETableEditDocument::DoHScroll(short part, long value) {
  ColAxis().MoveScrollTo(ScrollTarget(ColAxis(), part, value));
}

LOGICAL ETableEditDocument::DoToolBar(int tool) {
  if (tool == kDoneTool) DoDoneButton();
  return TRUE;
}

void ETableEditDocument::DoDoneButton() {
  DoSave();
  DoClose();
}

EPopupMenu* ETableEditDocument::DoContextualMenu(EPOINT) {
  auto* menu = new EPopupMenu;
  menu->AddItem("Copy", cmd::kCopy, TRUE);
  menu->AddItem("Copy->TeX", cmd::kCopySpecial, TRUE);
  menu->AddItem("Select All", cmd::kSelectAll, TRUE);
  menu->AddItem(nullptr, 0, TRUE);
  menu->AddItem("Export", cmd::kExport, TRUE);
  return menu;
}

void ETableEditDocument::OnActivation() {
  MakeEditBoxKey(TRUE);
  if (theGui != nullptr) theGui->SetCursorType(kCursorStandard);
}

void ETableEditDocument::OnDeactivation() { MakeEditBoxKey(FALSE); }

}  // namespace zota
