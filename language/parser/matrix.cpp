// Subscripts, lags, dimension references and inline matrices in the expression parser:
// the element opcodes written after subscripted arrays, series, formulas, hashes and lists,
// and the matrix that the parser builds for a matrix written between || and ||.
#include <cstring>
#include <string>

#include "base/fmt.h"
#include "base/messages.h"
#include "language/workspace/matrix.h"
#include "language/parser/internal.h"
#include "language/types/type_table.h"
#include "language/workspace/variable_factory.h"

namespace zota {

using parsertypes::Describe;
using parsertypes::StripAlias;

// Lists the types of the operands from first to the top of the stack, so it must be called while
// the subscripts are still there with their own types. With no subscripts the list is empty.
void EParser::State::SubscriptError(const char* what, int first, const char* needed) {
  std::string had;
  for (int i = first; i <= oTop; ++i) {
    if (i > first) had += ",";
    had += Describe(opnd[i].type);
  }
  ParserDiagnostic(msg::kSubscriptMismatch, what, had, needed);
  syntaxError(msg::kNoMatchingOperator);
}

void EParser::State::ReduceArraySubscript(TERMINAL& t) {
  const int a = t.level;
  if (a < 0 || a > oTop) syntaxError(msg::kOperandMissing);
  NONTERM& array = opnd[a];
  // The type is copied because opnd[a] is turned into the element below, while arrayType still
  // needs the array's own type.
  const ETYPECODE type = array.type;
  const ETYPECODE kind = ttypes->Kind(type);
  // t.level is the operand index of the array, and its subscripts lie above it: with the array at
  // 2 and oTop at 4 there are 2, which suits a RECTANGULAR but not a VECTOR.
  const int count = oTop - a;
  int need = 0;
  if (kind == kKindVector || kind == kKindMatrix || kind == kKindSeries || kind == kKindFrml) {
    need = 1;
  } else if (kind == kKindRectangular || kind == kKindSymmetric || kind == kKindPacked) {
    need = 2;
  }
  bool fits = need > 0 && count == need;
  // Names still undefined are settled here, and one bad subscript does not stop the loop, so the
  // message can give the types of all of them.
  for (int i = a + 1; i <= oTop; ++i) {
    if (opnd[i].state == kStUndefined) UnIDNonterminal(i);
    if (CoercionOperator(opnd[i].type, kTypeInteger) == kOpNoConversionPossible) fits = false;
  }
  if (!fits) SubscriptError("Array", a + 1, need == 2 ? "INTEGER,INTEGER" : "INTEGER");
  for (int i = oTop; i > a; --i) CoerceNonTerminal(i, kTypeInteger);
  int16_t opcode = AddressOperator(type);
  if (opcode == 0 && kind == kKindMatrix) opcode = int16_t(kFetchVector);
  if (opcode == 0) syntaxError(msg::kNoMatchingOperator);
  Emit(opcode);
  Collapse(a);
  array.linearity = type == kTypeSeriesReal ? 1 : -1;
  array.state = kStComputed;
  array.type = ttypes->Element(type);
  Pop();
  if (kind == kKindFrml) {
    PushAt(kTkComputed, nullptr, a);
    return;
  }
  // ReduceDimension reads arrayType when the array is wanted in place of the element. Pushed as a
  // variable, the element can be subscripted again by OpenParen if it is itself a container.
  array.arrayType = type;
  TOKENSPEC spec;
  spec.type = array.type;
  std::memcpy(spec.name, array.name, kNameBytes);
  PushAt(kTkVariable, &spec, a);
}

void EParser::State::ReduceKeyedSubscript(TERMINAL& t) {
  const int a = t.level;
  if (a < 0 || a > oTop) syntaxError(msg::kOperandMissing);
  const bool hash = t.token == kTkHashSub;
  const ETYPECODE key = hash ? kTypeString : kTypeInteger;
  bool fits = oTop - a == 1;
  for (int i = a + 1; i <= oTop; ++i) {
    if (opnd[i].state == kStUndefined) UnIDNonterminal(i);
    if (CoercionOperator(opnd[i].type, key) == kOpNoConversionPossible) fits = false;
  }
  if (!fits) SubscriptError(hash ? "Hash" : "List", a + 1, hash ? "STRING" : "INTEGER");
  CoerceNonTerminal(a + 1, key);
  Emit(hash ? kFetchHash : kFetchList);
  Collapse(a);
  NONTERM& object = opnd[a];
  object.arrayType = object.type;
  object.type = ttypes->Element(object.type);
  object.state = kStComputed;
  object.linearity = -1;
  Pop();
  TOKENSPEC spec;
  spec.type = object.type;
  std::memcpy(spec.name, object.name, kNameBytes);
  PushAt(kTkVariable, &spec, a);
}

// name(dimensions) in style 5: the element opcode becomes [9][array type].
void EParser::State::ReduceDimension(TERMINAL& t) {
  (void)t;
  if (oTop < 0) syntaxError(msg::kExpectedDimensions);
  NONTERM& o = opnd[oTop];
  if (o.arrayType == 0) syntaxError(msg::kExpectedDimensions);
  // The terminal below is the goal. With kTypeAny the array's type is not checked; otherwise the
  // two must be the same.
  const ETYPECODE goal = StripAlias(term[tTop - 1].spec.type);
  if (goal != kTypeAny && goal != o.arrayType) ttypes->TypecastError(o.arrayType, goal, TRUE);
  SyncTop();
  code.back() = kOpDimensionEnd;
  Emit(o.arrayType);
  o.type = o.arrayType;
  o.state = kStAddress;
  // The element and its goal both go, and kTkTyped takes their place, after which NextTerminal
  // accepts nothing but the end.
  Pop();
  Pop();
  OntoTerminalStack();
}

// series{lag} in style 4: the series becomes subscripted by the entry of the lag.
void EParser::State::OpenLag() {
  if (opnd[oTop].type == kTypeInteger) {
    // An INTEGER variable before a lag is a series number: its value, not its address.
    const int16_t token = term[tTop].token;
    if (token == kTkVariable || token == kTkVariable2) {
      const int16_t fetch = AddressOperator(opnd[oTop].type);
      if (fetch != 0) {
        Emit(fetch);
        opnd[oTop].state = kStFetched;
        RecordSpan(oTop);
      }
    }
    CoerceNonTerminal(oTop, kTypeSeriesReal);
  }
  // The series' own terminal becomes the subscript, so ClosePair finds it under the brace and
  // reduces it when "}" comes. Its level is the series operand, and the lag lands one place above.
  TERMINAL& top = term[tTop];
  top.token = kTkArraySub;
  top.group = 19;
  top.level = oTop;
  PushAt(kTkOpenBrace, nullptr, oTop);
  TOKENSPEC spec;
  spec.type = kTypeInteger;
  PushAt(kTkLagIndex, &spec, oTop + 1);
  currentEntry = true;
}

void EParser::State::OpenInlineMatrix() {
  // matrixLevel is negative while no matrix is open, so one matrix may stand inside another and a
  // third level is refused.
  if (matrixLevel >= 1) syntaxError(msg::kMatricesNestedTooDeep);
  InlineMatrix& m = matrices[++matrixLevel];
  m.elements.clear();
  m.rows = m.widest = m.inRow = 0;
  m.declared = 0;
  const TERMINAL& top = term[tTop];
  // When the goal is an array, its element type is fixed in advance. Otherwise declared stays 0
  // and the elements themselves decide.
  if (top.token == kTkGoalValue || top.token == kTkGoalRef || top.token == kTkGoalSeries ||
      top.token == kTkGoalList || top.token == kTkGoalItems) {
    const ETYPECODE type = StripAlias(top.spec.type);
    if (parsertypes::IsArrayKind(ttypes->Kind(type))) m.declared = ttypes->Element(type);
  }
  m.general = m.declared;
  const ETYPECODE element = m.declared != 0 ? m.declared : kTypeReal;
  const ETYPECODE type = ttypes->Install(kKindRectangular, element, 0);
  // A parse that only checks text builds no objects.
  m.matrix = defineNames ? static_cast<MATRIX*>(Datum(type, kPermanent)) : nullptr;
  m.operand = OpenOperand();
  Emit(kOpInlineMatrix);
  Emit(int64_t(reinterpret_cast<intptr_t>(m.matrix)));
  opnd[m.operand].type = type;
  opnd[m.operand].matrix = m.matrix;
  PushAt(kTkMatrixOpen, nullptr, oTop);
  PushAt(kTkRowOpen, nullptr, oTop);
}

void EParser::State::InlineMatrixReduceElement() {
  if (matrixLevel < 0) syntaxError(msg::kOperandMissing);
  InlineMatrix& m = matrices[matrixLevel];
  if (oTop <= m.operand) syntaxError(msg::kOperandMissing);
  NONTERM& e = opnd[oTop];
  if (e.state == kStUndefined) UnIDNonterminal(oTop);
  // With a declared type, an element must convert to it. Without one, the first element sets the
  // general type and later ones may widen it; elements already stored then wait for
  // InlineMatrixFinish.
  if (m.general == 0) {
    m.general = StripAlias(e.type);
  } else if (m.declared != 0) {
    if (CoercionOperator(e.type, m.general) == kOpNoConversionPossible) {
      syntaxError(msg::kTypeMismatch, Describe(m.general), Describe(e.type));
    }
  } else {
    const ETYPECODE general = MoreGeneralType(m.general, e.type);
    if (general < 0) syntaxError(msg::kTypeMismatch, Describe(m.general), Describe(e.type));
    m.general = general;
  }
  CoerceNonTerminal(oTop, m.general);
  // The length is taken before kOpInlineStore is emitted, so it covers the value alone, and a
  // later conversion can go between the value and its store.
  InlineElement record{e.type, m.rows, m.inRow, e.start, Length(oTop)};
  Emit(kOpInlineStore);
  Emit(m.rows);
  Emit(m.inRow);
  m.elements.push_back(record);
  // The store has used up the value, so the matrix is the top operand again, which
  // InlineMatrixFinish checks.
  --oTop;
  ++m.inRow;
}

void EParser::State::InlineMatrixRowEnd() {
  if (matrixLevel < 0) return;
  InlineMatrix& m = matrices[matrixLevel];
  ++m.rows;
  // Rows may differ in length; the matrix gets the width of the longest.
  if (m.inRow > m.widest) m.widest = m.inRow;
  m.inRow = 0;
}

void EParser::State::InlineMatrixFinish() {
  if (matrixLevel < 0) syntaxError(msg::kOperandMissing);
  InlineMatrix& m = matrices[matrixLevel];
  if (oTop != m.operand) syntaxError(msg::kOperandMissing);
  const ETYPECODE general = m.general != 0 ? m.general : kTypeReal;
  // Elements stored before the general type widened get their conversion now.
  for (size_t k = m.elements.size(); k-- > 0;) {
    // The walk runs from the last element to the first, because an inserted cell shifts what
    // follows it while the starts of earlier elements stay right.
    InlineElement& e = m.elements[k];
    if (e.type == general) continue;
    const int16_t c = CoercionOperator(e.type, general);
    if (c == kOpNoConversionPossible)
      syntaxError(msg::kTypeMismatch, Describe(general), Describe(e.type));
    if (c == kOpNoOpInternal || c == kOpNoConversionReference) continue;
    // An integer constant is rewritten in place, so 3 becomes 3.0 with no cell added and no
    // conversion opcode. The bits are copied with memcpy, since the cell itself holds an integer.
    if (c == kCvIntegerToReal && e.length == 2 && code[size_t(e.start)] == kOpPushInteger) {
      const double value = double(code[size_t(e.start + 1)]);
      code[size_t(e.start)] = kOpPushReal;
      std::memcpy(&code[size_t(e.start + 1)], &value, sizeof value);
    } else {
      InsertCells(e.start + e.length, 1, e.start);
      code[size_t(e.start + e.length)] = c;
    }
  }
  // A single row makes a VECTOR standing upright: ||1,2,3|| is 3 by 1, while ||1,2|3,4|| is 2 by
  // 2.
  const ETYPECODE kind = m.rows == 1 ? kKindVector : kKindRectangular;
  MATRIX* matrix = m.matrix;
  if (matrix != nullptr) {
    matrix->Initialize(kind, general);
    if (kind == kKindVector) {
      matrix->Write(long(m.widest), 1);
    } else {
      matrix->Write(long(m.rows), long(m.widest));
    }
    std::strncpy(matrix->name, "||...||", sizeof matrix->name - 1);
  }
  NONTERM& o = opnd[m.operand];
  o.type = ttypes->Install(kind, general, 0);
  o.state = kStInlineMatrix;
  o.matrix = matrix;
  --matrixLevel;
}

// An inline VECTOR taken as RECTANGULAR: one row of its elements.
void EParser::State::ResetArrayType(NONTERM& o, ETYPECODE type) {
  MATRIX* matrix = o.matrix;
  if (matrix != nullptr && matrix->shape != kKindRectangular) {
    // The length and element type are read before KillStorage and Initialize rework the object.
    // The 3 by 1 VECTOR of ||1,2,3|| becomes 1 by 3.
    const long n = long(matrix->rows);
    const ETYPECODE element = matrix->elementType;
    matrix->KillStorage();
    matrix->Initialize(kKindRectangular, element);
    matrix->Write(1, n);
    o.type = ttypes->Install(kKindRectangular, element, 0);
  } else {
    o.type = type;
  }
}

}  // namespace zota
