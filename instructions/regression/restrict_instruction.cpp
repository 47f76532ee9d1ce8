// RESTRICT: tests, and optionally imposes, linear restrictions on the last regression, each
// written on a pair of cards: the coefficient numbers, then their weights and the value.
#include "base/memory.h"
#include "base/messages.h"
#include "instructions/regression/regression_test_instructions.h"
#include "instructions/regression/restriction_state.h"
#include "language/frontend/handler_args.h"
#include "language/types/type_table.h"

namespace zota {

void RestrictInstruction() {
  if (!ParamGiven(1)) ArgumentMissing("RESTRICT", "restrictions");
  const int64_t m = ParamInteger(1, 0);
  if (m < 1) ArgumentOutOfRange("restrictions parameter", double(m), "positive");
  RequireSavedRegression(kRegHasRange, "RESTRICT/MRESTRICT Instruction");
  const TESTOPTIONS options = ReadTestOptions();
  const long k = long(REGRESSIONINFO::Saved().NReg);
  double* R = RestrictionRows(m, k);
  double* r = RestrictionRows(m, 1);
  for (int64_t i = 0; i < m; ++i) {
    long n = 0;
    const int64_t* numbers = CardList(kTypeInteger, 0, &n);
    for (long j = 0; j < n; ++j) {
      if (numbers[j] < 1 || numbers[j] > k) error(msg::kCoefficientOutOfRange, long(numbers[j]), k);
    }
    // Exactly a weight per number and the value: a short card is an error, not a read past it.
    const auto* weights = static_cast<const double*>(CardValues(kTypeReal, n + 1, nullptr));
    for (long j = 0; j < n; ++j) R[i * k + numbers[j] - 1] = weights[j];
    r[i] = weights[n];
  }
  RestrictionGeneral(options, R, r, long(m), 2);
}

}  // namespace zota
