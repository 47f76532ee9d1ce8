// A document whose content is an item list, selected in the items' marks: the Edit menu's
// state, Select All and the rows an export or print takes.
#pragma once

#include "gui/views/export/export_document.h"
#include "gui/views/selection/row_selection.h"

namespace zota {

class ESelectDocument : public virtual EExportDocument, public ERowSelection {
 public:
  explicit ESelectDocument(EList* items) : ERowSelection(items) {}

  void AdjustStandardMenus() override;
  LOGICAL DoSelectAll() override;
  LOGICAL CanCut() override { return hasSelection; }
  LOGICAL CanClear() override { return hasSelection; }
  LOGICAL CanCopy() override { return hasSelection; }
  LOGICAL CanPaste() override { return HaveScrap(); }
  LOGICAL CanSelectAll() override { return TRUE; }
  long ExportCountRows(LOGICAL selectionOnly) override {
    return selectionOnly ? SelectionCount() : long(RowCount());
  }
  LOGICAL ExportIncludeRow(LOGICAL selectionOnly, long row) override {
    return !selectionOnly || RowSelected(row);
  }
  LOGICAL ExportIncludeColumn(LOGICAL, long) override { return TRUE; }
  void NotifyOfSelectionStatus() override { menusDirty = TRUE; }
};

}  // namespace zota
