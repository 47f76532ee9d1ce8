// The table that leads the evaluator from an opcode to the family that carries it out, and
// the one list of families, so that a new family is one line here.
#include <array>
#include <cstdio>

#include "base/messages.h"
#include "language/eval/evaluator.h"
#include "language/tables/function_table.h"
#include "language/code/rpn_code.h"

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

void BuiltinNotAvailable(int opcode) {
  if (opcode >= kFirstFunctionOpcode && opcode <= kLastFunctionOpcode)
    error(msg::kFunctionNotAvailable, FuncInfo[opcode - kFirstFunctionOpcode].name);
  char text[16];
  std::snprintf(text, sizeof text, "#%d", opcode);
  error(msg::kFunctionNotAvailable, text);
}

// Each family registers its opcodes; add one declaration and one call per family.
void RegisterControlFunctions();  // %IF, %DO, %, pointers and symbols
void RegisterTextFamilies();  // dates, strings, sequences, polynomials, file names
void RegisterMatrixFunctions();
void RegisterScalarFunctions();  // mathematics, distributions, complex numbers
void RegisterOptionFunctions();  // %CHOICE
void RegisterMultivariateDensityFunctions();  // densities with array arguments
void RegisterNumericMatrixFunctions();  // decompositions, statistics, draws, integration
void RegisterBuiltinFunctions() {
  EvalInstallFormulaHooks();
  RegisterControlFunctions();
  RegisterTextFamilies();
  RegisterMatrixFunctions();
  RegisterScalarFunctions();
  RegisterOptionFunctions();
  RegisterMultivariateDensityFunctions();
  RegisterNumericMatrixFunctions();
}

}  // namespace zota
