// Systems of nonlinear equations over one sample: the caller supplies every equation's
// residuals at a point; the estimator differentiates them and minimises, through the
// optimiser front end, either the minimum-distance criterion sum u' S^-1 u with S
// re-estimated from the residuals between iterations (the maximum-likelihood point of a
// normal system), or a system GMM criterion g' W g on residual x instrument moments.
#pragma once

#include <cstdint>

#include "base/rangeinfo.h"
#include "base/types.h"
#include "estimators/instrumental/iv_gmm.h"
#include "estimators/nonlinear/nonlinear_least_squares.h"
#include "estimators/systems/system_regression.h"
#include "numerics/optimisers/front_end.h"

namespace zota {

struct MCOVINFO;

// Residual storage: equation k's residual at entry t is block[k * stride + t]. With
// `equations` not null only the equations it flags (non-zero) are computed; the others'
// values are left as they are.
using SystemResidualsFn = LOGICAL (*)(const double* b, double* block, int64_t stride,
                                      double* logJacobian, const uint8_t* equations, void* user);

// Moment-covariance forms of the GMM weight (flags of MCOVINFO and this record).
enum NLSysForm : int {
  kNLSysDependent = 1,    // residuals and instruments dependent
  kNLSysNoDependence = 2,
  kNLSysGrouped = 4,      // clustered
  kNLSysFactored = 8,     // S^-1 (x) instrument weight
  kNLSysCentred = 16,
};

struct NLSYSTEMPROBLEM {
  long nEquations = 0;
  long nParameters = 0;
  double* b = nullptr;  // the start, then the estimates
  RANGEINFO range;      // its mask marks the usable entries
  // Every equation's residual at every usable entry; FALSE rejects the point. logJacobian
  // receives sum log|J(t)| when the system has a Jacobian term.
  SystemResidualsFn residuals = nullptr;
  void* user = nullptr;
  void (*beforeIteration)(void* user) = nullptr;
  bool jacobian = false;            // residuals scaled by exp(-sum log|J| / (T neq))
  // The equations may be computed one by one: a parameter's derivatives then re-evaluate
  // only the equations it was seen to move at the start.
  bool separable = false;
  const double* sigmaGiven = nullptr;  // packed neq, fixed S (CV)
  NLPARMWORKINGINFO* binding = nullptr;
  ConstraintFn constraints = nullptr;
  double penaltyFactor = 0.2;
  // GMM: instruments (extractor, weight wMatrix over L instruments, wRank) set up by the
  // caller, the moment mask, ZUMEAN and centring. form: NLSysForm bits.
  GMMINFO* gmm = nullptr;
  MCOVINFO* mcov = nullptr;
  int form = kNLSysFactored;
  int updateMode = kWeightsContinuous;
  const double* systemWeight = nullptr;  // packed M, given (SW, or ISW inverted)
};

struct NLSYSTEMRESULT {
  double* resid = nullptr;         // neq blocks of stride entries
  double* derivatives = nullptr;   // nparm x neq blocks, parameter-major
  int64_t stride = 0;
  double* covariance = nullptr;    // packed nparm: the inverted Hessian at the estimates
  double* sigma = nullptr;         // packed neq: (1/T) sum u u' of the plain final residuals
  long rank = 0;
  double funcVal = missing;        // the criterion at the estimates; NA when not computable
  double logJacobian = 0;
  long nobs = 0;
  long nMoments = 0;
  double* weight = nullptr;        // GMM: packed M system weight of the last evaluation
};

// The fit. sys receives the system record the fit worked on (residual and derivative
// extractions over the result's blocks, S and S^-1), for the caller's robust covariances.
void NLSystemFit(NLSYSTEMPROBLEM& problem, const NLLSSETTINGS& settings, NONLININFO& info,
                 SYSREGINFO& sys, NLSYSTEMRESULT& result);

}  // namespace zota
