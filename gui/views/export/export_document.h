// What a tabular window tells the export, copy and print of its table: how many rows and
// fields, which belong to the selection, each field's heading and each cell's contents.
#pragma once

#include "base/strings.h"
#include "datafiles/cell_format.h"
#include "gui/framework/document.h"
#include "gui/views/selection/select_cells.h"

namespace zota {

class EExportDocument : public virtual EDocument, public virtual EMultipleChoice {
 public:
  virtual LOGICAL ExportCheckForSelections() { return TRUE; }
  virtual LOGICAL ExportIncludeHeader() { return TRUE; }
  // The counts and the inclusion tests must agree: the drivers walk source indices upward
  // and stop after as many included rows (fields) as the counts say.
  virtual long ExportCountRows(LOGICAL selectionOnly) { return 0; }
  virtual long ExportCountFields(LOGICAL selectionOnly) { return 0; }
  virtual LOGICAL ExportIncludeRow(LOGICAL selectionOnly, long row) { return FALSE; }
  virtual LOGICAL ExportIncludeColumn(LOGICAL selectionOnly, long field) { return FALSE; }
  virtual void ExportColumnHeader(long field, char* text, CELLFORMAT& format) {}
  virtual void ExportCellContents(long row, long field, CSTRING& text, double& value,
                                  TEXPORTFIELD& kind, CELLFORMAT& format) {}
  // Lines that must stay on one page with the row; 0 none, negative: no test.
  virtual long ExportBlocking(long row) { return 0; }
};

}  // namespace zota
