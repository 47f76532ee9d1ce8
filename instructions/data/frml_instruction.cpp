// FRML: a formula from the expression on the rest of the line ("FRML F Y = expression" or
// "FRML F = expression"). Values written with & are computed when the instruction runs and
// stored into the formula's code. Compiled, the dependent variable's block (or a word 0),
// the formula's block and the & list {word index, block} follow the instruction's cell.
#include "instructions/data/frml_instruction.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "base/label.h"
#include "base/messages.h"
#include "language/code/interpreter_state.h"
#include "language/code/rpn_code.h"
#include "language/eval/evaluator.h"
#include "language/frontend/field_scan.h"
#include "language/frontend/handler_args.h"
#include "language/frontend/instruction_code.h"
#include "language/frontend/source_stack.h"
#include "language/parser/expression_parser.h"
#include "language/tables/option_table.h"
#include "language/types/type_table.h"
#include "instructions/regression/regressor_list.h"
#include "language/workspace/equation.h"
#include "language/workspace/frml.h"
#include "language/workspace/matrix.h"
#include "language/workspace/parmset.h"
#include "language/workspace/symbol_table.h"
#include "reports/regressor_labels.h"
#include "reports/regression_info.h"
#include "language/workspace/series.h"
#include "language/tables/option_slots.h"

namespace zota {

namespace {

// Option slots, in the order of the instruction's option table.
constexpr ETYPECODE kKindFormulaGoal = 16;
constexpr ETYPECODE kFormulaGoalStyle = 4;

constexpr char kFrmlUsage[] = "FRML formula dependent = expression";

using Words = std::vector<int64_t>;

Words CopyOf(const int64_t* block) { return Words(block, block + block[kRpnLength]); }

// The parts of an expression-form definition, read from the text or from compiled code.
struct Definition {
  Words dependent;  // empty: none
  Words code;
  Words frozen;     // pairs {word index, block}, count pairs
  int64_t pairs = 0;
};

void ReadText(Definition& d, ETYPECODE element) {
  TextSource& source = *EUnitSource::isource;
  int16_t c = SkipBlanksPeek(source);
  if (IsStatementEnd(source, c)) syntaxError(msg::kIncompleteInstruction, kFrmlUsage);
  if (c != '=') {
    d.dependent = CopyOf(CompileInstructionField(argtype::kSeriesRealNew, kParseLeftSide, &source));
    c = SkipBlanksPeek(source);
    if (c != '=') syntaxError(msg::kIncompleteInstruction, kFrmlUsage);
  }
  source.CharGetNext();
  const ETYPECODE goal = ttypes->Install(kKindFormulaGoal, kFormulaGoalStyle, element);
  d.code = CopyOf(CompileInstructionField(goal, kParseFormula, &source));
  const int64_t cells = parser->NestedBlockCells();
  const int64_t* nested = parser->NestedBlocks();
  d.frozen.assign(nested, nested + cells);
  for (int64_t at = 0; at < cells; at += 1 + nested[at + 1]) ++d.pairs;
}

void ReadCompiled(Definition& d) {
  if (*ExecuteCode == 0) {
    TakeWord();
  } else {
    d.dependent = CopyOf(TakeBlock());
  }
  d.code = CopyOf(TakeBlock());
  d.pairs = TakeWord();
  for (int64_t i = 0; i < d.pairs; ++i) {
    d.frozen.push_back(TakeWord());
    const Words block = CopyOf(TakeBlock());
    d.frozen.insert(d.frozen.end(), block.begin(), block.end());
  }
}

void AppendCompiled(const Definition& d) {
  const int64_t none = 0;
  if (d.dependent.empty()) {
    AppendWords(&none, 1);
  } else {
    AppendBlock(d.dependent.data());
  }
  AppendBlock(d.code.data());
  AppendWords(&d.pairs, 1);
  if (!d.frozen.empty()) AppendWords(d.frozen.data(), long(d.frozen.size()));
}

// Stores each & value into the word after its placeholder index.
void FreezeValues(Definition& d) {
  int64_t at = 0;
  for (int64_t i = 0; i < d.pairs; ++i) {
    const int64_t index = d.frozen[size_t(at)];
    int64_t* block = &d.frozen[size_t(at) + 1];
    if (index < kRpnFirstCell || index + 1 >= int64_t(d.code.size())) OurBad(__FILE__, __LINE__);
    evaluateRPN(block);
    d.code[size_t(index) + 1] = evalState.eStack->integer;
    at += 1 + block[kRpnLength];
  }
}

// The coefficients of a linear formula become parameters of a set: the PAR set (emptied
// first unless ADD is given too) or, with ADD alone, the default set. Each parameter's
// reference block pushes the vector element or the NAMES variable that holds it.
void AddParameters(const VARLAG* table, int64_t count, MATRIX* vector, const char* names) {
  PARMSET* set = OptionGiven(kFrmlOptPar) ? OptionObject<PARMSET>(kFrmlOptPar)
                                              : PARMSET::Base();
  if (set == nullptr) ArgumentMissing("FRML", "PARMSET");
  if (OptionInteger(kFrmlOptAdd) != 1) PARMSET::Clear(set);
  char upper[kLabelLength + 1] = {};
  if (vector == nullptr) {
    LABEL label;
    LabelCopyUpper(label, names);
    LabelToString(upper, label);
  }
  for (int64_t k = 1; k <= count; ++k) {
    char text[96];
    std::vector<int64_t> block(kRpnFirstCell, 0);
    if (vector != nullptr) {
      char regressor[kRegressorLabelBytes];
      RegressorLabel(table[k - 1], regressor);
      char element[48];
      if (vector->shape == kShapeVector) {
        std::snprintf(element, sizeof element, "%s(%lld)", vector->name, static_cast<long long>(k));
      } else {
        std::snprintf(element, sizeof element, "%s(%lld,1)", vector->name, static_cast<long long>(k));
      }
      std::snprintf(text, sizeof text, "%s=%s", element, regressor);
      text[32] = '\0';
      block.insert(block.end(), {kOpPushGlobal, int64_t(reinterpret_cast<intptr_t>(vector)),
                                 kTypeVectorReal, kOpPushInteger, k, kFetchVector});
    } else {
      std::snprintf(text, sizeof text, "%s%lld", upper, static_cast<long long>(k));
      HASHENTRY entry;
      if (!HashTableOut(text, &entry, 1)) error(msg::kArrayUnusable);
      block.insert(block.end(), {kOpPushGlobal, int64_t(reinterpret_cast<intptr_t>(entry.value)),
                                 kTypeReal});
    }
    size_t n = std::strlen(text);
    while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\t' ||
                     static_cast<unsigned char>(text[n - 1]) == 0xA0 ||
                     static_cast<unsigned char>(text[n - 1]) == 0xFE)) {
      text[--n] = '\0';
    }
    block[kRpnEndCell] = int64_t(block.size());
    block.push_back(kOpEnd);
    block[kRpnLength] = int64_t(block.size());
    set->Append(text, block.data());
  }
}

// The linear forms: the last regression's terms and coefficients (or those of COE) as a
// formula, coefficients in constants, NAMES variables or a VECTOR.
void DefineLinear(FRML* frml) {
  // Source, first match: an equation, a regressor card, the last regression.
  const VARLAG* table = nullptr;
  int64_t count = 0;
  const double* coefficients = nullptr;
  SERIES* dependent = nullptr;
  int16_t identity = int16_t(OptionInteger(kFrmlOptIde) == 1);
  EQUATION* source = nullptr;
  std::vector<double> zeros;
  if (OptionGiven(kFrmlOptEqu)) {
    source = OptionObject<EQUATION>(kFrmlOptEqu);
    if (source == nullptr || source == EQUATION::kNotGiven) ArgumentMissing("FRML", "EQUATION");
    source->UseCheck(false);
    table = source->regressors;
    count = source->count;
    coefficients = source->Coefficients();
    dependent = source->dependent;
    identity = source->identity;
  } else if (OptionInteger(kFrmlOptReg) == 1) {
    table = RegressorCardTable(0, &count);
    zeros.assign(size_t(count), 0.0);
    coefficients = zeros.data();
  } else {
    const REGRESSIONINFO& saved = REGRESSIONINFO::Saved();
    if (REGRESSIONINFO::HaveSaved() == 0 || (saved.KindFlags & kRegLeastSquares) == 0) {
      error(msg::kNoRegression);
    }
    table = saved.Table;
    count = saved.NReg;
    coefficients = saved.Coefficients;
    dependent = saved.Dependent;
  }
  std::vector<double> given;
  if (OptionGiven(kFrmlOptCoe)) {
    auto* coe = OptionObject<MATRIX>(kFrmlOptCoe);
    if (coe == nullptr || coe->data == nullptr) error(msg::kArrayNotDimensioned, coe != nullptr ? coe->name : "COEFFS");
    const bool fits = (coe->rows == 1 && coe->columns == count) ||
                      (coe->rows == count && (coe->columns == 1 || coe->columns == 0));
    if (!fits) error(msg::kWrongDimensions, long(count), 1L, long(coe->rows), long(coe->columns));
    const auto* values = static_cast<const double*>(coe->data);
    given.assign(values, values + count);
    coefficients = given.data();
  }
  const bool parameters = OptionGiven(kFrmlOptPar) || OptionInteger(kFrmlOptAdd) == 1;
  auto* vector = OptionObject<MATRIX>(kFrmlOptVec);
  const char* names = OptionText(kFrmlOptNam);
  // Checked first, so that a refusal leaves the formula as it was.
  if (parameters && vector == nullptr && names == nullptr) {
    error(msg::kRequires, "FRML with ADDPARMS or PARMSET", "VECTOR or NAMES");
  }
  frml->FromLinear(count, table, coefficients, names, vector);
  if (parameters) AddParameters(table, count, vector, names);
  frml->dependent = dependent;
  frml->identity = identity;
  if (source != nullptr) {
    frml->SetResiduals(source->residuals);
    frml->variance = source->variance;
  }
}

}  // namespace

void FrmlInstruction() {
  const bool linear = OptionGiven(kFrmlOptEqu) || OptionInteger(kFrmlOptLas) == 1 ||
                      OptionInteger(kFrmlOptReg) == 1;
  // The linear forms read their source when the compiled code runs.
  if (InstructionCompiling() && linear) return;
  if (ParamType(1) == 0) ArgumentMissing("FRML", "frml");
  const ETYPECODE element = ttypes->Element(ParamType(1));
  if (linear) {
    if (element != kTypeReal) error(msg::kTypeMismatch, "FRML[REAL]", "Other FRML");
    auto* frml = ParamObject<FRML>(1);
    if (frml == nullptr) ArgumentMissing("FRML", "frml");
    DefineLinear(frml);
    return;
  }

  Definition d;
  if (InstructionExecuting()) {
    ReadCompiled(d);
  } else {
    ReadText(d, element);
    if (InstructionCompiling()) {
      AppendCompiled(d);
      return;
    }
  }
  FreezeValues(d);
  SERIES* dependent = nullptr;
  if (!d.dependent.empty()) {
    evaluateRPN(d.dependent.data());
    dependent = static_cast<SERIES*>(evalState.eStack->address);
  }
  auto* frml = ParamObject<FRML>(1);
  if (frml == nullptr) ArgumentMissing("FRML", "frml");
  frml->Define(d.code.data());
  frml->storedType = element != kTypeReal ? element : 0;
  frml->dependent = dependent;
  frml->identity = int16_t(OptionInteger(kFrmlOptIde) == 1);
  frml->fixed = int16_t(OptionInteger(kFrmlOptFix) == 1);
  frml->variance = OptionGiven(kFrmlOptVar) ? OptionReal(kFrmlOptVar, 0.0) : 0.0;
}

}  // namespace zota
