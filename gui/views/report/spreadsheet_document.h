// A grid window that is itself a report table: it shows, prints, exports and copies the
// typed cells of its own report, takes a pasted table at the focus row, gives the selected
// cells one number picture, and imports a data file. Only the cells that meet the redrawn
// area are asked for, so a report of any length scrolls at the same cost.
#pragma once

#include <vector>

#include "base/filetype.h"
#include "gui/dialogs/dialog.h"
#include "gui/framework/document.h"
#include "gui/views/export/export_document.h"
#include "gui/views/selection/cell_selection.h"
#include "reports/spread_report.h"

namespace zota {

class ApplPrinter;

// The grid's style and selection style; report windows use 7 and 1.
using SPREADSTYLE = int32_t;
using SPREADSELECTSTYLE = int32_t;

// What the grid draws for a cell.
enum : int {
  kContentStored = 1,
  kContentEmpty = -1,
  kContentCovered = -2,  // under a span: nothing is drawn
};

// The number-format dialog: the caller's field width and decimals, -1 for "not given".
class ReportFormatDialogClass : public EDialog {
 public:
  enum : short { kWidth = 4, kWidthSpin = 5, kDecimals = 7, kDecimalsSpin = 8 };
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
extern FILEFTYPE DataImportInitType;

class ESpreadSheetDocument : public virtual EDocument,
                             public EExportDocument,
                             public SPREADREPORT_PERM,
                             public virtual ERectSelect {
 public:
  ESpreadSheetDocument(SPREADSTYLE style, SPREADSELECTSTYLE selectStyle);
  ~ESpreadSheetDocument() override;

  SPREADSTYLE style;
  SPREADSELECTSTYLE selectStyle;

  // The grid's table hooks.
  virtual int Content(SCROLLCOORD row, SCROLLCOORD column, char* text, CELLFORMAT& format);
  virtual void Replace(SCROLLCOORD, SCROLLCOORD, void*) {}
  // The heading's width in points (0 without a column record); the title into text.
  virtual double HBorder(SCROLLCOORD column, char* text, JSTATE& justification);
  virtual double HColumnWidth(SCROLLCOORD column);
  virtual void GetDimensions(SCROLLCOORD& rows, SCROLLCOORD& columns);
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
  void GetFocusCoords(SPREADPOSITION& focus) override { focus = focusCell; }
  void ShowSelections() override { ForceUpdate(); }

  // The grid: layout, drawing, pointer and keys.
  void FinalPrep() override;
  void OnLayoutChange() override;
  void OnUpdate() override;
  LOGICAL DoMouseActivity(short kind, unsigned long modifiers, EPOINT where) override;
  LOGICAL DoKeyActivity(short kind, int key, unsigned long modifiers) override;
  // The cell under a point of the document; FALSE outside the cells.
  LOGICAL CellAt(EPOINT where, SPREADPOSITION& cell) const;
  // Where the cell is drawn, in document points.
  QRectF CellBox(SCROLLCOORD row, SCROLLCOORD column) const;
  double RowHeight() const { return rowHeight_; }
  double HeaderHeight() const { return rowHeight_; }
  // The selected rectangle, or all cells when nothing is selected.
  void SelectedRect(long& top, long& bottom, long& left, long& right);

 protected:
  // Copies the temporary report's cells into this report at (row, column).
  void PasteCells(const SPREADREPORT& from, long row, long column);
  // Largest field width and precision of the selected cells' pictures.
  void SelectedPicture(int32_t& width, int32_t& decimals);

 private:
  void MeasureGrid();
  void DrawHeader(const QRectF& visible);
  void DrawRows(const QRectF& visible);
  void MoveFocus(SCROLLCOORD row, SCROLLCOORD column, LOGICAL extend);

  double rowHeight_ = 16;
  std::vector<double> columnLeft_;  // left edge of each column, and the right edge of the last
};

}  // namespace zota
