// The family of the rational-expectations model instruction.
#include "instructions/instruction_registry.h"
#include "instructions/statespace/dsge_instructions.h"
#include "language/tables/instruction_table.h"

namespace zota {

InstructionFamily DsgeInstructionFamily() {
  static constexpr InstructionRow rows[] = {
      {kInstrDsge, DsgeInstruction},
  };
  return rows;
}

}  // namespace zota
