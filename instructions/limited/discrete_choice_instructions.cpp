// The family of discrete-choice estimation instructions.
#include "instructions/instruction_registry.h"
#include "instructions/limited/discrete_choice_instructions.h"
#include "language/tables/instruction_table.h"

namespace zota {

// Pairs the PRB, LGT and DDV instruction codes with their handlers; the rows are static, so they
// outlive the call that returns them.
InstructionFamily DiscreteChoiceInstructionFamily() {
  static constexpr InstructionRow rows[] = {
      {kInstrPrb, PrbInstruction},
      {kInstrLgt, LgtInstruction},
      {kInstrDdv, DdvInstruction},
  };
  return rows;
}

}  // namespace zota
