// INITIAL: starting values for an equation's coefficients: copied from another equation, or
// ARMA estimates from the autocovariances of the dependent series (Yule-Walker for the AR
// part, Gauss-Seidel for the MA part), the constant being the mean times 1 - sum(AR).
#include <cmath>

#include "base/fmt.h"
#include "base/memory.h"
#include "base/messages.h"
#include "instructions/regression/regression_test_instructions.h"
#include "language/code/interpreter_state.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/workspace/equation.h"
#include "language/workspace/range.h"
#include "language/workspace/series.h"
#include "numerics/statistics/moments.h"
#include "numerics/timeseries/arma_start.h"
#include "numerics/timeseries/autocorr.h"

namespace zota {

namespace {

// The first coefficient of the equation on (series, lag); -1 when there is none.
long FirstTerm(const EQUATION* e, const SERIES* series, int64_t lag) {
  // Series and lag must both match. When a term is listed twice the first one is found, so callers
  // read or set just that one.
  for (int64_t i = 0; i < e->count; ++i) {
    if (e->regressors[i].series == series && e->regressors[i].lag == lag) return long(i);
  }
  return -1;
}

double* TempDoubles(int64_t n) {
  // At least one element is requested, so a count of 0 still yields a usable pointer, for example
  // for an equation without MA terms.
  auto* p = static_cast<double*>(EMemoryManager::AllocTemp(uint64_t(n > 0 ? n : 1), sizeof(double)));
  for (int64_t i = 0; i < n; ++i) p[i] = 0;
  return p;
}

// c[0..n-1] from the COV series' entries 1..n; unusable values become 0 with warning 1419.
void GivenAutocovariances(SERIES* series, double* c, int64_t n, int64_t lags) {
  RANGEINFO span;
  span.start = 1;
  span.end = n;
  SERIES::ExtendRange(series, span, "Using");
  const auto* d = reinterpret_cast<const double*>(series->Data());
  bool replaced = false;
  for (int64_t j = 0; j < n; ++j) {
    // The series counts its entries from 1 and c from 0: entry 1 is the variance at lag 0, and
    // entry 2 the autocovariance at lag 1.
    c[j] = d[j + 1];
    if (IsMissing(c[j]) || !std::isfinite(c[j])) {
      c[j] = 0;
      replaced = true;
    }
  }
  if (replaced) warn(msg::kInvalidAutocorrelations, long(lags));
}

// AR or MA lags must be positive and each listed once for the Yule-Walker system.
void CheckLags(const int64_t* lags, int64_t n, const char* what) {
  for (int64_t j = 0; j < n; ++j) {
    if (lags[j] < 1) ArgumentOutOfRange(what, double(lags[j]), "positive");
    // Comparing neighbours finds a repeated lag when the lags are in order. The caller relies on
    // the same order when it takes the last lag as the largest.
    if (j > 0 && lags[j] == lags[j - 1]) ArgumentOutOfRange(what, double(lags[j]), "listed once");
  }
}

}  // namespace

void InitialInstruction() {
  auto* e = ParamObject<EQUATION>(1);
  if (e == nullptr || e == EQUATION::kNotGiven) ArgumentMissing("INITIAL", "equation");
  // The equation needs a form but not yet coefficients, as these are about to be set; the source
  // of a transfer below is checked with true instead.
  e->UseCheck(false);
  double* coefficients = e->Coefficients();
  const int64_t count = e->CoefficientCount();

  auto* from = OptionObject<EQUATION>(kInitialOptTra);
  if (from != nullptr && from != EQUATION::kNotGiven) {
    from->UseCheck(true);
    for (int64_t i = 0; i < count; ++i) {
      const long at = FirstTerm(from, e->regressors[i].series, e->regressors[i].lag);
      // Terms are matched by series and lag, not by position, and a term the other equation lacks
      // starts at 0.
      coefficients[i] = at >= 0 ? from->Coefficients()[at] : 0.0;
    }
  } else {
    int64_t p = 0, q = 0;
    int64_t *arLags = nullptr, *maLags = nullptr;
    e->ARMAInfo(&p, &q, &arLags, &maLags);
    CheckLags(arLags, p, "AR lag");
    CheckLags(maLags, q, "MA lag");
    const int64_t maxAR = p > 0 ? arLags[p - 1] : 0;
    const int64_t maxMA = q > 0 ? maLags[q - 1] : 0;
    // Covers lag 0 up to the sum of the longest lags: AR lags 1 and 12 with MA lag 1 need 12 + 1 +
    // 1 = 14 entries.
    double* c = TempDoubles(maxAR + maxMA + 1);
    double mean = 0;
    long sweeps = 20;
    if (OptionGiven(kInitialOptCov)) {
      auto* given = OptionObject<SERIES>(kInitialOptCov);
      if (given == nullptr) error(msg::kSeriesDoesNotExist);
      GivenAutocovariances(given, c, maxAR + maxMA + 1, maxAR + maxMA);
      // Supplied autocovariances carry no mean, so it stays 0 and the constant will be 0 as well;
      // this case also gets more sweeps.
      sweeps = 50;
    } else {
      SERIES* dependent = e->dependent;
      if (dependent == nullptr) ArgumentMissing("INITIAL", "dependent variable");
      const ParamEntries entries = ParamRange(2);
      RANGE range(entries.start, entries.end);
      // Records whether an end was left out before RefineFromSeriesLag works on the range.
      range.open = (range.start == kEntryNotGiven || range.end == kEntryNotGiven) ? 1 : 0;
      range.RefineFromSeriesLag(dependent, 0);
      range.Validate();
      if (HaveGlobalSMPL) range.SMPLSetFromFRML(nullptr);
      SERIES::ExtendRange(dependent, range, "Using");
      auto* x = reinterpret_cast<double*>(dependent->Data());
      double moments[2] = {0, 0};
      computeMoments(x, range, 1, FALSE, moments);
      mean = moments[1];
      long used = 0;
      YuleCorrelations(x, range, long(maxAR + maxMA), TRUE, c, nullptr, nullptr, TRUE, &used);
    }
    double* ar = TempDoubles(p);
    double* ma = TempDoubles(q);
    // A failed solution gives a warning and not an error, and the coefficients are still filled
    // from ar and ma. With no ARMA terms at all there is nothing to warn about.
    if (!ARMAYuleSeidelZezorotes(arLags, ar, long(p), maLags, ma, long(q), c, sweeps) && p + q > 0)
      warn(msg::kNoARMAStartingValues, e->name);
    // Regressors other than the constant and the ARMA terms keep this 0 as their starting value.
    for (int64_t i = 0; i < count; ++i) coefficients[i] = 0;
    double sumAR = 0;
    for (int64_t j = 0; j < p; ++j) {
      const long at = FirstTerm(e, e->dependent, arLags[j]);
      if (at >= 0) coefficients[at] = ar[j];
      sumAR += ar[j];
    }
    if (q > 0) {
      SERIES* average = SERIES::GetHandle(kSeriesMovingAverage);
      for (int64_t j = 0; j < q; ++j) {
        const long at = FirstTerm(e, average, maLags[j]);
        if (at >= 0) coefficients[at] = ma[j];
      }
    }
    const long constant = FirstTerm(e, SERIES::GetHandle(0), 0);
    // A mean of 10 with AR coefficients summing to 0.6 gives a constant of 10 * (1 - 0.6) = 4.
    // Without AR terms the constant is the mean itself.
    if (constant >= 0) coefficients[constant] = mean * (1 - sumAR);
  }
  if (OptionInteger(kInitialOptPri) == 1) {
    fmtOutput("\nInitial Zezorotes for Equation %.16s\n", e->name);
    e->Report();
    fmtOutput("\n");
  }
}

}  // namespace zota
