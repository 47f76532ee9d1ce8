// The series cards of the plot instructions: a card's series with the range it is drawn
// over, and the range of the whole graph.
#pragma once

#include <cstdint>

#include "base/types.h"
#include "graphics/graph_ranges.h"
#include "language/workspace/range.h"

namespace zota {

class SERIES;

// The series of a card field (error 403 naming the instruction when the field is empty).
SERIES* CardSeries(int64_t value, ETYPECODE type, const char* instruction);
// The range a card gives for a series: its start and end fields (each 0 typed when not
// given) completed from the series, and the series' storage made to cover it; error 514
// for a series with no value in it.
RANGE CardSeriesRange(SERIES* series, const int64_t* startEnd, const ETYPECODE* types);
// Widens graph to cover range (an empty range adds nothing); graph starts empty.
void WidenGraphRange(RANGE& graph, const RANGE& range);
// A series as a graph draws it: its values by entry over the range.
SeriesEntry GraphSeriesEntry(SERIES* series, const RANGE& range);

}  // namespace zota
