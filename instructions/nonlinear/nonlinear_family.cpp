// The family of nonlinear estimation instructions.
#include "instructions/instruction_registry.h"
#include "instructions/nonlinear/nonlinear_instructions.h"
#include "language/tables/instruction_table.h"

namespace zota {

InstructionFamily NonlinearInstructionFamily() {
  static constexpr InstructionRow rows[] = {
      {kInstrNonlin, NonlinInstruction},
      {kInstrNlpar, NLParInstruction},
      {kInstrNlls, NllsInstruction},
      {kInstrIterate, IterateInstruction},
      {kInstrLqprog, LQProgInstruction},
      {kInstrMaximize, MaximizeInstruction},
      {kInstrFind, FindInstruction},
  };
  return rows;
}

}  // namespace zota
