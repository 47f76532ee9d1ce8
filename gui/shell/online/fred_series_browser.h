// The series of one FRED category or release as a read-only series-list window: the list
// comes from the service when the window is made; a series' values are fetched each time an
// operation needs them and are not kept afterwards.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/data_windows/data_directory.h"
#include "gui/framework/document.h"
#include "gui/framework/toolbar.h"

class QTableView;

namespace zota {

class SeriesListModel;

class FREDSeriesBrowser : public virtual EDocument {
 public:
  static constexpr size_t kIdKept = 31, kTitleKept = 80;

  // kind: "category" or "release"; id: which one. Nothing is fetched yet.
  FREDSeriesBrowser(const char* kind, const char* id);
  ~FREDSeriesBrowser() override;

  std::string kind, id;
  DataDirectory directory;
  std::vector<long> shown;             // directory indexes, in list order
  std::vector<long> selected;          // rows of shown
  std::vector<std::string> seriesIds;  // per entry, the id as requested (31 characters kept)
  LOGICAL loadStatus = FALSE;          // the list's reply was read
  QTableView* view = nullptr;
  SeriesListModel* model = nullptr;

  // Fetches the list, fills the window, then calls done (GUI thread) with the load status.
  void DirectoryIn(std::function<void(FREDSeriesBrowser*, LOGICAL)> done);
  // The observations of directory entries (0-based), fetched one request each in turn, then
  // handed to use (GUI thread), entries 1..count at 0..count-1 (missing where none came);
  // a request that failed (its alert shown) ends it without use.
  void GetData(const std::vector<long>& entries,
               std::function<void(std::vector<std::vector<double>>&)> use);
  // Titles the window and brings it to the front.
  void ShowTitled(const std::string& title);

  LOGICAL IsReadOnly() override { return TRUE; }
  LOGICAL HelpIDs(long& helpId, const char*& topic) override {
    helpId = 2720;
    topic = "serieslistwindows";
    return TRUE;
  }
  LOGICAL ToolbarSpecs(const TOOLBARITEM*& items, const char*& name) override;
  LOGICAL DoToolBar(int tool) override;
  // The quick graphs and statistics of the menus, as their tools.
  LOGICAL DoMenuCommand(int command) override;
  // Export, the quick graphs and statistics with a series selected; Select All always.
  void AdjustStandardMenus() override;
  LOGICAL DoSelectAll() override;
  LOGICAL CanSelectAll() override { return TRUE; }
  LOGICAL ShowWaiting() override { return pending_ > 0 ? TRUE : EDocument::ShowWaiting(); }
  // The statistics (tool 14) or a quick graph (11 time series, 12 frequency, 13 box plot,
  // 15 autocorrelations) of the selected series, once their values have arrived.
  void SelectedOperation(int tool);
  // The selected series written to a file of the format and name the user picks (tool 8,
  // Export), once their values have arrived.
  void ExportSelected();
  LOGICAL DoExport() override {
    ExportSelected();
    return TRUE;
  }
  // Return or a double click on a row: the series editor, browse only, on its values as
  // fetched now.
  void OpenEditorAt(long row);
  bool Pending() const { return pending_ > 0; }

 private:
  // Directory indexes of the selected rows, in list order.
  std::vector<long> SelectedEntries() const;
  void Busy(int change);
  void AddSeries(const std::vector<std::string>& row, DATEINFO& scheme, std::string& unknown);
  int pending_ = 0;
  std::shared_ptr<int> alive_ = std::make_shared<int>(1);
};

}  // namespace zota
