// Typing in the expression parser: which conversion a value needs to stand where another
// type is wanted, the more general of two types, conversions applied to compiled operands,
// the conversion of the whole expression to the requested type, and names not yet defined.
#include <cstring>
#include <string>

#include "base/fmt.h"
#include "base/memhandle.h"
#include "base/messages.h"
#include "base/sort.h"
#include "framework/application.h"
#include "base/user_interface.h"
#include "language/parser/internal.h"
#include "language/code/interpreter_state.h"
#include "language/workspace/symbol_table.h"
#include "language/types/type_table.h"
#include "language/workspace/variable_factory.h"
#include "language/tables/operator_opcodes.h"

namespace zota {

using parsertypes::IsArrayKind;
using parsertypes::IsBasic;
using parsertypes::StripAlias;

// An annotated type keeps its style in Element and the type it stands for in Extra, so unwrapping
// follows Extra. The limit of 8 layers keeps a circular chain from looping forever; a deeper chain
// comes back still annotated.
ETYPECODE parsertypes::StripAlias(ETYPECODE type) {
  for (int depth = 0; depth < 8 && ttypes->Kind(type) == kKindAnnotated; ++depth) {
    type = ttypes->Extra(type);
  }
  return type;
}

// Reads the outermost annotation only; 0 means the type has none.
ETYPECODE parsertypes::StyleOf(ETYPECODE type) {
  return ttypes->Kind(type) == kKindAnnotated ? ttypes->Element(type) : 0;
}

bool parsertypes::IsBasic(ETYPECODE type) { return ttypes->Kind(type) == kKindBasic; }

// A POINTER variable's cell holds the pointer: marked like a basic one, so that what uses
// it can tell the cell from a pointer value.
ETYPECODE parsertypes::CellType(ETYPECODE type) {
  const bool cell = IsBasic(type) || ttypes->Kind(type) == kKindPointer;
  // Style 2 is one of the two styles CoercionOperator treats as by reference, so a marked cell
  // type used as a target demands the variable itself.
  return cell ? ttypes->Install(kKindAnnotated, 2, type) : type;
}

std::string parsertypes::Describe(ETYPECODE type) {
  char text[ETypeTable::kDescriptorSize];
  ttypes->TypeDescriptor(type, text, sizeof text);
  return text;
}

namespace {

// Compares raw codes without stripping aliases, so callers strip first. Null means no direct row,
// not that conversion is impossible: CoercionOperator goes on to try shapes and lists.
const TYPECASTINFO* CastRow(ETYPECODE from, ETYPECODE to) {
  for (int i = 0; i < kTypeCastCount; ++i) {
    if (typeCastInfo[i].source == from && typeCastInfo[i].target == to) return &typeCastInfo[i];
  }
  return nullptr;
}

}  // namespace

// Returns the opcode that converts the value, or one of three answers that emit no conversion:
// kOpNoOpInternal (fits as it is), kOpNoConversionReference (fits, but the variable itself is
// wanted) and kOpNoConversionPossible. Nothing is changed here, so callers can probe freely, as
// MoreGeneralType does in both directions.
int16_t EParser::State::CoercionOperator(ETYPECODE from, ETYPECODE to) const {
  bool strict = false;
  if (ttypes->Kind(to) == kKindAnnotated) {
    const ETYPECODE style = ttypes->Element(to);
    // Styles 2 and 3 want the variable rather than its value. From here on, a match that would
    // need reshaping or list conversion is refused instead of returning its opcode.
    strict = style == 2 || style == 3;
    to = StripAlias(to);
  }
  from = StripAlias(from);
  const int16_t same = strict ? kOpNoConversionReference : kOpNoOpInternal;
  // ANY is accepted as a source without a check. An undefined name is typed ANY too, so callers
  // must look at kStUndefined before trusting this answer.
  if (from == kTypeAny) return same;
  for (int pass = 0; pass < 3; ++pass) {
    if (from == to || to == kTypeAny) return same;
    if (const TYPECASTINFO* row = CastRow(from, to)) {
      if (strict) return row->opcode == 1 ? kOpNoConversionReference : kOpNoConversionPossible;
      return row->opcode;
    }
    const ETYPECODE fromKind = ttypes->Kind(from), toKind = ttypes->Kind(to);
    // Arrays with matching elements differ only in shape, and the target's shape picks the opcode;
    // PACKED shares the one for SYMMETRIC. A MATRIX target sets no opcode and falls through to the
    // plain match below.
    if (IsArrayKind(fromKind) && IsArrayKind(toKind) &&
        ttypes->TypesMatch(ttypes->Element(from), ttypes->Element(to))) {
      int16_t op = 0;
      if (toKind == kKindSymmetric || toKind == kKindPacked) op = kCvToSymmetric;
      if (toKind == kKindVector) op = kCvToVector;
      if (toKind == kKindRectangular) op = kCvToRectangular;
      if (op != 0) return strict ? int16_t(kOpNoConversionPossible) : op;
    }
    if (ttypes->TypesMatch(from, to)) return same;
    // An INTEGER array of any shape is a MATRIX[INTEGER], which converts to REAL.
    if (IsArrayKind(fromKind)) {
      // The row is looked up under the MATRIX form of the source, but only the integer-to-real
      // opcode is accepted, so other MATRIX rows don't leak onto shaped arrays. A source that is
      // already a MATRIX had its chance in the direct lookup.
      const ETYPECODE generic = ttypes->Install(kKindMatrix, ttypes->Element(from), 0);
      const TYPECASTINFO* row = generic != from ? CastRow(generic, to) : nullptr;
      if (row != nullptr && row->opcode == kCvIntegerMatrixToReal) {
        return strict ? int16_t(kOpNoConversionPossible) : row->opcode;
      }
    }
    if (!IsArrayKind(toKind)) break;
    const ETYPECODE element = ttypes->Element(to);
    if (ttypes->TypesMatch(from, ttypes->Install(kKindList, element, 0))) {
      return strict ? int16_t(kOpNoConversionPossible) : int16_t(kCvListToArray);
    }
    // The target widens to a MATRIX of the same element and the tests run again. For example, REAL
    // into PACKED[REAL] has no row of its own, but the next pass finds REAL to MATRIX[REAL] and
    // returns kCvRealToMatrix. Once the target is that MATRIX, another pass could find nothing
    // new.
    const ETYPECODE generic = ttypes->Install(kKindMatrix, element, 0);
    if (to == generic) break;
    to = generic;
  }
  // A LIST target leaves the loop in its first pass, because it isn't an array kind; an array with
  // the same element is accepted here.
  if (ttypes->Kind(to) == kKindList &&
      ttypes->TypesMatch(from, ttypes->Install(kKindMatrix, ttypes->Element(to), 0))) {
    return strict ? int16_t(kOpNoConversionPossible) : int16_t(kCvArrayToList);
  }
  return kOpNoConversionPossible;
}

// Tries the conversion both ways. If only one way works, its target wins: INTEGER converts to REAL
// but not back, so the answer is REAL. If neither works the result is -1, which callers must test
// before using it as a type.
ETYPECODE EParser::State::MoreGeneralType(ETYPECODE a, ETYPECODE b) const {
  if (a == b) return b;
  const bool toB = CoercionOperator(a, b) != kOpNoConversionPossible;
  const bool toA = CoercionOperator(b, a) != kOpNoConversionPossible;
  if (toB && !toA) return b;
  if (toA && !toB) return a;
  if (!toA && !toB) return -1;
  // Each shape converts to the other, so neither is preferred: VECTOR[REAL] with SYMMETRIC[REAL]
  // gives RECTANGULAR[REAL].
  if (IsArrayKind(ttypes->Kind(a)) && IsArrayKind(ttypes->Kind(b)) &&
      ttypes->TypesMatch(ttypes->Element(a), ttypes->Element(b))) {
    return ttypes->Install(kKindRectangular, ttypes->Element(a), 0);
  }
  if (const TYPECASTINFO* row = CastRow(a, b)) return row->targetMoreGeneral ? b : a;
  return -1;
}

int16_t EParser::State::AddressOperator(ETYPECODE type) const {
  for (const ADDRESSCAST& row : addressCast) {
    if (row.type == type || ttypes->MatchingTypes(type, row.type)) return row.opcode;
  }
  return 0;
}

// Edits operand i's code in place so that it yields the wanted type. The operand may lie below the
// top, which is why cells are added through NonTerminalAddCodeAt: it moves the starts of later
// operands. A plain match leaves the operand's own type standing.
void EParser::State::CoerceNonTerminal(int i, ETYPECODE type) {
  NONTERM& o = opnd[i];
  const int16_t c = CoercionOperator(o.type, type);
  const ETYPECODE target = StripAlias(type);
  switch (c) {
    case kOpNoOpInternal: break;
    case kOpNoConversionReference:
      // A reference needs the address, so the fetch already compiled is taken back. Only
      // kStFetched is undone; a kStFetched2 operand keeps its fetch.
      if (o.state == kStFetched) {
        RemoveFetch(i);
        o.state = kStAddress;
      } else if (o.state == kStUndefined) {
        UnIDResolve(i, target);
      }
      break;
    // There is no break, so this relies on TypecastError not returning; otherwise the default
    // branch would append the refusal code as an instruction.
    case kOpNoConversionPossible: ttypes->TypecastError(o.type, target, TRUE);
    default:
      // An integer constant becomes a real one at compile time: [kOpPushInteger][3] turns into
      // [kOpPushReal][bits of 3.0]. The length stays 2, so no span or start moves, and the state
      // stays constant, so a later negation can still be folded.
      if (c == kCvIntegerToReal && o.state == kStConstant && Length(i) == 2 &&
          code[size_t(o.start)] == kOpPushInteger) {
        const double value = double(code[size_t(o.start + 1)]);
        code[size_t(o.start)] = kOpPushReal;
        std::memcpy(&code[size_t(o.start + 1)], &value, sizeof value);
        o.type = target;
      } else if (c == kCvToRectangular && o.state == kStInlineMatrix) {
        ResetArrayType(o, target);
      } else {
        const int64_t at = NonTerminalAddCodeAt(i, Length(i), 1);
        code[size_t(at)] = c;
        o.type = target;
        o.state = kStComputed;
      }
      break;
  }
  if (ttypes->Kind(type) == kKindAnnotated && ttypes->Element(type) == 9) {
    // A lazily evaluated argument: [21][n] code [22], n leading past the 22.
    const int64_t length = Length(i);
    // The end mark goes in first, while length is still the offset of the operand's end. With 5
    // cells of code the result is 8 cells, and n is 7: counted from n's own cell, that lands just
    // past the end mark.
    const int64_t end = NonTerminalAddCodeAt(i, length, 1);
    code[size_t(end)] = kOpLazyEnd;
    const int64_t at = NonTerminalAddCodeAt(i, 0, 2);
    code[size_t(at)] = kOpLazyStart;
    code[size_t(at + 1)] = length + 2;
    if (o.state != kStAssigned) o.state = kStComputed;
  }
}

// A name not yet defined under a goal: the goals that create names define it.
ETYPECODE EParser::State::GoalDefinesName(int16_t token, ETYPECODE goal) {
  // Under any other goal the name is an error, and UnIDNonterminal doesn't return.
  if (token != kTkTypePrefix && token != kTkGoalNew && token != kTkGoalRefNew &&
      token != kTkGoalConstraint) {
    UnIDNonterminal(oTop);
  }
  // A variable needs a definite element type, so a goal of SERIES or FRML over ANY defines the
  // REAL form.
  if (goal == ttypes->Install(kKindSeries, kTypeAny, 0)) goal = kTypeSeriesReal;
  if (goal == kTypeFrmlAny) goal = kTypeFrmlReal;
  UnIDResolve(oTop, goal);
  return goal;
}

// Under the element-wise wrapper a value that cannot convert as a whole converts element
// by element when an element type of it converts.
bool EParser::State::GoalElementwise(ETYPECODE goal) {
  if (tTop < 1 || term[tTop - 1].token != kTkWrapper) return false;
  ETYPECODE element = opnd[oTop].type;
  // Goes inward one container at a time: a VECTOR of VECTOR[INTEGER] under a REAL goal fails on
  // VECTOR[INTEGER] and succeeds on INTEGER. On success both the goal and the wrapper beneath it
  // are popped, so ReduceGoal must return at once.
  for (int depth = 0; depth < 16; ++depth) {
    if (!parsertypes::IsContainerKind(ttypes->Kind(element))) return false;
    element = ttypes->Element(element);
    if (CoercionOperator(element, goal) != kOpNoConversionPossible) {
      Emit(kOpElementwise);
      Emit(goal);
      opnd[oTop].state = kStComputed;
      Pop();
      Pop();
      return true;
    }
  }
  return false;
}

// Goals by reference and the constraint goal: no conversion, and a variable (or, for a
// constraint, a relation) is needed.
void EParser::State::GoalReference(int16_t token, int16_t c, ETYPECODE goal) {
  NONTERM& o = opnd[oTop];
  if (c != kOpNoOpInternal) syntaxError(msg::kExpectedVariableOfType, parsertypes::Describe(goal));
  if (o.state == kStAssigned) {
    SyncTop();
    // The last cell of an assignment is its opcode. It moves behind kOpAssignReference as that
    // instruction's operand, and kOpDiscard follows.
    const int64_t opcode = code.back();
    code.back() = kOpAssignReference;
    Emit(opcode);
    Emit(kOpDiscard);
  } else if (o.state == kStFetched) {
    RemoveFetch(oTop);
    o.state = kStAddress;
  } else if (o.state != kStAddress) {
    // Whatever is neither assigned, fetched by kStFetched nor a plain address is refused under a
    // reference goal. A constraint may be an expression, but its code must end in an equality or
    // an inclusive inequality; strict ones are rejected.
    if (token != kTkGoalConstraint) LValueError(goal);
    o.type = goal;
    o.state = kStComputed;
    const int64_t last = code.back();
    if (last != op::kEqualReals && last != op::kEqualArrayReal && last != op::kGreaterEqualReals &&
        last != op::kGreaterEqualArrayReal && last != op::kLessEqualReals &&
        last != op::kLessEqualArrayReal) {
      syntaxError(msg::kInvalidConstraint);
    }
  }
}

void EParser::State::GoalValue(int16_t token, int16_t c, ETYPECODE goal) {
  NONTERM& o = opnd[oTop];
  if (c == kOpNoOpInternal) {
    // VOID, ANY and the open FRML and SERIES goals say what is accepted, not what the value is, so
    // the operand keeps its own type.
    if (goal != kTypeVoid && goal != kTypeAny && goal != kTypeFrmlAny &&
        goal != ttypes->Install(kKindSeries, kTypeAny, 0)) {
      o.type = goal;
    }
    if (o.state != kStAssigned) o.state = kStComputed;
  } else if (token == kTkGoalValue && tTop >= 1 && term[tTop - 1].token == kTkAssign &&
             (c == kCvToSymmetric || c == kCvToRectangular || c == kCvToVector)) {
    // The assignment itself reshapes arrays.
    if (c == kCvToRectangular && o.state == kStInlineMatrix) {
      ResetArrayType(o, goal);
    } else {
      o.type = goal;
      o.state = kStComputed;
    }
  } else {
    CoerceNonTerminal(oTop, goal);
  }
}

// In a list item an integer may stand for a series or equation by number. If the goal is a set of
// alternatives that includes EQUATION, it is narrowed to EQUATION, so that the later conversion
// has a single target to look up.
ETYPECODE EParser::State::NumberedItemGoal(int i, ETYPECODE goal) {
  const bool objects = goal == kTypeSeriesReal || goal == kTypeSeriesComplex || goal == kTypeEquation;
  const bool equationAmong =
      ttypes->Kind(goal) == kKindAlternative && ttypes->TypesMatch(kTypeEquation, goal);
  if (!objects && !equationAmong) return goal;
  if (opnd[i].type == kTypeConstantInteger) CoerceNonTerminal(i, kTypeInteger);
  if (opnd[i].type != kTypeInteger) return goal;
  return objects ? goal : kTypeEquation;
}

void EParser::State::ReduceGoal(TERMINAL& t) {
  if (oTop < t.level || oTop < 0) syntaxError(msg::kOperandMissing);
  ETYPECODE goal = StripAlias(t.spec.type);
  const int16_t token = t.token;
  // This must come before the conversion check: an undefined name has type ANY, which converts to
  // everything and would slip through unnoticed.
  if (opnd[oTop].state == kStUndefined) goal = GoalDefinesName(token, goal);
  if (listItem && &t == &term[goalIndex]) goal = NumberedItemGoal(oTop, goal);
  const int16_t c = CoercionOperator(opnd[oTop].type, goal);
  if (c == kOpNoConversionPossible) {
    if (GoalElementwise(goal)) return;
    ttypes->TypecastError(opnd[oTop].type, goal, TRUE);
  }
  if (token == kTkGoalRef || token == kTkGoalRefNew || token == kTkGoalConstraint) {
    GoalReference(token, c, goal);
  } else {
    GoalValue(token, c, goal);
  }
  const NONTERM& o = opnd[oTop];
  // The goal's terminal is rewritten instead of popped, so the result is reduced once more as a
  // variable. As kTkVariable2 rather than kTkVariable, it gets no kOpCompoundValue from
  // ReduceVariable.
  if (!IsBasic(o.type) && o.state != kStAssigned) {
    // An enclosing reduction takes the result as a variable reference.
    t.token = kTkVariable2;
    t.group = 0;
    t.spec.type = o.type;
    t.level = oTop;
    return;
  }
  Pop();
  if (token == kTkGoalText && goal == kTypeLabel) Emit(kOpLabelText);
}

namespace {

// Types a variable can have: signature kinds and the placeholders VOID, ANY and the
// generic element name what an argument accepts, never what a variable holds.
bool IsVariableType(ETYPECODE type) {
  // Follows element types inward until a basic, function or pointer type settles it, so a LIST of
  // VECTOR[REAL] is judged by REAL. Running out of depth counts as no.
  for (int depth = 0; depth < 32; ++depth) {
    const TYPETRIPLE row = ttypes->Row(type);
    switch (row.kind) {
      case kKindBasic: return row.element != 0 && row.element != 13 && row.element != 14;
      case kKindFunction: case kKindPointer: return true;
      default:
        if (row.kind > kKindPointer) return false;
        type = row.element;
    }
  }
  return false;
}

}  // namespace

// Fills in the reference that ReduceLeaf left for an undefined name: [kOpPushGlobal][0][0] becomes
// [kOpPushGlobal][object][cell type]. The opcode is checked first because any other code has no
// such cells to overwrite.
void EParser::State::UnIDResolve(int i, ETYPECODE type) {
  NONTERM& o = opnd[i];
  type = StripAlias(type);
  if (!IsVariableType(type) || code[size_t(o.start)] != kOpPushGlobal) UnIDNonterminal(i);
  void* object = nullptr;
  // Without defineNames nothing is created and the object cell stays 0, yet the type is still
  // settled so that parsing can go on. The object is made permanent because the compiled code
  // holds its raw address.
  if (defineNames) {
    object = Datum(type, kPermanent);
    HashTableIn(o.name, kSymbolVariable, type, object, 1);
  }
  code[size_t(o.start + 1)] = int64_t(reinterpret_cast<intptr_t>(object));
  code[size_t(o.start + 2)] = parsertypes::CellType(type);
  o.type = type;
  o.state = kStAddress;
}

void EParser::State::UnIDNonterminal(int i) { UnIDError(opnd[i].name); }

// Every path ends in a throw, so callers need no code for a return. With errorHandling at 0 it
// first lists similar names, sorted, from the global table and, while compiling, the local one
// too.
void EParser::State::UnIDError(const char* name) {
  syntaxErrorDisplay(msg::kNotDefined, name);
  if (errorHandling == 0) {
    EMemoryHandle* list = EMemoryHandle::Create(long(sizeof(HASHCLOSE)), kTemporary);
    if (hashGlobal != nullptr) hashGlobal->CloseMatches(name, list);
    if (ExecMode == kModeCompile && hashLocal != nullptr) hashLocal->CloseMatches(name, list);
    if (list->count > 0) {
      SortArray(list->data, long(list->count), long(sizeof(HASHCLOSE)), HASHCLOSE::Compare,
                nullptr);
      fmtOutput("Is it possible you meant\n");
      for (long k = 0; k < long(list->count); ++k) {
        fmtOutput("  %s\n", static_cast<HASHCLOSE*>(list->Address(k))->name);
      }
    }
    fmtOutput("If the name isn't mistyped, it's possible that you have a poorly formatted "
              "instruction\n");
    fmtOutput("Common errors are\n");
    fmtOutput(" * a space before the ( in an option field\n");
    fmtOutput(" * a missing space before = in a SET or FRML\n");
    fmtOutput(" * a missing $ at the end of a long line which continues to the next\n");
    errorRecovery();
  }
  // When messages go to ShowAlert the throw comes before AbortThread, so the application isn't
  // asked to abort the thread.
  if (errorMessageFunction == ShowAlert) throw int(0);
  if (theAppl != nullptr) theAppl->AbortThread(0);
  throw int(0);
}

void EParser::State::LValueError(ETYPECODE type) {
  syntaxError(msg::kExpectedVariableOfType, parsertypes::Describe(type));
}

}  // namespace zota
