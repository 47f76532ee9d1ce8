// COMPUTE and HALT: an expression evaluated now or compiled into an expression cell, and
// the end of a run.
#include "instructions/program/compute_instruction.h"

#include <cstring>

#include "base/file_folders.h"
#include "base/fmt.h"
#include "base/messages.h"
#include "language/interpreter/control_loop.h"
#include "language/eval/evaluator.h"
#include "language/parser/expression_parser.h"
#include "language/frontend/instruction_code.h"
#include "language/code/program_code.h"
#include "language/frontend/handler_args.h"
#include "language/frontend/source_stack.h"
#include "language/types/type_table.h"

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

void HaltInstruction() {
  fmtOutput("\n\nNormal Completion");
  if (ParamGiven(1)) {
    char label[17];
    ParamLabel(1, label);
    fmtOutput(". Halt at %s", label);
  }
  fmtOutput("\n");
  if (Interactive()) {
    if (sourceHooks.endInteractive != nullptr) sourceHooks.endInteractive();
  } else {
    quitting = TRUE;
  }
  ExecMode = kModeStandard;
}

}  // namespace zota
