// The list of instruction families, installed in this order.
#include "instructions/instruction_registry.h"

namespace zota {

void InstallInstructionHandlers() {
  static const InstructionFamily families[] = {
      ProgramInstructionFamily(),
      DataInstructionFamily(),
      SessionInstructionFamily(),
      DialogInstructionFamily(),
      RegressionInstructionFamily(),
      DeditInstructionFamily(),
      ReportInstructionFamily(),
      EquationEditingInstructionFamily(),
  };
  InstallInstructions(families);
}

}  // namespace zota
