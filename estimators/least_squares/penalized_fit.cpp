// Penalised least squares on moments. The coordinate descent itself is the lasso kernel's;
// this file poses the problem and undoes the scaling and centring around it.
#include "estimators/least_squares/penalized_fit.h"

#include <cmath>

#include "estimators/least_squares/lasso.h"
#include "estimators/work_arrays.h"

namespace zota {

void PenalizedFit(PENALIZEDFIT* f) {
  const long k = f->k;
  if (f->scaleBy != nullptr) {
    for (long i = 0; i < k; ++i) {
      for (long j = 0; j <= i; ++j) f->xx[PackedIndex(i, j)] /= f->scaleBy[i] * f->scaleBy[j];
      f->xy[i] /= f->scaleBy[i];
    }
  }
  LASSOPARAMS p;
  p.xx = f->xx;
  p.xy = f->xy;
  p.lambda = f->lambda;
  p.beta = f->coefficients;
  p.nCoefficients = int32_t(k);
  p.maxIterations = f->cycleLimit;
  p.tolerance = f->tolerance;
  p.penaltyWeights = f->weights;
  p.penaltyType = f->penalty;
  ccd_common(&p);
  f->cycles = p.iterations;
  f->lastChange = p.delta;
  // A single pass bounds nothing; its change is the only measure it has.
  f->remaining = std::isfinite(p.remaining) ? p.remaining : p.delta;
  // The limit is tested before the tolerance: a run that needed every allowed cycle did
  // not show that it had settled.
  f->converged = f->cycles < f->cycleLimit;

  if (f->scales != nullptr)
    for (long i = 0; i < k; ++i)
      if (f->coefficients[i] != 0) f->coefficients[i] *= f->yScale / f->scales[i];
  f->count = k;
  if (f->means != nullptr) {
    double c = f->yMean;
    for (long i = 0; i < k; ++i) c -= f->coefficients[i] * f->means[i];
    f->coefficients[k] = c;
    f->count = k + 1;
  }
}

}  // namespace zota
