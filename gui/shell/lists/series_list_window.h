// The workspace's series list: one line per series of the interpreter's workspace, read from
// the session's snapshots (never from the workspace itself) and rebuilt after a notice that
// storage changed; the covariance matrix and the data view of the selected series, and the
// series editor on a double-clicked one. At most one is open.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "gui/data_windows/data_directory.h"
#include "gui/data_windows/series_drag.h"
#include "gui/data_windows/series_list.h"
#include "gui/framework/document.h"
#include "gui/framework/toolbar.h"
#include "gui/shell/lists/refresh_gate.h"
#include "gui/shell/lists/series_list_transfer.h"
#include "gui/shell/lists/workspace_lists.h"

class QTableView;

namespace zota {

class EReport;
class Session;
class SeriesListModel;

// A list view's selection made (whole rows) and read (rows ascending).
void SelectViewRows(QTableView* view, const std::vector<long>& rows);
std::vector<long> ViewSelectedRows(const QTableView* view);

// The list's toolbar: the data window's tools without copy, undo, redo and rename, and the
// covariance matrix (16) and data view (17).
extern const TOOLBARITEM ZOTASeriesTools[];

class ZOTASeriesList : public virtual EDocument, public ESeriesDropTarget {
 public:
  // session: where the snapshots come from (null: filled by Fill alone).
  explicit ZOTASeriesList(Session* session);
  ~ZOTASeriesList() override;
  ZOTASeriesList(const ZOTASeriesList&) = delete;
  ZOTASeriesList& operator=(const ZOTASeriesList&) = delete;

  // The open list brought to the front, made first when there is none.
  static ZOTASeriesList* Create(Session* session);
  static ZOTASeriesList* Current();

  std::vector<WorkspaceSeries> series;  // by directory position - 1
  DataDirectory directory;
  std::vector<long> shown;     // directory indexes in row order
  std::vector<long> selected;  // selected rows, ascending
  DATAINDEXINFO settings;
  bool workspaceChanged = true;
  // As the last refresh found them: the workspace calendar and the workspace sample's list
  // (empty: every entry).
  DATEINFO workspaceCalendar;
  std::vector<long> sampleList;

  // The directory rebuilt from the workspace's series in table order; selections go.
  void Fill(std::vector<WorkspaceSeries> all);
  // Asks the session for the series; Fill follows on the GUI thread. With a copy still on
  // its way only one more is asked for, once it has arrived.
  void Refresh();
  bool RefreshOutstanding() const { return gate_.onItsWay; }
  unsigned CopiesAsked() const { return generation_; }
  // The directory positions (from 1) of the selected rows, in row order.
  void PullSelections(std::vector<int64_t>& rows) const;
  // The report windows of the selected series; null with nothing to show (alerted).
  EReport* VCVMatrix();
  EReport* ShowSeriesTable();
  void OpenEditorAt(long row);
  void SelectRows(const std::vector<long>& rows);
  // The selected series to the interpreter thread's quick graphs and statistics.
  void QuickCommand(int command);
  // Series read from a file the user picks, or dropped from another window's list: the
  // names checked (refused ones alerted), the values on the workspace calendar from entry
  // 1, stored by the interpreter thread; the list follows. A drop onto a workspace without
  // a calendar asks for one first; FALSE when that was cancelled (nothing stored).
  LOGICAL ImportFromPath(const char* path);
  LOGICAL TakeDrop(const std::vector<DATALISTELEMENT>& dropped);
  // The k-th selected series with its values from entry 1 of its calendar, as a drag hands
  // it out.
  int LoadDragged(size_t k, DATALISTELEMENT& out);
  void StoreIncoming(std::vector<IncomingSeries> incoming);
  // The selected series written to a file of the chosen type.
  LOGICAL ExportToPath(const char* path, FILEFTYPE type);

  LOGICAL DoSpecialFunction(int code, void* argument) override;
  LOGICAL DoMenuCommand(int command) override;
  LOGICAL DoToolBar(int tool) override;
  LOGICAL DoSelectAll() override;
  LOGICAL CanSelectAll() override { return TRUE; }
  LOGICAL DoChangeLayout() override;
  // Asks for a value; FindAndShow follows.
  LOGICAL DoFind() override;
  // Selects the first shown series holding the value and opens its editor on it; "Not
  // Found" when none does.
  LOGICAL FindAndShow(double wanted);
  LOGICAL DoImport() override;
  LOGICAL DoExport() override;
  LOGICAL ToolbarSpecs(const TOOLBARITEM*& items, const char*& name) override;
  void AdjustStandardMenus() override;
  Session* GetSession() const { return session_; }

 private:
  Session* session_;
  QTableView* view_ = nullptr;
  SeriesListModel* model_ = nullptr;
  unsigned generation_ = 0;  // the refresh whose answer is awaited
  RefreshGate gate_;
  std::vector<const WorkspaceSeries*> Selected() const;
  void SelectionFromView();
  // Series dragged from another window end in TakeDrop.
  void TakeSeries(std::vector<DATALISTELEMENT> dropped) override;
  SeriesDragView* DropView() override { return dynamic_cast<SeriesDragView*>(view_); }
};

}  // namespace zota
