// The family of the graph settings instructions. Installing it also hands every finished
// graph to the automatic saving.
#include "instructions/graphs/graph_common.h"
#include "instructions/graphs/graph_settings.h"
#include "instructions/instruction_registry.h"
#include "language/tables/instruction_table.h"

namespace zota {

InstructionFamily GraphSettingsInstructionFamily() {
  static constexpr InstructionRow rows[] = {
      {kInstrGrparm, GRParmInstruction},
      {kInstrGsave, GSaveInstruction},
      {kInstrGrtext, GRTextInstruction},
  };
  SetFinishedGraphHandler(SaveFinishedGraph);
  return rows;
}

}  // namespace zota
