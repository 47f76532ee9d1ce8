// The series editor window: one series laid out by calendar in a grid, the focus cell open
// for typing. Where the values come from and go to is the subclass's (InitialData, DoSave).
#pragma once

#include <memory>
#include <string>

#include <QTimer>

#include "gui/data_windows/series_edit_model.h"
#include "gui/framework/undo/undo.h"
#include "gui/views/export/export_document.h"
#include "gui/views/two_d/two_d_document.h"

namespace zota {

class SPREADREPORT;

class TSEditDocument : public ETwoDDisplayDocument, public EExportDocument, public EUndo {
 public:
  // The parent's read-only state makes the window browse-only.
  explicit TSEditDocument(EDocument* parentDoc);

  SeriesEditModel model;

  // Name, calendar and number of observations of an existing series.
  LOGICAL Start(const char* name, const DATEINFO& dates, long count);
  // A series that does not exist yet: the given name or the next anonymous one, and a
  // calendar from "StartDateDialog"; FALSE when the dialog was cancelled.
  LOGICAL Start(const char* name);
  virtual const char* AnonymousForm() const { return "NewEdit%02d"; }
  // Loads the values (InitialData), builds format and layout, sets the title.
  void WindowSet();
  void SetWindowTitle();
  virtual std::string ParentName() const;
  // Writes entries 0 to count - 1 of out.
  virtual void InitialData(double* out, long count) {}
  bool BrowseOnly() const { return browseOnly_; }
  // Browse only whatever the parent's state (the value search's editor).
  void SetBrowseOnly();

  // Entry shown in a grid cell, and the cell of an entry.
  long CellEntry(SCROLLCOORD row, SCROLLCOORD column) const;
  void EntryCell(long entry, SCROLLCOORD* row, SCROLLCOORD* column) const;

  void GetDimensions(SCROLLCOORD& rows, SCROLLCOORD& columns) override;
  CONTENTFLAG Content(SCROLLCOORD row, SCROLLCOORD column, char* text, CELLFORMAT& format) override;
  void HBorder(SCROLLCOORD column, char* text, JSTATE& justification) override;
  void VBorder(SCROLLCOORD row, char* text, JSTATE& justification) override;
  double HColumnWidth(SCROLLCOORD) override;
  double VBorderWidth(SCROLLCOORD) override;
  short HeaderCount() const override { return 1; }
  void GetHeader(short line, char* text) override;
  int CellValue(SCROLLCOORD row, SCROLLCOORD column, double& value) override;
  LOGICAL CheckFieldEdit(const char* text) override;
  void PostEditResults(const char* text) override;
  void FinalPrep() override;
  // The keyboard of the window goes to the grid, which hands typing to the focus cell.

  // Toolbar "TimeSeriesEdit" and its commands.
  LOGICAL ToolbarSpecs(const TOOLBARITEM*& items, const char*& name) override;
  LOGICAL DoToolBar(int tool) override;
  // Quick graphs and statistics of the series as it stands.
  LOGICAL DoMenuCommand(int command) override;
  // The selection (the focus value without one) in every clipboard format of the export.
  LOGICAL DoCopy() override;
  // The export's table: the block of the selection, or of the whole series, with no title row.
  LOGICAL ExportIncludeHeader() override { return FALSE; }
  long ExportCountRows(LOGICAL selectionOnly) override;
  long ExportCountFields(LOGICAL selectionOnly) override;
  LOGICAL ExportIncludeRow(LOGICAL, long) override { return TRUE; }
  LOGICAL ExportIncludeColumn(LOGICAL, long) override { return TRUE; }
  void ExportCellContents(long row, long field, CSTRING& text, double& value, TEXPORTFIELD& kind,
                          CELLFORMAT& format) override;
  // The series by date on the shared text printer, after its print dialog.
  LOGICAL DoPrint() override;
  // Clipboard values row by row from the focus on, appended past the end; one undo step.
  LOGICAL DoPaste() override;
  // Save, Print, Copy, Select All, Find, the layout and the quick graphs on; the list's
  // commands off.
  void AdjustStandardMenus() override;
  LOGICAL CanPaste() override { return browseOnly_ ? FALSE : TRUE; }
  // The same from a table of cells: a number, or NA for any other cell.
  void PasteTable(const SPREADREPORT& table);
  // The layout dialog; the grid is laid out again when it is accepted.
  LOGICAL DoChangeLayout() override;
  // Undo, Redo, Copy, Paste and the value items.
  EPopupMenu* DoContextualMenu(EPOINT where) override;
  LOGICAL DoSelectAll() override;
  // "ValueFindDialog" from the first entry on ("Not found" when no entry holds the value).
  LOGICAL DoFind() override;
  LOGICAL CanSelectAll() override { return TRUE; }
  // Refused while the typed text is bad (it stays selected in its cell); otherwise the
  // save question when the series was changed.
  LOGICAL IsCloseOK() override;
  long FocusEntry();
  void SetFocusEntry(long entry);
  // Moves the focus to entry t after finishing the edit; an entry just outside an editable
  // series adds a missing value there. FALSE when the typed text was refused.
  LOGICAL MoveFocusTo(long t);
  LOGICAL HandleKeystroke2D(short kind, int key, unsigned long modifiers) override;
  LOGICAL OnFocusChange(SCROLLCOORD row, SCROLLCOORD column, LOGICAL extend) override;
  // Clicks and drags select entries: Shift extends from the anchor.
  void OnMultipleChoice(unsigned long modifiers, void* item) override;
  void OnDelayedSelect(EPOINT point, unsigned long modifiers) override;
  // A drag held beyond an edge of the cells keeps stepping the focus that way.
  LOGICAL DoMouseActivity(short kind, unsigned long modifiers, EPOINT point) override;
  // The selection after the focus moved to entry: from the anchor with extend, else a new
  // one at the entry (clicked) or none.
  void SelectTo(long entry, bool extend, bool clicked);
  // The operations on the focus entry; nothing in a browse-only window.
  void InsertMissingAtFocus();
  void RemoveFocus();
  void MissingAtFocus();

  LOGICAL CanUndo() override { return HaveUndo(); }
  LOGICAL CanRedo() override { return HaveRedo(); }
  LOGICAL DoUndo() override;
  LOGICAL DoRedo() override;
  LOGICAL GetUndoCode(std::string& code) override;
  LOGICAL GetRedoCode(std::string& code) override;
  short ProcessUndo(short type, void* data, uint32_t length) override;
  short ProcessRedo(short type, void* data, uint32_t length) override;
  void NoticeFromUndo() override { SetModifiedFlag(TRUE); }
  void OnLayoutChange() override;

 private:
  const SeriesEditModel::ExportBlock& ExportBlockFor(LOGICAL selectionOnly);
  SeriesEditModel::ExportBlock exportBlock_;  // of the export under way
  long count_ = 0;
  bool browseOnly_ = false;
  long topRow_ = 0;  // model row shown as grid row 0
  // The drag beyond an edge: the pointer stands still there, so a timer repeats its step.
  std::unique_ptr<QTimer> edgeTimer_;
  EPOINT edgePoint_;
  unsigned long edgeModifiers_ = 0;
  bool buttonHeld_ = false;
  // One step of the focus toward the edge the pointer is beyond; FALSE when none is left.
  bool EdgeStep();
  void StopEdgeScroll();
  void ResetRows();
  // Rows and cells again after the series grew or shrank.
  void Relayout();
  // One change of one entry, as the undo stack keeps it.
  struct Change {
    int64_t entry;
    double before;
    double after;
    int32_t beforeStart;  // an addition one period before the series' start
  };
  enum : short { kEdited = 0, kAdded = 1, kRemoved = 2 };
  void Record(short kind, long entry, double before, double after, bool beforeStart = false);
};

}  // namespace zota
