// System long-run covariances. Each kernel walks the range once (once per lag for the
// no-dependence form, once per cluster for the clustered one) and accumulates in the
// GMMINFO's work vectors.
#include "estimators/systems/system_moment_covariance.h"

#include <algorithm>
#include <cstring>

#include "estimators/covariance/moment_covariance.h"
#include "estimators/work_arrays.h"

namespace zota {

namespace {

// Stacked g_t into g (M values); false when either extraction leaves entry t out.
bool StackedContribution(SYSREGINFO* sys, GMMINFO* gmm, const EXTRACTFUNC& z, int64_t t,
                         CMOMSTYLE style, double* g) {
  // Each call overwrites zValues and uValues, for lagged entries too, so callers keep the stacked
  // products in g and not these arrays.
  if (!ExtractEntry(z, long(t), gmm->zValues)) return false;
  if (!ExtractEntry(sys->residualExtract, long(t), sys->uValues)) return false;
  const long E = sys->nEquations, L = gmm->nInstruments;
  long at = 0;
  // Masked moments leave no gap. With two equations, three instruments and moment (0,1) off, g
  // holds (0,0), (0,2), (1,0), (1,1), (1,2). zuCentre and zuMean are indexed in this same order.
  for (long e = 0; e < E; ++e)
    for (long i = 0; i < L; ++i)
      if (MomentKept(gmm, e, i)) g[at++] = sys->uValues[e] * gmm->zValues[i];
  for (long m = 0; m < at; ++m) {
    if (gmm->zuCentre) g[m] -= gmm->zuCentre[m];
    if ((style & kCMomCentre) && gmm->zuMean) g[m] -= gmm->zuMean[m];
  }
  return true;
}

// Compares pointers, not values: the same vector twice adds aa', two different vectors add ab' +
// ba'. For a = (1,2) and b = (3,4), element (1,0) gains 2*3 + 4*1 = 10.
void AddOuter(double* s, long m, const double* a, const double* b) {
  for (long i = 0; i < m; ++i)
    for (long j = 0; j <= i; ++j) s[i * (i + 1) / 2 + j] += a[i] * b[j] + (a == b ? 0 : b[i] * a[j]);
}

void Scale(double* s, long size, double f) {
  for (long i = 0; i < size; ++i) s[i] *= f;
}

// Equation and instrument of each kept moment, in stacked order.
void KeptPairs(const SYSREGINFO* sys, const GMMINFO* gmm, long* eq, long* inst) {
  // The loop order must match StackedContribution, or the kernels would disagree on which row
  // belongs to which moment.
  long at = 0;
  for (long e = 0; e < sys->nEquations; ++e)
    for (long i = 0; i < gmm->nInstruments; ++i)
      if (MomentKept(gmm, e, i)) eq[at] = e, inst[at] = i, ++at;
}

long* TempLongs(long n) {
  return static_cast<long*>(EMemoryManager::AllocTemp(uint64_t(n > 0 ? n : 1), sizeof(long)));
}

}  // namespace

// Needs a non-null zuMean, which both callers test first. The mean is taken after zuCentre is
// subtracted, and is zero when no entry is used. It overwrites gWork[0] and gWork[1], so it has to
// finish before a kernel puts its own contributions there.
void SysMCovCalcMean(SYSREGINFO* sys, GMMINFO* gmm, const RANGEINFO& range) {
  const long M = gmm->nMoments;
  double* g = gmm->gWork[0];
  double* saved = gmm->zuMean;
  gmm->zuMean = nullptr;
  double* sum = gmm->gWork[1];
  std::fill(sum, sum + M, 0.0);
  long n = 0;
  for (int64_t t = range.start; t <= range.end; ++t) {
    if (!StackedContribution(sys, gmm, gmm->instruments, t, 0, g)) continue;
    for (long m = 0; m < M; ++m) sum[m] += g[m];
    n += 1;
  }
  gmm->zuMean = saved;
  for (long m = 0; m < M; ++m) saved[m] = n > 0 ? sum[m] / double(n) : 0;
}

// Sums g_t g_t' plus, for each lag, the weighted cross products in both orders. The result stays a
// sum unless kCMomAverage is set.
long SysMCovZudep(double* s, SYSREGINFO* sys, GMMINFO* gmm, CMOMSTYLE style, const RANGEINFO& range) {
  const long M = gmm->nMoments;
  if (gmm->zuMean) SysMCovCalcMean(sys, gmm, range);
  std::memset(s, 0, sizeof(double) * size_t(PackedSize(M)));
  const MCOVINFO* mc = gmm->mcov;
  const long n = mc ? mc->lags : 0;
  // Moves the pointer to the middle of the weights so that w[lag] is the weight of that lag: with
  // two lags, w[1] is weights[3]. Lag 0 enters with weight one.
  const double* w = mc && mc->weights ? mc->weights + n : nullptr;
  double* g = gmm->gWork[0];
  double* lagged = gmm->gWork[1];
  long used = 0;
  for (int64_t t = range.start; t <= range.end; ++t) {
    if (!StackedContribution(sys, gmm, gmm->instruments, t, style, g)) continue;
    AddOuter(s, M, g, g);
    used += 1;
    // Keeps t - lag inside the range: at the second entry only lag 1 is possible, whatever n is.
    const long maxLag = long(std::min<int64_t>(n, t - range.start));
    for (long lag = 1; lag <= maxLag; ++lag) {
      // A longer lag would cross the individual's boundary as well, so the loop ends here, whereas
      // a lagged entry outside the sample skips only its own lag.
      if (mc && CrossesIndividual(mc->panelPeriods, t, lag)) break;
      if (!StackedContribution(sys, gmm, gmm->instruments, t - lag, style, lagged)) continue;
      if (w) Scale(lagged, M, w[lag]);
      AddOuter(s, M, g, lagged);
    }
  }
  if ((style & kCMomAverage) && used > 0) Scale(s, PackedSize(M), 1.0 / double(used));
  return used;
}

// Sums residual products and instrument products separately at each lag, then multiplies the two
// sums for each pair of kept moments.
long SysMCovNoZudep(double* s, SYSREGINFO* sys, GMMINFO* gmm, CMOMSTYLE style,
                    const RANGEINFO& range) {
  const long M = gmm->nMoments, E = sys->nEquations, L = gmm->nInstruments;
  std::memset(s, 0, sizeof(double) * size_t(PackedSize(M)));
  const MCOVINFO* mc = gmm->mcov;
  const long n = mc ? mc->lags : 0;
  if (n < 0) return 0;
  const double* w = mc && mc->weights ? mc->weights + n : nullptr;
  // Only the kept moments: the stacked order of every other system kernel.
  long* eq = TempLongs(M);
  long* inst = TempLongs(M);
  KeptPairs(sys, gmm, eq, inst);
  double* U = sys->eqWork;
  double* Z = gmm->lagWork;
  double* zl = TempDoubles(L);
  double* ul = TempDoubles(E);
  long used = 0;
  for (long l = 0; l <= n; ++l) {
    std::fill(U, U + E * E, 0.0);
    std::fill(Z, Z + L * L, 0.0);
    // Starting l entries late keeps the lagged entry within the range.
    for (int64_t t = range.start + l; t <= range.end; ++t) {
      if (mc && CrossesIndividual(mc->panelPeriods, t, l)) continue;
      if (!ExtractEntry(gmm->instruments, long(t), gmm->zValues)) continue;
      if (l > 0 && !ExtractEntry(gmm->instruments, long(t - l), zl)) continue;
      ExtractEntry(sys->residualExtract, long(t), sys->uValues);
      if (l > 0) ExtractEntry(sys->residualExtract, long(t - l), ul);
      const double* z0 = l > 0 ? zl : gmm->zValues;
      const double* u0 = l > 0 ? ul : sys->uValues;
      // The row index belongs to the lagged entry and the column to the current one. Past lag 0
      // these matrices are not symmetric, so they are held as full squares.
      for (long i = 0; i < L; ++i)
        for (long j = 0; j < L; ++j) Z[i * L + j] += z0[i] * gmm->zValues[j];
      for (long e = 0; e < E; ++e)
        for (long f = 0; f < E; ++f) U[e * E + f] += u0[e] * sys->uValues[f];
      // Counted at lag 0 only, so every lag is divided by the same number of entries.
      if (l == 0) used += 1;
    }
    const double wl = l > 0 && w ? w[l] : 1.0;
    for (long a = 0; a < M; ++a)
      for (long b = 0; b <= a; ++b) {
        const long e = eq[a], i = inst[a], f = eq[b], j = inst[b];
        double v = U[e * E + f] * Z[i * L + j];
        // The two products are the autocovariance and its transpose, which keeps the sum symmetric
        // although only the lower triangle is stored.
        if (l > 0) v = wl * (U[f * E + e] * Z[j * L + i] + U[e * E + f] * Z[i * L + j]);
        s[a * (a + 1) / 2 + b] += v;
      }
  }
  if (used > 0) {
    // v is a product of two sums, so one division by the count brings it to the scale of a single
    // sum, as in SysMCovZudep. With 100 entries and sums 200 and 50, 10000 becomes 100, or 1 when
    // averaged.
    const double f = (style & kCMomAverage) ? 1.0 / (double(used) * double(used)) : 1.0 / double(used);
    Scale(s, PackedSize(M), f);
  }
  return used;
}

long SysMCovGroup(double* s, SYSREGINFO* sys, GMMINFO* gmm, CMOMSTYLE style, const RANGEINFO& range) {
  const long M = gmm->nMoments;
  if (gmm->zuMean) SysMCovCalcMean(sys, gmm, range);
  // The extraction comes from ClusterMomentSums, which is why StackedContribution takes z as an
  // argument. The mean must be current before this call, since centred contributions subtract it.
  const long used = ClusterMomentSums(s, M, gmm, range, [&](const EXTRACTFUNC& z, int64_t t, double* g) {
    return StackedContribution(sys, gmm, z, t, style, g);
  });
  if ((style & kCMomAverage) && used > 0) Scale(s, PackedSize(M), 1.0 / double(used));
  return used;
}

// Reads no data: both factors are already weights, so the result is itself a weight matrix and
// needs no inversion. The returned 0 is not a count of entries.
long SysMCovBase(double* s, SYSREGINFO* sys, GMMINFO* gmm, CMOMSTYLE, const RANGEINFO&) {
  const long M = gmm->nMoments;
  std::memset(s, 0, sizeof(double) * size_t(PackedSize(M)));
  if (sys->nEquations < 1 || gmm->nInstruments < 1) return 0;
  long* eq = TempLongs(M);
  long* inst = TempLongs(M);
  KeptPairs(sys, gmm, eq, inst);
  // Unmasked with two equations and three instruments, a = 4 is pair (1,1) and b = 2 is (0,2), so
  // s[12] is sigmaWeight(1,0) times wSingle(1,2). A mask simply leaves out rows and columns of the
  // full product.
  for (long a = 0; a < M; ++a)
    for (long b = 0; b <= a; ++b)
      s[a * (a + 1) / 2 + b] =
          sys->sigmaWeight[PackedIndex(eq[a], eq[b])] * gmm->wSingle[PackedIndex(inst[a], inst[b])];
  return 0;
}

}  // namespace zota
