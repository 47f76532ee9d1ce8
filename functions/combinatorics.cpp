// Factorials and binomial coefficients of real arguments, over the gamma-function kernels;
// a missing argument gives missing.
#include <cmath>

#include "base/types.h"
#include "functions/function_registry.h"
#include "language/eval/evaluator.h"
#include "language/tables/function_opcodes.h"
#include "language/types/type_table.h"
#include "numerics/distributions/gamma.h"

namespace zota {

namespace {

void Combinatorics(int opcode, EVALSTACKTYPE* args, int count) {
  for (int i = 0; i < count; ++i) {
    if (IsMissing(args[i].real)) {
      args[0].type = kTypeReal;
      args[0].real = missing;
      return;
    }
  }
  const double v = opcode == op::kFactorial ? factorial(args[0].real)
                                            : BinomialCoeff(args[0].real, args[1].real);
  args[0].type = kTypeReal;
  args[0].real = std::isfinite(v) ? v : missing;
}

}  // namespace

BuiltinFamily CombinatoricsFamily() {
  static constexpr BuiltinRow rows[] = {
      {op::kFactorial, Combinatorics},
      {op::kBinomial, Combinatorics},
  };
  return rows;
}

}  // namespace zota
