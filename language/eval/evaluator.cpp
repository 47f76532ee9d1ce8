// The evaluator's entry points: the value stack, evaluateRPN (modes, stop check, result
// entry, restoring the caller's state on every exit) and nested runs of lazy arguments.
#include "language/eval/evaluator.h"

#include "base/memory.h"
#include "base/messages.h"
#include "base/thread.h"
#include "language/eval/internal.h"
#include "language/eval/scalar_statement.h"
#include "language/code/rpn_code.h"
#include "language/types/type_table.h"

namespace zota {

constinit thread_local EvalStack fixedStack;
constinit thread_local EvalState evalState;
UserFunctionCall userFunctionCall = nullptr;

EvalStack& EvalCurrentStack() {
  if (evalState.thisStack == nullptr) evalState.thisStack = &fixedStack;
  return *evalState.thisStack;
}

EVALSTACKTYPE* wStack() {
  EvalStack& s = EvalCurrentStack();
  return s.depth < 0 ? nullptr : &s.entries[s.depth];
}

EVALSTACKTYPE* EvalPush() {
  EvalStack& s = EvalCurrentStack();
  if (s.depth >= kEvalStackEntries - 1) error(msg::kStackOverflow);
  EVALSTACKTYPE* e = &s.entries[++s.depth];
  e->type = 0;
  e->element = {nullptr, 0, 0};
  return e;
}

void EvalSetDepth(int32_t depth) { EvalCurrentStack().depth = depth; }

void EvalReset() {
  fixedStack.depth = -1;
  evalState = EvalState{};
  evalState.thisStack = &fixedStack;
}

namespace {

// The result entry is the one just above the caller's depth; a run that left nothing
// there yields no value (type 0).
ETYPECODE FinishRun(EvalStack& stack, int32_t entryDepth) {
  static thread_local EVALSTACKTYPE noValue;
  const int32_t r = entryDepth + 1;
  if (stack.depth < r || r >= kEvalStackEntries) {
    noValue.type = 0;
    evalState.eStack = r < kEvalStackEntries ? &stack.entries[r] : &noValue;
    evalState.eStack->type = 0;
    return 0;
  }
  if (stack.depth != r) stack.entries[r] = stack.entries[stack.depth];
  evalState.eStack = &stack.entries[r];
  return evalState.eStack->type;
}

// A text result of a run in its own temporary level would go with the level: it is kept in
// a buffer of the thread, valid until the next such run.
void KeepTextResult() {
  static thread_local char kept[256];
  EVALSTACKTYPE* r = evalState.eStack;
  if (r == nullptr || r->type != kTypeString || r->address == nullptr || r->address == kept) return;
  EvalCopyText(kept, static_cast<const char*>(r->address));
  r->address = kept;
}

void StopCheck() {
  if (BreakRequested() != 0) AbortThread(0);
}

}  // namespace

namespace {

// The general run, out of line so that the scalar statement road before it pays for no
// run scope.
[[gnu::noinline]] ETYPECODE EvaluateGeneral(int64_t* block) {
  EvalStack& stack = EvalCurrentStack();
  EvalRunScope scope(stack);
  evalState.block = block;
  evalState.hook = nullptr;
  const int64_t mode = block[kRpnMode] & 0xFFFF;
  // The hook is one-shot: taken and cleared, so a second run of the block is plain.
  if (mode == kRpnModeHook && block[kRpnHook] != 0) {
    evalState.hook = reinterpret_cast<EvalHook>(block[kRpnHook]);
    block[kRpnHook] = 0;
  }
  if (mode == kRpnModeTempLevel) scope.OpenTempLevel();
  EvalRunCells(block + kRpnFirstCell, scope.depth());
  const ETYPECODE type = FinishRun(stack, scope.depth());
  if (mode == kRpnModeTempLevel) KeepTextResult();
  return type;
}

}  // namespace

ETYPECODE evaluateRPN(int64_t* block) {
  StopCheck();
  ETYPECODE scalarType;
  const int64_t marked = block[kRpnMode];
  if ((marked == kRpnModePlain || marked == kRpnScalarStatement) &&
      EvalScalarStatement(block, &scalarType))
    return scalarType;
  return EvaluateGeneral(block);
}

int64_t* EvalDestinationCell(int64_t* block) {
  if (block == nullptr) return nullptr;
  int64_t at = kRpnFirstCell;
  const int64_t end = block[kRpnEndCell];
  const int first = RpnOpcode(block[at]);
  if (first == kOpFormula || first == kOpNoOp) ++at;
  if (at + 2 >= end || RpnOpcode(block[at]) != kOpPushGlobal || block[at + 1] != 0) return nullptr;
  return &block[at + 1];
}

EVALSTACKTYPE EvalRunDeferred(const EVALSTACKTYPE& deferred) {
  if (deferred.type != kDeferredCode || deferred.address == nullptr) error(msg::kArrayUnusable);
  EvalStack& stack = EvalCurrentStack();
  struct Restore {
    EvalStack& stack;
    int32_t depth;
    const int64_t* code;
    ~Restore() {
      stack.depth = depth;
      evalState.code = code;
    }
  } restore{stack, stack.depth, evalState.code};
  EvalRunCells(static_cast<const int64_t*>(deferred.address), restore.depth);
  EVALSTACKTYPE result{};
  if (stack.depth > restore.depth) result = stack.entries[stack.depth];
  return result;
}

}  // namespace zota
