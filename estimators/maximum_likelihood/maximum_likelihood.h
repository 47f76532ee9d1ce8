// Maximum likelihood over per-entry terms: the caller supplies the terms of a point over a
// range of entries; the estimator minimises minus their sum through the optimiser front end,
// differentiating the terms numerically entry by entry, and returns the estimates, the terms
// and per-entry derivatives at them and the inverse Hessian that the gradient methods formed.
#pragma once

#include <cstdint>

#include "base/rangeinfo.h"
#include "numerics/optimisers/front_end.h"
#include "numerics/optimisers/parameter_binding.h"

namespace zota {

// The terms at b into terms[t] for every entry t of range that its mask leaves on (the
// others are the estimator's); any value, NA included. FALSE rejects the point as a whole.
using LikelihoodTermsFn = LOGICAL (*)(const double* b, double* terms, const RANGEINFO& range,
                                      void* user);

struct MLPROBLEM {
  int64_t n = 0;
  double* b = nullptr;  // the start, then the estimates
  RANGEINFO range;      // entries used, with the sample mask fixed by MLTrimSample
  LikelihoodTermsFn terms = nullptr;
  void* user = nullptr;
  void (*beforeIteration)(void* user) = nullptr;  // re-run before each gradient iteration
  // Constraints of the parameter set, when it has any.
  NLPARMWORKINGINFO* binding = nullptr;
  ConstraintFn constraints = nullptr;
  double penaltyFactor = 0.2;
  // The first inverse Hessian of BFGS (packed, n x n) in place of the diagonal start.
  const double* startHessian = nullptr;
  // The covariance is to be the centre of a robust sandwich: the inverse Hessian at the
  // estimates whatever the method (around BHHH's outer product the sandwich gives it back).
  bool sandwich = false;
};

struct MLSETTINGS {
  NONLINSETTINGS optimiser;
  OptimiserStage stages[2];
  int stageCount = 1;
  double temperature = 0;  // T0 of the annealing methods
};

struct MLRESULT {
  double* terms = nullptr;         // at the estimates, by entry (NA off the sample)
  double** derivatives = nullptr;  // n arrays of d term / d b by entry, at the estimates
  double* covariance = nullptr;    // packed inverse Hessian, projected on active constraints
  bool haveCovariance = false;     // a gradient method ran and formed it
  // Set when estimates (those flagged) run off toward infinity with the likelihood at its
  // bound: there is no maximum, and the fit is reported as not converged.
  const uint8_t* runOff = nullptr;
  double value = 0;                // the sum of the terms at the estimates; NA if none
  int64_t nobs = 0;
};

// An array over entries 0 to range.end.
double* MLEntryArray(const RANGEINFO& range);

// Fixes the sample at the start values: when no entry gives a valid term, the range starts
// at the first entry that does on its own; then entries without a valid term leave the mask
// (which is dropped when every entry is on). FALSE when no entry gives one or the point is
// rejected. The range's mask must exist (all on where the caller has none).
bool MLTrimSample(MLPROBLEM& problem, double* terms);

// The fit. info receives the settings, the method and status of the last stage, the
// iteration count and the criterion.
void MLFit(MLPROBLEM& problem, const MLSETTINGS& settings, NONLININFO& info, MLRESULT& result);

}  // namespace zota
