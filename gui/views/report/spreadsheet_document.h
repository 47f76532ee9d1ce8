// A grid window that is itself a report table: it shows, prints, exports and copies the
// typed cells of its own report, takes a pasted table at the focus row, gives the selected
// cells one number picture, and imports a data file. The shared grid draws it, asking only
// for the cells in view, so a report of any length scrolls at the same cost.
#pragma once

#include <vector>

#include "base/filetype.h"
#include "gui/dialogs/dialog.h"
#include "gui/framework/document.h"
#include "gui/views/export/export_document.h"
#include "gui/views/grids/table_select.h"
#include "gui/views/two_d/two_d_document.h"
#include "reports/spread_report.h"

namespace zota {

class ApplPrinter;

// The grid's selection style; report windows use display style 7 and selection style 1.
using SPREADSELECTSTYLE = int32_t;

// A cell without contents: the grid leaves it undrawn.
enum : CONTENTFLAG { kContentEmpty = -1 };

// The number-format dialog: the caller's field width and decimals, -1 for "not given".
class ReportFormatDialogClass : public EDialog {
 public:
  ReportFormatDialogClass(int32_t* width, int32_t* decimals);

  void Initialize() override;
  LOGICAL Command(short item, long, long) override;
  LOGICAL Verify() override;
  void OnAcceptance() override;

 private:
  int32_t* width_;
  int32_t* decimals_;
};

// The types the import dialog offers: the main program's list and the plain one.
extern const FILEFTYPE ZOTADataImportTypes[];
extern const FILEFTYPE StdDataImportTypes[];
// The type preselected by the import dialog: the last one chosen (GUI thread).
FILEFTYPE& DataImportInitType();

// Its table is locked storage: a program's reset frees permanent storage, and the window
// outlives it.
class ESpreadSheetDocument : public ETwoDDisplayDocument,
                             public EExportDocument,
                             public SPREADREPORT_LOCKED,
                             public ETableRectSelect {
 public:
  ESpreadSheetDocument(SPREADSTYLE style, SPREADSELECTSTYLE selectStyle);
  ~ESpreadSheetDocument() override;

  SPREADSTYLE style;
  SPREADSELECTSTYLE selectStyle;

  // The grid's table hooks: a stored cell is kContentCell, an empty or absent one
  // kContentEmpty, a superseded one kContentDistinct.
  CONTENTFLAG Content(SCROLLCOORD row, SCROLLCOORD column, char* text, CELLFORMAT& format) override;
  void Replace(SCROLLCOORD, SCROLLCOORD, void*) override {}
  // The column record's title, centred; "" without a record.
  void HBorder(SCROLLCOORD column, char* text, JSTATE& justification) override;
  double HColumnWidth(SCROLLCOORD column) override;
  void GetDimensions(SCROLLCOORD& rows, SCROLLCOORD& columns) override;
  long DisplayFieldWidth(long count, char fill) const override;

  // Menu states and commands.
  void AdjustStandardMenus() override;
  LOGICAL DoChangeLayout() override;
  LOGICAL DoSelectAll() override;
  LOGICAL DoPaste() override;
  LOGICAL DoImport() override;
  LOGICAL CanCut() override { return TRUE; }
  LOGICAL CanClear() override { return FALSE; }
  LOGICAL CanCopy() override { return TRUE; }
  LOGICAL CanSelectAll() override { return TRUE; }
  LOGICAL CanPaste() override { return TRUE; }
  LOGICAL DoPrint() override;
  // The table on the printer's pages, the headings on each.
  LOGICAL PrintOn(ApplPrinter& printer);
  void NotifyOfSelectionStatus() override { menusDirty = TRUE; }

  // The export hooks.
  long ExportCountRows(LOGICAL selectionOnly) override;
  long ExportCountFields(LOGICAL selectionOnly) override;
  LOGICAL ExportIncludeRow(LOGICAL selectionOnly, long row) override;
  LOGICAL ExportIncludeColumn(LOGICAL selectionOnly, long field) override;
  void ExportColumnHeader(long field, char* text, CELLFORMAT& format) override;
  void ExportCellContents(long row, long field, CSTRING& text, double& value, TEXPORTFIELD& kind,
                          CELLFORMAT& format) override;
  virtual LOGICAL GetPrinterText(long row, long field, char* text, CELLFORMAT& format);
  long ExportBlocking(long row) override;

  // The selection over the grid.
  void GetFullRange(SPREADPOSITION& first, SPREADPOSITION& last) override;
  void ShowSelections() override { ETable::ShowSelections(); }
  void OnMultipleChoice(unsigned long m, void* item) override { ETable::OnMultipleChoice(m, item); }
  void OnDelayedSelect(EPOINT p, unsigned long m) override { ETable::OnDelayedSelect(p, m); }
  SPREADPOSITION FocusCell() { return {RowAxis().focus, ColAxis().focus}; }

  // The grid takes the window's extent again (after the report changed).
  void OnLayoutChange() override;
  // The selected rectangle, or all cells when nothing is selected.
  void SelectedRect(long& top, long& bottom, long& left, long& right);

 protected:
  // Copies the temporary report's cells into this report at (row, column).
  void PasteCells(const SPREADREPORT& from, long row, long column);
  // Largest field width and precision of the selected cells' pictures.
  void SelectedPicture(int32_t& width, int32_t& decimals);
};

}  // namespace zota
