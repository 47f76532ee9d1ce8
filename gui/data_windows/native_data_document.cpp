/*
 * Runs the window that lists the series of one data file and edits them. The selection holds list
 * rows, shown turns a row into an entry number, and directory.entries holds the entries, so
 * commands go from row to entry before they touch data. Entries read from a file keep just their
 * record position until GetData fetches the values, while added series carry values in memory.
 * Edits mark entries and store before and after images between PrepareUndo and FinishUndo. DoSave
 * writes the marked entries, then AfterSave drops deleted ones, marks and undo images together,
 * because entry numbers change there.
 */
#include "gui/data_windows/native_data_document.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLayout>
#include <QTableView>

#include "base/filename_open.h"
#include "base/unit.h"
#include "base/rangeinfo.h"
#include "base/user_interface.h"
#include "datafiles/panel_form.h"
#include "graphics/data_scatter.h"
#include "graphics/graph_document.h"
#include "graphics/graph_parameters.h"
#include "graphics/graph_saving.h"
#include "graphics/transformed_bands.h"
#include "gui/data_windows/contents_dialog.h"
#include "gui/data_windows/data_edit_document.h"
#include "gui/data_windows/panel_dialog.h"
#include "gui/data_windows/data_catalog.h"
#include "gui/data_windows/quick_graphs.h"
#include "gui/data_windows/quick_stats.h"
#include "gui/data_windows/rename_dialog.h"
#include "gui/data_windows/series_list_model.h"
#include "gui/data_windows/types_dialog.h"
#include "gui/framework/printing/base_printer.h"
#include "gui/graph_window/graph_window.h"
#include "gui/dialogs/date_dialog.h"
#include "gui/dialogs/small_dialogs.h"
#include "gui/framework/file_dialogs.h"
#include "gui/framework/gui_application.h"
#include "gui/framework/menu_table.h"
#include "gui/framework/menus.h"
#include "platform/files.h"

namespace zota {

// The third value is the tool number DoToolBar switches on, so the two must change together. The
// numbers needn't follow the button order: Correlations is 15 and stands before BasicStats, which
// is 14. The row with a null name ends the table.
const TOOLBARITEM ZOTADocTools[] = {
    {"SelectAll", nullptr, 1, 0},  {"ChangeLayout", nullptr, 2, 0}, {"Copy", nullptr, 3, 0},
    {"Undo", nullptr, 5, 0},       {"Redo", nullptr, 6, 0},         {"Import", nullptr, 7, 0},
    {"Export", nullptr, 8, 0},     {"AddDoc", nullptr, 9, 0},       {"Rename", nullptr, 10, 0},
    {"TSGraph", nullptr, 11, 0},   {"Histogram", nullptr, 12, 0},   {"BoxPlot", nullptr, 13, 0},
    {"Correlations", nullptr, 15, 0}, {"BasicStats", nullptr, 14, 0}, {nullptr, nullptr, -1, 0},
};

const FILEFTYPE ZOTAFileFormats[] = {FILEFTYPE(kFileTypeZOT), FILEFTYPE(0)};

namespace {

struct UntitledDataFiles {
  int last = 0;
};

}  // namespace

// Returns a reference into the session record, so DoNew can raise the count in place and untitled
// windows opened one after another get different numbers.
int& ZOTADataDocument::AnonymousNumber() { return SessionRecord<UntitledDataFiles>().last; }

namespace {

constexpr ACCESSCODE kUpdate = kAccessWrite | kAccessBinary | kAccessQuiet;
constexpr FILEFTYPE kNoTypeChosen = FILEFTYPE(65535);

// A unit over a native file for update; with create, a missing file is made (it is only
// read: saves replace it whole). Null when it cannot be opened.
UNIT* OpenUnit(const char* path, ACCESSCODE access) {
  // The unique_ptr frees the unit when the open fails. On success release() hands it to the
  // caller, who must close it through CloseUnit or give it to a core that owns its unit.
  auto unit = std::make_unique<UNIT>("ZOTAFILE");
  if (!unit->ResourceOpen("ZOTA", path, access, FILEFTYPE(kFileTypeZOT))) return nullptr;
  return unit.release();
}

// Counterpart of OpenUnit. Null is accepted, so callers can pass an old unit without testing
// whether there was one.
void CloseUnit(UNIT* unit) {
  if (unit == nullptr) return;
  unit->UnitDelete();
  delete unit;
}

// The runtime folder is the user's own; elsewhere the temporary folder.
std::string ScrapFolder() {
  // The order matters: the runtime folder is tried before TMPDIR. A variable that is set but empty
  // is skipped, since the path built from it would land in the root folder.
  for (const char* name : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
    const char* dir = std::getenv(name);
    if (dir != nullptr && *dir != '\0') return dir;
  }
  return "/tmp";
}

// Takes the current directory record of core into entry: name, comments, dates, count.
void EntryFromDirect(const ZOTAFILE::Direct& d, DATALISTELEMENT& entry) {
  entry.SetName(d.name);
  // Cuts trailing blanks from the end inwards: a name read as "GDP" followed by five blanks
  // becomes "GDP". Blanks inside the name stay, because the loop stops at the first other
  // character.
  for (size_t k = std::strlen(entry.name); k > 0 && entry.name[k - 1] == ' '; --k) entry.name[k - 1] = '\0';
  entry.dates = d.dates;
  // The entry starts without a date map whatever the record's dates held; pointer and count are
  // cleared together so that they agree.
  entry.dates.map = nullptr;
  entry.dates.mapCount = 0;
  entry.count = d.count;
  // The count comes from the file, so it is forced into range before it drives the loop below: -1
  // becomes 0, and anything above kMaxComments is cut to it.
  entry.commentCount = int16_t(std::clamp<int>(d.commentCount, 0, kMaxComments));
  for (int k = 0; k < entry.commentCount; ++k) entry.SetComment(k, d.comments[k]);
}

void HeaderToDirect(const DATALISTELEMENT& entry, ZOTAFILE::Direct& d) {
  // Cleared first, so that a shorter name leaves no letters of the previous one behind. Names go
  // to the record in capitals: an entry named "gdp" is written as "GDP", while the entry itself
  // keeps its spelling.
  std::memset(d.name, 0, sizeof d.name);
  for (int k = 0; k < kSeriesNameLength && entry.name[k] != '\0'; ++k)
    d.name[k] = char(std::toupper(static_cast<unsigned char>(entry.name[k])));
  d.commentCount = entry.commentCount;
  // Cleared for the same reason as the name: comments beyond the entry's count would otherwise
  // keep the text of whatever the record held before.
  std::memset(d.comments, 0, sizeof d.comments);
  for (int k = 0; k < entry.commentCount && k < kMaxComments; ++k)
    std::strncpy(d.comments[k], entry.comments[k], kCommentLength);
  d.dates = entry.dates;
  d.changed = true;
}

}  // namespace

// The object owns the file its path names, so the file goes when the object does. An empty path
// means there is no file.
TEMPFILE::~TEMPFILE() {
  if (!path.empty()) ::unlink(path.c_str());
}

// Replaces the file by a new, empty one with a name of its own. The path is cleared before the
// attempt, so after a failure it stays empty and HaveScrap reports nothing to paste.
bool TEMPFILE::Renew() {
  if (!path.empty()) ::unlink(path.c_str());
  path.clear();
  std::string name = ScrapFolder() + "/zota-series-XXXXXX";
  // mkstemp writes the final name over the XXXXXX in place and creates the file in the same step.
  // The descriptor is then closed, since OpenUnit opens the file again by its path.
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return false;
  ::close(fd);
  path = name;
  return true;
}

namespace {

// The file the copied series wait in for a paste; gone with the application (GUI thread).
struct CopiedSeries {
  TEMPFILE scrap;
};

}  // namespace

// One scrap file serves the whole session rather than a window, which is what lets series copied
// in one window be pasted in another.
TEMPFILE& ScrapZOTA() { return SessionRecord<CopiedSeries>().scrap; }

namespace {

// Hands the view's keys to the window's type-ahead first.
class ListKeys : public QObject {
 public:
  ListKeys(ZOTADataDocument* doc, QObject* parent) : QObject(parent), doc_(doc) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Enter opens the editor on the current row. The event is consumed even when no row is
    // current, so the view never acts on it.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      const QModelIndex current = static_cast<QAbstractItemView*>(watched)->currentIndex();
      if (current.isValid()) doc_->OpenEditorAt(current.row());
      return true;
    }
    const bool modified = (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0;
    // Backspace gets the code 8 whatever text the key carries. Other keys count only when they
    // produce exactly one UTF-16 unit; arrows and function keys, which have no text, keep code 0.
    int code = key->key() == Qt::Key_Backspace ? 8 : 0;
    if (code == 0 && key->text().size() == 1) code = key->text().at(0).unicode();
    // True stops the event here. A code of 0 or a refusal by ListKey returns false, which lets the
    // view handle the key as usual, arrow movement included.
    return code != 0 && doc_->ListKey(code, modified);
  }

 private:
  ZOTADataDocument* doc_;
};

}  // namespace

// Gives the selected series one common calendar, offered with the dates of the first selected row.
// The dialog comes before PrepareUndo, so cancelling leaves neither a change nor an undo step.
LOGICAL ZOTADataDocument::SeriesChangeDate() {
  if (selected.empty() || IsReadOnly()) return FALSE;
  const std::vector<long> rows = selected;
  if (rows[0] < 0 || size_t(rows[0]) >= shown.size()) return FALSE;
  const DATALISTELEMENT& first = directory.entries[size_t(shown[size_t(rows[0])])];
  DATEINFO chosen;
  if (!AskCalendar(first.name, &first.dates, &chosen)) return FALSE;
  PrepareUndo("Series Redate");
  for (long row : rows) {
    if (row < 0 || size_t(row) >= shown.size()) continue;
    const long at = shown[size_t(row)];
    DATALISTELEMENT& e = directory.entries[size_t(at)];
    // The image must be copied before the entry is touched, and RecordChange called after the last
    // change and the mark, because it takes the after image from the directory itself.
    const DATALISTELEMENT before = e;
    e.dates = chosen;
    e.Mark(DATALISTELEMENT::kHeaderChanged);
    RecordChange(at, before);
    SetModifiedFlag(TRUE);
  }
  FinishUndo();
  if (model != nullptr) model->RowsChanged();
  return TRUE;
}

// Adds 1900 to start years written short. A start year of 85 becomes 1985 and 104 becomes 2004,
// while 1985 is above 200 and is left alone, so running the command twice does not shift such a
// series again.
LOGICAL ZOTADataDocument::SeriesFixY2K() {
  if (selected.empty() || IsReadOnly()) return FALSE;
  const std::vector<long> rows = selected;
  PrepareUndo("Y2K Update");
  for (long row : rows) {
    if (row < 0 || size_t(row) >= shown.size()) continue;
    const long at = shown[size_t(row)];
    DATALISTELEMENT& e = directory.entries[size_t(at)];
    // Undated series are passed over, and a mapped calendar counts as dated only when its map is
    // there.
    const bool dated = e.dates.dateClass >= kCalendarPerYear &&
                       (e.dates.dateClass != kCalendarMapped || e.dates.HasMap());
    if (!dated || e.dates.startYear > 200) continue;
    const DATALISTELEMENT before = e;
    e.dates.startYear = int16_t(e.dates.startYear + 1900);
    // Day-based calendars count from their first day, which moves with the year.
    if (e.dates.IsDayBased())
      e.dates.FromYMD(YMDINFO{e.dates.startYear, e.dates.startPeriod, e.dates.startDay, 0});
    e.Mark(DATALISTELEMENT::kHeaderChanged);
    RecordChange(at, before);
    SetModifiedFlag(TRUE);
  }
  FinishUndo();
  if (model != nullptr) model->RowsChanged();
  return TRUE;
}

// Takes a list row and hands the editor the entry number behind it. Rows outside the list do
// nothing, so callers need no check of their own.
void ZOTADataDocument::OpenEditorAt(long row) {
  if (row >= 0 && row < long(shown.size())) OpenDataEditor(this, shown[size_t(row)]);
}

LOGICAL ZOTADataDocument::ListKey(int key, bool commandOrOption) {
  // Keys pressed with Ctrl, Alt or Meta are left to the view and the menus, with Backspace as the
  // one exception.
  if (commandOrOption && key != 8) return FALSE;
  // The type-ahead is told whether the list is sorted by name. When it answers nonzero the key is
  // not taken, and the view gets it.
  if (typeAhead.Keystroke(key, settings.sortKey == DATAINDEXINFO::kSortName) != 0) return FALSE;
  const long row = typeAhead.Search(directory, shown);
  // A search result at or past the end of the list moves nothing, but the key still counts as
  // used.
  if (view != nullptr && row < long(shown.size())) {
    view->setCurrentIndex(model->index(int(row), 0));
    view->selectRow(int(row));
  }
  return TRUE;
}

ZOTADataDocument::ZOTADataDocument() : ZOTACore(FALSE) {
  // Without a content view no list is built, so code that uses view or model outside the list's
  // own signals tests them for null first.
  if (contentView == nullptr) return;
  view = new SeriesDragView(contentView, this, [this](size_t k, DATALISTELEMENT& out) { return LoadDragged(k, out); });
  model = new SeriesListModel(directory, shown, view);
  view->setModel(model);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setSelectionMode(QAbstractItemView::ExtendedSelection);
  view->verticalHeader()->hide();
  LayOutSeriesList(view);
  // This has to follow setModel: Qt gives the view a selection model when a model is set, and a
  // connection made earlier would have nothing to attach to.
  QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, view,
                   [this] { SelectionFromView(); });
  view->installEventFilter(new ListKeys(this, view));
  QObject::connect(view, &QAbstractItemView::doubleClicked, view,
                   [this](const QModelIndex& index) { OpenEditorAt(index.row()); });
  if (contentView->layout() != nullptr) contentView->layout()->addWidget(view);
  buildPhase = kBuildRealized | kBuildFinished;
}

// Loads the k-th selected series for a drag. The answer is 1 when out is filled, 0 when k is past
// the selection, which ends the run, and -1 when the series cannot be read.
int ZOTADataDocument::LoadDragged(size_t k, DATALISTELEMENT& out) {
  if (k >= selected.size()) return 0;
  const long row = selected[k];
  if (row < 0 || size_t(row) >= shown.size()) return -1;
  const long at = shown[size_t(row)];
  out = directory.entries[size_t(at)];
  // Filled with missing first, because GetData may copy fewer values than count when an entry in
  // memory holds fewer. The rest then reads as missing and not as zero.
  out.values.assign(size_t(std::max<int64_t>(out.count, 0)), missing);
  try {
    GetData(at + 1, out.values.data(), out.count);
  } catch (int) {
    return -1;  // a broken chain was reported
  }
  // The copy now carries its own values, so the receiver must not look for them at a position in
  // this window's file.
  out.inMemory = true;
  return 1;
}

// Adds the dropped series as one undo step; a later Undo takes back the whole drop.
void ZOTADataDocument::TakeSeries(std::vector<DATALISTELEMENT> dropped) {
  AddSeriesStep(std::move(dropped), "Additions");
  OnViewChange();
}

// Rebuilds the list from the directory and the layout settings. The selection is emptied because
// its row numbers refer to the old order, and the model is told last, when shown already has its
// new contents.
void ZOTADataDocument::Relist() {
  typeAhead.Clear();
  shown = DirectoryUpdate(directory, settings);
  selected.clear();
  if (model != nullptr) model->Relist();
}

void ZOTADataDocument::SelectionFromView() {
  selected.clear();
  for (const QModelIndex& index : view->selectionModel()->selectedRows()) selected.push_back(index.row());
  // Qt does not promise the rows in list order, so they are sorted to keep the selection
  // ascending.
  std::sort(selected.begin(), selected.end());
  OnSelectionChange();
}

// Returns TRUE for a number from 1 to 15 even when a read-only window ignores the command, since
// the tool was still recognised. New series has no test here because CreateNewSeries makes its
// own.
LOGICAL ZOTADataDocument::DoToolBar(int tool) {
  if (tool < 1 || tool > 15) return FALSE;
  switch (tool) {
    case 1: DoSelectAll(); break;
    case 2: DoChangeLayout(); break;
    case 3: DoCopy(); break;
    case 4: DoFind(); break;
    case 5:
      if (!IsReadOnly()) DoUndo();
      break;
    case 6:
      if (!IsReadOnly()) DoRedo();
      break;
    case 7:
      if (!IsReadOnly()) DoImport();
      break;
    case 8: DoExport(); break;
    case 9: CreateNewSeries(); break;
    case 10:
      if (!IsReadOnly()) RenameSelected();
      break;
    case 11: DoMenuCommand(cmd::kQuickGraph); break;
    case 12: DoMenuCommand(cmd::kQuickHistogram); break;
    case 13: DoMenuCommand(cmd::kQuickBoxPlot); break;
    case 14: DoMenuCommand(cmd::kQuickStatistics); break;
    case 15: DoMenuCommand(cmd::kQuickCorrelations); break;
    default: break;
  }
  return TRUE;
}

LOGICAL ZOTADataDocument::DoMenuCommand(int command) {
  const long n = long(selected.size());
  // The quick graphs and statistics know nothing of this class: the window travels as a number in
  // the context argument, and Puller turns it back into a pointer.
  const long self = reinterpret_cast<long>(this);
  switch (command) {
    case cmd::kQuickGraph: QuickTimeSeriesGraph(n, Puller, self); return TRUE;
    case cmd::kQuickBoxPlot: QuickBoxPlot(n, Puller, self); return TRUE;
    case cmd::kQuickStatistics: QuickStats(n, Puller, self); return TRUE;
    case cmd::kExportCatalog: ExportCatalog(*this); return TRUE;
    case cmd::kQuickHistogram:
    case cmd::kQuickCorrelations: {
      // The first selected series alone.
      std::vector<QuickSeries> first = PullSeries(std::min<long>(n, 1), Puller, self);
      if (first.empty()) return TRUE;
      QuickSeries& s = first[0];
      if (command == cmd::kQuickHistogram)
        QuickFrequencyPlot(s.values.data(), s.range, s.name.c_str());
      else
        QuickCorrelationPlot(s.values.data(), s.range, s.name.c_str(), 0);
      return TRUE;
    }
    default: return FALSE;
  }
}

// The dialog edits settings directly; the list is rebuilt only when it was accepted.
LOGICAL ZOTADataDocument::DoChangeLayout() {
  DataDocDialogClass dialog(&settings);
  if (!dialog.Process()) return FALSE;
  Relist();
  return TRUE;
}

// Callback that delivers the index-th selected series, counted from 0. The caller's name buffer
// must hold 48 bytes. The values lie in pulled_, which belongs to the window and is refilled by
// the next call, so a caller that needs several series must copy each before asking for another.
LOGICAL ZOTADataDocument::Puller(long index, char* name, double** data, long* entryCount,
                                 RANGEINFO& range, DATEINFO& dates, long context) {
  auto* doc = reinterpret_cast<ZOTADataDocument*>(context);
  *entryCount = 0;
  if (index < 0 || size_t(index) >= doc->selected.size()) return FALSE;
  const long row = doc->selected[size_t(index)];
  if (row < 0 || size_t(row) >= doc->shown.size()) return FALSE;
  const long at = doc->shown[size_t(row)];
  const DATALISTELEMENT& e = doc->directory.entries[size_t(at)];
  std::snprintf(name, 48, "%s", e.name);
  // Slot 0 is a spare, so that observation 1 sits at data[1]. Three observations give four slots,
  // GetData fills slots 1 to 3, and the range below runs from 1 to 3.
  doc->pulled_.assign(size_t(std::max<int64_t>(e.count, 0)) + 1, missing);
  try {
    doc->GetData(at + 1, doc->pulled_.data() + 1, e.count);
  } catch (int) {
    return FALSE;
  }
  *data = doc->pulled_.data();
  *entryCount = long(e.count);
  range.start = 1;
  range.end = e.count;
  dates = e.dates;
  return TRUE;
}

// Asks once for each selected series, all in one undo step. DoToolBar tests for read-only before
// it calls this.
LOGICAL ZOTADataDocument::RenameSelected() {
  if (selected.empty()) return FALSE;
  const std::vector<long> rows = selected;
  PrepareUndo("Series Rename");
  for (long row : rows) {
    if (row < 0 || size_t(row) >= shown.size()) continue;
    const long at = shown[size_t(row)];
    // The dialog works on a copy, so a cancelled dialog leaves the entry as it was. Cancelling
    // also ends the loop, but the series renamed before it stay renamed and are undone together.
    DATALISTELEMENT working = directory.entries[size_t(at)];
    RenameDialogClass dialog(&working, at, directory);
    if (!dialog.Process()) break;
    DATALISTELEMENT& e = directory.entries[size_t(at)];
    const DATALISTELEMENT before = e;
    e.SetName(working.name);
    e.commentCount = working.commentCount;
    // Goes through all comment slots, not just commentCount of them, so that lines removed in the
    // dialog do not survive in the entry.
    for (int k = 0; k < kMaxComments; ++k) e.SetComment(k, working.comments[k]);
    e.Mark(DATALISTELEMENT::kHeaderChanged);
    RecordChange(at, before);
    SetModifiedFlag(TRUE);
    if (model != nullptr) model->RowsChanged();
  }
  FinishUndo();
  return TRUE;
}

LOGICAL ZOTADataDocument::DoFind() {
  double wanted = 0;
  if (!AskValueToFind(&wanted)) return 0;
  // One vector for each shown row, in list order, so that the row FindValue returns is a list row
  // directly. A series that cannot be read stays as an empty vector: it is not searched, and the
  // rows after it keep their numbers.
  std::vector<std::vector<double>> values(shown.size());
  for (size_t row = 0; row < shown.size(); ++row) {
    const DATALISTELEMENT& e = directory.entries[size_t(shown[row])];
    values[row].resize(size_t(std::max<int64_t>(e.count, 0)));
    try {
      GetData(shown[row] + 1, values[row].data(), e.count);
    } catch (int) {
      values[row].clear();
    }
  }
  long entry = 0;
  const long row = FindValue(values, wanted, 0x1p-51, &entry);
  if (row < 0) {
    ShowAlert("Not Found");
    return 0;
  }
  if (view != nullptr) view->selectRow(int(row));
  // Set directly as well, so that the selection is right when there is no view to report it.
  selected = {row};
  // The series where the value was found, read-only, on the found observation.
  OpenDataEditor(this, shown[size_t(row)], true, entry);
  return 1;
}

ZOTADataDocument::~ZOTADataDocument() {
  DeleteUndo();
  // Another window may have become the current data window since, so the pointer is cleared only
  // when it still names this one.
  ForgetInProgramRun([this](ProgramRunState& run) {
    if (run.dataWindow == this) run.dataWindow = nullptr;
  });
}

LOGICAL ZOTADataDocument::ToolbarSpecs(const TOOLBARITEM*& items, const char*& name) {
  items = ZOTADocTools;
  name = "ZOTADataDoc";
  return TRUE;
}

void ZOTADataDocument::OnActivation() { ProgramRun().dataWindow = this; }

// The path is the whole test: Renew leaves it empty on failure, and nothing is pasted before a
// first copy.
LOGICAL ZOTADataDocument::HaveScrap() { return ScrapZOTA().path.empty() ? FALSE : TRUE; }

// Fills the directory from the file's records without reading any values. Errors come out as an
// int exception, which OpenPath catches.
LOGICAL ZOTADataDocument::DirectoryIn() {
  directory.Clear();
  for (uint32_t record : Directory()) {
    // DirectSwitch makes the record current in direct, which the next lines read; the record
    // number is kept as position so that GetData can return to it.
    DirectSwitch(record);
    DATALISTELEMENT entry;
    EntryFromDirect(direct, entry);
    entry.position = record;
    directory.Add(std::move(entry));
  }
  ShowAll();
  return 1;
}

LOGICAL ZOTADataDocument::OpenPath(const char* path) {
  UNIT* opened = OpenUnit(path, kUpdate);
  int mode = 2;
  if (opened == nullptr) {
    // A file that cannot be opened for update is tried again for reading. Mode 2 means update and
    // mode 1 read-only, and the read-only flag is set from it below.
    opened = OpenUnit(path, kAccessBinary | kAccessQuiet);
    mode = 1;
  }
  if (opened == nullptr) {
    ShowAlert(("Cannot open \"" + std::string(path) + "\"").c_str());
    return 0;
  }
  // The old unit is remembered and closed only after the new file has been accepted; a refused
  // file closes just the unit opened for it.
  UNIT* old = ownsUnit ? unit : nullptr;
  if (!FromExistingUnit(opened)) {
    CloseUnit(opened);
    ShowAlert("File is not ZOTA format");
    return 0;
  }
  ownsUnit = TRUE;
  if (old != opened) CloseUnit(old);
  openMode = mode;
  SetReadOnlyFlag(mode == 1);
  if (IsReadOnly()) ShowAlert("File is Read-Only");
  untitled = FALSE;
  fileName = path;
  SetTitle(path, TRUE);
  if (theGui != nullptr) theGui->documents.docsChanged = TRUE;
  OnOpen();
  SetModifiedFlag(FALSE);
  try {
    DirectoryIn();
  } catch (int) {
    directory.Clear();
    ShowAll();
    return 0;
  }
  return 1;
}

LOGICAL ZOTADataDocument::DoDirectOpen(const char* path) { return OpenPath(path); }

LOGICAL ZOTADataDocument::DoOpen() {
  FILE* stream = nullptr;
  const int mode = FDialogFileName(&stream, "", "Open ZOTA File", ZOTAFileFormats,
                                   kNoTypeChosen, kAccessWrite | kAccessBinary);
  // The dialog hands back an open stream, but only the chosen path is wanted: OpenPath opens a
  // unit of its own.
  if (stream != nullptr) std::fclose(stream);
  if (mode < 1) return 0;
  const std::string path = LastFileName;
  if (!OpenPath(path.c_str())) return 0;
  // Registered after a successful open, so a file that was refused does not enter the recent list.
  if (theGui != nullptr) theGui->recent.MRURegister(path.c_str(), FILEFTYPE(kFileTypeZOT));
  return 1;
}

// Starts an empty, untitled document. The name is only a title until the first save, when the
// untitled flag makes DoSave ask for a path. An owned unit is closed before InitNewFile replaces
// it with none.
LOGICAL ZOTADataDocument::DoNew() {
  char name[kPathMax];
  std::snprintf(name, sizeof name, AnonymousFormat(), ++AnonymousNumber());
  untitled = TRUE;
  SetModifiedFlag(FALSE);
  SetReadOnlyFlag(FALSE);
  if (ownsUnit) CloseUnit(unit);
  InitNewFile(nullptr, FALSE);
  directory.Clear();
  ShowAll();
  fileName = name;
  SetTitle(name, FALSE);
  if (theGui != nullptr) theGui->documents.docsChanged = TRUE;
  OnOpen();
  return 1;
}

void ZOTADataDocument::WriteMarked() {
  for (DATALISTELEMENT& e : directory.entries) {
    // Unmarked entries need no writing. A series that was added and deleted again before any save
    // has position 0, so the file has no record to delete.
    if (e.tags == 0 || (e.Deleted() && e.position == 0)) continue;
    DirectSetPosition(e.position);
    if (e.Deleted()) {
      DirectDelete();
      continue;
    }
    // A new entry comes in with position 0 and learns the number of its record here. An existing
    // one gets its own number back.
    e.position = direct.number;
    // A new series needs both header and values; for an existing one just the marked part is
    // rewritten, so a rename alone does not touch the values.
    const bool fresh = (e.tags & DATALISTELEMENT::kNew) != 0;
    if (fresh || (e.tags & DATALISTELEMENT::kHeaderChanged) != 0) HeaderToDirect(e, direct);
    if (fresh || (e.tags & DATALISTELEMENT::kValuesChanged) != 0) {
      std::vector<double> values;
      if (!e.inMemory) {
        values.resize(size_t(e.count));
        GetData(long(&e - directory.entries.data()) + 1, values.data(), e.count);
      }
      const std::vector<double>& v = e.inMemory ? e.values : values;
      DataSave(int64_t(v.size()), v.data());
      e.count = int64_t(v.size());
    }
  }
}

// The file now holds every change: deleted entries go, marks are cleared and values are
// read from the file again, so a second save writes nothing twice.
void ZOTADataDocument::AfterSave() {
  // Entries are renumbered below: no record may name the old ones.
  DeleteUndo();
  // The undo records refer to images by number, so the two are dropped together.
  images_.clear();
  auto& list = directory.entries;
  list.erase(std::remove_if(list.begin(), list.end(), [](const DATALISTELEMENT& e) { return e.Deleted(); }),
             list.end());
  for (DATALISTELEMENT& e : list) {
    e.tags = 0;
    // With the memory copy gone, GetData goes back to the file through position, which WriteMarked
    // has filled in for new series.
    e.inMemory = false;
    e.values.clear();
    e.values.shrink_to_fit();
  }
  ShowAll();
}

// Saves in place, asking for a path first when the document is untitled. Returns 0 when the dialog
// is cancelled or the writing fails, and the entry marks are then still set.
LOGICAL ZOTADataDocument::DoSave() {
  if (untitled) {
    char path[kPathMax];
    if (!FDialogSavePath(path, fileName.c_str(), "Save As", ZOTAFileFormats, kNoTypeChosen)) return 0;
    UNIT* made = OpenUnit(path, kUpdate | kAccessAppend);
    if (made == nullptr) {
      ShowAlert(("Cannot write \"" + std::string(path) + "\"").c_str());
      return 0;
    }
    unit = made;
    ownsUnit = TRUE;
    openMode = 3;
    // The document takes the new name before anything is written, so if the writing below fails,
    // the next attempt goes to the same file without asking again.
    untitled = FALSE;
    fileName = path;
    SetTitle(path, TRUE);
    if (theGui != nullptr) {
      theGui->recent.MRURegister(path, FILEFTYPE(kFileTypeZOT));
      theGui->documents.docsChanged = TRUE;
    }
  }
  try {
    // The marked entries go into the core first and BaseSave completes the file; AfterSave must
    // wait for both, because it throws away the marks and the values in memory.
    WriteMarked();
    BaseSave();
  } catch (int) {
    // The file on disk is untouched; start the next attempt from it, marks kept.
    if (!FromExistingUnit(unit)) InitNewFile(unit, ownsUnit);
    return 0;
  }
  AfterSave();
  SetModifiedFlag(FALSE);
  return 1;
}

// The selected rows, or every listed row when nothing is selected: with three series shown and no
// selection the result is 0, 1, 2.
std::vector<long> ZOTADataDocument::RowsToWrite() const {
  std::vector<long> out;
  for (long row : selected.empty() ? std::vector<long>(shown.size()) : selected) out.push_back(row);
  if (selected.empty())
    for (size_t k = 0; k < out.size(); ++k) out[k] = long(k);
  return out;
}

// Appends one entry to another core. The entry must be an element of directory.entries and not a
// copy, since its number is worked out from its address when the values have to be read.
void ZOTADataDocument::SeriesOut(ZOTACore& target, const DATALISTELEMENT& entry) {
  // Position 0 stands for a series without a record yet, so the target starts a new one, which the
  // header and values below fill.
  target.DirectSetPosition(0);
  HeaderToDirect(entry, target.direct);
  std::vector<double> values;
  if (!entry.inMemory) {
    values.resize(size_t(entry.count));
    // The distance from the first element gives the entry number, and GetData counts from 1: the
    // third entry is at distance 2 and is asked for as 3.
    GetData(long(&entry - directory.entries.data()) + 1, values.data(), entry.count);
  }
  const std::vector<double>& v = entry.inMemory ? entry.values : values;
  target.DataSave(int64_t(v.size()), v.data());
}

// Writes the rows of RowsToWrite to a file of their own. Returns 1 when nothing was selected and
// the whole list went, 0 when only a selection did, and -1 on failure. Save As, which must tell
// the first two apart, and Copy both use it.
int ZOTADataDocument::ExtractToFile(const char* path) {
  const bool none = selected.empty();
  UNIT* made = OpenUnit(path, kUpdate | kAccessAppend);
  if (made == nullptr) {
    ShowAlert(("Cannot write \"" + std::string(path) + "\"").c_str());
    return -1;
  }
  ZOTACore local(TRUE);
  local.InitNewFile(made, TRUE);
  try {
    for (long row : RowsToWrite()) {
      if (row < 0 || size_t(row) >= shown.size()) continue;
      SeriesOut(local, directory.entries[size_t(shown[size_t(row)])]);
    }
    local.BaseSave();
  } catch (int) {
    return -1;
  }
  return none ? 1 : 0;
}

LOGICAL ZOTADataDocument::SaveAsPath(const char* path) {
  const int all = ExtractToFile(path);
  if (all < 0) return FALSE;
  if (theGui != nullptr) theGui->recent.MRURegister(path, FILEFTYPE(kFileTypeZOT));
  // A selection was written out as an extract, so the window stays on its own file with its
  // changes still unsaved.
  if (all == 0) return TRUE;
  // Every listed series went: the window continues on the new file as it is there.
  if (!OpenPath(path)) return FALSE;
  openMode = 3;
  return TRUE;
}

LOGICAL ZOTADataDocument::DoSaveAs() {
  char path[kPathMax];
  if (!FDialogSavePath(path, fileName.c_str(), "Save As", ZOTAFileFormats, kNoTypeChosen)) return 0;
  return SaveAsPath(path);
}

// Copies an entry's values to out, which must have room for count. Despite its name, row is the
// entry number plus 1, not a list row. Bad numbers and empty series return without touching out.
void ZOTADataDocument::GetData(long row, double* out, int64_t count) {
  if (row < 1 || row > directory.Count() || count <= 0) return;
  DATALISTELEMENT& e = directory.entries[size_t(row - 1)];
  if (e.inMemory) {
    // An entry in memory may hold fewer values than asked for. Just those are copied and the rest
    // of out keeps what the caller put there, which is why several callers fill it with missing
    // beforehand.
    const int64_t n = std::min<int64_t>(count, int64_t(e.values.size()));
    std::copy(e.values.begin(), e.values.begin() + n, out);
    return;
  }
  // Neither in memory nor in the file: there is nowhere to read the values from.
  if (e.position == 0) error(msg::kDamagedDataFile);
  // This changes the core's current record, so a caller must not count on direct still describing
  // the record it was on before.
  DirectSwitch(e.position);
  std::vector<double> values;
  ReadValues(values);
  if (int64_t(values.size()) < count) error(msg::kDamagedDataFile);
  std::copy(values.begin(), values.begin() + count, out);
}

// Adds every series of another file to this document. It records undo images but opens no step, so
// the caller has to provide one, as DoPaste does.
LOGICAL ZOTADataDocument::AppendFromFile(const char* path) {
  UNIT* opened = OpenUnit(path, kAccessBinary | kAccessQuiet);
  if (opened == nullptr) return FALSE;
  ZOTACore local(TRUE);
  if (!local.FromExistingUnit(opened)) {
    CloseUnit(opened);
    return FALSE;
  }
  // From here the local core owns the unit, which is why the return after a failed read has no
  // CloseUnit.
  local.ownsUnit = TRUE;
  // All series are read before the first is stored, so a file that breaks in the middle adds
  // nothing.
  std::vector<DATALISTELEMENT> taken;
  try {
    for (uint32_t record : local.Directory()) {
      local.DirectSwitch(record);
      DATALISTELEMENT entry;
      EntryFromDirect(local.direct, entry);
      local.ReadValues(entry.values);
      entry.inMemory = true;
      // The count is taken from the values actually read and not from the header, so the two agree
      // in the stored entry.
      entry.count = int64_t(entry.values.size());
      taken.push_back(std::move(entry));
    }
  } catch (int) {
    return FALSE;
  }
  for (DATALISTELEMENT& entry : taken) StoreSeries(std::move(entry));
  if (!taken.empty()) SetModifiedFlag(TRUE);
  ShowAll();
  OnViewChange();
  return TRUE;
}

// Writes the selected series, or the whole list when none is selected, to a new scrap file. The
// menus are marked for an update because Paste depends on HaveScrap.
LOGICAL ZOTADataDocument::DoCopy() {
  TEMPFILE& scrap = ScrapZOTA();
  if (!scrap.Renew()) {
    ShowAlert("Cannot make a temporary file for the copied series");
    return 0;
  }
  if (ExtractToFile(scrap.path.c_str()) < 0) return 0;
  menusDirty = TRUE;
  return 1;
}

LOGICAL ZOTADataDocument::DoPaste() {
  if (!HaveScrap() || IsReadOnly()) return 0;
  PrepareUndo("Paste");
  const LOGICAL done = AppendFromFile(ScrapZOTA().path.c_str());
  // The step is closed whether or not the file could be read, so that later changes do not fall
  // into it.
  FinishUndo();
  return done;
}

namespace {

// An undo record: the entry changed and its images before and after.
struct ENTRYCHANGE {
  int64_t entry;
  // Places in images_, not the entries themselves. The record goes through RegisterUndo as raw
  // bytes, and an entry, which owns a vector of values, could not be copied that way.
  int64_t before;
  int64_t after;
};
constexpr short kEntryChange = 1;

}  // namespace

// To be called after the entry has been changed, inside an open undo step. The two images are
// stored side by side: the first change uses images 0 and 1, the next 2 and 3. The numbers stay
// good because images are only added until AfterSave clears them.
void ZOTADataDocument::RecordChange(long entry, const DATALISTELEMENT& before) {
  images_.push_back(before);
  images_.push_back(directory.entries[size_t(entry)]);
  const ENTRYCHANGE change{entry, int64_t(images_.size()) - 2, int64_t(images_.size()) - 1};
  RegisterUndo(kEntryChange, &change, sizeof change);
}

void ZOTADataDocument::RestoreImage(void* data, bool after) {
  ENTRYCHANGE change;
  // Copied out rather than read through a cast pointer, since nothing guarantees the alignment of
  // the stored bytes.
  std::memcpy(&change, data, sizeof change);
  const int64_t image = after ? change.after : change.before;
  if (change.entry < 0 || change.entry >= directory.Count() || image < 0 ||
      size_t(image) >= images_.size())
    return;
  DATALISTELEMENT& e = directory.entries[size_t(change.entry)];
  // The file position is the file's, not the image's: a save between may have given one.
  const uint32_t position = e.position;
  // The image brings back everything in the entry, including its marks and whether it is deleted,
  // so undoing a deletion or an addition needs no code of its own.
  e = images_[size_t(image)];
  if (position != 0) e.position = position;
  SetModifiedFlag(TRUE);
}

short ZOTADataDocument::ProcessUndo(short type, void* data, uint32_t length) {
  // The length is compared too, because RestoreImage copies a whole ENTRYCHANGE from the data.
  if (type == kEntryChange && length == sizeof(ENTRYCHANGE)) RestoreImage(data, false);
  return 0;
}

short ZOTADataDocument::ProcessRedo(short type, void* data, uint32_t length) {
  if (type == kEntryChange && length == sizeof(ENTRYCHANGE)) RestoreImage(data, true);
  return 0;
}

LOGICAL ZOTADataDocument::DoUndo() {
  if (IsReadOnly()) return FALSE;
  HandleUndo();
  // Undo may bring back, remove or rename series, which changes the rows, so the list is rebuilt
  // once after the whole step.
  Relist();
  return TRUE;
}

LOGICAL ZOTADataDocument::DoRedo() {
  if (IsReadOnly()) return FALSE;
  HandleRedo();
  Relist();
  return TRUE;
}

LOGICAL ZOTADataDocument::GetUndoCode(std::string& code) {
  // Filled with zeros, so code becomes an empty string when no operation name is written.
  char name[256] = {};
  const LOGICAL have = GetUndoOperation(name) != 0 ? TRUE : FALSE;
  code = name;
  return have;
}

LOGICAL ZOTADataDocument::GetRedoCode(std::string& code) {
  char name[256] = {};
  const LOGICAL have = GetRedoOperation(name) != 0 ? TRUE : FALSE;
  code = name;
  return have;
}

LOGICAL ZOTADataDocument::DoClear() {
  if (IsReadOnly() || selected.empty()) return 0;
  // Rows are turned into entry numbers before anything is deleted, so the loop below no longer
  // depends on the list or the selection.
  std::vector<long> entries;
  for (long row : selected)
    if (row >= 0 && size_t(row) < shown.size()) entries.push_back(shown[size_t(row)]);
  PrepareUndo("Deletion");
  for (long entry : entries) {
    const DATALISTELEMENT before = directory.entries[size_t(entry)];
    // Delete only marks the entry, which keeps its place in the directory until AfterSave. The
    // other entry numbers therefore stay valid, and undo can put the series back.
    directory.entries[size_t(entry)].Delete();
    RecordChange(entry, before);
  }
  FinishUndo();
  SetModifiedFlag(TRUE);
  ShowAll();
  OnViewChange();
  return 1;
}

// Puts just the names, as text, on the system clipboard. The scrap file is not touched, so Paste
// still brings in the series copied last.
LOGICAL ZOTADataDocument::DoCopySpecial() {
  std::vector<long> entries;
  for (long row : selected)
    if (row >= 0 && size_t(row) < shown.size()) entries.push_back(shown[size_t(row)]);
  if (entries.empty()) return 0;
  QGuiApplication::clipboard()->setText(QString::fromStdString(CopyNames(directory, entries)));
  return 1;
}

LOGICAL ZOTADataDocument::DoCut() {
  // DoCopy has to succeed before anything is deleted; otherwise the series would be gone with
  // nothing to paste.
  if (IsReadOnly() || selected.empty() || !DoCopy()) return 0;
  return DoClear();
}

LOGICAL ZOTADataDocument::DoSelectAll() {
  if (view != nullptr) view->selectAll();
  // Filled here as well as through the view, so selecting all works without one.
  selected.resize(shown.size());
  for (size_t k = 0; k < selected.size(); ++k) selected[k] = long(k);
  return 1;
}

EPopupMenu* ZOTADataDocument::DoContextualMenu(EPOINT) {
  const LOGICAL any = selected.empty() ? FALSE : TRUE;
  const LOGICAL editable = any && !IsReadOnly();
  auto* menu = new EPopupMenu;
  menu->AddItem("Cut", cmd::kCut, editable);
  menu->AddItem("Copy", cmd::kCopy, any);
  menu->AddItem("Copy Names Only", cmd::kCopySpecial, any);
  menu->AddItem("Paste", cmd::kPaste, CanPaste());
  menu->AddItem("Delete", cmd::kClear, editable);
  menu->AddItem("Select All", cmd::kSelectAll, TRUE);
  menu->AddItem(nullptr, 0, TRUE);
  menu->AddItem("Export", cmd::kExport, TRUE);
  menu->AddItem("Export Catalog", cmd::kExportCatalog, TRUE);
  return menu;
}

void ZOTADataDocument::AdjustStandardMenus() {
  if (theGui == nullptr) return;
  EMenu& menus = theGui->menus;
  const LOGICAL any = selected.empty() ? FALSE : TRUE;
  const LOGICAL editable = any && !IsReadOnly();
  menus.MenuItemActivate(cmd::kCopy, any);
  menus.MenuItemActivate(cmd::kCopySpecial, any);
  menus.MenuItemChange(cmd::kCopySpecial, "Copy Names Only");
  menus.MenuItemActivate(cmd::kSelectAll, TRUE);
  for (int command : {cmd::kNew, cmd::kOpen, cmd::kSaveAs}) menus.MenuItemActivate(command, TRUE);
  // Save is offered only while there are changes, so any command that edits entries has to set the
  // modified flag.
  menus.MenuItemActivate(cmd::kSave, HasBeenModified());
  menus.MenuItemActivate(cmd::kExport, TRUE);
  menus.MenuItemActivate(cmd::kImport, IsReadOnly() ? FALSE : TRUE);
  menus.MenuItemChange(cmd::kImport, "&Import...");
  menus.MenuItemActivate(cmd::kPaste, HaveScrap() && !IsReadOnly());
  menus.MenuItemActivate(cmd::kCut, editable);
  menus.MenuItemActivate(cmd::kClear, editable);
  menus.MenuItemChange(cmd::kChangeLayout, "Reset List...");
  menus.MenuItemActivate(cmd::kChangeLayout, TRUE);
  for (int command : {cmd::kQuickGraph, cmd::kQuickHistogram, cmd::kQuickBoxPlot,
                      cmd::kQuickCorrelations, cmd::kQuickStatistics})
    menus.MenuItemActivate(command, any);
}

// Adds the entry, or replaces the one with the same name, and returns its entry number. The old
// state has to be looked up first, since AddOrReplace overwrites it. The call belongs between
// PrepareUndo and FinishUndo.
long ZOTADataDocument::StoreSeries(DATALISTELEMENT entry) {
  const long found = directory.Find(entry.name);
  DATALISTELEMENT before;
  if (found >= 0) {
    before = directory.entries[size_t(found)];
  } else {
    before.SetName(entry.name);
    before.Delete();  // undone, a new series is gone again
  }
  const long at = directory.AddOrReplace(std::move(entry));
  RecordChange(at, before);
  return at;
}

// Adds one series as an undo step named by group. The values decide the count, whatever the caller
// had set, and the result is an entry number, not a list row.
long ZOTADataDocument::AddSeries(DATALISTELEMENT entry, const char* group) {
  entry.inMemory = true;
  entry.count = int64_t(entry.values.size());
  PrepareUndo(group);
  const long at = StoreSeries(std::move(entry));
  FinishUndo();
  SetModifiedFlag(TRUE);
  ShowAll();
  return at;
}

// Takes an entry number, not a list row, and keeps no undo image; the undoable deletion is
// DoClear.
void ZOTADataDocument::DeleteSeries(long entry) {
  if (entry < 0 || entry >= directory.Count()) return;
  directory.entries[size_t(entry)].Delete();
  SetModifiedFlag(TRUE);
  ShowAll();
}

// Changes the name alone and marks the header for the next save. It neither records an undo image
// nor rebuilds the list, both of which are left to the caller.
void ZOTADataDocument::RenameSeries(long entry, const char* name) {
  if (entry < 0 || entry >= directory.Count()) return;
  DATALISTELEMENT& e = directory.entries[size_t(entry)];
  e.SetName(name);
  e.Mark(DATALISTELEMENT::kHeaderChanged);
  SetModifiedFlag(TRUE);
}

// The data-file editor's commands on the selected series.

LOGICAL ZOTADataDocument::EditSelectedSeries() {
  const std::vector<long> rows = selected;  // an editor's activation may change the selection
  for (long row : rows) OpenEditorAt(row);
  return rows.empty() ? FALSE : TRUE;
}

// Stores several series so that a single Undo removes them all. An empty list returns before
// PrepareUndo and leaves no empty step behind.
void ZOTADataDocument::AddSeriesStep(std::vector<DATALISTELEMENT> series, const char* step) {
  if (series.empty()) return;
  PrepareUndo(step);
  for (DATALISTELEMENT& entry : series) {
    entry.inMemory = true;
    entry.count = int64_t(entry.values.size());
    StoreSeries(std::move(entry));
  }
  FinishUndo();
  SetModifiedFlag(TRUE);
  ShowAll();
}

// Stacks the selected series into one panel series. They are put on a common calendar, the dialog
// asks for the name and range, and the result is added as a step of its own. The sources are only
// read.
LOGICAL ZOTADataDocument::SeriesFormPanel() {
  if (selected.empty()) return FALSE;
  std::vector<long> rows = selected;
  // The series are stacked in list order, whatever order the selection has.
  std::sort(rows.begin(), rows.end());
  DATEINFO common;
  std::vector<ENTRYSPAN> spans;
  std::vector<std::vector<double>> values;
  for (long row : rows) {
    if (row < 0 || size_t(row) >= shown.size()) continue;
    const long index = shown[size_t(row)];
    const DATALISTELEMENT& e = directory.entries[size_t(index)];
    RANGEINFO range;
    range.start = 1;
    range.end = e.count;
    // The number passed is 0 for the first series used and grows by one for each further one;
    // skipped rows do not count. The range goes in as 1 to count and is read back afterwards, so
    // the span must be stored after this call.
    DATEINFO::DateCommonFrame(long(spans.size()), &common, &e.dates, &range);
    spans.push_back({range.start, range.end});
    values.emplace_back(size_t(e.count));
    GetData(index + 1, values.back().data(), e.count);
  }
  if (spans.empty()) return FALSE;
  std::string name;
  PanelDialogClass dialog(&name, long(spans.size()), PanelFrameOf(spans), common);
  if (!dialog.Process()) return FALSE;
  std::vector<const double*> data;
  // These pointers lead into values, which has to stay unchanged until StackPanel has read them.
  for (const std::vector<double>& v : values) data.push_back(v.data());
  DATALISTELEMENT panel;
  panel.SetName(name.c_str());
  panel.values = StackPanel(data, spans, dialog.range);
  panel.dates = PanelCalendar(common, dialog.range);
  std::vector<DATALISTELEMENT> made;
  made.push_back(std::move(panel));
  AddSeriesStep(std::move(made), "Form Panel");
  OnViewChange();
  return TRUE;
}

namespace {

// The print job of a data-file window: its pass prints the window's selected series.
class DataPrintController : public EPrinterJob {
 public:
  explicit DataPrintController(ZOTADataDocument& doc) : doc_(doc) { footer = ChartFooter; }
  short Print() override {
    doc_.PrintSeries();
    return TRUE;
  }

 private:
  ZOTADataDocument& doc_;
};

}  // namespace

// Prints through the shared printer by putting a job of its own in place for the duration. The
// pass calls the job's Print, which comes back to PrintSeries.
LOGICAL ZOTADataDocument::PrintSelectedSeries() {
  BasePrinter* printer = ThePrinter();
  if (selected.empty() || printer == nullptr) return FALSE;
  DataPrintController job(*this);
  job.printer = printer;
  EPrinterJob* previous = printer->job;
  printer->job = &job;
  // Puts the previous job back on every way out, including a cancelled setup. The job here is a
  // local object, and the printer must not keep a pointer to it after the return.
  struct Restore {
    BasePrinter* printer;
    EPrinterJob* job;
    ~Restore() { printer->job = job; }
  } restore{printer, previous};
  if (!printer->Setup(FALSE) || !printer->PrinterOpenBatch()) return FALSE;
  printer->PrintJob();
  printer->PrinterCloseBatch();
  return TRUE;
}

LOGICAL ZOTADataDocument::PrintSeries() {
  std::vector<long> rows = selected;
  std::sort(rows.begin(), rows.end());
  if (!ThePrinter()->PrinterOpenDoc("Data Series", kPrintPortrait)) return FALSE;
  UserInterface& ui = TheUserInterface();
  ui.BeginWorking("Printing Data");
  // Progress runs over positions, not counts: four series give 0 to 3, matching the index reported
  // in the loop.
  ui.BeginProgress(0, double(rows.size()) - 1);
  // Declared after the document has been opened, so the destructor closes only a document that
  // exists, also when the reading of a series throws.
  struct Finish {
    UserInterface& ui;
    ~Finish() {
      ui.EndProgress();
      ui.ClearWorking();
      ThePrinter()->PrinterCloseDoc();
    }
  } finish{ui};
  std::vector<double> values;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i] < 0 || size_t(rows[i]) >= shown.size()) continue;
    const long index = shown[size_t(rows[i])];
    const DATALISTELEMENT& e = directory.entries[size_t(index)];
    values.assign(size_t(e.count), missing);
    GetData(index + 1, values.data(), e.count);
    const char* first = e.commentCount >= 1 ? e.comments[0] : "";
    const char* second = e.commentCount >= 2 ? e.comments[1] : "";
    // A false result ends the printing of the remaining series; the document is still closed by
    // finish.
    if (!SeriesPrint(values.data(), 1, int(e.count), e.name, &e.dates, first, second)) break;
    ui.AlterProgress(double(i));
  }
  return FALSE;
}

namespace {

// A graph of the size and view the graph parameters give (8 x 6 inches without them).
std::shared_ptr<EGraphDoc> StartEditorGraph() {
  double width = GraphDefaultWidth(), height = GraphDefaultHeight();
  // A width or height of zero or less counts as not set, and each is replaced on its own.
  if (width <= 0) width = kDefaultGraphWidth;
  if (height <= 0) height = kDefaultGraphHeight;
  const LOGICAL portrait = TheGraphSettings().parameters[gp::kPortrait] != 0 ? TRUE : FALSE;
  return EGraphDoc::Start(TheGraphSettings().format, width, height, portrait);
}

// The graph recorded since StartEditorGraph, finished, in a window of its own in front.
LOGICAL ShowEditorGraph(const char* title) {
  std::shared_ptr<EGraphDoc> done = EGraphDoc::Finish();
  if (done == nullptr) return FALSE;
  auto* window = new EGraphWindow(done, title);
  window->DoActivate();
  return TRUE;
}

}  // namespace

// Draws the topmost selected series alone, also when several are selected. The values stay in a
// local vector until the graph is finished.
LOGICAL ZOTADataDocument::TimeSeriesGraphTransformations() {
  std::vector<long> rows = selected;
  std::sort(rows.begin(), rows.end());
  if (rows.empty() || rows.front() < 0 || size_t(rows.front()) >= shown.size()) return FALSE;
  const long index = shown[size_t(rows.front())];
  const DATALISTELEMENT& e = directory.entries[size_t(index)];
  std::vector<double> values(size_t(e.count), missing);
  GetData(index + 1, values.data(), e.count);
  const TRANSFORMEDBANDS bands = TransformBands(values.data(), e.count);
  const std::shared_ptr<EGraphDoc> graph = StartEditorGraph();
  RecordTransformedGraph(*graph->recorder, bands, e.dates, long(e.count),
                         TheQuickGraphSettings().timeSeriesStyle + 1);
  return ShowEditorGraph("Data Transformations");
}

LOGICAL ZOTADataDocument::ScatterX() {
  std::vector<long> rows = selected;
  std::sort(rows.begin(), rows.end());
  if (rows.empty() || rows.front() < 0 || size_t(rows.front()) >= shown.size()) return FALSE;
  // Remembers the entry number and not the row, so sorting or relisting does not change which
  // series is X.
  scatterX = shown[size_t(rows.front())];
  menusDirty = TRUE;
  return TRUE;
}

// Plots the selected series against the X series chosen earlier with ScatterX. An X that is unset,
// out of range or deleted since is forgotten, and the user is asked to choose again.
LOGICAL ZOTADataDocument::ScatterPlot() {
  if (scatterX < 0 || scatterX >= directory.Count() || directory.entries[size_t(scatterX)].Deleted()) {
    scatterX = -1;
    ShowAlert("Select X Series First");
    return FALSE;
  }
  std::vector<long> rows = selected;
  std::sort(rows.begin(), rows.end());
  if (rows.empty()) return FALSE;
  if (long(rows.size()) > kMaxScatterPairs) {
    ShowAlert("A scatter plot takes at most 100 series: the first 100 are plotted");
    rows.resize(size_t(kMaxScatterPairs));
  }
  // The values stay here until the graph is finished: the recording reads them.
  std::vector<std::vector<double>> values;
  // One place for X, which is read first, and one for each Y.
  values.reserve(rows.size() + 1);
  auto read = [this, &values](long index) {
    const DATALISTELEMENT& e = directory.entries[size_t(index)];
    values.emplace_back(size_t(e.count), missing);
    GetData(index + 1, values.back().data(), e.count);
    // Points into the directory, so no entry may be added or removed while the plot is being
    // prepared.
    return &e;
  };
  const DATALISTELEMENT* x = read(scatterX);
  DATEINFO common;
  RANGEINFO xRange;
  xRange.end = x->count;
  DATEINFO::DateCommonFrame(0, &common, &x->dates, &xRange);
  SeriesEntry xEntry;
  xEntry.data = values.front().data();
  xEntry.dataFirst = 1;
  xEntry.first = 1;
  xEntry.last = x->count;
  GRAPHINFO info;
  info.kind = 1;
  info.mode = GENERALMODE{int(TheGraphSettings().parameters[gp::kColour])};
  info.scatterStyle = TheQuickGraphSettings().scatterStyle + 1;
  info.first = xEntry.first;
  info.last = xEntry.last;
  const DATALISTELEMENT* last = x;
  for (long row : rows) {
    if (row < 0 || size_t(row) >= shown.size()) continue;
    const DATALISTELEMENT* y = read(shown[size_t(row)]);
    RANGEINFO range;
    range.end = y->count;
    // X took number 0, so the Y series are numbered from 1. Skipped rows use up no number, since
    // the count comes from the pairs already made.
    DATEINFO::DateCommonFrame(long(info.ySeries.size()) + 1, &common, &y->dates, &range);
    SeriesEntry yEntry;
    yEntry.data = values.back().data();
    // The Y values start at the place the common calendar gives them. If X has 12 values and a Y
    // comes back as 3 to 14, its first value belongs to observation 3, and the overall range below
    // grows from 1 to 12 into 1 to 14.
    yEntry.dataFirst = long(range.start);
    yEntry.first = long(range.start);
    yEntry.last = long(range.end);
    // X is repeated for each Y, so that series and ySeries pair up by index.
    info.series.push_back(xEntry);
    info.ySeries.push_back(yEntry);
    info.first = std::min(info.first, yEntry.first);
    info.last = std::max(info.last, yEntry.last);
    last = y;
  }
  info.count = long(info.ySeries.size());
  // Tested before the graph is started, so a refusal leaves no unfinished recording.
  if (!ScatterHasValidPair(info)) {
    ShowAlert("No pair of valid values to plot");
    return FALSE;
  }
  char title[256];
  // The title names X and the last Y used, also when several are plotted.
  std::snprintf(title, sizeof title, "%s x %s", x->name, last->name);
  const std::shared_ptr<EGraphDoc> graph = StartEditorGraph();
  RecordScatterPlot(*graph->recorder, info);
  return ShowEditorGraph(title);
}

LOGICAL ZOTADataDocument::SelectedStatistics() {
  if (selected.empty()) return FALSE;
  QuickStats(long(selected.size()), Puller, reinterpret_cast<long>(this));
  return TRUE;
}

LOGICAL ZOTADataDocument::CreateNewSeries() {
  if (IsReadOnly()) return FALSE;
  return OpenNewSeriesEditor(this) != nullptr ? TRUE : FALSE;
}

}  // namespace zota
