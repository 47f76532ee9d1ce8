// RETURN: leaves the current input source, going back to the one that started it; at the
// top level it ends the run.
#include "base/fmt.h"
#include "instructions/data/unit_instructions.h"
#include "base/file_folders.h"
#include "language/code/interpreter_state.h"
#include "language/frontend/handler_args.h"
#include "language/frontend/source_stack.h"

namespace zota {

void ReturnInstruction() {
  if (ParamGiven(1) && ParamText(1) != nullptr) fmtOutput("%s\n", ParamText(1));
  EExecute* stack = execmode;
  if (stack == nullptr || stack->top == nullptr || stack->top->below == nullptr) {
    if (!Interactive()) {
      quitting = TRUE;
    } else if (sourceHooks.endInteractive != nullptr) {
      sourceHooks.endInteractive();
    }
    ExecMode = kModeStandard;
    return;
  }
  // The reader is still inside the source being left, so it is deleted later.
  stack->RemoveTop(TRUE);
}

}  // namespace zota
