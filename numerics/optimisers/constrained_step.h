// Optimisation under the equality and inequality constraints of a parameter set: an active
// set with multipliers and a quadratic penalty, the quasi-Newton step and update taken on the
// Lagrangian, and the covariance projected on the active constraints.
#pragma once

#include <cstdint>

#include "numerics/optimisers/optimiser_record.h"
#include "numerics/optimisers/parameter_binding.h"

namespace zota {

// The working value of every constraint element at coefficients b, in element order:
// equalities as c = 0, inequalities as c <= 0. sense receives 0 for an equality, 1 for an
// inequality. The callback pokes the coefficients as it needs.
using ConstraintFn = void (*)(const double* b, double* c, int16_t* sense, void* user);

struct ConstrainedProblem {
  ConstraintFn constraints = nullptr;
  ObjectiveFn objective = nullptr;  // the function minimised, NA where it cannot be computed
  void* user = nullptr;
  double penaltyFactor = 0.2;        // NLPAR's PEN
  double* allValues = nullptr;       // nconstraints work
  int16_t* sense = nullptr;          // nconstraints work
};

// The active elements at b: equalities, violated inequalities, and inequalities whose
// multiplier still holds them (negative: the constraint pushes against the objective).
int64_t FindActiveSet(NLPARMWORKINGINFO* info, const double* b, const ConstrainedProblem& p);
// The working values of the active elements at b into activevalue.
void ActiveValues(NLPARMWORKINGINFO* info, const double* b, const ConstrainedProblem& p);
// The gradients of the active elements at b into normals, by five-point differences.
void RestrictionNormals(NLPARMWORKINGINFO* info, const double* b, const ConstrainedProblem& p);
// One iteration from the record's coefficients, gradient and inverse Hessian; returns the
// objective (without penalty) at the new coefficients.
double NLParmRestrictedStep(NONLININFO* block, NLPARMWORKINGINFO* info, const ConstrainedProblem& p);
// The BFGS update of the inverse Hessian on Lagrangian gradients: b1/g1 the new point and
// gradient, b0/g0 the previous ones (g0 and b0 are overwritten).
void NLParmRestrictedDFP(NONLININFO* block, NLPARMWORKINGINFO* info, const double* b1,
                         const double* g1, double* b0, double* g0, const ConstrainedProblem& p);
// cov = V - V A' (A V A')^-1 A V over the active elements (V when none), packed.
void NLParmRestrictedCovarianceMatrix(double* cov, const double* v, NLPARMWORKINGINFO* info);
// The trace of the iteration just done.
void NLParmTraceRestricted(NLPARMWORKINGINFO* info, NONLININFO* block);

}  // namespace zota
