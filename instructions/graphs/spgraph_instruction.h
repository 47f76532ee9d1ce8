// SPGRAPH: opens a page of rows by columns panes that the graph instructions after it fill
// one each (a page inside a pane nests), and with DONE closes the innermost page; closing
// the outermost finishes the graph.
#pragma once

namespace zota {

void SPGraphInstruction();

}  // namespace zota
