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

namespace zota {

namespace {

bool IsIntegerOperator(int op) {
  switch (op) {
    case 467: case 482: case 493: case 506: case 542: case 546: case 551: case 555:
    case 559: case 562: case 566: case 570: case 573: case 575: case 577: case 579:
      return true;
    default:
      return false;
  }
}

bool IsComplexOperator(int op) {
  switch (op) {
    case 469: case 484: case 495: case 496: case 497: case 508: case 544: case 548:
    case 553: case 564:
      return true;
    default:
      return false;
  }
}

bool IsStringOperator(int op) {
  switch (op) {
    case 470: case 471: case 549: case 557: case 561: case 565: case 568: case 572:
      return true;
    default:
      return false;
  }
}

bool IsScalarAssignment(int op) { return (op >= 516 && op <= 521) || op == 529; }

}  // namespace

void EvalOperation(int opcode) {
  if (opcode < kOpFirstFunction) return EvalStructural(opcode);
  if (opcode <= kOpLastFunction) return EvalBuiltin(opcode);
  if (IsIntegerOperator(opcode)) return EvalIntegerOperator(opcode);
  if (IsComplexOperator(opcode)) return EvalComplexOperator(opcode);
  if (IsStringOperator(opcode)) return EvalStringOperator(opcode);
  if (IsScalarAssignment(opcode)) return EvalAssignment(opcode);
  if (opcode >= 530 && opcode <= 541) return EvalCompoundAssignment(opcode);
  if (opcode >= kOpFirstConversion && opcode <= kOpLastConversion) return EvalConversion(opcode);
  if (opcode >= kOpFirstFetch && opcode <= kOpLastFetch) return EvalFetch(opcode);
  EvalBuiltin(opcode);
}

namespace {

// The operand counts of operators, conversions and fetches.
int OperatorOperands(int op) {
  switch (op) {
    case 542: case 543: case 544: case 545: case 575: case 576: return 1;
    case 584: return 3;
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
