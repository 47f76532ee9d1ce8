// Argument checking for built-in functions, calls through FUNCTION variables and
// operators: matching operands against signatures (with generic element types unified
// across the arguments), choosing among overloads, and the mismatch messages.
#include <cstring>
#include <string>
#include <vector>

#include "base/fmt.h"
#include "base/messages.h"
#include "language/parser/internal.h"
#include "language/types/type_table.h"

namespace zota {

using parsertypes::Describe;
using parsertypes::IsContainerKind;
using parsertypes::StripAlias;
using parsertypes::StyleOf;

namespace {

constexpr int kMaxParams = ETypeTable::kMaxArguments;
constexpr int kMaxDepth = 64;

bool HasGeneric(ETYPECODE type) {
  for (int depth = 0; depth < kMaxDepth; ++depth) {
    if (type == kTypeGeneric) return true;
    const ETYPECODE kind = ttypes->Kind(type);
    if (kind == kKindAnnotated) {
      type = ttypes->Extra(type);
    } else if (IsContainerKind(kind)) {
      type = ttypes->Element(type);
    } else {
      return false;
    }
  }
  return false;
}

// The type with its innermost generic element (or, with any, ANY) replaced.
ETYPECODE Rebuild(ETYPECODE type, ETYPECODE general, bool any, int depth = 0) {
  if (depth > kMaxDepth) return type;
  if (type == kTypeGeneric || (any && type == kTypeAny)) return general;
  const TYPETRIPLE row = ttypes->Row(type);
  if (row.kind == kKindAnnotated) {
    return ttypes->Install(row.kind, row.element, Rebuild(row.extra, general, any, depth + 1));
  }
  if (IsContainerKind(row.kind)) {
    return ttypes->Install(row.kind, Rebuild(row.element, general, any, depth + 1), row.extra);
  }
  return type;
}

struct Alternative {
  ETYPECODE signature;
  int64_t opcode;
};

void Alternatives(ETYPECODE type, int64_t opcode, std::vector<Alternative>& out, int depth) {
  if (depth > 4 * kMaxDepth || out.size() > 1000) return;
  const TYPETRIPLE row = ttypes->Row(type);
  if (row.kind == kKindOverloads) {
    Alternatives(row.element, opcode, out, depth + 1);
    Alternatives(row.extra, opcode, out, depth + 1);
  } else if (row.kind == kKindOverload) {
    out.push_back({row.element, row.extra});
  } else if (row.kind == kKindFunction) {
    out.push_back({type, opcode});
  }
}

}  // namespace

int parsertypes::SignatureParams(ETYPECODE signature, ETYPECODE* params, int max) {
  ETYPECODE rest = ttypes->Extra(signature);
  int n = 0;
  if (rest == 0) return 0;
  while (ttypes->Kind(rest) == kKindArgument && n < max) {
    params[n++] = ttypes->Element(rest);
    rest = ttypes->Extra(rest);
    if (rest == 0) return n;
  }
  if (n < max) params[n++] = rest;
  return n;
}

// %PARMSPOKE checks the shape of its values against the set itself (one row or one column
// of the set's length), so a real array reaches it as written: converting it to a vector
// first would refuse a wrong shape without saying what the set needs.
bool EParser::State::KeepsArrayShape(int64_t opcode, int k, ETYPECODE given) const {
  if (opcode != op::kParmspoke || k != 1) return false;
  given = StripAlias(given);
  const ETYPECODE kind = ttypes->Kind(given);
  return (kind == kKindVector || kind == kKindRectangular || kind == kKindSymmetric) &&
         ttypes->Element(given) == kTypeReal;
}

// A pointer keeps the type of what it points at, so a variable that holds one, and what
// %DEREF gives back through it, have that type and not ANY.
void EParser::State::PointerResultType(int64_t opcode, int first, int args, ETYPECODE* result) {
  if (args != 1) return;
  const ETYPECODE given = StripAlias(opnd[first].type);
  if (opcode == kOpPtrFunction && given > 0 && given != kTypeAny) {
    *result = ttypes->Install(kKindPointer, given, 0);
  } else if (opcode == kOpDerefFunction && ttypes->Kind(given) == kKindPointer &&
             ttypes->Element(given) != kTypeAny) {
    const ETYPECODE target = ttypes->Element(given);
    *result = ttypes->Kind(*result) == kKindAnnotated
                  ? ttypes->Install(kKindAnnotated, ttypes->Element(*result), target)
                  : target;
  }
}

// A name that an earlier argument of the call defines (the index of %DO), used again in a
// later argument: it is that argument's variable.
bool EParser::State::DefinedEarlierInCall(const ETYPECODE* params, int first, int i) const {
  for (int j = 0; j < i; ++j) {
    const NONTERM& o = opnd[first + j];
    if (o.state == kStUndefined && StyleOf(params[j]) == 3 &&
        std::strncmp(o.name, opnd[first + i].name, kNameBytes) == 0) {
      return true;
    }
  }
  return false;
}

// Defines the names the call's defining arguments introduce, and points later uses of the
// same names in the call at the variables made.
void EParser::State::DefineCallNames(const ETYPECODE* params, int first, int args) {
  for (int j = 0; j < args; ++j) {
    NONTERM& defining = opnd[first + j];
    if (defining.state != kStUndefined || StyleOf(params[j]) != 3) continue;
    const std::string name(defining.name, strnlen(defining.name, kNameBytes));
    CoerceNonTerminal(first + j, params[j]);
    if (defining.state != kStAddress) continue;
    for (int i = j + 1; i < args; ++i) {
      NONTERM& use = opnd[first + i];
      if (use.state != kStUndefined || name != std::string(use.name, strnlen(use.name, kNameBytes)) ||
          code[size_t(use.start)] != kOpPushGlobal) {
        continue;
      }
      code[size_t(use.start + 1)] = code[size_t(defining.start + 1)];
      code[size_t(use.start + 2)] = code[size_t(defining.start + 2)];
      use.type = defining.type;
      use.state = kStAddress;
    }
  }
}

// how: 0 a function's parameters, 1 an operator row with exact types, 2 an operator row
// allowing conversions.
bool EParser::State::CheckArguments(const ETYPECODE* params, int count, ETYPECODE result,
                                    int first, int how, ETYPECODE* outParams,
                                    ETYPECODE* outResult) {
  const int operands = oTop - first + 1;
  const int n = operands < count ? operands : count;
  for (int i = 0; i < n; ++i) {
    if (params[i] < 0) return false;
    if (opnd[first + i].state != kStUndefined) continue;
    if (how == 0 && StyleOf(params[i]) == 3) continue;
    if (how == 0 && DefinedEarlierInCall(params, first, i)) continue;
    UnIDNonterminal(first + i);
  }
  ETYPECODE general = -1;
  bool generic = false;
  for (int i = 0; i < n; ++i) {
    ETYPECODE wanted = StripAlias(params[i]);
    if (!HasGeneric(wanted)) continue;
    generic = true;
    ETYPECODE given = opnd[first + i].type;
    for (int depth = 0; IsContainerKind(ttypes->Kind(wanted)) && depth < kMaxDepth; ++depth) {
      if (!IsContainerKind(ttypes->Kind(given))) return false;
      wanted = ttypes->Element(wanted);
      given = ttypes->Element(given);
    }
    if (IsContainerKind(ttypes->Kind(given))) given = ttypes->Element(given);
    general = general < 0 ? given : MoreGeneralType(general, given);
    if (general < 0) return false;
  }
  for (int i = 0; i < count; ++i) {
    outParams[i] = generic && general >= 0 ? Rebuild(params[i], general, false) : params[i];
  }
  for (int i = 0; i < n; ++i) {
    const NONTERM& o = opnd[first + i];
    const ETYPECODE wanted = outParams[i];
    if (how == 1) {
      if (!ttypes->TypesMatch(o.type, StripAlias(wanted))) return false;
      continue;
    }
    const int16_t c = CoercionOperator(o.type, wanted);
    if (c == kOpNoConversionPossible) return false;
    if (how == 0 && c == kOpNoConversionReference && o.state != kStAddress &&
        o.state != kStFetched && o.state != kStUndefined) {
      return false;
    }
  }
  if (operands != count) return false;
  *outResult = generic && general >= 0 ? Rebuild(result, general, true) : result;
  return true;
}

bool EParser::State::FunctionCheckArgs(ETYPECODE signature, int first, ETYPECODE* params,
                                       int* count, ETYPECODE* result) {
  ETYPECODE wanted[kMaxParams];
  *count = parsertypes::SignatureParams(signature, wanted, kMaxParams);
  return CheckArguments(wanted, *count, ttypes->Element(signature), first, 0, params, result);
}

// The conditional function: the branches become lazily evaluated arguments of their more
// general type, which is the call's type.
ETYPECODE EParser::State::ConditionalArguments(int first) {
  const ETYPECODE general = MoreGeneralType(opnd[first + 1].type, opnd[first + 2].type);
  if (general < 0) ttypes->TypecastError(opnd[first + 2].type, opnd[first + 1].type, TRUE);
  const ETYPECODE lazy = ttypes->Install(kKindAnnotated, 9, general);
  CoerceNonTerminal(first + 2, lazy);
  CoerceNonTerminal(first + 1, lazy);
  CoerceNonTerminal(first, kTypeReal);
  return general;
}

// The first alternative of a built-in function that fits the arguments, with its
// arguments converted; the opcode of that alternative.
int64_t EParser::State::ChooseOverload(const TERMINAL& t, int first, ETYPECODE* result) {
  int64_t opcode = t.spec.value;
  const int args = oTop - first + 1;
  ETYPECODE params[kMaxParams];
  std::vector<Alternative> alternatives;
  Alternatives(t.spec.type, opcode, alternatives, 0);
  bool fits = false;
  int count = 0;
  for (const Alternative& a : alternatives) {
    if (FunctionCheckArgs(a.signature, first, params, &count, result)) {
      opcode = a.opcode;
      fits = true;
      break;
    }
  }
  if (!fits) FunctionArgError(t.spec.type, first, t.spec.name);
  if (opcode == kOpIfFunction && args == 3) {
    *result = ConditionalArguments(first);
  } else {
    DefineCallNames(params, first, args);
    for (int k = args - 1; k >= 0; --k) {
      if (KeepsArrayShape(opcode, k, opnd[first + k].type)) continue;
      CoerceNonTerminal(first + k, params[k]);
    }
    PointerResultType(opcode, first, args, result);
  }
  return opcode;
}

void EParser::State::ReduceCall(TERMINAL& t) {
  const int first = t.level;
  const int args = oTop - first + 1;
  if (first < 0 || args < 0) syntaxError(msg::kOperandMissing);
  int64_t opcode = t.spec.value;
  ETYPECODE result = kTypeAny;
  if (opcode == kOpPercentFunction) {
    for (int i = first; i <= oTop; ++i) {
      if (opnd[i].state == kStUndefined) UnIDNonterminal(i);
    }
  } else {
    opcode = ChooseOverload(t, first, &result);
  }
  int linearity = 0;
  for (int i = first; i <= oTop; ++i) {
    if (opnd[i].linearity != 0) linearity = -1;
  }
  if (args == 0) {
    OpenOperand();
    opnd[oTop].type = kTypeAny;
  }
  Emit(opcode);
  if (opcode == kOpPercentFunction) Emit(args - 1);
  Collapse(first);
  NONTERM& o = opnd[first];
  const ETYPECODE type = StripAlias(result);
  if (type != kTypeAny) o.type = type;
  o.state = kStComputed;
  o.linearity = linearity;
  // A number reached through a pointer is a variable: read when its value is wanted.
  const bool derefVariable = opcode == kOpDerefFunction && parsertypes::IsBasic(o.type);
  if (derefVariable) o.state = kStAddress;
  o.throughPointer = opcode == kOpDerefFunction && o.type != kTypeAny;
  Pop();
  TOKENSPEC spec;
  spec.type = o.type;
  PushAt(opcode == kOpSeriesFunction || derefVariable ? kTkVariable2 : kTkComputed, &spec, oTop);
}

void EParser::State::ReduceIndirectCall(TERMINAL& t) {
  const int function = t.level;
  if (function < 0 || function > oTop) syntaxError(msg::kOperandMissing);
  const int first = function + 1;
  const int args = oTop - function;
  const ETYPECODE signature = opnd[function].type;
  ETYPECODE params[kMaxParams];
  ETYPECODE result = kTypeAny;
  int count = 0;
  if (!FunctionCheckArgs(signature, first, params, &count, &result)) {
    FunctionArgError(signature, first, opnd[function].name);
  }
  for (int k = args - 1; k >= 0; --k) CoerceNonTerminal(first + k, params[k]);
  Emit(kOpUserCall);
  Emit(args);
  Collapse(function);
  NONTERM& o = opnd[function];
  o.type = StripAlias(result);
  o.state = kStComputed;
  o.linearity = -1;
  Pop();
  PushAt(kTkComputed, nullptr, oTop);
}

void EParser::State::FunctionArgError(ETYPECODE signatures, int first, const char* name) {
  std::string given;
  for (int i = first; i <= oTop; ++i) {
    if (i > first) given += ",";
    given += Describe(opnd[i].type);
  }
  ParserDiagnostic(msg::kNoMatchingFunction, name, given);
  // The possibilities go one a line: together they can be longer than a message holds.
  if (errorHandling != 2) {  // 2: silent
    std::vector<Alternative> alternatives;
    Alternatives(signatures, 0, alternatives, 0);
    for (const Alternative& a : alternatives) {
      ETYPECODE params[kMaxParams];
      const int n = parsertypes::SignatureParams(a.signature, params, kMaxParams);
      std::string text = std::string("  ") + name + "(";
      for (int k = 0; k < n; ++k) {
        if (k > 0) text += ",";
        text += Describe(params[k]);
      }
      text += ")";
      fmtOutput("%s\n", text.c_str());
    }
  }
  syntaxError(msg::kNoMatchingOperator);
}

void EParser::State::OperatorArgError(int16_t token) {
  for (const TKNOPERATOR& entry : TKNOperators) {
    if (entry.token != token) continue;
    if (entry.operands == 1 && oTop >= 0) {
      ParserDiagnostic(msg::kCannotApplyOperator, entry.text, Describe(opnd[oTop].type));
    } else if (entry.operands == 2 && oTop >= 1) {
      ParserDiagnostic(msg::kCannotInterpretOperands, Describe(opnd[oTop - 1].type), entry.text,
                       Describe(opnd[oTop].type));
    }
    return;
  }
}

}  // namespace zota
