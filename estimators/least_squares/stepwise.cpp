// Stepwise, forward, backward and general-to-specific selection on the swept cross-product
// matrix. A trial entry or removal needs only the corner element that sweeping would give,
// so each trial is computed with the sweep's own operations on that one element, and only
// the chosen step sweeps the whole matrix.
#include "estimators/least_squares/stepwise.h"

#include <algorithm>

#include "numerics/distributions/test_statistics.h"

namespace zota {

namespace {

// A pivot at or below this is zero: its candidate is a combination of those in.
constexpr double kZeroPivot = 1e-20;

// The corner m[0][0] as sweeping on p would leave it, by the same operations in the same
// order as SweepPivot, so a trial and the sweep taken agree to the last bit.
double TrialCorner(const double* m, long size, long p, double zeroBelow) {
  const double d = m[p * size + p];
  if (!(d > zeroBelow)) return m[0];
  const double r = 1 / d;
  const double row = m[p * size] * -r;
  const double column = m[p] * r;
  return m[0] + row * d * column;
}

struct Selection {
  STEPWISESELECTION* s;
  long size;

  void Enter(long p) {
    SweepPivot(s->m, size, p, kZeroPivot);
    s->in[p] = 1;
    ++s->included;
  }
  void Remove(long p, double significance) {
    SweepPivot(s->m, size, p, kZeroPivot);
    s->in[p] = 0;
    --s->included;
    if (s->stepped != nullptr) s->stepped(s->user, FALSE, significance, p);
  }

  // One entry step: FALSE when it ends the selection.
  bool EntryStep() {
    if (s->k == 0) return false;
    const double rss0 = s->m[0];
    double best = 0;
    long chosen = 0;
    for (long p = 1; p <= s->k; ++p) {
      if (s->in[p]) continue;
      const double reduction = rss0 - TrialCorner(s->m, size, p, kZeroPivot);
      if (reduction > best) {  // strictly: ties stay with the earlier candidate
        best = reduction;
        chosen = p;
      }
    }
    if (chosen == 0) return false;
    const double df = s->n - double(s->included) - 1;
    if (df <= 0) return false;
    const double ratio = rss0 / best - 1;
    double significance;
    if (ratio > 1e-12) {
      significance = ftest(df / ratio, 1, df);
    } else {
      // The candidate explains all that is left.
      significance = rss0 > 0 ? 0 : 1;
    }
    // A significance that could not be computed compares false: nothing enters on it.
    if (IsMissing(significance) || !(s->enter > significance)) return false;
    Enter(chosen);
    if (s->stepped != nullptr) s->stepped(s->user, TRUE, significance, chosen);
    return true;
  }

  // The significance of removing a position whose removal raises the RSS by increase.
  double RemovalSignificance(double increase, double rss) const {
    const double df = s->n - double(s->included);
    return rss == 0 ? 0 : ftest(increase * df / rss, 1, df);
  }
  // A missing significance does not let the candidate stay.
  bool Stays(double significance) const {
    return !IsMissing(significance) && s->stay > significance;
  }

  void RemovalPass() {
    for (long pass = 0; pass <= s->k; ++pass) {
      const double rss = s->m[0];
      long chosen = 0;
      double least = 0;
      for (long p = s->force + 1; p <= s->k; ++p) {
        if (!s->in[p]) continue;
        const double increase = TrialCorner(s->m, size, p, kZeroPivot) - rss;
        if (chosen == 0 || increase < least) {
          least = increase;
          chosen = p;
        }
      }
      if (chosen == 0) return;
      const double significance = RemovalSignificance(least, rss);
      if (Stays(significance)) return;
      Remove(chosen, significance);
    }
  }

  void GeneralToSpecific() {
    for (long p = s->k; p > s->force; --p) {
      if (!s->in[p]) continue;
      const double rss = s->m[0];
      const double increase = TrialCorner(s->m, size, p, kZeroPivot) - rss;
      const double significance = RemovalSignificance(increase, rss);
      if (Stays(significance)) return;
      Remove(p, significance);
    }
  }
};

}  // namespace

void SweepPivot(double* m, long size, long p, double zeroBelow) {
  double* row = m + p * size;
  const double d = row[p];
  if (!(d > zeroBelow)) {
    for (long j = 0; j < size; ++j) row[j] = 0;
    for (long i = 0; i < size; ++i) m[i * size + p] = 0;
    return;
  }
  const double r = 1 / d;
  for (long j = 0; j < size; ++j) row[j] *= -r;
  for (long i = 0; i < size; ++i) m[i * size + p] *= r;
  row[p] = r;
  for (long i = 0; i < size; ++i) {
    if (i == p) continue;
    double* mi = m + i * size;
    const double column = mi[p];
    for (long j = 0; j < size; ++j)
      if (j != p) mi[j] += row[j] * d * column;
  }
}

bool StepwiseSelect(STEPWISESELECTION* s) {
  Selection run{s, s->k + 1};
  s->force = std::clamp(s->force, 0L, s->k);
  s->included = 0;
  const bool all = s->method == kSelectBackward || s->method == kSelectGeneralToSpecific;
  const long start = all ? s->k : s->force;
  for (long p = 1; p <= s->k; ++p) s->in[p] = 0;
  for (long p = 1; p <= start; ++p) run.Enter(p);
  if (double(s->included) >= s->n) return false;

  switch (s->method) {
    case kSelectForward:
      while (run.EntryStep()) {
      }
      break;
    case kSelectBackward:
      run.RemovalPass();
      break;
    case kSelectGeneralToSpecific:
      run.GeneralToSpecific();
      break;
    default:
      while (run.EntryStep()) run.RemovalPass();
      break;
  }
  return true;
}

}  // namespace zota
