// The editable grid as a document window.
#include "gui/views/grids/table_edit_document.h"

#include "gui/framework/gui_application.h"
#include "gui/framework/menu_codes.h"
#include "gui/framework/menus.h"

namespace zota {

// Both flags must be set before CreateChildren runs, since it reads withDoneButton once, when it
// makes the box.
ETableEditDocument::ETableEditDocument(LOGICAL withDone) {
  inPlace = FALSE;
  withDoneButton = withDone;
}

LOGICAL ETableEditDocument::DoToolBar(int tool) {
  if (tool == kDoneTool) DoDoneButton();
  return TRUE;
}

// The Done tool and the Done button both end here. Saving comes before closing, while the document
// is still open.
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

// MakeEditBoxKey does nothing while there is no edit box, so activation may come before the
// children are made.
void ETableEditDocument::OnActivation() {
  MakeEditBoxKey(TRUE);
  if (theGui != nullptr) theGui->SetCursorType(kCursorStandard);
}

void ETableEditDocument::OnDeactivation() { MakeEditBoxKey(FALSE); }

}  // namespace zota
