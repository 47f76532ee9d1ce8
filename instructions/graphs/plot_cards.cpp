// Series cards of the plot instructions.
#include "instructions/graphs/plot_cards.h"

#include <algorithm>

#include "language/frontend/handler_args.h"
#include "language/workspace/series.h"

namespace zota {

SERIES* CardSeries(int64_t value, ETYPECODE type, const char* instruction) {
  auto* series = reinterpret_cast<SERIES*>(value);
  // A field counts as empty in three ways: a zero type, a null pointer, or the marker
  // SeriesNotGiven() returns.
  if (type == 0 || series == nullptr || series == SeriesNotGiven())
    ArgumentMissing(instruction, "series");
  return series;
}

RANGE CardSeriesRange(SERIES* series, const int64_t* startEnd, const ETYPECODE* types) {
  // Each end has its own type, so a card may give just one of them.
  RANGE range(types[0] != 0 ? startEnd[0] : kEntryNotGiven,
              types[1] != 0 ? startEnd[1] : kEntryNotGiven);
  range.open = 1;
  range.RefineFromSeriesLag(series, 0);
  // An empty range is refused here (514), naming the series.
  SERIES::ExtendRange(series, range, "Using");
  return range;
}

void WidenGraphRange(RANGE& graph, const RANGE& range) {
  // A kEntryNotGiven end must not reach the min and max below, which would take the marker for an
  // entry number.
  if (range.IsEmpty() || range.start == kEntryNotGiven || range.end == kEntryNotGiven ||
      range.end < range.start) {
    return;
  }
  if (graph.IsEmpty() || graph.start == kEntryNotGiven) {
    graph.start = range.start;
    graph.end = range.end;
    return;
  }
  // A graph at 5 to 20 widened by 3 to 12 becomes 3 to 20.
  graph.start = std::min(graph.start, range.start);
  graph.end = std::max(graph.end, range.end);
}

SeriesEntry GraphSeriesEntry(SERIES* series, const RANGE& range) {
  SeriesEntry e;
  e.data = reinterpret_cast<const double*>(series->Data());
  // Entry t is data[t], unlike matrix columns, whose first element is entry 1.
  e.dataFirst = 0;
  e.first = long(range.start);
  e.last = long(range.end);
  // Ending one before the start leaves no entries to loop over.
  if (range.IsEmpty()) e.last = e.first - 1;
  return e;
}

}  // namespace zota
