// The series catalogue of a native data-file window as a table, one row per listed series
// with the list's columns, for the table export ("Export Catalog").
#pragma once

#include "gui/views/export/export_document.h"

namespace zota {

class ZOTADataDocument;

class DataCatalogTable : public EExportDocument {
 public:
  explicit DataCatalogTable(const ZOTADataDocument& window);

  long SelectionCount() override;
  long Available() override;
  long ExportCountRows(LOGICAL selectionOnly) override;
  long ExportCountFields(LOGICAL) override { return kFields; }
  LOGICAL ExportIncludeRow(LOGICAL selectionOnly, long row) override;
  LOGICAL ExportIncludeColumn(LOGICAL, long) override { return TRUE; }
  void ExportColumnHeader(long field, char* text, CELLFORMAT& format) override;
  void ExportCellContents(long row, long field, CSTRING& text, double& value, TEXPORTFIELD& kind,
                          CELLFORMAT& format) override;

  static constexpr long kFields = 5;

 private:
  const ZOTADataDocument& window_;
};

// Asks for a file and a table type (the last used one first) and writes the window's
// catalogue; the listed rows, or the selected ones when the user asks for them only.
LOGICAL ExportCatalog(const ZOTADataDocument& window);

}  // namespace zota
