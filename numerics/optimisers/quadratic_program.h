// Convex quadratic programming by a primal active-set method: a feasible start from the
// linear programme's first phase, then on each working set the equality-constrained step
// from the saddle-point system, solved by diagonally preconditioned conjugate gradients
// without forming the matrix; the blocking constraint is added or the most negative
// multiplier dropped (J. Nocedal and S. J. Wright, "Numerical Optimization", 2nd ed., 16.5).
#pragma once

#include <cstdint>

#include "numerics/optimisers/linear_program.h"
#include "numerics/optimisers/optimiser_record.h"

namespace zota {

// Minimises c'x + x'Qs x / 2, Qs = (Q + Q')/2 (Q n x n by columns), subject to the rows of A
// as lprog takes them and to the sign of the first nnonneg variables. *iterations is the
// limit on entry and the iterations made on return (written only on success), as are fval
// and lagrange (m, may be null). Traces, the conjugate-gradient warning and the warning for
// a matrix that is not positive semi-definite go through the sink (null: the listing's).
void qprog(double* x, const double* Q, const double* c, const double* A, const double* b, long n,
           long m, long neq, long nge, long nnonneg, int16_t* status, long* iterations,
           LOGICAL trace, double tol, double* fval, double* lagrange,
           const OptimiserSink* sink = nullptr);

}  // namespace zota
