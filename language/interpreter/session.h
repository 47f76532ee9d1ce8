// The session: the interpreter behind a window program. One interpreter thread ("ZOTA Exec")
// owns the interpreter's state for its whole life and takes requests from a locked queue, in
// the order they were made: run a text, reinitialise, end the session.
//
// How a shell uses it:
// - Make one Session after the application object, the instruction handlers and the units
//   exist, and after installing its interface parts (InterpreterWindows, from
//   interpreter_windows.h, receives the busy and idle notices). Start() starts the thread,
//   which works in the "C" locale whatever the toolkit sets (platform/numeric_locale.h; the
//   shell's own thread calls KeepCNumericLocale after its toolkit has started).
// - Any thread may call Run, Reinitialize, Stop, the Snapshot functions and the named changes;
//   none of them waits for the interpreter. Stop stores 1 in the interpreter thread's break
//   flag and returns: the running text ends at its next stop check with the break code; with
//   nothing running, the first run still queued ends as soon as it is taken, likewise.
// - Busy and idle notices, and every snapshot, are delivered on the interpreter thread; a
//   shell posts what it receives to its own thread and returns at once. Snapshots are copies
//   taken between two instructions, never inside one, so a window never sees half a change.
// - The destructor (or Shutdown) stops the running text, drops the requests not yet started
//   and joins the thread.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/dateinfo.h"
#include "base/rangeinfo.h"
#include "base/types.h"
#include "graphics/graph_parameters.h"
#include "language/code/range_record.h"
#include "reports/regression_info.h"

namespace zota {

class EThread;
class UNITDEVICE;
struct DeditSeriesCopy;  // instructions/data/edit_instruction.h

// How a run request ended.
struct RunOutcome {
  std::string sourceName;
  bool reinitialized = false;  // the request was a reinitialisation
  bool stopped = false;        // Stop ended it
  bool failed = false;         // it ended on an error
  int code = 0;                // 1 when stopped (the break code), else the last message number
};

// A series as a data window shows it: its values over the entries written (entries from
// first to last, NA as the missing value), the date label of each entry and its own name.
struct SeriesSnapshot {
  bool found = false;  // no series of that name
  std::string name;
  int64_t first = 0, last = -1;
  std::vector<double> values;
  std::vector<std::string> dates;
  DATEINFO calendar;  // the workspace calendar, without a mapped calendar's day map
};

// One global name: its kind and type, the type's text, and its size (rows and columns; a
// series' rows are its entries written, a scalar is 1 x 1).
struct SymbolSnapshotEntry {
  std::string name;
  int16_t kind = 0, type = 0;
  std::string typeText;
  int64_t rows = 0, columns = 0;
  int16_t typeKind = 0;  // the type's kind in the type table (arrays 1 to 5, series 6)
  double value = 0;      // a REAL or INTEGER variable's value
};
using SymbolTableSnapshot = std::vector<SymbolSnapshotEntry>;

// The global table as a snapshot gives it; only on the interpreter thread.
SymbolTableSnapshot TakeSymbols();

// The saved last regression: its record with every pointer cleared, and the per-coefficient
// arrays and regressor names the pointers reached.
struct RegressionSnapshot {
  bool have = false;
  REGRESSIONINFO record;
  std::string dependent;
  std::vector<std::string> labels;
  std::vector<double> coefficients, stdErrors, tStats;
  std::vector<std::string> regressors;  // series name of each table entry
  std::vector<int64_t> lags;
  // The same by position among the listed series (-1: the constant or a series not
  // listed), as the series lists of the desktop's dialogs number them; and the instruments
  // INSTRUMENTS set, in that form too.
  int64_t dependentPosition = -1;
  std::vector<int64_t> positions;
  std::vector<std::string> instruments;
  std::vector<int64_t> instrumentLags, instrumentPositions;
};

// The settings of the last X11 run, all zero before the first one and after the reset.
struct X11SettingsSnapshot {
  bool have = false;  // the snapshot was taken
  LOGICAL graduate = 0;
  double lowerSigma = 0, upperSigma = 0;
  LOGICAL applyTradeDay = 0;
  long easter = 0, laborDay = 0, thanksgiving = 0;
};

// The settings the last X11 run left; only on the interpreter thread.
X11SettingsSnapshot TakeX11Settings();

// A real matrix of the global table as the variable list shows it: VECTOR, RECTANGULAR or
// SYMMETRIC[REAL], dimensioned; found false when the name is gone or names anything else.
struct MatrixSnapshot {
  bool found = false;
  std::string name;
  long rows = 0, columns = 0;
  long storage = 0;  // 1 vector, 2 rectangular, 3 symmetric
  std::vector<double> values;
};

// What the series list shows, all taken between the same two instructions: the workspace
// calendar (without a mapped calendar's day map), the workspace sample's list as SMPL left it
// (runs of skipped entries, 0 ended; empty when it keeps every entry), and every series of
// the global table with its values, in the table's order.
struct SeriesListSnapshot {
  DATEINFO calendar;
  std::vector<long> sample;
  std::vector<SeriesSnapshot> series;
};

// Where a call finds a procedure's file: found, and the file's full name.
struct ProcedureFileAnswer {
  bool found = false;
  std::string path;
};
// The search, on the interpreter thread, for a file such as "dfunit.src" read through the
// named unit: in the folder when one is given, else the default folder and the search list,
// the shipped procedures last, as a call looks. The unit is closed again.
ProcedureFileAnswer FindProcedureFile(const char* unitName, const char* file, const char* folder);

// What the Preferences dialog shows of the settings the interpreter reads: the procedure
// library, the default folder, the online key, the search folders and the graph parameters
// (the graph fonts' codes among them).
struct InterpreterPreferences {
  std::string library, folder, key;
  std::vector<std::string> search;
  std::array<int64_t, gp::kSlots> graphParameters{};
  // To set: the graph parameters chosen, slot and code (the fonts of the text roles).
  std::vector<std::pair<size_t, int64_t>> chosenParameters;
};
// Copies them; sets them (permanent: also into the preferences file). Only on the
// interpreter thread, or where none runs; defined with the instructions' answers.
InterpreterPreferences ReadInterpreterPreferences();
void ApplyInterpreterPreferences(const InterpreterPreferences& chosen, bool permanent);

// The unit named so writes through device from now on (taken over, fixed to it, whatever it
// held); only on the interpreter thread, or where none runs.
void AttachUnitDevice(const std::string& unit, std::unique_ptr<UNITDEVICE> device);

// Whether a global name of this kind and type is such a matrix.
bool IsRealMatrix(int16_t kind, int16_t type);

// A name the user defined, with what the wizards' variable picker shows of it.
struct WizardUserName {
  std::string name;
  int16_t kind = 0, type = 0;
  int64_t categories = 0;  // the picker's kind bits
  std::string shown;       // size or value
};

// A model and the range it was last fitted over (kEntryNotGiven for both when never).
struct WizardModelRange {
  std::string name;
  int64_t start = kEntryNotGiven, end = kEntryNotGiven;
};

// What a wizard knows of the workspace. The series are in the order every wizard list shows
// them. Moved, never copied: calendar.map points into calendarMap.
struct WorkspaceSnapshot {
  DATEINFO calendar;
  std::vector<double> calendarMap;  // a mapped calendar's days; calendar.map points here
  int64_t standardEnd = kEntryNotGiven;
  bool haveSMPL = false;
  int64_t smplStart = kEntryNotGiven, smplEnd = kEntryNotGiven;
  std::vector<std::string> series;  // the listed series, by sequence position
  // Each listed series' entries with data, missing values cut off at both ends;
  // kEntryEmpty for both ends when it has none.
  std::vector<std::pair<int64_t, int64_t>> seriesRanges;
  SymbolTableSnapshot symbols;
  std::vector<WizardUserName> userNames;      // in the symbol table's order
  std::vector<WizardModelRange> modelRanges;  // every model, in the symbol table's order
  X11SettingsSnapshot x11;                    // the settings of the last X11 run
  // The graph parameters GRPARM last set (the fonts of the text roles first).
  std::array<int64_t, gp::kSlots> graphParameters = gp::kInitial;
};

// The workspace as a wizard sees it; only on the interpreter thread.
WorkspaceSnapshot TakeWorkspace();

class Session {
 public:
  Session();
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Starts the interpreter thread (once).
  void Start();
  // Queues a text to run, read as the program named sourceName (listings and messages name
  // it; relative file names are found from the default folder as for any program).
  void Run(std::string text, std::string sourceName);
  // The same for a program of a project (the GUI's, opaque here): the files it opens by name
  // are looked up among the project's members first, as a project unit's device finds them.
  void Run(std::string text, std::string sourceName, void* project);
  // Queues a reinitialisation: everything the user's work built is thrown away.
  void Reinitialize();
  // Ends the running text with the break code; queued requests stay. Any thread.
  void Stop();
  // Stops, drops the requests not yet started and ends the thread; the destructor calls it.
  void Shutdown();

  // Requests waiting or running (0: idle). Any thread.
  int Pending() const;

  // Snapshots, delivered to the function on the interpreter thread between two instructions
  // (at once when idle). The function must not block.
  void SnapshotSeries(std::string name, std::function<void(SeriesSnapshot)> deliver);
  void SnapshotSymbols(std::function<void(SymbolTableSnapshot)> deliver);
  void SnapshotRegression(std::function<void(RegressionSnapshot)> deliver);
  void SnapshotX11(std::function<void(X11SettingsSnapshot)> deliver);
  void SnapshotMatrix(std::string name, std::function<void(MatrixSnapshot)> deliver);
  void SnapshotWorkspace(std::function<void(WorkspaceSnapshot)> deliver);
  void SnapshotSeriesList(std::function<void(SeriesListSnapshot)> deliver);
  // Whether a text compiles as an expression of the type (its errors in an alert); whether
  // the argument texts compile as the types a built-in function's signature (a row of the
  // function table) gives them: the first that does not, -1 for none.
  void CheckExpression(int16_t type, std::string text, std::function<void(bool)> deliver);
  void CheckArguments(int row, std::vector<std::string> texts, std::function<void(int)> deliver);
  // Where a call of the procedure would find its file (FindProcedureFile, unit WIZARDPROC).
  void FindProcedure(std::string file, std::string folder, std::function<void(ProcedureFileAnswer)> deliver);

  // Changes a window asks for, made between two instructions (at once when idle) and finding
  // their names when they run. Names removed from the global table (the objects they named
  // stay); a series' values from workspace entry first on, its defined range becoming what
  // was written (a new name makes the series); the workspace calendar.
  void RemoveNames(std::vector<std::string> names);
  void StoreSeries(std::string name, int64_t first, std::vector<double> values);
  void SetCalendar(DATEINFO calendar);
  // A unit bound to a file; a path too long for a unit, or a unit that is a device, leaves it
  // as it was.
  void BindUnit(std::string unit, std::string path, ACCESSCODE access);

  // A window's device for the unit of its name (a scratch window's output): the unit is taken
  // over, fixed to the device, whatever device it held. Dropped unused when never run.
  void AttachUnitDevice(std::string unit, std::shared_ptr<std::unique_ptr<UNITDEVICE>> device);
  // A matrix window's edits handed to the write-back its instruction made for them.
  void WriteMatrixBack(std::function<void(const std::vector<double>&)> write, std::vector<double> values);

  // The instructions' answers to a window, defined on their floor
  // (instructions/dialogs/session_answers.cpp) and made here between two instructions:
  // a user menu's item chosen; the DEDIT file's save question at the program's end (done once
  // answered, or when the question is dropped); then once the data file is no longer being
  // edited; a data file series' values stored (stored says whether the file took them); an
  // EDIT window let go (its new series dropped unsaved; the waiting program let go on); the
  // interpreter's preferences copied and set.
  void ChooseUserMenu(int command);
  void OfferDataFileSave(std::function<void()> done);
  void WhenFileReleased(std::string file, std::function<void()> then);
  void StoreFileSeries(std::string file, std::string name, const DeditSeriesCopy& copy,
                       std::function<void(bool)> stored);
  void ReleaseFileSeries(std::string file, std::string name, bool drop, bool wait);
  void ReadPreferences(std::function<void(InterpreterPreferences)> deliver);
  void ApplyPreferences(InterpreterPreferences chosen, bool permanent);

  // Calls then on the interpreter thread once no request waits or runs (at once when idle):
  // a shell that must wait for the end of the work it asked for is told, without asking again
  // and again. Shutdown drops what it has not called. then must not block.
  void WhenIdle(std::function<void()> then);

  // Runs work on the calling thread as the owner of the interpreter's state, while no
  // interpreter thread runs (before Start, after Shutdown): a shell sets its windows up as
  // units first and writes its files last. False, work not run, while the thread runs.
  bool WhileNoThread(const std::function<void()>& work);

  // The interpreter thread's record (null before Start).
  EThread* Thread() const { return thread_.load(); }

 private:
  enum class Kind { kRun, kReinitialize, kEnd };
  struct Request {
    Kind kind;
    std::string text;
    std::string sourceName;
    bool stopped = false;  // stopped before it started
    void* project = nullptr;
  };

  // Runs job on the interpreter thread between two instructions (at once when idle), in the
  // order asked: the one way another thread changes what the interpreter reads, kept behind
  // the named calls above. The job must not block; an error it raises is not the running
  // program's.
  void OnInterpreter(std::function<void()> job) { AddSnapshot(std::move(job)); }
  friend struct SessionTestAccess;  // tests read and set state on the interpreter thread

  void ThreadMain();
  void ServeSnapshots();
  void AddSnapshot(std::function<void()> job);
  friend void SessionBetweenInstructions();

  mutable std::mutex lock_;
  std::condition_variable wake_;
  std::deque<Request> queue_;
  std::vector<std::function<void()>> snapshots_;
  std::vector<std::function<void()>> idleCalls_;  // WhenIdle's, for the end of the requests
  int running_ = 0;  // requests taken and not finished
  int16_t savedInteractive_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<EThread*> thread_{nullptr};
  std::thread worker_;
};

// The check the control loop and the compiled-code executor make between two instructions:
// one relaxed load unless a session has snapshots waiting or a stop to honour.
namespace session_detail {
extern std::atomic<bool> betweenWork;
}
void SessionBetweenInstructions();
inline void BetweenInstructions() {
  if (session_detail::betweenWork.load(std::memory_order_relaxed)) SessionBetweenInstructions();
}

}  // namespace zota
