// The table that leads the evaluator from an opcode to the family that carries it out, and
// the one list of families, so that a new family is one line here.
#include <array>
#include <cstdio>
#include <string>

#include "base/messages.h"
#include "language/eval/evaluator.h"
#include "language/eval/internal.h"
#include "language/tables/function_table.h"
#include "language/code/rpn_code.h"
#include "language/parser/internal.h"

namespace zota {

namespace {
// Written once by the reset before any evaluation; read by every thread after.
std::array<BuiltinHandler, kOpCount> handlers{};
}  // namespace

void RegisterBuiltin(int opcode, BuiltinHandler handler) {
  if (opcode < 0 || opcode >= kOpCount) OurBad(__FILE__, __LINE__);
  handlers[size_t(opcode)] = handler;
}

void RegisterBuiltinRange(int first, int last, BuiltinHandler handler) {
  for (int op = first; op <= last; op++) RegisterBuiltin(op, handler);
}

BuiltinHandler BuiltinFor(int opcode) {
  if (opcode < 0 || opcode >= kOpCount) return nullptr;
  return handlers[size_t(opcode)];
}

namespace {

// An operator as the user wrote it, with the types of its operands on the stack:
// "+ of LIST[REAL] and REAL". Its number means nothing to the user.
std::string OperatorDescription(int opcode) {
  const REDUCTIONINFO* row = nullptr;
  for (int i = 0; i < kReductionCount && row == nullptr; ++i)
    if (ReductionInfo[i].opcode == opcode) row = &ReductionInfo[i];
  const char* symbol = nullptr;
  for (const TKNOPERATOR& op : TKNOperators)
    if (row != nullptr && op.token == row->token) symbol = op.text;
  if (symbol == nullptr) return "The operation";
  std::string text = symbol;
  const EvalStack& s = EvalCurrentStack();
  const int count = row->count == 1 && row->token == kTkAssign ? 2 : row->count;
  const char* joint = " of ";
  for (int k = count - 1; k >= 0 && s.depth - k >= 0; --k) {
    text += joint;
    text += parsertypes::Describe(s.entries[s.depth - k].type);
    joint = " and ";
  }
  return text;
}

}  // namespace

void BuiltinNotAvailable(int opcode) {
  if (opcode >= kFirstFunctionOpcode && opcode <= kLastFunctionOpcode)
    error(306, FuncInfo[opcode - kFirstFunctionOpcode].name);
  error(306, OperatorDescription(opcode).c_str());
}

// Each family registers its opcodes; add one declaration and one call per family.
void RegisterControlFunctions();  // %IF, %DO, %, pointers and symbols
void RegisterTextFamilies();  // dates, strings, sequences, polynomials, file names
void RegisterMatrixFunctions();
void RegisterScalarFunctions();  // mathematics, distributions, complex numbers
void RegisterOptionFunctions();  // %CHOICE
void RegisterMultivariateDensityFunctions();  // densities with array arguments
void RegisterNumericMatrixFunctions();  // decompositions, statistics, draws, integration
void RegisterListOperators();  // joining, removing and storing LIST values
void RegisterBuiltinFunctions() {
  EvalInstallFormulaHooks();
  RegisterControlFunctions();
  RegisterTextFamilies();
  RegisterMatrixFunctions();
  RegisterScalarFunctions();
  RegisterOptionFunctions();
  RegisterMultivariateDensityFunctions();
  RegisterNumericMatrixFunctions();
  RegisterListOperators();
}

}  // namespace zota
