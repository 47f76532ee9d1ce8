// Formula evaluation (series generation, sample masks) reaches the evaluator through hooks,
// since the series layer sits below it. Kept apart because the series layer's header names
// a few opcodes of its own.
#include "language/eval/evaluator.h"
#include "language/workspace/series_generate.h"

namespace zota {

namespace {

ETYPECODE FormulaEvaluate(int64_t* code) { return evaluateRPN(code); }
const EVALSTACKTYPE* FormulaResult() { return evalState.eStack; }

// Set before main so that no reset order can miss them.
const bool formulaHooksInstalled = [] {
  formulaEvaluator = {FormulaEvaluate, FormulaResult};
  return true;
}();

}  // namespace

void EvalInstallFormulaHooks() { formulaEvaluator = {FormulaEvaluate, FormulaResult}; }

}  // namespace zota
