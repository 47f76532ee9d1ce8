// The state-space model record through which every state-space computation runs: the
// Kalman filter and its likelihood, the initial state, the smoother, the simulators and
// the linear-quadratic control solver. The model for period t, with n states, m controls,
// p observables and k shocks:
//   x(t) = A(t) x(t-1) + Z(t) + F(t) w(t),   w(t) of variance SW(t) (k x k)
//   y(t) = MU(t) + C(t)' x(t) + v(t),        v(t) of variance SV(t) (p x p), C n x p
// Every matrix comes period by period through a getter and may be absent: an absent A or F
// is the identity, an absent Z, MU, SW or SV is zero. Full matrices are stored by columns;
// symmetric ones are packed lower triangles by rows (element (i, j), j <= i, at
// i(i+1)/2 + j). The record is a plain local of its caller; its work arrays come from the
// calling thread's temporary pool and end with the caller's level. The engines neither
// print nor raise: they report through `status`, `logL` and the counters.
#pragma once

#include <cstdint>

#include "base/rangeinfo.h"
#include "base/types.h"

namespace zota {

// A period getter: the address of period t's array, or null when the item is not given
// or missing for t. An output getter gives the address to write, or null when t is not
// wanted.
using DPGETTER = double* (*)(long t, void* data);

struct DPACCESS;
// Where a getter's answers no longer change for the rest of a pass (one array for every
// entry, or an array per entry in one block), puts them in the access's settled fields and
// returns true; false while they may still change.
using DPSETTLER = bool (*)(void* data, DPACCESS* access);

struct DPACCESS {
  DPGETTER get = nullptr;
  void* data = nullptr;
  DPSETTLER settle = nullptr;  // optional
  // While settled (by a filter's pass, which unsettles it at its end): entries first..last
  // are at base + (t - first) stride, stride 0 for one array (or null) at every entry,
  // read without the getter's call.
  double* base = nullptr;
  long first = 1, last = 0, stride = 0;
  bool Given() const { return get != nullptr; }
  double* At(long t) const {
    if (t >= first && t <= last) return base + (t - first) * stride;
    return get != nullptr ? get(t, data) : nullptr;
  }
  // The settled answers, when the getter gives them; true when settled.
  bool Settle() { return settle != nullptr && settle(data, this); }
  void Unsettle() { first = 1, last = 0; }
};

// One block of per-period arrays: period t's array at base + (t - first) * stride.
struct DPARRAYBLOCK {
  long first = 0;
  long stride = 0;
  double* base = nullptr;
};

// The getters defined with the engine.
double* DPSingleArray(long t, void* data);         // data: the array, every period
double* DPVectorOfArrays(long t, void* data);      // data: a DPARRAYBLOCK
double* DPVectorOfScalars(long t, void* data);     // data: series data; null where missing
double* DPVectorOfScalarsOut(long t, void* data);  // data: series data (output)
double* DPValueOne(long t, void* data);            // a static 1.0
// Its settler: the same array at every entry.
bool DPSettleSingleArray(void* data, DPACCESS* access);
inline DPACCESS SingleArray(const double* a) { return {DPSingleArray, const_cast<double*>(a), DPSettleSingleArray}; }

// The arrays of the stationarity transform (real Schur form of the transition, the
// Lyapunov solve and the mean), sized for n states and k shocks by DLMStationarySetup.
struct DLMTRANSFORM {
  long n = 0, k = 0;
  double* Q = nullptr;       // n x n orthogonal Schur vectors
  double* S = nullptr;       // n x n quasi-upper-triangular Schur form
  double* V = nullptr;       // n x n solution in Schur coordinates
  double* W = nullptr;       // n x n accumulators of the block solve
  double* C = nullptr;       // n x n transformed shock variance
  double* wr = nullptr;      // n real parts of the eigenvalues
  double* wi = nullptr;      // n imaginary parts
  double* work = nullptr;    // LAPACK workspace, lwork doubles
  long lwork = 0;
  int* bwork = nullptr;      // n LAPACK logicals
  double* h = nullptr;       // n: Q'Z, then the mean in Schur coordinates
  double* R = nullptr;       // k x n: F'Q (or Q)
  double* RS = nullptr;      // k x n: SW R
  long* blocks = nullptr;    // n: block start of each position
  int16_t* unit = nullptr;   // n: 1 on the positions of unit-root blocks
  long nStationary = 0;      // DLMStationaryRank's count, read by DLMStationaryGMatrix
  int info = 0;  // LAPACK INFO of the last decomposition (0 success; -1 a value not finite)
};

void DLMStationarySetup(long n, long k, DLMTRANSFORM* transform);

// Presample variance of the stationary part of x = A x + Z + F w by the real Schur form.
// P (packed n, required) receives the finite variance, PInf (packed n or null) the diffuse
// part, xbar (n or null) the mean. Returns the number of unit-root directions, or -1 when
// the decomposition failed (transform->info then holds LAPACK's INFO; P, PInf, xbar are
// missing).
long PSDInitSchur(const double* A, const double* SW, const double* F, const double* Z, long n,
                  long k, double* P, double* PInf, double* xbar, DLMTRANSFORM* transform);
// The number of roots of A of modulus at most 0.999999, or -1 when the decomposition failed.
long DLMStationaryRank(const double* A, long n, DLMTRANSFORM* transform);
// The e x n matrix (by columns) whose rows are the stationary Schur vectors, e the count of
// the DLMStationaryRank call before it on the same transform.
void DLMStationaryGMatrix(double* G, long n, DLMTRANSFORM* transform);

enum DPSCANMODE : int { DPSCAN_DATA = 0, DPSCAN_PREDICT = 1 };

struct DYNAMICInfo;
using DLMOPERATION = void (*)(double* in, double* out, void* record);

struct DPCALLBACK {
  void (*func)(long t, double* x, double* V, long n, void* data) = nullptr;
  void* data = nullptr;
};

struct DYNAMICInfo {
  int pass = 0;  // 0 filter, 1 filter storing for the smoother, 2 control feedback, 3, 4 simulation
  long nState = 0, nControl = 0, nObs = 0, nShock = 0;
  long nPresent = 0, nPredict = 0;
  long nGRows = 0;
  long firstEntry = 0;
  long diffuseEnd = 0;
  long limitEntry = 0;
  long limit = 0;
  // Freezes the variance recursion by itself once it has reached its fixed point, as a
  // limit at that entry would: only for a model that is the same at every entry and whose
  // observations all come (no gap, no diffuse part), which the caller vouches for. Read at
  // each entry, so a caller may settle it as late as the first entry's observation.
  bool autoLimit = false;
  // Under autoLimit, a variance recursion whose rounding settles into a cycle (a seasonal
  // model's does, with the season's period) repeats that cycle exactly from then on, as a
  // fixed point repeats itself; given room, the filter replays the cycle's variances instead
  // of recomputing them. The caller's store holds cycleCapacity slots of CycleSlotSize()
  // doubles, finding cycles of up to cycleCapacity - 1 periods; cyclePeriod is the one found.
  long cycleCapacity = 0;
  double* cycleStore = nullptr;
  long cyclePeriod = 0;
  long CycleSlotSize() const { return nStatePacked + nState * nObs + 2 * nObsPacked + 1; }
  // The periods past the freeze may go to a caller's loop that repeats the general steps'
  // arithmetic for its own model without their getters and copies: it is given the record,
  // the first and last such period and the frozen log determinant, and leaves the sums, x
  // and P as the general steps would.
  void (*frozenSteps)(DYNAMICInfo* d, long from, long to, double logDet) = nullptr;
  long nDiffuse = 0;
  long nUsed = 0, nFailed = 0;
  long firstFailed = 0;  // entry of the first update that failed (valid while nFailed > 0)
  double sumLogL = 0, sumLogDet = 0, sumConst = 0, sumRank = 0, sumSquares = 0;
  double runSS = 0, runDF = 0;
  long nTotal = 0;
  long nStatePacked = 0, nObsPacked = 0, nControlPacked = 0;
  // Rows and columns of the last array a variable-length getter (the discount factors)
  // returned; that getter sets them through the record it is given in its data.
  long DynDim1 = 1, DynDim2 = 1;

  // Work arrays (Setup).
  double *x = nullptr, *xPred = nullptr, *P = nullptr, *PPred = nullptr;
  double *PInf = nullptr, *PInfPred = nullptr, *PInfStart = nullptr;
  double *FInv = nullptr, *FInf = nullptr, *FStar = nullptr, *v = nullptr, *e = nullptr;
  double* curSW = nullptr;
  double *obsPack = nullptr, *obsSq1 = nullptr, *obsSq2 = nullptr;
  double *obsState1 = nullptr, *obsState2 = nullptr, *obsState3 = nullptr, *obsState4 = nullptr;
  double *stateSq1 = nullptr, *stateSq2 = nullptr, *stateSq3 = nullptr, *stateSq4 = nullptr;
  double *stateSq5 = nullptr, *stateSq6 = nullptr;
  double *stateVec1 = nullptr, *stateVec2 = nullptr, *stateVecWide = nullptr;
  double *statePack1 = nullptr, *statePack2 = nullptr, *statePack5 = nullptr;
  double *obsVec = nullptr, *compactC = nullptr, *compactY = nullptr, *compactSV = nullptr;
  // The period whose observations are only partly diffuse-informative (mixed step).
  double *mixC = nullptr, *mixY = nullptr, *mixV = nullptr, *mixSV = nullptr, *mixSq = nullptr;
  double* mixL2 = nullptr;  // n x n: I - K C' of the regular combinations
  long* mixPerm = nullptr;
  double mixLogDet = 0, mixSquares = 0;
  double* lastSVHAT = nullptr;   // packed p: SVHAT of the last period before the freeze
  double* stateObs = nullptr;     // n x p: P C F^-1 SV of the last period (store 6 source)
  double *shockWork1 = nullptr, *shockWork2 = nullptr;  // max(n, k) x max(p, 1)
  double *ctrl1 = nullptr, *ctrl2 = nullptr, *ctrlPack = nullptr, *ctrlVec1 = nullptr;
  double* ATrans = nullptr;
  int16_t* present = nullptr;
  double *smooth1 = nullptr, *smooth2 = nullptr, *smooth3 = nullptr, *smooth4 = nullptr,
         *smooth5 = nullptr;

  DPACCESS A, B, Q, R, F, SW;
  double* curSV = nullptr;
  DPACCESS SV;
  double* curC = nullptr;
  DPACCESS C;
  double* curY = nullptr;
  DPACCESS Y, X0, SX0, SH0, G, Z;
  double* curMU = nullptr;
  DPACCESS MU, DISCOUNT, VDI;
  DPACCESS states, stateVars, feedback, VHAT, SVHAT, WHAT, SWHAT, YHAT, GAIN;
  DPACCESS store1, store2, store3, store4, store5, store6, store7, store8;
  DPACCESS store2h, store3h1, store3h2, store4h, store5h;
  DLMOPERATION avaFunction = nullptr;
  DLMOPERATION axFunction = nullptr;
  struct {
    void (*func)(long t, double* x, long n, void* data) = nullptr;
    void* data = nullptr;
  } preFunc;
  DPCALLBACK midFunc, postFunc, postSmoothFunc;
  double* likSeries = nullptr;
  double* sigSeries = nullptr;
  double* dfSeries = nullptr;
  double logL = 0;
  double variance = 0;
  double meanLogDet = 0;
  double priorDF = 0, priorScale = 0;
  long status = 0;
  int varianceMode = 1;    // 1 known, 2 concentrated, 3 inverse chi-squared prior
  int presampleMode = 2;   // 1 ergodic, 2 X0, 3 X1, 4 diffuse, 5 reduced by G
  LOGICAL finalPass = FALSE;
  long nObsUsed = 0;
  long nFree = 0;
  bool presampleFailed = false;  // the presample solver failed in the last InitialState
  DLMTRANSFORM transform;

  void Setup(long nState, long nControl, long nObs, long nShock);
  long ScanY(DPSCANMODE mode);
  void InitialState(long t);
  void KalmanFilter(RANGEINFO* range);
  void KalmanSmoother(RANGEINFO* range);
  double KalmanSimulator(RANGEINFO* range);
  void KalmanConditionalSimulator(RANGEINFO* range);
  void DPBacksolve(RANGEINFO* range, LOGICAL flag);
  void DPSolve(const double* x0, RANGEINFO* range);  // null x0 starts from 0

  // The filter's steps for one period (kalman_filter.cpp).
  struct FilterPeriod;
  void FilterPredict(long t, const FilterPeriod& period, bool fullOps);
  void FilterPredictionStores(long t, const FilterPeriod& period);
  void FilterObservables(long t, const RANGEINFO* range);
  void FilterPeriodStart(long t, FilterPeriod& period);
  void FilterDiffuseStep(long t, FilterPeriod& period);
  void DiffuseUpdate(long t, FilterPeriod& period, long d, long ca, bool mixed);
  void DiffuseGains(long ca, const double* Minf, const double* Mstar, const double* FInfInv);
  void DiffuseStores(long t, const FilterPeriod& period, long ca, bool mixed, const double* FInfInv);
  void DiffuseStateUpdate(long ca, const double* Minf, const double* Mstar);
  void FilterPredictions(long t, bool want8);
  void FactorInnovationVariance(long t, FilterPeriod& period);
  void FilterUpdate(long t, FilterPeriod& period);
  void FilterShockMeans(long t, long c, const double* M);
  void FilterRegularStores(long t, const FilterPeriod& period, const double* M);
  void FilterLikelihood(long t, const FilterPeriod& period);
  void FilterPeriodEnd(long t);
  void FilterFinish();
  void CycleRecord(long t, const FilterPeriod& period, long run);
  void CycleReplay(long t, FilterPeriod& period);

  // The smoother's steps for one period (kalman_smoother.cpp).
  struct SmootherWork;
  void SmoothMeasurementErrors(long t, long tf, const SmootherWork& w);
  void SmoothRegularStep(long t, long tf, const SmootherWork& w);
  void SmoothDiffuseStep(long t, long tf, const SmootherWork& w);
  void SmoothState(long t, long tf, const SmootherWork& w, bool diffuse);
  void SmoothShocks(long t, const SmootherWork& w);

  // The filter's mixed diffuse step: the regular combinations, then the composition of the
  // stores and likelihood with the absorbed ones.
  bool MixedCoordinates(long c, long d);
  bool MixedRegularStep(long t, long c, long d, bool stores, double* s3, double* s5);
  void MixedCompose(long t, long c, long d, bool stores, double* s3h1, double* s3h2, double* s5h,
                    double* s7, double* s8);
};

// The accesses of a pass whose answers no longer change, read without their getters' calls
// from the Take() after a period that read every input once to the end of the pass (a throw
// too).
class DPSettledPass {
 public:
  explicit DPSettledPass(DYNAMICInfo& d)
      : all_{&d.A, &d.Z, &d.SW, &d.SV, &d.C, &d.F, &d.Y, &d.MU, &d.states, &d.stateVars, &d.YHAT,
             &d.SVHAT, &d.GAIN, &d.VHAT, &d.WHAT, &d.SWHAT} {}
  ~DPSettledPass() {
    for (DPACCESS* a : all_) a->Unsettle();
  }
  DPSettledPass(const DPSettledPass&) = delete;
  DPSettledPass& operator=(const DPSettledPass&) = delete;
  void Take() {
    if (taken_) return;
    taken_ = true;
    for (DPACCESS* a : all_) a->Settle();
  }

 private:
  DPACCESS* all_[16];
  bool taken_ = false;
};

// The transition operations on packed n x n V and n-vectors x, A taken from ATrans.
// out = A x with A by rows; n a long or a FixedOrder.
template <typename Order>
inline void TransitionTimes(const double* ATrans, const double* xin, double* out, Order n) {
  for (long i = 0; i < n; ++i) {
    const double* ai = ATrans + i * n;  // row i of A
    double s = 0;
    for (long j = 0; j < n; ++j) s += ai[j] * xin[j];
    out[i] = s;
  }
}
void DLMAVAFull(double* V, double* out, void* record);
void DLMAXFull(double* x, double* out, void* record);
void DLMAVAIdentity(double* V, double* out, void* record);
void DLMAXIdentity(double* x, double* out, void* record);

// 0.5 log(2 pi).
constexpr double kHalfLog2Pi = 0.9189385332046728;

}  // namespace zota
