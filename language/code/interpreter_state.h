// The interpreter thread's globals, in one place. Every stage reads them; only the
// interpreter thread may touch them while it runs. Debug builds check that on every touch
// (InterpreterOwned); release builds compile the check away and the globals are plain
// variables. State that other threads also read (the type table) stays beside its type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include <type_traits>

#include "base/types.h"

namespace zota {

class CompilerStatus;
class ECoding;
class EExecute;
class EMemoryHandle;
class EParser;
class PARAMBLOCK;
class SERIES;
class TextSource;
struct NONLINSETTINGS;
struct OPTIONSLOT;
struct PARMSLOT;
struct RANGE;
struct RandomState;
struct REGRESSIONINFO;
struct SAVEDREGRESSION;
struct VARLAG;

#ifdef NDEBUG

template <typename T>
using InterpreterOwned = T;

#else

// Stops the program when the calling thread is not the one that owns the interpreter.
void InterpreterThreadCheck();

// A global of the interpreter thread: used as the T it holds, checked on every touch.
template <typename T>
class InterpreterOwned {
 public:
  constexpr InterpreterOwned() : value_() {}
  template <typename U>
  explicit constexpr InterpreterOwned(U initial) : value_(initial) {}
  // Never copied: a copy would be an unchecked T (and could not pass through "...").
  InterpreterOwned(const InterpreterOwned&) = delete;

  operator T&() {
    InterpreterThreadCheck();
    return value_;
  }
  operator const T&() const {
    InterpreterThreadCheck();
    return value_;
  }
  T* operator&() {
    InterpreterThreadCheck();
    return &value_;
  }
  InterpreterOwned& operator=(const InterpreterOwned& other) {
    InterpreterThreadCheck();
    value_ = other.value_;
    return *this;
  }
  template <typename U>
  InterpreterOwned& operator=(U&& v) {
    InterpreterThreadCheck();
    value_ = static_cast<U&&>(v);
    return *this;
  }
  auto operator->() const requires std::is_pointer_v<T> {
    InterpreterThreadCheck();
    return value_;
  }
  decltype(auto) operator[](std::ptrdiff_t i) {
    InterpreterThreadCheck();
    return value_[i];
  }
  // Assignments through a built-in operator would not find the conversion above.
  template <typename U> InterpreterOwned& operator+=(U v) { return Apply([&](T& x) { x += v; }); }
  template <typename U> InterpreterOwned& operator-=(U v) { return Apply([&](T& x) { x -= v; }); }
  template <typename U> InterpreterOwned& operator*=(U v) { return Apply([&](T& x) { x *= v; }); }
  template <typename U> InterpreterOwned& operator/=(U v) { return Apply([&](T& x) { x /= v; }); }
  template <typename U> InterpreterOwned& operator%=(U v) { return Apply([&](T& x) { x %= v; }); }
  template <typename U> InterpreterOwned& operator|=(U v) { return Apply([&](T& x) { x |= v; }); }
  template <typename U> InterpreterOwned& operator&=(U v) { return Apply([&](T& x) { x &= v; }); }
  T& operator++() { return ++static_cast<T&>(*this); }
  T& operator--() { return --static_cast<T&>(*this); }
  auto operator++(int) { return static_cast<T&>(*this)++; }
  auto operator--(int) { return static_cast<T&>(*this)--; }

 private:
  template <typename F>
  InterpreterOwned& Apply(F f) {
    InterpreterThreadCheck();
    f(value_);
    return *this;
  }
  T value_;
};

#endif

// While it lives, the calling thread owns the interpreter's state: the batch program holds
// one for its whole run and the control loop one while it reads, so that the state may be
// set up before and inspected after. Nested scopes on one thread are fine.
class InterpreterThreadScope {
 public:
#ifdef NDEBUG
  InterpreterThreadScope() {}
  ~InterpreterThreadScope() {}
#else
  InterpreterThreadScope();
  ~InterpreterThreadScope();
#endif
  InterpreterThreadScope(const InterpreterThreadScope&) = delete;
  InterpreterThreadScope& operator=(const InterpreterThreadScope&) = delete;

 private:
#ifndef NDEBUG
  uint32_t savedOwner_;
  uint32_t savedOwn_;
#endif
};

// ---- The source stack (interpreter thread) ----

// Interpreter modes.
enum : int16_t { kModeStandard = 1, kModeCompile = 2, kModeExecute = 3 };

// The interpreter mode and the compiled code now running.
extern InterpreterOwned<int16_t> ExecMode;
extern InterpreterOwned<int64_t*> ExecuteBase;
extern InterpreterOwned<int64_t*> ExecuteCode;
extern InterpreterOwned<int64_t*> ExecuteData;
// The option array and parameter block current now.
extern InterpreterOwned<void*> sourceCurrentOptions;
extern InterpreterOwned<void*> sourceCurrentParams;
// Set when the bottom source of a batch run is removed: the run is over.
extern InterpreterOwned<int16_t> sourceQuitting;
// The executor, made by the main program.
extern InterpreterOwned<EExecute*> execmode;
// Characters read and not echoed, for the syntax-error marker.
constexpr int kCharQueueSize = 20;
extern InterpreterOwned<int16_t[kCharQueueSize]> charQueue;
extern InterpreterOwned<int> queuePtr;

// Members of every input source: the current unit source, from which instruction text is
// read, and the echo switch. Stages below the source stack name them through this class;
// above it they are EUnitSource::isource and ESource::GlobalEcho.
struct SourceStackState {
  static InterpreterOwned<TextSource*> isource;
  // Echo happens only while this is 1 (ENVIRONMENT changes it).
  static InterpreterOwned<int16_t> GlobalEcho;
};

// ---- The instruction being read and run (interpreter thread) ----

// Its code (row + 1), its row of instrData, and the word as looked up (after alias
// replacement, NUL-terminated).
extern InterpreterOwned<int16_t> InstrCode;
extern InterpreterOwned<int16_t> InstrPos;
extern InterpreterOwned<char[8]> InstructionCode;
// Its parameter and option slots. CurrentParms[1] is the first parameter.
extern InterpreterOwned<PARMSLOT*> CurrentParms;
extern InterpreterOwned<long> numberParms;
extern InterpreterOwned<OPTIONSLOT*> CurrentOptions;
// The parameter block current now (the running source's); CurrentParms follows its slot 0.
extern InterpreterOwned<PARAMBLOCK*> CurrentParamBlock;
// The records of the instruction whose field is being read or applied, and the slot whose
// value is being evaluated; read by %CHOICE.
extern InterpreterOwned<const int64_t*> WorkingTemplate;
extern InterpreterOwned<int64_t> WorkingSelect;
// The list in force, set by LIST: the index variable (null when no LIST has completed since
// the last one started), its values (permanent) and their number.
extern InterpreterOwned<int64_t*> ListIndex;
extern InterpreterOwned<int64_t*> ListValues;
extern InterpreterOwned<long> ListLength;

// ---- The parser (interpreter thread) ----

// The interpreter's parser (made by the reset) and the last finished block.
extern InterpreterOwned<EParser*> parser;
extern InterpreterOwned<int64_t*> RPNCode;

// ---- The workspace (interpreter thread) ----

// The series tables: growable arrays of SERIES pointers. In realSeries a series' number is
// its slot; in complexSeries series k is in slot k - 1. complexSeries exists only while the
// complex workspace does.
extern InterpreterOwned<EMemoryHandle*> realSeries;
extern InterpreterOwned<EMemoryHandle*> complexSeries;
// The complex workspace FREQUENCY makes: the block of number x length entries (series k's
// entries are its k-th run), the block holding the series objects, and the length given,
// which complex instructions take as the last entry when none is given (0: none). All
// three are cleared with complexSeries.
extern InterpreterOwned<COMPLEX*> FrequencyMemory;
extern InterpreterOwned<SERIES*> FrequencySeriesBlock;
extern InterpreterOwned<int64_t> FrequencySeriesCount;
extern InterpreterOwned<int64_t> CStandardEnd;
// The fixed series (permanent, REAL): the Constant in slot 0, the placeholders reached by
// their reserved numbers, and the placeholder put into the slot of a released series.
extern InterpreterOwned<SERIES*> CONSTANTSeries;
extern InterpreterOwned<SERIES*> movingAverage;
extern InterpreterOwned<SERIES*> resSeries;
extern InterpreterOwned<SERIES*> GARCHVariance;
extern InterpreterOwned<SERIES*> droppedSeries;
// The entry T at which formulas are evaluated; loops that evaluate entry by entry save it,
// set it per entry and restore it.
extern InterpreterOwned<int64_t> evaltime;
// Set while references must stay within the individual of entry T on a panel calendar
// (SET's PANEL option; SSTATS and NLSYSTEM while they evaluate formulas).
extern InterpreterOwned<int16_t> SeriesTFunction;
// Where the last walk over the series table stands: the next slot and the slots left
// (-1 when the walk is finished).
extern InterpreterOwned<SERIES**> WalkInfo;
extern InterpreterOwned<int64_t> WalkCount;
// Whether GlobalSMPL's start and end are in force, and the default last entry
// (kEntryNotGiven until first set). The reset restores both.
extern InterpreterOwned<int16_t> HaveGlobalSMPL;
extern InterpreterOwned<int64_t> StandardEnd;
// DEBUG SYMBOL's switch.
extern InterpreterOwned<int16_t> showGlobalVars;

// ---- The evaluators (interpreter thread) ----

// The rows that pair with the value stack: row k belongs to the entry k above the run's
// entry depth. One derivative run at a time.
struct DERIVESTACK {
  int32_t depth = -1;      // index of the top row, -1 empty
  int64_t width = 0;       // doubles in a row: the parameter count
  double* rows = nullptr;  // row k at rows + k * width
};
extern DERIVESTACK deriveStack;
// The derivative stack's current top row; row 0 (the gradient) after a run.
extern InterpreterOwned<double*> dStack;

// ---- Records whose types lower floors declare (interpreter thread) ----
// The code of those floors receives them from the handlers, or through the accessor this
// state installs at start-up where no caller is there to pass them (the random stream).

// A record held here, for member access: Held(GlobalSMPL).start (one check per use).
template <typename T>
T& Held(InterpreterOwned<T>& owned) {
  return owned;
}

// The instrument list INSTRUMENTS sets: NumberInstruments (series, lag) pairs in permanent
// storage, no pair twice; null when empty.
extern InterpreterOwned<VARLAG*> InstrumentTable;
extern InterpreterOwned<int64_t> NumberInstruments;
// The workspace sample SMPL sets (its type: range_record.h).
extern InterpreterOwned<RANGE> GlobalSMPL;
// The user's optimiser settings, changed only by NLPAR; the reset restores the defaults.
extern InterpreterOwned<NONLINSETTINGS> baseNonlin;
// The last regression (REGRESSIONINFO::Saved and HaveSaved reach it).
extern InterpreterOwned<SAVEDREGRESSION> savedRegression;
// The settings the last X11 run took (what the X11 wizard opens on); all zero before the
// first one and after the reset.
struct X11SETTINGS {
  LOGICAL graduate = 0;
  double lowerSigma = 0, upperSigma = 0;
  LOGICAL applyTradeDay = 0;
  long easter = 0, laborDay = 0, thanksgiving = 0;
};
extern InterpreterOwned<X11SETTINGS> x11Settings;
// The state of the one stream of pseudo-random numbers.
extern InterpreterOwned<RandomState> randomState;
// Whether regression reports are shown at all (on unless turned off).
extern InterpreterOwned<int16_t> OutputRegression;
// DEBUG's integer parameters I1 and I2.
extern InterpreterOwned<int64_t> symtest1;
extern InterpreterOwned<int64_t> symtest2;

// ---- The control loop, compiler and executor (interpreter thread) ----

extern InterpreterOwned<LOGICAL> quitting;  // the loop ends when set
// Above 0 while a modal window holds the program.
extern InterpreterOwned<int16_t> execSuspendedLevel;
extern InterpreterOwned<int16_t> hadError;  // 1 once a run has ended on an error
// The compiler of the block being compiled; null outside compile mode.
extern InterpreterOwned<CompilerStatus*> compiler;
// DEBUG(COMPILE): print the words each statement adds.
extern InterpreterOwned<int16_t> compileDebug;
// %DOFORPASS: the pass number of the DOFOR loop most recently stepped.
extern InterpreterOwned<int64_t> DOFORPass;
// DEBUG(EXE): trace each cell with its word index and the seconds since tracing began.
extern InterpreterOwned<int16_t> ExecDebugPrint;
extern InterpreterOwned<double> ExecDebugCPUTime;
// Set at program load and by every reset: the next standard-mode step first loads the
// procedure library and enters the command-line definitions.
extern InterpreterOwned<LOGICAL> ProceduresArentLoaded;

// ---- Held by the interpreter, read by other threads too (not checked on touch) ----

class Dedit;
class EHashTable;
class SPREADREPORT;
// The symbol tables. Entered, removed and looked up on the interpreter thread; the
// user-interface thread reads the global table only through HashTableDumpWalk.
extern EHashTable* hashGlobal;
extern EHashTable* hashLocal;
// The file DEDIT is editing; null when there is none.
extern Dedit* CurrentDedit;
// The list most recently read from a regressor card, in the reading instruction's
// temporary storage, and its number of elements.
extern int64_t* RegressorList;
extern int64_t RegressorListLength;
// REPORT's default report: made on first use, kept for the whole run.
extern SPREADREPORT* sreport;

// ---- The block compiler (interpreter thread) ----

// The line of the compile echo's last prefix and its source: the line that opened the block
// was echoed before compiling began and gets none.
extern InterpreterOwned<int64_t> echoLine;
extern InterpreterOwned<const void*> echoSource;

// ---- Interpreter thread, not checked on touch (types without the checked forms) ----

// The object of the reserved variable %DOFORPASS, found again at each loop's set-up (a
// reset makes a new one).
extern int64_t* passVariable;
// The file each implied procedure search read, by procedure name: a file that turns out not
// to define its procedure is named when the call fails. A handful per run.
extern std::vector<std::pair<std::string, std::string>> impliedFiles;
// The procedure library file (command line PROC=, the preference, ENVIRONMENT); empty for
// none. Survives resets.
extern std::string ProcedureLibrary;
// The output width, 80 to 135.
extern int16_t ZOTAEnvironment;
// The file DEBUG(MEMORY) logs to; null when it logs nowhere.
extern FILE* memoryLog;
// The user functions running now, innermost last, and replaced definitions whose code was
// still in use: freed once nothing runs or reads it.
extern std::vector<const ECoding*> runningFunctions;
extern std::vector<ECoding*> replacedFunctions;
// The DOFOR lists alive now, released when their loop ends or the interpreter resets.
struct DoForList;
extern std::vector<DoForList*> liveDoForLists;

// ---- Records kept between instructions (interpreter thread, not checked on touch) ----

struct CMOMENTINFO;
struct GRAPHINFO;
class DISPLAY;
// The cross-moment matrix CMOMENT keeps for LINREG(CMO) (type: cross_moment_record.h).
extern CMOMENTINFO CMoment;
// The DISPLAY line being built, kept so that a line held with HOL is continued by the next
// DISPLAY (type: display_record.h).
extern DISPLAY wdisplay;
// The last graph drawn, as the graph instructions leave it for GRTEXT: its kind, entries,
// colour mode and maps (arrays of the instruction, styles and mask, are not kept), and the
// entry range of the last time-series graph (no mask kept).
extern GRAPHINFO GraphInfo;
extern RANGE GraphRange;
// How SET chooses between its two roads. A plain formula runs over stretches of in-sample
// entries at once (the formula kernel); everything else entry by entry. Tests turn the
// column road off, or lower its floor, to compare the two bit for bit.
struct SetRoadSettings {
  bool column = true;
  int64_t fewestEntries = 16;  // shorter ranges keep the entry road: the kernel costs a set-up
  int64_t columnRuns = 0;      // SET runs that went by column
};
extern SetRoadSettings setRoad;
// What the graph instructions keep between graphs: the parameters GRPARM sets, the recording
// form of new graphs, display and automatic saving (type: graphics/graph_parameters.h; the
// graphics floor reaches it through the accessor installed at start-up).
struct GraphSettingsState;
extern GraphSettingsState graphSettings;
// The folders file names are resolved and searched in, the standard units, the workspace
// calendar, the run mode and the output switches (type: base/base_state.h; base reaches it
// through the accessor installed at start-up).
struct BaseState;
extern BaseState baseState;

// Whether the estimators' per-entry formulas take the formula kernel when they can. Tests
// turn it off to compare the two roads bit for bit, and count the runs that took the kernel.
struct FormulaRoadSettings {
  bool column = true;
  int64_t columnUses = 0;
};
extern FormulaRoadSettings formulaRoads;

// ---- Equation editing (interpreter thread) ----

class EQUATION;
// The equation MODIFY chose; VREPLACE and VADD work on it until the interpreter is reset.
extern InterpreterOwned<bool> equationModifying;
extern InterpreterOwned<EQUATION*> equationModified;

// ---- Instruction fields (interpreter thread) ----

// The CARDS substitution: on while the cards of one instruction come from a CARDS line, the
// card block in use, and the code of the last live CARDS line (permanent).
extern InterpreterOwned<bool> cardsActive;
extern InterpreterOwned<const int64_t*> cardsInUse;
extern InterpreterOwned<ECoding*> CardsCode;

// ---- Output copies (interpreter thread) ----

struct SafeWrite;
// CAPTURE's file: written beside its target like every output file, and put in place when
// closed; null while nothing is captured.
extern std::unique_ptr<SafeWrite> capture;

// ---- Linear systems and their forecast record (interpreter thread) ----

struct RANGEINFO;
struct SYSTEMINFO;
struct THEILINFO;
// The system SYSTEM .. END(SYSTEM) defines; the entries KALMAN's estimate covers (empty
// until ZEZOROTE or KALMAN sets it); THEIL's accumulator. Types in linear_system_state.h.
extern InterpreterOwned<SYSTEMINFO> systemInfo;
extern InterpreterOwned<RANGEINFO> KalmanRange;
extern InterpreterOwned<THEILINFO> TheilInfo;
// Forgets all three (the workspace they point into is being reset).
void LinearSystemStateReset();

}  // namespace zota
