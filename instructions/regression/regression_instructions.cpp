// The family of instructions that define equations.
#include "instructions/instruction_registry.h"
#include "instructions/regression/equation_instructions.h"
#include "language/tables/instruction_table.h"

namespace zota {

InstructionFamily RegressionInstructionFamily() {
  static constexpr InstructionRow rows[] = {
      {kInstrEquation, EquationInstruction},
      {kInstrAssociate, AssociateInstruction},
  };
  return rows;
}

}  // namespace zota
