// Systems of equations: the record holding the residual and derivative extractions of all
// equations, the residual covariance and the cross-equation weight; the Gaussian log
// likelihood, system GMM on stacked moments (equation-major), and the minimum-distance
// (multivariate least squares) Hessian and per-entry score.
#pragma once

#include "base/rangeinfo.h"
#include "base/types.h"
#include "estimators/instrumental/iv_gmm.h"
#include "numerics/optimisers/extraction.h"

namespace zota {

struct MCOVINFO;

// A plain record; SetupBlocks allocates its arrays in the temporary pool. E equations,
// K coefficients; packed = lower triangle by rows.
struct SYSREGINFO {
  double* sigmaHat = nullptr;    // packed E residual covariance
  double* sigmaWeight = nullptr; // packed E cross-equation weight
  double* sigmaGiven = nullptr;  // packed E fixed by the user, or null
  double* eqWork = nullptr;      // E x E
  long nEquations = 0;
  EXTRACTFUNC residualExtract;   // E residuals at an entry
  double** residualSeries = nullptr;
  double** derivSeries = nullptr;
  double* uValues = nullptr;     // E
  double* uWork = nullptr;       // E
  long nCoefficients = 0;
  EXTRACTFUNC derivativeExtract; // K blocks of E values at an entry
  double* derivWork = nullptr;   // E x K
  double* derivValues = nullptr; // E x K
  double* weightedDeriv = nullptr;  // E x K
  LOGICAL kronecker = FALSE;     // GMM weight sigmaWeight (x) wSingle
  long nObservations = 0;

  void SetupBlocks();
  // NA when the covariance is singular or not positive.
  double LogL();
  // With gmm set up for L instruments and nMoments = M given.
  void GMMSetupBlocks(GMMINFO* gmm);
  long GMMUZVector(GMMINFO* gmm, const RANGEINFO& range);
  double GMMObjectiveRecalc(GMMINFO* gmm);
  // H = G'WG, gradient = G'Wm with G = gmm->zx.
  void GMMHessian(GMMINFO* gmm, double* h, double* gradient);
  void MDHessian(const RANGEINFO& range, double* h, double* gradient);
  // Robust sandwiches (bread and v may be the same array).
  void GMMRobust(GMMINFO* gmm, const RANGEINFO& range, double* bread, double* v);
  void MDRobust(MCOVINFO* mcov, const RANGEINFO& range, double* bread, double* v);

  // The score D'Omega u of an entry: a post hook of data extraction.
  static void MDAdjust(long entry, double* values, long count, void* sys);
};

// Mask value of stacked pair (e, i): kept unless a mask says 0.
inline bool MomentKept(const GMMINFO* gmm, long e, long i) {
  return gmm->momentMask == nullptr || gmm->momentMask[e * gmm->nInstruments + i] != 0;
}

}  // namespace zota
