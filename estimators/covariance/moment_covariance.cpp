// Long-run covariance of moment contributions. The lag windows follow Newey and West
// (Econometrica 1987) and Andrews (Econometrica 1991) for Parzen and the quadratic spectral
// kernel. Everything accumulates in the GMMINFO's work arrays: the kernels allocate nothing.
#include "estimators/covariance/moment_covariance.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "estimators/work_arrays.h"

namespace zota {

// Turns entry-by-entry moment contributions into their long-run covariance S. Setup comes first:
// it settles the window, the lag count and either the weight vector or the cluster list in an
// MCOVINFO, which the kernels then reach through gmm->mcov. MCovZudep, MCovNoZudep and MCovGroup
// walk the range, build S in the caller's array and return the entries used. They share the work
// buffers of the GMMINFO, so two of them cannot run on the same one at once. S is a packed lower
// triangle unless asymmetric user weights make it a full matrix.
const char* MCovWindowName(int window) {
  switch (window) {
    case kWindowUser: return "User Input";
    case kWindowNone: case kWindowFlat: return "Flat";
    case kWindowNeweyWest: case kWindowBartlett: return "Newey-West/Bartlett";
    case kWindowDamped: return "Damped";
    case kWindowParzen: return "Parzen";
    case kWindowQuadraticSpectral: return "Quadratic Spectral";
    case kWindowPanel: return "Panel Cluster";
    case kWindowWhite: return "White";
    default: return "";
  }
}

double* MCOVINFO::WeightVector(long n, double width, int window, double damp) {
  double* w = TempDoubles(2 * n + 1);
  if (n < 0) return w;
  // Dividing by width + 1 keeps the last lag above zero: Bartlett with width 3 and n = 3 gives 1,
  // 0.75, 0.5, 0.25, and lag 4 would be the first to reach 0.
  const double a = width + 1;
  for (long l = 0; l <= n; ++l) {
    const double x = double(l) / a;
    double v;
    switch (window) {
      case kWindowNone: case kWindowFlat: case kWindowPanel: v = 1; break;
      case kWindowNeweyWest: case kWindowBartlett: v = 1 - x; break;
      case kWindowDamped: v = std::pow(1 - x, damp); break;
      case kWindowParzen:
        // The two Parzen pieces switch on the lag number, not on x. With n = width = 4, lag 2 has
        // x = 0.4 and gets 0.424 from the first piece; lag 3 has x = 0.6 and gets 0.128 from the
        // second.
        v = l <= n / 2 ? 1 - 6 * x * x + 6 * x * x * x : 2 * std::pow(1 - x, 3);
        break;
      case kWindowQuadraticSpectral: {
        // The formula below divides by x, so lag 0 takes its limit, 1, directly.
        if (l == 0) {
          v = 1;
          break;
        }
        const double y = 6 * M_PI * x / 5;
        v = 25 / (12 * M_PI * M_PI * x * x) * (std::sin(y) / y - std::cos(y));
        break;
      }
      default: continue;
    }
    // The vector is two-sided with lag 0 in the middle: for n = 3, lag -3 is element 0 and lag 3
    // is element 6.
    w[n + l] = w[n - l] = v;
  }
  return w;
}

void MCOVINFO::Setup(const double* lagValue, int windowChoice, const double* userWeights,
                     long count, const double* dampValue, double* clusters,
                     const RANGEINFO& range, long periods) {
  // Signs are dropped, so a lag value of -4 means 4, and a null pointer counts as 0.
  const double d = dampValue != nullptr ? std::fabs(*dampValue) : 0;
  const double w = lagValue != nullptr ? std::fabs(*lagValue) : 0;
  symmetric = TRUE;
  weights = nullptr;
  panelPeriods = periods;
  // Clusters override every other choice: user weights and window are ignored, and symmetric stays
  // TRUE because the clustered sum is written packed.
  if (clusters != nullptr) {
    window = kWindowCluster;
    flags = kMCovClusters;
    clusterValues = clusters;
    groupMask = range.smpl;
    groupTest.values = clusters;
    groups = DataGroup(clusters, range);
    lags = 0;
    return;
  }
  damp = d;
  width = w;
  window = windowChoice;
  long m = long(range.Count());
  if (periods > 0) m = std::min(m, periods);
  if (userWeights != nullptr) {
    // Five user weights give lags = 2, with element 2 as the weight of lag 0.
    lags = (count - 1) / 2;
    window = kWindowUser;
    // The caller's array is kept by pointer, not copied, so it must outlive this record's use by
    // the kernels.
    weights = const_cast<double*>(userWeights);
    // One unequal mirrored pair is enough to clear symmetric. The kernels then write L * L
    // elements instead of a packed triangle, so the array passed for S must have that room.
    for (long l = 0; count >= 3 && l < lags; ++l)
      if (userWeights[l] != userWeights[2 * lags - l]) symmetric = FALSE;
  } else {
    switch (window) {
      case kWindowWhite: lags = 0; break;
      // With unit weights and periods - 1 lags, every entry pairs with all others of its
      // individual, which amounts to clustering by individual.
      case kWindowPanel: lags = periods > 0 ? periods - 1 : 0; break;
      // This kernel does not vanish at its bandwidth, so every lag the sample (or one individual)
      // can hold is taken; width only shapes the weights.
      case kWindowQuadraticSpectral: lags = m - 1; break;
      default:
        // The lag count is truncated but width keeps its fraction: 3.7 gives 3 lags, weighted with
        // a divisor of 4.7.
        lags = long(w);
        if (window == kWindowNone || window == kWindowDamped) {
          // (1 - x) to the power 0 is the flat window and to the power 1 is Bartlett, so those
          // cases take the simpler code and its report name.
          if (d == 0) window = kWindowFlat;
          else if (d == 1) window = kWindowBartlett;
          else if (window == kWindowNone) window = kWindowDamped;
        }
        break;
    }
    // Without lags weights stays null, which the kernels read as a weight of 1.
    if (lags > 0) weights = WeightVector(lags, width, window, damp);
  }
  flags = kMCovDependent;
}

namespace {

// g_t into g; false when the instruments' tests leave entry t out. at is the index of the
// residual and spread, w receives the weight there.
bool Contribution(GMMINFO* gmm, const EXTRACTFUNC& x, int64_t t, int64_t at, double* residuals,
                  const RANGEINFO& range, CMOMSTYLE style, double* g) {
  if (!ExtractEntry(x, long(t), g)) return false;
  double h = 1;
  if (residuals && range.spread) h = residuals[at] / range.spread[at];
  else if (residuals) h = residuals[at];
  else if (range.spread) h = 1 / std::sqrt(range.spread[at]);
  const long L = gmm->nInstruments;
  for (long i = 0; i < L; ++i) {
    g[i] *= h;
    // zuCentre is subtracted whenever it is set, whereas zuMean also needs the centring bit in
    // style.
    if (gmm->zuCentre) g[i] -= gmm->zuCentre[i];
    if ((style & kCMomCentre) && gmm->zuMean) g[i] -= gmm->zuMean[i];
  }
  return true;
}

double WeightAt(const RANGEINFO& range, int64_t idx) { return range.weights ? range.weights[idx] : 1.0; }

// S += a (x y' + y x') (packed) or, full, S(i,j) += a x_i y_j + b y_i x_j.
void AddCross(double* s, bool symmetric, long L, const double* x, const double* y, double a,
              double b) {
  // The packed form holds lag l and lag -l in one step, so it uses a alone and ignores b. For x =
  // (1, 2), y = (3, 4) and a = 1 it adds 6, 10, 16.
  if (symmetric) {
    for (long i = 0; i < L; ++i)
      for (long j = 0; j <= i; ++j) s[i * (i + 1) / 2 + j] += a * (x[i] * y[j] + y[i] * x[j]);
  } else {
    for (long i = 0; i < L; ++i)
      for (long j = 0; j < L; ++j) s[i * L + j] += a * x[i] * y[j] + b * y[i] * x[j];
  }
}

// Adds the lag 0 term a g g'. In the packed form element (2, 1) lands at 2 * 3 / 2 + 1 = 4.
void AddOuter(double* s, bool symmetric, long L, const double* g, double a) {
  for (long i = 0; i < L; ++i)
    for (long j = 0; j <= (symmetric ? i : L - 1); ++j)
      s[symmetric ? i * (i + 1) / 2 + j : i * L + j] += a * g[i] * g[j];
}

long SSize(const MCOVINFO* mc, long L) { return mc && !mc->symmetric ? L * L : PackedSize(L); }

}  // namespace

// Weighted mean of the contributions into gmm->zuMean, which must be allocated. It overwrites
// gWork[0] and lagWork, so the kernels call it before they start their own sums.
void MCovCalcMean(double* residuals, GMMINFO* gmm, const RANGEINFO& range) {
  const long L = gmm->nInstruments;
  double* g = gmm->gWork[0];
  double* mean = gmm->zuMean;
  for (long i = 0; i < L; ++i) mean[i] = 0;
  double total = 0;
  // The raw contribution: the mean itself must not be subtracted while it is measured.
  double* saved = gmm->zuMean;
  gmm->zuMean = nullptr;
  double* sum = gmm->lagWork;
  for (long i = 0; i < L; ++i) sum[i] = 0;
  for (int64_t t = range.start; t <= range.end; ++t) {
    const int64_t idx = DataIndex(range, t);
    if (!Contribution(gmm, gmm->instruments, t, idx, residuals, range, 0, g)) continue;
    const double w = WeightAt(range, idx);
    for (long i = 0; i < L; ++i) sum[i] += w * g[i];
    total += w;
  }
  gmm->zuMean = saved;
  // With no usable entry or a zero weight total the mean is 0 instead of a division by zero.
  for (long i = 0; i < L; ++i) mean[i] = total != 0 ? sum[i] / total : 0;
}

long MCovZudep(double* s, double* residuals, GMMINFO* gmm, CMOMSTYLE style, const RANGEINFO& range) {
  const MCOVINFO* mc = gmm->mcov;
  const long L = gmm->nInstruments;
  const bool sym = mc == nullptr || mc->symmetric;
  if (gmm->zuMean) MCovCalcMean(residuals, gmm, range);
  std::memset(s, 0, sizeof(double) * size_t(SSize(mc, L)));
  const long n = mc ? mc->lags : 0;
  // Pointing at the middle element lets the code below index by signed lag, w[-lag] to w[lag].
  const double* w = mc && mc->weights ? mc->weights + n : nullptr;  // w[l], l = -n .. n
  double* g = gmm->gWork[0];
  double* lagged = gmm->gWork[1];
  long used = 0;
  double weightSum = 0;
  for (int64_t t = range.start; t <= range.end; ++t) {
    const int64_t idx = DataIndex(range, t);
    // An entry left out here counts in neither used nor weightSum, and starts no lag pairs.
    if (!Contribution(gmm, gmm->instruments, t, idx, residuals, range, style, g)) continue;
    const double omega = WeightAt(range, idx);
    AddOuter(s, sym, L, g, (w ? w[0] : 1.0) * omega);
    used += 1;
    weightSum += omega;
    // Lags are counted in entries of the range, and each lagged contribution is read at its
    // own entry's data index: an entry map never sends the walk outside the range.
    const long maxLag = long(std::min<int64_t>(n, t - range.start));
    for (long lag = 1; lag <= maxLag; ++lag) {
      // Longer lags would reach even further back, so the walk can stop. With 5 periods, entry 7
      // is the second of its individual: lag 1 stays inside, lag 2 crosses.
      if (mc && CrossesIndividual(mc->panelPeriods, t, lag)) break;
      // A lagged entry outside the sample loses only this pair; longer lags may still be usable.
      if (!Contribution(gmm, gmm->instruments, t - lag, DataIndex(range, t - lag), residuals, range,
                        style, lagged))
        continue;
      const double wl = w ? w[-lag] : 1.0, wr = w ? w[lag] : 1.0;
      // Both directions of a lag pair carry the observation weight of the later entry t.
      if (sym) AddCross(s, true, L, g, lagged, wl * omega, 0);
      else AddCross(s, false, L, g, lagged, wr * omega, wl * omega);
    }
  }
  if ((style & kCMomAverage) && used > 0 && weightSum != 0) {
    const long size = SSize(mc, L);
    for (long i = 0; i < size; ++i) s[i] /= weightSum;
  }
  return used;
}

// Residuals independent of the instruments let each lag's term factor into a residual
// autocovariance sum times an instrument cross product, instead of summing the products entry by
// entry.
long MCovNoZudep(double* s, double* residuals, GMMINFO* gmm, CMOMSTYLE style,
                 const RANGEINFO& range) {
  const MCOVINFO* mc = gmm->mcov;
  const long L = gmm->nInstruments;
  const bool sym = mc == nullptr || mc->symmetric;
  const long size = SSize(mc, L);
  std::memset(s, 0, sizeof(double) * size_t(size));
  const long n = mc ? mc->lags : 0;
  if (n < 0) return 0;
  const double* w = mc && mc->weights ? mc->weights + n : nullptr;
  double* zt = gmm->zValues;
  double* zl = gmm->gWork[0];
  double* G = gmm->lagWork;
  long used = 0;
  for (long l = 0; l <= n; ++l) {
    std::memset(G, 0, sizeof(double) * size_t(L * L));
    double gamma = 0;
    for (int64_t t = range.start + l; t <= range.end; ++t) {
      // Here t moves while the lag is fixed, so a crossing pair is skipped and the walk goes on to
      // the next individual.
      if (mc && CrossesIndividual(mc->panelPeriods, t, l)) continue;
      if (!ExtractEntry(gmm->instruments, long(t), zt)) continue;
      if (l > 0 && !ExtractEntry(gmm->instruments, long(t - l), zl)) continue;
      const double* z0 = l > 0 ? zl : zt;
      for (long i = 0; i < L; ++i)
        for (long j = 0; j < L; ++j) G[i * L + j] += z0[i] * zt[j];
      // Without residuals gamma is simply the number of pairs at this lag.
      gamma += residuals ? residuals[t] * residuals[t - l] : 1.0;
      if (l == 0) used += 1;
    }
    const double wl = w ? w[l] : 1.0, wm = w ? w[-l] : 1.0;
    for (long i = 0; i < L; ++i)
      for (long j = 0; j <= (sym ? i : L - 1); ++j) {
        // Lag 0 is the first pass and assigns; later lags add G and its transpose, the two
        // directions of the lag.
        if (l == 0) s[sym ? i * (i + 1) / 2 + j : i * L + j] = wl * gamma * G[i * L + j];
        else if (sym) s[i * (i + 1) / 2 + j] += wl * gamma * (G[i * L + j] + G[j * L + i]);
        else s[i * L + j] += gamma * (wl * G[j * L + i] + wm * G[i * L + j]);
      }
  }
  if (used > 0) {
    // gamma and G are both sums over entries, so their product carries one factor N too many;
    // dividing once gives a raw sum and twice an average.
    const double f = (style & kCMomAverage) ? 1.0 / (double(used) * double(used)) : 1.0 / double(used);
    for (long i = 0; i < size; ++i) s[i] *= f;
  }
  return used;
}

long MCovGroup(double* s, double* residuals, GMMINFO* gmm, CMOMSTYLE style, const RANGEINFO& range) {
  const long L = gmm->nInstruments;
  if (gmm->zuMean) MCovCalcMean(residuals, gmm, range);
  // The lambda must extract through x, which carries the cluster test; gmm->instruments would let
  // every entry into every cluster.
  const long used = ClusterMomentSums(s, L, gmm, range, [&](const EXTRACTFUNC& x, int64_t t, double* g) {
    return Contribution(gmm, x, t, t, residuals, range, style, g);
  });
  if ((style & kCMomAverage) && used > 0)
    for (long i = 0; i < PackedSize(L); ++i) s[i] /= double(used);
  return used;
}

}  // namespace zota
