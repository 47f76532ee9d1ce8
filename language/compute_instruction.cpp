// COMPUTE and HALT: an expression evaluated now or compiled into an expression cell, and
// the end of a run.
#include "language/compute_instruction.h"

#include <cstring>

#include "base/file_folders.h"
#include "base/fmt.h"
#include "base/messages.h"
#include "language/control_loop.h"
#include "language/evaluator.h"
#include "language/expression_parser.h"
#include "language/instruction_code.h"
#include "language/instruction_slots.h"
#include "language/program_code.h"
#include "language/source_stack.h"
#include "language/type_table.h"

namespace zota {

void ComputeInstruction() {
  if (InstructionExecuting()) {
    evaluateRPN(TakeBlock());
    return;
  }
  int64_t* block = CompileInstructionField(kTypeAny, kParseLine, EUnitSource::isource);
  if (InstructionCompiling()) {
    // The instruction's cell becomes an expression cell: one cell out, one in.
    RemoveOwnCell();
    AppendCell(kCellExpression, block);
    return;
  }
  evaluateRPN(block);
}

// The label is a 16-character text in the parameter slot's two value words.
void HaltInstruction() {
  fmtOutput("\n\nNormal Completion");
  if (CurrentParms != nullptr && numberParms >= 1 && CurrentParms[1].type != 0) {
    char label[17];
    std::memcpy(label, &CurrentParms[1].object, 16);
    size_t n = strnlen(label, 16);
    while (n > 0 && label[n - 1] == ' ') --n;
    label[n] = '\0';
    fmtOutput(". Halt at %s", label);
  }
  fmtOutput("\n");
  if (interactive) {
    if (sourceHooks.endInteractive != nullptr) sourceHooks.endInteractive();
  } else {
    quitting = TRUE;
  }
  ExecMode = kModeStandard;
}

}  // namespace zota
