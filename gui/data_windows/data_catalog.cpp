#include "gui/data_windows/data_catalog.h"

#include <algorithm>
#include <cstdio>

#include "gui/data_windows/native_data_document.h"
#include "gui/data_windows/series_list.h"

namespace zota {

namespace {
constexpr const char* kTitles[DataCatalogTable::kFields] = {"Name", "Obs", "F", "Dates", "Comments"};
}  // namespace

// A table for the export's length only: it never shows a window or takes the menus.
DataCatalogTable::DataCatalogTable(const ZOTADataDocument& window) : EDocument(TRUE), window_(window) {}

long DataCatalogTable::SelectionCount() { return long(window_.selected.size()); }
long DataCatalogTable::Available() { return long(window_.shown.size()); }

long DataCatalogTable::ExportCountRows(LOGICAL selectionOnly) {
  return selectionOnly ? SelectionCount() : Available();
}

LOGICAL DataCatalogTable::ExportIncludeRow(LOGICAL selectionOnly, long row) {
  if (row < 0 || row >= Available()) return FALSE;
  if (!selectionOnly) return TRUE;
  return std::binary_search(window_.selected.begin(), window_.selected.end(), row) ? TRUE : FALSE;
}

void DataCatalogTable::ExportColumnHeader(long field, char* text, CELLFORMAT&) {
  std::snprintf(text, 64, "%s", field >= 0 && field < kFields ? kTitles[field] : "");
}

void DataCatalogTable::ExportCellContents(long row, long field, CSTRING& text, double& value,
                                          TEXPORTFIELD& kind, CELLFORMAT&) {
  kind = kExportString;
  value = 0;
  text.Set("");
  if (row < 0 || row >= Available() || field < 0 || field >= kFields) return;
  const DATALISTELEMENT& e = window_.directory.entries[size_t(window_.shown[size_t(row)])];
  text.Set(RowFields(e)[size_t(field)].c_str());
}

LOGICAL ExportCatalog(const ZOTADataDocument& window) {
  DataCatalogTable table(window);
  return table.Export("Export Catalog", 1);
}

}  // namespace zota
