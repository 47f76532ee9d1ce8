// The family of conditional-variance instructions.
#include "instructions/garch/garch_instructions.h"
#include "instructions/instruction_registry.h"
#include "language/tables/instruction_table.h"

namespace zota {

InstructionFamily GarchInstructionFamily() {
  static constexpr InstructionRow rows[] = {
      {kInstrGarch, GarchInstruction},
  };
  return rows;
}

}  // namespace zota
