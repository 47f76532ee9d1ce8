// Linear programming by the two-phase revised simplex method, refactoring the basis at every
// iteration, with normalised pricing: minimise c'x subject to equality, less-or-equal and
// greater-or-equal rows and to the sign of the leading variables. Prints nothing and raises
// nothing: the result is a status, 0 or a message number the caller issues as a warning.
#pragma once

#include <cstdint>

#include "base/message_numbers.h"
#include "base/types.h"

namespace zota {

// Statuses are message numbers: msg::kNoFeasibleSolution (no feasible point, or the phase-1
// basis singular), msg::kSolutionUnbounded, msg::kSolutionFailed (the phase-2 basis singular;
// for a QP no convergence), msg::kIterationLimitReached (the simplex's iteration limit) and
// msg::kIterationLimitExceeded (the active set's).

// A is m x n by columns: rows 0..neq-1 equalities, then less-or-equal rows, then the last
// nge greater-or-equal rows. The first nnonneg variables are nonnegative; the others are free
// (honoured in phase 1). x receives the solution (the phase-1 point when feasibleOnly; NA
// when phase 1 fails before it has a point); fval and lagrange (m, may be null) are written
// only after phase 2 succeeds. Working storage comes from the current temporary level.
void lprog(double* x, const double* c, const double* A, const double* b, long n, long m,
           long neq, long nge, long nnonneg, int16_t* status, long maxit, int16_t feasibleOnly,
           double tol, double* fval, double* lagrange);

}  // namespace zota
