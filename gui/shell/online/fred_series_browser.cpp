// The FRED series window (see fred_series_browser.h).
#include "gui/shell/online/fred_series_browser.h"

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLayout>
#include <QMainWindow>
#include <QTableView>
#include <algorithm>
#include <cstdio>

#include "base/messages.h"
#include "base/types.h"
#include "base/user_interface.h"
#include "datafiles/data_records.h"
#include "datafiles/writer.h"
#include "gui/data_windows/native_data_document.h"
#include "gui/data_windows/quick_graphs.h"
#include "gui/data_windows/quick_stats.h"
#include "gui/data_windows/series_edit_document.h"
#include "gui/data_windows/series_list.h"
#include "gui/data_windows/series_list_model.h"
#include "gui/data_windows/transfer_formats.h"
#include "gui/framework/gui_application.h"
#include "gui/framework/menu_table.h"
#include "gui/framework/menus.h"
#include "gui/framework/window.h"
#include "gui/shell/online/fred_fetch.h"
#include "online/fred_request.h"

namespace zota {

namespace {

// Positions in a reply row. FREDFetch stores the fields in the order SeriesFields lists them, so
// the two must change together.
enum SeriesField { kId, kTitle, kStart, kEnd, kFrequency };

std::vector<FREDField> SeriesFields() {
  // The number beside each attribute is the most characters kept of its value, not counting the
  // terminating null.
  return {{"id", FREDSeriesBrowser::kIdKept},
          {"title", FREDSeriesBrowser::kTitleKept},
          {"observation_start", 15},
          {"observation_end", 15},
          {"frequency_short", 2}};
}

// The values handed to the statistics, for the one call that reads them.
struct Pulled {
  // Points into the directory's own entries, so the directory must not change while a Pulled is in
  // use.
  std::vector<const DATALISTELEMENT*> entries;
  std::vector<std::vector<double>> values;  // entry k at k (slot 0 unused)
};

// The entries' values as they came, beside their directory entries.
Pulled Pull(const DataDirectory& directory, const std::vector<long>& entries,
            std::vector<std::vector<double>>& values) {
  Pulled pulled;
  for (long at : entries) pulled.entries.push_back(&directory.entries[size_t(at)]);
  // Moves the numbers out of the caller's vector, which must not be read for them afterwards.
  pulled.values = std::move(values);
  return pulled;
}

// The callback through which the quick graphs and statistics read a Pulled. index counts within
// the pulled selection, not within the directory; past its end the answer is FALSE.
LOGICAL PullFetched(long index, char* name, double** data, long* entryCount, RANGEINFO& range,
                    DATEINFO& dates, long context) {
  auto* pulled = reinterpret_cast<Pulled*>(context);
  *entryCount = 0;
  if (index < 0 || size_t(index) >= pulled->entries.size()) return FALSE;
  const DATALISTELEMENT& e = *pulled->entries[size_t(index)];
  // Handed out by address and not copied, so the Pulled must outlive the caller's use of data.
  // Slot 0 goes along: three observations make a vector of 4, an entryCount of 3 and a range of
  // 1..3.
  std::vector<double>& values = pulled->values[size_t(index)];
  std::snprintf(name, 48, "%s", e.name);
  *data = values.data();
  *entryCount = long(values.size()) - 1;
  range.start = 1;
  range.end = *entryCount;
  // For an undated series, dates keeps what the caller put there.
  if (e.dates.dateClass != kCalendarUndated) dates = e.dates;
  return TRUE;
}

// An observation reply into entry values (slot 0 unused): by date when the series is dated,
// else in the reply's order. What was dropped or replaced on the way goes into said, one
// message a line.
std::vector<double> Observations(const DATALISTELEMENT& e, const FREDReply& reply, std::string& said) {
  const bool dated = e.dates.dateClass != kCalendarUndated;
  std::vector<double> values(1, missing);
  // A dated series gets its full length first, all missing, so that dates the reply leaves out
  // stay NA. A count of 3 gives slots 0 to 3; an undated series starts with slot 0 alone and grows
  // by one per row.
  if (dated) values.assign(size_t(std::max<int64_t>(e.count, 0)) + 1, missing);
  FREDPlacement placement(e.dates, long(e.count));
  for (const std::vector<std::string>& row : reply.rows) {
    if (!dated) {
      values.push_back(FREDValue(row[0].c_str()));
      continue;
    }
    // Each row holds the value, then the date, in the order GetData asks for them. An entry number
    // of 0 or less means the date has no place in the series, and the value is dropped.
    const long entry = placement.Entry(row[1].c_str());
    if (entry > 0) values[size_t(entry)] = FREDValue(row[0].c_str());
  }
  // Report can call back several times; the messages are joined so that the user gets one alert
  // per series.
  placement.Report(e.name, [&said](short number, const MsgArg* args, int count) {
    char text[kMessageSize];
    errorFormatMessage(number, args, count, text, sizeof text);
    if (!said.empty()) said += "\n";
    said += text;
  });
  return values;
}

// The series editor over values fetched for it: it keeps its own copy, so the list window
// may close while it is open; nothing is ever stored back.
class FetchedSeriesEditor : public TSEditDocument {
 public:
  FetchedSeriesEditor(EDocument* owner, std::vector<double> values)
      : TSEditDocument(owner), values_(std::move(values)) {}
  void InitialData(double* out, long count) override {
    // out counts from 0 but values_ from 1, hence the shift. With 3 values fetched and count 5,
    // out[0..2] take slots 1 to 3 and the last two become missing.
    for (long k = 0; k < count; ++k) out[k] = size_t(k) + 1 < values_.size() ? values_[size_t(k) + 1] : missing;
  }

 private:
  std::vector<double> values_;  // entry k at k (slot 0 unused)
};

// The fetched series as a writer reads them, in list order.
class FetchedSource : public ECopySource {
 public:
  // Keeps a reference only, so the Pulled must live as long as this source.
  explicit FetchedSource(Pulled& pulled) : pulled_(pulled) {}
  long CopyCount() override { return long(pulled_.entries.size()); }
  // Moves forward only: each call makes the next series current, and DatumAcquire then reads from
  // that one. It has to succeed once before data is asked for, since values_ is null until then.
  LOGICAL NextSeries(COPYINFO* info, DATAVARIABLE* variable) override {
    if (next_ >= pulled_.entries.size()) return FALSE;
    // A copy, so that setting its count below does not alter the directory's entry.
    current_ = *pulled_.entries[next_];
    values_ = &pulled_.values[next_++];
    // An undated series has as many entries as came back.
    current_.count = int64_t(values_->size()) - 1;
    // The + 1 passes over the unused slot 0, so the first number given is entry 1.
    DescribeStoredSeries(current_, values_->data() + 1, info, variable);
    return TRUE;
  }
  double DatumAcquire(long entry, COPYINFO* info) override {
    // Entries outside 1..size - 1 read as missing, which also keeps slot 0 from being taken for
    // data.
    const double x = entry >= 1 && size_t(entry) < values_->size() ? (*values_)[size_t(entry)] : missing;
    info->value = x;
    return x;
  }

 private:
  Pulled& pulled_;
  size_t next_ = 0;
  DATALISTELEMENT current_;
  std::vector<double>* values_ = nullptr;
};

}  // namespace

FREDSeriesBrowser::FREDSeriesBrowser(const char* listKind, const char* listId)
    : kind(listKind != nullptr ? listKind : ""), id(listId != nullptr ? listId : "") {
  // Without a content view there is neither table nor model, which is why later methods test view
  // and model for null.
  if (contentView == nullptr) return;
  view = new QTableView(contentView);
  model = new SeriesListModel(directory, shown, view);
  view->setModel(model);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setSelectionMode(QAbstractItemView::ExtendedSelection);
  view->verticalHeader()->hide();
  LayOutSeriesList(view);
  QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, view, [this] {
    selected.clear();
    for (const QModelIndex& index : view->selectionModel()->selectedRows()) selected.push_back(index.row());
    // selectedRows need not come in row order. Sorting makes exports follow the list and makes
    // "the first selected series" the topmost one.
    std::sort(selected.begin(), selected.end());
    menusDirty = TRUE;
  });
  QObject::connect(view, &QAbstractItemView::activated, view,
                   [this](const QModelIndex& index) { OpenEditorAt(index.row()); });
  if (contentView->layout() != nullptr) contentView->layout()->addWidget(view);
  buildPhase = kBuildRealized | kBuildFinished;
}

FREDSeriesBrowser::~FREDSeriesBrowser() {
  // A reply that finds the window gone returns without calling Busy(-1), so an outstanding busy
  // cursor is taken off here.
  if (pending_ > 0 && theGui != nullptr && Window() != nullptr) Window()->unsetCursor();
}

void FREDSeriesBrowser::Busy(int change) {
  // A count and not a flag: when two operations overlap, the cursor stays busy until both have
  // ended. Each Busy(1) needs one Busy(-1) while the window lives.
  pending_ += change;
  if (Window() == nullptr) return;
  if (pending_ > 0) Window()->setCursor(Qt::BusyCursor);
  else Window()->unsetCursor();
}

// Adds one reply row to the directory. scheme is the caller's and is overwritten for each row;
// unknown keeps only the first unrecognized frequency, so a long list raises one alert and not one
// per series.
void FREDSeriesBrowser::AddSeries(const std::vector<std::string>& row, DATEINFO& scheme, std::string& unknown) {
  DATALISTELEMENT entry;
  entry.SetName(row[kId].c_str());
  entry.commentCount = 1;
  entry.SetComment(0, row[kTitle].c_str());
  // An unknown code reads undated, never with the calendar of the series before it.
  if (!FREDFrequency(row[kFrequency].c_str(), scheme)) {
    if (unknown.empty()) {
      char text[kMessageSize];
      const MsgArg args[] = {MsgArg(row[kId].c_str()), MsgArg(row[kFrequency].c_str()), MsgArg(nullptr)};
      errorFormatMessage(msg::kFREDFrequencyUnknown, args, 2, text, sizeof text);
      unknown = text;
    }
    scheme = DATEINFO();
    scheme.dateClass = kCalendarUndated;
    scheme.periods = 1;
  }
  entry.dates = scheme;
  YMDINFO first, last;
  // Both dates must parse; otherwise the entry keeps its calendar but gets no count from the
  // reply.
  if (scheme.dateClass != kCalendarUndated && FREDDate(row[kStart].c_str(), first) &&
      FREDDate(row[kEnd].c_str(), last)) {
    entry.dates.FromYMD(first);
    // With the calendar started at the first date, the entry number of the last date is the number
    // of observations. An end before the start would come out negative and is held at 0.
    entry.count = std::max<int64_t>(0, entry.dates.Cal3Function(last.year, last.period, last.day));
  }
  directory.Add(entry);
  // Runs parallel to directory.entries: GetData uses one index for both, so they are filled and
  // cleared together.
  seriesIds.push_back(row[kId]);
}

void FREDSeriesBrowser::DirectoryIn(std::function<void(FREDSeriesBrowser*, LOGICAL)> done) {
  Busy(1);
  std::weak_ptr<int> alive = alive_;
  FREDFetch({FREDRequest::kSeriesOf, kind, id}, "series", SeriesFields(),
            [this, alive, done](FREDReply& reply) {
              // Has to come before any member is touched, because this may already be destroyed
              // when the reply arrives.
              if (alive.expired()) return;
              Busy(-1);
              directory.Clear();
              seriesIds.clear();
              DATEINFO scheme;
              scheme.dateClass = kCalendarUndated;
              scheme.periods = 1;
              std::string unknown;
              for (const std::vector<std::string>& row : reply.rows) AddSeries(row, scheme, unknown);
              if (!unknown.empty()) ShowAlert(unknown.c_str());
              // Tells whether the page arrived, not whether it listed anything: a reply with no
              // rows still gives TRUE. Callers that care about empty lists look at the directory's
              // count.
              loadStatus = reply.fetched ? TRUE : FALSE;
              // Maps list rows to directory indexes. It is rebuilt before the model relists, and
              // the old selection is dropped because its row numbers belong to the previous list.
              shown = DirectoryUpdate(directory, DATAINDEXINFO());
              selected.clear();
              if (model != nullptr) model->Relist();
              done(this, loadStatus);
            });
}

// Fetches the entries one after another and calls use once, when all have arrived. The number of
// values already stored tells which entry is next: for {4, 7}, size 0 fetches 4, size 1 fetches 7,
// and size 2 calls use. If one fetch fails, the values already read are dropped and use is not
// called.
void FREDSeriesBrowser::GetData(const std::vector<long>& entries,
                                std::function<void(std::vector<std::vector<double>>&)> use) {
  struct Run {
    std::vector<long> entries;
    std::vector<std::vector<double>> values;
    std::function<void(std::vector<std::vector<double>>&)> use;
    std::function<void()> next;
  };
  auto run = std::make_shared<Run>();
  run->entries = entries;
  run->use = std::move(use);
  std::weak_ptr<int> alive = alive_;
  // One mark covers the whole run, however many series it fetches; it is taken back on completion
  // or on a failed fetch.
  Busy(1);
  // The closure holds run, and run holds the closure. This cycle keeps the state alive between
  // replies, so every way out has to clear next or the run is never freed.
  run->next = [this, alive, run] {
    if (run->values.size() == run->entries.size()) {
      Busy(-1);
      run->use(run->values);
      // Has to be the last step, since clearing next destroys the closure being executed together
      // with its captures.
      run->next = nullptr;  // the run held itself through this function
      return;
    }
    const long at = run->entries[run->values.size()];
    FREDFetch({FREDRequest::kObservations, seriesIds[size_t(at)], {}}, "observation",
              {{"value", 29}, {"date", 15}}, [this, alive, run, at](FREDReply& reply) {
                // Covers a window closed during the transfer. Only run may be used here, not the
                // window's members.
                if (alive.expired()) {
                  run->next = nullptr;
                  return;
                }
                // Values that did not come (the alert said why) are not shown or written as NA.
                if (!reply.fetched) {
                  Busy(-1);
                  run->next = nullptr;
                  return;
                }
                std::string said;
                // Appending is what advances the run: the next call to next sees a larger size and
                // goes on to the following entry.
                run->values.push_back(Observations(directory.entries[size_t(at)], reply, said));
                // Said before the values are shown, so that no drop passes unseen. The alert
                // waits in an event loop of its own, in which the window may have closed.
                if (!said.empty()) ShowAlert(said.c_str());
                if (alive.expired()) {
                  run->next = nullptr;
                  return;
                }
                run->next();
              });
  };
  run->next();
}

// Translates selected list rows into directory indexes through shown, leaving out rows the list
// does not have.
std::vector<long> FREDSeriesBrowser::SelectedEntries() const {
  std::vector<long> entries;
  for (long row : selected)
    if (row >= 0 && size_t(row) < shown.size()) entries.push_back(shown[size_t(row)]);
  return entries;
}

void FREDSeriesBrowser::SelectedOperation(int tool) {
  std::vector<long> entries = SelectedEntries();
  // The frequency plot and the autocorrelations take the first selected series alone.
  if ((tool == 12 || tool == 15) && entries.size() > 1) entries.resize(1);
  if (entries.empty()) return;
  GetData(entries, [this, entries, tool](std::vector<std::vector<double>>& values) {
    // Lives in this callback's frame, and context carries its address, so the graph and statistics
    // calls must finish reading before the callback returns.
    Pulled pulled = Pull(directory, entries, values);
    const long n = long(entries.size());
    const long context = reinterpret_cast<long>(&pulled);
    switch (tool) {
      case 11: QuickTimeSeriesGraph(n, PullFetched, context); return;
      case 13: QuickBoxPlot(n, PullFetched, context); return;
      case 14: QuickStats(n, PullFetched, context); return;
      default: break;
    }
    // Reached by tools 12 and 15, whose selection was cut to one entry above. They take the
    // numbers and range directly and not through the callback.
    std::vector<QuickSeries> first = PullSeries(1, PullFetched, context);
    if (first.empty()) return;
    QuickSeries& s = first[0];
    if (tool == 12) QuickFrequencyPlot(s.values.data(), s.range, s.name.c_str());
    else QuickCorrelationPlot(s.values.data(), s.range, s.name.c_str(), 0);
  });
}

void FREDSeriesBrowser::ExportSelected() {
  std::vector<long> entries = SelectedEntries();
  if (entries.empty()) return;
  GetData(entries, [this, entries](std::vector<std::vector<double>>& values) {
    Pulled pulled = Pull(directory, entries, values);
    // Reached from the event loop: a writer's error (thrown, already shown) ends the export.
    try {
      // Reads from pulled by reference; both stay in scope until the export call returns.
      FetchedSource source(pulled);
      ExportChoosingFormat(source, nullptr, kFileTypePRN);
    } catch (int) {
    }
  });
}

void FREDSeriesBrowser::OpenEditorAt(long row) {
  // While a request is pending, activating a row does nothing, so a repeated double click does not
  // open a second editor.
  if (row < 0 || size_t(row) >= shown.size() || Pending()) return;
  const long at = shown[size_t(row)];
  GetData({at}, [this, at](std::vector<std::vector<double>>& values) {
    const DATALISTELEMENT& e = directory.entries[size_t(at)];
    // An undated series has as many entries as came back.
    const long count = e.dates.dateClass == kCalendarUndated ? long(values[0].size()) - 1 : long(e.count);
    // Takes over the fetched vector, so count has to be worked out from values[0] before this
    // line.
    auto* editor = new FetchedSeriesEditor(this, std::move(values[0]));
    editor->Start(e.name, e.dates, count);
    editor->WindowSet();
    if (theGui != nullptr) {
      theGui->documents.docsChanged = TRUE;
      theGui->documents.SelectDocument(editor);
    }
  });
}

LOGICAL FREDSeriesBrowser::ToolbarSpecs(const TOOLBARITEM*& items, const char*& name) {
  items = ZOTADocTools;
  name = "ZOTADataDoc";
  return TRUE;
}

LOGICAL FREDSeriesBrowser::DoToolBar(int tool) {
  // The list never changes: the editing tools do nothing here.
  switch (tool) {
    case 1: DoSelectAll(); return TRUE;
    case 8: ExportSelected(); return TRUE;
    case 11:
    case 12:
    case 13:
    case 14:
    // All five quick tools share one path; SelectedOperation tells them apart by number.
    case 15: SelectedOperation(tool); return TRUE;
    default: return FALSE;
  }
}

// The quick operations' commands and the tools that do the same.
constexpr std::pair<int, int> kQuickTools[] = {{cmd::kQuickGraph, 11}, {cmd::kQuickHistogram, 12},
                                               {cmd::kQuickBoxPlot, 13}, {cmd::kQuickStatistics, 14},
                                               {cmd::kQuickCorrelations, 15}};

LOGICAL FREDSeriesBrowser::DoMenuCommand(int command) {
  // Translates a menu command into its tool number, so menu and toolbar run the same code.
  // Commands not in the table return FALSE.
  for (const auto& [quick, tool] : kQuickTools) {
    if (command == quick) {
      SelectedOperation(tool);
      return TRUE;
    }
  }
  return FALSE;
}

void FREDSeriesBrowser::AdjustStandardMenus() {
  if (theGui == nullptr) return;
  EMenu& menus = theGui->menus;
  const LOGICAL any = selected.empty() ? FALSE : TRUE;
  menus.MenuItemActivate(cmd::kSelectAll, TRUE);
  menus.MenuItemActivate(cmd::kExport, any);
  // The quick operations need a selected series, as does export; Select All stays available even
  // when nothing is selected.
  for (const auto& [quick, tool] : kQuickTools) menus.MenuItemActivate(quick, any);
}

LOGICAL FREDSeriesBrowser::DoSelectAll() {
  if (view != nullptr) view->selectAll();
  // Rebuilt directly and not left to the view's selection signal, so it also works when there is
  // no view. Counting upwards keeps the rows sorted.
  selected.clear();
  for (long row = 0; row < long(shown.size()); ++row) selected.push_back(row);
  menusDirty = TRUE;
  return TRUE;
}

// Called once the directory has been read; OpenSeries in fred_browsers.cpp deletes the window
// instead when the list is empty and need not be kept.
void FREDSeriesBrowser::ShowTitled(const std::string& title) {
  SetTitle(title.c_str(), FALSE);
  if (theGui != nullptr) theGui->documents.docsChanged = TRUE;
  Select();
}

}  // namespace zota
