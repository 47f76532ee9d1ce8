// Sample of instructions over lists of series (see series_list_sample.h).
#include "instructions/systems/series_list_sample.h"

#include "base/memory.h"
#include "base/messages.h"
#include "instructions/regression/regressor_list.h"
#include "language/frontend/handler_args.h"
#include "language/workspace/series.h"
#include "language/workspace/series_generate.h"

namespace zota {

// Narrows one range to what a list of series and the instruction's options allow, then hands out
// each series' data for use with that range's entries. The start and end are settled before the
// formulas run, since SeriesGenerateFromFRML works over the range it is given. The order of the
// steps therefore matters, and the caller's range is changed in place.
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
  if (OptionGiven(slots.shuffle)) {
    // Every mapped entry must address data of every series, read unlagged.
    auto* table = static_cast<VARLAG*>(
        EMemoryManager::AllocTemp(uint64_t(n > 0 ? n : 1), sizeof(VARLAG)));
    for (long i = 0; i < n; ++i) table[i] = VARLAG{series[i], 0};
    // The map comes last because it is built from the range as already narrowed by the SMPL,
    // spread and weight options.
    range->map = LaggedShuffleMap(OptionObject<SERIES>(slots.shuffle), *range, table, n);
  }
}

double** SeriesListData(SERIES* const* series, long n) {
  // An empty list still allocates one slot, so the request is never for zero elements.
  auto** data = static_cast<double**>(
      EMemoryManager::AllocTemp(uint64_t(n > 0 ? n : 1), sizeof(double*)));
  for (long i = 0; i < n; ++i) {
    SERIES* s = series[i];
    if (s == nullptr) error(msg::kSeriesDoesNotExist);
    // A computed series yields a null pointer instead of an error, so callers must test each entry
    // before reading through it.
    if (s->computed) {
      data[i] = nullptr;
      continue;
    }
    if (s->Data() == nullptr || s->elementType != 2) error(msg::kSeriesDoesNotExist);
    data[i] = reinterpret_cast<double*>(s->Data());
  }
  return data;
}

}  // namespace zota
