#include "gui/shell/lists/series_list_window.h"

#include <QHeaderView>
#include <QLayout>
#include <QTableView>
#include <algorithm>
#include <memory>

#include "gui/data_windows/series_list_model.h"
#include "gui/framework/gui_application.h"
#include "gui/framework/gui_interface.h"
#include "gui/framework/main_thread.h"
#include "gui/framework/menu_table.h"
#include "gui/shell/lists/workspace_edit.h"
#include "gui/views/report/report_window.h"
#include "language/interpreter/session.h"
#include "language/tables/token_codes.h"
#include "language/types/type_table.h"
#include "reports/spread_report.h"

namespace zota {

ZOTASeriesList* ZOTASeriesList::current_ = nullptr;

namespace {

// The toolbar's own tools beside the data window's: the covariance matrix and the data view.
constexpr int kToolVCV = 16, kToolViewData = 17;

EReport* ShowInFront(std::unique_ptr<SPREADREPORT> table) {
  auto* report = new EReport(table.get());
  if (theGui != nullptr) {
    theGui->documents.docsChanged = TRUE;
    theGui->documents.SelectDocument(report);
  }
  return report;
}

// The answers of one refresh, gathered on the interpreter thread.
struct Gathering {
  unsigned generation = 0;
  size_t awaited = 0;
  std::vector<WorkspaceSeries> series;
};

}  // namespace

ZOTASeriesList::ZOTASeriesList(Session* session) : session_(session) {
  current_ = this;
  SetTitle("List of Series", FALSE);
  if (contentView == nullptr) return;
  view_ = new QTableView(contentView);
  model_ = new SeriesListModel(directory, shown, view_);
  view_->setModel(model_);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  view_->setDragEnabled(true);
  view_->setDragDropMode(QAbstractItemView::DragOnly);
  view_->verticalHeader()->hide();
  view_->horizontalHeader()->setStretchLastSection(true);
  QObject::connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, view_,
                   [this] { SelectionFromView(); });
  QObject::connect(view_, &QAbstractItemView::doubleClicked, view_,
                   [this](const QModelIndex& index) { Guarded([&] { OpenEditorAt(index.row()); }); });
  if (contentView->layout() != nullptr) contentView->layout()->addWidget(view_);
  buildPhase = kBuildRealized | kBuildFinished;
}

ZOTASeriesList::~ZOTASeriesList() {
  if (current_ == this) current_ = nullptr;
}

ZOTASeriesList* ZOTASeriesList::Create(Session* session) {
  ZOTASeriesList* list = current_;
  if (list == nullptr) {
    list = new ZOTASeriesList(session);
    list->Refresh();
  }
  if (theGui != nullptr) {
    theGui->documents.docsChanged = TRUE;
    theGui->documents.SelectDocument(list);
  }
  return list;
}

void ZOTASeriesList::Fill(std::vector<WorkspaceSeries> all) {
  series = std::move(all);
  directory.Clear();
  for (const WorkspaceSeries& s : series) directory.Add(ListEntry(s));
  shown = DirectoryUpdate(directory, settings);
  selected.clear();
  workspaceChanged = false;
  if (model_ != nullptr) model_->Relist();
}

void ZOTASeriesList::Refresh() {
  if (session_ == nullptr) return;
  const unsigned generation = ++generation_;
  Session* session = session_;
  // The names come first; each series' copy follows between two instructions, and the
  // whole answer reaches the list in one piece on the GUI thread.
  session->SnapshotSymbols([session, generation](SymbolTableSnapshot symbols) {
    auto gathering = std::make_shared<Gathering>();
    gathering->generation = generation;
    std::vector<std::string> names;
    for (const SymbolSnapshotEntry& e : symbols)
      if (e.kind == kSymbolVariable && e.typeKind == kKindSeries) names.push_back(e.name);
    auto deliver = [](std::shared_ptr<Gathering> done) {
      PostToMainThread([done] {
        ZOTASeriesList* list = ZOTASeriesList::Current();
        if (list != nullptr && list->generation_ == done->generation) list->Fill(std::move(done->series));
      });
    };
    gathering->awaited = names.size();
    gathering->series.resize(names.size());
    if (names.empty()) return deliver(gathering);
    for (size_t k = 0; k < names.size(); ++k) {
      session->SnapshotSeries(names[k], [gathering, k, deliver](SeriesSnapshot s) {
        gathering->series[k] = FromSnapshot(s);
        if (--gathering->awaited == 0) deliver(gathering);
      });
    }
  });
}

void ZOTASeriesList::PullSelections(std::vector<int64_t>& rows) const {
  rows.clear();
  for (long row : selected)
    if (row >= 0 && size_t(row) < shown.size()) rows.push_back(shown[size_t(row)] + 1);
}

std::vector<const WorkspaceSeries*> ZOTASeriesList::Selected() const {
  std::vector<const WorkspaceSeries*> out;
  for (long row : selected)
    if (row >= 0 && size_t(row) < shown.size()) out.push_back(&series[size_t(shown[size_t(row)])]);
  return out;
}

EReport* ZOTASeriesList::VCVMatrix() {
  if (selected.empty()) return nullptr;
  std::unique_ptr<SPREADREPORT> table = CovarianceTable(Selected());
  if (table == nullptr) {
    ShowAlert("No data for calculation");
    return nullptr;
  }
  return ShowInFront(std::move(table));
}

EReport* ZOTASeriesList::ShowSeriesTable() {
  if (selected.empty()) return nullptr;
  std::unique_ptr<SPREADREPORT> table = DataViewTable(Selected());
  if (table == nullptr) {
    ShowAlert("No data to display");
    return nullptr;
  }
  return ShowInFront(std::move(table));
}

InterpreterPost ZOTASeriesList::Poster() const {
  Session* session = session_;
  return [session](std::function<void()> job) {
    if (session != nullptr) session->OnInterpreter(std::move(job));
  };
}

void ZOTASeriesList::OpenEditorAt(long row) {
  if (row < 0 || size_t(row) >= shown.size()) return;
  OpenWorkspaceEditor(this, &series[size_t(shown[size_t(row)])], Poster());
}

void ZOTASeriesList::SelectRows(const std::vector<long>& rows) {
  if (view_ == nullptr) {
    selected = rows;
    return;
  }
  SelectViewRows(view_, rows);
  SelectionFromView();
}

void ZOTASeriesList::SelectionFromView() { selected = ViewSelectedRows(view_); }

void SelectViewRows(QTableView* view, const std::vector<long>& rows) {
  const QAbstractItemModel* model = view->model();
  const int last = model->columnCount() - 1;
  QItemSelection chosen;
  for (long row : rows) chosen.select(model->index(int(row), 0), model->index(int(row), last));
  view->selectionModel()->select(chosen, QItemSelectionModel::ClearAndSelect);
}

std::vector<long> ViewSelectedRows(const QTableView* view) {
  std::vector<long> rows;
  for (const QModelIndex& index : view->selectionModel()->selectedRows()) rows.push_back(index.row());
  std::sort(rows.begin(), rows.end());
  return rows;
}

LOGICAL ZOTASeriesList::DoSpecialFunction(int code, void* argument) {
  if (code == kSpecialStorageChanged) {
    workspaceChanged = true;
    return TRUE;
  }
  if (code == kSpecialAfterCommand && workspaceChanged) Refresh();
  return EDocument::DoSpecialFunction(code, argument);
}

LOGICAL ZOTASeriesList::DoSelectAll() {
  std::vector<long> all(shown.size());
  for (size_t k = 0; k < all.size(); ++k) all[k] = long(k);
  SelectRows(all);
  return TRUE;
}

LOGICAL ZOTASeriesList::DoMenuCommand(int command) {
  switch (command) {
    case cmd::kCovarianceMatrix: VCVMatrix(); return TRUE;
    case cmd::kViewData: ShowSeriesTable(); return TRUE;
    default: return FALSE;
  }
}

LOGICAL ZOTASeriesList::DoToolBar(int tool) {
  if (tool == 1) return DoSelectAll();
  if (tool == kToolVCV) VCVMatrix();
  if (tool == kToolViewData) ShowSeriesTable();
  return TRUE;
}

void ZOTASeriesList::AdjustStandardMenus() {
  if (theGui == nullptr) return;
  EMenu& menus = theGui->menus;
  const LOGICAL any = selected.empty() ? FALSE : TRUE;
  for (int command : {cmd::kSaveAs, cmd::kSave, cmd::kCopy, cmd::kCut, cmd::kClear})
    menus.MenuItemActivate(command, FALSE);
  menus.MenuItemActivate(cmd::kSelectAll, TRUE);
  menus.MenuItemActivate(cmd::kCovarianceMatrix, any);
  menus.MenuItemActivate(cmd::kViewData, any);
}

}  // namespace zota
