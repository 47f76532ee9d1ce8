// The program family: declarations, COMPUTE and OVERLAY, LIST, EXECUTE, the reset, HALT,
// ENVIRONMENT and SOURCE. The small handlers live here; the table of the family ends the
// file.
#include "instructions/instruction_registry.h"
#include "instructions/program/compute_instruction.h"
#include "instructions/program/declarations.h"
#include "instructions/program/environment_instruction.h"
#include "instructions/program/list_instruction.h"
#include "instructions/program/source_instruction.h"
#include "base/messages.h"
#include "language/frontend/instruction_code.h"
#include "language/interpreter/procedure_call.h"
#include "language/interpreter/reinitialize.h"
#include "language/tables/instruction_table.h"

namespace zota {

namespace {

void LocalInstruction() { DeclareInstructions(kDeclareLocal); }
void TypeInstruction() { DeclareInstructions(kDeclareParameterType); }

// END(RESET) keeps the input, so the program goes on after it. Inside a block or procedure
// it is refused: the reset frees all compiled code, the running code's own included.
void EndResetInstruction() {
  if (InstructionCompiling() || InstructionExecuting()) error(msg::kNotInCompiledCode, "END(RESET)");
  Reinitialize(TRUE);
}

}  // namespace

InstructionFamily ProgramInstructionFamily() {
  static constexpr InstructionRow rows[] = {
      {kInstrNew, NewInstruction},
      {kInstrDeclare, DeclareInstruction},
      {kInstrLocal, LocalInstruction},
      {kInstrType, TypeInstruction},
      {kInstrDimension, DimensionInstruction},
      {kInstrOverlay, OverlayInstruction},
      {kInstrCompute, ComputeInstruction},
      {kInstrList, ListInstruction},
      {kInstrExecute, ExecuteInstruction},
      {kInstrEndReset, EndResetInstruction},
      {kInstrHalt, HaltInstruction},
      {kInstrEnvironment, EnvironmentInstruction},
      {kInstrSource, SourceInstruction},
  };
  return rows;
}

}  // namespace zota
