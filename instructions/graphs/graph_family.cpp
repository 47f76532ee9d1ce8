// The family of the time-series graph instruction.
#include "instructions/graphs/graph_instruction.h"
#include "instructions/instruction_registry.h"
#include "language/tables/instruction_table.h"

namespace zota {

InstructionFamily GraphInstructionFamily() {
  static constexpr InstructionRow rows[] = {
      {kInstrGraph, GraphInstruction},
  };
  return rows;
}

}  // namespace zota
