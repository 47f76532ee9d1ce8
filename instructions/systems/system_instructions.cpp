// The family of instructions over residual lists and moment conditions.
#include "instructions/instruction_registry.h"
#include "instructions/systems/system_instructions.h"
#include "language/tables/instruction_table.h"

namespace zota {

InstructionFamily SystemInstructionFamily() {
  static constexpr InstructionRow rows[] = {
      {kInstrVcv, VcvInstruction},
      {kInstrRatio, RatioInstruction},
      {kInstrMcov, McovInstruction},
      {kInstrSur, SurInstruction},
  };
  return rows;
}

}  // namespace zota
