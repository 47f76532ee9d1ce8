// Least squares of several targets on one regressor list at once: the joint cross-product
// matrix of targets and regressors swept on the regressor pivots gives every target's
// coefficients, the residual cross-products and (X'X)^-1 together. Optionally done per
// group of entries that share a grouping value, the group results then averaged.
#pragma once

#include "base/rangeinfo.h"
#include "numerics/optimisers/extraction.h"

namespace zota {

// Sweeps the full row-major m x m matrix on each pivot first..m-1 in turn. A pivot at most
// 1e-20 drops its variable: its row and column become zero.
void SweepPivots(double* a, long m, long first);

struct MULTISWEEP {
  // Inputs.
  EXTRACTFUNC x;  // ny targets then nx regressors per entry; reads the range's mask
  long ny = 0;
  long nx = 0;
  const RANGEINFO* range = nullptr;  // sample: mask, spread and weights
  // Groups: entry-addressed grouping values and, per group, its value and the first and
  // last entry holding it. Null groupOf: one group, the whole sample.
  const double* groupOf = nullptr;
  const double* groupValue = nullptr;
  const long* groupFirst = nullptr;
  const long* groupLast = nullptr;
  long nGroups = 1;
  bool simpleAverage = false;  // each group counts once, not by its observations
  bool heterogeneous = false;  // residual covariance per group, not pooled
  bool fitted = false;         // series receive fitted values rather than residuals
  double** series = nullptr;   // ny entry-addressed outputs, or null
  double** groupCoefficients = nullptr;  // nGroups arrays of nx x ny, or null

  // Results, into the caller's arrays. Coefficients are by target: all regressors of the
  // first target, then the second's.
  double* coefficients = nullptr;  // nx x ny
  double* sigma = nullptr;         // packed ny x ny
  double* covariance = nullptr;    // packed (nx ny) x (nx ny)
  double logL = 0;                 // missing when a residual cross-product is singular
  long nObs = 0;
  long nFree = 0;
  long coefficientTotal = 0;
};

void MultiTargetSweep(MULTISWEEP* s);

}  // namespace zota
