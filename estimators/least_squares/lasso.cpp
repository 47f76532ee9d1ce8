// Coordinate descent for the lasso and ridge (Friedman, Hastie and Tibshirani, J. Stat.
// Software 33, 2010, in the covariance-update form): each step needs one column of X'X and
// keeps the partial residual vector X'y - X'X b current.
#include "estimators/least_squares/lasso.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "estimators/work_arrays.h"

namespace zota {

namespace {

// Passes that contract by rho leave at most change * rho / (1 - rho) of the way to go after
// a pass that moved `change`; rho is read from the last two passes. A first pass, or one that
// did not contract, bounds nothing: a change at the rounding level then counts as taken a
// millionth of the way, which is as far as the bound is trusted.
double RemainingDistance(double change, double previous) {
  constexpr double kSlowest = 1 - 1e-6;
  if (change == 0) return 0;
  if (!(previous > 0)) return std::numeric_limits<double>::infinity();
  const double rho = std::min(change / previous, kSlowest);
  return change * rho / (1 - rho);
}

}  // namespace

bool ccd_common(LASSOPARAMS* p) {
  const long K = p->nCoefficients;
  double* xx = p->xx;
  p->xyMax = 0;
  for (long i = 0; i < K; ++i) p->xyMax = std::max(p->xyMax, std::fabs(p->xy[i]));
  double* partial = p->partial;
  if (partial == nullptr) {
    partial = p->xy;
    for (long e = 0; e < K; ++e)
      if (p->beta[e] != 0)
        for (long i = 0; i < K; ++i) partial[i] -= xx[PackedIndex(i, e)] * p->beta[e];
  }
  // Default weights come from the temporary pool, so they go with the caller's level.
  if (p->penaltyWeights == nullptr) {
    p->penaltyWeights = TempDoubles(K);
    std::fill(p->penaltyWeights, p->penaltyWeights + std::max(K, 0L), 1.0);
  }
  if (p->unitWeightList)
    for (const int* u = p->unitWeightList; *u >= 0; ++u)
      if (*u < K) p->penaltyWeights[*u] = 1.0;

  const long limit = std::max(1, p->maxIterations);
  long passes = 0;
  double change = 0, previous = 0, remaining = 0;
  while (K > 0 && passes < limit) {
    previous = change;
    change = 0;
    for (long f = 0; f < K; ++f) {
      const double h = xx[PackedIndex(f, f)];
      if (std::fabs(h) < p->tolerance || f + 1 == p->fixedIndex) continue;
      const double old = p->beta[f], w = p->penaltyWeights[f];
      const double v = h * old + partial[f];
      double next;
      if (p->penaltyType == kPenaltyL1) {
        const double s = std::fabs(v) - 0.5 * p->lambda * w;
        next = s >= 0 ? std::copysign(s, v) / h : 0.0;
      } else {
        next = v / (h + p->lambda * w * w);
      }
      p->beta[f] = next;
      const double d = next - old;
      if (d != 0)
        for (long i = 0; i < K; ++i) partial[i] -= xx[PackedIndex(i, f)] * d;
      change = std::max(change, std::fabs(d));
    }
    ++passes;
    remaining = RemainingDistance(change, passes > 1 ? previous : 0);
    if (remaining <= p->tolerance) break;
  }
  p->iterations = int32_t(passes);
  p->delta = change;
  p->remaining = remaining;
  p->partial = partial;
  return true;
}

}  // namespace zota
