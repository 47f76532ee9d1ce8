// The list of instruction families, installed in this order.
#include "instructions/instruction_registry.h"

namespace zota {

std::span<const InstructionFamily> InstructionFamilies() {
  static const InstructionFamily families[] = {
      ProgramInstructionFamily(),
      DataInstructionFamily(),
      SessionInstructionFamily(),
      DialogInstructionFamily(),
      RegressionInstructionFamily(),
      TransformInstructionFamily(),
      StatisticsInstructionFamily(),
      RegressionTestInstructionFamily(),
      DeditInstructionFamily(),
      ReportInstructionFamily(),
      EquationEditingInstructionFamily(),
      SystemInstructionFamily(),
      VarSystemInstructionFamily(),
      PanelInstructionFamily(),
      CensoredInstructionFamily(),
      RegressionVariantFamily(),
      DiscreteChoiceInstructionFamily(),
      NonlinearInstructionFamily(),
  };
  return families;
}

void InstallInstructionHandlers() { InstallInstructions(InstructionFamilies()); }

}  // namespace zota
