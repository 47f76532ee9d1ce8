// Completing an instruction's range from the series it uses, masking entries where they
// have no value or an SMPL formula rejects them, and the final check that entries remain.
#include "language/workspace/range.h"

#include <algorithm>
#include <cstring>

#include "base/dateinfo.h"
#include "base/memory.h"
#include "base/messages.h"
#include "language/workspace/series.h"
#include "language/workspace/series_generate.h"
#include "language/types/type_table.h"

namespace zota {

namespace {

// Entries per individual when the workspace calendar is a panel, else 0.
int64_t PanelBlock() {
  return BaseDate().panelForm == kPanelIndividuals && BaseDate().block > 0 ? BaseDate().block : 0;
}

// Position of entry t within its individual.
int64_t PanelPosition(int64_t t, int64_t block) {
  const int64_t p = (t - 1) % block;
  return p < 0 ? p + block : p;
}

// TRUE when entries first..last lie in one individual.
bool SameIndividual(int64_t first, int64_t last, int64_t block) {
  const int64_t reach = PanelPosition(first, block) + (last - first);
  return reach >= 0 && reach < block;
}

// TRUE when the series holds a value at element i (a number that is not missing).
bool HasValue(const SERIES* series, int64_t i) {
  if (series->Data() == nullptr || i < series->storageStart || i > series->storageEnd) return false;
  if (series->elementType != kTypeReal && series->elementType != kTypeComplex) return true;
  return !IsMissing(*reinterpret_cast<const double*>(series->Data() + i * series->elementSize));
}

// The value of an end not given, from the workspace sample or the series' defined range.
int64_t DefaultBound(int64_t sampleBound, const SERIES* series, int64_t definedBound, long lag,
                   int16_t* defaulted) {
  if (HaveGlobalSMPL && sampleBound != kEntryNotGiven) return sampleBound;
  if (series->Data() != nullptr) {
    *defaulted = 1;
    return definedBound + lag;
  }
  return kEntryEmpty;
}

// Masks out entries first..last, making the mask on the first entry dropped.
void DropStretch(RANGE& range, int64_t first, int64_t last) {
  if (first > last) return;
  if (range.smpl == nullptr) SampleMaskCreate(range);
  std::fill(range.smpl + first, range.smpl + last + 1, int16_t(0));
}

// Entries per stretch of the scan for missing values.
constexpr int64_t kScanStretch = 512;

// TRUE when one of n values is an infinity or not a number, which every missing value is.
// Branch-free on the bits, in steps plain vector instructions have, so the compiler runs
// it on several values at once: one added to an exponent of all ones carries into the top
// bit, and only then.
bool AnyNotFinite(const double* values, int64_t n) {
  constexpr uint64_t kExponent = 0x7FF0000000000000ULL;
  constexpr uint64_t kExponentOne = 0x0010000000000000ULL;
  uint64_t found = 0;
  for (int64_t r = 0; r < n; ++r) {
    uint64_t bits;
    std::memcpy(&bits, values + r, sizeof bits);
    found |= (bits & kExponent) + kExponentOne;
  }
  return (found >> 63) != 0;
}

// Masks out the entries t of first..last whose element t - lag is missing, which the
// caller has checked lies in the series' storage. A real series is scanned a stretch at a
// time and only a stretch holding a value that is not finite is looked at entry by entry.
// A complex series is judged by its real part; series of other types always have values.
void DropMissing(RANGE& range, const SERIES* series, int64_t first, int64_t last, long lag) {
  if (series->elementType == kTypeReal) {
    const double* values = reinterpret_cast<const double*>(series->Data()) - lag;
    for (int64_t t = first; t <= last; t += kScanStretch) {
      const int64_t n = std::min(kScanStretch, last - t + 1);
      if (!AnyNotFinite(values + t, n)) continue;
      for (int64_t r = 0; r < n; ++r) {
        if (IsMissing(values[t + r])) DropStretch(range, t + r, t + r);
      }
    }
  } else if (series->elementType == kTypeComplex) {
    for (int64_t t = first; t <= last; ++t) {
      if (!HasValue(series, t - lag)) DropStretch(range, t, t);
    }
  }
}

// On a panel, masks out the entries whose element at the lag belongs to another individual.
void DropOutsideIndividual(RANGE& range, int64_t block, long lag) {
  int64_t position = PanelPosition(range.start, block);
  for (int64_t t = range.start; t <= range.end; ++t) {
    const int64_t p = position - lag;
    if (p < 0 || p >= block) DropStretch(range, t, t);
    if (++position == block) position = 0;
  }
}

}  // namespace

void GlobalSMPLDefaults() {
  GlobalSMPL = WorkspaceSampleDefaults();
  HaveGlobalSMPL = 0;
}

void StandardEndSet(int64_t end) {
  StandardEnd = end;
  HaveGlobalSMPL = 0;
  Held(GlobalSMPL).start = 1;
  Held(GlobalSMPL).end = end;
  if (Held(GlobalSMPL).smplList != nullptr) EMemoryManager::FreePerm(Held(GlobalSMPL).smplList);
  Held(GlobalSMPL).smplList = nullptr;
}

int16_t* SampleMaskCreate(RANGEINFO& range) {
  const int64_t n = range.end + 1 - range.start;
  if (n < 1) error(msg::kRangeNotUsable, range.start, range.end);
  int16_t* flags = static_cast<int16_t*>(EMemoryManager::AllocTemp(uint64_t(n), sizeof(int16_t)));
  if (flags == nullptr) error(msg::kNoMemory, double(n) * double(sizeof(int16_t)));
  std::fill(flags, flags + n, int16_t(1));
  // Addressed by entry: flag t belongs to entry t.
  range.smpl = reinterpret_cast<int16_t*>(reinterpret_cast<uintptr_t>(flags) -
                                          uint64_t(range.start) * sizeof(int16_t));
  return range.smpl;
}

void RANGE::RefineFromSeriesLag(SERIES* series, long lag) {
  if (series == nullptr || series == SeriesNotGiven()) error(msg::kSeriesDoesNotExist);
  if (series->computed) return;
  if (open) {
    startDefaulted = endDefaulted = 0;
    if (start == kEntryNotGiven) {
      start = DefaultBound(Held(GlobalSMPL).start, series, series->definedStart, lag, &startDefaulted);
      if (start == kEntryEmpty) end = kEntryEmpty;
    }
    if (end == kEntryNotGiven && !IsEmpty()) {
      end = DefaultBound(Held(GlobalSMPL).end, series, series->definedEnd, lag, &endDefaulted);
      if (end == kEntryEmpty) start = kEntryEmpty;
    }
    open = IsEmpty() ? 1 : 0;
  }
  if (series->Data() == nullptr) {
    MakeEmpty();
    return;
  }
  const int64_t block = PanelBlock();
  if (startDefaulted && !IsEmpty()) {
    start = std::max<int64_t>(start, series->definedStart + lag);
    if (block == 0 || SameIndividual(start, end, block)) {
      while (start <= end && !HasValue(series, start - lag)) ++start;
    }
  }
  if (endDefaulted && !IsEmpty()) {
    end = std::min<int64_t>(end, series->definedEnd + lag);
    if (block != 0 && !SameIndividual(start, end, block)) return;
    while (end >= start && !HasValue(series, end - lag)) --end;
  }
  if (start > end) MakeEmpty();
}

void RANGE::SMPLRefineFromSeriesLag(SERIES* series, long lag) {
  if (series == nullptr || series == SeriesNotGiven()) error(msg::kSeriesDoesNotExist);
  if (series->computed || IsEmpty() || end < start) return;
  // Entries whose element t - lag lies in both the defined range and the storage; all
  // others have no value.
  int64_t first = end + 1;
  int64_t last = end;
  if (series->Data() != nullptr) {
    first = std::max({start, series->definedStart + lag, series->storageStart + lag});
    last = std::min({end, series->definedEnd + lag, series->storageEnd + lag});
  }
  if (first > last) {
    DropStretch(*this, start, end);
  } else {
    DropStretch(*this, start, first - 1);
    DropStretch(*this, last + 1, end);
    DropMissing(*this, series, first, last, lag);
  }
  const int64_t block = PanelBlock();
  if (block != 0 && lag != 0) DropOutsideIndividual(*this, block, lag);
}

void RANGE::SMPLSetFromFRML(int64_t* code) {
  if (code != nullptr && FormulaPrepare(code)) {
    EvalTimeScope keep;
    double value;
    if (FormulaValueAt(code, start, &value) != 0) {
      SampleMaskCreate(*this);
      for (int64_t t = start; t <= end; ++t) {
        const ETYPECODE type = FormulaValueAt(code, t, &value);
        smpl[t] = type != 0 && !IsMissing(value) && value != 0.0 ? 1 : 0;
      }
      return;
    }
  }
  if (Held(GlobalSMPL).smplList != nullptr) {
    SMPLExpand(Held(GlobalSMPL).smplList);
  } else {
    smpl = nullptr;
  }
}

void RANGE::Validate() {
  startDefaulted = start == kEntryNotGiven ? 1 : 0;
  endDefaulted = end == kEntryNotGiven ? 1 : 0;
  open = 0;
  if (start == kEntryNotGiven) start = Held(GlobalSMPL).start != kEntryNotGiven ? Held(GlobalSMPL).start : 1;
  if (end == kEntryNotGiven) {
    end = Held(GlobalSMPL).end != kEntryNotGiven ? Held(GlobalSMPL).end : StandardEnd;
    if (end == kEntryNotGiven) error(msg::kRangeHasNoEnd);
  }
  if (StandardEnd == kEntryNotGiven) StandardEnd = end;
  if (!IsEmpty() && end >= start) {
    if (smpl == nullptr) return;
    int64_t inSample = 0;
    for (int64_t t = start; t <= end; ++t) inSample += smpl[t] != 0;
    if (inSample > 0) return;
    error(msg::kNoUsableEntries);
  }
  if (!IsEmpty() && !startDefaulted && !endDefaulted) error(msg::kRangeNotUsable, start, end);
  error(msg::kNoUsableEntries);
}

}  // namespace zota
