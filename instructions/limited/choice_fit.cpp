// The Newton fit of the discrete-choice handlers.
#include "instructions/limited/choice_fit.h"

#include "base/messages.h"
#include "estimators/limited_dependent/likelihood_model.h"
#include "estimators/work_arrays.h"
#include "language/code/interpreter_state.h"
#include "language/workspace/matrix.h"
#include "numerics/optimisers/quasi_newton.h"

namespace zota {

// Prepares a Newton fit and judges its outcome. ChoiceNewtonSetup must run first, since it
// allocates the coefficient array that DDV then passes to ChoiceStartValues; ChoiceCheckSeparation
// comes after the iterations and may overrule their status.
void ChoiceStartValues(double* b, long n, MATRIX* ini) {
  for (long i = 0; i < n; ++i) b[i] = 0;
  if (ini == nullptr) return;
  if (ini->data == nullptr) error(msg::kArrayNotDimensioned, ini->name);
  const int64_t size = ini->rows * (ini->columns > 0 ? ini->columns : 1);
  const auto* v = static_cast<const double*>(ini->data);
  for (long i = 0; i < n && i < size; ++i) b[i] = v[i];
}

void ChoiceNewtonSetup(NONLININFO* nl, long n, int64_t iterations, bool trace, bool cvcGiven,
                       double cvc, int64_t subiterations) {
  // Copied first, so that the instruction's own settings below replace the defaults.
  nl->CopySettings(baseNonlin);
  nl->trace = trace ? 1 : 0;
  nl->negated = 1;
  nl->iterLimit = iterations;
  if (cvcGiven && !IsMissing(cvc)) nl->cvcrit = cvc;
  // Clamped before narrowing to 16 bits: 40000 becomes 32767 and -5 becomes 0, where a bare cast
  // would turn 40000 into a negative count.
  nl->subiterations = int16_t(subiterations < 0 ? 0 : subiterations > 32767 ? 32767 : subiterations);
  nl->method = kMethodNewtonRaphson;
  nl->StartEstimation();
  QNSetup(nl, n, FALSE);
  nl->coeffs = TempDoubles(n);
  nl->prevCoeffs = TempDoubles(n);
  nl->change = TempDoubles(n);
  nl->direction = TempDoubles(n);
}

void ChoiceCheckSeparation(NONLININFO* nl, const SEPARATIONCHECK& check) {
  // A negative side means no separation was found, and the status is left alone.
  const int side = check.Side();
  if (side < 0) return;
  nl->status = 0;
  warn(msg::kCompleteSeparation, side == 0 ? "zero" : "non-zero");
}

}  // namespace zota
