// The expression parser's entry points: the parser object and its buffers, DoExpression
// (requested type, parse mode, source) with the goal of each style, the finishing of the
// block, and ParseFromText, which checks typed text on its own with errors in an alert.
#include "language/parser/expression_parser.h"

#include "base/messages.h"
#include "base/textsource.h"
#include "base/unit_manager.h"
#include "base/user_interface.h"
#include "language/parser/internal.h"
#include "language/code/interpreter_state.h"
#include "language/types/type_table.h"

namespace zota {


namespace {

constexpr size_t kInitialCells = 2000;

int16_t GoalOfStyle(ETYPECODE style) {
  switch (style) {
    case 1: return kTkGoalNew;
    case 2: return kTkGoalRef;
    case 3: return kTkGoalRefNew;
    case 4: return kTkGoalSeries;
    case 5: return kTkGoalDimension;
    case 6: return kTkGoalText;
    case 7: return kTkGoalList;
    case 9: return kTkGoalLazy;
    case 10: return kTkGoalConstraint;
    case 11: return kTkGoalItems;
    default: return kTkGoalValue;
  }
}

}  // namespace

EParser::State::State() {
  code.reserve(kInitialCells);
  nestedCells.reserve(100);
}

// The requested type's goal above the start token (mode 9, and mode 8 for a type other
// than REAL: an assignment of the value to a target the caller supplies).
void EParser::State::PushGoal(ETYPECODE type) {
  ETYPECODE style = parsertypes::StyleOf(type);
  ETYPECODE wanted = parsertypes::StripAlias(type);
  listItem = style == 8;
  if (style == 8) {
    const ETYPECODE inner = ttypes->Extra(type);
    TOKENSPEC spec;
    spec.type = inner;
    PushAt(kTkWrapper, &spec, 0);
    style = parsertypes::StyleOf(inner);
    wanted = parsertypes::StripAlias(inner);
  }
  // A whole expression cannot be a lazily evaluated argument.
  if (style == 9) syntaxError(msg::kOperandMissing);
  target = wanted;
  style4 = style == 4;
  style7 = style == 7;
  style10 = style == 10;
  mode8 = mode == kParseFormula;
  code.assign(kRpnFirstCell, 0);
  if (style4 || style7) Emit(kOpFormula);
  TOKENSPEC goal;
  goal.type = wanted;
  if (mode == kParseStore || (mode8 && wanted != kTypeReal)) {
    const int i = OpenOperand();
    opnd[i].type = wanted;
    opnd[i].state = kStAddress;
    Emit(kOpPushGlobal);
    Emit(0);
    Emit(parsertypes::CellType(wanted));
    PushAt(kTkAssign, nullptr, 0);
    PushAt(kTkGoalItems, &goal, 1);
  } else {
    Push(GoalOfStyle(style), &goal);
  }
  goalIndex = tTop;
  notLinear = !(mode8 && wanted == kTypeReal);
}

int EParser::State::Parse(ETYPECODE type, short parseMode, TextSource* from) {
  // Without a source of its own the parse reads the interpreter's current input. No source
  // is kept from one parse to the next: the caller's source may be gone by then.
  source = from != nullptr ? from : SourceStackState::isource;
  if (source == nullptr) syntaxError(msg::kOperandMissing);
  ttypes->source = source;
  spans.clear();
  nested.clear();
  texts.clear();
  currentEntry = usesT = false;
  mode = parseMode;
  blankEnds = IsEndChar(' ');
  tTop = -1;
  oTop = -1;
  matrixLevel = -1;
  PushAt(kTkStart, nullptr, -1);

  PushGoal(type);
  TOKENSPEC spec;
  for (;;) {
    const int16_t token = ReadToken(spec);
    if (token == kTkBadNumber) return 0;
    if (token == kTkIgnore) continue;
    if (Feed(token, spec) == 0) break;
  }
  FinishBlock();
  source = nullptr;
  return 1;
}

void EParser::State::FinishBlock() {
  // The character that ended the expression is read again by the caller.
  if (tokenChar != kCharIgnorable && tokenChar != -1) source->CharPushBack(tokenChar);
  SyncTop();
  code[kRpnEndCell] = int64_t(code.size());
  Emit(kOpEnd);
  code[kRpnMode] = kRpnModePlain;
  code[kRpnCurrentEntry] = currentEntry ? 1 : 0;
  const int linearity = oTop >= 0 ? opnd[oTop].linearity : -1;
  code[kRpnLinear] = mode8 && target == kTypeReal && !notLinear && !usesT &&
                             linearity >= 0 && linearity <= 2
                         ? 1
                         : 0;
  code[kRpnHook] = 0;
  code.insert(code.end(), spans.begin(), spans.end());
  code[kRpnLength] = int64_t(code.size());
  RPNCode = code.data();
}

EParser::EParser() : state_(new State) {}
EParser::~EParser() = default;

int EParser::DoExpression(ETYPECODE type, short mode, TextSource* source) {
  return state_->Parse(type, mode, source);
}

ETYPECODE EParser::ResultType() const {
  return state_->oTop >= 0 ? parsertypes::StripAlias(state_->opnd[state_->oTop].type) : 0;
}

const char* EParser::FirstOperandName() const {
  return state_->oTop >= 0 ? state_->opnd[0].name : "";
}

const int64_t* EParser::NestedBlocks() const {
  std::vector<int64_t>& cells = state_->nestedCells;
  cells.clear();
  for (const NestedBlock& block : state_->nested) {
    cells.push_back(block.placeholder);
    cells.insert(cells.end(), block.cells.begin(), block.cells.end());
  }
  return cells.data();
}

int64_t EParser::NestedBlockCells() const {
  int64_t cells = 0;
  for (const NestedBlock& block : state_->nested) cells += 1 + int64_t(block.cells.size());
  return cells;
}

void EParser::SetDefinesNames(bool define) { state_->defineNames = define; }

int ParseFromText(ETYPECODE type, const char* text) {
  const ErrorMessageFunction savedFunction = errorMessageFunction;
  const int32_t savedHandling = errorHandling;
  int64_t* const savedCode = RPNCode;
  errorMessageFunction = ShowAlert;
  errorHandling = 1;
  int result = 0;
  StringSource* source = nullptr;
  try {
    source = new StringSource(text != nullptr ? text : "");
    // A private parser with its own buffers; a check of typed text defines no names.
    EParser check;
    check.SetDefinesNames(false);
    result = (check.DoExpression(type, kParseLine, source) & 0xFFFF) != 0 ? 1 : 0;
  } catch (int) {
    ErrorStatus = 0;
    result = 0;
  }
  delete source;
  // The private parser's block went with it.
  RPNCode = savedCode;
  errorMessageFunction = savedFunction;
  errorHandling = savedHandling;
  return result;
}

}  // namespace zota
