// GRAPH: one time-series graph (it leaves GraphInfo and GraphRange, graph_common.h).
#pragma once

namespace zota {

void GraphInstruction();

}  // namespace zota
