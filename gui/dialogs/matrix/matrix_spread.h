// The spreadsheet window of one real array: a private copy of its values in a grid under
// optional header lines, with row and column labels; cells edited with undo and redo, the
// table copied, copied as TeX, exported and printed, the largest or smallest value found.
// Saving hands the edited copy to the owner's write-back, which puts it into the array.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/cformat.h"
#include "gui/framework/undo/undo.h"
#include "gui/views/export/export_document.h"
#include "gui/views/grids/table_select.h"
#include "gui/views/two_d/two_d_document.h"

namespace zota {

// How the values of an array are laid out.
enum MatrixStorage : long {
  kStorageVector = 1,
  kStorageRectangular = 2,
  kStorageSymmetric = 3,  // lower triangle by rows: (r, c) with c <= r at r(r+1)/2 + c
  kStoragePacked = 4,
  kStorageGeneral = 5,
};

// A label as the grids show it: at most 39 bytes, without trailing blanks.
std::string CutMatrixLabel(const std::string& text);

// A row's or column's heading: its label (true), or its 1-based number.
bool MatrixBorderText(const std::vector<std::string>& labels, SCROLLCOORD n, char* text);

// The answers of the selection grids (these windows and the dialogs' grids alike): the
// 1-based numbers of the selected rows; and of selected cells by rule (1 by row, 2 by
// column, 3 the first cell), where elements the selection does not set keep previous's
// when its length is the answer's, else 0.
std::vector<int64_t> SelectedRowNumbers(ESelectCells& model, long rows);
std::vector<int64_t> SelectedCellNumbers(ESelectCells& model, int rule, long rows, long columns,
                                         const std::vector<int64_t>& previous);
// Selects the cells an answer of that form names; numbers outside the table select nothing.
void SelectCellNumbers(ESelectCells& model, int rule, long rows, long columns, const std::vector<int64_t>& start);

// The selection model comes from the window classes below.
class MatrixSpread : public ETwoDDisplayDocument, public virtual EExportDocument, public EUndo {
 public:
  static constexpr size_t kLabelSize = 39;
  static constexpr int kToolMissingValue = 9;

  MatrixSpread(LOGICAL readOnly, LOGICAL modal);
  ~MatrixSpread() override;

  // Takes a copy of the array's values (at most count of them are read), picks a display
  // format for them from picture's (or the default), and sizes the grid by the storage.
  void SetInfo(long arrayRows, long arrayColumns, long storage, const double* values, size_t count,
               const char* picture = nullptr);
  // Row (vertical) or column labels, cut to 39 bytes without trailing blanks; a list
  // shorter than the grid's side is refused with a warning and the numbers stay.
  void LabelStrings(const std::vector<std::string>& labels, LOGICAL vertical);
  // Header lines above the grid, separated by line feeds.
  void SetHeader(const std::string& text);
  // Called by DoSave with the edited values in storage order.
  std::function<void(const std::vector<double>&)> writeBack;
  virtual void SetSpecialInfo(long rows, long columns) {}
  // Told as the window closes, while it still exists (a selection window's answer is read
  // there).
  std::function<void(MatrixSpread&)> onClose;
  // A selection window's answer: previous is the vector's contents before, whose elements
  // the selection does not set stay when its length is unchanged. Empty for other windows.
  virtual std::vector<int64_t> Selection(const std::vector<int64_t>& previous) { return {}; }

  const std::vector<double>& Values() const { return values_; }
  const char* DisplayFormat() const { return format_.text; }
  double ColumnChars() const { return columnWidth_; }
  double RowLabelChars() const { return rowLabelWidth_; }
  LOGICAL editable = TRUE;

  // Grid content.
  void GetDimensions(SCROLLCOORD& rows, SCROLLCOORD& columns) override;
  CONTENTFLAG Content(SCROLLCOORD row, SCROLLCOORD column, char* text, CELLFORMAT& format) override;
  int CellValue(SCROLLCOORD row, SCROLLCOORD column, double& value) override;
  void Replace(SCROLLCOORD row, SCROLLCOORD column, void* data) override;
  LOGICAL CanMoveTo(SCROLLCOORD row, SCROLLCOORD column) override;
  void HBorder(SCROLLCOORD column, char* text, JSTATE& justification) override;
  void VBorder(SCROLLCOORD row, char* text, JSTATE& justification) override;
  double HColumnWidth(SCROLLCOORD column) override;
  double VBorderWidth(SCROLLCOORD row) override;
  short HeaderCount() const override { return headerCount_; }
  void GetHeader(short line, char* text) override;

  // Editing.
  LOGICAL CheckFieldEdit(const char* text) override;
  void PostEditResults(const char* text) override;
  // Sets the focus cell to value, as one undoable edit.
  void EditCell(SCROLLCOORD row, SCROLLCOORD column, double value);
  short ProcessUndo(short type, void* data, uint32_t length) override;
  short ProcessRedo(short type, void* data, uint32_t length) override;
  void NoticeFromUndo() override { SetModifiedFlag(TRUE); }
  LOGICAL DoUndo() override;
  LOGICAL DoRedo() override;
  // The Edit menu asks the document, whose own answer is no: the window's undo stack decides.
  LOGICAL CanUndo() override { return HaveUndo(); }
  LOGICAL CanRedo() override { return HaveRedo(); }
  LOGICAL GetUndoCode(std::string& code) override;
  LOGICAL GetRedoCode(std::string& code) override;

  // Document.
  LOGICAL DoToolBar(int tool) override;
  LOGICAL ToolbarSpecs(const TOOLBARITEM*& items, const char*& name) override;
  void OnActivation() override;
  void AdjustStandardMenus() override;
  LOGICAL IsCloseOK() override { return IsCloseOKTest(HasBeenModified()); }
  LOGICAL DoSave() override;
  LOGICAL DoExport() override { return Export("Export Matrix", FILEFTYPE(1)); }
  LOGICAL DoCopy() override;
  LOGICAL DoSelectAll() override;
  LOGICAL CanCopy() override { return FALSE; }
  LOGICAL CanPaste() override { return FALSE; }
  LOGICAL CanCut() override { return FALSE; }
  LOGICAL CanClear() override { return FALSE; }
  LOGICAL CanSelectAll() override { return TRUE; }
  LOGICAL ShowWaiting() override { return FALSE; }
  LOGICAL DoSpecialFunction(int code, void* argument) override;
  void OnClose() override;

  // Export, copy and print.
  LOGICAL ExportIncludeHeader() override { return FALSE; }
  long ExportCountRows(LOGICAL) override { return tableRows_; }
  long ExportCountFields(LOGICAL) override { return tableColumns_; }
  LOGICAL ExportIncludeRow(LOGICAL, long) override { return TRUE; }
  LOGICAL ExportIncludeColumn(LOGICAL, long) override { return TRUE; }
  void ExportColumnHeader(long field, char* text, CELLFORMAT& format) override;
  void ExportCellContents(long row, long field, CSTRING& text, double& value, TEXPORTFIELD& kind,
                          CELLFORMAT& format) override;
  LOGICAL GetPrinterText(long row, long field, CSTRING& text, CELLFORMAT& format) override;

 protected:
  // The index of a cell in the values, or -1 for a cell that does not exist.
  long CellIndex(SCROLLCOORD row, SCROLLCOORD column) const;
  short ReplayEdit(short type, const void* data, uint32_t length, bool undo);

  long tableRows_ = 0, tableColumns_ = 0, storage_ = 0;
  std::vector<double> values_;
  double formatWidth_ = -1, labelWidth_ = 0, columnWidth_ = 0, rowLabelWidth_ = 5;
  short headerCount_ = 0;
  std::string header_;
  CFORMAT format_;
  std::vector<std::string> columnLabels_, rowLabels_;
  LOGICAL modal_ = FALSE;
};

}  // namespace zota

namespace zota {

// Shows (and unless read-only edits) the array; one rectangle of cells is selected for
// copying and exporting.
class MatrixDisplay : public MatrixSpread, public ETableRectSelect {
 public:
  MatrixDisplay(LOGICAL readOnly, LOGICAL modal);
  LOGICAL CanCopy() override { return empty ? FALSE : TRUE; }
  long ExportCountRows(LOGICAL selectionOnly) override;
  long ExportCountFields(LOGICAL selectionOnly) override;
  LOGICAL ExportIncludeRow(LOGICAL selectionOnly, long row) override;
  LOGICAL ExportIncludeColumn(LOGICAL selectionOnly, long field) override;
};

// Whole rows picked; the answer is their 1-based numbers in ascending order.
class MatrixSelect : public MatrixSpread, public ETableLinearSelect {
 public:
  MatrixSelect();
  void SetSpecialInfo(long rows, long columns) override { SetRowCount(rows); }
  LOGICAL CanCopy() override { return SelectionCount() > 0 ? TRUE : FALSE; }
  long ExportCountRows(LOGICAL selectionOnly) override;
  LOGICAL ExportIncludeRow(LOGICAL selectionOnly, long row) override;
  std::vector<int64_t> Selection(const std::vector<int64_t>& previous) override;
};

// Single cells picked: one in each row (by row, 1), one in each column (by column, 2), or
// any, of which the first is the answer (one cell, 3).
class MatrixSelectScattered : public MatrixSpread, public ETableScatteredSelect {
 public:
  enum Rule { kByRow = 1, kByColumn = 2, kOneCell = 3 };
  // start, when not empty, is the selection to show at first, in the answer's form.
  MatrixSelectScattered(Rule rule, std::vector<int64_t> start);
  void SetSpecialInfo(long rows, long columns) override;
  void AdjustStandardMenus() override;
  LOGICAL ExportCheckForSelections() override { return FALSE; }
  std::vector<int64_t> Selection(const std::vector<int64_t>& previous) override;

 private:
  Rule rule_;
  std::vector<int64_t> start_;
};

}  // namespace zota
