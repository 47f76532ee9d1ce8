// Least-squares kernels of nonlinear estimation: residuals of a linear extraction, the
// weighted sum of squares, the Gauss-Newton direction and the gradient. They have the
// signatures of the record's Gauss-Newton callbacks.
#pragma once

#include "base/rangeinfo.h"
#include "numerics/optimisers/extraction.h"

namespace zota {

// residual[idx] = y[idx] - b'x for kept entries, NA for entries a sample test leaves out.
void ComputeLSResiduals(const double* b, double* resid, const double* y, const EXTRACTFUNC& x,
                        double* values, const RANGEINFO& range);
double ComputeLSObjective(double* resid, RANGEINFO* range, void* data);
// X'X into packed (then its inverse), X'u into work, diag(X'X) into diag (may be null) and
// direction = (X'X)^-1 X'u. Returns the rank of X'X.
long ComputeLSDirectionVector(double* packed, double* work, double* direction, double* diag,
                              EXTRACTFUNC* x, double* resid, long k, double* values,
                              RANGEINFO* range, void* data);
LOGICAL ComputeLSGradient(double* gradient, EXTRACTFUNC* x, double* resid, long k, double* values,
                          RANGEINFO* range, void* data);

}  // namespace zota
