/*
 * Turns a MODEL written in lagged levels into the regressor terms of its error-correction form for
 * GARCH, and builds the labels and data of those terms. Read must run first, since it fills the
 * term list that Label and Values index by position. The list holds differences and levels in the
 * first equation's regressor order, followed by the corrections taken from the model.
 */
#include "instructions/garch/garch_error_correction.h"

#include <algorithm>
#include <cstdio>

#include "base/messages.h"
#include "estimators/work_arrays.h"
#include "instructions/regression/regressor_list.h"
#include "language/workspace/equation.h"
#include "language/workspace/model.h"
#include "language/workspace/series.h"

namespace zota {

namespace {

long DependentIndex(const MODEL* model, const SERIES* s) {
  for (long i = 0; i < long(model->n); ++i) {
    const EQUATION* e = model->EquationAt(i);
    if (e != nullptr && e->dependent == s) return i;
  }
  return -1;
}

bool Carries(const EQUATION* e, const VARLAG& x) {
  for (int64_t k = 0; k < e->count; ++k)
    if (e->regressors[k].series == x.series && e->regressors[k].lag == x.lag) return true;
  return false;
}

}  // namespace

// A null equation yields no calls, and regressors without data, such as a constant, are skipped.
// The extra lag is added to the regressor's own: lag 2 with an extra lag of 1 is reported as 3.
void EquationInputs(const EQUATION* e, int64_t extraLag, void (*f)(SERIES*, int64_t, void*), void* data) {
  for (int64_t k = 0; e != nullptr && k < e->count; ++k)
    if (LaggedData(e->regressors[k].series, e->regressors[k].lag) != nullptr)
      f(e->regressors[k].series, e->regressors[k].lag + extraLag, data);
}

void GarchErrorCorrection::Read(MODEL* model) {
  const EQUATION* first = model->EquationAt(0);
  // Terms are later built from the first equation's list alone, so its regressors must appear in
  // the other equations too; their order may differ.
  for (long i = 1; i < long(model->n); ++i) {
    const EQUATION* own = model->EquationAt(i);
    for (int64_t k = 0; k < first->count; ++k)
      if (!Carries(own, first->regressors[k])) error(msg::kNeedsLinearEquations, "GARCH");
  }
  // The deepest lag of a dependent variable is the levels' placeholder: no difference.
  int64_t deepest = -1;
  // One maximum is shared by the dependents. With lags 1, 2 and 3 in levels, deepest is 3, so lags
  // 1 and 2 become differences and lag 3 is dropped.
  for (int64_t k = 0; k < first->count; ++k)
    if (DependentIndex(model, first->regressors[k].series) >= 0) deepest = std::max(deepest, first->regressors[k].lag);
  EQUATION** corrections = model->ExtractECTs();
  const long ects = long(model->ectCount);
  // An upper bound: a regressor gives at most one term, and the extra slot keeps the request above
  // zero.
  terms = static_cast<GarchEctTerm*>(EMemoryManager::AllocTemp(uint64_t(first->count + ects + 1), sizeof(GarchEctTerm)));
  count = 0;
  for (int64_t k = 0; k < first->count; ++k) {
    const VARLAG& x = first->regressors[k];
    if (x.series != nullptr && (x.series->number == kSeriesMovingAverage || x.series->number == kSeriesGARCHVariance))
      error(msg::kRequires, "%MVGAVGE and %GARCHV", "a MODEL without error-correction terms");
    const bool dependent = DependentIndex(model, x.series) >= 0;
    if (dependent && x.lag == deepest) continue;
    GarchEctTerm& term = terms[count++];
    term = GarchEctTerm{};
    term.kind = dependent ? kEctDifference : kEctLevel;
    term.series = x.series;
    term.lag = x.lag;
  }
  for (long e = 0; e < ects; ++e) {
    GarchEctTerm& term = terms[count++];
    term = GarchEctTerm{};
    term.kind = kEctCorrection;
    term.equation = corrections[e];
  }
}

void GarchErrorCorrection::Label(long k, REGLABEL out) const {
  const GarchEctTerm& x = terms[k];
  if (x.kind == kEctCorrection) {
    // Corrections are numbered from 1 among themselves: after two differences, the second
    // correction sits at k = 3 and is labelled EC2{1}.
    long e = 1;
    for (long j = 0; j < k; ++j) e += terms[j].kind == kEctCorrection ? 1 : 0;
    std::snprintf(out, kRegressorLabelBytes, "EC%ld{1}", e);
  } else if (x.kind == kEctDifference) {
    std::snprintf(out, kRegressorLabelBytes, "D_%s{%ld}", x.series->name, long(x.lag));
  } else if (x.series == nullptr || LaggedData(x.series, x.lag) == nullptr) {
    std::snprintf(out, kRegressorLabelBytes, "Constant");
  } else if (x.lag != 0) {
    std::snprintf(out, kRegressorLabelBytes, "%s{%ld}", x.series->name, long(x.lag));
  } else {
    std::snprintf(out, kRegressorLabelBytes, "%s", x.series->name);
  }
}

double* GarchErrorCorrection::Values(long k, const RANGEINFO& range) const {
  double* v = TempDoubles(long(range.end + 1));
  // The array is indexed by absolute entry number, so entries before range.start stay missing.
  std::fill(v, v + range.end + 1, missing);
  const GarchEctTerm& x = terms[k];
  for (int64_t t = range.start; t <= range.end; ++t) {
    if (x.kind == kEctDifference) {
      const double* y = LaggedData(x.series, x.lag);
      // Reads one entry before t, so the series needs data at range.start - 1.
      v[t] = y[t] - y[t - 1];
    } else if (x.kind == kEctLevel) {
      const double* y = x.series != nullptr ? LaggedData(x.series, x.lag) : nullptr;
      v[t] = y != nullptr ? y[t] : 1.0;
    } else {
      const EQUATION* e = x.equation;
      const double* b = e->Coefficients();
      double sum = 0;
      for (int64_t l = 0; l < e->count; ++l) {
        const double* y = LaggedData(e->regressors[l].series, e->regressors[l].lag);
        // The correction is the equation's linear combination one period back, hence the {1} in
        // its label. Coefficients 1 and -2 on values 5 and 2 give 1; a regressor without data adds
        // its coefficient alone.
        sum += b[l] * (y != nullptr ? y[t - 1] : 1.0);
      }
      v[t] = sum;
    }
  }
  return v;
}

// Uses the same layout as Values, so both can be indexed by the same t.
double* GarchErrorCorrection::Differences(SERIES* y, const RANGEINFO& range) {
  double* v = TempDoubles(long(range.end + 1));
  std::fill(v, v + range.end + 1, missing);
  const double* x = LaggedData(y, 0);
  for (int64_t t = range.start; t <= range.end; ++t) v[t] = x[t] - x[t - 1];
  return v;
}

}  // namespace zota
