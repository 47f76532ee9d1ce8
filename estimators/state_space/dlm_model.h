// A linear state-space model whose matrices come from the caller's suppliers, evaluated and
// estimated by likelihood: the objective (minus the log likelihood of one pass of the
// engine, or minus the start's cost of the control problem), the gradient and the
// Gauss-Newton residuals the optimisers step on, and the order of the passes. The caller
// (the DLM instruction) fills the engine's suppliers and the callbacks that move the
// parameters and run its per-point checks; nothing here reads the interpreter.
#pragma once

#include <cstdint>

#include "base/rangeinfo.h"
#include "estimators/state_space/dynamic_info.h"
#include "numerics/optimisers/constrained_step.h"
#include "numerics/optimisers/front_end.h"
#include "numerics/optimisers/optimiser_record.h"
#include "numerics/optimisers/parameter_binding.h"

namespace zota {

// What one evaluation does (the TYPE choice).
enum DLMType : int32_t {
  kDLMFilter = 1,
  kDLMSmooth = 2,
  kDLMControl = 3,
  kDLMSimulate = 4,
  kDLMConditional = 5,
};

// The estimation methods, in the order of the METHOD choice.
enum DLMMethod : int32_t {
  kDLMBFGS = 1,
  kDLMSimplex = 2,
  kDLMGenetic = 3,
  kDLMAnnealing = 4,
  kDLMGeneticAnnealing = 5,
  kDLMConjugateGradient = 6,
  kDLMGaussNewton = 7,
  kDLMSolve = 8,  // one evaluation at the current values
};

// The caller's side of an evaluation.
struct DLMCALLBACKS {
  // Stores b (when not null) into the parameters and runs their assignments, then the
  // per-point checks; false rejects the point. Every input the caller caches is stale
  // afterwards.
  bool (*accept)(const double* b, void* data) = nullptr;
  // Run at the start of every gradient iteration after the first (may be null).
  void (*iteration)(void* data) = nullptr;
  // The constraint elements at b, as the constrained step wants them (null: none).
  ConstraintFn constraints = nullptr;
  void* data = nullptr;
};

// What the passes decided: the method run last, whether a covariance matrix of the
// estimates was formed, and why the first evaluation of a pass failed.
enum DLMStartProblem : int32_t {
  kDLMStartFine = 0,
  kDLMStartNotEvaluated = 1,  // no entry could be used (engine status 2)
  kDLMStartFailed = 2,        // the evaluation failed otherwise
  kDLMStartDiffuse = 3,       // diffuse initial-state components were found
};

struct DLMINFO {
  DYNAMICInfo engine;
  RANGEINFO range;
  NONLININFO nonlin;
  NLPARMWORKINGINFO* parms = nullptr;  // null when no set is bound
  DLMCALLBACKS calls;
  int32_t type = kDLMFilter;
  int64_t condition = 0;   // entries at the start the likelihood conditions on
  int64_t validcount = 0;  // pass starts whose evaluation gave a number
  bool final = false;      // the evaluation whose outputs remain; it alone smooths
  bool hasY = false;
  // Gauss-Newton: the prediction errors and their variances by entry.
  double* errorBuffer = nullptr;
  double* varianceBuffer = nullptr;
  DPACCESS userSVHAT;  // the caller's variance output, filled from the buffer
  // Results of the passes.
  int32_t lastMethod = kDLMSolve;
  bool haveCovariance = false;
  double* covariance = nullptr;  // packed, n(n+1)/2
  double value = 0;              // the log likelihood word after the final evaluation
};

// Minus the log likelihood of one evaluation at b (null: the parameters stay as they
// are); NA when a check rejects the point or the pass forms no likelihood.
double ComputeDLMObjective(double* b, void* info);
// The Gauss-Newton residuals: the prediction errors scaled to the geometric mean of their
// variances, entries that cannot be used taken out of the range's mask. FALSE when the
// evaluation failed.
LOGICAL ComputeDLMResiduals(double* b, double* resid, RANGEINFO* range, void* info);
// The derivative of those residuals in coefficient i by a forward difference.
void ComputeDLMDerivatives(double* b, double* deriv, long i, double* resid, RANGEINFO* range, void* info);
// The gradient of the objective by forward differences with steps from the inverse
// Hessian's diagonal; at the first iteration also that diagonal from second differences.
void DLMGradient(NONLININFO* nonlin, int32_t request, void* info);

// The settings of the passes.
struct DLMPASSES {
  int32_t method = kDLMSolve;   // the METHOD choice
  int32_t pmethod = kDLMSimplex;
  int64_t iterations = 100;
  int64_t piterations = 0;
  double temperature = 0;        // T0 of the annealing methods
};

// The main method after the rules: simulations never estimate, a preliminary pass needs
// an estimating main pass, and Gauss-Newton takes one observable.
int32_t DLMMainMethod(const DLMPASSES& passes, int32_t type, long nObs);

// Runs the passes from the coefficients in d.nonlin.coeffs (the record laid out for the
// set's free parameters by the caller, unless the main method is kDLMSolve), then the
// final evaluation that leaves the outputs. Returns the method run last. Warnings and
// errors of a failed first evaluation are the caller's: the hook is called with the
// problem and whether the evaluation was the final one, and may not return for an error.
int32_t DLMRunPasses(DLMINFO& d, const DLMPASSES& passes,
                     void (*startProblem)(int32_t problem, bool final, void* data), void* data);

// The record's method code for a DLM method (the report's name).
int32_t DLMMethodCode(int32_t method, bool constrained);

}  // namespace zota
