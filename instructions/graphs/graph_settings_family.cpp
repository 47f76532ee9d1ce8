// The family of the graph settings instructions. (Finished graphs are saved automatically
// by FinishGraph, which every graph instruction ends with.)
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
  return rows;
}

}  // namespace zota
