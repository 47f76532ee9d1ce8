// The window onto one native data file: its series directory read from the file, changes
// kept as marks on the entries until a save writes them, saving under a new name (the whole
// list, or only the selected series), and a clipboard of series held in a private temporary
// native file shared by every such window.
#pragma once

#include <string>
#include <vector>

#include "base/filetype.h"
#include "datafiles/containers/zota_file.h"
#include "gui/data_windows/data_directory.h"
#include "gui/data_windows/program_run_state.h"
#include "gui/data_windows/series_drag.h"
#include "gui/data_windows/series_list.h"
#include "gui/framework/document.h"
#include "gui/framework/toolbar.h"
#include "gui/framework/undo/undo.h"

class QTableView;

namespace zota {

class SeriesListModel;

extern const TOOLBARITEM ZOTADocTools[];
extern const FILEFTYPE ZOTAFileFormats[];

// The series clipboard between native data-file windows: a native file made with mkstemp in
// the user's runtime folder, removed at exit.
struct TEMPFILE {
  std::string path;
  TEMPFILE() = default;
  TEMPFILE(const TEMPFILE&) = delete;
  TEMPFILE& operator=(const TEMPFILE&) = delete;
  ~TEMPFILE();
  // A fresh empty file for the next copy (the previous one is removed); FALSE when none
  // can be made.
  bool Renew();
};

class ZOTADataDocument : public virtual EDocument, public ZOTACore, public EUndo, public ESeriesDropTarget {
 public:
  // 1 opened for reading only, 2 for update, 3 created; 0 until a file is chosen.
  int openMode = 0;
  DataDirectory directory;
  // The list as shown (directory indexes in display order) and its selected rows.
  std::vector<long> shown;
  std::vector<long> selected;
  DATAINDEXINFO settings;  // the Contents dialog's filter and sort
  TypeAhead typeAhead;  // name search by typing, while the list is sorted by name
  QTableView* view = nullptr;
  SeriesListModel* model = nullptr;

  ZOTADataDocument();
  ~ZOTADataDocument() override;

  int16_t FileType() override { return kFileTypeZOT; }
  LOGICAL ToolbarSpecs(const TOOLBARITEM*& items, const char*& name) override;
  void OnActivation() override;
  static const char* AnonymousFormat() { return "noname%02d.zot"; }
  LOGICAL IsCloseOK() override { return IsCloseOKTest(HasBeenModified()); }
  LOGICAL HaveScrap() override;

  LOGICAL DoNew() override;
  LOGICAL DoOpen() override;
  // Opens the file for update (for reading only when it cannot be written).
  LOGICAL DoDirectOpen(const char* path) override;
  LOGICAL DoSave() override;
  LOGICAL DoSaveAs() override;
  LOGICAL DoCopy() override;
  LOGICAL DoPaste() override;
  // A foreign file's series, through the import dialog, added or replaced as one undo
  // step "Data import"; the selected series written to a file of a type the panel offers.
  LOGICAL DoImport() override;
  LOGICAL DoExport() override;
  LOGICAL ImportFromPath(const char* path, FILEFTYPE type);
  LOGICAL ExportToPath(const char* path, FILEFTYPE type);
  // The selected series' names, one a line in list order, as text.
  LOGICAL DoCopySpecial() override;
  LOGICAL DoCut() override;
  LOGICAL DoClear() override;
  LOGICAL DoSelectAll() override;
  LOGICAL CanSelectAll() override { return TRUE; }
  // The Edit menu's items as the pop-up menu enables them.
  LOGICAL CanCopy() override { return selected.empty() ? FALSE : TRUE; }
  LOGICAL CanCut() override { return CanCopy() && !IsReadOnly(); }
  LOGICAL CanClear() override { return CanCut(); }
  LOGICAL CanPaste() override { return HaveScrap() && !IsReadOnly(); }
  // Asks for a value and selects the first shown series holding it ("Not Found" when none).
  LOGICAL DoFind() override;
  LOGICAL DoToolBar(int tool) override;
  // The quick graphs and statistics of the selected series.
  LOGICAL DoMenuCommand(int command) override;
  // The Contents dialog; the list is rebuilt when it is accepted.
  LOGICAL DoChangeLayout() override;
  // The rename dialog for each selected series in turn; a cancel ends the run, keeping the
  // renames made before it.
  LOGICAL RenameSelected();
  // The selected series get the calendar chosen in "StartDateDialog" for the first of them.
  LOGICAL SeriesChangeDate();
  // Start years 0 to 200 of the selected dated series written as 1900 + year.
  LOGICAL SeriesFixY2K();
  // Return or a double click on a row: the series editor on its series.
  void OpenEditorAt(long row);
  // A key the list's view got: TRUE when type-ahead took it (the focus moved).
  LOGICAL ListKey(int key, bool commandOrOption);
  // Rebuilds the shown rows from the directory and the settings.
  void Relist();
  EPopupMenu* DoContextualMenu(EPOINT where) override;
  void AdjustStandardMenus() override;

  // The k-th selected row's series with its values, as a drag hands it out.
  int LoadDragged(size_t k, DATALISTELEMENT& out);

  // Save As onto a chosen path: the selected rows only (the window stays on its file), or
  // every shown row (the window continues on the new file). FALSE when it failed.
  LOGICAL SaveAsPath(const char* path);
  // Writes the selected rows (all shown rows without a selection) as a new native file; 1
  // when no row was selected, 0 when some were, -1 on failure (alerted).
  int ExtractToFile(const char* path);
  // Appends one entry's series to another open native file.
  void SeriesOut(ZOTACore& target, const DATALISTELEMENT& entry);
  // Adds or replaces every series of another native file; FALSE when it is not one.
  LOGICAL AppendFromFile(const char* path);
  // Rebuilds the directory from the file.
  LOGICAL DirectoryIn();
  // The first count values of directory entry row - 1 (1-based); error 1828 on a broken chain.
  void GetData(long row, double* out, int64_t count);

  // Undo and redo of the directory's changes, one group per command.
  LOGICAL CanUndo() override { return HaveUndo(); }
  LOGICAL CanRedo() override { return HaveRedo(); }
  LOGICAL DoUndo() override;
  LOGICAL DoRedo() override;
  LOGICAL GetUndoCode(std::string& code) override;
  LOGICAL GetRedoCode(std::string& code) override;
  short ProcessUndo(short type, void* data, uint32_t length) override;
  short ProcessRedo(short type, void* data, uint32_t length) override;
  void NoticeFromUndo() override { menusDirty = TRUE; }

  // The edits the list makes, each marked for the next save.
  long AddSeries(DATALISTELEMENT entry, const char* group = "Additions");
  void DeleteSeries(long entry);
  void RenameSeries(long entry, const char* name);

  // The data-file editor's commands on the selected series.
  // After every change of the selection.
  virtual void OnSelectionChange() {}
  // The series editor on each selected series, in list order.
  LOGICAL EditSelectedSeries();
  // The quick statistics of the selected series, in a report window.
  LOGICAL SelectedStatistics();
  // The series editor on a new series of this window (not on a read-only file).
  LOGICAL CreateNewSeries();
  // Adds or replaces the series as one undo step with the name (an import); the list shows
  // them after.
  void AddSeriesStep(std::vector<DATALISTELEMENT> series, const char* step);
  // Stacks the selected series, in list order, into one panel series named and ranged in
  // "PanelDialog", as one undo step "Form Panel"; error 1838 for series of another
  // frequency. FALSE when nothing was formed.
  LOGICAL SeriesFormPanel();
  // The selected series printed on the text printer after its set-up, one dated table each
  // in list order, in the document "Data Series"; PrintSeries is the print job's pass.
  LOGICAL PrintSelectedSeries();
  LOGICAL PrintSeries();
  // The first selected series under the ladder of powers, in a graph window "Data
  // Transformations".
  LOGICAL TimeSeriesGraphTransformations();
  // Set X Series: the first selected series becomes the X of this window's scatter plots,
  // by its directory entry (-1: none; an entry gone since counts as none).
  LOGICAL ScatterX();
  // Every selected series (the first 100) against the X series, paired by date, in a graph
  // window titled "<X> x <last>"; alerts without an X series or without a valid pair.
  LOGICAL ScatterPlot();
  long scatterX = -1;

  // The untitled windows' counter; shared by every native data-file window.
  static int& AnonymousNumber();

 private:
  LOGICAL OpenPath(const char* path);
  void ShowAll() { Relist(); }
  void SelectionFromView();
  // Hands the selected series to the quick statistics (context: the window).
  static LOGICAL Puller(long index, char* name, double** data, long* entryCount, RANGEINFO& range,
                        DATEINFO& dates, long context);
  std::vector<double> pulled_;  // the series last handed out, entries 1..n
  // Dropped series: each added or replaced, the whole drop one undo step "Additions".
  void TakeSeries(std::vector<DATALISTELEMENT> dropped) override;
  SeriesDragView* DropView() override { return dynamic_cast<SeriesDragView*>(view); }
  // Entry images the undo records name by index; kept for the window's life so that a
  // record never outlives what it refers to.
  std::vector<DATALISTELEMENT> images_;
  void RecordChange(long entry, const DATALISTELEMENT& before);
  // Adds or replaces one series inside the open undo group.
  long StoreSeries(DATALISTELEMENT entry);
  void RestoreImage(void* data, bool after);
  void WriteMarked();
  void AfterSave();
  std::vector<long> RowsToWrite() const;
};

// The series clipboard (GUI thread only).
TEMPFILE& ScrapZOTA();

}  // namespace zota
