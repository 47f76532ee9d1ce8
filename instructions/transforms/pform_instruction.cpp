// PFORM: panel layout from one series per individual or per period, from stacked data with
// identifier series, from blocks in the transposed order, or by repeating a series over a
// panel calendar. Entry u*n + j + 1 of the result holds individual u, period j. Inputs are
// read from copies, so the target may be one of them.
#include "instructions/transforms/pform_instruction.h"

#include <algorithm>
#include <cstring>

#include "base/dateinfo.h"
#include "base/memory.h"
#include "base/messages.h"
#include "estimators/panel/panel_groupings.h"
#include "instructions/transforms/transform_support.h"
#include "language/code/interpreter_state.h"
#include "language/frontend/handler_args.h"
#include "language/frontend/supp_cards.h"
#include "language/tables/option_slots.h"
#include "language/types/type_table.h"
#include "language/workspace/matrix.h"
#include "language/workspace/series.h"

namespace zota {

namespace {

// Rearranges input series into a panel target through one of four forms: Transpose, Repeat,
// Identifiers or SeriesList. PFormInstruction settles the entry range and picks the form. Snapshot
// copies what will be read before the target is prepared for writing, and the form then fills the
// target from those copies; this order must hold because the target may itself be an input. Cells
// that receive no value hold missing, and each form finishes by handing its panel dimensions to
// Report.
enum InputUnit { kUnitIndividual = 1, kUnitPeriod = 2 };

// The values of a series over start..end in scratch storage addressed by entry; missing
// outside the series' storage.
double* Snapshot(SERIES* series, int64_t start, int64_t end) {
  // Shifted back by start so that copy[t] takes the entry number itself; for 5..8, copy[5] is the
  // first value in the scratch block.
  double* copy = ScratchValues(end - start + 1) - start;
  const auto* x = reinterpret_cast<const double*>(series->Data());
  for (int64_t t = start; t <= end; ++t) {
    copy[t] = x != nullptr && t >= series->storageStart && t <= series->storageEnd ? x[t] : missing;
  }
  return copy;
}

// Fills 1..count of the target with missing values and defines it there.
double* FreshTarget(SERIES* target, int64_t count) {
  // A count of 0 still prepares entry 1, so the target ends as a single missing value rather than
  // an empty range.
  double* y = PrepareWriting(target, 1, std::max<int64_t>(count, 1));
  if (y == nullptr) ArgumentMissing("PFORM", "series");
  std::fill(y + 1, y + std::max<int64_t>(count, 1) + 1, missing);
  return y;
}

// Argument order is periods, then individuals; forms that swap the two roles must swap the
// arguments as well.
void Report(int64_t periods, int64_t individuals) {
  SetReserved("%NOBS", double(periods));
  SetReserved("%NGROUP", double(individuals));
}

// Entry p of block k moves to place k of run p, so individuals of length b become periods. Unlike
// the other forms, the result begins at the block boundary first, not at entry 1.
void Transpose(SERIES* target, const double* x, const RANGE& range) {
  const int64_t b = OptionInteger(kPformOptBlo);
  if (b < 1) ArgumentOutOfRange("BLOCK", double(b), ">0");
  // Rounds the start down to a block boundary, and blocks then rounds the end up. With b = 4 and
  // range 6..14, first is 5 and blocks is 3, so 5..16 is written; entry 11 (k = 1, p = 2) lands at
  // 5 + 2*3 + 1 = 12.
  const int64_t first = range.start - (range.start - 1) % b;
  const int64_t blocks = (range.end - first) / b + 1;
  double* y = PrepareWriting(target, first, first + b * blocks - 1);
  if (y == nullptr) ArgumentMissing("PFORM", "series");
  for (int64_t p = 0; p < b; ++p) {
    for (int64_t k = 0; k < blocks; ++k) {
      const int64_t from = first + k * b + p;
      y[first + p * blocks + k] = from >= range.start && from <= range.end ? x[from] : missing;
    }
  }
  Report(blocks, b);
}

void Repeat(SERIES* target, const double* x, const RANGE& range) {
  if (BaseDate().panelForm != kPanelIndividuals || BaseDate().block < 1) {
    error(msg::kRequires, "PFORM(REPEAT)", "panel-dated CALENDAR");
  }
  const int64_t periods = BaseDate().block;
  if (StandardEnd == kEntryNotGiven) error(msg::kRangeHasNoEnd);
  // Rounds up to whole individuals: an end of 10 with 4 periods gives 9/4 + 1 = 3 groups and 12
  // entries.
  const int64_t groups = (StandardEnd - 1) / periods + 1;
  double* y = FreshTarget(target, groups * periods);
  const bool byPeriod = OptionInteger(kPformOptInp) == kUnitPeriod;
  for (int64_t g = 0; g < groups; ++g) {
    for (int64_t j = 0; j < periods; ++j) {
      // By period, each individual receives the same run x[1], x[2], ...; otherwise individual g
      // has x[g + 1] in all its periods.
      const int64_t from = (byPeriod ? j : g) + 1;
      y[g * periods + j + 1] = from >= range.start && from <= range.end ? x[from] : missing;
    }
  }
  Report(periods, groups);
}

// Works in two passes: the first collects the distinct identifiers and sizes the panel, the second
// places the values. With one identifier series absent, the position in that dimension is the
// order of appearance within the other.
void Identifiers(SERIES* target, const double* x, const RANGE& range) {
  SERIES* individualSeries = OptionObject<SERIES>(kPformOptInd);
  SERIES* timeSeries = OptionObject<SERIES>(kPformOptTim);
  // Identifier series are copied too, since FreshTarget below overwrites the target and it may be
  // one of them.
  const double* ids = individualSeries != nullptr ? Snapshot(individualSeries, range.start, range.end)
                                                  : nullptr;
  const double* times = timeSeries != nullptr ? Snapshot(timeSeries, range.start, range.end)
                                              : nullptr;
  EMemoryHandle* individualTable = EMemoryHandle::Create(sizeof(GROUPRECORD), kTemporary);
  EMemoryHandle* timeTable = EMemoryHandle::Create(sizeof(GROUPRECORD), kTemporary);
  auto* individualIndex = new GROUPSEARCH(individualTable);
  auto* timeIndex = new GROUPSEARCH(timeTable);
  int64_t n = 1, groups = 1;
  const MATRIX* given = OptionObject<MATRIX>(kPformOptTin);
  if (given != nullptr) {
    if (given->data == nullptr) error(msg::kArrayNotDimensioned, given->name);
    const auto* values = static_cast<const double*>(given->data);
    // Seeding the table with the supplied times fixes the periods: the first pass then adds no
    // others, and a listed period without data keeps its missing cells.
    for (int64_t i = 0; i < given->count; ++i) timeIndex->AddValue(values[i]);
    n = given->count;
  }
  for (int64_t t = range.start; t <= range.end; ++t) {
    if (!range.InSample(t)) continue;
    // The returned value serves as the number of times this identifier has occurred, so the
    // maximum is the longest individual. Individuals with 3 and 2 entries give n = 3, and the
    // shorter one keeps a missing last cell.
    if (ids != nullptr) n = std::max<int64_t>(n, individualIndex->AddValue(ids[t]));
    if (times != nullptr && given == nullptr) {
      groups = std::max<int64_t>(groups, timeIndex->AddValue(times[t]));
    }
  }
  // A dimension that has identifiers takes its size from the table of distinct values, replacing
  // the maximum gathered above.
  if (ids != nullptr) groups = individualTable->count;
  if (times != nullptr) n = timeTable->count;
  groups = std::max<int64_t>(groups, 0);
  double* y = FreshTarget(target, groups * n);
  // Fresh searches for the lookups: a search's cache is only sound for its own adds.
  individualIndex = new GROUPSEARCH(individualTable);
  timeIndex = new GROUPSEARCH(timeTable);
  // The counters are indexed by individual when times are absent and by period when individuals
  // are absent, so the larger dimension covers both cases.
  const int64_t slots = std::max<int64_t>(std::max(groups, n), 1);
  auto* seen = static_cast<int64_t*>(EMemoryManager::AllocTemp(uint64_t(slots), sizeof(int64_t)));
  if (seen == nullptr) error(msg::kNoMemory, double(slots) * 8.0);
  std::fill(seen, seen + slots, 0);
  for (int64_t t = range.start; t <= range.end; ++t) {
    if (!range.InSample(t)) continue;
    const long u0 = ids != nullptr ? individualIndex->Lookup(ids[t]) : 0;
    const long j0 = times != nullptr ? timeIndex->Lookup(times[t]) : 0;
    // A negative lookup means the identifier is not in its table, for example a time not among the
    // supplied ones; the entry is dropped.
    if (u0 < 0 || j0 < 0) continue;
    int64_t u = u0, j = j0;
    if (times == nullptr) j = seen[u]++;
    if (ids == nullptr) u = seen[j]++;
    if (u >= groups || j >= n) continue;
    // When two entries share both individual and period, the later one overwrites the earlier.
    y[u * n + j + 1] = x[t];
  }
  Report(n, groups);
}

void SeriesList(SERIES* target, SERIES** inputs, long m, const RANGE& range) {
  const int64_t length = range.end - range.start + 1;
  // Copies first: the target may be one of the inputs.
  auto** copies = static_cast<double**>(EMemoryManager::AllocTemp(uint64_t(m), sizeof(double*)));
  for (long r = 0; r < m; ++r) copies[r] = Snapshot(inputs[r], range.start, range.end);
  double* y = FreshTarget(target, length * m);
  const bool byPeriod = OptionInteger(kPformOptInp) == kUnitPeriod;
  for (long r = 0; r < m; ++r) {
    RANGEINFO span;
    inputs[r]->GetInfo(nullptr, nullptr, nullptr, &span);
    if (span.start == kEntryEmpty) {
      warn(msg::kRangeForSeries, "Empty", inputs[r]->name);
      continue;
    }
    for (int64_t t = std::max(span.start, range.start); t <= std::min(span.end, range.end); ++t) {
      // With m = 3 and range 5..8, entry 6 of the second series (r = 1) goes to 1*3 + 1 + 1 = 5
      // when series are periods, and to 1*4 + 1 + 1 = 6 when they are individuals.
      const int64_t at = byPeriod ? (t - range.start) * m + r + 1 : r * length + (t - range.start) + 1;
      y[at] = copies[r][t];
    }
  }
  if (byPeriod) {
    Report(m, length);
  } else {
    Report(length, m);
  }
}

}  // namespace

void PFormInstruction() {
  SERIES* target = ParamSeries(1);
  if (target == nullptr) ArgumentMissing("PFORM", "series");
  long count = 0;
  auto** inputs = reinterpret_cast<SERIES**>(SuppCardList(kTypeSeriesReal, 0, &count, FALSE));
  const bool transpose = OptionInteger(kPformOptTra) != 0;
  const bool repeat = OptionInteger(kPformOptRep) != 0;
  const bool identifiers = OptionGiven(kPformOptInd) || OptionGiven(kPformOptTim);
  const bool single = transpose || repeat || identifiers;
  // The forms that restructure a single series refuse a longer list; only SeriesList combines
  // several.
  if (single && count != 1) error(msg::kWrongValueCount, 1, count);
  if (count < 1) {
    warn(msg::kNothingToDo);
    return;
  }

  const ParamEntries entries = ParamRange(2);
  RANGE range(entries.start, entries.end);
  // An end that was not given comes from the union of the inputs' defined ranges: 3..10 and 5..12
  // give 3..12. Empty series are passed over, and if all are empty the check below raises the
  // error.
  if (range.start == kEntryNotGiven || range.end == kEntryNotGiven) {
    int64_t first = kEntryEmpty, last = kEntryEmpty;
    for (long r = 0; r < count; ++r) {
      RANGEINFO span;
      inputs[r]->GetInfo(nullptr, nullptr, nullptr, &span);
      if (span.start == kEntryEmpty) continue;
      first = first == kEntryEmpty ? span.start : std::min<int64_t>(first, span.start);
      last = last == kEntryEmpty ? span.end : std::max<int64_t>(last, span.end);
    }
    if (range.start == kEntryNotGiven) range.start = first;
    if (range.end == kEntryNotGiven) range.end = last;
  }
  if (range.start == kEntryEmpty || range.end == kEntryEmpty || range.end < range.start ||
      range.start < 1) {
    error(msg::kRangeNotUsable, range.start, range.end);
  }
  // Among the four forms, Identifiers is the one that tests entries against this sample.
  range.SMPLSetFromFRML(OptionObject<int64_t>(kPformOptSmp));

  // If several options are given, transposing wins over repeating, and repeating over identifiers.
  if (transpose) {
    Transpose(target, Snapshot(inputs[0], range.start, range.end), range);
  } else if (repeat) {
    Repeat(target, Snapshot(inputs[0], range.start, range.end), range);
  } else if (identifiers) {
    Identifiers(target, Snapshot(inputs[0], range.start, range.end), range);
  } else {
    SeriesList(target, inputs, count, range);
  }
}

}  // namespace zota
