// The fixed-interval smoother: one filter run in pass 1 that fills the per-period stores, then
// the backward recursion on r and N in the disturbance-smoother form, with the exact diffuse
// recursion (r1, N1, N2) over the periods of the diffuse phase. The stores and the backward
// state belong to the call: each run makes its own in the temporary pool and unhooks them from
// the record before it returns. The recursions are those of Durbin and Koopman (2012, chapter 4
// and, for the diffuse periods, chapter 5).
#include <algorithm>
#include <cstring>

#include "estimators/state_space/dynamic_info.h"
#include "estimators/state_space/fixed_order.h"
#include "estimators/work_arrays.h"

namespace zota {

namespace {

// Full n x n copy of a packed symmetric matrix.
template <typename Order>
void Unpack(const double* packed, Order n, double* full) {
  for (long i = 0; i < n; ++i)
    for (long j = 0; j <= i; ++j) full[i + j * n] = full[j + i * n] = packed[PackedIndex(i, j)];
}

// out = X' N Y for X, Y stored by rows (element (i, j) at i n + j) and N full n x n;
// tmp: n x n.
template <typename Order>
void XtNY(const double* Xr, const double* N, const double* Yr, Order n, double* tmp, double* out) {
  for (long j = 0; j < n; ++j)
    for (long a = 0; a < n; ++a) {
      double s = 0;
      for (long b = 0; b < n; ++b) s += N[a + b * n] * Yr[b * n + j];
      tmp[a + j * n] = s;
    }
  for (long j = 0; j < n; ++j)
    for (long i = 0; i < n; ++i) {
      double s = 0;
      for (long a = 0; a < n; ++a) s += Xr[a * n + i] * tmp[a + j * n];
      out[i + j * n] = s;
    }
}

// out = X N Y for full n x n matrices.
template <typename Order>
void Product3(const double* X, const double* N, const double* Y, Order n, double* tmp, double* out) {
  for (long j = 0; j < n; ++j)
    for (long a = 0; a < n; ++a) {
      double s = 0;
      for (long b = 0; b < n; ++b) s += N[a + b * n] * Y[b + j * n];
      tmp[a + j * n] = s;
    }
  for (long j = 0; j < n; ++j)
    for (long i = 0; i < n; ++i) {
      double s = 0;
      for (long a = 0; a < n; ++a) s += X[i + a * n] * tmp[a + j * n];
      out[i + j * n] = s;
    }
}

// r_out = Lrows' r (L by rows).
template <typename Order>
void TransposeTimes(const double* Lr, const double* r, Order n, double* out) {
  for (long j = 0; j < n; ++j) {
    double s = 0;
    for (long i = 0; i < n; ++i) s += Lr[i * n + j] * r[i];
    out[j] = s;
  }
}

// One store: a block of per-period arrays up to entry `last` (none after it).
struct StoreBlock {
  DPARRAYBLOCK b;
  long last;
};

double* StoreArray(long t, void* data) {
  const auto* s = static_cast<const StoreBlock*>(data);
  return t > s->last ? nullptr : s->b.base + (t - s->b.first) * s->b.stride;
}

}  // namespace

// The smoother's running sums (r and N, with their diffuse parts) and its scratch arrays.
struct DYNAMICInfo::SmootherWork {
  double *r0, *r1, *N0, *N1, *N2, *rTmp, *Pf, *PInff, *t1m, *t2m, *t3m, *xScratch;
  bool wantVar, wantStateVar;
};

namespace {

// The regular periods to down to from of a small model whose only outputs are the states and
// their variances: SmoothRegularStep and SmoothState of each period, operation for operation,
// with r0 and N0 kept in local arrays from one period to the next.
template <long N>
void SmallBackward(DYNAMICInfo& d, long from, long to, const DYNAMICInfo::SmootherWork& w) {
  constexpr FixedOrder<N> n{};
  double r0[N], N0[N * N], rTmp[N], t1m[N * N], t2m[N * N], Pf[N * N];
  for (long i = 0; i < N; ++i) r0[i] = w.r0[i];
  for (long i = 0; i < N * N; ++i) N0[i] = w.N0[i];
  const bool wantVar = w.wantVar, wantStateVar = w.wantStateVar;
  for (long t = to; t >= from; --t) {
    const long tf = std::min(t, d.limitEntry);
    const double* M = d.store3.At(tf);
    const double* L = d.store4.At(tf);
    const double* u = d.store5.At(t);
    TransposeTimes(L, r0, n, rTmp);
    for (long i = 0; i < N; ++i) r0[i] = u[i] + rTmp[i];
    if (wantVar) {
      XtNY(L, N0, L, n, t1m, t2m);
      for (long j = 0; j < N; ++j)
        for (long i = 0; i < N; ++i) N0[i + j * N] = M[PackedIndex(i, j)] + t2m[i + j * N];
    }
    const double* a = d.store1.At(t);
    const double* Pt = d.store2.At(tf);
    double* xs = d.states.At(t);
    if (xs == nullptr) xs = w.xScratch;
    PackedTimes(Pt, r0, xs, N);
    for (long i = 0; i < N; ++i) xs[i] += a[i];
    if (!wantStateVar) continue;
    double* V = d.stateVars.Given() ? d.stateVars.At(t) : static_cast<double*>(d.stateVars.data);
    if (V == nullptr) continue;
    Unpack(Pt, n, Pf);
    Product3(Pf, N0, Pf, n, t1m, t2m);
    for (long i = 0; i < N; ++i)
      for (long j = 0; j <= i; ++j) V[PackedIndex(i, j)] = Pt[PackedIndex(i, j)] - t2m[i + j * N];
  }
  for (long i = 0; i < N; ++i) w.r0[i] = r0[i];
  for (long i = 0; i < N * N; ++i) w.N0[i] = N0[i];
}

using BackwardRun = void (*)(DYNAMICInfo&, long, long, const DYNAMICInfo::SmootherWork&);
constexpr BackwardRun kSmallBackward[kFixedOrders] = {SmallBackward<1>, SmallBackward<2>, SmallBackward<3>,
                                                      SmallBackward<4>};

}  // namespace

// Measurement errors, with the later period's r0 and N0.
void DYNAMICInfo::SmoothMeasurementErrors(long t, long tf, const SmootherWork& w) {
  ForOrder(nState, [&](auto n) {
    const long p = nObs;
    const double* S6 = store6.At(tf);
    const double* S7 = store7.At(t);
    const double* S8 = store8.At(tf);
    const double* r0 = w.r0;
    const double* N0 = w.N0;
    if (double* vh = VHAT.At(t))
      for (long i = 0; i < p; ++i) {
        double s = S7[i];
        for (long l = 0; l < n; ++l) s -= S6[i * n + l] * r0[l];
        vh[i] = s;
      }
    if (double* svh = SVHAT.At(t)) {
      const double* SVt = SV.At(t);
      for (long i = 0; i < p; ++i)
        for (long j = 0; j <= i; ++j) {
          double s = 0;
          if (SVt != nullptr) {
            s = SVt[PackedIndex(i, j)] - S8[PackedIndex(i, j)];
            for (long a1 = 0; a1 < n; ++a1)
              for (long b1 = 0; b1 < n; ++b1) s -= S6[i * n + a1] * N0[a1 + b1 * n] * S6[j * n + b1];
          }
          svh[PackedIndex(i, j)] = s;
        }
    }
  });
}

// r and N back one period after the diffuse phase.
void DYNAMICInfo::SmoothRegularStep(long t, long tf, const SmootherWork& w) {
  ForOrder(nState, [&](auto n) {
    const double* M = store3.At(tf);
    const double* L = store4.At(tf);
    const double* u = store5.At(t);
    double *r0 = w.r0, *N0 = w.N0, *rTmp = w.rTmp, *t1m = w.t1m, *t2m = w.t2m;
    const bool wantVar = w.wantVar;
    TransposeTimes(L, r0, n, rTmp);
    for (long i = 0; i < n; ++i) r0[i] = u[i] + rTmp[i];
    if (wantVar) {
      XtNY(L, N0, L, n, t1m, t2m);
      for (long j = 0; j < n; ++j)
        for (long i = 0; i < n; ++i) N0[i + j * n] = M[PackedIndex(i, j)] + t2m[i + j * n];
    }
  });
}

// r0, r1 and N0, N1, N2 back one period in the diffuse phase.
void DYNAMICInfo::SmoothDiffuseStep(long t, long tf, const SmootherWork& w) {
  const long n = nState;
  const double* M = store3.At(tf);
  const double* L = store4.At(tf);
  const double* u = store5.At(t);
  double *r0 = w.r0, *r1 = w.r1, *N0 = w.N0, *N1 = w.N1, *N2 = w.N2, *rTmp = w.rTmp;
  double *PInff = w.PInff, *t1m = w.t1m, *t2m = w.t2m, *t3m = w.t3m;
  const bool wantVar = w.wantVar;
  const double* L1 = store4h.At(t);
  const double* u1 = store5h.At(t);
  const double* M1 = store3h1.At(t);
  const double* M2 = store3h2.At(t);
  TransposeTimes(L1, r0, n, rTmp);
  for (long i = 0; i < n; ++i) rTmp[i] += u1[i];
  double* r1L = t3m;  // L' r1 in the first n of the scratch
  TransposeTimes(L, r1, n, r1L);
  for (long i = 0; i < n; ++i) r1[i] = rTmp[i] + r1L[i];
  TransposeTimes(L, r0, n, rTmp);
  for (long i = 0; i < n; ++i) r0[i] = u[i] + rTmp[i];
  if (wantVar) {
    // N2 first, then N1, then N0: each uses the later period's values.
    double* LN1L1 = PInff;  // scratch until the variance below refills it
    XtNY(L, N1, L1, n, t1m, LN1L1);
    XtNY(L, N2, L, n, t1m, t2m);
    XtNY(L1, N0, L1, n, t1m, t3m);
    for (long j = 0; j < n; ++j)
      for (long i = 0; i < n; ++i)
        N2[i + j * n] = M2[PackedIndex(i, j)] + t2m[i + j * n] + LN1L1[i + j * n] + LN1L1[j + i * n] +
                        t3m[i + j * n];
    XtNY(L, N1, L, n, t1m, t2m);
    XtNY(L1, N0, L, n, t1m, t3m);
    for (long j = 0; j < n; ++j)
      for (long i = 0; i < n; ++i) N1[i + j * n] = M1[PackedIndex(i, j)] + t2m[i + j * n] + t3m[i + j * n];
    XtNY(L, N0, L, n, t1m, t2m);
    for (long j = 0; j < n; ++j)
      for (long i = 0; i < n; ++i) N0[i + j * n] = M[PackedIndex(i, j)] + t2m[i + j * n];
  }
}

// The smoothed state and, when asked for, its variance.
void DYNAMICInfo::SmoothState(long t, long tf, const SmootherWork& w, bool diffuse) {
  ForOrder(nState, [&](auto n) {
    const double* a = store1.At(t);
    const double* Pt = store2.At(tf);
    const double* PInfT = diffuse ? store2h.At(t) : nullptr;
    const double *r0 = w.r0, *r1 = w.r1, *N0 = w.N0, *N1 = w.N1, *N2 = w.N2;
    double *rTmp = w.rTmp, *Pf = w.Pf, *PInff = w.PInff, *t1m = w.t1m, *t2m = w.t2m, *t3m = w.t3m;
    double* xScratch = w.xScratch;
    const bool wantStateVar = w.wantStateVar;
    double* xs = states.At(t);
    if (xs == nullptr) xs = xScratch;  // the caller must give every entry; nothing is lost
    PackedTimes(Pt, r0, xs, n);
    for (long i = 0; i < n; ++i) xs[i] += a[i];
    if (diffuse) {
      PackedTimes(PInfT, r1, rTmp, n);
      for (long i = 0; i < n; ++i) xs[i] += rTmp[i];
    }
    if (wantStateVar) {
      double* V = stateVars.Given() ? stateVars.At(t) : static_cast<double*>(stateVars.data);
      if (V != nullptr) {
        Unpack(Pt, n, Pf);
        Product3(Pf, N0, Pf, n, t1m, t2m);
        if (diffuse) {
          Unpack(PInfT, n, PInff);
          Product3(PInff, N1, Pf, n, t1m, t3m);
          for (long j = 0; j < n; ++j)
            for (long i = 0; i < n; ++i) t2m[i + j * n] += t3m[i + j * n] + t3m[j + i * n];
          Product3(PInff, N2, PInff, n, t1m, t3m);
          for (long j = 0; j < n * n; ++j) t2m[j] += t3m[j];
        }
        for (long i = 0; i < n; ++i)
          for (long j = 0; j <= i; ++j) V[PackedIndex(i, j)] = Pt[PackedIndex(i, j)] - t2m[i + j * n];
        if (postSmoothFunc.func != nullptr) postSmoothFunc.func(t, xs, V, n, postSmoothFunc.data);
      }
    }
  });
}

// Smoothed shocks.
void DYNAMICInfo::SmoothShocks(long t, const SmootherWork& w) {
  const long n = nState;
  const double* r0 = w.r0;
  const double* N0 = w.N0;
  double *t1m = w.t1m, *t3m = w.t3m;
  double* wh = WHAT.At(t);
  double* swh = SWHAT.At(t);
  const double* SWt = (wh != nullptr || swh != nullptr) ? SW.At(t) : nullptr;
  if (SWt != nullptr) {
    const double* Ft = F.Given() ? F.At(t) : nullptr;
    if (F.Given() && Ft == nullptr && nShock != n) return;  // no loading for this period
    const long kk = Ft != nullptr ? nShock : n;
    double* Fr = t1m;  // F' r0 (kk), then SW F' (kk x n) from t3m
    double* SWFt = t3m;
    for (long l = 0; l < n; ++l)
      for (long a1 = 0; a1 < kk; ++a1) {
        double s = 0;
        for (long b1 = 0; b1 < kk; ++b1) s += SWt[PackedIndex(a1, b1)] * (Ft != nullptr ? Ft[l + b1 * n] : (l == b1 ? 1.0 : 0.0));
        SWFt[a1 + l * kk] = s;
      }
    if (wh != nullptr)
      for (long a1 = 0; a1 < kk; ++a1) {
        double s = 0;
        for (long l = 0; l < n; ++l) s += SWFt[a1 + l * kk] * r0[l];
        wh[a1] = s;
      }
    if (swh != nullptr) {
      for (long l = 0; l < n; ++l)  // (SW F') N0, kk x n
        for (long a1 = 0; a1 < kk; ++a1) {
          double s = 0;
          for (long b1 = 0; b1 < n; ++b1) s += SWFt[a1 + b1 * kk] * N0[b1 + l * n];
          Fr[a1 + l * kk] = s;
        }
      for (long i = 0; i < kk; ++i)
        for (long j = 0; j <= i; ++j) {
          double s = SWt[PackedIndex(i, j)];
          for (long l = 0; l < n; ++l) s -= Fr[i + l * kk] * SWFt[j + l * kk];
          swh[PackedIndex(i, j)] = s;
        }
    }
  }
}

void DYNAMICInfo::KalmanSmoother(RANGEINFO* range) {
  const long n = nState, p = nObs, np = nStatePacked;
  const long t0 = long(range->start), t1 = long(range->end);
  const long count = std::max(t1 - t0 + 1, 0L);
  pass = 1;
  StoreBlock blocks[13];
  DPACCESS* pairs[13] = {&store1, &store2, &store3, &store4, &store5, &store6, &store7,
                         &store8, &store2h, &store3h1, &store3h2, &store4h, &store5h};
  const long sizes[13] = {n, np, np, n * n, n, p * n, p, nObsPacked, np, np, np, n * n, n};
  // Stores no output reads share one block (stride 0); the diffuse ones cover the first
  // periods only, and the filter runs again with full ones should the diffuse phase last
  // longer.
  const bool wantVar = stateVars.Given() || SVHAT.Given() || SWHAT.Given() || postSmoothFunc.func != nullptr;
  const bool needed[8] = {true, true, wantVar, true, true, VHAT.Given() || SVHAT.Given(), VHAT.Given(), SVHAT.Given()};
  const long diffuseCap = std::min(count, 100 + 10 * n);
  auto place = [&](int i, long entries) {
    // Zeroed, so stores the filter never reaches (the last period's transition) read as 0;
    // past a freeze most of a block is never touched, and its pages are never made.
    const bool shared = i < 8 && !needed[i];
    blocks[i] = StoreBlock{{t0, shared ? 0 : sizes[i], TempZeroedDoubles(sizes[i] * (shared ? 1 : entries))},
                           shared ? t1 : t0 + entries - 1};
    *pairs[i] = DPACCESS{StoreArray, &blocks[i]};
    // Settled from the start: StoreArray's answers up to the block's last entry.
    pairs[i]->base = blocks[i].b.base;
    pairs[i]->first = t0, pairs[i]->last = blocks[i].last, pairs[i]->stride = blocks[i].b.stride;
  };
  for (int i = 0; i < 13; ++i) place(i, i < 8 ? count : diffuseCap);
  const long nk = std::max(n, nShock);
  SmootherWork w{TempDoubles(n),     TempDoubles(n),      TempDoubles(n * n), TempDoubles(n * n),
                 TempDoubles(n * n), TempDoubles(n),      TempDoubles(n * n), TempDoubles(n * n),
                 TempDoubles(nk * nk), TempDoubles(n * n), TempDoubles(nk * nk), TempDoubles(n),
                 wantVar,            stateVars.Given() || postSmoothFunc.func != nullptr};
  smooth1 = w.r0, smooth2 = w.r1, smooth3 = w.N0, smooth4 = w.N1, smooth5 = w.N2;

  KalmanFilter(range);
  if (diffuseEnd - t0 + 1 > diffuseCap) {
    for (int i = 8; i < 13; ++i) place(i, count);
    KalmanFilter(range);
  }

  // The filter has read every input of this evaluation: the backward pass reads them, and
  // writes the outputs, without the getters' calls (not with hooks, which may run anything
  // between entries).
  DPSettledPass settled(*this);
  if (preFunc.func == nullptr && midFunc.func == nullptr && postFunc.func == nullptr &&
      postSmoothFunc.func == nullptr)
    settled.Take();
  long t = t1;
  // Past the diffuse phase a small model without the errors' and shocks' outputs or a hook
  // takes the fused steps.
  if (n <= kFixedOrders && !VHAT.Given() && !SVHAT.Given() && !WHAT.Given() && !SWHAT.Given() &&
      postSmoothFunc.func == nullptr) {
    const long from = std::max(t0, diffuseEnd + 1);
    if (from <= t1) kSmallBackward[n - 1](*this, from, t1, w), t = from - 1;
  }
  for (; t >= t0; --t) {
    const long tf = std::min(t, limitEntry);
    SmoothMeasurementErrors(t, tf, w);
    const bool diffuse = t <= diffuseEnd;
    if (!diffuse) {
      SmoothRegularStep(t, tf, w);
    } else {
      SmoothDiffuseStep(t, tf, w);
    }
    SmoothState(t, tf, w, diffuse);
    SmoothShocks(t, w);
  }
  for (DPACCESS* pair : pairs) *pair = DPACCESS{};  // the call's stores end here
}

}  // namespace zota
