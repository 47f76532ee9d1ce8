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

// A function object rather than a function, so that the selection and the sorts inline it.
constexpr struct {
  bool operator()(const RatioEntry& x, const RatioEntry& y) const {
    return x.ratio < y.ratio || (x.ratio == y.ratio && x.index < y.index);
  }
} EntryLess;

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

namespace {

// The binary search of the crossing among entries[0, count), which all rank after `rankBelow`
// elements of total weight `below` (summed in any order; the margin covers the rounding).
// Returns kEnteringUndecided when the crossing is too close to call, and -1 when the
// weights of all the entries stay short of the threshold.
long SearchCrossing(RatioEntry* entries, long count, long rankBelow, double below, double threshold, double margin) {
  long lo = 0, hi = count;
  while (lo < hi) {
    const long mid = lo + (hi - lo) / 2;
    std::nth_element(entries + lo, entries + mid, entries + hi, EntryLess);
    double w = 0;
    for (long s = lo; s < mid; ++s) w += entries[s].weight;
    const double before = below + w, after = before + entries[mid].weight;
    // The first element is never compared before its own weight: a threshold below zero
    // makes it enter.
    if ((rankBelow + mid == 0 || before <= threshold - margin) && after > threshold + margin) {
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
  return lo == count ? -1 : kEnteringUndecided;
}

// Recursive sums of m terms of this size are off by at most about m * epsilon * scale,
// for the walk and for the selection's sums alike; the margin covers both several times over.
double Margin(long m, double total, double threshold) {
  return 8.0 * double(m + 4) * DBL_EPSILON * (total + std::fabs(threshold));
}

// Every element with weight, unordered.
long AllEntries(const double* row, const double* residual, long m, RatioEntry* entries, double* total) {
  double sum = 0;
  long count = 0;
  for (long j = 0; j < m; ++j) {
    const double f = row[j];
    sum += std::fabs(f);
    if (f == 0) continue;
    entries[count++] = RatioEntry{residual[j] / f, std::fabs(f), j};
  }
  *total = sum;
  return count;
}

// Below this many elements the plain search is as quick as a sample.
constexpr long kSampleFrom = 2048;

// Two elements likely to enclose the crossing and few others, from a sorted sample spread
// evenly over the row (after Floyd and Rivest, CACM 18, 1975): the crossing of the sample's
// own weights, widened by a few standard deviations of its rank. Either may be absent (the
// crossing near an end of the order).
struct Bracket {
  RatioEntry lower, upper;
  bool hasLower, hasUpper;
};

Bracket SampleBracket(const double* row, const double* residual, long m, double tau, RatioEntry* sample, long size) {
  long count = 0;
  double weight = 0, T = 0;
  for (long t = 0; t < size; ++t) {
    const long j = long(double(t) * double(m) / double(size));
    const double f = row[j];
    if (f == 0) continue;
    sample[count++] = RatioEntry{residual[j] / f, std::fabs(f), j};
    weight += std::fabs(f);
    T += std::fabs(f) * (tau == 0.5 ? 0.5 : f < 0 ? 1 - tau : tau);
  }
  std::sort(sample, sample + count, EntryLess);
  long p = 0;
  for (double cum = 0; p < count - 1; ++p) {
    cum += sample[p].weight;
    if (cum > T) break;
  }
  const long gap = 4 + 2 * long(std::sqrt(double(count)));
  Bracket b{};
  b.hasLower = count > 0 && p - gap >= 0;
  b.hasUpper = count > 0 && p + gap < count;
  if (b.hasLower) b.lower = sample[p - gap];
  if (b.hasUpper) b.upper = sample[p + gap];
  return b;
}

// The crossing when the bracket holds it: one pass keeps the elements inside the bracket
// (at the front of entries) and only sums the weight below it.
long BracketedSearch(const double* row, const double* residual, long m, double tau, const Bracket& b,
                     RatioEntry* entries) {
  double total = 0, below = 0, inside = 0;
  long rankBelow = 0, count = 0;
  for (long j = 0; j < m; ++j) {
    const double f = row[j];
    total += std::fabs(f);
    if (f == 0) continue;
    const RatioEntry e{residual[j] / f, std::fabs(f), j};
    // Bitwise operators: the outcomes are unpredictable, so no branches.
    const bool isBelow = b.hasLower & ((e.ratio < b.lower.ratio) | ((e.ratio == b.lower.ratio) & (j < b.lower.index)));
    const bool isAbove = b.hasUpper & ((b.upper.ratio < e.ratio) | ((b.upper.ratio == e.ratio) & (b.upper.index < j)));
    const bool isInside = !isBelow & !isAbove;
    below += isBelow ? e.weight : 0.0;
    inside += isInside ? e.weight : 0.0;
    rankBelow += isBelow;
    entries[count] = e;
    count += isInside;
  }
  const double threshold = CrossingThreshold(row, m, tau, total), margin = Margin(m, total, threshold);
  const bool holds = (rankBelow == 0 || below <= threshold - margin) && below + inside > threshold + margin;
  if (!holds) return kEnteringUndecided;
  const long k = SearchCrossing(entries, count, rankBelow, below, threshold, margin);
  return k >= 0 ? k : kEnteringUndecided;
}

}  // namespace

long EnteringBySelection(const double* row, const double* residual, long m, double tau, RatioEntry* entries) {
  // Zero elements weigh nothing and never enter: they stay out of the selection.
  if (m >= kSampleFrom) {
    // The sample sits at the end of entries; the bracket is copied out before the pass
    // overwrites it.
    const long size = long(std::cbrt(double(m) * double(m)));
    const Bracket b = SampleBracket(row, residual, m, tau, entries + m - size, size);
    const long k = BracketedSearch(row, residual, m, tau, b, entries);
    if (k != kEnteringUndecided) return k;
  }
  double total = 0;
  const long count = AllEntries(row, residual, m, entries, &total);
  if (count == 0) return -1;
  const double threshold = CrossingThreshold(row, m, tau, total);
  const long k = SearchCrossing(entries, count, 0, 0, threshold, Margin(m, total, threshold));
  // No crossing at all: the walk ends on the last element with weight.
  if (k == -1) return std::max_element(entries, entries + count, EntryLess)->index;
  return k;
}

long EnteringObservation(const double* row, const double* residual, long m, double tau, double* ratio, long* order,
                         RatioEntry* entries) {
  const long k = EnteringBySelection(row, residual, m, tau, entries);
  return k != kEnteringUndecided ? k : EnteringBySort(row, residual, m, tau, ratio, order);
}

}  // namespace zota
