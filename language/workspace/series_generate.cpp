// Formulas evaluated entry by entry: preparing a stored formula for evaluation on its own,
// the values it gives over a range, and the sample screen those values imply.
#include "language/workspace/series_generate.h"

#include <algorithm>
#include <cstring>

#include "base/fmt.h"
#include "base/memory.h"
#include "base/messages.h"
#include "language/workspace/range.h"
#include "language/workspace/series.h"
#include "language/code/interpreter_state.h"
#include "language/types/type_table.h"

namespace zota {

FormulaEvaluator formulaEvaluator = {nullptr, nullptr};

namespace {

// TRUE when the screen drops the value.
bool FailsScreen(double value, int16_t smplfix) {
  if (IsMissing(value)) return true;
  switch (smplfix) {
    case kSmplDropNegative:
      return value < 0.0;
    case kSmplDropNonPositive:
      return value <= 0.0;
    default:
      return false;
  }
}

}  // namespace

EvalTimeScope::EvalTimeScope() : saved_(evaltime) {}
EvalTimeScope::~EvalTimeScope() { evaltime = saved_; }

LOGICAL FormulaPrepare(int64_t* code) {
  code[kRpnMode] = kRpnModeTempLevel;
  code[kRpnFirstCell] = kOpNoOp;
  // The cell after the no-op pushing an empty local slot: the formula was a procedure
  // argument that the caller did not supply.
  const int64_t second = code[kRpnFirstCell + 1];
  if ((second & 0xFFFF) == kOpPushSlot && ExecuteData != nullptr) {
    const int64_t slot = code[kRpnFirstCell + 2];
    if (ExecuteData[slot + 2] == 0) return FALSE;
  }
  return TRUE;
}

ETYPECODE FormulaValueAt(int64_t* code, int64_t t, double* value) {
  // Compiled formulas exist only once the evaluator is installed.
  if (formulaEvaluator.evaluateRPN == nullptr) OurBad(__FILE__, __LINE__);
  evaltime = t;
  const ETYPECODE type = formulaEvaluator.evaluateRPN(code);
  *value = missing;
  if (type == 0) return 0;
  const EVALSTACKTYPE* result = formulaEvaluator.result();
  *value = type == kTypeInteger ? double(result->integer) : result->real;
  return type;
}

double* SeriesGenerateFromFRML(RANGEINFO* range, int64_t* code, int16_t smplfix) {
  if (code == nullptr || !FormulaPrepare(code)) return nullptr;
  EvalTimeScope keep;
  double value;
  if (FormulaValueAt(code, range->start, &value) == 0) return nullptr;
  // An empty range still gets a (one-element) array, so the result is never a stray address.
  const int64_t count = std::max<int64_t>(range->end - range->start + 1, 1);
  double* values = static_cast<double*>(EMemoryManager::AllocTemp(uint64_t(count), sizeof(double)));
  if (values == nullptr) error(msg::kNoMemory, double(count) * double(sizeof(double)));
  std::memset(values, 0, size_t(count) * sizeof(double));
  // Addressed by entry: element t is the value at entry t.
  double* byEntry = reinterpret_cast<double*>(reinterpret_cast<uintptr_t>(values) -
                                              uint64_t(range->start) * sizeof(double));
  for (int64_t t = range->start; t <= range->end; ++t) {
    FormulaValueAt(code, t, &value);
    byEntry[t] = value;
    if (smplfix == kSmplNoScreen || !FailsScreen(value, smplfix)) continue;
    if (range->smpl == nullptr) SampleMaskCreate(*range);
    range->smpl[t] = 0;
  }
  return byEntry;
}

void SeriesEntryDetail(void* entryAddress) {
  fmtOutput("Error was evaluating entry %ld\n", long(*static_cast<int64_t*>(entryAddress)));
}

}  // namespace zota
