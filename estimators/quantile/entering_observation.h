// The observation entering the basis at one exchange of the L1 / quantile fit: the first
// element, in increasing order of (ratio, index), at which the cumulative weight of the
// ratios of the residual row to the basis row crosses the weighted-median threshold.
#pragma once

namespace zota {

// row, residual: the basis row and the residual row, m elements each; ratio and order are m
// elements of scratch. Each returns the entering index, or -1 when every element of row is
// zero (a zero element can never enter: pivoting on it would corrupt the basis).

// The reference: every ratio sorted, then the cumulative weight walked in that order.
long EnteringBySort(const double* row, const double* residual, long m, double tau, double* ratio, long* order);

// The same element by selection, without sorting; kEnteringUndecided when the crossing lies
// within rounding of the threshold, where only the walk in sorted order decides.
// entries: m elements of scratch, each ratio beside its weight and index so that the
// selection compares without indirection.
struct RatioEntry {
  double ratio, weight;
  long index;
};
constexpr long kEnteringUndecided = -2;
long EnteringBySelection(const double* row, const double* residual, long m, double tau, RatioEntry* entries);

// The selection, falling back to the sort when it is undecided.
long EnteringObservation(const double* row, const double* residual, long m, double tau, double* ratio, long* order,
                         RatioEntry* entries);

}  // namespace zota
