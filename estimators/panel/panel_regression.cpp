// Panel least-squares kernels. Fixed effects take the within transformation directly from
// group means (and, for both effects, from the normal equations of the period effects after
// the individual means are removed), which is what a diffuse Kalman pass over the effects
// gives, at a cost linear in the entries: a two-way fit on a million entries has no
// covariance of ten thousand effects to carry.
#include "estimators/panel/panel_regression.h"

#include <cmath>
#include <cstring>

#include "base/memory.h"
#include "estimators/covariance/robust_covariance.h"
#include "estimators/least_squares/regression_residuals.h"
#include "estimators/panel/panel_statistics.h"
#include "estimators/work_arrays.h"
#include "numerics/linalg/symalg.h"
#include "numerics/optimisers/cross_products.h"

namespace zota {

namespace {

long* TempLongs(long n) {
  const long count = n > 0 ? n : 1;
  auto* p = static_cast<long*>(EMemoryManager::AllocTemp(uint64_t(count), sizeof(long)));
  std::memset(p, 0, sizeof(long) * size_t(count));
  return p;
}

// x(t) - x(previous(t)); 0 for the constant.
double PreviousDiffExtract(long entry, long i, double** series, void* data) {
  if (series[i] == nullptr) return 0;
  const long* previous = static_cast<const long*>(data);
  return series[i][entry] - series[i][previous[entry]];
}

// The effect columns of an entry: individual and period, -1 when the layout has none.
struct EntryGroups {
  long i, s;
};

EntryGroups GroupsOf(PANELINFO* p, long e) {
  const long i = p->individualOf(e, p);
  const long s = p->periodOf ? p->periodOf(e, p) : -1;
  return {i >= 0 && i < p->N ? i : -1, s >= 0 && s < p->T ? s : -1};
}

// Least squares over the moments of the variables as x extracts them, with its residuals;
// nothing absorbed, one variance parameter.
void FitOverMoments(PREGRESSINFO* p, const EXTRACTFUNC& x) {
  ComputeXX(p->cmom, nullptr, x, p->nVariables, p->row, *p->range, 0);
  for (long i = 0; i < PackedSize(p->nRegressors); ++i) p->tolerance[i] = p->rawXX[i];
  p->FromCMOM();
  RegressionComputeResidualsSpecial(p->residuals, p->dependentValues, x, p->coefficients,
                                    p->nRegressors, p->row, *p->range);
  p->absorbed = 0;
  p->varianceParameters = 1;
}

}  // namespace

void PREGRESSINFO::Setup(long m, const RANGEINFO& sampleRange) {
  const long k = nRegressors;
  nVariables = m;
  range = &sampleRange;
  cmom = TempDoubles(PackedSize(m));
  rawXX = TempDoubles(PackedSize(k));
  tolerance = TempDoubles(PackedSize(k));
  rightHandSide = TempDoubles(k);
  row = TempDoubles(m);
  sums = TempDoubles(m);
  feInverse = TempDoubles(PackedSize(k));
  feCoefficients = TempDoubles(k);
  const long n = long(sampleRange.end + 1);
  residuals = TempDoubles(n);
  dependentValues = TempDoubles(n);
  for (long t = 0; t < n; ++t) residuals[t] = dependentValues[t] = missing;
  transformed = static_cast<double**>(EMemoryManager::AllocTemp(uint64_t(m), sizeof(double*)));
  for (long j = 0; j < m; ++j) transformed[j] = TempDoubles(n);
  transformedExtract = extract;
  transformedExtract.data = transformed;
  transformedExtract.extractFunc = LinearExtract;
}

void PREGRESSINFO::FromCMOM() {
  const long k = nRegressors;
    const double* xy = cmom + PackedSize(k);  // row k: X'y
  const double yy = cmom[PackedIndex(k, k)];
  if (!instrumental) {
    std::memcpy(inverse, cmom, sizeof(double) * size_t(PackedSize(k)));
    std::memcpy(rightHandSide, xy, sizeof(double) * size_t(k));
  } else {
    const long L = nInstruments;
    auto at = [&](long a, long b) { return a < 0 || b < 0 ? 0.0 : cmom[PackedIndex(a, b)]; };
    double* t = gmm.wMatrix;  // Z'Z, then T with T'T = (Z'Z)^-1, then (Z'Z)^-1
    for (long i = 0; i < L; ++i)
      for (long j = 0; j <= i; ++j) t[PackedIndex(i, j)] = at(instrumentIndex[i], instrumentIndex[j]);
    for (long c = 0; c < k; ++c)
      for (long i = 0; i < L; ++i) gmm.zx[c * L + i] = at(c, instrumentIndex[i]);
    double* zy = gmm.zu;
    for (long i = 0; i < L; ++i) zy[i] = at(k, instrumentIndex[i]);
    instrumentRank = symalg(t, L, SYMALG_INVERTEDFACTOR, nullptr, nullptr);
    // T is lower triangular: (T v)_i sums v_j for j <= i.
    double* tzy = TempDoubles(L);
    double* tzx = TempDoubles(L * k);
    for (long i = 0; i < L; ++i) {
      const double* ti = t + PackedSize(i);
      for (long j = 0; j <= i; ++j) {
        tzy[i] += ti[j] * zy[j];
        for (long c = 0; c < k; ++c) tzx[c * L + i] += ti[j] * gmm.zx[c * L + j];
      }
    }
    for (long a = 0; a < k; ++a) {
      for (long b = 0; b <= a; ++b) {
        double s = 0;
        for (long i = 0; i < L; ++i) s += tzx[a * L + i] * tzx[b * L + i];
        inverse[PackedIndex(a, b)] = s;
      }
      double s = 0;
      for (long i = 0; i < L; ++i) s += tzx[a * L + i] * tzy[i];
      rightHandSide[a] = s;
    }
    symalg(t, L, SYMALG_PRODUCT, nullptr, nullptr);
  }
  rank = symalg(inverse, k, SYMALG_INVERSE, nullptr, tolerance);
  PackedTimes(inverse, rightHandSide, coefficients, k);
  // RSS = sum of (y - Xb)^2 on the transformed data: X'y, not the instruments' projection
  // of it, so that the value is a residual sum of squares with instruments too.
  double bxy = 0;
  for (long j = 0; j < k; ++j) bxy += coefficients[j] * xy[j];
  rss = yy - 2 * bxy + PackedQuadratic(cmom, coefficients, coefficients, k);
  if (!instrumental) {
    jForm = 0;
    uzwzu = jDegrees = 0;
    return;
  }
  // u'Z (Z'Z)^-1 Z'u with Z'u = Z'y - Z'X b; shown as a Sargan statistic (scaled by the
  // regression variance) like the other instrumental-variables reports.
  const long L = nInstruments;
  double* zu = TempDoubles(L);
  for (long i = 0; i < L; ++i) {
    zu[i] = gmm.zu[i];
    for (long c = 0; c < k; ++c) zu[i] -= gmm.zx[c * L + i] * coefficients[c];
  }
  uzwzu = PackedQuadratic(gmm.wMatrix, zu, zu, L);
  jDegrees = double(instrumentRank - rank);
  jForm = jDegrees != 0 ? -2 : 0;
}

long PanelSimpleCrossProduct(double* out, long m, double* row, double* sums, PANELINFO* layout,
                             const EXTRACTFUNC& x, int flags, const RANGEINFO& range) {
  std::memset(out, 0, sizeof(double) * size_t(PackedSize(m) > 0 ? PackedSize(m) : 1));
  long groups = 1;
  PanelMapFn first = nullptr, next = nullptr;
  if (flags & kCrossIndividuals) {
    groups = layout->N, first = layout->firstOfIndividual, next = layout->nextInIndividual;
  } else if (flags & kCrossPeriods) {
    groups = layout->T, first = layout->firstOfPeriod, next = layout->nextInPeriod;
  }
  long used = 0;
  for (long g = 0; g < groups; ++g) {
    std::memset(sums, 0, sizeof(double) * size_t(m));
    long count = 0;
    for (long e = first ? first(g, layout) : long(range.start); e <= range.end;
         e = next ? next(e, layout) : e + 1) {
      if (e < range.start || !ExtractEntry(x, e, row)) continue;
      const double s = range.spread ? 1 / std::sqrt(range.spread[DataIndex(range, e)]) : 1;
      for (long j = 0; j < m; ++j) sums[j] += row[j] * s;
      ++count;
    }
    if (count == 0) continue;
    ++used;
    const double divisor = (flags & kCrossByCounts) ? double(count) : 1;
    for (long a = 0; a < m; ++a)
      for (long b = 0; b <= a; ++b) out[PackedIndex(a, b)] += sums[a] * sums[b] / divisor;
  }
  return used;
}

namespace {

// Each sample entry's individual and period (-1 for an entry without data) and the
// entries in each group of the first effect.
struct FEREGroups {
  long* indiv = nullptr;
  long* period = nullptr;
  double* count = nullptr;
};

// Whether every individual with entries has one in every period, and each period one from
// every such individual: then A has a closed-form inverse.
bool BalancedPanel(const PREGRESSINFO& p, const double* count, const double* periodCount) {
  const long N = p.N, T = p.T;
  bool balanced = p.groupSeries == nullptr;
  long nIndividuals = 0, nPeriods = 0, entries = 0;
  for (long i = 0; i < N; ++i) nIndividuals += count[i] > 0 ? 1 : 0;
  for (long s = 0; s < T; ++s) nPeriods += periodCount[s] > 0 ? 1 : 0;
  for (long i = 0; i < N && balanced; ++i) balanced = count[i] == 0 || count[i] == T;
  for (long s = 0; s < T && balanced; ++s) balanced = periodCount[s] == nIndividuals;
  for (long i = 0; i < N; ++i) entries += long(count[i]);
  return balanced && entries == nIndividuals * T && nPeriods == T;
}

// A = diag(c_t) - sum_i d_i d_i'/c_i, packed, inverted in place; returns its rank.
long InvertedPeriodSystem(const PREGRESSINFO& p, const FEREGroups& g, const double* periodCount,
                          double* A) {
  const long N = p.N, T = p.T;
  const RANGEINFO& rg = *p.range;
  for (long s = 0; s < T; ++s) A[PackedIndex(s, s)] = periodCount[s];
  // Each individual's entries, by a counting sort on the individual.
  long* start = TempLongs(N + 1);
  for (int64_t e = rg.start; e <= rg.end; ++e)
    if (g.indiv[e] >= 0 && g.period[e] >= 0) start[g.indiv[e] + 1] += 1;
  for (long i = 0; i < N; ++i) start[i + 1] += start[i];
  long* fill = TempLongs(N);
  long* members = TempLongs(start[N]);
  for (int64_t e = rg.start; e <= rg.end; ++e)
    if (g.indiv[e] >= 0 && g.period[e] >= 0) members[start[g.indiv[e]] + fill[g.indiv[e]]++] = g.period[e];
  for (long i = 0; i < N; ++i) {
    const double w = g.count[i] > 0 ? 1 / g.count[i] : 0;
    for (long q1 = start[i]; q1 < start[i + 1]; ++q1)
      for (long q2 = start[i]; q2 < start[i + 1]; ++q2)
        if (members[q2] <= members[q1]) A[PackedIndex(members[q1], members[q2])] -= w;
  }
  return symalg(A, T, SYMALG_INVERSE, nullptr, nullptr);
}

// What remains after the individual means, v~, is regressed on the period dummies with the
// individual means removed from them too: A g = r with A = diag(c_t) - sum_i d_i d_i'/c_i
// and r_t = sum over period t of v~. Then v = (vbar_i - gbar_i) + g_t + the two-way within
// value. Returns the rank of A, the period effects absorbed.
long PeriodEffects(PREGRESSINFO& p, const FEREGroups& g, double* periodCount) {
  const long m = p.nVariables, N = p.N, T = p.T, a = p.stateSize;
  const RANGEINFO& rg = *p.range;
  double* r = TempDoubles(m * T);
  for (int64_t e = rg.start; e <= rg.end; ++e) {
    const long i = g.indiv[e], s = g.period[e];
    if (i < 0 || s < 0) continue;
    periodCount[s] += 1;
    for (long j = 0; j < m; ++j) r[j * T + s] += p.transformed[j][e] - p.states[j * a + i];
  }
  double* gamma = TempDoubles(m * T);
  long rankA = 0;
  if (BalancedPanel(p, g.count, periodCount)) {
    // A = n I - (n/T) J, and r sums to zero: g = r / n.
    long nIndividuals = 0;
    for (long i = 0; i < N; ++i) nIndividuals += g.count[i] > 0 ? 1 : 0;
    for (long j = 0; j < m * T; ++j) gamma[j] = r[j] / double(nIndividuals);
    rankA = T - 1;
  } else {
    double* A = TempDoubles(PackedSize(T));
    rankA = InvertedPeriodSystem(p, g, periodCount, A);
    for (long j = 0; j < m; ++j) PackedTimes(A, r + j * T, gamma + j * T, T);
  }
  // gbar_i, the mean of g over the individual's entries.
  double* gbar = TempDoubles(m * N);
  for (int64_t e = rg.start; e <= rg.end; ++e) {
    const long i = g.indiv[e], s = g.period[e];
    if (i < 0 || s < 0) continue;
    for (long j = 0; j < m; ++j) gbar[j * N + i] += gamma[j * T + s] / g.count[i];
  }
  for (long j = 0; j < m; ++j) {
    for (long i = 0; i < N; ++i) p.states[j * a + i] -= gbar[j * N + i];
    for (long s = 0; s < T; ++s) p.states[j * a + N + s] = gamma[j * T + s];
  }
  return rankA;
}

}  // namespace

void PREGRESSINFO::FERE() {
  const long m = nVariables;
  const long k = nRegressors;
  const RANGEINFO& rg = *range;
  sigmaE = 1, sigmaU = sigmaL = missing;
  errorVariance = 1;

  // The raw values of every sample entry, and each entry's groups.
  FEREGroups groupsOf;
  long* indiv = groupsOf.indiv = TempLongs(long(rg.end + 1));
  long* period = groupsOf.period = TempLongs(long(rg.end + 1));
  for (int64_t e = rg.start; e <= rg.end; ++e) {
    indiv[e] = period[e] = -1;
    if (!ExtractEntry(extract, long(e), row)) continue;
    const EntryGroups g = GroupsOf(this, long(e));
    indiv[e] = g.i, period[e] = g.s;
    for (long j = 0; j < m; ++j) transformed[j][e] = row[j];
  }
  const bool byIndividual = effects != kEffectsTime;
  stateSize = effects == kEffectsBoth ? N + T : effects == kEffectsTime ? T : N;
  const long a = stateSize;
  states = TempDoubles(m * a);
  double* count = groupsOf.count = TempDoubles(a);
  // Means of the first effect: individuals (periods for period effects alone).
  const long* first = byIndividual ? indiv : period;
  for (int64_t e = rg.start; e <= rg.end; ++e) {
    const long g = first[e];
    if (g < 0) continue;
    count[g] += 1;
    for (long j = 0; j < m; ++j) states[j * a + g] += transformed[j][e];
  }
  const long groups = byIndividual ? N : T;
  absorbed = 0;
  for (long g = 0; g < groups; ++g) {
    if (count[g] == 0) continue;
    ++absorbed;
    for (long j = 0; j < m; ++j) states[j * a + g] /= count[g];
  }
  // A group without entries has no estimate: its columns are missing (set last, after the
  // period columns that are sums over groups with entries).
  const auto markEmpty = [&](const double* c, long n, long offset) {
    for (long g = 0; g < n; ++g)
      if (c[g] == 0)
        for (long j = 0; j < m; ++j) states[j * a + offset + g] = missing;
  };
  if (effects == kEffectsBoth && T > 0) {
    double* periodCount = TempDoubles(T);
    absorbed += PeriodEffects(*this, groupsOf, periodCount);
    markEmpty(periodCount, T, N);
  }
  markEmpty(count, groups, 0);

  // The transformed cross products.
  std::memset(cmom, 0, sizeof(double) * size_t(PackedSize(m)));
  FEREResiduals(nullptr, nullptr, rg);
  for (int64_t e = rg.start; e <= rg.end; ++e) {
    if (indiv[e] < 0 && period[e] < 0) continue;
    if (!rg.InSample(e)) continue;
    for (long x = 0; x < m; ++x) {
      const double v = transformed[x][e];
      double* out = cmom + PackedSize(x);
      for (long y = 0; y <= x; ++y) out[y] += v * transformed[y][e];
    }
  }
  for (long i = 0; i < PackedSize(k); ++i) tolerance[i] = rawXX[i] / sigmaE;
  FromCMOM();
  std::memcpy(feInverse, inverse, sizeof(double) * size_t(PackedSize(k)));
  std::memcpy(feCoefficients, coefficients, sizeof(double) * size_t(k));
  varianceParameters = 1;
}

void PREGRESSINFO::FEREResiduals(double* e, const double* b, const RANGEINFO& over) {
  const long m = nVariables;
  const long k = nRegressors;
  const long a = stateSize;
  for (int64_t t = over.start; t <= over.end; ++t) {
    if (e != nullptr) e[t] = missing;
    if (!ExtractEntry(extract, long(t), row)) continue;
    const EntryGroups g = GroupsOf(this, long(t));
    const long column = effects == kEffectsTime ? g.s : g.i;
    // An entry without its group has no effect to remove: it is left out.
    if (column < 0 || (effects == kEffectsBoth && T > 0 && g.s < 0)) {
      for (long j = 0; j < m; ++j) transformed[j][t] = 0;
      continue;
    }
    for (long j = 0; j < m; ++j) {
      double v = row[j] - states[j * a + column];
      if (effects == kEffectsBoth && T > 0) v -= states[j * a + N + g.s];
      transformed[j][t] = v;
    }
    if (e == nullptr) continue;
    double u = transformed[k][t];
    for (long j = 0; j < k; ++j) u -= b[j] * transformed[j][t];
    e[t] = u;
    dependentValues[t] = transformed[k][t];
  }
}

void PREGRESSINFO::Between(int32_t effectsCode) {
  const long k = nRegressors;
  const RANGEINFO& rg = *range;
  const bool periods = effectsCode == kEffectsTime;
  PanelSimpleCrossProduct(cmom, nVariables, row, sums, this, extract,
                          kCrossByCounts | (periods ? kCrossPeriods : kCrossIndividuals), rg);
  for (long i = 0; i < PackedSize(k); ++i) tolerance[i] = rawXX[i];
  FromCMOM();
  RegressionComputeResidualsSpecial(residuals, dependentValues, extract, coefficients, k, row, rg);
  PanelComputeMeans(residuals, this, rg, FALSE);
  const long offset = periods ? N : 0;
  const long groups = periods ? T : N;
  long withData = 0;
  for (long g = 0; g < groups; ++g) withData += counts[offset + g] > 0 ? 1 : 0;
  groupsUsed = withData;
  for (int64_t t = rg.start; t <= rg.end; ++t) {
    if (!rg.InSample(t) || IsMissing(residuals[t])) continue;
    const EntryGroups g = GroupsOf(this, long(t));
    const long column = periods ? g.s : g.i;
    residuals[t] = column >= 0 ? means[offset + column] : missing;
  }
  // With no more groups than coefficients the variance has no degrees of freedom.
  variance = withData > rank ? rss / double(withData - rank) : missing;
  absorbed = 0;
  varianceParameters = 1;
}

void PREGRESSINFO::BetweenRobustErrors(int32_t effectsCode) {
  if (!robust) return;
  const long m = nVariables;
  const RANGEINFO& rg = *range;
  const bool periods = effectsCode == kEffectsTime;
  const long groups = periods ? T : N;
  // The fit is least squares on one row per group, sqrt(c_g) times its means: the group
  // sums against the mean residual give the same cross products, so each group's sums stand
  // at its first entry and every other entry adds nothing.
  long* first = TempLongs(groups);
  for (long g = 0; g < groups; ++g) first[g] = -1;
  double* rowResiduals = TempDoubles(long(rg.end + 1));
  for (int64_t t = rg.start; t <= rg.end; ++t) {
    rowResiduals[t] = missing;
    for (long j = 0; j < m; ++j) transformed[j][t] = 0;
    if (!ExtractEntry(extract, long(t), row) || IsMissing(residuals[t])) continue;
    const EntryGroups g = GroupsOf(this, long(t));
    const long column = periods ? g.s : g.i;
    if (column < 0) continue;
    rowResiduals[t] = 0;
    if (first[column] < 0) {
      first[column] = long(t);
      rowResiduals[t] = residuals[t];
    }
    for (long j = 0; j < m; ++j) transformed[j][first[column]] += row[j];
  }
  double* entryResiduals = residuals;
  residuals = rowResiduals;
  RobustErrors(&transformedExtract);
  residuals = entryResiduals;
}

void PREGRESSINFO::Pooled() { FitOverMoments(this, extract); }

void PREGRESSINFO::FirstDifference(const long* previous) {
  EXTRACTFUNC diff = extract;
  diff.extractFunc = PreviousDiffExtract;
  diff.extractData = const_cast<long*>(previous);
  FitOverMoments(this, diff);
  // The robust covariance reads the differences.
  transformedExtract = diff;
}

void PREGRESSINFO::RobustErrors(EXTRACTFUNC* x) {
  if (!robust) return;
  const long k = nRegressors;
  gmm.RobustSetup(inverse);
  if (!instrumental) {
    gmm.instruments = *x;
    gmm.instruments.count = k;
    ComputeLSRobustCovariance(inverse, residuals, x, *range, &gmm);
  } else {
    const long L = nInstruments;
    for (long i = 0; i < L; ++i)
      gmm.instrumentSeries[i] = instrumentIndex[i] >= 0 ? x->data[instrumentIndex[i]] : nullptr;
    gmm.instruments = *x;
    gmm.instruments.count = L;
    gmm.instruments.data = gmm.instrumentSeries;
    EXTRACTFUNC regressors = *x;
    regressors.count = k;
    ComputeIVRobustCovariance(inverse, residuals, &regressors, *range, &gmm, FALSE);
  }
  if (method == kPanelRandom) {
    // The GLS inverse is sigma2(e) (X*'X*)^-1 for data X* on their own scale: both bread
    // factors carry sigma2(e).
    const double scale = sigmaE * sigmaE;
    for (long i = 0; i < PackedSize(k); ++i) inverse[i] /= scale;
  }
}

long* PanelPreviousEntries(PANELINFO* layout, const RANGEINFO& range) {
  long* previous = TempLongs(long(range.end + 1));
  for (int64_t t = 0; t <= range.end; ++t) previous[t] = -1;
  for (long g = 0; g < layout->N; ++g) {
    long last = -1;
    for (long e = layout->firstOfIndividual(g, layout); e <= range.end;
         e = layout->nextInIndividual(e, layout)) {
      if (e < 1) continue;
      previous[e] = last;
      last = e;
    }
  }
  return previous;
}

}  // namespace zota
