// The Gauss-Newton iteration of least-squares and GMM estimation: residuals, objective and
// the direction (X'X)^-1 X'u from the derivative regression, then a step by the step-length
// search of the quasi-Newton engine or by Marquardt damping.
#pragma once

#include "numerics/optimisers/optimiser_record.h"

namespace zota {

// Residuals, objective (into *value) and direction at coeffs; returns the rank of X'X
// (0 when n is 0).
long GNFuncAndDirection(double* value, NONLININFO* info, void* user);

// One step from coeffs, whose value is *value (left unchanged); always TRUE. The exact line
// search (exactLine) evaluates the record's `objective`, which the caller then installs.
LOGICAL GNStep(double* value, NONLININFO* info, void* user);

// The driver the instructions run: iterate to convergence, a stall or the limit. Returns the
// final objective value.
double GaussNewton(NONLININFO* info, void* user);

}  // namespace zota
