// The compiled-program executor: runs program code cell by cell from ExecuteCode (jumps,
// loop control, menus, returns and instruction cells, which rebuild the instruction's
// options and parameters from the code and dispatch it).
#pragma once

#include <cstdint>

#include "base/types.h"
#include "language/code/interpreter_state.h"

namespace zota {

struct EVALSTACKTYPE;

// DOFORPass (%DOFORPASS) and DEBUG(EXE)'s ExecDebugPrint and ExecDebugCPUTime:
// language/code/interpreter_state.h.

// Runs cells while the mode is execute. With returnOnPop it returns as soon as a return
// cell has removed the current source.
void ExecCompiled(LOGICAL returnOnPop);

// Evaluates the expression block at ExecuteCode, moves past it and returns the result
// type; the result is in *evalState.eStack.
ETYPECODE ExecEvaluateNext();
// Evaluates a block through the installed evaluator.
ETYPECODE ExecEvaluate(int64_t* block);
// The result of the last evaluation as an INTEGER, a REAL or an address.
int64_t ExecResultInteger();
double ExecResultReal();
EVALSTACKTYPE* ExecResult();

// What the executor asks of the parts around it. Tests install a small evaluator; the
// declarations install the dimension-field handler; the menu hooks belong to the shell.
struct ExecHooks {
  ETYPECODE (*evaluate)(int64_t* block) = nullptr;  // default: evaluateRPN
  void (*dimensionField)() = nullptr;                // cell 15
};
// MENU's modal menu goes through the installed InterpreterWindows (interpreter_windows.h).
extern ExecHooks execHooks;

// Frees the element lists of DOFOR loops an error left (error recovery).
void ExecAbandonLoops();

}  // namespace zota
