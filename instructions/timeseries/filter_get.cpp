// Lag filters from an equation or from supplementary cards.
#include "instructions/timeseries/filter_get.h"

#include <algorithm>
#include <vector>

#include "base/memory.h"
#include "base/messages.h"
#include "language/frontend/handler_args.h"
#include "language/types/type_table.h"
#include "language/workspace/equation.h"
#include "language/workspace/series.h"

namespace zota {

namespace {

// Builds a lag filter as two parallel vectors, lags and weights, taken from an equation when there
// is one and otherwise from two supplementary cards, lags first. Either route can put a unit
// weight at lag 0 ahead of the given terms. The finished vectors are copied into temporary arrays
// on the filter record, with the term count and the largest and smallest lag.
void Fill(FILTERRECORD* filter, const std::vector<int64_t>& lags, const std::vector<double>& weights) {
  const size_t n = lags.size();
  filter->lags = static_cast<int64_t*>(EMemoryManager::AllocTemp(n, sizeof(int64_t)));
  filter->weights = static_cast<double*>(EMemoryManager::AllocTemp(n, sizeof(double)));
  std::copy(lags.begin(), lags.end(), filter->lags);
  std::copy(weights.begin(), weights.end(), filter->weights);
  filter->count = int64_t(n);
  filter->maxLag = n > 0 ? *std::max_element(lags.begin(), lags.end()) : 0;
  filter->minLag = n > 0 ? *std::min_element(lags.begin(), lags.end()) : 0;
}

}  // namespace

void filterGet(EQUATION* equation, FILTERRECORD* filter) {
  std::vector<int64_t> lags;
  std::vector<double> weights;
  if (equation != nullptr) {
    equation->UseCheck(true);
    const double* c = equation->Coefficients();
    SERIES* on = nullptr;
    for (int64_t i = 0; i < equation->count; ++i) {
      SERIES* s = equation->regressors[i].series;
      if (s == nullptr || s->number == 0) continue;  // the Constant
      if (on != nullptr && s != on) error(msg::kFilterEquationOneSeries);
      on = s;
    }
    // An autoregression, or an equation with nothing else, is the polynomial 1 - sum b L^l.
    const bool autoregressive = on == nullptr || on == equation->dependent;
    // With y on y{1} and a coefficient of 0.9, the lags are 0, 1 and the weights 1, -0.9. With y
    // on x{1} and 0.5, the filter is just 0.5 at lag 1, sign kept.
    if (autoregressive) {
      lags.push_back(0);
      weights.push_back(1.0);
    }
    for (int64_t i = 0; i < equation->count; ++i) {
      SERIES* s = equation->regressors[i].series;
      if (s == nullptr || s->number == 0) continue;
      lags.push_back(equation->regressors[i].lag);
      weights.push_back(autoregressive ? -c[i] : c[i]);
    }
  } else {
    long n = 0;
    const int64_t* given = CardList(kTypeInteger, 0, &n);
    // A filter of no terms would pass every input through as 0.
    if (n < 1) ArgumentOutOfRange("lags", double(n), ">0");
    long m = 0;
    const auto* w = static_cast<const double*>(CardValues(kTypeReal, n, &m));
    lags.assign(given, given + n);
    weights.assign(w, w + std::min(n, m));
    // Weights beyond the number of lags were dropped above; lags left without a weight get 0, so
    // both vectors stay the same length for the copy.
    weights.resize(lags.size(), 0.0);
    // Lags 1, 2 with weights 0.5, 0.25 become lags 0, 1, 2 with 1, 0.5, 0.25. A listed lag of 0 or
    // a lead suppresses the added term.
    if (!lags.empty() && *std::min_element(lags.begin(), lags.end()) > 0) {
      lags.insert(lags.begin(), 0);
      weights.insert(weights.begin(), 1.0);
    }
  }
  Fill(filter, lags, weights);
}

}  // namespace zota
