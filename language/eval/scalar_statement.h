// The short road for a statement that sets a REAL or INTEGER variable from scalar
// arithmetic; the evaluator tries it before its general loop.
#pragma once

#include <atomic>
#include <cstdint>

#include "base/memory.h"
#include "language/eval/evaluator.h"

namespace zota {

// Runs a plain block that is such a statement (recognised on its first run and marked in
// its mode word) and leaves its value as the run's result; false, with nothing done, for any
// other block.
bool EvalScalarStatement(int64_t* block, ETYPECODE* type);

// TRUE when the block takes the short road (it is checked and marked on the first ask).
bool EvalScalarStatementMarked(int64_t* block);

// Runs the statements that follow one another in code from `first` up to `end`, each a
// one-word cell followed by a marked block, as the executor would run them one at a time:
// ExecuteCode stands after each statement while it runs. Null when all ran; otherwise the
// cell of the first statement the short road refused, of which nothing was done.
int64_t* EvalScalarRun(int64_t* first, const int64_t* end);

// Such a run of statements decoded once, when a loop starts, into direct steps, so that a
// pass reads no cell of the blocks again. Only the loop's own statements run between its
// passes, so the blocks cannot change under it.
struct ScalarBody {
  static constexpr int kMaxSteps = 96;
  struct Step {
    int64_t op;
    int64_t a;  // a variable's or target's address, a constant's bits, or the block
    int64_t b;  // the statement's end, for its first step
  };
  Step steps[kMaxSteps];
  int count = 0;
  EVALSTACKTYPE* result = nullptr;
};

// Decodes the statements as EvalScalarRun would run them; FALSE (the body then takes
// EvalScalarRun) when one is not marked, has no target or the steps do not fit.
bool EvalScalarDecode(int64_t* first, const int64_t* end, ScalarBody* body);

// A DO loop around a decoded body: its count of passes left (this one included, as the step
// cell keeps it), increment and index, and what must be seen to between two passes.
struct ScalarPasses {
  int64_t* remaining;
  int64_t increment;
  int64_t* index;
  const std::atomic<int16_t>* breakFlag;
  const ETempManager* pool;
  int level;
  const std::atomic<bool>* otherWork;  // work another thread left for between two passes
};

// Runs pass after pass, stepping the loop after each as its step cell would, until the count
// is spent (TRUE) or, before the next pass, the thread has something to see to: a stop
// request, other work left for it, a user interface to give a turn, temporary storage to
// release (FALSE).
bool EvalScalarPasses(const ScalarBody& body, const ScalarPasses& loop);

}  // namespace zota
