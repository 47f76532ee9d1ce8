// The selection document's menu state and Select All.
#include "gui/views/lists/select_document.h"

#include "gui/framework/gui_application.h"
#include "gui/framework/menu_codes.h"

namespace zota {

// Cut, Copy and Clear follow hasSelection and Paste follows the scrap, in line with the class's
// Can methods. Copy Special stays off and Select All on, whatever is selected.
void ESelectDocument::AdjustStandardMenus() {
  if (theGui == nullptr) return;
  EMenu& menus = theGui->menus;
  menus.MenuItemActivate(cmd::kCut, hasSelection);
  menus.MenuItemActivate(cmd::kCopy, hasSelection);
  menus.MenuItemActivate(cmd::kCopySpecial, FALSE);
  menus.MenuItemActivate(cmd::kClear, hasSelection);
  menus.MenuItemActivate(cmd::kSelectAll, TRUE);
  menus.MenuItemActivate(cmd::kPaste, HaveScrap());
}

LOGICAL ESelectDocument::DoSelectAll() {
  SelectEveryRow();
  return TRUE;
}

}  // namespace zota
