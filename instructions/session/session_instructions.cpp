// The session family: VIEW, SHOW, RELEASE, DEBUG, CNTRL and DDD. The table of the family
// ends the file.
#include "instructions/instruction_registry.h"
#include "instructions/program/compute_instruction.h"
#include "instructions/session/show_debug_instructions.h"
#include "language/tables/instruction_table.h"

namespace zota {

namespace {

// VIEW is recognised and its options and parameters are read and checked; nothing else
// happens.
void ViewInstruction() {}

}  // namespace

InstructionFamily SessionInstructionFamily() {
  static constexpr InstructionRow rows[] = {
      {kInstrView, ViewInstruction},
      {kInstrShow, ShowInstruction},
      {kInstrRelease, ReleaseInstruction},
      {kInstrDebug, DebugInstruction},
      {kInstrCntrl, CntrlInstruction},
      {kInstrDdd, DddInstruction},
  };
  return rows;
}

}  // namespace zota
