// GRAPH, and the description of the last time-series graph it drew (GRTEXT places text by
// its entries).
#pragma once

#include "graphics/graph_ranges.h"
#include "language/workspace/range.h"

namespace zota {

void GraphInstruction();

// The main group of the last graph: its entries, colour mode and vertical map.
extern GRAPHINFO GraphInfo;
// The entry range of the last graph.
extern RANGE GraphRange;

}  // namespace zota
