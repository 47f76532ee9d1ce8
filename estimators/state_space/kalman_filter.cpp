// The Kalman filter and the log likelihood of the observations: three treatments of the variance
// scale, missing observables, the exact diffuse start, the freeze of the variance recursion
// after `limit` periods, and in pass 1 the per-period stores of the smoother. Nothing is
// allocated here: all work lives in the record. The filter is Durbin and Koopman's (2012,
// section 4.3), its exact diffuse start Koopman's (1997, J. Amer. Stat. Assoc. 92, 1630-1638).
#include <algorithm>
#include <cmath>
#include <cstring>

#include "estimators/state_space/dynamic_info.h"
#include "estimators/state_space/fixed_order.h"
#include "estimators/work_arrays.h"
#include "numerics/distributions/gamma.h"
#include "numerics/linalg/symalg.h"

namespace zota {

namespace {

constexpr double kLogPi = 1.1447298858494002;
// A diffuse innovation variance at or below this share of c'c carries no diffuse information.
constexpr double kDiffuseFloor = 1e-12;

// Mostly one to a few values a period: stores, not a call.
inline void Zero(double* a, long count) {
  if (a == nullptr) return;
  if (count <= 4) {
    if (count > 0) a[0] = 0.0;
    if (count > 1) a[1] = 0.0;
    if (count > 2) a[2] = 0.0;
    if (count > 3) a[3] = 0.0;
    return;
  }
  std::fill(a, a + count, 0.0);
}

// Period values of the present observables spread over the p observables; `absent` fills
// the others.
void ExpandVector(const double* src, const int16_t* present, long p, double* out, double absent) {
  for (long i = 0, j = 0; i < p; ++i) out[i] = present[i] ? src[j++] : absent;
}

// A packed matrix of the present observables spread over packed p x p, 0 elsewhere.
void ExpandPacked(const double* src, const int16_t* present, long p, double* out) {
  long at = 0;
  for (long i = 0; i < p; ++i)
    for (long j = 0; j <= i; ++j) out[PackedIndex(i, j)] = present[i] && present[j] ? src[at++] : 0.0;
}

// out (n x c) = X M' with M lower triangular packed c (X n x c): column j sums i <= j.
template <typename Order>
void TimesInverseFactorT(const double* X, const double* M, Order n, long c, double* out) {
  for (long j = 0; j < c; ++j) {
    double* oj = out + j * n;
    const double* mj = M + j * (j + 1) / 2;  // row j of M
    for (long l = 0; l < n; ++l) {
      double s = 0;
      for (long i = 0; i <= j; ++i) s += X[l + i * n] * mj[i];
      oj[l] = s;
    }
  }
}

// Packed lower of X Y' for X, Y n x c (column major), added with sign to out.
template <typename Order>
void AddOuter(const double* X, const double* Y, Order n, long c, double sign, double* out) {
  if (c == 1) {  // the same sums, in a loop the compiler runs several entries at a time
    for (long i = 0; i < n; ++i) {
      double* row = out + i * (i + 1) / 2;
      const double xi = X[i];
      for (long j = 0; j <= i; ++j) {
        double s = 0;
        s += xi * Y[j];
        row[j] += sign * s;
      }
    }
    return;
  }
  for (long i = 0; i < n; ++i)
    for (long j = 0; j <= i; ++j) {
      double s = 0;
      for (long a = 0; a < c; ++a) s += X[i + a * n] * Y[j + a * n];
      out[i * (i + 1) / 2 + j] += sign * s;
    }
}

// out (n x c) = V X for packed V (n) and X n x c.
void PackedTimesColumns(const double* V, const double* X, long n, long c, double* out) {
  for (long a = 0; a < c; ++a) PackedTimes(V, X + a * n, out + a * n, n);
}

// PackedTimes of V and the unit vector x, when x is one: V's column, with +0 for a zero as
// the sum of products gives it. FALSE where x is not a unit vector or V holds a value that
// is not finite (whose products with the zeros PackedTimes would carry).
constexpr uint64_t kExponentBits = 0x7FF0000000000000ULL, kExponentUnit = 0x0010000000000000ULL;

bool PackedTimesUnit(const double* V, const double* x, long n, double* out) {
  long k = -1;
  for (long i = 0; i < n; ++i) {
    if (x[i] == 1 && k < 0) k = i;
    else if (x[i] != 0) return false;
  }
  if (k < 0) return false;
  // Exponent bits all set (an infinity or a NaN) carry into the sign bit when one more is
  // added: integer arithmetic the compiler runs several values at a time.
  uint64_t carried = 0;
  for (long i = 0; i < n * (n + 1) / 2; ++i) {
    uint64_t bits;
    std::memcpy(&bits, &V[i], sizeof bits);
    carried |= (bits & kExponentBits) + kExponentUnit;
  }
  if ((carried >> 63) != 0) return false;
  for (long i = 0; i < n; ++i) out[i] = V[PackedIndex(i, k)] + 0.0;
  return true;
}

// out (packed c) = X' Y for X, Y n x c.
void CrossPacked(const double* X, const double* Y, long n, long c, double* out) {
  for (long i = 0; i < c; ++i)
    for (long j = 0; j <= i; ++j) {
      double s = 0;
      for (long l = 0; l < n; ++l) s += X[l + i * n] * Y[l + j * n];
      out[i * (i + 1) / 2 + j] = s;
    }
}

}  // namespace

// The record's transition operation, its own full one taken directly.
template <typename Order>
static void ApplyTransition(DYNAMICInfo* d, double* in, double* out, Order n) {
  if (d->axFunction == DLMAXFull) TransitionTimes(d->ATrans, in, out, n);
  else d->axFunction(in, out, d);
}

// The smoother's transition factor A(t) (I - W) of an earlier period, rows into out
// (element (i, j) at i n + j), through the record's own transition operation.
template <typename Order>
static void TransitionRows(DYNAMICInfo* d, const double* Wm, double sign, double* out, Order n) {
  double* in = d->stateVecWide;
  double* res = d->stateVecWide + n;
  for (long j = 0; j < n; ++j) {
    for (long i = 0; i < n; ++i) in[i] = (sign > 0 && i == j ? 1.0 : 0.0) - Wm[i + j * n];
    ApplyTransition(d, in, res, n);
    for (long i = 0; i < n; ++i) out[i * n + j] = res[i];
  }
}

// What one period of the filter works with: the stores it fills and what its steps
// found. The frozen gain's observables and log determinant carry over from period to period.
struct DYNAMICInfo::FilterPeriod {
  bool stores = false, want3 = false, want6 = false, want7 = false, want8 = false;
  long t0 = 0;
  long frozenCount = 0;
  double frozenLogDet = 0;
  double *s3 = nullptr, *s5 = nullptr, *s7 = nullptr, *s8 = nullptr;
  double *s3h1 = nullptr, *s3h2 = nullptr, *s5h = nullptr;
  long c = 0, r = 0;
  bool failed = false, consumed = false;
  double ld = 0, ee = 0;
};

// A model of one observable and at most kFixedOrders states, filtered (also for the smoother)
// without hooks, loadings of the shocks or discounts, takes the steps below: each is the
// general step's arithmetic, operation for operation in the same order, on arrays of a size
// the compiler knows, so every result is the same to the bit and a period costs no loop
// set-up. The smoother's stores are the general road's own.
namespace {

// The predicted state travels through a period in xp, a copy of d.xPred kept beside it: the
// state's chain of steps then waits on no store and reload of the record's arrays.
template <int N>
void SmallPredict(DYNAMICInfo& d, long t, bool fullOps, double* xp) {
  constexpr int NP = N * (N + 1) / 2;
  double* x = d.x;
  double* xPred = d.xPred;
  if (double* At = d.A.At(t); fullOps && At != nullptr)
    for (int j = 0; j < N; ++j)
      for (int i = 0; i < N; ++i) d.ATrans[i * N + j] = At[i + j * N];
  const double* a = d.ATrans;  // a stale one serves, as on the general road, where A is missing
  if (fullOps) {
    TransitionTimes(a, x, xp, FixedOrder<N>{});
  } else {
    for (int i = 0; i < N; ++i) xp[i] = x[i];
  }
  if (const double* Zt = d.Z.At(t))
    for (int i = 0; i < N; ++i) xp[i] += Zt[i];
  for (int i = 0; i < N; ++i) xPred[i] = xp[i];
  if (t > d.limitEntry) return;
  double* PPred = d.PPred;
  if (fullOps) {
    const double* P = d.P;
    for (int i = 0; i < N; ++i) {
      double w[N];
      PackedTimes(P, a + i * N, w, N);
      double* out = PPred + i * (i + 1) / 2;
      for (int j = 0; j <= i; ++j) {
        const double* aj = a + j * N;
        double s = 0;
        for (int l = 0; l < N; ++l) s += aj[l] * w[l];
        out[j] = s;
      }
    }
  } else {
    for (int i = 0; i < NP; ++i) PPred[i] = d.P[i];
  }
  d.curSW = nullptr;
  if (double* SWt = d.SW.At(t)) {
    d.curSW = SWt;
    for (int i = 0; i < NP; ++i) PPred[i] += SWt[i];
  }
}

// The observable's prediction, its variance F = C' P C + SV and the product P C.
template <int N>
double SmallPredictions(DYNAMICInfo& d, long t, bool want8, const double* xp) {
  const double* C = d.curC;
  double obs = 0;
  if (d.nPredict > 0) {
    double s = 0;
    for (int i = 0; i < N; ++i) s += C[i] * xp[i];
    d.obsVec[0] = s;
    obs = s;
  }
  if (double* yh = d.YHAT.At(t))
    yh[0] = d.nPredict > 0 && d.present[0] ? d.obsVec[0] + (d.curMU != nullptr ? d.curMU[0] : 0.0) : missing;
  if (d.nPredict == 0) return obs;
  if (t <= d.limitEntry) {
    const double* V = d.PPred;
    double* out = d.obsState1;
    PackedTimes(V, C, out, N);
    double s = 0;
    for (int l = 0; l < N; ++l) s += C[l] * out[l];
    d.FInv[0] = s;
    if (d.curSV != nullptr) d.FInv[0] += d.curSV[0];
    if (d.SVHAT.Given() || want8) d.lastSVHAT[0] = d.present[0] ? d.FInv[0] : 0.0;
  }
  if (double* svh = d.SVHAT.At(t)) svh[0] = d.lastSVHAT[0];
  return obs;
}

// The update by the one observable: F factored (or the frozen factor), the gain, P and the
// state; false when F is not positive or the frozen gain belongs to no observable.
// FilterLikelihood without its call where the variance is not given a prior (the same
// arithmetic in the same order).
[[gnu::always_inline]] inline void SmallLikelihood(DYNAMICInfo& d, long t, const DYNAMICInfo::FilterPeriod& period) {
  if (d.varianceMode == 3) return d.FilterLikelihood(t, period);
  const double ld = period.ld, ee = period.ee;
  ++d.nUsed, ++d.nObsUsed;
  const double rr = double(period.r);
  const double contribution = -0.5 * ld - 0.5 * ee - kHalfLog2Pi * rr;
  d.sumLogL += contribution;
  d.sumLogDet += ld;
  d.sumConst += -kHalfLog2Pi * rr;
  d.sumRank += rr;
  d.sumSquares += ee;
}

// FilterObservables without its call for one observable in sample without a mean (what
// ScanY finds for it, read in place); the other cases through it.
[[gnu::always_inline]] inline void SmallObservables(DYNAMICInfo& d, long t, const RANGEINFO* range) {
  if (d.nObs != 1 || d.MU.Given() || !d.C.Given() || !range->InSample(t)) return d.FilterObservables(t, range);
  d.nPresent = d.nPredict = 0;
  d.curMU = nullptr;
  double* Ct = d.C.At(t);
  if (Ct == nullptr) return;
  d.curC = Ct;
  d.curY = d.Y.At(t);
  d.curSV = d.SV.At(t);
  const bool in = d.curY != nullptr && !IsMissing(d.curY[0]);
  d.present[0] = in ? 1 : 0;
  d.nPresent = d.nPredict = in ? 1 : 0;
  if (!in && d.YHAT.Given()) d.nPredict = d.ScanY(DPSCAN_PREDICT);  // predicted without data
}

// obs: the observable's prediction (d.obsVec[0]).
template <int N>
bool SmallUpdate(DYNAMICInfo& d, long t, DYNAMICInfo::FilterPeriod& period, double* xp, double obs) {
  double* M = d.FInv;
  double* K = d.obsState2;
  if (t <= d.limitEntry) {
    const double f = M[0];
    if (!(f > 0)) {
      period.failed = true;
    } else {
      period.ld = std::log(f);
      M[0] = 1.0 / std::sqrt(f);
      period.frozenCount = 1;
      period.frozenLogDet = period.ld;
      for (int l = 0; l < N; ++l) {
        double s = 0;
        s += d.obsState1[l] * M[0];
        K[l] = s;
      }
    }
  } else if (period.c != period.frozenCount) {
    period.failed = true;
  } else {
    period.ld = period.frozenLogDet;
  }
  if (period.failed) {
    if (d.nFailed++ == 0) d.firstFailed = t;
    return false;
  }
  if (double* gain = d.GAIN.At(t))
    for (int i = 0; i < N; ++i) {
      double s = 0;
      s += K[i] * M[0];
      gain[i] = s;
    }
  if (t <= d.limitEntry)
    for (int i = 0; i < N; ++i) {
      double* row = d.PPred + i * (i + 1) / 2;
      const double ki = K[i];
      for (int j = 0; j <= i; ++j) {
        double s = 0;
        s += ki * K[j];
        row[j] += -1.0 * s;
      }
    }
  const double v = d.curY[0] - obs;
  d.v[0] = v;
  double s = 0;
  s += M[0] * v;
  d.e[0] = s;
  const double e = s;
  period.ee = 0;
  period.ee += s * s;
  for (int i = 0; i < N; ++i) {
    double u = 0;
    u += K[i] * e;
    xp[i] += u;
    d.xPred[i] = xp[i];
  }
  if (d.pass != 1 && (d.WHAT.Given() || d.SWHAT.Given())) d.FilterShockMeans(t, 1, M);
  if (period.stores) d.FilterRegularStores(t, period, M);
  if (double* vh = d.VHAT.At(t)) vh[0] = d.present[0] ? d.v[0] : missing;
  if (t >= d.firstEntry) SmallLikelihood(d, t, period);
  return true;
}

// The running sums' series at t.
[[gnu::always_inline]] inline void RunningSeries(DYNAMICInfo& d, long t) {
  if (d.likSeries != nullptr) d.likSeries[t] = d.sumLogL;
  const double num = d.varianceMode == 3 ? d.runSS : d.sumSquares;
  const double den = d.varianceMode == 3 ? d.runDF : d.sumRank;
  if (d.sigSeries != nullptr) d.sigSeries[t] = den > 0 ? num / den : missing;
  if (d.dfSeries != nullptr) d.dfSeries[t] = den;
}

template <int N>
void SmallEnd(DYNAMICInfo& d, long t, const double* xp) {
  constexpr int NP = N * (N + 1) / 2;
  for (int i = 0; i < N; ++i) d.x[i] = xp[i];
  for (int i = 0; i < NP; ++i) d.P[i] = d.PPred[i];
  if (d.pass != 1) {  // the smoother writes its own states and variances
    if (double* st = d.states.At(t))
      for (int i = 0; i < N; ++i) st[i] = xp[i];
    if (double* sv = d.stateVars.At(t))
      for (int i = 0; i < NP; ++i) sv[i] = d.P[i];
  }
  RunningSeries(d, t);
}

// One period: prediction, the observable, update, results; the freeze as on the general road.
template <int N>
void SmallPeriod(DYNAMICInfo& d, long t, DYNAMICInfo::FilterPeriod& period, const RANGEINFO* range,
                 bool fullOps, bool autoAt) {
  double xp[N];
  SmallPredict<N>(d, t, fullOps, xp);
  if (period.stores) d.FilterPredictionStores(t, period);
  SmallObservables(d, t, range);
  if (period.stores) {
    d.FilterPeriodStart(t, period);
  } else {
    period.c = period.r = d.nPresent;
    period.failed = period.consumed = false;
    period.ld = period.ee = 0;
  }
  const double obs = SmallPredictions<N>(d, t, period.want8, xp);
  if (period.c > 0 && SmallUpdate<N>(d, t, period, xp, obs) && autoAt && d.autoLimit && t < d.limitEntry &&
      std::memcmp(d.PPred, d.P, sizeof(double) * size_t(N * (N + 1) / 2)) == 0)
    d.limitEntry = t;
  SmallEnd<N>(d, t, xp);
}

using SmallStep = void (*)(DYNAMICInfo&, long, DYNAMICInfo::FilterPeriod&, const RANGEINFO*, bool, bool);

constexpr SmallStep kSmallSteps[kFixedOrders] = {SmallPeriod<1>, SmallPeriod<2>, SmallPeriod<3>, SmallPeriod<4>};

// An input that is one array (or none) at every entry from..to, read without a call.
bool FixedOver(const DPACCESS& a, long from, long to) {
  return !a.Given() || (a.stride == 0 && a.first <= from && a.last >= to);
}
// An access read in place at every entry from..to (or none).
bool SettledOver(const DPACCESS& a, long from, long to) { return !a.Given() || (a.first <= from && a.last >= to); }

// Whether the periods from..to past the freeze may run as SmallFrozen: the plain filter, or
// the smoother's pass whose stores past the freeze are the predicted state and C M' e alone
// (the period after the freeze still stores the frozen transition), every input settled, no
// outputs but the states, their variances and the running sums' series.
bool SmallFrozenApplies(const DYNAMICInfo& d, long from, long to, const RANGEINFO* range,
                        const DYNAMICInfo::FilterPeriod& period) {
  const bool plain = d.pass == 0 || (d.pass == 1 && from > d.limitEntry + 1 && from - 1 > d.diffuseEnd &&
                                     !period.want6 && !period.want7 && !period.want8);
  return plain && from > d.limitEntry && range->smpl == nullptr && d.C.Given() && !d.MU.Given() &&
         !d.YHAT.Given() && !d.SVHAT.Given() && !d.GAIN.Given() && !d.VHAT.Given() && !d.WHAT.Given() &&
         !d.SWHAT.Given() && FixedOver(d.A, from, to) && FixedOver(d.Z, from, to) && FixedOver(d.C, from, to) &&
         FixedOver(d.SV, from, to) && d.Y.Given() && SettledOver(d.Y, from, to) &&
         (d.pass == 1 || (SettledOver(d.states, from, to) && SettledOver(d.stateVars, from, to)));
}

// The periods from..to past the freeze, as SmallPeriod runs them there (prediction of the
// state, the observable, the update by the frozen gain, the likelihood's terms, the
// results), operation for operation, with the state kept in registers from one to the next.
template <int N, bool Stores>
void SmallFrozen(DYNAMICInfo& d, long from, long to, DYNAMICInfo::FilterPeriod& period, bool fullOps) {
  constexpr int NP = N * (N + 1) / 2;
  if (double* At = d.A.At(from); fullOps && At != nullptr)
    for (int j = 0; j < N; ++j)
      for (int i = 0; i < N; ++i) d.ATrans[i * N + j] = At[i + j * N];
  const double* a = d.ATrans;
  const double* Zt = d.Z.At(from);
  double* Ct = d.C.At(from);
  double* SVt = d.SV.At(from);
  const double* K = d.obsState2;
  const double M0 = d.FInv[0];
  double CM[N] = {};  // C M', the same at every period past the freeze
  if constexpr (Stores) {
    if (Ct != nullptr) {
      TimesInverseFactorT(Ct, d.FInv, FixedOrder<N>{}, 1, CM);
      for (int i = 0; i < N; ++i) d.obsState3[i] = CM[i];
    }
    for (int i = 0; i < N * N; ++i) d.stateSq6[i] = 0.0;
  }
  // Past the freeze the variance is the frozen one at every period.
  for (int i = 0; i < NP; ++i) d.P[i] = d.PPred[i];
  double x[N], xp[N];
  for (int i = 0; i < N; ++i) x[i] = d.x[i];
  double* y = nullptr;
  bool in = false;
  double obs = d.obsVec[0], v = d.v[0], e = d.e[0];
  for (long t = from; t <= to; ++t) {
    if (fullOps) {
      TransitionTimes(a, x, xp, FixedOrder<N>{});
    } else {
      for (int i = 0; i < N; ++i) xp[i] = x[i];
    }
    if (Zt != nullptr)
      for (int i = 0; i < N; ++i) xp[i] += Zt[i];
    double* s5 = nullptr;
    if constexpr (Stores) {
      if (double* s1 = d.store1.At(t))
        for (int i = 0; i < N; ++i) s1[i] = xp[i];
      s5 = d.store5.At(t);
      if (s5 != nullptr)
        for (int i = 0; i < N; ++i) s5[i] = 0.0;
    }
    in = false;
    if (Ct != nullptr) {
      y = d.Y.At(t);
      in = y != nullptr && !IsMissing(y[0]);
    }
    period.c = period.r = in ? 1 : 0;
    period.failed = period.consumed = false;
    period.ld = period.ee = 0;
    if (in) {
      double s = 0;
      for (int i = 0; i < N; ++i) s += Ct[i] * xp[i];
      obs = s;
      if (period.c != period.frozenCount) {
        period.failed = true;
        if (d.nFailed++ == 0) d.firstFailed = t;
      } else {
        period.ld = period.frozenLogDet;
        v = y[0] - obs;
        double m = 0;
        m += M0 * v;
        e = m;
        period.ee = 0;
        period.ee += m * m;
        for (int i = 0; i < N; ++i) {
          double u = 0;
          u += K[i] * e;
          xp[i] += u;
        }
        if (s5 != nullptr)
          for (int i = 0; i < N; ++i) {
            double u = 0;
            u += CM[i] * e;
            s5[i] = u;
          }
        if (t >= d.firstEntry) SmallLikelihood(d, t, period);
      }
    }
    for (int i = 0; i < N; ++i) x[i] = xp[i];
    if constexpr (!Stores) {  // the smoother writes its own states and variances
      if (double* st = d.states.At(t))
        for (int i = 0; i < N; ++i) st[i] = x[i];
      if (double* sv = d.stateVars.At(t))
        for (int i = 0; i < NP; ++i) sv[i] = d.P[i];
    }
    RunningSeries(d, t);
  }
  // The record as the last period leaves it.
  for (int i = 0; i < N; ++i) d.x[i] = d.xPred[i] = x[i];
  d.obsVec[0] = obs, d.v[0] = v, d.e[0] = e;
  d.nPresent = d.nPredict = in ? 1 : 0;
  d.present[0] = in ? 1 : 0;
  d.curMU = nullptr;
  if (Ct != nullptr) d.curC = Ct, d.curY = y, d.curSV = SVt;
}

using FrozenRun = void (*)(DYNAMICInfo&, long, long, DYNAMICInfo::FilterPeriod&, bool);
constexpr FrozenRun kSmallFrozen[2][kFixedOrders] = {
    {SmallFrozen<1, false>, SmallFrozen<2, false>, SmallFrozen<3, false>, SmallFrozen<4, false>},
    {SmallFrozen<1, true>, SmallFrozen<2, true>, SmallFrozen<3, true>, SmallFrozen<4, true>}};

}  // namespace

// The prediction of the state and its variances (and of the diffuse part) into period t.
void DYNAMICInfo::FilterPredict(long t, const FilterPeriod& period, bool fullOps) {
  const long n = nState, k = nShock, np = nStatePacked;
  const long t0 = period.t0;
  if (preFunc.func != nullptr) preFunc.func(t, x, n, preFunc.data);
  double* At = A.At(t);
  const bool firstOfX1 = t == t0 && presampleMode == 3;
  if (firstOfX1) {
    std::memcpy(xPred, x, sizeof(double) * size_t(n));
    std::memcpy(PPred, P, sizeof(double) * size_t(np));
    if (nDiffuse > 0) {
      diffuseEnd = t;
      std::memcpy(PInfPred, PInf, sizeof(double) * size_t(np));
    }
  } else {
    if (pass == 2) {
      const double* Bt = B.At(t);
      const double* Gt = feedback.At(t);
      if (Bt != nullptr && Gt != nullptr) {
        const long m = nControl;
        for (long j = 0; j < n; ++j)
          for (long i = 0; i < n; ++i) {
            double s = At != nullptr ? At[i + j * n] : (i == j ? 1.0 : 0.0);
            for (long c = 0; c < m; ++c) s += Bt[i + c * n] * Gt[j + c * n];
            stateSq4[i + j * n] = s;
          }
        At = stateSq4;
      }
    }
    if (fullOps && At != nullptr)
      for (long j = 0; j < n; ++j)
        for (long i = 0; i < n; ++i) ATrans[i * n + j] = At[i + j * n];
    axFunction(x, xPred, this);
    if (const double* Zt = Z.At(t)) for (long i = 0; i < n; ++i) xPred[i] += Zt[i];
    if (midFunc.func != nullptr) midFunc.func(t, xPred, nullptr, n, midFunc.data);
    if (t <= limitEntry) {
      avaFunction(P, PPred, this);
      if (const double* dsc = DISCOUNT.At(t)) {
        if (DynDim1 == 1) {
          for (long i = 0; i < np; ++i) PPred[i] /= dsc[0];
        } else {
          for (long i = 0; i < n; ++i)
            for (long j = 0; j <= i; ++j) PPred[PackedIndex(i, j)] /= std::sqrt(dsc[i] * dsc[j]);
        }
      }
      curSW = nullptr;
      if (const double* SWt = SW.At(t)) {
        if (!F.Given()) {
          curSW = const_cast<double*>(SWt);
        } else if (const double* Ft = F.At(t)) {
          for (long i = 0; i < n; ++i)
            for (long j = 0; j <= i; ++j) {
              double s = 0;
              for (long a = 0; a < k; ++a)
                for (long b = 0; b < k; ++b) s += Ft[i + a * n] * SWt[PackedIndex(a, b)] * Ft[j + b * n];
              statePack5[PackedIndex(i, j)] = s;
            }
          curSW = statePack5;
        }
        if (curSW != nullptr)
          for (long i = 0; i < np; ++i) PPred[i] += curSW[i];
      }
      if (nDiffuse > 0) {
        diffuseEnd = t;
        avaFunction(PInf, PInfPred, this);
      }
    }
  }
}

// Stores of the prediction; those of the previous period need this period's A.
void DYNAMICInfo::FilterPredictionStores(long t, const FilterPeriod& period) {
  ForOrder(nState, [&](auto n) {
    const long p = nObs, np = nStatePacked;
    const long t0 = period.t0;
    const bool want6 = period.want6;
    if (double* s1 = store1.At(t)) std::memcpy(s1, xPred, sizeof(double) * size_t(n));
    if (t <= limitEntry)
      if (double* s2 = store2.At(t)) std::memcpy(s2, PPred, sizeof(double) * size_t(np));
    if (t > t0 && t - 1 <= limitEntry) {
      if (double* s4 = store4.At(t - 1)) TransitionRows(this, stateSq5, 1.0, s4, n);
      if (want6)
        if (double* s6 = store6.At(t - 1)) {
          double* res = stateVecWide + n;
          for (long i = 0; i < p; ++i) {
            ApplyTransition(this, stateObs + i * n, res, n);
            std::memcpy(s6 + i * n, res, sizeof(double) * size_t(n));
          }
        }
    }
    if (t > t0 && t - 1 <= diffuseEnd)
      if (double* s4h = store4h.At(t - 1)) TransitionRows(this, stateSq6, -1.0, s4h, n);
    if (nDiffuse > 0)
      if (double* s2h = store2h.At(t)) std::memcpy(s2h, PInfPred, sizeof(double) * size_t(np));
  });
}

// The observables present at t: their rows of C, values, means and variances.
void DYNAMICInfo::FilterObservables(long t, const RANGEINFO* range) {
  nPresent = nPredict = 0;
  curMU = nullptr;
  double* Ct = (range->InSample(t) && C.Given()) ? C.At(t) : nullptr;
  if (Ct != nullptr) {
    curC = Ct;
    curY = Y.At(t);
    curMU = MU.At(t);
    curSV = SV.At(t);
    if (nObs == 1 && curMU == nullptr) {
      // ScanY's answer for one observable without a mean, without its call.
      const bool in = curY != nullptr && !IsMissing(curY[0]);
      present[0] = in ? 1 : 0;
      if (in || !YHAT.Given()) {
        nPresent = nPredict = in ? 1 : 0;
        return;
      }
    }
    double* givenY = curY;
    double* givenSV = curSV;
    nPresent = ScanY(DPSCAN_DATA);
    if (nPresent == 0 && YHAT.Given()) {
      curC = Ct, curY = givenY, curSV = givenSV;
      nPredict = ScanY(DPSCAN_PREDICT);
    } else {
      nPredict = nPresent;
    }
  }
}

// The period's stores, cleared, and its results reset.
void DYNAMICInfo::FilterPeriodStart(long t, FilterPeriod& period) {
  ForOrder(nState, [&](auto n) {
    const long p = nObs, np = nStatePacked;
    const bool stores = period.stores;
    period.c = nPresent;
    period.s3 = period.want3 && t <= limitEntry ? store3.At(t) : nullptr;
    period.s5 = stores ? store5.At(t) : nullptr;
    period.s7 = period.want7 ? store7.At(t) : nullptr;
    period.s8 = period.want8 ? store8.At(t) : nullptr;
    if (stores) {
      Zero(period.s3, np), Zero(period.s5, n), Zero(period.s7, p), Zero(period.s8, nObsPacked);
      if (t <= limitEntry) Zero(stateSq5, n * n), Zero(stateObs, n * p);
      Zero(stateSq6, n * n);
    }
    const bool diffusePeriod = nDiffuse > 0;
    period.s3h1 = stores && diffusePeriod ? store3h1.At(t) : nullptr;
    period.s3h2 = stores && diffusePeriod ? store3h2.At(t) : nullptr;
    period.s5h = stores && diffusePeriod ? store5h.At(t) : nullptr;
    Zero(period.s3h1, np), Zero(period.s3h2, np), Zero(period.s5h, n);
    period.failed = period.consumed = false;
    period.ld = period.ee = 0;
    period.r = period.c;
  });
}

// The exact diffuse step.
void DYNAMICInfo::FilterDiffuseStep(long t, FilterPeriod& period) {
  const long n = nState;
  const long c = period.c;
  const bool stores = period.stores;
  double* s3 = period.s3;
  double* s5 = period.s5;
  bool& failed = period.failed;
  bool& consumed = period.consumed;
  // The exact diffuse step: F-infinity = C' PInfPred C.
  double* Minf = obsState1;
  PackedTimesColumns(PInfPred, curC, n, c, Minf);
  CrossPacked(curC, Minf, n, c, FInf);
  long d = 0;
  if (c == 1) {
    double cc = 0;
    for (long i = 0; i < n; ++i) cc += curC[i] * curC[i];
    d = FInf[0] > kDiffuseFloor * cc ? 1 : 0;
  } else {
    CrossPacked(curC, curC, n, c, obsPack);
    std::memcpy(FStar, FInf, sizeof(double) * size_t(PackedSize(c)));
    d = PSDDiagonalize(FStar, c, obsSq1, obsPack, reinterpret_cast<long*>(obsSq2));
  }
  bool mixed = false;
  long ca = c;
  if (d > 0 && d < c) {
    // Some combinations diffuse-informative, some not: in the coordinates W y (W F-inf W'
    // = diag(I, 0)) the others are filtered first as regular observations, with the
    // informative ones decorrelated from their measurement errors, and the informative
    // ones are then absorbed; the stores compose the two steps.
    mixed = true;
    ca = d;
    if (!MixedRegularStep(t, c, d, stores, s3, s5)) {
      failed = consumed = true;
      if (nFailed++ == 0) firstFailed = t;
    } else {
      PackedTimesColumns(PInfPred, curC, n, d, Minf);
      CrossPacked(curC, Minf, n, d, FInf);
    }
  }
  if (!failed && (d == c || mixed)) DiffuseUpdate(t, period, d, ca, mixed);
}

// The diffuse-informative combinations absorbed: the state, P and PInf updated, the
// stores and the likelihood's terms.
void DYNAMICInfo::DiffuseUpdate(long t, FilterPeriod& period, long d, long ca, bool mixed) {
  const long n = nState, p = nObs;
  const long c = period.c;
  bool& consumed = period.consumed;
  double& ld = period.ld;
  long& r = period.r;
  const double* Minf = obsState1;
  consumed = true;
  for (long j = 0; j < ca; ++j) {
    double s = 0;
    for (long i = 0; i < n; ++i) s += curC[i + j * n] * xPred[i];
    v[j] = curY[j] - s;
  }
  double* Mstar = obsState2;
  PackedTimesColumns(PPred, curC, n, ca, Mstar);
  CrossPacked(curC, Mstar, n, ca, FStar);
  if (curSV != nullptr)
    for (long i = 0; i < PackedSize(ca); ++i) FStar[i] += curSV[i];
  double* FInfInv = obsPack;
  std::memcpy(FInfInv, FInf, sizeof(double) * size_t(PackedSize(ca)));
  if (ca == 1) {
    ld = std::log(FInf[0]);
    FInfInv[0] = 1.0 / FInf[0];
  } else {
    symalg(FInfInv, ca, SYMALG_INVERSE, &ld, nullptr);
  }
  DiffuseGains(ca, Minf, Mstar, FInfInv);
  if (period.stores) DiffuseStores(t, period, ca, mixed, FInfInv);
  DiffuseStateUpdate(ca, Minf, Mstar);
  if (!mixed)
    if (double* vh = VHAT.At(t)) ExpandVector(v, present, p, vh, missing);
  if (double* svh = SVHAT.At(t)) Zero(svh, nObsPacked);
  r = ca - d;
  nDiffuse = std::max(nDiffuse - d, 0L);
  if (nDiffuse > 0) {
    long count = 0;
    for (long i = 0; i < n; ++i) {
      const long ii = PackedIndex(i, i);
      if (std::fabs(PInfPred[ii]) > precision * std::fabs(PInfStart[ii])) ++count;
    }
    nDiffuse = std::min(nDiffuse, count);
  }
  if (t >= firstEntry) {
    ++nUsed, ++nObsUsed;
    const double contribution = -0.5 * ld - kHalfLog2Pi * double(r);
    sumLogL += contribution;
    sumLogDet += ld;
    sumConst += -kHalfLog2Pi * double(r);
    sumRank += double(r);
  }
  if (mixed) MixedCompose(t, c, d, period.stores, period.s3h1, period.s3h2, period.s5h, period.s7, period.s8);
}

// The diffuse gains: Kinf = PInf C F-inf^-1 in obsState3, K1 in obsState4.
void DYNAMICInfo::DiffuseGains(long ca, const double* Minf, const double* Mstar, const double* FInfInv) {
  const long n = nState;
  double* Kinf = obsState3;  // PInf C F-inf^-1
  for (long j = 0; j < ca; ++j)
    for (long i = 0; i < n; ++i) {
      double s = 0;
      for (long a = 0; a < ca; ++a) s += Minf[i + a * n] * FInfInv[PackedIndex(a, j)];
      Kinf[i + j * n] = s;
    }
  double* FsFi = obsSq2;  // F* F-inf^-1 (ca x ca)
  for (long j = 0; j < ca; ++j)
    for (long i = 0; i < ca; ++i) {
      double s = 0;
      for (long a = 0; a < ca; ++a) s += FStar[PackedIndex(i, a)] * FInfInv[PackedIndex(a, j)];
      FsFi[i + j * ca] = s;
    }
  double* K1 = obsState4;  // P C F-inf^-1 - PInf C F-inf^-1 F* F-inf^-1
  for (long j = 0; j < ca; ++j)
    for (long i = 0; i < n; ++i) {
      double s = 0;
      for (long a = 0; a < ca; ++a)
        s += Mstar[i + a * n] * FInfInv[PackedIndex(a, j)] - Kinf[i + a * n] * FsFi[a + j * ca];
      K1[i + j * n] = s;
    }
}

// The smoother's stores of the diffuse step.
void DYNAMICInfo::DiffuseStores(long t, const FilterPeriod& period, long ca, bool mixed, const double* FInfInv) {
  const long n = nState, p = nObs;
  const bool want6 = period.want6;
  double* s3h1 = period.s3h1;
  double* s3h2 = period.s3h2;
  double* s5h = period.s5h;
  const double* Kinf = obsState3;
  const double* K1 = obsState4;
  for (long j = 0; j < n; ++j)
    for (long i = 0; i < n; ++i) {
      double s5v = 0, s6v = 0;
      for (long a = 0; a < ca; ++a) {
        s5v += Kinf[i + a * n] * curC[j + a * n];
        s6v += K1[i + a * n] * curC[j + a * n];
      }
      if (t <= limitEntry) stateSq5[i + j * n] = s5v;
      stateSq6[i + j * n] = s6v;
    }
  // C F-inf^-1 (n x ca) in shockWork1 for u1, M1 and M2.
  double* CFi = shockWork1;
  for (long j = 0; j < ca; ++j)
    for (long i = 0; i < n; ++i) {
      double s = 0;
      for (long a = 0; a < ca; ++a) s += curC[i + a * n] * FInfInv[PackedIndex(a, j)];
      CFi[i + j * n] = s;
    }
  if (s5h != nullptr)
    for (long i = 0; i < n; ++i) {
      double s = 0;
      for (long a = 0; a < ca; ++a) s += CFi[i + a * n] * v[a];
      s5h[i] = s;
    }
  if (s3h1 != nullptr) AddOuter(CFi, curC, n, ca, 1.0, s3h1);
  if (s3h2 != nullptr)
    for (long i = 0; i < n; ++i)
      for (long j = 0; j <= i; ++j) {
        double s = 0;
        for (long a = 0; a < ca; ++a)
          for (long b = 0; b < ca; ++b) s += CFi[i + a * n] * FStar[PackedIndex(a, b)] * CFi[j + b * n];
        s3h2[PackedIndex(i, j)] = -s;
      }
  if (want6 && !mixed && curSV != nullptr && t <= limitEntry)
    for (long i = 0, col = 0; i < p; ++i) {
      if (!present[i]) continue;
      for (long l = 0; l < n; ++l) {
        double s = 0;
        for (long a = 0; a < ca; ++a) s += Kinf[l + a * n] * curSV[PackedIndex(a, col)];
        stateObs[l + i * n] = s;
      }
      ++col;
    }
}

// x += Kinf v; P += Kinf F* Kinf' - Kinf M*' - M* Kinf'; PInf -= Kinf Minf'.
void DYNAMICInfo::DiffuseStateUpdate(long ca, const double* Minf, const double* Mstar) {
  const long n = nState;
  const double* Kinf = obsState3;
  for (long i = 0; i < n; ++i) {
    double s = 0;
    for (long a = 0; a < ca; ++a) s += Kinf[i + a * n] * v[a];
    xPred[i] += s;
  }
  for (long i = 0; i < n; ++i)
    for (long j = 0; j <= i; ++j) {
      double s = 0, sInf = 0;
      for (long a = 0; a < ca; ++a) {
        double kf = 0;
        for (long b = 0; b < ca; ++b) kf += FStar[PackedIndex(a, b)] * Kinf[j + b * n];
        s += Kinf[i + a * n] * kf - Kinf[i + a * n] * Mstar[j + a * n] - Mstar[i + a * n] * Kinf[j + a * n];
        sInf += Kinf[i + a * n] * Minf[j + a * n];
      }
      PPred[PackedIndex(i, j)] += s;
      PInfPred[PackedIndex(i, j)] -= sInf;
    }
}

// Predictions of the observables (YHAT) and their variance F (SVHAT).
void DYNAMICInfo::FilterPredictions(long t, bool want8) {
  const long n = nState, p = nObs;
  for (long j = 0; j < nPredict; ++j) {
    double s = 0;
    for (long i = 0; i < n; ++i) s += curC[i + j * n] * xPred[i];
    obsVec[j] = s;
  }
  if (double* yh = YHAT.At(t)) {
    for (long i = 0, j = 0; i < p; ++i) {
      if (nPredict > 0 && present[i]) yh[i] = obsVec[j++] + (curMU != nullptr ? curMU[i] : 0.0);
      else yh[i] = missing;
    }
  }
  const long cp = nPredict;
  if (cp > 0) {
    if (t <= limitEntry) {
      if (cp != 1 || !PackedTimesUnit(PPred, curC, n, obsState1)) PackedTimesColumns(PPred, curC, n, cp, obsState1);
      CrossPacked(curC, obsState1, n, cp, FInv);
      if (curSV != nullptr)
        for (long i = 0; i < PackedSize(cp); ++i) FInv[i] += curSV[i];
      if (SVHAT.Given() || want8) {
        ExpandPacked(FInv, present, p, lastSVHAT);
      }
    }
    if (double* svh = SVHAT.At(t)) std::memcpy(svh, lastSVHAT, sizeof(double) * size_t(nObsPacked));
  }
}

// F factored (inverted factor M in FInv) and the gain P C M' in obsState2; past the limit
// the frozen factor serves when the same observables are present.
void DYNAMICInfo::FactorInnovationVariance(long t, FilterPeriod& period) {
  const long n = nState;
  const long c = period.c;
  bool& failed = period.failed;
  double& ld = period.ld;
  long& frozenCount = period.frozenCount;
  double& frozenLogDet = period.frozenLogDet;
  if (t <= limitEntry) {
    if (c == 1) {
      const double f = FInv[0];
      if (!(f > 0)) failed = true;
      else {
        ld = std::log(f);
        FInv[0] = 1.0 / std::sqrt(f);
      }
    } else {
      const long rank = symalg(FInv, c, SYMALG_INVERTEDFACTOR, &ld, nullptr);
      if (rank < c) failed = true;
    }
    if (!failed) {
      frozenCount = c;
      frozenLogDet = ld;
      TimesInverseFactorT(obsState1, FInv, n, c, obsState2);
    }
  } else if (c != frozenCount) {
    failed = true;  // the frozen gain belongs to another set of observables
  } else {
    ld = frozenLogDet;
  }
}

// The regular update with c present observables.
void DYNAMICInfo::FilterUpdate(long t, FilterPeriod& period) {
  const long n = nState, p = nObs;
  const long c = period.c;
  double& ee = period.ee;
  FactorInnovationVariance(t, period);
  if (period.failed) {
    if (nFailed++ == 0) firstFailed = t;
    return;
  }
  const double* M = FInv;
  if (double* gain = GAIN.At(t))
    for (long j = 0; j < c; ++j)
      for (long i = 0; i < n; ++i) {
        double s = 0;
        for (long a = j; a < c; ++a) s += obsState2[i + a * n] * M[PackedIndex(a, j)];
        gain[i + j * n] = s;
      }
  if (t <= limitEntry) AddOuter(obsState2, obsState2, n, c, -1.0, PPred);
  ee = 0;
  for (long j = 0; j < c; ++j) v[j] = curY[j] - obsVec[j];
  for (long j = 0; j < c; ++j) {
    double s = 0;
    for (long i = 0; i <= j; ++i) s += M[PackedIndex(j, i)] * v[i];
    e[j] = s;
    ee += s * s;
  }
  for (long i = 0; i < n; ++i) {
    double s = 0;
    for (long j = 0; j < c; ++j) s += obsState2[i + j * n] * e[j];
    xPred[i] += s;
  }
  FilterShockMeans(t, c, M);
  if (period.stores) FilterRegularStores(t, period, M);
  if (double* vh = VHAT.At(t)) ExpandVector(v, present, p, vh, missing);
  if (t >= firstEntry) FilterLikelihood(t, period);
}

// Conditional means of the shocks.
void DYNAMICInfo::FilterShockMeans(long t, long c, const double* M) {
  const long n = nState, k = nShock;
  if (pass != 1 && (WHAT.Given() || SWHAT.Given())) {
    double* wh = WHAT.At(t);
    double* swh = SWHAT.At(t);
    const double* SWt = SW.At(t);
    const double* Ft = F.Given() ? F.At(t) : nullptr;
    const long kk = Ft != nullptr ? k : n;
    if (SWt == nullptr || (F.Given() && Ft == nullptr && k != n)) {
      Zero(wh, kk), Zero(swh, PackedSize(kk));
    } else {
      double* H = shockWork1;  // F' C (kk x c), or C
      for (long j = 0; j < c; ++j)
        for (long a = 0; a < kk; ++a) {
          double s = 0;
          if (Ft == nullptr) s = curC[a + j * n];
          else
            for (long i = 0; i < n; ++i) s += Ft[i + a * n] * curC[i + j * n];
          H[a + j * kk] = s;
        }
      double* HM = shockWork2;  // H M'
      TimesInverseFactorT(H, M, kk, c, HM);
      double* SHM = shockWork1;  // SW H M' (H no longer needed)
      PackedTimesColumns(SWt, HM, kk, c, SHM);
      if (wh != nullptr)
        for (long a = 0; a < kk; ++a) {
          double s = 0;
          for (long j = 0; j < c; ++j) s += SHM[a + j * kk] * e[j];
          wh[a] = s;
        }
      if (swh != nullptr) {
        std::memcpy(swh, SWt, sizeof(double) * size_t(PackedSize(kk)));
        AddOuter(SHM, SHM, kk, c, -1.0, swh);
      }
    }
  }
}

// The smoother's stores of a regular step.
void DYNAMICInfo::FilterRegularStores(long t, const FilterPeriod& period, const double* M) {
  ForOrder(nState, [&](auto n) {
    const long p = nObs;
    const long c = period.c;
    const bool want6 = period.want6, want7 = period.want7, want8 = period.want8;
    double* s3 = period.s3;
    double* s5 = period.s5;
    double* s7 = period.s7;
    double* s8 = period.s8;
    double* CM = obsState3;  // C M'
    TimesInverseFactorT(curC, M, n, c, CM);
    if (s5 != nullptr)
      for (long i = 0; i < n; ++i) {
        double s = 0;
        for (long j = 0; j < c; ++j) s += CM[i + j * n] * e[j];
        s5[i] = s;
      }
    if (s3 != nullptr) AddOuter(CM, CM, n, c, 1.0, s3);
    if (t <= limitEntry)
      for (long j = 0; j < n; ++j)
        for (long i = 0; i < n; ++i) {
          double s = 0;
          for (long a = 0; a < c; ++a) s += obsState2[i + a * n] * CM[j + a * n];
          stateSq5[i + j * n] = s;
        }
    if (curSV != nullptr && (want6 || want7 || want8)) {
      // SV M' (c x c) in obsSq1.
      for (long j = 0; j < c; ++j)
        for (long i = 0; i < c; ++i) {
          double s = 0;
          for (long a = 0; a <= j; ++a) s += curSV[PackedIndex(i, a)] * M[PackedIndex(j, a)];
          obsSq1[i + j * c] = s;
        }
      if (s7 != nullptr) {
        for (long i = 0; i < c; ++i) {
          double s = 0;
          for (long j = 0; j < c; ++j) s += obsSq1[i + j * c] * e[j];
          obsVec[i] = s;  // predictions are no longer needed
        }
        ExpandVector(obsVec, present, p, s7, 0.0);
      }
      if (s8 != nullptr) {
        Zero(obsPack, PackedSize(c));
        AddOuter(obsSq1, obsSq1, c, c, 1.0, obsPack);
        ExpandPacked(obsPack, present, p, s8);
      }
      if (want6 && t <= limitEntry)
        for (long i = 0, col = 0; i < p; ++i) {
          if (!present[i]) continue;
          for (long l = 0; l < n; ++l) {
            double s = 0;
            for (long a = 0; a < c; ++a) s += obsState2[l + a * n] * obsSq1[col + a * c];
            stateObs[l + i * n] = s;
          }
          ++col;
        }
    }
  });
}

// The period's terms of the log likelihood (under the inverse chi-squared prior, the
// Student-t density with the running scale and degrees of freedom).
void DYNAMICInfo::FilterLikelihood(long t, const FilterPeriod& period) {
  const double ld = period.ld, ee = period.ee;
  const long r = period.r;
  ++nUsed, ++nObsUsed;
  const double rr = double(r);
  double contribution;
  if (varianceMode == 3) {
    if (const double* vdi = VDI.At(t)) runSS *= vdi[0], runDF *= vdi[0];
    const double nu = runDF, S = runSS;
    contribution = 0;
    if (nu > 0)
      contribution = gammln((nu + rr) / 2) - gammln(nu / 2) - (rr / 2) * (std::log(nu) + kLogPi) -
                     0.5 * (rr * std::log(S / nu) + ld) - ((nu + rr) / 2) * std::log(1 + ee / S);
    runDF += rr;
    runSS += ee;
  } else {
    contribution = -0.5 * ld - 0.5 * ee - kHalfLog2Pi * rr;
  }
  sumLogL += contribution;
  sumLogDet += ld;
  sumConst += -kHalfLog2Pi * rr;
  sumRank += rr;
  sumSquares += ee;
}

// The period's results: the filtered state and variances, the running sums' series.
void DYNAMICInfo::FilterPeriodEnd(long t) {
  const long n = nState, np = nStatePacked;
  std::memcpy(x, xPred, sizeof(double) * size_t(n));
  std::memcpy(P, PPred, sizeof(double) * size_t(np));
  if (nDiffuse > 0) std::memcpy(PInf, PInfPred, sizeof(double) * size_t(np));
  if (postFunc.func != nullptr) postFunc.func(t, x, P, n, postFunc.data);
  if (pass != 1) {  // the smoother writes its own states and variances
    if (double* st = states.At(t)) std::memcpy(st, x, sizeof(double) * size_t(n));
    if (double* sv = stateVars.At(t)) std::memcpy(sv, P, sizeof(double) * size_t(np));
  }
  if (likSeries != nullptr) likSeries[t] = sumLogL;
  const double num = varianceMode == 3 ? runSS : sumSquares;
  const double den = varianceMode == 3 ? runDF : sumRank;
  if (sigSeries != nullptr) sigSeries[t] = den > 0 ? num / den : missing;
  if (dfSeries != nullptr) dfSeries[t] = den;
}

// The likelihood and status of the whole range.
void DYNAMICInfo::FilterFinish() {
  const long n = nState;
  status = 0;
  if (nFailed > 0) {
    logL = missing;
    status = nUsed == 0 ? 2 : 1;
    return;
  }
  if (nUsed == 0) {
    logL = missing;
    status = 1;
    return;
  }
  nTotal = nFree + long(std::lround(sumRank));
  switch (varianceMode) {
    case 2:
      if (nTotal < 1) {
        variance = missing;
        logL = missing;
      } else {
        variance = sumSquares / double(nTotal);
        logL = sumSquares <= 0 ? missing
                               : -0.5 * (double(nTotal) * std::log(variance) + sumLogDet + double(nTotal)) + sumConst;
      }
      break;
    case 3:
      logL = sumLogL;
      variance = (priorDF * priorScale + sumSquares) / (sumRank + priorDF);
      break;
    default:
      logL = -0.5 * (sumLogDet + sumSquares) + sumConst;
      break;
  }
  meanLogDet = sumLogDet;
  if (nFree > 0 && nFree <= n) {
    double* block = statePack1;
    const long first = n - nFree;
    for (long i = 0; i < nFree; ++i)
      for (long j = 0; j <= i; ++j) block[PackedIndex(i, j)] = P[PackedIndex(first + i, first + j)];
    double L = 0;
    symalg(block, nFree, SYMALG_FACTOR, &L, nullptr);
    if (!IsMissing(logL)) logL -= 0.5 * L + kHalfLog2Pi * double(nFree);
    meanLogDet += L;
  }
  if (nTotal >= 1) meanLogDet /= double(nTotal);
}

// Period t's variance results into the cycle store, and a search for an earlier period of
// the last `run` whose filtered variance this one repeats bit for bit.
void DYNAMICInfo::CycleRecord(long t, const FilterPeriod& period, long run) {
  const long n = nState, p = nObs, np = nStatePacked, cap = cycleCapacity;
  double* slot = cycleStore + (t % cap) * CycleSlotSize();
  std::memcpy(slot, PPred, sizeof(double) * size_t(np));
  std::memcpy(slot + np, obsState2, sizeof(double) * size_t(n * p));
  std::memcpy(slot + np + n * p, FInv, sizeof(double) * size_t(nObsPacked));
  std::memcpy(slot + np + n * p + nObsPacked, lastSVHAT, sizeof(double) * size_t(nObsPacked));
  slot[np + n * p + 2 * nObsPacked] = period.ld;
  for (long k = 2; k <= std::min(run, cap - 1); ++k) {
    const double* earlier = cycleStore + ((t - k) % cap) * CycleSlotSize();
    if (earlier[np - 1] == PPred[np - 1] && std::memcmp(earlier, PPred, sizeof(double) * size_t(np)) == 0) {
      cyclePeriod = k;
      limitEntry = t;
      return;
    }
  }
}

// A period past a cycle's end takes the results of the period a whole number of cycles back.
void DYNAMICInfo::CycleReplay(long t, FilterPeriod& period) {
  const long n = nState, p = nObs, np = nStatePacked, k = cyclePeriod;
  const long j = (t - limitEntry) % k;
  const long same = j == 0 ? limitEntry : limitEntry - k + j;
  const double* slot = cycleStore + (same % cycleCapacity) * CycleSlotSize();
  std::memcpy(PPred, slot, sizeof(double) * size_t(np));
  std::memcpy(obsState2, slot + np, sizeof(double) * size_t(n * p));
  std::memcpy(FInv, slot + np + n * p, sizeof(double) * size_t(nObsPacked));
  std::memcpy(lastSVHAT, slot + np + n * p + nObsPacked, sizeof(double) * size_t(nObsPacked));
  period.frozenLogDet = slot[np + n * p + 2 * nObsPacked];
}

void DYNAMICInfo::KalmanFilter(RANGEINFO* range) {
  const long np = nStatePacked;
  const long t0 = long(range->start), t1 = long(range->end);
  InitialState(t0);
  sumLogL = sumLogDet = sumConst = sumRank = sumSquares = 0;
  nUsed = nFailed = nObsUsed = 0;
  if (varianceMode == 3) {
    runSS = priorDF * priorScale;
    runDF = priorDF;
  }
  if (avaFunction == nullptr) {
    const bool full = A.Given() || pass == 2;
    avaFunction = full ? DLMAVAFull : DLMAVAIdentity;
    axFunction = full ? DLMAXFull : DLMAXIdentity;
  }
  const bool fullOps = avaFunction == DLMAVAFull;
  if (nDiffuse == 0) diffuseEnd = t0 - 1;
  else std::memcpy(PInfStart, PInf, sizeof(double) * size_t(np));
  limitEntry = limit > 0 ? t0 + limit - 1 : t1 + 1;
  // autoLimit is read at each entry: a caller may settle it with the first observation; a
  // diffuse start freezes nothing before its diffuse part is absorbed.
  const bool autoAt = pass == 0 && preFunc.func == nullptr &&
                      midFunc.func == nullptr && postFunc.func == nullptr;
  const bool stores = pass == 1;
  // The smoother's variances also feed postSmoothFunc, which needs store 3 as well.
  const bool want3 = stores && (stateVars.Given() || SVHAT.Given() || SWHAT.Given() || postSmoothFunc.func != nullptr);
  const bool want6 = stores && (VHAT.Given() || SVHAT.Given());
  const bool want7 = stores && VHAT.Given();
  const bool want8 = stores && SVHAT.Given();
  if (t1 < t0) {
    status = 1;
    logL = missing;
    return;
  }
  if (presampleFailed) {  // a failed decomposition leaves no presample to start from
    status = 2;
    logL = missing;
    return;
  }
  FilterPeriod period;
  period.stores = stores;
  period.want3 = want3, period.want6 = want6, period.want7 = want7, period.want8 = want8;
  period.t0 = t0;
  cyclePeriod = 0;
  const bool cycles = autoAt && cycleCapacity > 2 && cycleStore != nullptr;
  long run = 0;  // periods recorded in a row in the cycle store
  // The fixed-size step neither records nor replays a cycle, nor hands frozen periods over.
  const bool ownOps = fullOps ? axFunction == DLMAXFull : avaFunction == DLMAVAIdentity && axFunction == DLMAXIdentity;
  const SmallStep small = (pass == 0 || pass == 1) && nObs == 1 && nState >= 1 && nState <= kFixedOrders && ownOps &&
                                  preFunc.func == nullptr && midFunc.func == nullptr && postFunc.func == nullptr &&
                                  !F.Given() && !DISCOUNT.Given() && !cycles && frozenSteps == nullptr
                              ? kSmallSteps[nState - 1]
                              : nullptr;
  // The small road freezes the variance recursion also for the smoother, whose stores then
  // end at the frozen period, as under a LIMIT (every later period's would repeat it).
  const bool freezeAt = autoAt || (pass == 1 && preFunc.func == nullptr && midFunc.func == nullptr &&
                                   postFunc.func == nullptr && postSmoothFunc.func == nullptr);
  DPSettledPass settled(*this);
  for (long t = t0; t <= t1; ++t) {
    if (frozenSteps != nullptr && t > limitEntry) {
      frozenSteps(this, t, t1, period.frozenLogDet);
      break;
    }
    if (cyclePeriod > 1 && t > limitEntry) CycleReplay(t, period);
    // The diffuse part and the first period of an X1 start take the general road.
    if (small != nullptr && nDiffuse == 0 && !(t == t0 && presampleMode == 3)) {
      small(*this, t, period, range, fullOps, freezeAt);
      settled.Take();
      if (t < t1 && SmallFrozenApplies(*this, t + 1, t1, range, period)) {
        kSmallFrozen[stores ? 1 : 0][nState - 1](*this, t + 1, t1, period, fullOps);
        break;
      }
      continue;
    }
    FilterPredict(t, period, fullOps);
    if (stores) FilterPredictionStores(t, period);
    FilterObservables(t, range);
    FilterPeriodStart(t, period);
    if (nDiffuse > 0 && period.c > 0) FilterDiffuseStep(t, period);
    if (!period.consumed) {
      FilterPredictions(t, want8);
      if (period.c > 0) FilterUpdate(t, period);
      // Once the filtered variance repeats bit for bit, every later period repeats this one's
      // variance arithmetic exactly: freezing it here changes no result.
      if (autoAt && autoLimit && nDiffuse == 0 && t < limitEntry && !period.failed && period.c > 0) {
        if (std::memcmp(PPred, P, sizeof(double) * size_t(np)) == 0) limitEntry = t;
        else if (cycles) CycleRecord(t, period, run++);
      } else {
        run = 0;
      }
    } else {
      run = 0;
    }
    FilterPeriodEnd(t);
  }
  FilterFinish();
}

}  // namespace zota
