// The interpreter thread's globals and, in debug builds, the check of who touches them.
#include "language/code/interpreter_state.h"
#include "language/code/workspace_generation.h"
#include "base/base_state.h"
#include "graphics/graph_parameters.h"
#include "graphics/graph_ranges.h"
#include "language/code/cross_moment_record.h"
#include "language/code/display_record.h"
#include "language/code/linear_system_state.h"
#include "language/code/range_record.h"
#include "numerics/optimisers/optimiser_record.h"
#include "numerics/random/stream.h"
#include "platform/safe_write.h"
#include "reports/regression_info.h"
#include "reports/regression_report.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace zota {

// The source stack.
InterpreterOwned<int16_t> ExecMode{kModeStandard};
InterpreterOwned<int64_t*> ExecuteBase{nullptr};
InterpreterOwned<int64_t*> ExecuteCode{nullptr};
InterpreterOwned<int64_t*> ExecuteData{nullptr};
InterpreterOwned<void*> sourceCurrentOptions{nullptr};
InterpreterOwned<void*> sourceCurrentParams{nullptr};
InterpreterOwned<int16_t> sourceQuitting{FALSE};
InterpreterOwned<EExecute*> execmode{nullptr};
// No initialiser is needed in either build: the debug wrapper value-initialises its array, and in
// release builds static storage starts zeroed.
InterpreterOwned<int16_t[kCharQueueSize]> charQueue;
InterpreterOwned<int> queuePtr{0};
InterpreterOwned<TextSource*> SourceStackState::isource{nullptr};
InterpreterOwned<int16_t> SourceStackState::GlobalEcho{1};

// The instruction.
InterpreterOwned<int16_t> InstrCode{0};
// Since InstrCode is the row plus one, row -1 pairs with code 0: no instruction has been looked up
// yet.
InterpreterOwned<int16_t> InstrPos{-1};
// Starts as an empty word; the terminating NUL leaves room for at most seven characters.
InterpreterOwned<char[8]> InstructionCode;
InterpreterOwned<PARMSLOT*> CurrentParms{nullptr};
InterpreterOwned<long> numberParms{0};
InterpreterOwned<OPTIONSLOT*> CurrentOptions{nullptr};
InterpreterOwned<PARAMBLOCK*> CurrentParamBlock{nullptr};
InterpreterOwned<const int64_t*> WorkingTemplate{nullptr};
InterpreterOwned<int64_t> WorkingSelect{0};
InterpreterOwned<int64_t*> ListIndex{nullptr};
InterpreterOwned<int64_t*> ListValues{nullptr};
InterpreterOwned<long> ListLength{0};

// The parser.
InterpreterOwned<EParser*> parser{nullptr};
InterpreterOwned<int64_t*> RPNCode{nullptr};

// The workspace.
InterpreterOwned<EMemoryHandle*> realSeries{nullptr};
InterpreterOwned<EMemoryHandle*> complexSeries{nullptr};
InterpreterOwned<COMPLEX*> FrequencyMemory{nullptr};
InterpreterOwned<SERIES*> FrequencySeriesBlock{nullptr};
InterpreterOwned<int64_t> FrequencySeriesCount{0};
InterpreterOwned<int64_t> CStandardEnd{0};
InterpreterOwned<SERIES*> CONSTANTSeries{nullptr};
InterpreterOwned<SERIES*> movingAverage{nullptr};
InterpreterOwned<SERIES*> resSeries{nullptr};
InterpreterOwned<SERIES*> GARCHVariance{nullptr};
InterpreterOwned<SERIES*> droppedSeries{nullptr};
InterpreterOwned<int64_t> evaltime{0};
InterpreterOwned<int16_t> SeriesTFunction{0};
InterpreterOwned<SERIES**> WalkInfo{nullptr};
// Starts in the finished state, so no slots count as left until a walk has been set up.
InterpreterOwned<int64_t> WalkCount{-1};
InterpreterOwned<int16_t> HaveGlobalSMPL{0};
// The two default ends mark absence differently: kEntryNotGiven here, 0 in CStandardEnd. A test
// for one does not serve for the other.
InterpreterOwned<int64_t> StandardEnd{kEntryNotGiven};
InterpreterOwned<int16_t> showGlobalVars{0};

// The evaluators.
DERIVESTACK deriveStack;
// Points into deriveStack.rows and so must follow its depth: with width 3 and depth 2 the top row
// is at rows + 6. Null here matches the empty stack's depth of -1.
InterpreterOwned<double*> dStack{nullptr};

// Records whose types lower floors declare.
InterpreterOwned<VARLAG*> InstrumentTable{nullptr};
InterpreterOwned<int64_t> NumberInstruments{0};
// These starting bounds are not in force, because HaveGlobalSMPL starts at 0; the two have to be
// changed together.
InterpreterOwned<RANGE> GlobalSMPL{WorkspaceSampleDefaults()};
InterpreterOwned<NONLINSETTINGS> baseNonlin;
InterpreterOwned<X11SETTINGS> x11Settings;
InterpreterOwned<SAVEDREGRESSION> savedRegression;
InterpreterOwned<RandomState> randomState;
InterpreterOwned<int16_t> OutputRegression{1};
InterpreterOwned<int64_t> symtest1{40};
InterpreterOwned<int64_t> symtest2{40};

namespace {

// The lower floors reach these through accessors installed before main runs, so that no
// draw and no report precedes them.
RandomState& InterpreterRandomState() { return randomState; }
// Converting the wrapper to a plain reference runs the debug thread check once per accessor call.
// Later uses of a reference the caller has kept are not checked.
SAVEDREGRESSION& InterpreterSavedRegression() { return savedRegression; }
int16_t InterpreterOutputRegression() { return OutputRegression; }
// This record and baseState are plain globals, so these two accessors make no thread check. Both
// are defined further down, which is harmless here because only the address is taken.
GraphSettingsState& InterpreterGraphSettings() { return graphSettings; }
BaseState& InterpreterBaseState() { return baseState; }
// The lambda runs as this variable's initialiser, which is what makes the installation happen at
// start-up; the bool exists only to carry it. Functions are installed rather than values, so each
// call sees the current state.
[[maybe_unused]] const bool lowerFloorStateInstalled = [] {
  InstallBaseState(InterpreterBaseState);
  InstallGraphSettings(InterpreterGraphSettings);
  InstallRandomState(InterpreterRandomState);
  InstallOutputRegression(InterpreterOutputRegression);
  InstallSavedRegression(InterpreterSavedRegression);
  return true;
}();

}  // namespace

// The control loop, compiler and executor.
InterpreterOwned<LOGICAL> quitting{FALSE};
InterpreterOwned<int16_t> execSuspendedLevel{0};
InterpreterOwned<int16_t> hadError{0};
InterpreterOwned<CompilerStatus*> compiler{nullptr};
InterpreterOwned<int16_t> compileDebug{0};
InterpreterOwned<int64_t> DOFORPass{0};
InterpreterOwned<int16_t> ExecDebugPrint{0};
InterpreterOwned<double> ExecDebugCPUTime{0.0};
InterpreterOwned<LOGICAL> ProceduresArentLoaded{TRUE};
InterpreterOwned<int64_t> workspaceGeneration{0};

// Linear systems and their forecast record.
InterpreterOwned<SYSTEMINFO> systemInfo;
InterpreterOwned<RANGEINFO> KalmanRange;
InterpreterOwned<THEILINFO> TheilInfo;

// Assigning freshly built records puts back the start-up state, whatever fields the types have. In
// debug builds each assignment checks the thread, so a reset must come from the owner while a
// scope is open.
void LinearSystemStateReset() {
  systemInfo = SYSTEMINFO{};
  KalmanRange = RANGEINFO{};
  TheilInfo = THEILINFO{};
}

#ifndef NDEBUG

namespace {

// The scope that owns the state now (0: none, any thread may touch it), the last scope
// number given, and the scope this thread holds.
std::atomic<uint32_t> owningScope{0};
std::atomic<uint32_t> lastScope{0};
// Stays 0 on a thread that has opened no scope, and 0 can never equal a live owner's number.
thread_local uint32_t heldScope = 0;

}  // namespace

// Compares the owner's number with the one this thread holds. With owner 7, the thread holding 7
// passes and a thread holding 0 stops the program. With owner 0 everyone passes, which lets static
// initialisers and set-up code run before the first scope. Relaxed order is enough because only
// the number is compared; it publishes no other data.
void InterpreterThreadCheck() {
  const uint32_t owner = owningScope.load(std::memory_order_relaxed);
  if (owner == 0 || owner == heldScope) return;
  std::fprintf(stderr, "zota: interpreter state touched from a thread that does not run the "
                       "interpreter\n");
  std::abort();
}

// Both numbers are saved before new ones are taken, which is what makes nesting work. If the outer
// scope is 1, the inner one saves 1 and 1, then sets both to 2.
InterpreterThreadScope::InterpreterThreadScope()
    : savedOwner_(owningScope.load(std::memory_order_relaxed)), savedOwn_(heldScope) {
  uint32_t scope = lastScope.fetch_add(1, std::memory_order_relaxed) + 1;
  // After 4294967295 the counter wraps to 0, which would mean that nobody owns the state, so that
  // number is skipped and 1 is taken.
  if (scope == 0) scope = lastScope.fetch_add(1, std::memory_order_relaxed) + 1;
  heldScope = scope;
  owningScope.store(scope, std::memory_order_relaxed);
}

// Puts back what the constructor saved, so scopes must end in reverse order of opening, and on the
// thread that opened them, since heldScope is per thread.
InterpreterThreadScope::~InterpreterThreadScope() {
  owningScope.store(savedOwner_, std::memory_order_relaxed);
  heldScope = savedOwn_;
}

#endif

// Held by the interpreter, read by other threads too.
EHashTable* hashGlobal = nullptr;
EHashTable* hashLocal = nullptr;
Dedit* CurrentDedit = nullptr;
int64_t* RegressorList = nullptr;
int64_t RegressorListLength = 0;
SPREADREPORT* sreport = nullptr;

// The block compiler.
InterpreterOwned<int64_t> echoLine{-1};
InterpreterOwned<const void*> echoSource{nullptr};

// Records kept between instructions.
CMOMENTINFO CMoment;
DISPLAY wdisplay;
namespace {
// Before the first graph: no change of colours, lines, fat bars, symbols, no series.
GRAPHINFO InitialGraphInfo() {
  GRAPHINFO info;
  info.mode = GENERALMODE{2};
  info.lineStyle = scale::kLine;
  info.barType = scale::kFat;
  info.scatterStyle = scale::kScatterDots;
  return info;
}
}  // namespace
// Filled by a function call during static initialisation, so initialisers in other source files
// must not rely on its contents.
GRAPHINFO GraphInfo = InitialGraphInfo();
RANGE GraphRange;
SetRoadSettings setRoad;
GraphSettingsState graphSettings;
BaseState baseState;

// Equation editing.
InterpreterOwned<bool> equationModifying{false};
InterpreterOwned<EQUATION*> equationModified{nullptr};
FormulaRoadSettings formulaRoads;

// Instruction fields.
InterpreterOwned<bool> cardsActive{false};
InterpreterOwned<const int64_t*> cardsInUse{nullptr};
InterpreterOwned<ECoding*> CardsCode{nullptr};

// Output copies.
std::unique_ptr<SafeWrite> capture;

// Interpreter thread, not checked on touch.
int64_t* passVariable = nullptr;
std::vector<std::pair<std::string, std::string>> impliedFiles;
std::string ProcedureLibrary;
int16_t ZOTAEnvironment = 135;
FILE* memoryLog = nullptr;
// This vector and the two after it hold bare pointers: removing an element or clearing the vector
// frees none of the objects.
std::vector<const ECoding*> runningFunctions;
std::vector<ECoding*> replacedFunctions;
std::vector<DoForList*> liveDoForLists;

}  // namespace zota
