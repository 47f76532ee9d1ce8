// The weighted median of the exchange step by selection. The sort-based walk sums weights in
// sorted order; the selection sums them in another order, so the two totals differ by
// rounding. The selection therefore decides only when its sums clear the threshold by more
// than any such rounding could move them, and otherwise leaves the choice to the sort: the
// element chosen is always the one the sort would choose.
#include "estimators/quantile/entering_observation.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace zota {

namespace {

// Ties of ratio are ordered by index, so the order is total and both roads agree on it.
struct RatioLess {
  const double* ratio;
  bool operator()(long x, long y) const { return ratio[x] < ratio[y] || (ratio[x] == ratio[y] && x < y); }
};

bool EntryLess(const RatioEntry& x, const RatioEntry& y) {
  return x.ratio < y.ratio || (x.ratio == y.ratio && x.index < y.index);
}

// The threshold the cumulative weight |row| must exceed. At the median the walk subtracts
// from half the total less 1e-5; at other quantiles it compares G = sum of a * (tau or
// 1 - tau) with T = T0 - sum of a * (1 - tau or tau), and G > T is sum of a > T0.
double CrossingThreshold(const double* row, long m, double tau, double total) {
  if (tau == 0.5) return 0.5 * total - 1e-5;
  double T = 0;
  for (long j = 0; j < m; ++j) {
    const double f = row[j];
    T += std::fabs(f) * (f < 0 ? 1 - tau : tau);
  }
  return T;
}

}  // namespace

long EnteringBySort(const double* row, const double* residual, long m, double tau, double* ratio, long* order) {
  double total = 0;
  for (long j = 0; j < m; ++j) {
    const double f = row[j];
    ratio[j] = f != 0 ? residual[j] / f : 0;
    order[j] = j;
    total += std::fabs(f);
  }
  std::sort(order, order + m, RatioLess{ratio});
  long last = -1;
  if (tau == 0.5) {
    double rest = 0.5 * total - 1e-5;
    for (long s = 0; s < m; ++s) {
      const long j = order[s];
      const double a = std::fabs(row[j]);
      if (a == 0) continue;
      last = j;
      rest -= a;
      if (rest < 0) return j;
    }
    return last;
  }
  double T = 0, G = 0;
  for (long j = 0; j < m; ++j) {
    const double f = row[j];
    T += std::fabs(f) * (f < 0 ? 1 - tau : tau);
  }
  for (long s = 0; s < m; ++s) {
    const long j = order[s];
    const double f = row[j], a = std::fabs(f);
    if (a == 0) continue;
    last = j;
    G += a * (f < 0 ? tau : 1 - tau);
    T -= a * (f < 0 ? 1 - tau : tau);
    if (G > T) return j;
  }
  return last;
}

long EnteringBySelection(const double* row, const double* residual, long m, double tau, RatioEntry* entries) {
  // Zero elements weigh nothing and never enter: they stay out of the selection.
  double total = 0;
  long count = 0;
  for (long j = 0; j < m; ++j) {
    const double f = row[j];
    total += std::fabs(f);
    if (f == 0) continue;
    entries[count++] = RatioEntry{residual[j] / f, std::fabs(f), j};
  }
  if (count == 0) return -1;
  const double threshold = CrossingThreshold(row, m, tau, total);
  // Recursive sums of m terms of this size are off by at most about m * epsilon * scale,
  // for the walk and for these sums alike; the margin covers both several times over.
  const double margin = 8.0 * double(m + 4) * DBL_EPSILON * (total + std::fabs(threshold));
  // The crossing lies in entries[lo, hi); below is the weight ranked before lo, short of
  // the threshold by more than the margin.
  long lo = 0, hi = count;
  double below = 0;
  while (lo < hi) {
    const long mid = lo + (hi - lo) / 2;
    std::nth_element(entries + lo, entries + mid, entries + hi, EntryLess);
    double w = 0;
    for (long s = lo; s < mid; ++s) w += entries[s].weight;
    const double before = below + w, after = before + entries[mid].weight;
    // The first element is never compared before its own weight: a threshold below zero
    // makes it enter.
    if ((mid == 0 || before <= threshold - margin) && after > threshold + margin) {
      return entries[mid].index;
    } else if (before > threshold + margin) {
      hi = mid;
    } else if (after <= threshold - margin) {
      below = after;
      lo = mid + 1;
    } else {
      return kEnteringUndecided;
    }
  }
  // No crossing at all: the walk ends on the last element with weight.
  if (lo == count) return std::max_element(entries, entries + count, EntryLess)->index;
  return kEnteringUndecided;
}

long EnteringObservation(const double* row, const double* residual, long m, double tau, double* ratio, long* order,
                         RatioEntry* entries) {
  const long k = EnteringBySelection(row, residual, m, tau, entries);
  return k != kEnteringUndecided ? k : EnteringBySort(row, residual, m, tau, ratio, order);
}

}  // namespace zota
