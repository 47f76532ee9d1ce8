// The mean of a GARCH model given as an error-correction MODEL: every variable is fitted in
// first differences on the first equation's regressors, with a dependent variable at lag k
// read as its difference at lag k (the deepest lag dropped), other regressors in levels,
// and one regressor per error-correction term: its equation one entry back.
#pragma once

#include <cstdint>
#include <type_traits>

#include "base/rangeinfo.h"
#include "reports/regression_info.h"

namespace zota {

class EQUATION;
class MODEL;
class SERIES;

enum GarchEctKind : int32_t { kEctDifference = 0, kEctLevel = 1, kEctCorrection = 2 };

struct GarchEctTerm {
  int32_t kind = kEctLevel;
  SERIES* series = nullptr;            // difference and level
  int64_t lag = 0;
  const EQUATION* equation = nullptr;  // correction: the combination, coefficients stored
};

struct GarchErrorCorrection {
  GarchEctTerm* terms = nullptr;
  long count = 0;

  // The terms from the model; error 1311 when an equation lacks one of the first
  // equation's regressors (they all share its list).
  void Read(MODEL* model);
  // Every (series, lag) the terms and the differenced dependents read, for the sample.
  template <typename F>
  void EachInput(SERIES* const* dependents, long n, F&& f) const;
  void Label(long k, REGLABEL out) const;
  // Term k's values over the range, entry-indexed.
  double* Values(long k, const RANGEINFO& range) const;
  // y(t) - y(t - 1) over the range, entry-indexed.
  static double* Differences(SERIES* y, const RANGEINFO& range);
};

// An equation's regressor (series, lag), each through f.
void EquationInputs(const EQUATION* e, int64_t extraLag, void (*f)(SERIES*, int64_t, void*), void* data);

template <typename F>
void GarchErrorCorrection::EachInput(SERIES* const* dependents, long n, F&& f) const {
  for (long i = 0; i < n; ++i) f(dependents[i], 0L), f(dependents[i], 1L);
  for (long k = 0; k < count; ++k) {
    const GarchEctTerm& x = terms[k];
    if (x.kind == kEctDifference) f(x.series, long(x.lag)), f(x.series, long(x.lag + 1));
    if (x.kind == kEctLevel && x.series != nullptr) f(x.series, long(x.lag));
    if (x.kind == kEctCorrection)
      EquationInputs(x.equation, 1, [](SERIES* s, int64_t lag, void* d) { (*static_cast<std::remove_reference_t<F>*>(d))(s, long(lag)); }, &f);
  }
}

}  // namespace zota
