// The family of graph instructions that draw x-y plots, contours, box plots and multi-graph
// pages.
#include "instructions/graphs/gbox_instruction.h"
#include "instructions/graphs/gcontour_instruction.h"
#include "instructions/graphs/scatter_instruction.h"
#include "instructions/graphs/spgraph_instruction.h"
#include "instructions/instruction_registry.h"
#include "language/tables/instruction_table.h"

namespace zota {

InstructionFamily PlotInstructionFamily() {
  static constexpr InstructionRow rows[] = {
      {kInstrSpgraph, SPGraphInstruction},
      {kInstrScatter, ScatterInstruction},
      {kInstrGcontour, GContourInstruction},
      {kInstrGbox, GBoxInstruction},
  };
  return rows;
}

}  // namespace zota
