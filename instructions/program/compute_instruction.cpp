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
#include "language/code/instruction_slots.h"
#include "language/code/program_code.h"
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

// The label: a 16-character text, inline in the slot's two value words for a LABEL value
// or behind the value word for a text.
static void HaltLabel(const PARMSLOT& slot, char (&label)[17]) {
  const char* text = slot.type == kTypeLabel ? reinterpret_cast<const char*>(&slot.object)
                                             : static_cast<const char*>(slot.object);
  size_t n = text != nullptr ? strnlen(text, 16) : 0;
  while (n > 0 && text[n - 1] == ' ') --n;
  if (n > 0) std::memcpy(label, text, n);
  label[n] = '\0';
}

void HaltInstruction() {
  fmtOutput("\n\nNormal Completion");
  if (CurrentParms != nullptr && numberParms >= 1 && CurrentParms[1].type != 0) {
    char label[17];
    HaltLabel(CurrentParms[1], label);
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
