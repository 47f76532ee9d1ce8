// Nonlinear least squares over a range of entries: the caller supplies residuals at a point;
// the estimator differentiates them, runs the optimiser stages, and returns the estimates,
// the final residuals and derivatives, the sum of squares and (X'X)^-1 at the estimates.
#pragma once

#include <cstdint>

#include "base/rangeinfo.h"
#include "base/types.h"
#include "estimators/instrumental/iv_gmm.h"
#include "numerics/optimisers/front_end.h"

namespace zota {

enum WeightUpdate : int { kWeightsFixed = 1, kWeightsOnce = 2, kWeightsContinuous = 3 };

struct NLLSPROBLEM {
  int64_t n = 0;
  double* b = nullptr;  // the start, then the estimates
  RANGEINFO range;      // entries used; its sample mask and spread are honoured
  // Residuals at b, addressed by entry over the range; NA where an entry cannot be
  // computed. FALSE rejects the point as a whole.
  LOGICAL (*residuals)(const double* b, double* resid, void* user) = nullptr;
  void* user = nullptr;
  void (*beforeIteration)(void* user) = nullptr;  // at each Gauss-Newton iteration
  // Constraints of the parameter set, when it has any: its binding and the working values.
  NLPARMWORKINGINFO* binding = nullptr;
  ConstraintFn constraints = nullptr;
  double penaltyFactor = 0.2;
  // Instrumental variables / GMM: the instruments and weight matrix, and when the weight
  // matrix is re-estimated from the residuals' moment covariance.
  GMMINFO* gmm = nullptr;
  int updateMode = kWeightsFixed;
};

struct NLLSSETTINGS {
  NONLINSETTINGS optimiser;
  OptimiserStage stages[2];
  int stageCount = 1;
  double temperature = 0;  // T0 of the annealing methods
};

struct NLLSRESULT {
  double* resid = nullptr;         // at the estimates, by entry
  double** derivatives = nullptr;  // n arrays of d resid / d b, by entry
  double* xxinv = nullptr;         // packed (X'X)^-1, projected on the active constraints;
                                   // GMM: (X'Z W Z'X)^-1
  int64_t rank = 0;
  // The parameters the fit determines: the rank of the covariance, which leaves out those
  // the formula does not depend on and the directions active equalities fix.
  int64_t freeRank = 0;
  int64_t weightRank = 0;          // GMM: the rank of the last weight matrix
  double rss = 0;                  // NA when the estimates cannot be evaluated
  int64_t nobs = 0;
};

// Residual and derivative arrays over the range (entries 0 to range.end, zeroed).
double* NLLSEntryArray(const RANGEINFO& range);

// The fit. info receives the settings, the method and status of the last stage, the
// iteration count and the criterion.
void NLLSFit(NLLSPROBLEM& problem, const NLLSSETTINGS& settings, NONLININFO& info,
             NLLSRESULT& result);

}  // namespace zota
