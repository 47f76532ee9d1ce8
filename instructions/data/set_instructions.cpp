// The SET, CSET and GSET handlers.
#include "instructions/data/set_instructions.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "base/memory.h"
#include "base/messages.h"
#include "language/code/evalstack.h"
#include "language/code/interpreter_state.h"
#include "language/code/rpn_code.h"
#include "language/eval/evaluator.h"
#include "language/eval/formula_kernel.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/frontend/instruction_code.h"
#include "language/parser/expression_parser.h"
#include "language/workspace/range.h"
#include "language/workspace/series.h"
#include "language/workspace/series_generate.h"
#include "language/types/type_table.h"

namespace zota {

// SET and CSET run through one handler body and read the same slots.
static_assert(kSetOptScr == kCsetOptScr && kSetOptFir == kCsetOptFir && kSetOptSmp == kCsetOptSmp &&
              kSetOptSta == kCsetOptSta && kSetOptPan == kCsetOptPan);

namespace {

// Option slots of SET and CSET.

// Restores what SET owns while it runs, also when a formula's error abandons it.
class GenerateScope {
 public:
  explicit GenerateScope(int16_t panel) {
    SeriesTFunction = panel;
    PushDetail(SeriesEntryDetail, &entry_);
  }
  ~GenerateScope() {
    SeriesTFunction = 0;
    PopDetail();
  }
  GenerateScope(const GenerateScope&) = delete;
  GenerateScope& operator=(const GenerateScope&) = delete;
  // The entry being computed, shown by the error detail.
  int64_t& Entry() { return entry_; }

 private:
  EvalTimeScope keepTime_;
  int64_t entry_ = 0;
};

// The range of SET and GSET: defaults from the workspace sample and default length.
RANGE SeriesRange() {
  const ParamEntries entries = ParamRange(2);
  RANGE range(entries.start, entries.end);
  if (range.start == kEntryNotGiven) {
    range.start = Held(GlobalSMPL).start != kEntryNotGiven ? Held(GlobalSMPL).start : 1;
  }
  if (range.end == kEntryNotGiven) {
    range.end = Held(GlobalSMPL).end != kEntryNotGiven ? Held(GlobalSMPL).end : int64_t(StandardEnd);
    if (range.end == kEntryNotGiven) error(msg::kRangeHasNoEnd);
  }
  if (StandardEnd == kEntryNotGiven) StandardEnd = range.end;
  return range;
}

// The range of CSET: 1 to the default length; the workspace sample plays no part.
RANGE ComplexRange() {
  const ParamEntries entries = ParamRange(2);
  RANGE range(entries.start, entries.end);
  if (range.start == kEntryNotGiven) range.start = 1;
  if (range.end == kEntryNotGiven) range.end = StandardEnd;
  if (range.end == kEntryNotGiven) error(msg::kRangeHasNoEnd);
  if (StandardEnd == kEntryNotGiven) StandardEnd = range.end;
  return range;
}

// Extends the series over the range and widens its defined span.
void PrepareTarget(SERIES* series, const RANGE& range, const char* instruction) {
  if (series == nullptr || series == SeriesNotGiven()) ArgumentMissing(instruction, "series");
  if (range.end < range.start) return;
  SERIES::ExtendRange(series, range, "Writing");
  if (series->Data() == nullptr) ArgumentMissing(instruction, "series");
  series->definedStart =
      series->definedStart == 0 ? range.start : std::min(series->definedStart, range.start);
  series->definedEnd =
      series->definedEnd == 0 ? range.end : std::max(series->definedEnd, range.end);
}

void RunStartUp(int64_t* code, int64_t start) {
  if (code == nullptr || !FormulaPrepare(code)) return;
  evaltime = start;
  formulaEvaluator.evaluateRPN(code);
}

bool InSample(const RANGE& range, int64_t t) {
  return range.smpl == nullptr || range.smpl[t] != 0;
}

// The value of an element type at entry t: real or complex.
template <typename Value>
Value EvaluateAt(int64_t* code, int64_t t);

template <>
double EvaluateAt<double>(int64_t* code, int64_t t) {
  double value;
  FormulaValueAt(code, t, &value);
  return value;
}

template <>
COMPLEX EvaluateAt<COMPLEX>(int64_t* code, int64_t t) {
  evaltime = t;
  const ETYPECODE type = formulaEvaluator.evaluateRPN(code);
  // An entry that yields nothing stores complex NA rather than the last value computed.
  if (type == 0) return COMPLEX{missing, missing};
  const EVALSTACKTYPE* result = formulaEvaluator.result();
  if (type == kTypeComplex) return result->complex;
  if (type == kTypeInteger) return COMPLEX{double(result->integer), 0.0};
  return COMPLEX{result->real, 0.0};
}

// A plain formula over the entries from..range.end, a stretch of in-sample entries at a
// time. FALSE, with nothing evaluated, where the formula needs the entry-by-entry road:
// one that is not plain, or one that reads the target at an earlier entry while SET writes
// the target itself (without SCRATCH each entry then depends on the value just written).
// A plain formula stores nothing and raises nothing (a draw refuses bad arguments before
// its first value), so leaving the out-of-sample entries alone and reading its variables
// once gives the entry road's values bit for bit; a draw takes the stream in entry order.
bool RunByColumn(int64_t* formula, const SERIES* series, bool scratch, const RANGE& range,
                 int64_t from, double* target) {
  if (!setRoad.column || range.end - from + 1 < setRoad.fewestEntries) return false;
  FORMULAKERNEL kernel;
  if (!kernel.Compile(formula, true)) return false;
  if (!scratch && kernel.ReadsEarlierEntries(series)) return false;
  for (int64_t t = from; t <= range.end;) {
    if (!InSample(range, t)) {
      ++t;
      continue;
    }
    int64_t last = t;
    while (last < range.end && InSample(range, last + 1)) ++last;
    kernel.Run(t, last, target);
    t = last + 1;
  }
  ++setRoad.columnRuns;
  return true;
}

template <typename Value>
void Generate(const char* instruction, const char* syntax, RANGE range) {
  SERIES* series = ParamSeries(1);
  if (series == nullptr) ArgumentMissing(instruction, "series");
  int64_t* formula = ParamObject<int64_t>(4);
  int64_t* first = OptionObject<int64_t>(kSetOptFir);
  if (first != nullptr && !FormulaPrepare(first)) first = nullptr;
  if (range.end < range.start) return;
  range.SMPLSetFromFRML(OptionObject<int64_t>(kSetOptSmp));
  PrepareTarget(series, range, instruction);
  auto* data = reinterpret_cast<Value*>(series->Data());
  const bool scratch = OptionInteger(kSetOptScr) != 0;
  Value* target = data;
  if (scratch) {
    const int64_t count = range.end - range.start + 1;
    auto* block = static_cast<Value*>(EMemoryManager::AllocTemp(uint64_t(count), sizeof(Value)));
    if (block == nullptr) error(msg::kNoMemory, double(count) * double(sizeof(Value)));
    std::memset(block, 0, size_t(count) * sizeof(Value));
    target = block - range.start;
  }
  {
    GenerateScope scope(int16_t(OptionInteger(kSetOptPan)));
    RunStartUp(OptionObject<int64_t>(kSetOptSta), range.start);
    int64_t from = range.start;
    if (first != nullptr) {
      scope.Entry() = range.start;
      target[range.start] = EvaluateAt<Value>(first, range.start);
      ++from;
    }
    if (formula == nullptr || !FormulaPrepare(formula)) error(msg::kIncompleteInstruction, syntax);
    bool done = false;
    if constexpr (std::is_same_v<Value, double>) {
      done = RunByColumn(formula, series, scratch, range, from, target);
    }
    for (int64_t t = from; !done && t <= range.end; ++t) {
      if (!InSample(range, t)) continue;
      scope.Entry() = t;
      target[t] = EvaluateAt<Value>(formula, t);
    }
  }
  if (scratch) {
    for (int64_t t = range.start; t <= range.end; ++t) {
      if (InSample(range, t)) data[t] = target[t];
    }
  }
}

// Option slots of GSET.

// The rest of GSET's line as a block storing a value of the series' element type: compiled
// now, or taken from the running code, whose compilation appended it after GSET's cell.
int64_t* GSetFormula(SERIES* series) {
  if (InstructionExecuting()) return TakeBlock();
  // While compiling only the parameter's type is known: a series type of that element.
  ETYPECODE element = series != nullptr ? series->elementType : 0;
  if (element == 0 && ParamType(1) != 0) element = ttypes->Row(ParamType(1)).element;
  if (element == 0) ArgumentMissing("GSET", "series");
  int64_t* block = CompileInstructionField(element, kParseStore, nullptr);
  if (InstructionCompiling()) {
    AppendBlock(block);
    return nullptr;
  }
  return block;
}

}  // namespace

void SetInstruction() {
  Generate<double>("SET", "SET series start end = expression(T)", SeriesRange());
}

void GSetInstruction() {
  SERIES* series = ParamSeries(1);
  int64_t* formula = GSetFormula(series);
  if (formula == nullptr) return;  // compiled for later runs
  if (series == nullptr) ArgumentMissing("GSET", "series");
  int64_t* destination = EvalDestinationCell(formula);
  if (destination == nullptr) OurBad(__FILE__, __LINE__);
  RANGE range = SeriesRange();
  if (range.end < range.start) return;
  range.SMPLSetFromFRML(OptionObject<int64_t>(kGsetOptSmp));
  PrepareTarget(series, range, "GSET");
  formula[kRpnMode] = kRpnModeTempLevel;
  // The target cell goes back to its empty form, so compiled code finds it on its next run.
  struct ClearTarget {
    int64_t* cell;
    ~ClearTarget() { *cell = 0; }
  } clear{destination};
  GenerateScope scope(int16_t(OptionInteger(kGsetOptPan)));
  RunStartUp(OptionObject<int64_t>(kGsetOptSta), range.start);
  for (int64_t t = range.start; t <= range.end; ++t) {
    if (!InSample(range, t)) continue;
    scope.Entry() = t;
    evaltime = t;
    void* element = series->Reference(long(t));
    if (element == nullptr) error(msg::kArrayUnusable);
    *destination = reinterpret_cast<intptr_t>(element);
    formulaEvaluator.evaluateRPN(formula);
  }
}

void CSetInstruction() {
  Generate<COMPLEX>("CSET", "CSET series start end = expression(T)", ComplexRange());
}

}  // namespace zota
