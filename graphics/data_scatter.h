// The data-file editor's scatter plot: the selected series against a chosen X series, paired
// by date, at most kMaxScatterPairs of them; the pairs' valid points decide the axes.
#pragma once

#include "graphics/graph_ranges.h"
#include "graphics/recorder.h"

namespace zota {

constexpr long kMaxScatterPairs = 100;

// Whether some pair has an entry at which both its series hold a valid value.
bool ScatterHasValidPair(const GRAPHINFO& info);

// Records the plot of the pairs (info.series the X series, info.ySeries the others) on a
// started recorder: both axes scaled from the valid values, a point per valid pair of values,
// a boxed frame. FALSE, with nothing recorded, when no pair has a valid point.
bool RecordScatterPlot(GraphRecorder& recorder, GRAPHINFO& info);

}  // namespace zota
