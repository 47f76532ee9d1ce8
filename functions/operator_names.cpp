// How messages name an operator that has no handler for its operands: the symbol the user
// wrote and the types on the stack, never the operator's number.
#include "functions/operator_names.h"

#include "language/eval/evaluator.h"
#include "language/eval/internal.h"
#include "language/parser/internal.h"

namespace zota {

// An operator as the user wrote it, with the types of its operands on the stack:
// "+ of LIST[REAL] and REAL". Its number means nothing to the user.
std::string DescribeOperator(int opcode) {
  const REDUCTIONINFO* row = nullptr;
  for (int i = 0; i < kReductionCount && row == nullptr; ++i)
    if (ReductionInfo[i].opcode == opcode) row = &ReductionInfo[i];
  const char* symbol = nullptr;
  for (const TKNOPERATOR& op : TKNOperators)
    if (row != nullptr && op.token == row->token) symbol = op.text;
  if (symbol == nullptr) return "The operation";
  std::string text = symbol;
  const EvalStack& s = EvalCurrentStack();
  const int count = row->count == 1 && row->token == kTkAssign ? 2 : row->count;
  const char* joint = " of ";
  for (int k = count - 1; k >= 0 && s.depth - k >= 0; --k) {
    text += joint;
    text += parsertypes::Describe(s.entries[s.depth - k].type);
    joint = " and ";
  }
  return text;
}

}  // namespace zota
