// The list of instruction families, installed in this order.
#include "instructions/instruction_registry.h"

#include "base/fmt.h"
#include "numerics/optimisers/optimiser_record.h"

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
      BoxJenkInstructionFamily(),
      ForecastInstructionFamily(),
      X11InstructionFamily(),
      NonlinearSystemInstructionFamily(),
      FrequencyInstructionFamily(),
      GarchInstructionFamily(),
      DsgeInstructionFamily(),
      DlmInstructionFamily(),
      GraphInstructionFamily(),
      GraphSettingsInstructionFamily(),
      PlotInstructionFamily(),
  };
  return families;
}

namespace {

void ToListing(const char* text, void*) { fmtOutput("%s", text); }

}  // namespace

void InstallInstructionHandlers() {
  InstallInstructions(InstructionFamilies());
  // What the optimisers print goes to the listing.
  ListingSink.text = ToListing;
}

}  // namespace zota
