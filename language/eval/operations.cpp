// The opcodes the run loop hands out: which family carries each one, the structural cells
// that are rare in formulas (string literals, dimension references, inline matrices,
// several values, formula literals, lazy arguments, user FUNCTION calls), and the call of
// a registered built-in with its operands.
#include <cstring>

#include "base/memory.h"
#include "base/messages.h"
#include "language/eval/internal.h"
#include "language/tables/function_table.h"
#include "language/workspace/matrix.h"
#include "language/code/rpn_code.h"
#include "language/workspace/string_object.h"
#include "language/types/type_table.h"
#include "language/tables/operator_opcodes.h"

namespace zota {

namespace {

bool IsIntegerOperator(int op) {
  switch (op) {
    case op::kAddIntegers: case op::kSubtractIntegers: case op::kMultiplyIntegers: case op::kDivideIntegers: case op::kNegateInteger: case op::kEqualIntegers: case op::kPowerIntegers: case op::kGreaterEqualIntegers:
    case op::kGreaterIntegers: case op::kNotEqualIntegers: case op::kLessEqualIntegers: case op::kLessIntegers: case op::kAndIntegers: case op::kNotInteger: case op::kOrIntegers: case op::kXorIntegers:
      return true;
    default:
      return false;
  }
}

bool IsComplexOperator(int op) {
  switch (op) {
    case op::kAddComplexes: case op::kSubtractComplexes: case op::kMultiplyRealComplex: case op::kMultiplyComplexReal: case op::kMultiplyComplexes: case op::kDivideComplexes: case op::kNegateComplex: case op::kEqualComplexes:
    case op::kPowerComplexes: case op::kNotEqualComplexes:
      return true;
    default:
      return false;
  }
}

bool IsStringOperator(int op) {
  switch (op) {
    case op::kAppendInteger: case op::kJoinStrings: case op::kEqualStrings: case op::kGreaterEqualStrings: case op::kGreaterStrings: case op::kNotEqualStrings: case op::kLessEqualStrings: case op::kLessStrings:
      return true;
    default:
      return false;
  }
}

bool IsScalarAssignment(int op) { return (op >= op::kAssignFunction && op <= op::kAssignString) || op == op::kAssignPointer; }

}  // namespace

void EvalOperation(int opcode) {
  if (opcode < kOpFirstFunction) return EvalStructural(opcode);
  if (opcode <= kOpLastFunction) return EvalBuiltin(opcode);
  if (IsIntegerOperator(opcode)) return EvalIntegerOperator(opcode);
  if (IsComplexOperator(opcode)) return EvalComplexOperator(opcode);
  if (IsStringOperator(opcode)) return EvalStringOperator(opcode);
  if (IsScalarAssignment(opcode)) return EvalAssignment(opcode);
  if (opcode >= op::kAddAssignInteger && opcode <= op::kDivideAssignComplex) return EvalCompoundAssignment(opcode);
  if (opcode >= kOpFirstConversion && opcode <= kOpLastConversion) return EvalConversion(opcode);
  if (opcode >= kOpFirstFetch && opcode <= kOpLastFetch) return EvalFetch(opcode);
  EvalBuiltin(opcode);
}

namespace {

// The operand counts of operators, conversions and fetches.
int OperatorOperands(int op) {
  switch (op) {
    case op::kNegateInteger: case op::kNegateReal: case op::kNegateComplex: case op::kLagIndex: case op::kNotInteger: case op::kNotReal: return 1;
    case op::kDateOfThree: return 3;
    default: break;
  }
  if (op >= kOpFirstConversion && op <= kOpLastConversion) return 1;
  switch (op) {
    case kFetchVector: return 2;
    case kFetchRectangular:
    case kFetchSymmetric: return 3;
    case kFetchSeries:
    case kFetchFormula:
    case kFetchHash:
    case kFetchList: return 2;
    default: break;
  }
  if (op >= kOpFirstFetch) return 1;
  return 2;
}

// A built-in's argument count from its FUNCTION signature: none, one argument, or a chain
// of argument cells. The signatures are fixed type codes, the same in every run.
int SignatureOperands(int opcode) {
  const int row = opcode - kOpFirstFunction;
  const ETYPECODE signature = FuncInfo[row].signature;
  if (signature < 0 || signature >= kBasicTypeCount) return 0;
  ETYPECODE list = BasicTypes[signature].extra;
  int n = 0;
  while (list > 0 && list < kBasicTypeCount && BasicTypes[list].kind == kKindArgument) {
    ++n;
    list = BasicTypes[list].extra;
  }
  return list != 0 ? n + 1 : n;
}

struct OperandTable {
  int8_t counts[kOpCount];
  OperandTable() {
    for (int op = 0; op < kOpCount; ++op) {
      counts[op] = op < kOpFirstFunction ? -1
                   : op <= kOpLastFunction ? int8_t(SignatureOperands(op))
                                           : int8_t(OperatorOperands(op));
    }
  }
};

}  // namespace

int EvalOperandCount(int opcode) {
  static const OperandTable table;
  if (opcode < 0 || opcode >= kOpCount) return -1;
  return table.counts[opcode];
}

void EvalBuiltin(int opcode) {
  EvalStack& s = EvalCurrentStack();
  int n;
  if (opcode == kOpPercentFunction) {
    n = int(*evalState.code++) + 1;
  } else {
    n = EvalOperandCount(opcode);
  }
  BuiltinHandler handler = BuiltinFor(opcode);
  if (handler == nullptr || n < 0) BuiltinNotAvailable(opcode);
  if (n > s.depth + 1)
    error(msg::kArrayUnusable);  // fewer entries than operands: a malformed block
  if (n == 0) EvalPush();
  const int32_t first = n == 0 ? s.depth : s.depth - n + 1;
  EVALSTACKTYPE* args = &s.entries[first];
  handler(opcode, args, n);
  // A handler that consumed a following store has already lowered the depth to its target.
  if (s.depth >= first) s.depth = first;
}

}  // namespace zota
