// System GMM set-up and its per-pass steps. The instrument cross products of every distinct
// variable are formed once; every pass then works from the moment blocks Z'X (K rows of M
// values) and the stacked Z'y, reading the data only for residuals and moment covariances.
#include "estimators/systems/system_gmm_setup.h"

#include <cstring>

#include "base/messages.h"
#include "estimators/systems/system_moment_covariance.h"
#include "estimators/work_arrays.h"
#include "numerics/linalg/symalg.h"
#include "numerics/optimisers/cross_products.h"

namespace zota {

namespace {

// The data of a given matrix, 601 when it has none.
const double* GivenData(const SYSGMMMATRIX& m) {
  if (m.data == nullptr) error(msg::kArrayNotDimensioned, m.name);
  return m.data;
}

// A symmetric matrix of order n (a column count of 0 is a packed matrix's own).
const double* SymmetricData(const SYSGMMMATRIX& m, long n) {
  const double* data = GivenData(m);
  if (m.rows != n || (m.columns != n && m.columns != 0))
    error(msg::kWrongDimensions, int(n), int(n), int(m.rows), int(m.columns));
  return data;
}

}  // namespace

// W_z from the inverse given (inverted), the given matrix, or the inverse of Z'Z.
void SetInstrumentWeights(GMMINFO* g, const SYSGMMOPTIONS& o, const RANGEINFO& range) {
  const long L = g->nInstruments;
  g->instruments.smplFunc = range.smpl != nullptr ? StdSMPLFunc : nullptr;
  g->instruments.smplData = range.smpl;
  double* w = g->wSingle;
  long singularity = 0;
  if (o.inverseInstrumentWeight.name != nullptr) {
    std::memcpy(w, SymmetricData(o.inverseInstrumentWeight, L), sizeof(double) * size_t(PackedSize(L)));
    g->wRank = symalg(w, L, SYMALG_INVERSE, nullptr, nullptr, &singularity);
  } else if (o.instrumentWeight.name != nullptr) {
    std::memcpy(w, SymmetricData(o.instrumentWeight, L), sizeof(double) * size_t(PackedSize(L)));
    g->wRank = L;
  } else {
    // Instrument weights are unweighted cross products, as in single-equation GMM.
    RANGEINFO plain = range;
    plain.spread = nullptr;
    plain.weights = nullptr;
    ComputeXX(w, nullptr, g->instruments, L, g->zValues, plain, 0);
    g->wRank = symalg(w, L, SYMALG_INVERSE, nullptr, nullptr, &singularity);
  }
  if (g->wRank != L) warn(msg::kSingularWeightMatrix, int(singularity));
}

const char* SystemGMMDescription(int update, int flags) {
  if (update == kSysGMMUpdateNever) return "GMM-Input Weight Matrix";
  if (update == kSysGMMUpdateOnce) return "GMM-Single Weight Matrix";
  if (flags & kMCovNoDependence) return "GMM-No ZU Dependence";
  if (flags & kMCovClusters) return "GMM-Grouped Weight Matrix";
  if (flags & kMCovDependent) return "GMM-Continuously Updated Weight Matrix";
  return "GMM-Factored Weight Matrix (3SLS)";
}

long GMMSetupMask(GMMINFO* gmm, long nEquations, const SYSGMMMATRIX& mask) {
  const long L = gmm->nInstruments;
  gmm->momentMask = nullptr;
  long M = L * nEquations;
  if (mask.name != nullptr) {
    const double* data = GivenData(mask);
    if (nEquations >= 1) {
      // A column count of 0 is a vector's: its L values serve one equation only.
      if (mask.rows != L || (mask.columns != nEquations && !(mask.columns == 0 && nEquations == 1)))
        error(msg::kWrongDimensions, int(L), int(nEquations), int(mask.rows), int(mask.columns));
    } else if (!((mask.rows == 1 && mask.columns == L) || (mask.rows == L && mask.columns <= 1))) {
      error(msg::kWrongDimensions, int(L), 1, int(mask.rows), int(mask.columns));
    }
    gmm->momentMask = const_cast<double*>(data);
    M = 0;
    // A missing entry counts as active: only an explicit zero switches a moment off.
    for (long m = 0; m < L * nEquations; ++m) M += data[m] != 0;
  }
  gmm->nMoments = M;
  return M;
}

void SYSGMM::Setup(SYSREGINFO* s, GMMINFO* g, MCOVINFO* m, const SYSGMMLAYOUT& layout,
                   const SYSGMMOPTIONS& o, const RANGEINFO& range) {
  sys = s, gmm = g, mcov = m;
  const long E = layout.nEquations, L = layout.nInstruments, V = layout.nVariables;
  const long K = layout.nCoefficients;
  // Instruments are read like the system's variables, through the same entry remap.
  g->SetupBlocks(L, K);
  for (long i = 0; i < L; ++i) g->instrumentSeries[i] = layout.instrumentData[i];
  g->instruments.remapFunc = layout.variables->remapFunc;
  g->instruments.remapData = layout.variables->remapData;
  g->zuMean = nullptr;
  // W_z, and the cross products of every variable with the instruments.
  SetInstrumentWeights(g, o, range);
  zxVariables = TempDoubles(V * L);
  double* values = TempDoubles(V);
  observations = ComputeXZ(zxVariables, g->instruments, L, g->zValues, *layout.variables, V, values, range);
  // The mask gives M; the blocks follow.
  nMoments = jMoments = GMMSetupMask(g, E, o.mask);
  const long M = nMoments;
  s->GMMSetupBlocks(g);
  g->mcov = m;
  // Moment blocks and the stacked Z'y: equation e's moments sit at its kept instruments.
  long* position = static_cast<long*>(EMemoryManager::AllocTemp(uint64_t(L > 0 ? L : 1), sizeof(long)));
  zy = TempDoubles(M);
  std::memset(g->zx, 0, sizeof(double) * size_t(M * K));
  long at = 0, slot = 0;
  for (long e = 0; e < E; ++e) {
    for (long i = 0; i < L; ++i) position[i] = MomentKept(g, e, i) ? at++ : -1;
    const double* zyDep = zxVariables + layout.dependentVariable[e] * L;
    for (long i = 0; i < L; ++i)
      if (position[i] >= 0) zy[position[i]] = zyDep[i];
    for (long n = 0; n < layout.slotCounts[e]; ++n, ++slot) {
      double* row = g->zx + layout.slotCoefficient[slot] * M;
      const double* zxv = zxVariables + layout.slotVariable[slot] * L;
      // A coefficient in two slots of one equation multiplies their sum.
      for (long i = 0; i < L; ++i)
        if (position[i] >= 0) row[position[i]] += zxv[i];
    }
  }
  if (o.centre) g->zuMean = TempDoubles(M);
  // A given mean of the moment conditions; the right-hand side moves with it, so the
  // estimate minimises the objective that J reports.
  if (o.zuMean.name != nullptr) {
    const double* mean = GivenData(o.zuMean);
    const SYSGMMMATRIX& z = o.zuMean;
    if (!((z.rows == 1 && z.columns == M) || (z.rows == M && z.columns <= 1)))
      error(msg::kWrongDimensions, int(M), 1, int(z.rows), int(z.columns));
    g->zuCentre = const_cast<double*>(mean);
    for (long i = 0; i < M; ++i) zy[i] -= double(observations) * mean[i];
  }
  // Kernel flags and the factored (three-stage) form: residuals independent of the
  // instruments, no lags, nothing centred or masked.
  int& flags = m->flags;
  if (!o.dependent && !o.centre && o.zuMean.name == nullptr && o.mask.name == nullptr &&
      flags == kMCovDependent)
    flags = kMCovNoDependence;
  factored = false;
  if (flags == kMCovNoDependence && m->lags == 0) {
    flags = kMCovFactored;
    factored = true;
  }
  if (o.centre) flags |= kMCovCentred;
  s->kronecker = factored ? TRUE : FALSE;
  // The system weight matrix: given, or formed by the passes (when there are more moments
  // than observations only the factored form stays invertible).
  if (o.inverseWeight.name != nullptr) {
    std::memcpy(g->wMatrix, SymmetricData(o.inverseWeight, M), sizeof(double) * size_t(PackedSize(M)));
    jMoments = symalg(g->wMatrix, M, SYMALG_INVERSE, nullptr, nullptr);
    weightsFormed = true;
    // A given weight is never rebuilt: the passes use the full matrix.
    s->kronecker = FALSE;
    factored = false;
  } else if (o.weight.name != nullptr) {
    std::memcpy(g->wMatrix, SymmetricData(o.weight, M), sizeof(double) * size_t(PackedSize(M)));
    weightsFormed = true;
    s->kronecker = FALSE;
    factored = false;
  } else if (!factored && M > observations) {
    error(msg::kMomentConditionCount, int(M), int(observations));
  } else if (factored && o.inverseInstrumentWeight.name != nullptr) {
    jMoments = g->wRank * E;
  }
  // How often W is recomputed.
  const bool given = o.weight.name != nullptr || o.inverseWeight.name != nullptr;
  if (o.update != 0) update = o.update;
  else if (given) update = kSysGMMUpdateNever;
  else if (!factored) update = kSysGMMUpdateEvery;
  else if (o.covarianceGiven) update = kSysGMMUpdateOnce;
  else update = kSysGMMUpdateEvery;
}

bool SYSGMM::Recomputes(long pass) const {
  if (!weightsFormed) return true;
  return update == kSysGMMUpdateEvery || (update == kSysGMMUpdateOnce && pass == 1);
}

void SYSGMM::RecomputeWeights(const RANGEINFO& range, long pass) {
  const long M = gmm->nMoments;
  sys->GMMUZVector(gmm, range);
  const int flags = mcov->flags;
  if (!weightsFormed && !factored) {
    // The passes invert Sigma only for the factored form; the first weights need it too.
    const long E = sys->nEquations;
    std::memcpy(sys->sigmaWeight, sys->sigmaHat, sizeof(double) * size_t(PackedSize(E)));
    long singularity = 0;
    if (symalg(sys->sigmaWeight, E, SYMALG_INVERSE, nullptr, nullptr, &singularity) < E)
      error(msg::kSingularResidualCovariance, int(singularity));
  }
  const bool first = !weightsFormed;
  weightsFormed = true;
  if (first || pass == 0 || (flags & kMCovFactored)) {
    // Sigma^-1 (x) W_z: the identity Sigma at pass 0 makes it two-stage least squares.
    SysMCovBase(gmm->wMatrix, sys, gmm, 0, range);
    return;
  }
  const CMOMSTYLE style = (flags & kMCovCentred) ? kCMomCentre : 0;
  if (flags & kMCovClusters) SysMCovGroup(gmm->wMatrix, sys, gmm, style, range);
  else if (flags & kMCovDependent) SysMCovZudep(gmm->wMatrix, sys, gmm, style, range);
  else if (flags & kMCovNoDependence) SysMCovNoZudep(gmm->wMatrix, sys, gmm, style, range);
  else SysMCovBase(gmm->wMatrix, sys, gmm, style, range);
  long singularity = 0;
  if (symalg(gmm->wMatrix, M, SYMALG_INVERSE, nullptr, nullptr, &singularity) < M)
    warn(msg::kSingularWeightMatrix, int(singularity));
}

void SYSGMM::NormalEquations(double* h, double* rhs) {
  // The right-hand side is X'Z W Z'y: the moment vector stands in for Z'y during the call.
  double* saved = gmm->zu;
  gmm->zu = zy;
  sys->GMMHessian(gmm, h, rhs);
  gmm->zu = saved;
}

const double* SYSGMM::FinalWeights() {
  if (sys->kronecker) {
    SysMCovBase(gmm->wMatrix, sys, gmm, 0, RANGEINFO{});
    // From here the full matrix stands for the product.
    sys->kronecker = FALSE;
  }
  return gmm->wMatrix;
}

void SYSGMM::JStatistic(const RANGEINFO& range, int jForm, double* jStat,
                        double* jDegrees, double* jSignif, double* objective) {
  const long K = sys->nCoefficients, M = gmm->nMoments;
  sys->GMMUZVector(gmm, range);
  *objective = sys->GMMObjectiveRecalc(gmm);
  // Degrees of freedom count the distinct coefficients: a shared one is estimated once.
  *jDegrees = double(jMoments - K);
  *jStat = *objective;
  *jSignif = 0;
  if (jForm == 0) return;
  // The robust forms need the full W, the moment covariance at the final residuals and the
  // bread (G'WG)^-1 of the final weights, whatever covariance the report shows.
  FinalWeights();
  double* bread = TempDoubles(PackedSize(K));
  double* rhs = TempDoubles(K);
  NormalEquations(bread, rhs);
  symalg(bread, K, SYMALG_INVERSE, nullptr, nullptr);
  gmm->RobustSetup(bread);
  for (long k = 0; k < K; ++k) PackedTimes(gmm->wMatrix, gmm->zx + k * M, gmm->wzx + k * M, M);
  sys->GMMRobust(gmm, range, gmm->bread, TempDoubles(PackedSize(K)));
  if (jForm == 1) {
    *jStat = gmm->RobustJStatistic();
  } else {
    *jSignif = gmm->JRobustSignif(*objective);
  }
}

}  // namespace zota
