// Formulas in expressions: F(t), the value of a formula at an entry. The formula's own
// element type is the result's type.
#include <cstring>

#include "base/messages.h"
#include "functions/function_registry.h"
#include "language/eval/evaluator.h"
#include "language/types/type_table.h"
#include "language/workspace/frml.h"

namespace zota {

namespace {

constexpr int kOpFormulaAtEntry = 617;
constexpr short kNotUsable = 615;

void FormulaAtEntry(int, EVALSTACKTYPE* args, int) {
  auto* frml = static_cast<FRML*>(args[0].address);
  if (frml == nullptr) error(kNotUsable);
  const int64_t entry = args[1].type == kTypeReal ? int64_t(args[1].real) : args[1].integer;
  int64_t words[2];
  const ETYPECODE type = frml->ValueAt(entry, words);
  args[0].type = type;
  std::memcpy(&args[0].integer, words, sizeof words);
}

}  // namespace

BuiltinFamily EquationFamily() {
  static constexpr BuiltinRow rows[] = {{kOpFormulaAtEntry, kOpFormulaAtEntry, FormulaAtEntry}};
  return rows;
}

}  // namespace zota
