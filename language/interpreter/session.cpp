// The session's interpreter thread, its queue and its snapshots.
#include "language/interpreter/session.h"
#include "language/interpreter/session_walk.h"

#include <pthread.h>

#include <cstring>

#include "base/dateinfo.h"
#include "base/devices_file.h"
#include "base/devices_memory.h"
#include "base/file_folders.h"
#include "base/fmt.h"
#include "base/messages.h"
#include "base/thread.h"
#include "base/unit_manager.h"
#include "framework/application.h"
#include "language/code/interpreter_state.h"
#include "language/interpreter/block_compiler.h"
#include "language/interpreter/control_loop.h"
#include "language/interpreter/exec_compiled.h"
#include "language/interpreter/interpreter_windows.h"
#include "language/interpreter/reinitialize.h"
#include "language/types/type_table.h"
#include "language/workspace/matrix.h"
#include "language/workspace/series.h"
#include "language/workspace/series_walk.h"
#include "language/workspace/symbol_table.h"
#include "platform/numeric_locale.h"

namespace zota {

namespace session_detail {
std::atomic<bool> betweenWork{false};
}  // namespace session_detail

namespace {

// The session whose thread serves the between-instruction work; one at a time.
std::atomic<Session*> activeSession{nullptr};
// A stop asked of the running request: the control loop ends it at its next step.
std::atomic<bool> stopRequested{false};

// The text of a run request, read as INPUT reads a program file. An error drops what is
// left of it, as a program window drops the rest of its run. Made and used on the
// interpreter thread only.
class TextUnit : public MEMORYUNIT {
 public:
  TextUnit() : MEMORYUNIT("SESSION") {}
  int16_t TextInput(int atLineStart) override {
    if (ErrorStatus.load(std::memory_order_relaxed) != 0) Clear();
    return MEMORYDEVICE::TextInput(atLineStart);
  }
  // A project's program reports the project as where its files are found.
  int Type() override { return project_ != nullptr ? kDeviceProject : kDeviceMemory; }
  LOGICAL Directory(DIRECTORY& dir) override {
    if (project_ == nullptr) return FALSE;
    dir = DIRECTORY();
    dir.kind = kDeviceProject;
    dir.project = project_;
    return TRUE;
  }
  void Load(const std::string& text, const std::string& sourceName, void* project) {
    project_ = project;
    Clear();
    Write(text.data(), 1, text.size());
    Rewind();
    atLineStart = TRUE;
    atEndOfFile = FALSE;
    lineStart = 0;
    lineNumber = 1;
    const size_t n = std::min(sourceName.size(), sizeof resourceName - 1);
    std::memcpy(resourceName, sourceName.data(), n);
    resourceName[n] = 0;
  }

 private:
  void* project_ = nullptr;
};

// Runs the text with INPUT standing for it, then points INPUT back where it was.
void RunText(TextUnit& unit, const std::string& text, const std::string& sourceName, void* project) {
  UNIT* input = TheUnits().Manager != nullptr ? TheUnits().Manager->Lookup("INPUT", 3) : nullptr;
  if (input == nullptr) return;
  unit.Load(text, sourceName, project);
  ErrorStatus = 0;  // the last request's error is not this one's
  UNIT* saved = input->aliasOf;
  input->aliasOf = &unit;
  TheUnits().Manager->ResolveAliases();
  hadError = 0;
  quitting = FALSE;
  ForgetFilesRead();
  ZOTAControlLoop();
  fmtFlushPending();
  if (stopRequested.load()) {
    // A stop between two lines of a block, or while the program waits, ends the loop without
    // an error's recovery: the half-read block, its loops and the wait go, or the next run
    // would be read into them or never start.
    CompilerDropAll();
    ExecAbandonLoops();
    ExecMode = kModeStandard;
    execSuspendedLevel = 0;  // a program stopped while it waited on a window waits no more
  }
  input->aliasOf = saved;
  TheUnits().Manager->ResolveAliases();
}

// The workspace's calendar for a copy that leaves the interpreter thread: a day map stays
// with the workspace, whose storage a later instruction may free.
DATEINFO CalendarWithoutMap() {
  DATEINFO c = BaseDate();
  c.map = nullptr;
  c.mapCount = 0;
  return c;
}

SeriesSnapshot TakeSeries(const std::string& name) {
  SeriesSnapshot s;
  s.name = name;
  s.calendar = CalendarWithoutMap();
  HASHENTRY entry{};
  if (!HashTableOut(name.c_str(), &entry, 1) || entry.value == nullptr) return s;
  if (ttypes == nullptr || ttypes->Kind(entry.type) != kKindSeries) return s;
  auto* series = static_cast<SERIES*>(entry.value);
  s.found = true;
  if (series->elementType != kTypeReal || series->Data() == nullptr || series->definedStart <= 0) return s;
  s.first = series->definedStart;
  s.last = series->definedEnd;
  const auto* values = reinterpret_cast<const double*>(series->Data());
  s.values.assign(values + s.first, values + s.last + 1);
  char text[kDateTextSize];
  s.dates.reserve(s.values.size());
  for (int64_t t = s.first; t <= s.last; ++t) s.dates.emplace_back(BaseDate().dateField(long(t), text, TRUE));
  return s;
}

void SizeOf(const HASHTYPE& kindtype, void* value, SymbolSnapshotEntry& e) {
  e.rows = e.columns = 1;
  if (value == nullptr || ttypes == nullptr || kindtype.kind != kSymbolVariable) return;
  const ETYPECODE kind = ttypes->Kind(kindtype.type);
  e.typeKind = int16_t(kind);
  if (kindtype.type == kTypeReal) e.value = *static_cast<const double*>(value);
  if (kindtype.type == kTypeInteger) e.value = double(*static_cast<const int64_t*>(value));
  if (kind == kKindSeries) {
    const auto* series = static_cast<const SERIES*>(value);
    e.rows = series->definedStart > 0 ? series->definedEnd - series->definedStart + 1 : 0;
  } else if (kind >= kKindVector && kind <= kKindMatrix) {
    const auto* m = static_cast<const MATRIX*>(value);
    e.rows = m->rows;
    e.columns = m->columns;
  }
}


template <typename T>
std::vector<T> Copied(const T* from, int64_t count) {
  return from != nullptr && count > 0 ? std::vector<T>(from, from + count) : std::vector<T>();
}

// Positions among the listed series, so a reader never goes by series number (which the
// list skips after a drop), and the instrument list beside them.
int64_t ListedPosition(const SERIES* s) {
  const SERIES* constant = CONSTANTSeries;
  return s != nullptr && s != constant ? SeriesToSequence(s) : -1;
}

void ListedPositions(RegressionSnapshot& r) {
  const REGRESSIONINFO& saved = REGRESSIONINFO::Saved();
  r.dependentPosition = ListedPosition(saved.Dependent);
  if (saved.Table != nullptr) {
    for (int64_t i = 0; i < saved.NReg; ++i) r.positions.push_back(ListedPosition(saved.Table[i].series));
  }
}

// The instruments are set apart from any regression.
void ListedInstruments(RegressionSnapshot& r) {
  const VARLAG* instruments = InstrumentTable;
  for (int64_t i = 0; instruments != nullptr && i < NumberInstruments; ++i) {
    const SERIES* s = instruments[i].series;
    r.instruments.emplace_back(s != nullptr ? s->name : "");
    r.instrumentLags.push_back(instruments[i].lag);
    r.instrumentPositions.push_back(ListedPosition(s));
  }
}

RegressionSnapshot TakeRegression() {
  RegressionSnapshot r;
  ListedInstruments(r);
  if (!REGRESSIONINFO::HaveSaved()) return r;
  const REGRESSIONINFO& saved = REGRESSIONINFO::Saved();
  r.have = true;
  const int64_t n = saved.NReg + saved.Extra;
  if (saved.Labels != nullptr) {
    for (int64_t i = 0; i < n; ++i) r.labels.emplace_back(saved.Labels[i]);
  }
  r.coefficients = Copied(saved.Coefficients, n);
  r.stdErrors = Copied(saved.StdErrors, n);
  r.tStats = Copied(saved.TStats, n);
  if (saved.Table != nullptr) {
    for (int64_t i = 0; i < saved.NReg; ++i) {
      const SERIES* s = saved.Table[i].series;
      r.regressors.emplace_back(s != nullptr ? s->name : "");
      r.lags.push_back(saved.Table[i].lag);
    }
  }
  if (saved.Dependent != nullptr) r.dependent = saved.Dependent->name;
  ListedPositions(r);
  // The record without anything it points into: the interpreter frees or reuses that.
  REGRESSIONINFO& c = r.record;
  c = saved;
  c.Labels = nullptr;
  c.CrossProducts = c.Coefficients = c.TStats = c.StdErrors = c.Residuals = nullptr;
  c.DataPointers = nullptr;
  c.Table = c.ExpandedTable = nullptr;
  c.SavedSample = nullptr;
  c.Extractor = EXTRACTFUNC{};
  c.RowBuffer = c.RightHandSide = c.DependentData = c.ExpandedCoefficients = nullptr;
  c.Range.map = nullptr;
  c.Dependent = nullptr;
  c.ParameterPointers = nullptr;
  for (MCOVINFO& m : c.Covariance) {
    m.weights = m.clusterValues = nullptr;
    m.groupMask = nullptr;
    m.groups = nullptr;
    m.groupTest = GROUPFILTER{};
  }
  return r;
}

}  // namespace

SymbolTableSnapshot TakeSymbols() {
  SymbolTableSnapshot all;
  char text[128];
  WalkGlobals(0, [&](const char* name, const HASHTYPE& kindtype, void* value) {
    SymbolSnapshotEntry e;
    e.name = name;
    e.kind = kindtype.kind;
    e.type = kindtype.type;
    e.typeText = HashTypeDescriptor(kindtype, text);
    SizeOf(kindtype, value, e);
    all.push_back(std::move(e));
  });
  return all;
}

Session::Session() {
  Session* none = nullptr;
  activeSession.compare_exchange_strong(none, this);
}

Session::~Session() {
  Shutdown();
  Session* self = this;
  if (activeSession.compare_exchange_strong(self, nullptr)) session_detail::betweenWork.store(false);
}

void Session::Start() {
  std::lock_guard<std::mutex> hold(lock_);
  if (worker_.joinable()) return;
  // Set before the thread exists, so every thread that later asks sees an interactive run.
  savedInteractive_ = Interactive();
  Interactive() = 1;
  worker_ = std::thread([this] { ThreadMain(); });
}

void Session::Run(std::string text, std::string sourceName) {
  std::lock_guard<std::mutex> hold(lock_);
  queue_.push_back(Request{Kind::kRun, std::move(text), std::move(sourceName)});
  wake_.notify_one();
}

void Session::Run(std::string text, std::string sourceName, void* project) {
  std::lock_guard<std::mutex> hold(lock_);
  Request request{Kind::kRun, std::move(text), std::move(sourceName)};
  request.project = project;
  queue_.push_back(std::move(request));
  wake_.notify_one();
}

void Session::Reinitialize() {
  std::lock_guard<std::mutex> hold(lock_);
  queue_.push_back(Request{Kind::kReinitialize, {}, {}});
  wake_.notify_one();
}

void Session::Stop() {
  std::lock_guard<std::mutex> hold(lock_);
  if (running_ == 0) {
    // Stop pressed before the thread took the run: that run ends as soon as it is taken.
    for (Request& r : queue_) {
      if (r.kind == Kind::kRun) {
        r.stopped = true;
        break;
      }
    }
    return;
  }
  stopRequested.store(true);
  session_detail::betweenWork.store(true);
  if (EThread* thread = thread_.load()) thread->breakFlag.store(1, std::memory_order_relaxed);
}

void Session::Shutdown() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (!worker_.joinable()) return;
    queue_.clear();
    queue_.push_back(Request{Kind::kEnd, {}, {}});
    wake_.notify_one();
  }
  Stop();
  worker_.join();
  std::lock_guard<std::mutex> hold(lock_);
  snapshots_.clear();
  idleCalls_.clear();
  worker_ = std::thread();
  Interactive() = savedInteractive_;
}

int Session::Pending() const {
  std::lock_guard<std::mutex> hold(lock_);
  int count = running_;
  for (const Request& r : queue_) count += r.kind != Kind::kEnd;
  return count;
}

void Session::AddSnapshot(std::function<void()> job) {
  std::lock_guard<std::mutex> hold(lock_);
  snapshots_.push_back(std::move(job));
  session_detail::betweenWork.store(true);
  wake_.notify_one();
}

bool Session::WhileNoThread(const std::function<void()>& work) {
  if (worker_.joinable()) return false;
  const InterpreterThreadScope owner;
  work();
  return true;
}

void Session::WriteMatrixBack(std::function<void(const std::vector<double>&)> write, std::vector<double> values) {
  AddSnapshot([write = std::move(write), values = std::move(values)] { write(values); });
}

void Session::WhenIdle(std::function<void()> then) {
  std::lock_guard<std::mutex> hold(lock_);
  bool busy = running_ > 0;
  for (const Request& r : queue_) busy |= r.kind != Kind::kEnd;
  // Idle now: served as a snapshot is, so the call is still made on the interpreter thread.
  (busy ? idleCalls_ : snapshots_).push_back(std::move(then));
  if (!busy) session_detail::betweenWork.store(true);
  wake_.notify_one();
}

void Session::SnapshotSeries(std::string name, std::function<void(SeriesSnapshot)> deliver) {
  AddSnapshot([name = std::move(name), deliver = std::move(deliver)] { deliver(TakeSeries(name)); });
}

void Session::SnapshotSeriesList(std::function<void(SeriesListSnapshot)> deliver) {
  // One job: a program that changes its series between two instructions never shows the
  // list a state it did not have (names of one instruction, values of a later one).
  AddSnapshot([deliver = std::move(deliver)] {
    SeriesListSnapshot s;
    s.calendar = CalendarWithoutMap();
    if (const long* list = Held(GlobalSMPL).smplList; list != nullptr) {
      for (; *list != 0; ++list) s.sample.push_back(*list);
      s.sample.push_back(0);
    }
    std::vector<std::string> names;  // the walk done before the lookups the copies make
    WalkGlobals(0, [&names](const char* name, const HASHTYPE& kindtype, void*) {
      if (kindtype.kind == kSymbolVariable && ttypes != nullptr && ttypes->Kind(kindtype.type) == kKindSeries)
        names.emplace_back(name);
    });
    for (const std::string& name : names) s.series.push_back(TakeSeries(name));
    deliver(std::move(s));
  });
}

void Session::SnapshotSymbols(std::function<void(SymbolTableSnapshot)> deliver) {
  AddSnapshot([deliver = std::move(deliver)] { deliver(TakeSymbols()); });
}

void Session::SnapshotRegression(std::function<void(RegressionSnapshot)> deliver) {
  AddSnapshot([deliver = std::move(deliver)] { deliver(TakeRegression()); });
}

X11SettingsSnapshot TakeX11Settings() {
  const X11SETTINGS& kept = Held(x11Settings);
  X11SettingsSnapshot copy;
  copy.have = true;
  copy.graduate = kept.graduate;
  copy.lowerSigma = kept.lowerSigma;
  copy.upperSigma = kept.upperSigma;
  copy.applyTradeDay = kept.applyTradeDay;
  copy.easter = kept.easter;
  copy.laborDay = kept.laborDay;
  copy.thanksgiving = kept.thanksgiving;
  return copy;
}

void Session::SnapshotX11(std::function<void(X11SettingsSnapshot)> deliver) {
  AddSnapshot([deliver = std::move(deliver)] { deliver(TakeX11Settings()); });
}

void Session::ServeSnapshots() {
  std::vector<std::function<void()>> jobs;
  {
    std::lock_guard<std::mutex> hold(lock_);
    jobs.swap(snapshots_);
    session_detail::betweenWork.store(stopRequested.load());
  }
  for (const auto& job : jobs) {
    // A snapshot that fails to read is not the program's error: the run goes on.
    const int32_t handling = errorHandling;
    const int64_t code = ErrorCode;
    errorHandling = 2;
    try {
      job();
    } catch (int) {
    }
    errorHandling = handling;
    ErrorCode = code;
  }
}

void SessionBetweenInstructions() {
  Session* session = activeSession.load();
  if (session == nullptr || EThreadManager::CallingThreadIfAny() != session->thread_.load()) return;
  if (stopRequested.load()) quitting = TRUE;
  session->ServeSnapshots();
}

void Session::ThreadMain() {
  pthread_setname_np(pthread_self(), "ZOTA Exec");
  const CLocaleScope cNumbers;  // whatever the shell's toolkit did to the process locale
  const InterpreterThreadScope owner;
  EThread* self = EThreadManager::CallingThread();
  thread_.store(self);
  if (theAppl != nullptr) theAppl->execThread.store(self);
  zota::Reinitialize(TRUE);  // tables, symbols and built-ins before the first request
  TextUnit text;
  for (;;) {
    Request request;
    {
      std::unique_lock<std::mutex> hold(lock_);
      wake_.wait(hold, [this] { return !queue_.empty() || !snapshots_.empty(); });
      if (queue_.empty()) {
        hold.unlock();
        ServeSnapshots();
        continue;
      }
      request = std::move(queue_.front());
      queue_.pop_front();
      if (request.kind == Kind::kEnd) break;
      ++running_;
    }
    ServeSnapshots();
    TheInterpreterWindows().SessionBusy(request.sourceName.c_str());
    if (request.kind == Kind::kReinitialize) {
      zota::Reinitialize(TRUE);
    } else if (!request.stopped) {
      RunText(text, request.text, request.sourceName, request.project);
    }
    RunOutcome outcome;
    outcome.sourceName = request.sourceName;
    outcome.reinitialized = request.kind == Kind::kReinitialize;
    bool idle = false;
    std::vector<std::function<void()>> idleCalls;
    {
      std::lock_guard<std::mutex> hold(lock_);
      outcome.stopped = stopRequested.exchange(false) || request.stopped;
      self->breakFlag.store(0);  // a stop that came as the request ended
      session_detail::betweenWork.store(!snapshots_.empty());
      --running_;
      idle = queue_.empty();
      if (idle) idleCalls.swap(idleCalls_);
    }
    outcome.failed = hadError != 0;
    outcome.code = outcome.stopped ? 1 : outcome.failed ? int(ErrorCode) : 0;
    hadError = 0;
    ServeSnapshots();
    if (idle) TheInterpreterWindows().SessionIdle(outcome);
    for (const auto& then : idleCalls) then();
  }
  if (theAppl != nullptr) {
    EThread* expected = self;
    theAppl->execThread.compare_exchange_strong(expected, nullptr);
  }
}

}  // namespace zota
