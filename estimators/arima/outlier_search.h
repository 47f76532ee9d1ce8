// The outlier search of a RegARIMA model: forward addition of additive outliers, level
// shifts and temporary changes judged by their LM t statistics against a critical value
// that grows with the sample, then backward deletion of those that lost their significance,
// the model re-estimated after every change.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/dateinfo.h"
#include "estimators/arima/arima_fit.h"

namespace zota {

// Outlier terms a search may add at most.
constexpr long kOutlierRoom = 50;

// The critical value for n usable observations.
double BJOutlierCritical(long n);
// The decay of a temporary change for the calendar: 0.7 a month.
double BJTemporaryDecay(const DATEINFO* calendar);
// The label of an outlier term: "AO(1990:03)" and the like.
void BJOutlierLabel(const BJREGTERM& term, const DATEINFO* calendar, char* label, size_t size);
template <size_t N>
void BJOutlierLabel(const BJREGTERM& term, const DATEINFO* calendar, char (&label)[N]) {
  BJOutlierLabel(term, calendar, label, N);
}

struct BJOUTLIERSEARCH {
  int mode = 1;  // OUT's choice: 2 AO, 3 LS, 4 TC, 5 AO and LS, 6 all three
  bool print = true, trace = false;
  double critical = 0;
  const DATEINFO* calendar = nullptr;
  int32_t method = 0;  // what re-estimates after each change
  int64_t limit = 100;
  double temperature = 0;
};

// Runs the search on a fitted RegARIMA model; messages go through the optimiser's sink.
void BJOutlierSearch(BJINFO& bj, BJFIT& fit, const BJOUTLIERSEARCH& search);

}  // namespace zota
