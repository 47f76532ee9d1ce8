// The INQUIRE handler.
#include "instructions/data/inquire_instruction.h"

#include <algorithm>
#include <cstdint>

#include "base/dateinfo.h"
#include "base/messages.h"
#include "language/code/interpreter_state.h"
#include "language/frontend/handler_args.h"
#include "language/workspace/matrix.h"
#include "language/workspace/range.h"
#include "language/workspace/series.h"
#include "language/types/type_table.h"
#include "reports/regression_info.h"

namespace zota {

namespace {

enum InquireOption {
  kOptSeries = 0,
  kOptMatrix = 1,
  kOptSample = 2,
  kOptSeasonal = 3,
  kOptEditedSeries = 4,
  kOptRegressors = 5,
  kOptLast = 6,
  kOptDummy = 7,
  kOptEquation = 8,
  kOptModel = 9,
};
constexpr int64_t kNoEntries = -32765;

// The storage of the series trimmed of missing values at both ends.
void TrimmedSpan(SERIES* series, RANGE& range) {
  range.start = range.end = kNoEntries;
  if (series == nullptr || series->data == nullptr || series->elementType != kTypeReal) return;
  const auto* values = reinterpret_cast<const double*>(series->data);
  int64_t first = series->storageStart, last = series->storageEnd;
  while (first <= last && IsMissing(values[first])) ++first;
  while (last >= first && IsMissing(values[last])) --last;
  if (first > last) return;
  range.start = first;
  range.end = last;
}

void FillDummy(SERIES* dummy, const RANGE& range) {
  if (range.start == kNoEntries || range.end < range.start) return;
  SERIES::ExtendRange(dummy, range, "Writing");
  dummy->definedStart =
      dummy->definedStart == 0 ? range.start : std::min(dummy->definedStart, range.start);
  dummy->definedEnd = dummy->definedEnd == 0 ? range.end : std::max(dummy->definedEnd, range.end);
  auto* values = reinterpret_cast<double*>(dummy->data);
  for (int64_t t = range.start; t <= range.end; ++t) {
    values[t] = range.smpl == nullptr || range.smpl[t] != 0 ? 1.0 : 0.0;
  }
}

// A paired value other than the not-given mark replaces the computed one. The pair's
// integer is held in the result word itself.
int64_t Result(long slot, int64_t computed) {
  if (slot <= ParamCount() && CurrentParms[slot].hasResult != 0) {
    const auto paired = int64_t(reinterpret_cast<intptr_t>(CurrentParms[slot].result));
    if (paired != kEntryNotGiven) computed = paired;
  }
  return computed == kNoEntries ? 0 : computed;
}

}  // namespace

void InquireInstruction() {
  RANGE range(kNoEntries, kNoEntries);
  bool fillDummy = false;
  SERIES* dummy = OptionObject<SERIES>(kOptDummy);
  if (dummy == SeriesNotGiven()) dummy = nullptr;
  SERIES* series = OptionObject<SERIES>(kOptSeries);
  if (series == SeriesNotGiven()) series = nullptr;
  if (series != nullptr) {
    TrimmedSpan(series, range);
    if (dummy != nullptr && range.start != kNoEntries) {
      range.SMPLSetFromFRML(nullptr);
      range.SMPLRefineFromSeriesLag(series, 0);
      fillDummy = true;
    }
  } else if (MATRIX* matrix = OptionObject<MATRIX>(kOptMatrix)) {
    long rows = 0, cols = 0;
    const bool hasData = matrix->Use(&rows, &cols) != nullptr;
    range.start = hasData ? rows : 0;
    range.end = hasData ? cols : 0;
  } else if (OptionInteger(kOptSample) != 0) {
    if (HaveGlobalSMPL) {
      range.start = GlobalSMPL.start;
      range.end = GlobalSMPL.end;
      if (range.end >= range.start) range.SMPLSetFromFRML(nullptr);
      fillDummy = dummy != nullptr;
    } else {
      range.start = range.end = kEntryNotGiven;
    }
  } else if (OptionInteger(kOptSeasonal) != 0) {
    range.start = baseDate.periods;
    range.end = 0;
  } else if (OptionGiven(kOptEditedSeries)) {
    error(msg::kNoDataFileEdited);
  } else if (OptionInteger(kOptRegressors) != 0) {
    error(msg::kNotAvailable, "INQUIRE(REGRESSORLIST)");
  } else if (OptionInteger(kOptLast) != 0) {
    const REGRESSIONINFO& last = REGRESSIONINFO::Saved;
    if (REGRESSIONINFO::HaveSaved && last.Range.start != kEntryNotGiven) {
      range.start = last.Range.start;
      range.end = last.Range.end;
      fillDummy = dummy != nullptr;
    } else {
      range.start = range.end = 0;
    }
  } else if (OptionGiven(kOptEquation)) {
    error(msg::kNotAvailable, "INQUIRE(EQUATION)");
  } else if (OptionGiven(kOptModel)) {
    error(msg::kNotAvailable, "INQUIRE(MODEL)");
  } else {
    error(msg::kRequires, "INQUIRE", "SERIES. If using a procedure, you may have incorrect syntax");
  }
  const int64_t first = Result(1, range.start);
  const int64_t last = Result(2, range.end);
  if (auto* out = ParamObject<int64_t>(1)) *out = first;
  if (auto* out = ParamObject<int64_t>(2)) *out = last;
  if (fillDummy) FillDummy(dummy, range);
}

}  // namespace zota
