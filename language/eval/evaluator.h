// The expression evaluator: the stack machine that runs compiled expression blocks, its
// per-thread state, and the registry through which built-in function families and matrix
// operators are reached.
//
// Calling convention of a built-in: its n arguments are the top n entries of the value stack,
// the first deepest. The evaluator calls the handler with the first argument's entry and n;
// the handler writes its result {type, value} into that entry, and the evaluator then makes
// it the top. A function of no arguments gets a fresh entry pushed for its result. A handler
// may read and consume the cell after its own through state.code (as INTEGER power eats a
// following conversion); one that consumes a following store writes the result into the
// store target's entry (below the arguments) and lowers the depth to it with EvalSetDepth,
// which the evaluator then keeps. Bad operands end the evaluation with a numbered error.
#pragma once

#include <string>

#include <cstdint>
#include <span>

#include "base/types.h"
#include "language/code/evalstack.h"

namespace zota {

class MATRIX;

// The result type that means several values: the array is left on the stack and its
// elements are handed out one at a time through state.iterate.
constexpr ETYPECODE kSeveralValues = -32759;
// The type of a lazily evaluated argument on the stack: its address is the first cell of
// the argument's code, which ends with the close cell 22. The function runs it itself.
constexpr ETYPECODE kDeferredCode = -32758;

// Walks the elements of an array value, each converted to the target type.
struct ITERATESTRUCT {
  int64_t remaining = 0;      // elements still to hand out
  char* element = nullptr;    // the current element
  int64_t elementSize = 0;
  int16_t holdsPointer = 0;   // the element holds a pointer to the value, not the value
  ETYPECODE elementType = 0;
  ETYPECODE target = 0;

  // Sets the walk over the array's elements with a target type.
  void Setup(MATRIX* array, ETYPECODE targetType);
  // Puts the next element, converted to the target, into the entry. FALSE when no elements
  // are left or the element does not convert (type 0).
  LOGICAL Next(EVALSTACKTYPE* into);
};

// The value stack: 200 entries, depth is the index of the top (-1 empty).
struct EvalStack {
  EVALSTACKTYPE entries[kEvalStackEntries]{};
  int32_t depth = -1;
};

// The mode-3 hook: offered every opcode before it runs; non-zero when it handled it. It
// may push, pop and retag entries and move evalState.code past cells it consumed.
using EvalHook = int (*)(int opcode);

// Per thread, since dialogs evaluate on the main thread while the interpreter waits.
struct EvalState {
  EvalStack* thisStack = nullptr;   // the stack in use; fixedStack after reset
  const int64_t* code = nullptr;    // the cell after the one being run
  const int64_t* block = nullptr;   // the block being run
  EVALSTACKTYPE* eStack = nullptr;  // the result entry of the last evaluation
  ITERATESTRUCT iterate;            // stdIterate: several values of the last evaluation
  EvalHook hook = nullptr;          // the running mode-3 run's hook, offered nested cells too
  // An element reference must name the array it belongs to (DIMENSION): entries of series
  // of arrays are then made even for an element fetch.
  bool entryObjects = false;
};
extern constinit thread_local EvalStack fixedStack;
extern constinit thread_local EvalState evalState;

// The top entry of the stack in use.
EVALSTACKTYPE* wStack();
// Pushes an empty entry and returns it; error 133 when the stack is full.
EVALSTACKTYPE* EvalPush();
// Sets the depth of the stack in use (the control loop's recovery, nested runs).
void EvalSetDepth(int32_t depth);
// The interpreter reset's step: the calling thread's state emptied and fixedStack in use.
void EvalReset();

// Runs a block at the entry evaltime. Returns the result's type code: 0 when the expression
// yields no value, kSeveralValues for an array handed out element by element; the result is
// in *evalState.eStack. Mode 3 takes and clears the hook in word 5. The stack depth and
// evalState.code are restored on every exit, a thrown error included.
ETYPECODE evaluateRPN(int64_t* block);

// The store target of a block compiled to store into a destination (parse mode 9, and the
// per-element blocks of GSET and EWISE): the address operand cell of its leading [6][0][type],
// after an optional formula-literal or no-op cell, which the owner patches before each run;
// null when the block has none.
int64_t* EvalDestinationCell(int64_t* block);

// Points formula evaluation (series_generate.h) at evaluateRPN; done before main and again
// by the interpreter's reset, after which a test's stand-in is gone.
void EvalInstallFormulaHooks();

// Runs a lazily evaluated argument (an entry of type kDeferredCode) on the same stack, above
// the current top, and returns its value; evalState.code is kept.
EVALSTACKTYPE EvalRunDeferred(const EVALSTACKTYPE& deferred);

// Operands an opcode takes from the stack (built-ins from their signature); -1 for the
// structural opcodes, whose operands the run loop knows.
int EvalOperandCount(int opcode);

// Built-ins and the operators handled outside the evaluator's core, by opcode.
using BuiltinHandler = void (*)(int opcode, EVALSTACKTYPE* args, int count);
void RegisterBuiltin(int opcode, BuiltinHandler handler);
// The handler of an opcode, or null.
BuiltinHandler BuiltinFor(int opcode);
// One row of a family's registration table: one opcode, by its generated name (op::k...),
// and its handler. A row never spans a range of opcodes: the opcodes follow the order of the
// rows in the function table, so a range would change meaning when a row is added there.
struct BuiltinRow {
  int opcode;
  BuiltinHandler handler;
};
using BuiltinFamily = std::span<const BuiltinRow>;
// Installs the rows of every family, in order (a later row wins), and keeps the list, which
// must live as long as the program; the application calls it once at start-up. The
// families themselves live above this layer.
void InstallBuiltins(std::span<const BuiltinFamily> families);
// Puts the installed rows back, so that the interpreter's reset undoes any stand-in.
void ReinstallBuiltins();
// The REAL random built-ins drawn a stretch of entries at a time, installed by the built-in
// families (until then, none). `draw` gives n values for n entries with the same arguments
// exactly as n calls of the function one entry at a time would: the same values from the
// same stream, the stream and the last draw's log kernel left as those calls leave them,
// and bad arguments refused before anything is drawn.
struct EntryDrawHooks {
  bool (*handles)(int opcode) = nullptr;
  void (*draw)(int opcode, const double* args, int count, double* out, int64_t n) = nullptr;
};
extern EntryDrawHooks entryDraws;
// Reports that the function with the opcode has no handler yet (message 306).
[[noreturn]] void BuiltinNotAvailable(int opcode);
// How a message names an operator without a handler ("+ of LIST[REAL] and REAL"). The
// operator texts live with the parser, above the evaluator, so the built-in families install
// the describer; until then it says "The operation".
extern std::string (*OperatorDescription)(int opcode);

// User FUNCTION calls, installed by the block compiler: runs the compiled function with
// the argument entries (matrices bound by reference) and writes the result into args[0].
// An active function called again is an error.
using UserFunctionCall = void (*)(void* function, int count, EVALSTACKTYPE* args);
extern UserFunctionCall userFunctionCall;

}  // namespace zota
