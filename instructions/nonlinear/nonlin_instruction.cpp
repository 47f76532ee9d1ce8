// NONLIN fills a parameter set from the rest of its line, one compiled item per entry:
// parameters, assignments and constraints. NLPAR changes the optimiser defaults that every
// later nonlinear estimation copies.
#include <algorithm>
#include <cstring>
#include <vector>

#include "base/fmt.h"
#include "base/messages.h"
#include "language/code/interpreter_state.h"
#include "language/code/rpn_code.h"
#include "language/eval/parmset_binding.h"
#include "language/frontend/field_scan.h"
#include "language/frontend/handler_args.h"
#include "language/frontend/instruction_code.h"
#include "language/frontend/source_stack.h"
#include "language/parser/expression_parser.h"
#include "language/tables/option_slots.h"
#include "language/tables/option_table.h"
#include "language/tables/operator_opcodes.h"
#include "language/workspace/parmset.h"
#include "instructions/nonlinear/nonlinear_instructions.h"
#include "numerics/optimisers/optimiser_record.h"

namespace zota {

namespace {

// The parser's parameter-list mode: a REAL variable or array, a statement, or a
// comparison ==, >= or <= of REAL values or of an array with a value.
constexpr ETYPECODE kParameterListType = 63;
constexpr long kLabelWords = sizeof(PARMENTRY::label) / sizeof(int64_t);

// The entry kind a compiled item makes; a comparison becomes the difference of its sides.
int64_t ClassifyItem(int64_t* block) {
  int64_t& last = block[block[kRpnEndCell] - 1];
  struct Rewrite { int64_t compare, subtract, kind; };
  static constexpr Rewrite rewrites[] = {
      {op::kEqualReals, op::kSubtractReals, kParmEqual},
      {op::kGreaterEqualReals, op::kSubtractReals, kParmAtLeast},
      {op::kLessEqualReals, op::kSubtractReals, kParmAtMost},
      {op::kEqualArrayReal, op::kSubtractMatrixReal, kParmArrayEqual},
      {op::kGreaterEqualArrayReal, op::kSubtractMatrixReal, kParmArrayAtLeast},
      {op::kLessEqualArrayReal, op::kSubtractMatrixReal, kParmArrayAtMost},
  };
  for (const Rewrite& r : rewrites) {
    if (last == r.compare) {
      last = r.subtract;
      return r.kind;
    }
  }
  return last == kOpDiscard ? kParmStatement : kParmFree;
}

// Reads the items of the list up to the end of the line; each compiled item is handed to
// take with its label and kind.
template <typename Take>
void ReadItems(Take take) {
  TextSource& source = *EUnitSource::isource;
  while (!IsStatementEnd(source, SkipBlanksPeek(source))) {
    if (FieldParser().DoExpression(kParameterListType, kParseParameter, &source) == 0) {
      syntaxError(msg::kInvalidNumber);
    }
    char label[sizeof(PARMENTRY::label)] = {};
    std::strncpy(label, FieldParser().FirstOperandName(), 16);
    int64_t* block = RPNCode;
    const int64_t kind = ClassifyItem(block);
    take(label, kind, block);
  }
}

// Compiled form: the item count, then per item its kind, its label words and its block.
void CompileItems() {
  std::vector<int64_t> words;
  words.push_back(0);
  ReadItems([&](const char* label, int64_t kind, const int64_t* block) {
    ++words[0];
    words.push_back(kind);
    int64_t packed[kLabelWords] = {};
    std::memcpy(packed, label, sizeof packed);
    words.insert(words.end(), packed, packed + kLabelWords);
    words.insert(words.end(), block, block + block[kRpnLength]);
  });
  AppendWords(words.data(), long(words.size()));
}

void FillFromCompiled(PARMSET* set) {
  const int64_t count = TakeWord();
  for (int64_t i = 0; i < count; ++i) {
    const int64_t kind = TakeWord();
    int64_t packed[kLabelWords];
    for (long w = 0; w < kLabelWords; ++w) packed[w] = TakeWord();
    char label[sizeof(PARMENTRY::label)];
    std::memcpy(label, packed, sizeof label);
    label[sizeof label - 1] = '\0';
    set->Append(label, TakeBlock(), kind);
  }
}

}  // namespace

void NonlinInstruction() {
  if (OptionInteger(kNonlinOptDro) == 1) {
    fmtOutput("////*DROP option is no longer supported.\n"
              "////*Use PARMSET data type to make adjustable parameter sets\n");
    if (!InstructionExecuting()) SkipStatementRest(*EUnitSource::isource);
    return;
  }
  if (InstructionCompiling()) {
    CompileItems();
    return;
  }
  PARMSET* set = OptionGiven(kNonlinOptPar) ? OptionObject<PARMSET>(kNonlinOptPar) : PARMSET::Base();
  if (set == nullptr) ArgumentMissing("NONLIN", "PARMSET");
  if (OptionInteger(kNonlinOptAdd) != 1 || !set->HasLists()) PARMSET::Clear(set);
  if (InstructionExecuting()) {
    FillFromCompiled(set);
  } else {
    ReadItems([&](const char* label, int64_t kind, const int64_t* block) { set->Append(label, block, kind); });
  }
  if (OptionInteger(kNonlinOptZer) == 1) {
    NLPARMWORKINGINFO info;
    NLParmProcess(set, &info, nullptr);
    for (int64_t i = 0; i < info.nparms; ++i) *info.parmaddr[i] = 0.0;
    NLParmRunStatements(set);
  }
}

void NLParInstruction() {
  NONLINSETTINGS& s = baseNonlin;
  auto real = [](int slot, double& field) {
    if (OptionGiven(slot)) field = OptionReal(slot, field);
  };
  // 16-bit fields clamp rather than wrap.
  auto small = [](int slot, int16_t& field) {
    if (OptionGiven(slot)) field = int16_t(std::clamp<int64_t>(OptionInteger(slot), -32767, 32767));
  };
  if (OptionGiven(kNlparOptCri)) s.criterion = OptionInteger(kNlparOptCri) == 2 ? 1 : 0;
  real(kNlparOptCvc, s.cvcrit);
  small(kNlparOptSub, s.subiterations);
  real(kNlparOptAlp, s.alpha);
  real(kNlparOptDel, s.delta);
  real(kNlparOptCro, s.crossover);
  real(kNlparOptSca, s.deScale);
  small(kNlparOptMut, s.mutate);
  small(kNlparOptPop, s.population);
  small(kNlparOptExa, s.exactLine);
  small(kNlparOptMar, s.marquardt);
  if (OptionGiven(kNlparOptJig)) s.jiggle = OptionInteger(kNlparOptJig);
  real(kNlparOptThe, s.theta);
  if (OptionGiven(kNlparOptDer)) s.derives = int32_t(OptionInteger(kNlparOptDer));
  real(kNlparOptPen, s.penalty);
  real(kNlparOptAsc, s.ascale);
  if (OptionGiven(kNlparOptAin)) s.ainner = OptionInteger(kNlparOptAin);
  real(kNlparOptAou, s.aouter);
  real(kNlparOptAva, s.avadjust);
}

}  // namespace zota
