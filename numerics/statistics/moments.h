// Sample moments, observation-weight power sums and extremes of a series over a sample, and
// the one rule every statistical kernel uses to read a sample: an observation is an entry
// in the SMPL mask whose value (read through the entry map) is not missing.
#pragma once

#include "base/rangeinfo.h"
#include "base/types.h"

namespace zota {

// Whether entry t is in the sample (any non-zero flag counts; no mask keeps every entry).
inline bool RangeKeeps(const RANGEINFO& range, long t) {
  return range.smpl == nullptr || range.smpl[t] != 0;
}

// Where entry t's value, spread and weight are stored.
inline long RangeIndex(const RANGEINFO& range, long t) {
  return range.map ? static_cast<long>(range.map[t]) : t;
}

// The weight of the observation stored at index i (1 without weights).
inline double RangeWeight(const RANGEINFO& range, long i) {
  return range.weights ? range.weights[i] : 1.0;
}

// Calls visit(x, w, i) for each observation in entry order.
template <class Visit>
inline void ForEachObservation(const double* x, const RANGEINFO& range, Visit visit) {
  for (long t = range.start; t <= range.end; ++t) {
    if (!RangeKeeps(range, t)) continue;
    const long i = RangeIndex(range, t);
    if (IsMissing(x[i])) continue;
    visit(x[i], RangeWeight(range, i), i);
  }
}

// m[0] = total weight (the count unweighted), m[1] = weighted mean, m[k] = weighted k-th
// moment (about the mean when centre is set) divided by the total weight. Returns the count.
long computeMoments(double* x, RANGEINFO& range, short order, LOGICAL centre, double* m);

// s[k] = sum of w^k over the observations, k = 1..order; s[0] = 0. Returns the count.
long computeWeightMoments(double* x, RANGEINFO& range, short order, double* s);

// 1 and the extremes when there is an observation, else 0 with min and max untouched.
LOGICAL findExtremeValues(double* x, RANGEINFO& range, double* min, double* max);

}  // namespace zota
