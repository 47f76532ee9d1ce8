// Sample of instructions over lists of series (see series_list_sample.h).
#include "instructions/systems/series_list_sample.h"

#include <cmath>

#include "base/memory.h"
#include "base/messages.h"
#include "language/frontend/handler_args.h"
#include "language/workspace/series.h"
#include "language/workspace/series_generate.h"

namespace zota {

namespace {

bool Inside(SERIES* s, int64_t i) {
  return s == nullptr || s->computed || (i >= s->storageStart && i <= s->storageEnd);
}

// The remap over the range; every value must address data of every series.
int64_t* ShuffleMap(SERIES* map, const RANGE& range, SERIES* const* series, long n) {
  if (map == nullptr) error(msg::kSeriesDoesNotExist);
  SERIES::ExtendRange(map, range, "Using");
  auto* out = static_cast<int64_t*>(
      EMemoryManager::AllocTemp(uint64_t(range.end + 1), sizeof(int64_t)));
  for (int64_t t = range.start; t <= range.end; ++t) {
    int64_t v = 0;
    if (map->elementType == 2) {
      const double d = reinterpret_cast<double*>(map->data)[t];
      if (IsMissing(d) || d != std::floor(d) || std::fabs(d) > 4e18)
        ArgumentOutOfRange("SHUFFLE entry", IsMissing(d) ? -1 : d, "an entry with data");
      v = int64_t(d);
    } else {
      v = reinterpret_cast<int64_t*>(map->data)[t];
    }
    bool ok = v >= range.start && v <= range.end;
    for (long i = 0; ok && i < n; ++i) ok = Inside(series[i], v);
    if (!ok) ArgumentOutOfRange("SHUFFLE entry", double(v), "an entry with data");
    out[t] = v;
  }
  return out;
}

}  // namespace

void SeriesListSample(RANGE* range, SERIES* const* series, long n, const LISTSAMPLESLOTS& slots) {
  range->open = (range->start == kEntryNotGiven || range->end == kEntryNotGiven) ? 1 : 0;
  for (long i = 0; i < n; ++i) range->RefineFromSeriesLag(series[i], 0);
  range->Validate();
  range->SMPLSetFromFRML(OptionObject<int64_t>(slots.smpl));
  for (long i = 0; i < n; ++i) range->SMPLRefineFromSeriesLag(series[i], 0);
  if (OptionGiven(slots.spread))
    range->spread =
        SeriesGenerateFromFRML(range, OptionObject<int64_t>(slots.spread), kSmplDropNonPositive);
  if (OptionGiven(slots.weights))
    range->weights =
        SeriesGenerateFromFRML(range, OptionObject<int64_t>(slots.weights), kSmplDropNegative);
  range->Validate();
  if (OptionGiven(slots.shuffle))
    range->map = ShuffleMap(OptionObject<SERIES>(slots.shuffle), *range, series, n);
}

double** SeriesListData(SERIES* const* series, long n) {
  auto** data = static_cast<double**>(
      EMemoryManager::AllocTemp(uint64_t(n > 0 ? n : 1), sizeof(double*)));
  for (long i = 0; i < n; ++i) {
    SERIES* s = series[i];
    if (s == nullptr) error(msg::kSeriesDoesNotExist);
    if (s->computed) {
      data[i] = nullptr;
      continue;
    }
    if (s->data == nullptr || s->elementType != 2) error(msg::kSeriesDoesNotExist);
    data[i] = reinterpret_cast<double*>(s->data);
  }
  return data;
}

}  // namespace zota
