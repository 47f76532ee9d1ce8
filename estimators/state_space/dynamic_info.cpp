// The record's set-up, the engine's getters, the observation scan and the transition operations.
// The model's notation and recursions are Durbin and Koopman's (2012, chapter 4).
#include "estimators/state_space/dynamic_info.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "estimators/work_arrays.h"

namespace zota {

// The entry number is ignored, so one array serves the whole range.
double* DPSingleArray(long, void* data) { return static_cast<double*>(data); }

bool DPSettleSingleArray(void* data, DPACCESS* access) {
  // With a stride of 0 the entry's offset vanishes, so each entry resolves to this same base.
  access->base = static_cast<double*>(data);
  // Every entry of a range (entries start at 1), no product that could overflow.
  access->first = 0, access->last = LONG_MAX, access->stride = 0;
  return true;
}

// Entry t sits (t - first) strides past the base: with first 5 and stride 3, entry 7 is at base +
// 6. Nothing here checks t, so it must lie within the block.
double* DPVectorOfArrays(long t, void* data) {
  const auto* block = static_cast<const DPARRAYBLOCK*>(data);
  return block->base + (t - block->first) * block->stride;
}

// The array is addressed by entry number itself, and a missing value comes back as null rather
// than as a pointer to NA.
double* DPVectorOfScalars(long t, void* data) {
  double* at = static_cast<double*>(data) + t;
  return IsMissing(*at) ? nullptr : at;
}

// Output slots are returned without the missing test: ComputeDLMResiduals fills its buffers with
// NA before the pass, and a getter that turned NA into null would leave nowhere to write.
double* DPVectorOfScalarsOut(long t, void* data) { return static_cast<double*>(data) + t; }

// One static value is shared by all callers, so the result must only be read.
double* DPValueOne(long, void*) {
  static double one = 1.0;
  return &one;
}

// The arrays are temporary storage, valid only while the level they were allocated in stays open.
void DLMStationarySetup(long n, long k, DLMTRANSFORM* tr) {
  tr->n = n;
  tr->k = k;
  const long nn = std::max(n * n, 1L);
  tr->Q = TempDoubles(nn);
  tr->S = TempDoubles(nn);
  tr->V = TempDoubles(nn);
  tr->W = TempDoubles(nn);
  tr->C = TempDoubles(nn);
  tr->wr = TempDoubles(n);
  tr->wi = TempDoubles(n);
  // The linear term governs small models: n = 4 gives 48 rather than 16, while n = 9 gives 81
  // rather than 68.
  tr->lwork = std::max(nn, 4 * n + 32);
  tr->work = TempDoubles(tr->lwork);
  tr->bwork = static_cast<int*>(EMemoryManager::AllocTemp(uint64_t(std::max(n, 1L)), sizeof(int)));
  tr->h = TempDoubles(n);
  tr->R = TempDoubles(std::max(k, n) * n);
  tr->RS = TempDoubles(std::max(k, n) * n);
  tr->blocks = static_cast<long*>(EMemoryManager::AllocTemp(uint64_t(std::max(n, 1L)), sizeof(long)));
  tr->unit = static_cast<int16_t*>(EMemoryManager::AllocTemp(uint64_t(std::max(n, 1L)), sizeof(int16_t)));
  tr->nStationary = 0;
  tr->info = 0;
}

// Call this before filling in the suppliers, outputs and hooks, since it clears them all at the
// end.
void DYNAMICInfo::Setup(long n, long m, long p, long k) {
  nState = n, nControl = m, nObs = p, nShock = k;
  nStatePacked = PackedSize(n), nObsPacked = PackedSize(p), nControlPacked = PackedSize(m);
  nGRows = 0;
  nFree = 0;
  const long nk = std::max(n, k);
  // Without observables the work arrays still get room for one.
  const long pp = std::max(p, 1L);
  x = TempDoubles(n), xPred = TempDoubles(n);
  P = TempDoubles(nStatePacked), PPred = TempDoubles(nStatePacked);
  PInf = TempDoubles(nStatePacked), PInfPred = TempDoubles(nStatePacked);
  PInfStart = TempDoubles(nStatePacked);
  FInv = TempDoubles(PackedSize(pp)), FInf = TempDoubles(PackedSize(pp));
  FStar = TempDoubles(PackedSize(pp)), obsPack = TempDoubles(PackedSize(pp));
  v = TempDoubles(pp), e = TempDoubles(pp), obsVec = TempDoubles(pp);
  obsSq1 = TempDoubles(pp * pp), obsSq2 = TempDoubles(pp * pp);
  obsState1 = TempDoubles(n * pp), obsState2 = TempDoubles(n * pp);
  obsState3 = TempDoubles(n * pp), obsState4 = TempDoubles(n * pp);
  stateSq1 = TempDoubles(n * n), stateSq2 = TempDoubles(n * n), stateSq3 = TempDoubles(n * n);
  stateSq4 = TempDoubles(n * n), stateSq5 = TempDoubles(n * n), stateSq6 = TempDoubles(n * n);
  // Sized for the larger of the state and shock counts, so the same scratch can hold a vector of
  // either.
  stateVec1 = TempDoubles(nk), stateVec2 = TempDoubles(nk), stateVecWide = TempDoubles(2 * nk);
  statePack1 = TempDoubles(PackedSize(nk)), statePack2 = TempDoubles(PackedSize(nk));
  statePack5 = TempDoubles(nStatePacked);
  compactC = TempDoubles(n * pp), compactY = TempDoubles(pp), compactSV = TempDoubles(PackedSize(pp));
  stateObs = TempDoubles(n * pp);
  lastSVHAT = TempDoubles(PackedSize(pp));
  mixC = TempDoubles(n * pp), mixY = TempDoubles(pp), mixV = TempDoubles(pp);
  mixSV = TempDoubles(PackedSize(pp)), mixSq = TempDoubles(pp * pp), mixL2 = TempDoubles(n * n);
  mixPerm = static_cast<long*>(EMemoryManager::AllocTemp(uint64_t(pp), sizeof(long)));
  shockWork1 = TempDoubles(nk * pp), shockWork2 = TempDoubles(nk * std::max(pp, nk));
  ctrl1 = TempDoubles(n * std::max(m, 1L)), ctrl2 = TempDoubles(n * std::max(m, 1L));
  ctrlPack = TempDoubles(PackedSize(std::max(m, 1L)));
  ctrlVec1 = TempDoubles(std::max(m, 1L));
  ATrans = TempDoubles(n * n);
  present = static_cast<int16_t*>(EMemoryManager::AllocTemp(uint64_t(pp), sizeof(int16_t)));
  std::fill(present, present + pp, int16_t(0));
  DLMStationarySetup(n, k, &transform);
  A = B = Q = R = F = SW = SV = C = Y = X0 = SX0 = SH0 = G = Z = MU = DISCOUNT = DPACCESS{};
  states = stateVars = feedback = VHAT = SVHAT = WHAT = SWHAT = YHAT = GAIN = DPACCESS{};
  avaFunction = nullptr, axFunction = nullptr;
  autoLimit = false;
  preFunc.func = nullptr;
  midFunc.func = postFunc.func = postSmoothFunc.func = nullptr;
  likSeries = sigSeries = dfSeries = nullptr;
  limit = 0;
  priorDF = priorScale = 0;
}

// Marks the usable observables and redirects curY, curC and curSV to compacted copies holding only
// those. The three must be set afresh before each call, because the loops index them by original
// observable number.
long DYNAMICInfo::ScanY(DPSCANMODE mode) {
  const long p = nObs;
  const double* u = curMU;
  long c = 0;
  for (long i = 0; i < p; ++i) {
    bool in;
    if (mode == DPSCAN_DATA)
      in = curY != nullptr && !IsMissing(curY[i]) && (u == nullptr || !IsMissing(u[i]));
    else
      in = u == nullptr || !IsMissing(u[i]);
    present[i] = in ? 1 : 0;
    c += in ? 1 : 0;
  }
  if (p == 0 || c == 0) return 0;
  // A complete observation is used in place; with a mean it still goes through the copy, where the
  // mean is subtracted.
  if (c == p && u == nullptr) return p;
  const long n = nState;
  long col = 0;
  for (long i = 0; i < p; ++i) {
    if (!present[i]) continue;
    if (mode == DPSCAN_DATA) compactY[col] = u != nullptr ? curY[i] - u[i] : curY[i];
    std::memcpy(compactC + col * n, curC + i * n, sizeof(double) * size_t(n));
    ++col;
  }
  if (curSV != nullptr) {
    long at = 0;
    for (long i = 0; i < p; ++i) {
      if (!present[i]) continue;
      // Walking the lower triangle by rows keeps the result packed: with observables 0 and 2 of
      // three present, elements 0, 3 and 5 become 0, 1 and 2.
      for (long j = 0; j <= i; ++j)
        if (present[j]) compactSV[at++] = curSV[PackedIndex(i, j)];
    }
    curSV = compactSV;
  }
  curC = compactC;
  curY = compactY;
  return c;
}

void DLMAXFull(double* xin, double* out, void* record) {
  const auto* d = static_cast<const DYNAMICInfo*>(record);
  TransitionTimes(d->ATrans, xin, out, d->nState);
}

// Forms A V A' from the rows of A, which ATrans stores contiguously; only the lower triangle is
// computed, as the result is symmetric. out must not be V, which is read again for each row, and
// stateVec1 is overwritten.
void DLMAVAFull(double* V, double* out, void* record) {
  auto* d = static_cast<DYNAMICInfo*>(record);
  const long n = d->nState;
  double* w = d->stateVec1;
  for (long i = 0; i < n; ++i) {
    PackedTimes(V, d->ATrans + i * n, w, n);
    double* row = out + i * (i + 1) / 2;
    for (long j = 0; j <= i; ++j) {
      const double* aj = d->ATrans + j * n;
      double s = 0;
      for (long l = 0; l < n; ++l) s += aj[l] * w[l];
      row[j] = s;
    }
  }
}

// memmove allows out to be xin itself.
void DLMAXIdentity(double* xin, double* out, void* record) {
  const auto* d = static_cast<const DYNAMICInfo*>(record);
  std::memmove(out, xin, sizeof(double) * size_t(d->nState));
}

void DLMAVAIdentity(double* V, double* out, void* record) {
  const auto* d = static_cast<const DYNAMICInfo*>(record);
  std::memmove(out, V, sizeof(double) * size_t(d->nStatePacked));
}

}  // namespace zota
