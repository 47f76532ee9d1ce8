// The family of the state-space model instruction.
#include "instructions/instruction_registry.h"
#include "instructions/statespace/dlm_instructions.h"
#include "language/tables/instruction_table.h"

namespace zota {

InstructionFamily DlmInstructionFamily() {
  static constexpr InstructionRow rows[] = {
      {kInstrDlm, DlmInstruction},
  };
  return rows;
}

}  // namespace zota
