// The evaluator's stack machine. Placeholder until the evaluator lands: the value stack and
// its state exist, running a block is not available.
#include "language/evaluator.h"

#include "base/messages.h"

namespace zota {

thread_local EvalStack fixedStack;
thread_local EvalState evalState;
UserFunctionCall userFunctionCall = nullptr;

static EvalStack& Stack() {
  if (evalState.thisStack == nullptr) evalState.thisStack = &fixedStack;
  return *evalState.thisStack;
}

EVALSTACKTYPE* wStack() {
  EvalStack& s = Stack();
  return s.depth < 0 ? nullptr : &s.entries[s.depth];
}

EVALSTACKTYPE* EvalPush() {
  EvalStack& s = Stack();
  if (s.depth >= kEvalStackEntries - 1) error(133);
  EVALSTACKTYPE* e = &s.entries[++s.depth];
  e->type = 0;
  return e;
}

void EvalSetDepth(int32_t depth) { Stack().depth = depth; }

ETYPECODE evaluateRPN(int64_t*) { error(306, "evaluateRPN"); }

void ITERATESTRUCT::Setup(MATRIX*, ETYPECODE targetType) {
  remaining = 0;
  target = targetType;
}

LOGICAL ITERATESTRUCT::Next(EVALSTACKTYPE*) { return FALSE; }

}  // namespace zota
