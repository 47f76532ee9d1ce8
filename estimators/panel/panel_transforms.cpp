// Panel transformations (see panel_transforms.h).
#include "estimators/panel/panel_transforms.h"

#include <cmath>

#include "estimators/work_arrays.h"
#include "numerics/linalg/symalg.h"

namespace zota {

namespace {

// A value of -1 in either field means unknown.
struct Position {
  long i, t;
};

// Numbers outside the layout also become -1, so callers need only test the sign before indexing
// means and counts.
Position Where(PANELINFO* info, int64_t e) {
  const long i = info->individualOf(long(e), info);
  const long t = info->periodOf != nullptr ? info->periodOf(long(e), info) : -1;
  return {i >= 0 && i < info->N ? i : -1, t >= 0 && t < info->T ? t : -1};
}

}  // namespace

// Needs the means and counts of PanelComputeMeans. Weights 1 on the entry, -1 on both group means
// and 1 on the overall mean give the two-way within form: y = 10 with means 7, 6 and 5 becomes 10
// - 7 - 6 + 5 = 2.
void PanelLinearCombination(const double* y, const double* w, PANELINFO* info,
                            const RANGEINFO& range, double* out, int64_t shift) {
  const double* m = info->means;
  const double* n = info->counts;
  const bool periodTerms = w[kPanelTime] != 0 || w[kPanelTSum] != 0 || w[kPanelTCount] != 0;
  for (int64_t e = range.start; e <= range.end; ++e) {
    const Position p = Where(info, e);
    // A period is demanded only when some weight uses it, so purely individual transformations
    // keep entries whose period is unknown.
    if (!range.InSample(e) || p.i < 0 || (periodTerms && p.t < 0)) {
      out[e + shift] = missing;
      continue;
    }
    const double mi = m[p.i], ni = n[p.i];
    const double mt = p.t >= 0 ? m[info->N + p.t] : 0, nt = p.t >= 0 ? n[info->N + p.t] : 0;
    out[e + shift] = w[kPanelEntry] * y[e] + w[kPanelIndiv] * mi + w[kPanelTime] * mt +
                     w[kPanelISum] * mi * ni + w[kPanelTSum] * mt * nt + w[kPanelICount] * ni +
                     w[kPanelTCount] * nt + w[kPanelMean] * info->overallMean;
  }
}

// Spreads a per-group array, such as the result of PanelSpreads, over the entries of each group.
void PanelEntrySpreads(const double* spreads, bool byIndividual, PANELINFO* info,
                       const RANGEINFO& range, double* out, int64_t shift) {
  for (int64_t e = range.start; e <= range.end; ++e) {
    const Position p = Where(info, e);
    const long g = byIndividual ? p.i : p.t;
    out[e + shift] = range.InSample(e) && g >= 0 ? spreads[g] : missing;
  }
}

// Writes one value per group instead of one per entry, from out[first] on, and returns how many.
// Since there is one kind of group per call, the individual and period weights both apply to that
// group's own mean and count.
long PanelCompressed(const double* w, bool byPeriod, PANELINFO* info, double* out, int64_t first) {
  const long groups = byPeriod ? info->T : info->N;
  const long offset = byPeriod ? info->N : 0;
  for (long g = 0; g < groups; ++g) {
    const double m = info->means[offset + g], n = info->counts[offset + g];
    double value = 0;
    bool applied = false;
    auto term = [&](double weight, double x) {
      // Means and sums do not exist for an empty group, so it ends up missing when they are the
      // only terms. A weight on the count does apply and gives 0.
      if (weight != 0 && n != 0) value += weight * x, applied = true;
    };
    term(w[kPanelIndiv], m);
    term(w[kPanelTime], m);
    term(w[kPanelISum], m * n);
    term(w[kPanelTSum], m * n);
    if (w[kPanelICount] != 0) value += w[kPanelICount] * n, applied = true;
    value += w[kPanelTCount] * n + w[kPanelMean] * info->overallMean;
    const bool none = !applied && w[kPanelTCount] == 0 && w[kPanelMean] == 0;
    out[first + g] = none ? missing : value;
  }
  return groups;
}

// The share of the group mean to subtract: 0 when the effect variance is 0, rising towards 1 as n
// or the variance grows. With n = 4, variance 0.75 and error variance 1 it is 1 - sqrt(1 / 4) =
// 0.5. A missing variance means full demeaning.
double PanelTheta(double n, double variance, double errorVariance) {
  if (IsMissing(variance)) return 1;
  return 1 - std::sqrt(errorVariance / (n * variance + errorVariance));
}

void PanelQuasiDemean(const double* y, int32_t effects, double se, double si, double st,
                      PANELINFO* info, const RANGEINFO& range, double* out, int64_t shift) {
  const double* m = info->means;
  const double* n = info->counts;
  const bool indiv = effects != kEffectsTime, time = effects != kEffectsIndividual;
  double thetaI = 0, thetaT = 0, thetaB = 0;
  if (info->balanced) {
    // In a balanced panel one theta serves all groups. Periods without entries are not counted, as
    // they would push theta up.
    const double T = double(info->periodsWithData > 0 ? info->periodsWithData : info->T);
    const double N = double(info->individualsWithData);
    if (indiv) thetaI = PanelTheta(T, si, se);
    if (time) thetaT = PanelTheta(N, st, se);
    if (effects == kEffectsBoth) {
      const double root = IsMissing(si) || IsMissing(st)
                              ? 0 : std::sqrt(se / (N * st + T * si + se));
      // Restores what the two subtractions remove twice. With both variances missing the thetas
      // are 1 and the root 0, so this is 1 and the result is the within form. With T = 4, N = 3,
      // se = 1, si = 0.75 and st = 1 it is 0.5 + 0.5 - 1 + sqrt(1 / 7), about 0.378.
      thetaB = thetaI + thetaT - 1 + root;
    }
  }
  for (int64_t e = range.start; e <= range.end; ++e) {
    const Position p = Where(info, e);
    if (!range.InSample(e) || (indiv && p.i < 0) || (time && p.t < 0)) {
      out[e + shift] = missing;
      continue;
    }
    double value = y[e];
    if (info->balanced) {
      if (indiv) value -= thetaI * m[p.i];
      if (time) value -= thetaT * m[info->N + p.t];
      value += thetaB * info->overallMean;
    } else if (indiv) {
      // Theta follows the individual's own count here: with si = 0.75 and se = 1, four entries
      // give 0.5 and a single entry about 0.244.
      value -= PanelTheta(n[p.i], si, se) * m[p.i];
    } else {
      value -= PanelTheta(n[info->N + p.t], st, se) * m[info->N + p.t];
    }
    out[e + shift] = value;
  }
}

// Whitens each individual's values by substitution from the last period back to the first. Needs a
// layout with periodOf set, and cov as a packed lower triangle over its T periods.
bool PanelGLSFilter(const double* y, const double* cov, PANELINFO* info, const RANGEINFO& range,
                    double* out, int64_t shift, long* singularAt) {
  const long P = info->T;
  // The covariance with its periods reversed: its Cholesky factor L gives U = J L J.
  double* factor = TempDoubles(P * (P + 1) / 2);
  for (long a = 0; a < P; ++a)
    for (long b = 0; b <= a; ++b) {
      const long ra = P - 1 - a, rb = P - 1 - b;
      factor[a * (a + 1) / 2 + b] = cov[ra >= rb ? ra * (ra + 1) / 2 + rb : rb * (rb + 1) / 2 + ra];
    }
  // A factor of less than full rank cannot be divided through; the return comes before out is
  // touched.
  if (symalg(factor, P, SYMALG_FACTOR, nullptr, nullptr, singularAt) < P) return false;
  double* values = TempDoubles(P);
  double* z = TempDoubles(P);
  int64_t* entry = static_cast<int64_t*>(EMemoryManager::AllocTemp(uint64_t(P > 0 ? P : 1),
                                                                   sizeof(int64_t)));
  // The loops below write only entries that hold a period's value, so the rest must be marked
  // missing beforehand.
  for (int64_t e = range.start; e <= range.end; ++e) out[e + shift] = missing;
  for (long i = 0; i < info->N; ++i) {
    // Zero stands for a period without an entry, so the scheme relies on entry numbers being
    // nonzero.
    for (long p = 0; p < P; ++p) entry[p] = 0;
    bool any = false;
    for (long e = info->firstOfIndividual(i, info); e != kEndOfEntries;
         e = info->nextInIndividual(e, info)) {
      if (e < range.start) continue;
      // Stopping here relies on the individual's chain running in ascending entry order.
      if (e > range.end) break;
      if (!range.InSample(e)) continue;
      const long p = info->periodOf(e, info);
      if (p < 0 || p >= P) continue;
      // If two entries share a period the later one is used and the earlier stays missing in out.
      entry[p] = e;
      values[p] = y[e];
      any = true;
    }
    if (!any) continue;
    // A period without a value is missing, and so is every later row that refers to it,
    // rather than a value computed from whatever the work array last held.
    for (long k = 0; k < P; ++k) {
      const long p = P - 1 - k;
      if (entry[p] == 0) {
        z[p] = missing;
        continue;
      }
      double sum = values[p];
      bool known = true;
      for (long j = 0; j < k && known; ++j) {
        const double l = factor[k * (k + 1) / 2 + j];
        // A zero coefficient is skipped before the missing test, so with a diagonal covariance a
        // gap does not spread to other periods.
        if (l == 0) continue;
        if (IsMissing(z[P - 1 - j])) known = false;
        else sum -= l * z[P - 1 - j];
      }
      // With P = 2, cov packed as 5, 2, 4 and values 3 and 4, the factor is 2, 1, 2: period 1
      // gives 4 / 2 = 2, then period 0 gives (3 - 1 * 2) / 2 = 0.5.
      z[p] = known ? sum / factor[k * (k + 1) / 2 + k] : missing;
      out[entry[p] + shift] = z[p];
    }
  }
  return true;
}

}  // namespace zota
