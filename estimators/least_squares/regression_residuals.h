// Residuals of a linear fit entry by entry through an extraction record, the value at each
// entry the sample leaves out being the missing value.
#pragma once

#include "base/rangeinfo.h"
#include "numerics/optimisers/extraction.h"

namespace zota {

// residuals[d] = dependent[d] - sum_i b_i x_i for every entry t of the range, d being t's
// data index; row: the extractor's count doubles. A missing regressor or dependent value
// gives a missing residual.
void RegressionComputeResiduals(double* residuals, const double* dependent, const EXTRACTFUNC& x,
                                const double* coefficients, long k, double* row,
                                const RANGEINFO& range);
// The same with the dependent value delivered as element k of the row, written to dependent.
void RegressionComputeResidualsSpecial(double* residuals, double* dependent, const EXTRACTFUNC& x,
                                       const double* coefficients, long k, double* row,
                                       const RANGEINFO& range);

}  // namespace zota
