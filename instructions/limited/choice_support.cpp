// The shared steps of the discrete-choice handlers.
#include "instructions/limited/choice_support.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "base/memory.h"
#include "base/messages.h"
#include "estimators/covariance/robust_covariance.h"
#include "estimators/limited_dependent/likelihood_model.h"
#include "estimators/work_arrays.h"
#include "instructions/limited/limited_support.h"
#include "instructions/regression/regressor_list.h"
#include "language/code/interpreter_state.h"
#include "language/frontend/handler_args.h"
#include "language/types/type_table.h"
#include "language/workspace/matrix.h"
#include "language/workspace/series.h"
#include "language/workspace/series_generate.h"
#include "numerics/distributions/gamma.h"
#include "numerics/optimisers/quasi_newton.h"

namespace zota {

// Carries a discrete-choice fit from its starting values to its written results. The optimiser
// record is set up before the starting values go into its coefficient array; after the iterations
// the inverse matrix can be turned into a robust covariance and the status corrected for
// separation. Output series are reserved before data pointers are taken and written later through
// the matching write functions.
void ChoiceStartValues(double* b, long n, MATRIX* ini) {
  for (long i = 0; i < n; ++i) b[i] = 0;
  if (ini == nullptr) return;
  if (ini->data == nullptr) error(msg::kArrayNotDimensioned, ini->name);
  // A column count of zero is taken as one, so 3 rows and 0 columns give 3 values.
  const int64_t size = ini->rows * (ini->columns > 0 ? ini->columns : 1);
  const auto* v = static_cast<const double*>(ini->data);
  // A short vector leaves the remaining coefficients at zero; surplus values are ignored.
  for (long i = 0; i < n && i < size; ++i) b[i] = v[i];
}

void ChoiceNewtonSetup(NONLININFO* nl, long n, int64_t iterations, bool trace, bool cvcGiven,
                       double cvc, int64_t subiterations) {
  nl->CopySettings(baseNonlin);
  nl->trace = trace ? 1 : 0;
  nl->negated = 1;
  nl->iterLimit = iterations;
  // A CVC that evaluates to missing keeps the default criterion.
  if (cvcGiven && !IsMissing(cvc)) nl->cvcrit = cvc;
  nl->subiterations = int16_t(subiterations < 0 ? 0 : subiterations > 32767 ? 32767 : subiterations);
  nl->method = kMethodNewtonRaphson;
  nl->StartEstimation();
  QNSetup(nl, n, FALSE);
  nl->coeffs = TempDoubles(n);
  nl->prevCoeffs = TempDoubles(n);
  nl->change = TempDoubles(n);
  nl->direction = TempDoubles(n);
}

void ChoiceReadRobust(ChoiceRobust* c, RANGE* range, int robSlot, int lagSlot, int lwiSlot,
                      int lwfSlot, int damSlot, int cluSlot) {
  c->given = OptionInteger(robSlot) == 1;
  WarnClusterWithoutRobust(robSlot, cluSlot);
  c->lagGiven = OptionGiven(lagSlot);
  c->lags = OptionReal(lagSlot, 0);
  c->dampGiven = OptionGiven(damSlot);
  c->damp = OptionReal(damSlot, 0);
  c->window = int(OptionInteger(lwiSlot));
  c->userWeights = RegressionLagWeights(lwfSlot, &c->userCount);
  // Without the cluster option the pointer keeps its null default, and no clusters are passed on.
  if (OptionGiven(cluSlot))
    c->clusters = SeriesGenerateFromFRML(range, OptionObject<int64_t>(cluSlot), kSmplDropMissing);
}

// Does not look at c.given, so the caller decides whether a robust covariance is wanted.
void ChoiceRobustCovariance(REGRESSIONINFO* r, const ChoiceRobust& c, double* packed, long n,
                            double* derivatives, const RANGE& range) {
  // Null stands for an option not given, which keeps an explicit zero for lags or damping distinct
  // from an omitted one.
  r->Covariance[1].Setup(c.lagGiven ? &c.lags : nullptr, c.window, c.userWeights, c.userCount,
                         c.dampGiven ? &c.damp : nullptr, c.clusters, range, 0);
  GMMINFO gmm;
  gmm.SetupBlocks(n, n);
  gmm.instruments = r->Extractor;
  gmm.mcov = &r->Covariance[1];
  // A coefficient without a variance (not identified) enters the sandwich as zeros and
  // keeps none.
  std::vector<uint8_t> none(static_cast<size_t>(n));
  // Row i's diagonal in the packed lower triangle is at i(i+1)/2 + i, so element 5 for i = 2. The
  // flags are taken now because the first fill overwrites the missing values they are read from.
  for (long i = 0; i < n; ++i) none[size_t(i)] = IsMissing(packed[i * (i + 1) / 2 + i]);
  // Sets each element whose row or column is flagged: with n = 3 and only coefficient 1 flagged,
  // these are packed elements 1, 2 and 4.
  auto fill = [&](double value) {
    for (long i = 0; i < n; ++i)
      for (long j = 0; j <= i; ++j)
        if (none[size_t(i)] || none[size_t(j)]) packed[i * (i + 1) / 2 + j] = value;
  };
  fill(0);
  gmm.RobustSetup(packed);
  ComputeLSRobustCovariance(packed, derivatives, &r->Extractor, range, &gmm);
  fill(missing);
  r->CovarianceNote = 1;
}

void ChoiceCheckSeparation(NONLININFO* nl, const SEPARATIONCHECK& check) {
  const int side = check.Side();
  if (side < 0) return;
  nl->status = 0;
  warn(msg::kCompleteSeparation, side == 0 ? "zero" : "non-zero");
}

void ChoiceReserve(SERIES* s, const RANGEINFO& range) {
  if (s == nullptr) return;
  // Results are stored as doubles, so a series of another element type is refused.
  if (s->elementType != kTypeReal) error(msg::kSeriesDoesNotExist);
  SERIES::ExtendRange(s, range, "Writing");
}

double* ChoiceWrite(SERIES* s, const RANGEINFO& range) {
  return reinterpret_cast<double*>(SERIES::WriteCheck(s, range));
}

void ChoiceReserveCoefficients(SERIES* s, long n) {
  if (s == nullptr || n <= 0) return;
  RANGEINFO span;
  span.start = 1;
  span.end = n;
  ChoiceReserve(s, span);
}

void ChoiceWriteCoefficients(SERIES* s, const double* b, long n) {
  if (s == nullptr || n <= 0) return;
  RANGEINFO span;
  span.start = 1;
  span.end = n;
  double* d = ChoiceWrite(s, span);
  // The data pointer is indexed by entry number, which starts at 1, while b starts at 0: b[0] goes
  // to entry 1.
  for (long i = 0; i < n; ++i) d[i + 1] = b[i];
}

double ChoiceChiSquaredSignif(double x, double d) {
  if (IsMissing(x) || IsMissing(d) || !(d > 0) || x < 0) return missing;
  const double a = d / 2, h = x / 2;
  // Picks the form of the incomplete gamma function that converges quickly. With d = 2, x = 3
  // gives a = 1 and h = 1.5, so the series is used and subtracted from 1; x = 10 gives h = 5, and
  // the continued fraction yields the tail directly.
  return 1 + a > h ? 1 - gammser(a, h) : gammcf(a, h);
}

}  // namespace zota
