// Least-squares residual, objective, direction and gradient kernels.
#include "numerics/optimisers/least_squares.h"

#include "numerics/linalg/symalg.h"
#include "numerics/optimisers/cross_products.h"
#include "numerics/optimisers/quasi_newton.h"

namespace zota {

// Forms the residuals of a linear fit and reduces them to a weighted sum of squares, a gradient
// X'u and a Gauss-Newton direction. The residuals must be computed first, since the other kernels
// read them over the same range.
void ComputeLSResiduals(const double* b, double* resid, const double* y, const EXTRACTFUNC& x,
                        double* values, const RANGEINFO& range) {
  for (int64_t t = range.start; t <= range.end; ++t) {
    const int64_t idx = DataIndex(range, t);
    if (!ExtractEntry(x, long(t), values)) {
      resid[idx] = missing;
      continue;
    }
    double fit = 0;
    for (long i = 0; i < x.count; ++i) fit += b[i] * values[i];
    resid[idx] = y[idx] - fit;
  }
}

double ComputeLSObjective(double* resid, RANGEINFO* range, void*) {
  double sum = 0;
  for (int64_t t = range->start; t <= range->end; ++t) {
    if (!range->InSample(t)) continue;
    const int64_t idx = DataIndex(*range, t);
    // A residual of 3 with weight 2 and spread 4 adds 9 * 2 / 4 = 4.5; the spread divides as it
    // is, not squared.
    double term = resid[idx] * resid[idx];
    if (range->weights) term *= range->weights[idx];
    if (range->spread) term /= range->spread[idx];
    sum += term;
  }
  return sum;
}

long ComputeLSDirectionVector(double* packed, double* work, double* direction, double* diag,
                              EXTRACTFUNC* x, double* resid, long k, double* values,
                              RANGEINFO* range, void*) {
  ComputeXX(packed, nullptr, *x, k, values, *range, 0);
  ComputeXY(work, *x, k, values, *range, resid);
  // Must be read before the inversion overwrites packed. Diagonal i of the packed triangle sits at
  // i(i+1)/2 + i, so i = 2 is element 5.
  if (diag)
    for (long i = 0; i < k; ++i) diag[i] = packed[i * (i + 1) / 2 + i];
  const long rank = symalg(packed, k, SYMALG_INVERSE, nullptr, nullptr);
  PackedTimes(packed, work, direction, k);
  return rank;
}

LOGICAL ComputeLSGradient(double* gradient, EXTRACTFUNC* x, double* resid, long k, double* values,
                          RANGEINFO* range, void*) {
  // Leaves out the factor 2 of the true derivative, which the line search applies to its slope.
  ComputeXY(gradient, *x, k, values, *range, resid);
  return TRUE;
}

}  // namespace zota
