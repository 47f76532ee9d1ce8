// The shared range, storage and result-variable rules of the transformation instructions.
#include "instructions/transforms/transform_support.h"

#include "base/file_folders.h"
#include "base/fmt.h"
#include "base/memory.h"
#include "base/messages.h"
#include "base/user_interface.h"
#include "estimators/panel/panel_groupings.h"
#include "estimators/panel/panel_statistics.h"
#include "estimators/work_arrays.h"
#include "language/frontend/handler_args.h"
#include "language/workspace/series.h"
#include "language/workspace/symbol_table.h"
#include "reports/result_variables.h"

namespace zota {

// Reads the two slots and leaves the defaults to the overload below, so both forms follow the same
// rules.
RANGE MakingRange(long first) {
  const ParamEntries entries = ParamRange(first);
  return MakingRange(entries.start, entries.end);
}

RANGE MakingRange(int64_t start, int64_t end) {
  RANGE range(start, end);
  if (range.start == kEntryNotGiven) {
    range.start = Held(GlobalSMPL).start != kEntryNotGiven ? Held(GlobalSMPL).start : 1;
  }
  if (range.end == kEntryNotGiven) {
    range.end = Held(GlobalSMPL).end != kEntryNotGiven ? Held(GlobalSMPL).end : int64_t(StandardEnd);
    if (range.end == kEntryNotGiven) error(msg::kRangeHasNoEnd);
  }
  // Only the first range made while no default length is set fixes it: an end of 120 then serves
  // later instructions that give no end and find none in the workspace sample.
  if (StandardEnd == kEntryNotGiven) StandardEnd = range.end;
  return range;
}

RANGE ReadingRange(SERIES* source, long first, int64_t* sampleFormula) {
  const ParamEntries entries = ParamRange(first);
  RANGE range(entries.start, entries.end);
  range.open = 1;
  range.RefineFromSeriesLag(source, 0);
  // The mask needs two known ends in the right order. A range that fails this test gets no mask
  // and is left to Validate.
  if (!range.IsEmpty() && range.start != kEntryNotGiven && range.end != kEntryNotGiven &&
      range.end >= range.start) {
    range.SMPLSetFromFRML(sampleFormula);
  }
  range.Validate();
  return range;
}

double* PrepareWriting(SERIES* series, int64_t start, int64_t end) {
  if (series == nullptr || series == SeriesNotGiven()) return nullptr;
  RANGEINFO range;
  range.start = start;
  range.end = end;
  SERIES::WriteCheck(series, range);
  // Read after WriteCheck, which may have moved the storage. The cast ignores the element type, so
  // a caller must check that the series is real before storing doubles through it.
  return reinterpret_cast<double*>(series->Data());
}

double* PrepareReading(SERIES* series, const RANGEINFO& range) {
  SERIES::ExtendRange(series, range, "Using");
  return reinterpret_cast<double*>(series->Data());
}

double* ScratchValues(int64_t count) {
  // At least one value is requested even for an empty range, so a null result can only mean that
  // memory ran out.
  const uint64_t n = uint64_t(count > 0 ? count : 1);
  auto* values = static_cast<double*>(EMemoryManager::AllocTemp(n, sizeof(double)));
  if (values == nullptr) error(msg::kNoMemory, double(n) * double(sizeof(double)));
  return values;
}

double* PanelValuesWithMeans(SERIES* series, PANELINFO* info, const RANGE& range) {
  const long cells = info->N + info->T + 1;
  // The three arrays must exist before PanelComputeMeans is called, as it receives them through
  // info.
  info->means = TempDoubles(cells);
  info->counts = TempDoubles(cells);
  info->fingerprints = TempDoubles(cells);
  double* source = PrepareReading(series, range);
  // Sized to end + 1 so that y is indexed by entry: a range 5..8 takes 9 doubles, and the loop
  // fills only 5 to 8.
  double* y = TempDoubles(long(range.end + 1));
  for (int64_t e = range.start; e <= range.end; ++e) y[e] = source[e];
  PanelComputeMeans(y, info, range, FALSE);
  return y;
}

void SetReserved(const char* name, double value) {
  // The name is looked up first, so an undefined one is reported here and never reaches
  // SetResultNumber.
  if (hashGlobal == nullptr || hashGlobal->Find(name) == nullptr) {
    char text[64];
    fmtStringN(text, sizeof text, "Program Error - %s not Defined", name);
    // Nobody watches for alerts in a batch run: the listing is where the user looks.
    if (Interactive() == 0) {
      fmtOutput("%s\n", text);
    } else {
      ShowAlert(text);
    }
    return;
  }
  SetResultNumber(name, value);
}

}  // namespace zota
