// SAMPLE copies every k-th observation, or the observations a sample admits, into
// consecutive entries; ORDER sorts series by a key, or writes the key's ranks or its
// sorting index. Both read their sources from copies, so a series may be its own target.
#include "instructions/transforms/sample_order.h"

#include <cstring>

#include "base/memory.h"
#include "base/messages.h"
#include "instructions/transforms/transform_support.h"
#include "language/code/interpreter_state.h"
#include "language/frontend/handler_args.h"
#include "language/frontend/tolist.h"
#include "language/tables/option_slots.h"
#include "language/types/type_table.h"
#include "language/workspace/series.h"
#include "numerics/statistics/rank.h"

namespace zota {

namespace {

// Stores a whole number in a real or an integer series whose storage covers the entry.
void StoreNumber(SERIES* series, int64_t t, double value) {
  if (series->elementType == kTypeInteger) {
    reinterpret_cast<int64_t*>(series->Data())[t] = int64_t(value);
  } else {
    reinterpret_cast<double*>(series->Data())[t] = value;
  }
}

}  // namespace

void SampleInstruction() {
  SERIES* source = ParamSeries(1);
  if (source == nullptr) ArgumentMissing("SAMPLE", "series");
  RANGE range = ReadingRange(source, 2, OptionObject<int64_t>(kSampleOptSmp));
  const int64_t step = OptionInteger(kSampleOptInt) < 2 ? 1 : OptionInteger(kSampleOptInt);
  const int64_t first = ParamGiven(5) ? ParamInteger(5, range.start) : range.start;
  const int64_t last = first + (range.end - range.start) / step;
  SERIES* target = ParamSeries(4);
  if (target == nullptr) target = source;
  const double* from = PrepareReading(source, range);
  double* copy = ScratchValues(range.Count());
  std::memcpy(copy, from + range.start, size_t(range.Count()) * sizeof(double));
  double* to = PrepareWriting(target, first, last);
  if (to == nullptr) ArgumentMissing("SAMPLE", "series");
  int64_t written = 0;
  for (int64_t t = range.start; t <= range.end; t += step) {
    if (!range.InSample(t)) continue;
    to[first + written++] = copy[t - range.start];
  }
  SetReserved("%NOBS", double(written));
}

void OrderInstruction() {
  SERIES* key = ParamSeries(1);
  if (key == nullptr) ArgumentMissing("ORDER", "series");
  RANGE range = ReadingRange(key, 2, OptionObject<int64_t>(kOrderOptSmp));
  double* x = PrepareReading(key, range);
  long inSample = 0, valid = 0;
  double** slot = DataRank(x, range, OptionInteger(kOrderOptDec) == 0, &inSample, &valid);
  const int64_t n = range.Count();
  // Entry numbers in sorted order, taken before any storage can move.
  auto* order = static_cast<int64_t*>(EMemoryManager::AllocTemp(uint64_t(n), sizeof(int64_t)));
  if (order == nullptr) error(msg::kNoMemory, double(n) * double(sizeof(int64_t)));
  for (int64_t i = 0; i < n; ++i) order[i] = slot[i] - x;
  // The keys in sorted order, kept apart: the rank series may be the key itself.
  double* sorted = ScratchValues(n);
  for (int64_t i = 0; i < n; ++i) sorted[i] = *slot[i];
  SetReserved("%NOBS", double(inSample));

  SERIES* ranks = OptionObject<SERIES>(kOrderOptRan);
  SERIES* index = OptionObject<SERIES>(kOrderOptInd);
  if (ranks != nullptr) {
    double* r = PrepareWriting(ranks, range.start, range.end);
    if (r == nullptr) ArgumentMissing("ORDER", "RANK series");
    for (int64_t p = 0; p < n;) {
      if (p >= valid) {
        r[order[p++]] = missing;
        continue;
      }
      int64_t q = p;
      while (q + 1 < valid && sorted[q + 1] == sorted[p]) ++q;
      const double average = double(p + 1 + q + 1) / 2.0;
      for (int64_t i = p; i <= q; ++i) r[order[i]] = average;
      p = q + 1;
    }
  }
  if (index != nullptr) {
    if (PrepareWriting(index, range.start, range.end) == nullptr) {
      ArgumentMissing("ORDER", "INDEX series");
    }
    for (int64_t i = 0; i < inSample; ++i) StoreNumber(index, range.start + i, double(order[i]));
  }
  if (ranks != nullptr || index != nullptr) return;

  SERIES** list = nullptr;
  long count = 0;
  if (OptionInteger(kOrderOptAll) != 0) {
    count = SeriesExpandList(0, nullptr, &list);
  } else if (ParamCount() >= 4) {
    count = ParamSeriesFrom(4, ParamCount() - 3, &list);
  }
  // The series to reorder, the key first and each once; every one is extended before any
  // is reordered, so a refused extension leaves them all as they were.
  auto** targets = static_cast<SERIES**>(
      EMemoryManager::AllocTemp(uint64_t(count + 1), sizeof(SERIES*)));
  if (targets == nullptr) error(msg::kNoMemory, double(count + 1) * double(sizeof(SERIES*)));
  long m = 0;
  targets[m++] = key;
  for (long k = 0; k < count; ++k) {
    SERIES* series = list[k];
    if (series == nullptr || series == SeriesNotGiven() || series->computed ||
        series->elementType != kTypeReal) {
      continue;
    }
    bool seen = false;
    for (long j = 0; j < m && !seen; ++j) seen = targets[j] == series;
    if (!seen) targets[m++] = series;
  }
  for (long j = 0; j < m; ++j) {
    if (PrepareWriting(targets[j], range.start, range.end) == nullptr) {
      ArgumentMissing("ORDER", "series");
    }
  }
  double* copy = ScratchValues(n);
  for (long j = 0; j < m; ++j) {
    double* values = reinterpret_cast<double*>(targets[j]->Data());
    std::memcpy(copy, values + range.start, size_t(n) * sizeof(double));
    for (int64_t i = 0; i < n; ++i) values[range.start + i] = copy[order[i] - range.start];
  }
}

}  // namespace zota
