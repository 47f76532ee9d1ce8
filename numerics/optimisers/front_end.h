// The optimiser front end every nonlinear estimator calls: it takes the coefficients and the
// problem's callbacks (an objective for the derivative-free methods, residuals and their
// derivatives for Gauss-Newton), runs an optional preliminary stage and the main stage, and
// leaves the last valid point with one of four statuses.
#pragma once

#include <cstdint>

#include "numerics/optimisers/constrained_step.h"
#include "numerics/optimisers/numerical_derivative.h"
#include "numerics/optimisers/optimiser_record.h"

namespace zota {

// The outcome of a stage; the record's status holds it.
enum OptimiserStatus : int32_t {
  kStatusNoConvergence = 0,  // the iteration limit came first
  kStatusConverged = 1,
  kStatusStalled = 2,
  kStatusNotComputable = 3,  // the objective or a step could not be computed
};
const char* OptimiserStatusText(int32_t status);

// The methods a stage can run, in the order of the estimators' METHOD choices.
enum StageMethod : int32_t {
  kStageGaussNewton = 1,
  kStageSimplex = 2,
  kStageGenetic = 3,
  kStageAnnealing = 4,
  kStageGeneticAnnealing = 5,
  kStageEvaluate = 6,
  // Gradient methods over an objective whose gradient the problem supplies.
  kStageBFGS = 7,
  kStageBHHH = 8,
  kStageConjugateGradient = 9,
  kStageGrid = 10,  // every point of a product of candidate values
};

// What the gradient callback of the gradient methods forms besides the gradient.
enum GradientRequest : int32_t {
  kGradientOnly = 0,
  kGradientAndStartHessian = 1,  // the starting inverse Hessian of BFGS into info->hinv
  kGradientAndBHHH = 2,          // the inverse outer-product matrix into info->hinv
};

struct OptimiserStage {
  int32_t method = kStageGaussNewton;
  int64_t limit = 100;  // iterations; a preliminary stage with 0 is not run
};

struct OptimiserProblem {
  ObjectiveFn objective = nullptr;  // the value at b, NA where it cannot be computed
  void* user = nullptr;
  // The objective at many points at once (the same values), for the curvature that confirms
  // a converged point; null: one point at a time.
  ScalarBatch objectiveBatch = nullptr;
  RecordCallback beforeIteration = nullptr;  // at the start of each Gauss-Newton iteration
  RecordCallback afterIteration = nullptr;   // after a Gauss-Newton step that does not stop
  // At a Gauss-Newton convergence: TRUE to go on (an objective that changed, such as a
  // re-estimated weight matrix, must be converged on too).
  LOGICAL (*atConvergence)(NONLININFO* info, void* user) = nullptr;
  double temperature = 0;                   // start temperature of the annealing methods
  int annealKind = 1;                       // AnnealKind of the objective
  // With constraints: Gauss-Newton becomes the constrained quasi-Newton iteration, and the
  // derivative-free methods never accept a point where a constraint is violated.
  NLPARMWORKINGINFO* binding = nullptr;
  const ConstrainedProblem* constrained = nullptr;
  // For the gradient methods: the gradient of the objective at info->coeffs into
  // info->gradient (NA elements where it cannot be computed), with what the request asks.
  void (*gradient)(NONLININFO* info, int32_t request, void* user) = nullptr;
  // For the grid search: gridCounts[i] candidate values gridValues[i] per coefficient.
  const double* const* gridValues = nullptr;
  const int64_t* gridCounts = nullptr;
  // For the simplex: its n + 1 start vertices, vertex after vertex; null builds them
  // around the start.
  const double* simplexVertices = nullptr;
};

// Points the problem at the parameter set's constraints: the constrained problem takes the
// callbacks and the penalty factor, its work arrays from the calling thread's temporary pool.
void BindConstraints(OptimiserProblem& problem, ConstrainedProblem& cp, NLPARMWORKINGINFO* binding,
                     ConstraintFn constraints, ObjectiveFn objective, void* user, double penaltyFactor);

// True when every constraint element holds at b (equalities to the penalty's tolerance).
bool Feasible(const double* b, const NLPARMWORKINGINFO& binding, const ConstrainedProblem& c);

// Lays out the record for n coefficients (temporary storage): the coefficient, previous,
// change and direction vectors and the quasi-Newton work block. Clears the counters.
void OptimiserSetup(NONLININFO* info, int64_t n);

// The inverse curvature a BFGS stage confirmed its converged point with, into covariance
// (and its unidentified flags, when asked), when that point is b bit for bit: what
// CurvatureCovariance of the same objective there would give. Returns its rank, or -1 when
// there is none for b (nothing written). The caller evaluates the objective at b if it
// relies on what that call leaves.
long TakeConfirmedCurvature(const NONLININFO& info, const double* b, double* covariance,
                            uint8_t* unidentified = nullptr);

// Runs the stages in order, each from where the last one stopped; a stage other than the
// last is skipped when its limit is not positive. info->coeffs holds the start and receives
// the last valid point. For Gauss-Newton the record's residual, derivative and kernel
// callbacks must be set. Returns the objective at the point left; the record's method and
// status are those of the last stage run.
double RunOptimiserStages(NONLININFO* info, const OptimiserStage* stages, int count,
                          const OptimiserProblem& problem);

// The record's method code for a stage's method.
int32_t StageMethodCode(int32_t method, bool constrained);

}  // namespace zota
