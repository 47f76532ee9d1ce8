// The operator-precedence machinery of the expression parser: precedence groups, the
// adjacency check between neighbouring tokens, the shift-reduce loop with its bracket
// pairing, and the rules applied to some tokens before they are shifted.
#include <cctype>
#include <cstring>

#include "base/messages.h"
#include "base/textsource.h"
#include "language/parser/internal.h"
#include "language/workspace/symbol_table.h"

namespace zota {

namespace {

// NextTerminal compares g of the incoming group with f of the group on top: larger shifts, smaller
// reduces, equal pairs brackets. So {19, 18} meeting itself reduces, as 18 < 19, and groups to the
// left, while {24, 36} shifts and groups to the right.
struct PRECEDENCE {
  int16_t f, g, kind;
};

// Left precedence f (on top), right precedence g (incoming) and kind of each group.
constexpr PRECEDENCE precedenceMap[26] = {
    {50, 49, kGkOperand},    {50, 49, kGkOperand},   {0, 49, kGkOpener},
    {50, 0, kGkCloser},      {24, 36, kGkBinary},    {23, 22, kGkBinary},
    {21, 20, kGkBinary},     {35, 36, kGkPrefix},    {15, 14, kGkBinary},
    {13, 12, kGkBinary},     {17, 16, kGkPrefix},    {19, 18, kGkBinary},
    {11, 10, kGkBinary},     {0, 49, kGkOpener},     {50, 0, kGkEnd},
    {0, 49, kGkOpener},      {50, 0, kGkCloser},     {1, 49, kGkPrefix},
    {38, 39, kGkPrefix},     {50, 49, kGkOperand},   {26, 27, kGkBinary},
    {24, 25, kGkBinary},     {2, 48, kGkAssignment}, {50, 49, kGkUndefined},
    {50, 49, kGkEnd},        {50, 0, kGkEmpty},
};

// errorCheck: 0 accepted, 1 error 116, 2 error 117, 3 the top's name is undefined.
constexpr int8_t errorCheck[9][9] = {
    {0, 1, 1, 0, 0, 1, 0, 1, 0}, {2, 0, 0, 2, 2, 0, 2, 0, 0}, {0, 1, 1, 0, 0, 1, 0, 1, 0},
    {0, 1, 1, 0, 0, 1, 0, 1, 0}, {2, 0, 0, 2, 2, 0, 2, 0, 0}, {0, 1, 1, 0, 0, 1, 0, 1, 0},
    {3, 0, 3, 3, 3, 0, 3, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 1, 0, 0, 1, 0, 0, 0},
};

int16_t precedenceGroup(int16_t token) {
  const int at = token - kFirstToken;
  return at >= 0 && at < kTokenCount ? kTokenGroups[at] : -1;
}

const char* SeparatorText(int16_t token) {
  switch (token) {
    case kTkOpenParen: case kTkCloseParen: case kTkOpenArgs: case kTkCloseArgs: case kTkOpenSubs:
      return ")";
    case kTkOpenBrace: case kTkCloseBrace: return "}";
    case kTkOpenGroup: case kTkComma: return ",";
    case kTkMatrixOpen: case kTkMatrixClose: return "||";
    case kTkRowOpen: case kTkRowClose: return "|";
    default: return "";
  }
}

// These terminals own the bracket that follows them, so ClosePair reduces them as soon as it
// closes.
bool IsCallOrSubscript(int16_t token) {
  return token == kTkCall || token == kTkIndirectCall || token == kTkArraySub ||
         token == kTkHashSub || token == kTkListSub;
}

}  // namespace

int16_t EParser::State::KindOf(int16_t group) const {
  return group < 0 ? int16_t(-1) : precedenceMap[group].kind;
}

void EParser::State::PushAt(int16_t token, const TOKENSPEC* spec, int level) {
  if (tTop >= kParserStackSize - 1) error(msg::kStackOverflow);
  TERMINAL& t = term[++tTop];
  t.group = precedenceGroup(token);
  t.token = token;
  t.spec = spec != nullptr ? *spec : TOKENSPEC();
  t.level = level;
}

void EParser::State::Push(int16_t token, const TOKENSPEC* spec) {
  const int16_t kind = KindOf(precedenceGroup(token));
  // With oTop at 2, a binary operator gets level 2, its left operand, and a prefix gets 3, where
  // its operand is about to land.
  PushAt(token, spec, kind == kGkPrefix || kind == kGkOperand ? oTop + 1 : oTop);
}

void EParser::State::Pop() {
  if (tTop >= 0) --tTop;
}

// kTkTyped marks a finished result: NextTerminal lets nothing but kTkEnd follow it and then drops
// it.
void EParser::State::OntoTerminalStack() { PushAt(kTkTyped, nullptr, oTop); }

// The call through a FUNCTION-valued operand on top: the operand's terminal becomes the
// call, whose level is the function operand; its arguments follow.
void EParser::State::IndirectFunctionStack() {
  TERMINAL& t = term[tTop];
  t.token = kTkIndirectCall;
  t.group = precedenceGroup(kTkIndirectCall);
  t.level = oTop;
  PushAt(kTkOpenArgs, nullptr, oTop);
  PushAt(kTkEmpty, nullptr, oTop);
}

// Feed asks this before it lets a comma, colon, "=" or closing parenthesis end the expression. A
// new kind of opener must be listed here, or such a token would end the expression inside its
// bracket.
bool EParser::State::OpenBracketOnStack() const {
  for (int i = 0; i <= tTop; ++i) {
    switch (term[i].token) {
      case kTkOpenParen: case kTkOpenArgs: case kTkOpenBrace: case kTkOpenGroup: case kTkOpenSubs:
      case kTkMatrixOpen: case kTkRowOpen:
        return true;
      default: break;
    }
  }
  return false;
}

void EParser::State::BracketError(int16_t incoming) {
  // At the bottom of the stack the incoming token is to blame, as in "1)"; otherwise the token on
  // top is, so "(1" reports a missing ")".
  const int16_t token = term[tTop].token == kTkStart ? incoming : term[tTop].token;
  const int16_t kind = KindOf(precedenceGroup(token));
  if (kind == kGkOpener) syntaxError(msg::kMissing, SeparatorText(token));
  syntaxError(msg::kUnmatched, SeparatorText(token));
}

// A comma that separates arguments, subscripts or the items of a list is consumed here.
bool EParser::State::CommaConsumed(const TERMINAL& t) {
  // An item whose value is dropped is still compiled: its names must exist.
  const bool dropsItem = oTop >= t.level && (t.token == kTkGoalItems || t.token == kTkGoalValue ||
                                             t.token == kTkGoalSeries || t.token == kTkGoalList);
  if (dropsItem && opnd[oTop].state == kStUndefined) UnIDNonterminal(oTop);
  if (t.token == kTkGoalItems && oTop >= t.level) {
    --oTop;
    notLinear = true;
    Emit(kOpDiscard);
    return true;
  }
  if (t.token == kTkOpenArgs) DefineLoopIndex();
  if (t.token == kTkOpenArgs || t.token == kTkOpenSubs) return true;
  // The goal must lie directly on kTkStart, so a comma inside brackets is not taken for a list
  // separator. Dropping the operand puts the next item at the same level.
  if ((t.token == kTkGoalValue || t.token == kTkGoalSeries || t.token == kTkGoalList) &&
      tTop == 1 && term[0].token == kTkStart && oTop >= t.level) {
    --oTop;
    notLinear = true;
    Emit(kOpListSeparator);
    return true;
  }
  return false;
}

// The index of %DO is made as soon as its argument ends, so that the body, compiled
// after it, finds it as a variable wherever it appears, even inside a nested call.
void EParser::State::DefineLoopIndex() {
  if (!defineNames || tTop < 1) return;
  const TERMINAL& call = term[tTop - 1];
  // call.level is where the first argument lands, so equality with oTop means that the first
  // argument is the one that has just ended.
  if (call.token != kTkCall || call.spec.value != kOpDoFunction || oTop != call.level) return;
  const NONTERM& index = opnd[oTop];
  if (index.state != kStUndefined || Length(oTop) != 3 ||
      code[size_t(index.start)] != kOpPushGlobal) {
    return;
  }
  UnIDResolve(oTop, kTypeInteger);
}

// A closer meets its opener: rows and matrices are finished, calls and subscripts reduced.
void EParser::State::ClosePair(int16_t token) {
  if (token == kTkMatrixClose) InlineMatrixFinish();
  if (token == kTkRowClose) {
    // The last element of a row has no comma after it, so it is stored here, before the row is
    // counted.
    InlineMatrixReduceElement();
    InlineMatrixRowEnd();
  }
  Pop();
  // With the opener gone, a call or subscript beneath it has all its operands and is reduced.
  // Plain parentheses and a matrix leave a computed operand instead; a closed row leaves
  // kTkMatrixOpen on top.
  if (tTop >= 0 && IsCallOrSubscript(term[tTop].token)) {
    Reduce();
  } else if (token == kTkCloseParen || token == kTkMatrixClose) {
    PushAt(kTkComputed, nullptr, oTop);
  }
}

namespace {

// Inside its own body a FUNCTION's name is its result variable (or, for a PROCEDURE, not
// yet defined), so a call of itself reads as a name followed by "(".
bool NamesTheDefinitionBeingCompiled(const char* name) {
  if (symbolCompileContext.procedureName == nullptr) return false;
  const char* compiling = symbolCompileContext.procedureName();
  if (compiling == nullptr) return false;
  size_t i = 0;
  // Either name may end in a null or in padding blanks. If compiling is the shorter one, its end
  // differs from the character in name, so the loop leaves before it could read past it.
  for (; name[i] != '\0' && name[i] != ' '; ++i) {
    if (std::toupper(static_cast<unsigned char>(name[i])) !=
        std::toupper(static_cast<unsigned char>(compiling[i]))) {
      return false;
    }
  }
  return i > 0 && (compiling[i] == '\0' || compiling[i] == ' ');
}

}  // namespace

// Puts one token on the stack after the reductions it forces. Returns 0 when kTkEnd meets the
// start, that is, when the expression is complete, and 1 when more tokens may follow.
int EParser::State::NextTerminal(int16_t token, const TOKENSPEC* spec) {
  const int16_t gIn = precedenceGroup(token);
  if (tTop < 0) syntaxError(msg::kOperandMissing);
  {
    const TERMINAL& top = term[tTop];
    const int check =
        gIn < 0 || top.group < 0 ? 1 : errorCheck[KindOf(top.group)][KindOf(gIn)];
    if (check == 3) UnIDError(top.spec.name);
    if (check == 2 && token == kTkOpenParen && NamesTheDefinitionBeingCompiled(top.spec.name)) {
      syntaxError(msg::kRecursiveCall, top.spec.name);  // a FUNCTION calling itself
    }
    if (check == 2) syntaxError(msg::kOperatorMissing);
    // kTkMatrixClose is let through because Bar has just closed the last row, which leaves the
    // opener of the matrix on top with no operand after it.
    if (check == 1 && token != kTkMatrixClose) syntaxError(msg::kOperandMissing);
  }
  while (tTop >= 0) {
    TERMINAL& t = term[tTop];
    if (t.token == kTkTyped) {
      if (token != kTkEnd) syntaxError(msg::kTextAfterExpression);
      Pop();
      continue;
    }
    // This is tried again after each reduction: in f(1+2,3) the "+" is reduced first, and then the
    // comma meets kTkOpenArgs.
    if (token == kTkComma && CommaConsumed(t)) return 1;
    // Parentheses around a bare series vanish: its terminal takes the place of the "(", so it
    // stays a bare series.
    if (token == kTkCloseParen && t.token == kTkBareSeries && tTop >= 1 &&
        term[tTop - 1].token == kTkOpenParen) {
      term[tTop - 1] = t;
      Pop();
      return 1;
    }
    const int f = precedenceMap[t.group].f;
    const int g = precedenceMap[gIn].g;
    if (g > f) break;
    if (g < f) {
      Reduce();
      continue;
    }
    // A closer's token code is one above that of its opener, and new bracket tokens must keep to
    // that. The ")" also closes arguments and subscripts, which are therefore named apart.
    const bool pair = token == t.token + 1 ||
                      (token == kTkCloseParen && (t.token == kTkOpenArgs || t.token == kTkOpenSubs));
    if (pair) {
      if (token == kTkEnd) return 0;
      ClosePair(token);
      return 1;
    }
    if (token == kTkComma && t.token == kTkRowOpen) {
      InlineMatrixReduceElement();
      return 1;
    }
    BracketError(token);
  }
  if (tTop < 0) syntaxError(msg::kOperandMissing);
  TERMINAL& top = term[tTop];
  if (token == kTkColon && top.token == kTkDate3) syntaxError(msg::kTooManyColonsInDate);
  // A date such as 1990:1:1 has two colons. The second does not go on the stack but turns the
  // first into kTkDate3, and a third is an error.
  if (token == kTkColon && top.token == kTkColon) {
    top.token = kTkDate3;
    return 1;
  }
  Push(token, spec);
  return 1;
}

// Rules applied to a token before the precedence loop sees it.
int EParser::State::Feed(int16_t token, TOKENSPEC& spec) {
  if (!OpenBracketOnStack()) {
    if ((mode == kParseOption && (token == kTkCloseParen || token == kTkComma)) ||
        (mode == kParseBeforeColon && token == kTkColon) ||
        ((mode == kParseListItem || mode == kParseDialog) && token == kTkComma) ||
        (mode == kParseLeftSide && token == kTkAssign)) {
      token = kTkEnd;
    }
  }
  if (mode == kParseField && token == kTkShift) token = kTkEnd;
  switch (token) {
    case kTkOpenParen: return OpenParen(spec);
    case kTkOpenBrace: case kTkCloseBrace: return Brace(token, spec);
    case kTkOpenBracket: return TypePrefix();
    case kTkBar: return Bar(false);
    case kTkDoubleBar: return Bar(true);
    case kTkPlus: case kTkMinus: {
      // After a value the sign is binary, as in a-b; after an operator or an opener it is unary,
      // as in a*-b. An undefined name counts as a value, which leaves it to NextTerminal to report
      // the name.
      const int16_t kind = KindOf(term[tTop].group);
      const bool binary = kind == kGkOperand || kind == kGkCloser || kind == kGkEnd ||
                          kind == kGkUndefined;
      if (!binary) token = token == kTkPlus ? kTkUnaryPlus : kTkNegate;
      return NextTerminal(token, &spec);
    }
    case kTkAssign: case kTkAddAssign: case kTkSubtractAssign: case kTkMultiplyAssign: case kTkDivAssign:
      return AssignmentToken(token, spec);
    default: return NextTerminal(token, &spec);
  }
}

int EParser::State::OpenParen(TOKENSPEC& spec) {
  if (tTop < 0) syntaxError(msg::kOperandMissing);
  switch (term[tTop].token) {
    // These names are still waiting to be reduced. Doing it now gives the operand whose type
    // decides what the "(" means.
    case kTkGlobal: case kTkSlotAddress: case kTkSlotValue: case kTkDataObject:
    case kTkDataOption: case kTkUserFunction: case kTkFunctionLocal:
      Reduce();
      break;
    case kTkBareSeries: term[tTop].token = kTkVariable2; break;
    default: break;
  }
  TERMINAL& top = term[tTop];
  if (top.token == kTkUndefined) UnIDError(top.spec.name);
  if (top.token == kTkBuiltin) {
    top.token = kTkCall;
    // A built-in has no operand of its own, so its level is where the first argument will land,
    // unlike an indirect call, whose level is the function operand.
    top.level = oTop + 1;
    PushAt(kTkOpenArgs, nullptr, oTop);
    // kTkEmpty covers the opener, so a ")" straight after the "(" does not meet a bare
    // kTkOpenArgs.
    PushAt(kTkEmpty, nullptr, oTop);
    return 1;
  }
  if ((top.token == kTkVariable || top.token == kTkVariable2 || top.token == kTkComputed) &&
      oTop >= 0) {
    const ETYPECODE kind = ttypes->Kind(opnd[oTop].type);
    if (kind == kKindFunction && top.token != kTkComputed) {
      IndirectFunctionStack();
      return 1;
    }
    if (parsertypes::IsContainerKind(kind)) {
      top.token = kind == kKindHash ? kTkHashSub : kind == kKindList ? kTkListSub : kTkArraySub;
      top.group = precedenceGroup(top.token);
      top.level = oTop;
      PushAt(kTkOpenSubs, nullptr, oTop);
      return 1;
    }
  }
  return NextTerminal(kTkOpenParen, &spec);
}

int EParser::State::Brace(int16_t token, TOKENSPEC& spec) {
  if (style4) {
    if (token == kTkOpenBrace && tTop >= 0) {
      switch (term[tTop].token) {
        case kTkGlobal: case kTkSlotAddress: case kTkSlotValue: case kTkDataObject:
        case kTkDataOption:
          Reduce();
          break;
        case kTkBareSeries: term[tTop].token = kTkVariable2; break;
        default: break;
      }
      const int16_t top = term[tTop].token;
      if ((top == kTkVariable || top == kTkVariable2) && oTop >= 0) {
        const ETYPECODE type = opnd[oTop].type;
        const ETYPECODE kind = ttypes->Kind(type);
        if (kind == kKindSeries || kind == kKindFrml || type == kTypeInteger) {
          OpenLag();
          return 1;
        }
      }
      // A brace that opens no lag ends an expression whose mode stops at braces.
      if (mode == kParseBeforeBrace && !OpenBracketOnStack()) return NextTerminal(kTkEnd, &spec);
    }
    return NextTerminal(token, &spec);
  }
  // Once anything stands above the goal the expression has begun, and a brace ends it.
  if (tTop > goalIndex) return NextTerminal(kTkEnd, &spec);
  // At the start of an expression the braces stand for the block-brace markers.
  source->CharPushBack(' ');
  TOKENSPEC constant;
  constant.type = kTypeInteger;
  constant.value = token == kTkOpenBrace ? -32763 : -32764;
  return NextTerminal(kTkInteger, &constant);
}

int EParser::State::TypePrefix() {
  ttypes->source = source;
  TOKENSPEC spec;
  spec.type = ttypes->DeclareTypeValue();
  // A source may give newlines without end: a bounded look for the ].
  int16_t c;
  int skipped = 0;
  do c = source->CharGetNext();
  while ((CharIsBlank(c) || c == '\n' || c == '\r' || c == ';') && ++skipped < 256);
  if (c != ']') {
    source->CharPushBack(c);
    syntaxError(msg::kMissingBracketInType);
  }
  return NextTerminal(kTkTypePrefix, &spec);
}

int EParser::State::Bar(bool doubled) {
  const int16_t kind = KindOf(term[tTop].group);
  const bool afterOperand = kind == kGkOperand || kind == kGkCloser || kind == kGkUndefined;
  if (!doubled) {
    if (matrixLevel < 0) syntaxError(msg::kSeparatorOutsideMatrix);
    // In ||1,2|3,4|| the middle bar closes the first row here and then opens the second.
    if (afterOperand) NextTerminal(kTkRowClose, nullptr);
    return NextTerminal(kTkRowOpen, nullptr);
  }
  // The same "||" opens and closes a matrix, told apart by what stands before it: after a value it
  // closes, otherwise it opens.
  if (!afterOperand) {
    if (term[tTop].token == kTkTyped) syntaxError(msg::kTextAfterExpression);
    OpenInlineMatrix();
    return 1;
  }
  if (matrixLevel < 0) syntaxError(msg::kUnmatched, "||");
  // The row must be closed first, since its opener lies above kTkMatrixOpen and would keep the
  // closer of the matrix from meeting it.
  NextTerminal(kTkRowClose, nullptr);
  return NextTerminal(kTkMatrixClose, nullptr);
}

// What %DEREF reaches is the variable pointed at, so it may be assigned like that variable:
// a number loses its fetch, an array is its own address.
bool EParser::State::AssignsThroughPointer(NONTERM& left, int i) {
  if (!left.throughPointer) return false;
  const int64_t length = Length(i);
  if (left.state == kStFetched2) {
    // With a length of 5, kOpDerefFunction must be cell 3, with the fetch in cell 4. RemoveFetch
    // takes the fetch off, so the test below, which asks for the length afresh, looks for
    // kOpDerefFunction in last place.
    if (length < 2 || code[size_t(left.start + length - 2)] != kOpDerefFunction) return false;
    RemoveFetch(i);
  } else if (left.state != kStAddress2 && left.state != kStComputed) {
    return false;
  }
  if (code[size_t(left.start + Length(i) - 1)] != kOpDerefFunction) return false;
  left.state = kStAddress;
  return true;
}

int EParser::State::AssignmentToken(int16_t token, TOKENSPEC& spec) {
  NextTerminal(token, &spec);
  if (oTop < 0 || term[tTop].level != oTop) syntaxError(msg::kAssignToNonVariable);
  NONTERM& left = opnd[oTop];
  // A variable already read as a value loses its fetch and is an address again. An undefined name
  // is accepted for "=" alone, since "+=" and its like need a value to start from.
  if (left.state == kStFetched) {
    RemoveFetch(oTop);
    left.state = kStAddress;
  } else if (!(left.state == kStAddress || (left.state == kStUndefined && token == kTkAssign) ||
               AssignsThroughPointer(left, oTop))) {
    syntaxError(msg::kAssignToNonVariable);
  }
  TOKENSPEC goal;
  // The goal carries the target's type to the right side. An undefined target takes the type of a
  // [type] prefix lying under the assignment; without a prefix no goal is pushed, and the type is
  // left open here.
  if (left.state != kStUndefined) {
    goal.type = left.type;
    PushAt(kTkGoalValue, &goal, oTop + 1);
  } else if (tTop >= 1 && term[tTop - 1].token == kTkTypePrefix) {
    goal.type = term[tTop - 1].spec.type;
    PushAt(kTkGoalValue, &goal, oTop + 1);
  }
  return 1;
}

}  // namespace zota
