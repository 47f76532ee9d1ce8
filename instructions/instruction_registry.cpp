// The list of instruction families, installed in this order.
#include "instructions/instruction_registry.h"

#include <string>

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

// A line end inside a %s argument does not end the listing's line: each one is written as
// the format's own, so that every line reaches the listing when it is complete rather than
// with the next line some later instruction writes.
void ToListing(const char* text, void*) {
  std::string line;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c != '\n') {
      line += *c;
      continue;
    }
    fmtOutput("%s\n", line.c_str());
    line.clear();
  }
  if (!line.empty()) fmtOutput("%s", line.c_str());
}

}  // namespace

void InstallInstructionHandlers() {
  InstallInstructions(InstructionFamilies());
  // What the optimisers print goes to the listing.
  ListingSink.text = ToListing;
}

}  // namespace zota
