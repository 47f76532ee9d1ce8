// System log likelihood, system GMM and minimum distance on the SYSREGINFO record. The
// three-stage form keeps the weight as sigmaWeight (x) wSingle and never builds the
// Kronecker product.
#include "estimators/systems/system_regression.h"

#include <cmath>
#include <cstring>

#include "estimators/work_arrays.h"
#include "numerics/linalg/symalg.h"

namespace zota {

namespace {
constexpr double kHalfLog2Pi = 0.9189385332046728;

// The diagonal of row i sits at i(i+1)/2 + i in packed storage, so for n = 3 the ones go to
// positions 0, 2 and 5.
void Identity(double* a, long n) {
  std::memset(a, 0, sizeof(double) * size_t(PackedSize(n)));
  for (long i = 0; i < n; ++i) a[i * (i + 1) / 2 + i] = 1;
}
}  // namespace

// nEquations and nCoefficients must be set first, since they size the arrays. A second call
// replaces the pointers and puts both covariance matrices back to the identity, so earlier
// estimates are lost.
void SYSREGINFO::SetupBlocks() {
  const long E = nEquations, K = nCoefficients;
  sigmaHat = TempDoubles(PackedSize(E));
  sigmaWeight = TempDoubles(PackedSize(E));
  Identity(sigmaHat, E);
  Identity(sigmaWeight, E);
  // Null selects the estimated-covariance branches of LogL, so a fixed covariance has to be
  // attached after this call.
  sigmaGiven = nullptr;
  eqWork = TempDoubles(E * E);
  residualSeries = static_cast<double**>(EMemoryManager::AllocTemp(uint64_t(E > 0 ? E : 1), sizeof(double*)));
  derivSeries = static_cast<double**>(EMemoryManager::AllocTemp(uint64_t(E > 0 ? E : 1), sizeof(double*)));
  uValues = TempDoubles(E);
  uWork = TempDoubles(E);
  derivWork = TempDoubles(E * K);
  derivValues = TempDoubles(E * K);
  weightedDeriv = TempDoubles(E * K);
}

// Works from sigmaHat and nObservations without going back to the data, so both must come from the
// same pass over the residuals.
double SYSREGINFO::LogL() {
  const double N = double(nObservations);
  const long E = nEquations;
  if (sigmaGiven) {
    if (E == 1) {
      if (sigmaGiven[0] == 0) return missing;
      return -N * kHalfLog2Pi - N / 2 * (std::log(sigmaGiven[0]) + sigmaHat[0] / sigmaGiven[0]);
    }
    // The inversion overwrites its input, so it runs on a copy and sigmaGiven stays intact for
    // later calls.
    double* inv = TempDoubles(PackedSize(E));
    std::memcpy(inv, sigmaGiven, sizeof(double) * size_t(PackedSize(E)));
    double logdet = 0;
    if (symalg(inv, E, SYMALG_INVERSE, &logdet, nullptr) < E) return missing;
    double trace = 0;  // trace(Sigma^-1 S) over symmetric packed matrices
    for (long i = 0; i < E; ++i)
      for (long j = 0; j < E; ++j) trace += inv[PackedIndex(i, j)] * sigmaHat[PackedIndex(j, i)];
    return -N * E * kHalfLog2Pi - N / 2 * (logdet + trace);
  }
  if (E == 1) {
    if (sigmaHat[0] <= 0) return missing;
    return -N * kHalfLog2Pi - N / 2 * (std::log(sigmaHat[0]) + 1);
  }
  double* f = TempDoubles(PackedSize(E));
  std::memcpy(f, sigmaHat, sizeof(double) * size_t(PackedSize(E)));
  double logdet = 0;
  if (symalg(f, E, SYMALG_FACTOR, &logdet, nullptr) < E) return missing;
  // With Sigma equal to the estimate itself, trace(Sigma^-1 S) is just E, so a factorisation
  // giving the log determinant is enough and no inverse is needed.
  return -N * E * kHalfLog2Pi - N / 2 * (logdet + E);
}

void SYSREGINFO::GMMSetupBlocks(GMMINFO* gmm) {
  const long M = gmm->nMoments, K = nCoefficients, L = gmm->nInstruments;
  gmm->wMatrix = TempDoubles(PackedSize(M));
  gmm->zx = TempDoubles(M * K);
  gmm->wzx = TempDoubles(M * K);
  gmm->zu = TempDoubles(M * (K > 1 ? K : 1));
  gmm->gWork[0] = TempDoubles(M);
  gmm->gWork[1] = TempDoubles(M);
  gmm->sMatrix = TempDoubles(PackedSize(M));
  gmm->jWork = TempDoubles(PackedSize(M));
  gmm->sysWork[0] = TempDoubles(M * K);
  gmm->sysWork[1] = TempDoubles(M);
  gmm->lagWork = TempDoubles(L * L);
  // With no centre GMMObjectiveRecalc uses the moment sums as they are; a caller that wants
  // centring sets zuCentre after this call.
  gmm->zuCentre = gmm->zuMean = nullptr;
}

long SYSREGINFO::GMMUZVector(GMMINFO* gmm, const RANGEINFO& range) {
  const long M = gmm->nMoments, E = nEquations, L = gmm->nInstruments;
  std::memset(gmm->zu, 0, sizeof(double) * size_t(M > 0 ? M : 0));
  long n = 0;
  for (int64_t t = range.start; t <= range.end; ++t) {
    if (!ExtractEntry(residualExtract, long(t), uValues)) continue;
    if (!ExtractEntry(gmm->instruments, long(t), gmm->zValues)) continue;
    n += 1;
    // The position advances only for kept pairs, so zu has no gaps and M must equal the number of
    // kept pairs. With E = 2, L = 2 and pair (0, 1) masked out, pairs (0, 0), (1, 0) and (1, 1)
    // land in zu[0], zu[1] and zu[2].
    long at = 0;
    for (long e = 0; e < E; ++e)
      for (long i = 0; i < L; ++i)
        if (MomentKept(gmm, e, i)) gmm->zu[at++] += uValues[e] * gmm->zValues[i];
  }
  nObservations = n;
  return n;
}

double SYSREGINFO::GMMObjectiveRecalc(GMMINFO* gmm) {
  const long M = gmm->nMoments, E = nEquations, L = gmm->nInstruments;
  if (kronecker) {
    // y_l = wSingle m_l for every equation, then the pairs weighted by sigmaWeight.
    double* y = gmm->sysWork[0];
    // Blocks are addressed at l * L, which is right only when no pair is masked and M = E * L.
    for (long l = 0; l < E; ++l) PackedTimes(gmm->wSingle, gmm->zu + l * L, y + l * L, L);
    double obj = 0;
    for (long l = 0; l < E; ++l)
      for (long k = 0; k < E; ++k) {
        double s = 0;
        for (long i = 0; i < L; ++i) s += gmm->zu[l * L + i] * y[k * L + i];
        obj += sigmaWeight[PackedIndex(l, k)] * s;
      }
    return obj;
  }
  // zu holds sums, not means, so the per-observation centre is scaled by the count. The
  // subtraction changes zu itself: GMMUZVector must refill it before another evaluation, and a
  // gradient taken afterwards sees the centred moments.
  if (gmm->zuCentre)
    for (long i = 0; i < M; ++i) gmm->zu[i] -= double(nObservations) * gmm->zuCentre[i];
  return PackedQuadratic(gmm->wMatrix, gmm->zu, gmm->zu, M);
}

// Needs zx and zu already filled. W is symmetric, so W times column k of G is formed once and
// serves both gradient[k] and row k of H, of which only j <= k is stored.
void SYSREGINFO::GMMHessian(GMMINFO* gmm, double* h, double* gradient) {
  const long M = gmm->nMoments, K = nCoefficients, E = nEquations, L = gmm->nInstruments;
  const double* G = gmm->zx;
  if (!kronecker) {
    for (long k = 0; k < K; ++k) PackedTimes(gmm->wMatrix, G + k * M, gmm->wzx + k * M, M);
    for (long k = 0; k < K; ++k) {
      const double* wk = gmm->wzx + k * M;
      double g = 0;
      for (long i = 0; i < M; ++i) g += wk[i] * gmm->zu[i];
      gradient[k] = g;
      for (long j = 0; j <= k; ++j) {
        double s = 0;
        for (long i = 0; i < M; ++i) s += wk[i] * G[j * M + i];
        h[k * (k + 1) / 2 + j] = s;
      }
    }
    return;
  }
  for (long k = 0; k < K; ++k)
    for (long e = 0; e < E; ++e)
      PackedTimes(gmm->wSingle, G + k * M + e * L, gmm->wzx + k * M + e * L, L);
  // Applies only the cross-equation weight. The first argument already carries wSingle in each
  // block, so the two steps together give the full Kronecker weighting.
  auto blockPair = [&](const double* a, const double* b) {
    double total = 0;
    for (long e = 0; e < E; ++e)
      for (long f = 0; f < E; ++f) {
        double s = 0;
        for (long i = 0; i < L; ++i) s += a[e * L + i] * b[f * L + i];
        total += sigmaWeight[PackedIndex(e, f)] * s;
      }
    return total;
  };
  for (long k = 0; k < K; ++k) {
    gradient[k] = blockPair(gmm->wzx + k * M, gmm->zu);
    for (long j = 0; j <= k; ++j) h[k * (k + 1) / 2 + j] = blockPair(gmm->wzx + k * M, G + j * M);
  }
}

// Sums D'Omega D and D'Omega u over the entries where both residuals and derivatives can be
// extracted, with sigmaWeight as Omega. nObservations is replaced by that count.
void SYSREGINFO::MDHessian(const RANGEINFO& range, double* h, double* gradient) {
  const long E = nEquations, K = nCoefficients;
  std::memset(h, 0, sizeof(double) * size_t(PackedSize(K)));
  std::memset(gradient, 0, sizeof(double) * size_t(K > 0 ? K : 0));
  long n = 0;
  for (int64_t t = range.start; t <= range.end; ++t) {
    if (!ExtractEntry(residualExtract, long(t), uValues)) continue;
    if (!ExtractEntry(derivativeExtract, long(t), derivValues)) continue;
    n += 1;
    for (long k = 0; k < K; ++k) {
      double* wd = weightedDeriv + k * E;
      PackedTimes(sigmaWeight, derivValues + k * E, wd, E);
      double g = 0;
      for (long e = 0; e < E; ++e) g += uValues[e] * wd[e];
      gradient[k] += g;
      for (long j = 0; j <= k; ++j) {
        double s = 0;
        for (long e = 0; e < E; ++e) s += wd[e] * derivValues[j * E + e];
        h[k * (k + 1) / 2 + j] += s;
      }
    }
  }
  nObservations = n;
}

// Omega u is formed once and dotted with each derivative block, which by symmetry gives the same
// score as weighting the derivatives in MDHessian. count must not exceed nCoefficients, the number
// of blocks in derivValues, and the record's uValues, derivValues and uWork are overwritten.
void SYSREGINFO::MDAdjust(long entry, double* values, long count, void* data) {
  auto* sys = static_cast<SYSREGINFO*>(data);
  const long E = sys->nEquations;
  if (E < 1) {
    for (long k = 0; k < count; ++k) values[k] = 0;
    return;
  }
  // An entry the extractions leave out keeps the previous values.
  ExtractEntry(sys->residualExtract, entry, sys->uValues);
  ExtractEntry(sys->derivativeExtract, entry, sys->derivValues);
  PackedTimes(sys->sigmaWeight, sys->uValues, sys->uWork, E);
  for (long k = 0; k < count; ++k) {
    double s = 0;
    for (long e = 0; e < E; ++e) s += sys->derivValues[k * E + e] * sys->uWork[e];
    values[k] = s;
  }
}

}  // namespace zota
