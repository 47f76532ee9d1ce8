// The report window: toolbar, context menu and menu states of a finished report.
#include "gui/views/report/report_window.h"

#include <cmath>

#include "gui/framework/gui_application.h"
#include "gui/framework/menu_table.h"
#include "gui/framework/menus.h"

namespace zota {

// Ties the toolbar, context menu and menu bar of a finished report's window to the commands it
// takes from ESpreadSheetDocument. The third value of a toolbar entry is the number DoToolBar
// switches on, so the table and the switch must change together; the entry with -1 closes the
// list. Exporting and saving under a name both end in EExportDocument::Export and differ in the
// caption.
const TOOLBARITEM ReportTools[] = {
    {"Save", nullptr, 1, 0},   {"Print", nullptr, 2, 0},  {"SelectAll", nullptr, 3, 0},
    {"Copy", nullptr, 4, 0},   {"CopyTeX", nullptr, 5, 0}, {"Export", nullptr, 6, 0},
    {"ChangeLayout", nullptr, 7, 0}, {nullptr, nullptr, -1, 0},
};

EReport::EReport() : ESpreadSheetDocument(7, 1) {}

EReport::EReport(const SPREADREPORT* source) : ESpreadSheetDocument(7, 1) {
  // A null source leaves a blank window with no title set.
  if (source == nullptr) return;
  // The copy comes first, because the title set next is the one it brings in.
  CopyFrom(source);
  EWindow::SetTitle(title, TRUE);
  if (theGui != nullptr) theGui->documents.docsChanged = TRUE;
}

LOGICAL EReport::ToolbarSpecs(const TOOLBARITEM*& items, const char*& name) {
  items = ReportTools;
  name = "StdReport";
  return TRUE;
}

LOGICAL EReport::DoExport() {
  EExportDocument::Export("Export Report", 1);
  return TRUE;
}

LOGICAL EReport::DoSaveAs() {
  EExportDocument::Export("Save Report As", 1);
  return TRUE;
}

LOGICAL EReport::DoToolBar(int tool) {
  switch (tool) {
    // Save on the toolbar runs the same export as tool 6, not DoSaveAs.
    case 1: DoExport(); break;
    case 2: DoPrint(); break;
    case 3: DoSelectAll(); break;
    case 4: DoCopy(); break;
    case 5: DoCopySpecial(); break;
    case 6: DoExport(); break;
    case 7: DoChangeLayout(); break;
    default: break;
  }
  return TRUE;
}

EPopupMenu* EReport::DoContextualMenu(EPOINT) {
  auto* menu = new EPopupMenu;
  menu->AddItem("Copy", cmd::kCopy, TRUE);
  menu->AddItem("Copy->TeX", cmd::kCopySpecial, TRUE);
  menu->AddItem("Select All", cmd::kSelectAll, TRUE);
  menu->AddItem(nullptr, 0, TRUE);
  menu->AddItem("Print", cmd::kPrint, TRUE);
  menu->AddItem("Export", cmd::kExport, TRUE);
  menu->AddItem("Reformat", cmd::kChangeLayout, TRUE);
  return menu;
}

void EReport::AdjustStandardMenus() {
  // The base goes first: it turns cut and paste on, and the second loop below turns them off
  // again.
  ESpreadSheetDocument::AdjustStandardMenus();
  if (theGui == nullptr) return;
  EMenu& menus = theGui->menus;
  for (int command : {cmd::kPrint, cmd::kExport, cmd::kImport, cmd::kCopy}) menus.MenuItemActivate(command, TRUE);
  for (int command : {cmd::kSave, cmd::kPaste, cmd::kCut, cmd::kFind, cmd::kFindNext, cmd::kReplace})
    menus.MenuItemActivate(command, FALSE);
  menus.MenuItemChange(cmd::kChangeLayout, "Change Layout");
  menus.MenuItemActivate(cmd::kChangeLayout, TRUE);
}

void EReport::FitWidthToTable() {
  SCROLLCOORD rows = 0, columns = 0;
  GetDimensions(rows, columns);
  // The row labels and the margin before the first column, then every column.
  double width = dataArea.left;
  // With dataArea.left 40 and columns of 60.5 and 70.2 the sum is 170.7, rounded up to 171 so that
  // the last column stays whole.
  for (SCROLLCOORD c = 0; c < columns; ++c) width += HColumnWidth(c);
  SetWidthWithinScreen(ChromeWidth() + int(std::ceil(width)), true);
}

}  // namespace zota
