// Reductions of the expression parser: the code written for each kind of terminal, the
// operand records and their code ranges, the operand spans of the block's trailer,
// operators, assignments, calls, frozen (&) operands and the linearity mark.
#include <cstring>
#include <vector>

#include "base/messages.h"
#include "language/parser/internal.h"
#include "language/types/type_table.h"
#include "language/tables/operator_opcodes.h"

namespace zota {

using parsertypes::CellType;
using parsertypes::IsBasic;
using parsertypes::StripAlias;

void EParser::State::EmitReal(double value) {
  int64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  code.push_back(bits);
}

int64_t EParser::State::Length(int i) const {
  return i == oTop ? int64_t(code.size()) - opnd[i].start : opnd[i].length;
}

void EParser::State::SyncTop() {
  if (oTop >= 0) opnd[oTop].length = int64_t(code.size()) - opnd[oTop].start;
}

int EParser::State::OpenOperand() {
  if (oTop >= kParserStackSize - 1) error(msg::kStackOverflow);
  SyncTop();
  NONTERM& o = opnd[++oTop];
  o = NONTERM();
  o.start = int64_t(code.size());
  return oTop;
}

// The operands from first up merge into the first: its code runs to the end of the buffer.
void EParser::State::Collapse(int first) {
  oTop = first;
  opnd[first].throughPointer = false;
  SyncTop();
}

namespace {

// The spans are kept in order of their starts: the index of the first pair starting at or
// after start, found by halving so that a long expression's many spans cost no scan each.
size_t FirstSpanFrom(const std::vector<int64_t>& spans, int64_t start) {
  size_t lo = 0, hi = spans.size() / 2;
  while (lo < hi) {
    const size_t mid = lo + (hi - lo) / 2;
    if (spans[2 * mid] < start) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return 2 * lo;
}

}  // namespace

void EParser::State::RecordSpan(int i) {
  const int64_t start = opnd[i].start;
  const int64_t length = Length(i);
  spans.resize(FirstSpanFrom(spans, start));
  spans.push_back(start);
  spans.push_back(length);
}

// Opens count cells at position inside or right after the code of the operand that starts
// at ownerStart, keeping spans, nested-block placeholders and matrix elements in place.
void EParser::State::InsertCells(int64_t position, int64_t count, int64_t ownerStart) {
  code.insert(code.begin() + position, size_t(count), 0);
  for (size_t k = 0; k < spans.size(); k += 2) {
    const int64_t s = spans[k], l = spans[k + 1];
    if (s <= ownerStart && s + l >= position && s + l > ownerStart) {
      spans[k + 1] += count;
    } else if (s >= position) {
      spans[k] += count;
    }
  }
  for (NestedBlock& block : nested) {
    if (block.placeholder >= position) block.placeholder += count;
  }
  for (int level = 0; level <= matrixLevel && level < 2; ++level) {
    for (InlineElement& e : matrices[level].elements) {
      if (e.start >= position) e.start += count;
    }
  }
}

int64_t EParser::State::NonTerminalAddCodeAt(int i, int64_t offset, int64_t count) {
  SyncTop();
  NONTERM& o = opnd[i];
  const int64_t position = o.start + offset;
  InsertCells(position, count, o.start);
  o.length += count;
  for (int j = i + 1; j <= oTop; ++j) opnd[j].start += count;
  return position;
}

// Removes one cell of operand i's code.
void EParser::State::RemoveCell(int i, int64_t position) {
  SyncTop();
  code.erase(code.begin() + position);
  opnd[i].length -= 1;
  for (int j = i + 1; j <= oTop; ++j) opnd[j].start -= 1;
  // Spans are in order and apart, so only the last one starting at or before the cell can
  // hold it; those after it move back. Halving finds the place in a long expression.
  const size_t after = FirstSpanFrom(spans, position + 1);
  for (size_t k = after; k < spans.size(); k += 2) spans[k] -= 1;
  if (after >= 2 && position < spans[after - 2] + spans[after - 1]) spans[after - 1] -= 1;
  for (NestedBlock& block : nested) {
    if (block.placeholder > position) block.placeholder -= 1;
  }
}

// The fetch cell that ends a fetched variable's code: removing it leaves the address.
void EParser::State::RemoveFetch(int i) {
  const int64_t length = Length(i);
  if (length > 0) RemoveCell(i, opnd[i].start + length - 1);
}

void EParser::State::Reduce() {
  TERMINAL& t = term[tTop];
  switch (t.token) {
    case kTkGlobal: case kTkUserFunction: case kTkSlotAddress: case kTkSlotValue:
    case kTkDataObject: case kTkDataOption: case kTkFunctionLocal:
      ReduceName(t);
      return;
    case kTkUndefined: case kTkReal: case kTkInteger: case kTkString: ReduceLeaf(t); return;
    case kTkVariable: case kTkVariable2: ReduceVariable(t); return;
    case kTkBareSeries: {
      // The series at the current entry: a subscript holding the entry number.
      t.token = kTkArraySub;
      t.group = 19;
      const int sub = OpenOperand();
      Emit(kOpPushEntry);
      opnd[sub].type = kTypeInteger;
      currentEntry = true;
      return;
    }
    case kTkArraySub: ReduceArraySubscript(t); return;
    case kTkHashSub: case kTkListSub: ReduceKeyedSubscript(t); return;
    case kTkAssign: ReduceAssignment(t); return;
    case kTkFreeze: ReduceFreeze(t); return;
    case kTkLagIndex: ReduceLagIndex(t); return;
    case kTkGoalDimension: syntaxError(msg::kExpectedDimensions);
    case kTkTypePrefix: case kTkGoalValue: case kTkGoalNew: case kTkGoalRef:
    case kTkGoalRefNew: case kTkGoalSeries: case kTkGoalText: case kTkGoalList:
    case kTkGoalConstraint: case kTkGoalLazy: case kTkGoalItems:
      ReduceGoal(t);
      return;
    case kTkCall: ReduceCall(t); return;
    case kTkIndirectCall: ReduceIndirectCall(t); return;
    case kTkEmpty: case kTkComputed: case kTkUnaryPlus: case kTkWrapper: Pop(); return;
    case kTkBuiltin: syntaxError(msg::kExpectedParenAfterFunction);
    default: break;
  }
  for (int i = 0; i < kReductionCount; ++i) {
    if (ReductionInfo[i].token == t.token) {
      ReduceOperator(t);
      return;
    }
  }
  syntaxError(msg::kOperandMissing);
}

// A name of a variable, local or user FUNCTION: its reference cells.
void EParser::State::ReduceName(TERMINAL& t) {
  const int i = OpenOperand();
  NONTERM& o = opnd[i];
  std::memcpy(o.name, t.spec.name, kNameBytes);
  // A procedure's parameter may carry how it is passed (an alias): its cell keeps that,
  // the operand is typed by the target.
  const ETYPECODE declared = t.spec.type;
  const ETYPECODE type = StripAlias(declared);
  o.type = type;
  o.state = kStComputed;
  if (t.token == kTkSlotAddress || t.token == kTkSlotValue || t.token == kTkFunctionLocal) {
    Emit(kOpPushSlot);
    Emit(t.spec.value);
    Emit(declared);
    t.token = t.token == kTkSlotValue ? kTkVariable2 : kTkVariable;
    t.group = 0;
    return;
  }
  const int64_t opcode = t.token == kTkDataObject || t.token == kTkDataOption
                             ? kOpPushDataObject
                             : kOpPushGlobal;
  // A LOCAL or fixed object's data word holds the object's address; the value of a switch
  // or choice option stands in its word itself, which the slot says by its sign.
  const int64_t operand = t.token == kTkDataOption ? -(t.spec.value + 1) : t.spec.value;
  if (ttypes->Kind(type) == kKindConstant) {
    const ETYPECODE element = ttypes->Element(type);
    Emit(opcode);
    Emit(operand);
    Emit(element);
    if (element == kTypeInteger) {
      // Finished here: the value itself stands in the cell.
      RecordSpan(i);
      Pop();
      PushAt(kTkComputed, nullptr, oTop);
      return;
    }
    o.type = element;
  } else {
    Emit(opcode);
    Emit(operand);
    Emit(CellType(type));
  }
  t.token = t.token == kTkDataOption ? kTkVariable2 : kTkVariable;
  t.group = 0;
}

void EParser::State::ReduceLeaf(TERMINAL& t) {
  const int i = OpenOperand();
  NONTERM& o = opnd[i];
  std::memcpy(o.name, t.spec.name, kNameBytes);
  switch (t.token) {
    case kTkUndefined:
      Emit(kOpPushGlobal);
      Emit(0);
      Emit(0);
      o.type = kTypeAny;
      o.state = kStUndefined;
      break;
    case kTkReal:
      Emit(kOpPushReal);
      EmitReal(t.spec.real);
      o.type = kTypeReal;
      o.state = kStConstant;
      break;
    case kTkInteger:
      Emit(kOpPushInteger);
      Emit(t.spec.value);
      o.type = kTypeInteger;
      o.state = kStConstant;
      break;
    default: {  // string literal: [5][n][text cells]
      const int64_t bytes = t.spec.type;
      Emit(kOpPushString);
      Emit(bytes);
      const size_t at = code.size();
      code.resize(at + size_t(RpnStringCells(bytes)), 0);
      std::memcpy(&code[at], reinterpret_cast<const char*>(intptr_t(t.spec.value)),
                  size_t(bytes));
      o.type = kTypeString;
      o.state = kStConstant;
      break;
    }
  }
  RecordSpan(i);
  Pop();
}

// A variable operand used as a value: scalars are fetched, compound values marked.
void EParser::State::ReduceVariable(TERMINAL& t) {
  if (tTop >= 1 && term[tTop - 1].token == kTkGoalDimension) {
    ReduceDimension(t);
    return;
  }
  if (oTop < 0) syntaxError(msg::kOperandMissing);
  NONTERM& o = opnd[oTop];
  const ETYPECODE kind = ttypes->Kind(o.type);
  if (style4 && (kind == kKindSeries || kind == kKindFrml)) {
    t.token = kTkBareSeries;
    return;
  }
  const bool first = t.token == kTkVariable;
  const int16_t fetch = kind == kKindBasic ? AddressOperator(o.type) : 0;
  if (fetch != 0) {
    Emit(fetch);
    o.state = first ? kStFetched : kStFetched2;
  } else {
    if (first && kind >= kKindVector && kind <= kKindFunction) Emit(kOpCompoundValue);
    o.state = first ? kStAddress : kStAddress2;
  }
  RecordSpan(oTop);
  Pop();
}

int EParser::State::NonTerminalLinearityCheck(int top, int bottom, int64_t opcode) const {
  int n = 0, m = 0;
  for (int i = bottom; i <= top; ++i) {
    const int lin = opnd[i].linearity;
    if (lin < 0) return -1;
    if (lin == 1 || lin == 2) ++n;
    if (lin == 1) ++m;
  }
  if (n == 0) return 0;
  switch (opcode) {
    case op::kAddReals: return 2;
    case op::kSubtractReals: return opnd[top].linearity == 2 ? -1 : 2;
    case op::kMultiplyReals: return n == 2 || m == 0 ? -1 : 1;
    default: return -1;
  }
}

namespace {

// A table row's parameter as a type code, installing the generic shapes on use.
ETYPECODE RowType(ETYPECODE marker, ETYPECODE operand) {
  switch (marker) {
    case kSigListT: return ttypes->Install(kKindList, kTypeGeneric, 0);
    case kSigVectorT: return ttypes->Install(kKindVector, kTypeGeneric, 0);
    case kSigMatrixAny: return ttypes->Install(kKindMatrix, kTypeAny, 0);
    case kSigFunction:
      return ttypes->Kind(operand) == kKindFunction ? operand : ETYPECODE(-1);
    default: return marker;
  }
}

}  // namespace

void EParser::State::ReduceOperator(TERMINAL& t) {
  SyncTop();
  const int first = t.level;
  const int count = oTop - first + 1;
  if (first < 0 || count < 1 || count > 3) syntaxError(msg::kOperandMissing);
  int chosen = -1;
  ETYPECODE params[3] = {0, 0, 0};
  ETYPECODE result = 0;
  for (int pass = 0; pass < 2 && chosen < 0; ++pass) {
    for (int r = 0; r < kReductionCount && chosen < 0; ++r) {
      const REDUCTIONINFO& row = ReductionInfo[r];
      if (row.token != t.token || row.count != count) continue;
      ETYPECODE wanted[3];
      for (int k = 0; k < count; ++k) wanted[k] = RowType(row.params[k], opnd[first + k].type);
      const ETYPECODE res = RowType(row.result, opnd[first].type);
      if (CheckArguments(wanted, count, res, first, pass == 0 ? 1 : 2, params, &result)) {
        chosen = r;
      }
    }
  }
  if (chosen < 0) {
    OperatorArgError(t.token);
    syntaxError(msg::kNoMatchingOperator);
  }
  const int64_t opcode = ReductionInfo[chosen].opcode;
  if ((opcode == op::kEqualArrayReal || opcode == op::kGreaterEqualArrayReal || opcode == op::kLessEqualArrayReal) && !style10)
    syntaxError(msg::kNoMatchingOperator);
  // A compound assignment updates its left operand in place: it must be a variable of the
  // row's own type, never a value converted from something else.
  if (t.token >= kTkAddAssign && t.token <= kTkAddAssign + 3) {
    const NONTERM& target = opnd[first];
    if ((target.state != kStAddress && target.state != kStAddress2) ||
        StripAlias(target.type) != StripAlias(params[0])) {
      LValueError(params[0]);
    }
  }
  for (int k = count - 1; k >= 0; --k) CoerceNonTerminal(first + k, params[k]);
  NONTERM& o = opnd[first];
  if ((opcode == op::kNegateInteger || opcode == op::kNegateReal) && o.state == kStConstant &&
      Length(first) == 2) {
    // Folded: the constant changes sign in place.
    int64_t& cell = code[size_t(o.start + 1)];
    // Unsigned arithmetic: the most negative INTEGER negates to itself, as at run time.
    cell = opcode == op::kNegateInteger ? int64_t(uint64_t(0) - uint64_t(cell))
                                      : int64_t(uint64_t(cell) ^ (uint64_t(1) << 63));
    Pop();
    return;
  }
  Emit(opcode);
  const int linearity = NonTerminalLinearityCheck(oTop, first, opcode);
  Collapse(first);
  o.type = StripAlias(result);
  o.state = kStComputed;
  o.linearity = linearity;
  Pop();
}

void EParser::State::ReduceAssignment(TERMINAL& t) {
  const int left = t.level;
  if (left < 0 || oTop != left + 1) syntaxError(msg::kOperandMissing);
  NONTERM& l = opnd[left];
  NONTERM& r = opnd[left + 1];
  if (l.state == kStUndefined) {
    ETYPECODE type = 0;
    if (tTop >= 1) {
      const int16_t below = term[tTop - 1].token;
      if (below == kTkTypePrefix || (below >= kTkGoalValue && below <= kTkGoalConstraint) ||
          below == kTkGoalItems) {
        type = StripAlias(term[tTop - 1].spec.type);
      }
    }
    if (type == 0 || type == kTypeAny) {
      if (r.state == kStUndefined) UnIDNonterminal(left + 1);
      for (int k = 0; k < kTypeCastCount; ++k) {
        const TYPECASTINFO& row = typeCastInfo[k];
        if (row.source == r.type && row.target == kTypeInteger && row.opcode != 1) {
          CoerceNonTerminal(left + 1, kTypeInteger);
          break;
        }
      }
      type = r.type;
      if (type == kTypeMatrixReal) type = kTypeRectangularReal;
      if (type == kTypeMatrixComplex) type = kTypeRectangularComplex;
    }
    UnIDResolve(left, type);
  }
  CoerceNonTerminal(left + 1, l.type);
  int chosen = -1;
  for (int k = 0; k < kReductionCount && chosen < 0; ++k) {
    const REDUCTIONINFO& row = ReductionInfo[k];
    if (row.token != kTkAssign) continue;
    const ETYPECODE wanted = RowType(row.params[0], l.type);
    if (wanted >= 0 && ttypes->TypesMatch(l.type, wanted)) chosen = k;
  }
  if (chosen < 0) {
    OperatorArgError(kTkAssign);
    syntaxError(msg::kNoMatchingOperator);
  }
  Emit(ReductionInfo[chosen].opcode);
  Collapse(left);
  l.state = kStAssigned;
  l.linearity = -1;
  Pop();
}

void EParser::State::ReduceLagIndex(TERMINAL& t) {
  if (oTop < t.level) syntaxError(msg::kOperandMissing);
  if (opnd[oTop].state == kStUndefined) UnIDNonterminal(oTop);
  CoerceNonTerminal(oTop, kTypeInteger);
  Emit(op::kLagIndex);
  NONTERM& o = opnd[oTop];
  o.type = kTypeInteger;
  o.state = kStComputed;
  Pop();
}

// & freezes its operand: in a formula definition the value is computed once, when the
// formula is defined, from a nested block kept beside the main one.
void EParser::State::ReduceFreeze(TERMINAL& t) {
  if (oTop != t.level) syntaxError(msg::kOperandMissing);
  NONTERM& o = opnd[oTop];
  if (o.state == kStUndefined) UnIDNonterminal(oTop);
  if (o.type == kTypeLabel || o.type == kTypeString) {
    Pop();
    return;
  }
  if (!mode8 || CoercionOperator(o.type, kTypeInteger) == kOpNoConversionPossible) {
    ttypes->TypecastError(o.type, kTypeString, TRUE);
  }
  CoerceNonTerminal(oTop, kTypeInteger);
  SyncTop();
  const int64_t length = o.length;
  NestedBlock block;
  block.placeholder = o.start;
  block.cells = {length + 7, length + 6, 0, 0, 0, 0};
  block.cells.insert(block.cells.end(), code.begin() + o.start, code.end());
  block.cells.push_back(kOpEnd);
  nested.push_back(std::move(block));
  code.resize(size_t(o.start));
  spans.resize(FirstSpanFrom(spans, o.start));
  Emit(kOpPushInteger);
  Emit(kNestedBlockPlaceholder);
  SyncTop();
  o.type = kTypeInteger;
  o.state = kStComputed;
  o.linearity = 0;
  RecordSpan(oTop);
  Pop();
}

}  // namespace zota
