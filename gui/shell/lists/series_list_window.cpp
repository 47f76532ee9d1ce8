/*
 * Keeps a copy of the workspace's series on the GUI thread and runs the list window's commands on
 * that copy. A refresh asks the session for a snapshot, which is converted on the interpreter
 * thread and posted back, and Fill then rebuilds the series, the directory and the shown order
 * together. Every command that starts from a row goes through shown to reach its series. Graphs,
 * reports, exports and drags read the copy, while imports and drops are sent to the session to
 * store and show up after the next refresh.
 */
#include "gui/shell/lists/series_list_window.h"

#include <QHeaderView>
#include <QLayout>
#include <QTableView>
#include <algorithm>
#include <cstring>
#include <memory>

#include "base/file_lookup.h"
#include "base/unit.h"
#include "datafiles/reader.h"
#include "datafiles/registry.h"
#include "gui/data_windows/contents_dialog.h"
#include "gui/data_windows/program_run_state.h"
#include "gui/data_windows/quick_graphs.h"
#include "gui/data_windows/series_list_model.h"
#include "gui/dialogs/date_dialog.h"
#include "gui/dialogs/small_dialogs.h"
#include "gui/framework/file_dialogs.h"
#include "platform/files.h"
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


// The third field is the tool number DoToolBar switches on; the entry with a null name and -1 ends
// the table.
const TOOLBARITEM ZOTASeriesTools[] = {
    {"SelectAll", nullptr, 1, 0}, {"ChangeLayout", nullptr, 2, 0}, {"Search", nullptr, 4, 0},
    {"Import", nullptr, 7, 0},    {"Export", nullptr, 8, 0},       {"AddDoc", nullptr, 9, 0},
    {"TSGraph", nullptr, 11, 0},  {"Histogram", nullptr, 12, 0},   {"BoxPlot", nullptr, 13, 0},
    {"Correlations", nullptr, 15, 0}, {"BasicStats", nullptr, 14, 0}, {"VCV", nullptr, 16, 0},
    {"ViewData", nullptr, 17, 0}, {nullptr, nullptr, -1, 0},
};

namespace {

// The toolbar's own tools beside the data window's: the covariance matrix and the data view.
constexpr int kToolVCV = 16, kToolViewData = 17;

// The file types series come in from and go out to.
const FILEFTYPE kImportTypes[] = {FILEFTYPE(kFileTypeZOT), FILEFTYPE(kFileTypeXLSX), FILEFTYPE(kFileTypeXLS),
                                  FILEFTYPE(kFileTypeWKS), FILEFTYPE(kFileTypePRN), FILEFTYPE(kFileTypePOR),
                                  FILEFTYPE(kFileTypeDTA), FILEFTYPE(kFileTypeDBF), FILEFTYPE(kFileTypeDIF),
                                  FILEFTYPE(0)};
// The export panel's types, in the data windows' order (a spreadsheet first).
const FILEFTYPE kExportTypes[] = {FILEFTYPE(kFileTypeXLS), FILEFTYPE(kFileTypeXLSX), FILEFTYPE(kFileTypeZOT),
                                  FILEFTYPE(kFileTypeWKS), FILEFTYPE(kFileTypeCSV),  FILEFTYPE(kFileTypeTSD),
                                  FILEFTYPE(kFileTypePRN), FILEFTYPE(kFileTypeTEX),  FILEFTYPE(kFileTypePOR),
                                  FILEFTYPE(kFileTypeHTM), FILEFTYPE(kFileTypeDBF),  FILEFTYPE(kFileTypeDIF),
                                  FILEFTYPE(kFileTypeRTF), FILEFTYPE(0)};

// The type the last export chose, the next one's first row.
// The type the series list's export panel offers first: the one last chosen this session.
struct SeriesExportChoice {
  // Used until an export panel has been accepted; DoExport then writes the type chosen through the
  // reference below.
  FILEFTYPE type = kFileTypeXLS;
};
FILEFTYPE& LastExportType() { return SessionRecord<SeriesExportChoice>().type; }

// Text formats go through text units, the others through binary ones.
ACCESSCODE ReadAccess(FILEFTYPE type) {
  return (type.Specs().word2 & 0x4) != 0 ? ACCESSCODE(kAccessBinary) : ACCESSCODE(0);
}
ACCESSCODE WriteAccess(FILEFTYPE type) { return ACCESSCODE(kAccessWrite | kAccessCreate) | ReadAccess(type); }

EReport* ShowInFront(std::unique_ptr<SPREADREPORT> table) {
  auto* report = new EReport(table.get());
  if (theGui != nullptr) {
    theGui->documents.docsChanged = TRUE;
    theGui->documents.SelectDocument(report);
  }
  return report;
}

// One refresh's answer, made on the interpreter thread.
struct Gathering {
  // Compared with the list's generation_ when the answer arrives, to match it with the latest
  // request.
  unsigned generation = 0;
  std::vector<WorkspaceSeries> series;
  DATEINFO calendar;
  std::vector<long> sample;
};

}  // namespace

ZOTASeriesList::ZOTASeriesList(Session* session) : session_(session) {
  // The list registers itself here, and Current finds it through this entry; the destructor takes
  // the entry out only if it still points at this list.
  ProgramRun().seriesList = this;
  SetTitle("List of Series", FALSE);
  if (contentView == nullptr) return;
  view_ = new SeriesDragView(contentView, this, [this](size_t k, DATALISTELEMENT& out) { return LoadDragged(k, out); });
  // The model is built on directory and shown, so whatever changes either must call Relist
  // afterwards, as Fill and DoChangeLayout do.
  model_ = new SeriesListModel(directory, shown, view_);
  view_->setModel(model_);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  view_->verticalHeader()->hide();
  LayOutSeriesList(view_);
  QObject::connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, view_,
                   [this] { SelectionFromView(); });
  QObject::connect(view_, &QAbstractItemView::doubleClicked, view_,
                   [this](const QModelIndex& index) { Guarded([&] { OpenEditorAt(index.row()); }); });
  if (contentView->layout() != nullptr) contentView->layout()->addWidget(view_);
  buildPhase = kBuildRealized | kBuildFinished;
}

ZOTASeriesList* ZOTASeriesList::Current() { return ProgramRun().seriesList; }

ZOTASeriesList::~ZOTASeriesList() {
  ForgetInProgramRun([this](ProgramRunState& run) {
    if (run.seriesList == this) run.seriesList = nullptr;
  });
}

ZOTASeriesList* ZOTASeriesList::Create(Session* session) {
  ZOTASeriesList* list = Current();
  // There is one series list at a time: when it is already open it comes to the front as it
  // stands, without a refresh.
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
  // Entries are added in the order of series, so a directory index is also an index into series.
  // With shown {2, 0}, row 0 is series[2] and row 1 is series[0].
  for (const WorkspaceSeries& s : series) directory.Add(ListEntry(s));
  shown = DirectoryUpdate(directory, settings);
  // Row numbers from the old list would pick other series in the new one.
  selected.clear();
  workspaceChanged = false;
  if (model_ != nullptr) model_->Relist();
}

void ZOTASeriesList::Refresh() {
  if (session_ == nullptr) return;
  if (!gate_.Ask()) return;
  // The callback carries this number instead of the list's address, and the list is looked up
  // again on the GUI thread. An answer that finds no list, or a list with another number, is
  // dropped.
  const unsigned generation = ++generation_;
  // The whole list is copied between the same two instructions and reaches the list in one
  // piece on the GUI thread.
  session_->SnapshotSeriesList([generation](SeriesListSnapshot snapshot) {
    auto done = std::make_shared<Gathering>();
    done->generation = generation;
    done->calendar = snapshot.calendar;
    done->sample = std::move(snapshot.sample);
    done->series.reserve(snapshot.series.size());
    for (const SeriesSnapshot& s : snapshot.series) done->series.push_back(FromSnapshot(s));
    // Only the shared pointer crosses to the GUI thread; the series were already converted on the
    // interpreter thread, and the steps below move them into the list.
    PostToMainThread([done] {
      ZOTASeriesList* list = ZOTASeriesList::Current();
      if (list == nullptr || list->generation_ != done->generation) return;
      // Arrived reopens the gate, so it must run before the Refresh below can ask for anything.
      // Changes made while this copy was on its way are picked up by that second request.
      const bool again = list->gate_.Arrived();
      list->workspaceCalendar = done->calendar;
      list->sampleList = std::move(done->sample);
      list->Fill(std::move(done->series));
      if (again) list->Refresh();
    });
  });
}

void ZOTASeriesList::PullSelections(std::vector<int64_t>& rows) const {
  rows.clear();
  // Positions count from 1 in the workspace's order, not the list's: a row showing series[2] is
  // reported as 3. Rows out of range are passed over.
  for (long row : selected)
    if (row >= 0 && size_t(row) < shown.size()) rows.push_back(shown[size_t(row)] + 1);
}

std::vector<const WorkspaceSeries*> ZOTASeriesList::Selected() const {
  // These pointers lead into series and hold only until the next Fill replaces it, so callers use
  // them at once and do not store them.
  std::vector<const WorkspaceSeries*> out;
  for (long row : selected)
    if (row >= 0 && size_t(row) < shown.size()) out.push_back(&series[size_t(shown[size_t(row)])]);
  return out;
}

EReport* ZOTASeriesList::VCVMatrix() {
  if (selected.empty()) return nullptr;
  // An empty sample list is passed as null, not as a list without entries. A null table means
  // there was nothing to calculate, and no report opens.
  std::unique_ptr<SPREADREPORT> table =
      CovarianceTable(Selected(), nullptr, sampleList.empty() ? nullptr : &sampleList);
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

void ZOTASeriesList::OpenEditorAt(long row) {
  if (row < 0 || size_t(row) >= shown.size()) return;
  OpenWorkspaceEditor(this, &series[size_t(shown[size_t(row)])], session_);
}

void ZOTASeriesList::SelectRows(const std::vector<long>& rows) {
  // Without a view the rows are taken as given, neither sorted nor checked; the methods that turn
  // rows into series check the range themselves.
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
  // The whole row is selected, from column 0 to the last, because selectedRows, read in
  // ViewSelectedRows, lists only rows whose every column is selected.
  for (long row : rows) chosen.select(model->index(int(row), 0), model->index(int(row), last));
  // The new selection replaces the old in one step; an empty list of rows clears it.
  view->selectionModel()->select(chosen, QItemSelectionModel::ClearAndSelect);
}

std::vector<long> ViewSelectedRows(const QTableView* view) {
  std::vector<long> rows;
  for (const QModelIndex& index : view->selectionModel()->selectedRows()) rows.push_back(index.row());
  // Qt gives the rows in no promised order, and selected is kept ascending so that commands take
  // the series in list order.
  std::sort(rows.begin(), rows.end());
  return rows;
}

LOGICAL ZOTASeriesList::DoSpecialFunction(int code, void* argument) {
  if (code == kSpecialStorageChanged) {
    // Storing only marks the list; the copying waits for the after-command notice. The mark stays
    // until Fill clears it, and the gate holds back repeated requests meanwhile.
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
    case cmd::kQuickGraph:
    case cmd::kQuickHistogram:
    case cmd::kQuickBoxPlot:
    case cmd::kQuickCorrelations:
    case cmd::kQuickStatistics: QuickCommand(command); return TRUE;
    case cmd::kCovarianceMatrix: VCVMatrix(); return TRUE;
    case cmd::kViewData: ShowSeriesTable(); return TRUE;
    default: return FALSE;
  }
}

void ZOTASeriesList::QuickCommand(int command) {
  // A local whose address travels as the context number, so the graph and statistics calls below
  // must finish pulling before this method returns.
  PullContext pull;
  pull.series = Selected();
  const long n = long(pull.series.size());
  const long context = reinterpret_cast<long>(&pull);
  if (command == cmd::kQuickStatistics) {
    // Also with nothing selected: the report says there is nothing.
    QuickStats(n, WorkspacePuller, context);
    return;
  }
  if (n == 0) return;
  if (command == cmd::kQuickGraph) {
    QuickTimeSeriesGraph(n, WorkspacePuller, context);
    return;
  }
  if (command == cmd::kQuickBoxPlot) {
    QuickBoxPlot(n, WorkspacePuller, context);
    return;
  }
  // The first selected series alone.
  std::vector<QuickSeries> first = PullSeries(1, WorkspacePuller, context);
  if (first.empty()) return;
  QuickSeries& q = first[0];
  // Only the histogram and the correlations get this far, so anything that is not the histogram is
  // the correlations.
  if (command == cmd::kQuickHistogram)
    QuickFrequencyPlot(q.values.data(), q.range, q.name.c_str());
  else
    QuickCorrelationPlot(q.values.data(), q.range, q.name.c_str(), 0);
}

LOGICAL ZOTASeriesList::DoToolBar(int tool) {
  switch (tool) {
    case 1: return DoSelectAll();
    case 2: return DoChangeLayout();
    case 4: return DoFind();
    case 7: return DoImport();
    case 8: return DoExport();
    // A null series opens the editor for a new one, and the workspace calendar goes along because
    // there is no series to take it from.
    case 9: OpenWorkspaceEditor(this, nullptr, session_, &workspaceCalendar); return TRUE;
    case 11: QuickCommand(cmd::kQuickGraph); return TRUE;
    case 12: QuickCommand(cmd::kQuickHistogram); return TRUE;
    case 13: QuickCommand(cmd::kQuickBoxPlot); return TRUE;
    case 14: QuickCommand(cmd::kQuickStatistics); return TRUE;
    case 15: QuickCommand(cmd::kQuickCorrelations); return TRUE;
    case kToolVCV: VCVMatrix(); return TRUE;
    case kToolViewData: ShowSeriesTable(); return TRUE;
    default: return TRUE;
  }
}

LOGICAL ZOTASeriesList::ToolbarSpecs(const TOOLBARITEM*& items, const char*& name) {
  items = ZOTASeriesTools;
  name = "WorkingSeriesList";
  return TRUE;
}

LOGICAL ZOTASeriesList::DoChangeLayout() {
  DataDocDialogClass dialog(&settings);
  // Cancelling leaves the order and the selection alone. Accepting changes only shown, not the
  // directory, so the series need no new snapshot, but the old row numbers no longer apply.
  if (!dialog.Process()) return FALSE;
  shown = DirectoryUpdate(directory, settings);
  selected.clear();
  if (model_ != nullptr) model_->Relist();
  return TRUE;
}

LOGICAL ZOTASeriesList::DoFind() {
  double wanted = 0;
  if (!AskValueToFind(&wanted)) return FALSE;
  return FindAndShow(wanted);
}

LOGICAL ZOTASeriesList::FindAndShow(double wanted) {
  std::vector<std::vector<double>> values(shown.size());
  // The values are gathered in shown order, so the index FindValue returns is a row of the list
  // and can be selected directly.
  for (size_t row = 0; row < shown.size(); ++row) values[row] = ListedValues(series[size_t(shown[row])]);
  long entry = 0;
  // The tolerance handed over is 2 to the power -51, twice the spacing of doubles just above 1.
  // The entry found counts from the series' own first value, where its array starts, not from
  // workspace entry 1.
  const long row = FindValue(values, wanted, 0x1p-51, &entry);
  if (row < 0) {
    ShowAlert("Not Found");
    return FALSE;
  }
  SelectRows({row});
  ZOTATSEditDocument* editor = OpenWorkspaceEditor(this, &series[size_t(shown[size_t(row)])], session_);
  if (editor != nullptr) editor->SetFocusEntry(entry);
  return TRUE;
}

LOGICAL ZOTASeriesList::DoImport() {
  FILE* file = nullptr;
  const int status = FDialogFileName(&file, nullptr, "Import Series", kImportTypes, kFileTypeZOT, 0);
  // ImportFromPath opens the file again by its path through a UNIT, so a handle the dialog
  // returned is closed here.
  if (file != nullptr) std::fclose(file);
  if (status < 1) return FALSE;
  const std::string path = LastFileName;
  return ImportFromPath(path.c_str());
}

LOGICAL ZOTASeriesList::ImportFromPath(const char* path) {
  const FILEFTYPE type = FileQueryType(path);
  std::unique_ptr<EBaseRead> reader = GetReader(type);
  if (reader == nullptr) {
    ShowAlert("This kind of file cannot be read");
    return FALSE;
  }
  // The target keeps its own copy of the calendar, so a refresh cannot change the dates in the
  // middle of a read.
  WorkspaceTarget target(workspaceCalendar);
  // A reading error (thrown, already shown) stores nothing.
  try {
    UNIT unit("Import");
    if (!unit.ResourceOpen("Import", path, ReadAccess(type), type)) return FALSE;
    reader->SetUnit(&unit);
    target.reader = reader.get();
    reader->Process(&target);
    // The reader points at unit and goes before the unit is closed. The values read stay in the
    // target, and Incoming needs nothing else.
    reader.reset();
    unit.UnitClose();
  } catch (int) {
    return FALSE;
  }
  // Refused names do not stop the import: they are reported, and the other series are stored.
  AlertRefusedNames(target.refused);
  StoreIncoming(target.Incoming());
  return TRUE;
}

LOGICAL ZOTASeriesList::TakeDrop(const std::vector<DATALISTELEMENT>& dropped) {
  std::vector<IncomingSeries> incoming;
  std::vector<std::string> refused;
  for (const DATALISTELEMENT& e : dropped) {
    const std::string name = CheckedSeriesName(e.name);
    if (name.empty()) {
      refused.push_back(e.name);
      continue;
    }
    if (!CalendarIsSet(workspaceCalendar) && CalendarIsSet(e.dates)) {
      // The workspace is dated once, from the first dated series dropped.
      DATEINFO chosen;
      // Cancelling ends the loop, leaving out this series and those after it; the ones already
      // gathered are still stored below.
      if (!AskCalendar("Workspace", &e.dates, &chosen)) break;
      // Set in the list at once, without waiting for a snapshot, because the rest of this loop
      // puts its series on this calendar.
      workspaceCalendar = chosen;
      if (session_ != nullptr) session_->SetCalendar(chosen);
    }
    IncomingSeries in = OnWorkspaceCalendar(e, workspaceCalendar);
    // OnWorkspaceCalendar copied the name as it was dropped; the checked form replaces it before
    // storing.
    in.name = name;
    incoming.push_back(std::move(in));
  }
  AlertRefusedNames(refused);
  // Noted before the move below, after which incoming can no longer tell.
  const bool any = !incoming.empty();
  StoreIncoming(std::move(incoming));
  return any ? TRUE : FALSE;
}

void ZOTASeriesList::StoreIncoming(std::vector<IncomingSeries> incoming) {
  if (incoming.empty()) return;
  if (session_ == nullptr) return;
  // Each series is stored from workspace entry 1, the position its values were padded for; a
  // series without values is not sent.
  for (IncomingSeries& s : incoming)
    if (!s.values.empty()) session_->StoreSeries(std::move(s.name), 1, std::move(s.values));
  // Refresh is called directly, since a drop or an import need not be followed by an after-command
  // notice.
  workspaceChanged = true;
  Refresh();
}

LOGICAL ZOTASeriesList::DoExport() {
  if (selected.empty()) return FALSE;
  char path[kPathMax] = {};
  // The panel and this method share FileDialogType: it is set to the last choice before the panel
  // opens and read back as the row chosen. Cancelling leaves the last choice as it was.
  FileDialogType() = LastExportType().code;
  if (!FDialogSavePath(path, "Series", "Export Series", kExportTypes, LastExportType())) return FALSE;
  LastExportType() = FILEFTYPE(FileDialogType());
  // The type of the panel's row, unless the name says another.
  const FILEFTYPE named = FileQueryType(path);
  // A path whose type has a writer wins over the row chosen. The row is still what is remembered
  // for the next export.
  return ExportToPath(path, GetWriter(named) != nullptr ? named : FILEFTYPE(FileDialogType()));
}

LOGICAL ZOTASeriesList::ExportToPath(const char* path, FILEFTYPE type) {
  std::unique_ptr<EBaseCopy> writer = GetWriter(type);
  if (writer == nullptr) {
    ShowAlert("This kind of file cannot be written");
    return FALSE;
  }
  // A writer's error (thrown, already shown) ends the export; the old file stays.
  try {
    UNIT unit("Export");
    if (!unit.ResourceOpen("Export", path, WriteAccess(type), type)) return FALSE;
    // The source takes the series as selected now and hands them all over on one common span of
    // entries.
    WorkspaceSource source(Selected());
    writer->unit = &unit;
    writer->Process(&source);
    // The file is put in place on close; a failure there keeps the old one and says so.
    unit.UnitClose();
  } catch (int) {
    return FALSE;
  }
  return TRUE;
}

int ZOTASeriesList::LoadDragged(size_t k, DATALISTELEMENT& out) {
  const std::vector<const WorkspaceSeries*> chosen = Selected();
  // k counts among the selected series, not the rows; 0 tells the caller there is none at that
  // position.
  if (k >= chosen.size()) return 0;
  const WorkspaceSeries& s = *chosen[k];
  out = ListEntry(s);
  out.values.clear();
  // The kNoEntry test is part of the loop condition, so a series without values is dragged with a
  // count of 0.
  for (int64_t t = s.dataFirst; s.dataFirst != kNoEntry && t <= s.dataLast; ++t) out.values.push_back(s.At(t));
  out.count = int64_t(out.values.size());
  out.inMemory = true;
  return 1;
}

void ZOTASeriesList::TakeSeries(std::vector<DATALISTELEMENT> dropped) {
  Guarded([&] { TakeDrop(dropped); });
}

void ZOTASeriesList::AdjustStandardMenus() {
  if (theGui == nullptr) return;
  EMenu& menus = theGui->menus;
  // Exporting and the quick commands are offered only with a selection, whereas Select All, Find,
  // Import and Change Layout work on the whole list or bring series in.
  const LOGICAL any = selected.empty() ? FALSE : TRUE;
  for (int command : {cmd::kSaveAs, cmd::kSave, cmd::kCopy, cmd::kCut, cmd::kClear})
    menus.MenuItemActivate(command, FALSE);
  menus.MenuItemActivate(cmd::kSelectAll, TRUE);
  menus.MenuItemActivate(cmd::kFind, TRUE);
  menus.MenuItemActivate(cmd::kImport, TRUE);
  menus.MenuItemActivate(cmd::kExport, any);
  for (int command : {cmd::kQuickGraph, cmd::kQuickHistogram, cmd::kQuickBoxPlot})
    menus.MenuItemActivate(command, any);
  for (int command : {cmd::kQuickCorrelations, cmd::kQuickStatistics, cmd::kCovarianceMatrix, cmd::kViewData})
    menus.MenuItemActivate(command, any);
  menus.MenuItemChange(cmd::kChangeLayout, "Change Layout...");
  menus.MenuItemActivate(cmd::kChangeLayout, TRUE);
}

}  // namespace zota
