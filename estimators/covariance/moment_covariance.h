// The long-run covariance S of the sum of moment contributions g_t = h_t z_t: lag windows
// (Bartlett, damped, Parzen, quadratic spectral, flat, a user's vector), the general kernel,
// the kernel for residuals independent of the instruments, and clusters. Robust sandwiches,
// optimal GMM weights and MCOV all start here.
#pragma once

#include "base/memhandle.h"
#include "base/rangeinfo.h"
#include "base/types.h"
#include "estimators/instrumental/iv_gmm.h"
#include "estimators/panel/panel_groupings.h"

namespace zota {

// MCOVWINDOW
enum MCOVWINDOW : int {
  kWindowCluster = -2,
  kWindowUser = -1,
  kWindowNone = 0,
  kWindowNeweyWest = 1,
  kWindowBartlett = 2,
  kWindowDamped = 3,
  kWindowParzen = 4,
  kWindowQuadraticSpectral = 5,
  kWindowFlat = 6,
  kWindowPanel = 7,
  kWindowWhite = 8,
  // Heteroscedasticity-consistent forms past White's: n / (n - k) scaled, leverage adjusted.
  kWindowHC1 = 9,
  kWindowHC2 = 10,
};

// Kernel selection bits of MCOVINFO::flags.
constexpr int kMCovDependent = 1;  // residuals and instruments dependent
constexpr int kMCovNoDependence = 2;  // systems: the no-dependence kernel
constexpr int kMCovClusters = 4;
constexpr int kMCovFactored = 8;   // systems: the weight is Sigma^-1 (x) W_z, built directly
constexpr int kMCovCentred = 0x10; // the moment conditions are centred on their mean

// The name reports show for a window code.
const char* MCovWindowName(int window);

// A plain record filled by the regression instructions' set-up.
struct MCOVINFO {
  int window = kWindowWhite;
  int flags = kMCovDependent;
  double damp = 0;
  double width = 0;
  long lags = 0;
  double* weights = nullptr;     // 2n + 1, element n + l for lag l
  LOGICAL symmetric = TRUE;
  double* clusterValues = nullptr;
  int16_t* groupMask = nullptr;  // sample mask of the cluster walk
  GROUPFILTER groupTest;
  EMemoryHandle* groups = nullptr;  // distinct cluster values (DataGroup)
  // Entries per individual on a panel calendar, 0 otherwise: no lag pairs cross individuals.
  long panelPeriods = 0;

  // 2n + 1 lag weights in temporary storage (left unfilled for negative n).
  static double* WeightVector(long n, double width, int window, double damp);

  // The settings of a regression's long-run covariance. lags and damp may be null (not
  // given); window is the window choice (0 none); userWeights (count values, may be null)
  // are the user's lag weights; clusters (entry-addressed, may be null) selects the
  // clustered form. panelPeriods: entries per individual on a panel calendar, else 0.
  void Setup(const double* lags, int windowChoice, const double* userWeights, long count,
             const double* dampValue, double* clusters, const RANGEINFO& range,
             long periods);
};

// Each returns the entries used at lag 0. style: kCMomCentre subtracts zuMean, kCMomAverage
// divides by the sum of weights (Zudep), by N (Group) or by N twice (NoZudep). S is packed
// L, or a full L x L matrix by rows when the weights are not symmetric.
long MCovZudep(double* s, double* residuals, GMMINFO* gmm, CMOMSTYLE style, const RANGEINFO& range);
long MCovNoZudep(double* s, double* residuals, GMMINFO* gmm, CMOMSTYLE style,
                 const RANGEINFO& range);
long MCovGroup(double* s, double* residuals, GMMINFO* gmm, CMOMSTYLE style, const RANGEINFO& range);

// The clustered sum both the single-equation and the system moment covariance use: for
// each cluster of gmm->mcov, the n moments' contributions summed over its entries, the sum
// of their outer products into packed s (zero without clusters). contribution(extract, t, g) fills g for entry t and
// says whether the entry counts; extract is a copy of the instruments' extraction carrying
// the cluster test, so the caller's is never changed. Returns the entries used.
template <typename Contribution>
long ClusterMomentSums(double* s, long n, GMMINFO* gmm, const RANGEINFO& range,
                       Contribution contribution) {
  for (long i = 0; i < n * (n + 1) / 2; ++i) s[i] = 0;
  MCOVINFO* mc = gmm->mcov;
  if (mc == nullptr || mc->groups == nullptr || mc->groups->count == 0) return 0;
  EXTRACTFUNC x = gmm->instruments;
  x.mappedSmplFunc = StdGroupFunc;
  x.mappedSmplData = &mc->groupTest;
  double* g = gmm->gWork[0];
  double* c = gmm->gWork[1];
  long used = 0;
  const GROUPRECORD* records = GroupRecords(mc->groups);
  for (int64_t v = 0; v < mc->groups->count; ++v) {
    mc->groupTest.current = records[v].value;
    for (long i = 0; i < n; ++i) c[i] = 0;
    for (int64_t t = range.start; t <= range.end; ++t) {
      if (!contribution(x, t, g)) continue;
      for (long i = 0; i < n; ++i) c[i] += g[i];
      used += 1;
    }
    for (long i = 0; i < n; ++i)
      for (long j = 0; j <= i; ++j) s[i * (i + 1) / 2 + j] += c[i] * c[j];
  }
  return used;
}
void MCovCalcMean(double* residuals, GMMINFO* gmm, const RANGEINFO& range);

// True when a lag of l from entry t would cross into another individual.
inline bool CrossesIndividual(long panelPeriods, int64_t t, long l) {
  if (panelPeriods <= 0) return false;
  const long p = long((t - 1) % panelPeriods) - l;
  return p < 0 || p > panelPeriods - 1;
}

}  // namespace zota
