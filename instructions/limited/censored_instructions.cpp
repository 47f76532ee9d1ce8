// The family of the limited-dependent regressions that share the normal likelihood kernels,
// and the projection of the last regression.
#include "instructions/instruction_registry.h"
#include "instructions/limited/censored_instructions.h"
#include "language/tables/instruction_table.h"

namespace zota {

InstructionFamily CensoredInstructionFamily() {
  static constexpr InstructionRow rows[] = {
      {kInstrLdv, LdvInstruction},
      {kInstrPrj, PrjInstruction},
  };
  return rows;
}

}  // namespace zota
