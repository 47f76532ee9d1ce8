// The family of the nonlinear system instructions.
#include "instructions/instruction_registry.h"
#include "instructions/systems/nlsystem_instructions.h"
#include "language/tables/instruction_table.h"

namespace zota {

InstructionFamily NonlinearSystemInstructionFamily() {
  static constexpr InstructionRow rows[] = {
      {kInstrNlsystem, NLSystemInstruction},
      {kInstrCvmodel, CVModelInstruction},
  };
  return rows;
}

}  // namespace zota
