// Linearizing a formula: the code is evaluated in hook mode. Every REAL sub-expression
// (a coefficient, a constant) evaluates normally; reading a series at an entry becomes a
// pending term (its stack entry retagged SERIES[REAL]), and the products, sums and
// differences that involve a term fold coefficients into the builder.
#include "language/eval/formula_linear.h"

#include "base/messages.h"
#include "language/code/rpn_code.h"
#include "language/eval/evaluator.h"
#include "language/eval/internal.h"
#include "language/types/type_table.h"
#include "language/workspace/equation_builder.h"
#include "language/workspace/frml.h"
#include "language/workspace/series.h"
#include "language/tables/operator_opcodes.h"

namespace zota {

namespace {
// Evaluates the formula's own code with a hook that intercepts series reads and the arithmetic
// that touches them, so the run yields the terms of an equation instead of a number. The term
// still being built sits in builder->work, while its stack entry carries only the mark below. A
// new series read, a sum or the end cell moves that term into the builder. FormulaToLinear
// installs the hook and the thread's builder before the run, then dumps the collected terms
// afterwards.
constexpr ETYPECODE kTermMark = kTypeSeriesReal;

// The builder of the conversion running on this thread.
thread_local EQUATIONEDIT* builder = nullptr;

// Must run before work is overwritten, or the coefficient and series held there would be lost.
void Flush() {
  if (builder->workPending) builder->AddFromWork();
}

// A constant is stored as a term with no series and lag 0.
void AddConstant(double value) { builder->Add(nullptr, 0, value); }

// Returns 1 for an opcode it has carried out and 0 for one left to the run loop. Because d is a
// reference to the stack's depth, each --d really pops an entry.
int FRMLEquationHijacker(int opcode) {
  EvalStack& s = EvalCurrentStack();
  EVALSTACKTYPE* e = s.entries;
  int32_t& d = s.depth;
  const bool two = d >= 1;
  const bool topTerm = d >= 0 && e[d].type == kTermMark;
  const bool lowerTerm = two && e[d - 1].type == kTermMark;
  const bool topReal = d >= 0 && e[d].type == kTypeReal;
  const bool lowerReal = two && e[d - 1].type == kTypeReal;
  switch (opcode) {
    case kOpPushEntry:
      // Entry 0 stands in for the current entry, so the integer a series read finds is an offset
      // rather than a position in the data.
      EvalPush()->type = kTypeInteger;
      wStack()->integer = 0;
      return 1;
    case op::kLagIndex:
      return 1;
    case kFetchSeries: {
      if (!two) return 0;
      // The earlier term goes to the builder first, since work holds one term at a time.
      Flush();
      builder->work = {1.0, static_cast<SERIES*>(e[d - 1].address), e[d].integer};
      builder->workPending = true;
      --d;
      e[d].type = kTermMark;
      ++evalState.code;  // the value fetch that follows
      return 1;
    }
    case op::kMultiplyReals:
      if (lowerReal && topTerm) {
        builder->work.coefficient *= e[d - 1].real;
        --d;
        // The surviving entry held the REAL operand, so it has to be marked again as a term.
        e[d].type = kTermMark;
        return 1;
      }
      if (lowerTerm && topReal) {
        builder->work.coefficient *= e[d].real;
        --d;
        return 1;
      }
      return 0;
    case op::kAddReals:
    case op::kSubtractReals: {
      const double sign = opcode == op::kAddReals ? 1.0 : -1.0;
      if (lowerTerm && topTerm) {
        --d;
        // The left term was flushed when the right one was read, so work holds the right one,
        // whose sign a subtraction turns.
        if (opcode == op::kSubtractReals) builder->work.coefficient = -builder->work.coefficient;
        Flush();
        return 1;
      }
      if (lowerTerm && topReal) {
        const double value = e[d].real;
        --d;
        Flush();
        AddConstant(sign * value);
        return 1;
      }
      if (lowerReal && topTerm) {
        const double value = e[d - 1].real;
        --d;
        // For 3 - 0.5*x the pending 0.5 becomes -0.5, and the constant 3 is added unchanged.
        if (opcode == op::kSubtractReals) builder->work.coefficient = -builder->work.coefficient;
        Flush();
        AddConstant(value);
        e[d].type = kTermMark;
        return 1;
      }
      return 0;
    }
    case kOpEnd:
      // A lone term such as 2*x meets no sum and is still pending here. A REAL on top means the
      // whole formula is a constant.
      if (builder->workPending) {
        Flush();
      } else if (topReal) {
        AddConstant(e[d].real);
      }
      return 0;
    default:
      return 0;
  }
}

// Restores the thread's builder pointer whatever way the evaluation ends.
class BuilderScope {
 public:
  explicit BuilderScope(EQUATIONEDIT* b) : saved_(builder) { builder = b; }
  ~BuilderScope() { builder = saved_; }
  BuilderScope(const BuilderScope&) = delete;
  BuilderScope& operator=(const BuilderScope&) = delete;

 private:
  EQUATIONEDIT* saved_;
};

}  // namespace

EQUATION* FormulaToLinear(FRML* formula) {
  int64_t* code = formula->Code();
  if (code == nullptr) error(msg::kFormulaNotDefined, formula->name);
  code[kRpnMode] = kRpnModeTempLevel;
  code[kRpnFirstCell] = kOpNoOp;
  // A formula not flagged linear is never run under the hook.
  if (code[kRpnLinear] == 0) return nullptr;
  EQUATIONEDIT edit;
  edit.Start(nullptr);
  {
    BuilderScope scope(&edit);
    code[kRpnMode] = kRpnModeHook;
    code[kRpnHook] = static_cast<int64_t>(reinterpret_cast<intptr_t>(&FRMLEquationHijacker));
    evaluateRPN(code);
  }
  EQUATION* equation = edit.Dump(nullptr, false);
  equation->dependent = formula->dependent;
  equation->SetResiduals(formula->residuals);
  return equation;
}

void FormulaReport(FRML* formula) {
  EQUATION* equation = FormulaToLinear(formula);
  if (equation != nullptr) equation->Report();
}

}  // namespace zota
