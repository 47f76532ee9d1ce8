// The editor's data-file window's menu enabling.
#include "app/zotadata/zota_file_document.h"

#include "app/zotadata/data_menu_codes.h"
#include "gui/framework/gui_application.h"

namespace zota {

namespace dc = data_menu::cmd;

namespace {

constexpr int kImports[] = {dc::kImportNative, dc::kImportWKS,       dc::kImportExcelOld,
                            dc::kImportExcel,  dc::kImportLabeledText, dc::kImportPortable,
                            dc::kImportDBase,  dc::kImportTSP,       dc::kImportDIF,
                            dc::kImportEViews, dc::kImportStata};
constexpr int kExports[] = {dc::kExportNative,   dc::kExportWKS,       dc::kExportDBase,
                            dc::kExportPortable, dc::kExportTextTable, dc::kExportTSP,
                            dc::kExportNativeToo, dc::kExportDIF,      dc::kExportExcel};
// What a selection allows on a read-only file too: looking, never changing.
constexpr int kLookAtSelection[] = {dc::kEditSelected,    dc::kPrintSelected, dc::kSeriesStatistics,
                                    dc::kTransformations, dc::kTimeSeriesGraph, dc::kScatterPlot,
                                    dc::kScatterX,        dc::kHistogram,     dc::kBoxPlot};
constexpr int kChangeSelection[] = {dc::kSeriesRename, dc::kSeriesRedate, dc::kFormPanel, dc::kFixY2K};

}  // namespace

ZOTAFileDocument::ZOTAFileDocument() = default;

void ZOTAFileDocument::OnSelectionChange() {
  // A selection changes what the keys may do: the items follow it at once.
  if (theGui != nullptr) theGui->AdjustMenus();
}

void ZOTAFileDocument::OnActivation() {
  ZOTADataDocument::OnActivation();
  menusDirty = TRUE;
}

void ZOTAFileDocument::AdjustSpecialMenus() {
  if (theGui == nullptr) return;
  theGui->AdjustSpecialMenus();
  EMenu& menus = theGui->menus;
  const LOGICAL any = selected.empty() ? FALSE : TRUE;
  const LOGICAL writable = IsReadOnly() ? FALSE : TRUE;
  menus.MenuItemActivate(dc::kListLayout, TRUE);
  for (int command : kImports) menus.MenuItemActivate(command, writable);
  // No reader reads that format: its item stays off rather than open a file nothing reads.
  menus.MenuItemActivate(dc::kImportTSP, FALSE);
  for (int command : kExports) menus.MenuItemActivate(command, any);
  for (int command : kChangeSelection) menus.MenuItemActivate(command, any && writable);
  for (int command : kLookAtSelection) menus.MenuItemActivate(command, any);
  menus.MenuItemActivate(dc::kNewSeries, writable);
  menus.MenuItemActivate(dc::kSeriesFlag, FALSE);
}

}  // namespace zota
