// The table that leads the evaluator from an opcode to the handler that carries it out. The
// families fill it from their own registration tables, installed by the application.
#include <array>
#include <cstdio>
#include <string>

#include "base/messages.h"
#include "language/eval/evaluator.h"
#include "language/eval/internal.h"
#include "language/tables/function_table.h"
#include "language/code/rpn_code.h"

namespace zota {

namespace {
// Written once by the start-up and by the reset before any evaluation; read by every thread
// after.
std::array<BuiltinHandler, kOpCount> handlers{};
std::span<const BuiltinFamily> installed;
}  // namespace

void RegisterBuiltin(int opcode, BuiltinHandler handler) {
  if (opcode < 0 || opcode >= kOpCount) OurBad(__FILE__, __LINE__);
  handlers[size_t(opcode)] = handler;
}

void InstallBuiltins(std::span<const BuiltinFamily> families) {
  installed = families;
  ReinstallBuiltins();
}

void ReinstallBuiltins() {
  for (const BuiltinFamily& family : installed)
    for (const BuiltinRow& row : family) RegisterBuiltin(row.opcode, row.handler);
}

BuiltinHandler BuiltinFor(int opcode) {
  if (opcode < 0 || opcode >= kOpCount) return nullptr;
  return handlers[size_t(opcode)];
}

namespace {
std::string NoOperatorDescription(int) { return "The operation"; }
}  // namespace

std::string (*OperatorDescription)(int opcode) = NoOperatorDescription;

EntryDrawHooks entryDraws;

void BuiltinNotAvailable(int opcode) {
  if (opcode >= kFirstFunctionOpcode && opcode <= kLastFunctionOpcode)
    error(msg::kNotAvailable, FuncInfo[opcode - kFirstFunctionOpcode].name);
  error(msg::kNotAvailable, OperatorDescription(opcode).c_str());
}

}  // namespace zota
