// The family of panel-data instructions.
#include "instructions/instruction_registry.h"
#include "instructions/panel/panel_instruction.h"
#include "instructions/panel/pregress_instruction.h"
#include "language/tables/instruction_table.h"

namespace zota {

// Pairs each panel instruction's identifier with its handler, so adding one to this family means
// adding a row here.
InstructionFamily PanelInstructionFamily() {
  static constexpr InstructionRow rows[] = {
      {kInstrPanel, PanelInstruction},
      {kInstrPregress, PRegressInstruction},
  };
  // The array converts implicitly to the return type; being static, it outlives the call.
  return rows;
}

}  // namespace zota
