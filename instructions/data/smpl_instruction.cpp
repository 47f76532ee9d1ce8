// The SMPL and DEFAULT handlers.
#include "instructions/data/smpl_instruction.h"

#include <cstdint>

#include "base/memory.h"
#include "base/messages.h"
#include "instructions/regression/regressor_list.h"
#include "language/frontend/field_scan.h"
#include "language/frontend/handler_args.h"
#include "language/frontend/instruction_lookup.h"
#include "language/frontend/option_parse.h"
#include "language/frontend/source_stack.h"
#include "language/tables/option_slots.h"
#include "language/tables/option_table.h"
#include "language/workspace/range.h"
#include "language/workspace/series.h"

namespace zota {

namespace {

enum SmplOption { kOptionSeries = kSmplOptSeries, kOptionRegressors = kSmplOptRegressors };

// Regressor-list codes: a series number followed by its lags enclosed in these, a range of
// lags written with the range mark between two lags.
void NarrowToRegressors(RANGE& range) {
  int64_t n = 0;
  const VARLAG* table = RegressorCardTable(0, &n);
  range.open = 1;
  for (int64_t i = 0; i < n; ++i) range.RefineFromSeriesLag(table[i].series, long(table[i].lag));
  for (int64_t i = 0; i < n; ++i) range.SMPLRefineFromSeriesLag(table[i].series, long(table[i].lag));
}

void MaskFromFormula(RANGE& range) {
  if (range.start == kEntryNotGiven) range.start = Held(GlobalSMPL).start;
  if (range.end == kEntryNotGiven) {
    range.end = Held(GlobalSMPL).end != kEntryNotGiven ? Held(GlobalSMPL).end : StandardEnd;
    if (range.end == kEntryNotGiven) error(msg::kRangeHasNoEnd);
  }
  if (StandardEnd == kEntryNotGiven) StandardEnd = range.end;
  range.SMPLSetFromFRML(OptionObject<int64_t>(kOptionSeries));
}

}  // namespace

void SmplInstruction() {
  HaveGlobalSMPL = 0;
  Held(GlobalSMPL).start = 1;
  Held(GlobalSMPL).end = StandardEnd;
  EMemoryManager::FreePerm(Held(GlobalSMPL).smplList);
  Held(GlobalSMPL).smplList = nullptr;
  Held(GlobalSMPL).smpl = nullptr;
  const ParamEntries entries = ParamRange(1);
  RANGE range(entries.start, entries.end);
  const bool formula = OptionGiven(kOptionSeries);
  const bool regressors = OptionInteger(kOptionRegressors) == 1;
  if (range.start == kEntryNotGiven && range.end == kEntryNotGiven && !formula && !regressors) {
    return;  // SMPL alone clears the sample
  }
  if (regressors) {
    NarrowToRegressors(range);
  } else if (formula) {
    MaskFromFormula(range);
  }
  HaveGlobalSMPL = 1;
  if (StandardEnd == kEntryNotGiven) {
    // Without a default length, SMPL sets that length instead of a sample.
    StandardEnd = range.end;
    HaveGlobalSMPL = 0;
  }
  Held(GlobalSMPL).start = range.start;
  Held(GlobalSMPL).end = range.end;
  if (range.smpl != nullptr) Held(GlobalSMPL).smplList = range.SMPLCompress();
}

void DefaultsInstruction() {
  // DEFAULT reads the rest of its own line: a run of compiled code has no such line, and
  // reading one would swallow the next line of input.
  if (ExecMode == kModeExecute || EUnitSource::isource == nullptr) return;
  TextSource& source = *EUnitSource::isource;
  if (IsStatementEnd(source, SkipBlanksPeek(source))) return;
  const int16_t savedCode = InstrCode;
  const INSTRDATA row = InstructionSearch(source);
  OptionParseField(row.optionCount, &OptionData[row.optionIndex], kOptionsDefault, source);
  InstrCode = savedCode;
  InstrPos = int16_t(savedCode - 1);
}

}  // namespace zota
