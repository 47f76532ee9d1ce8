// Penalised least squares on cross-product moments: the lasso or ridge problem posed on
// X'X and X'y (optionally scaled and centred), solved by coordinate descent, and brought
// back to the units of the data with the intercept recovered from the means.
#pragma once

#include <cstdint>

namespace zota {

// A plain record filled by the caller. Arrays of k (k + 1 for the coefficients) doubles.
struct PENALIZEDFIT {
  long k = 0;
  double* xx = nullptr;       // packed k, posed moments; scaled in place
  double* xy = nullptr;       // k; scaled in place, then the final gradient
  const double* means = nullptr;  // k, with centred moments; else null
  double yMean = 0;
  const double* scaleBy = nullptr;  // k factors the moments are divided by here, or null
  const double* scales = nullptr;   // k, every factor the posed moments carry; else null
  double yScale = 1;                // the dependent variable's factor among them
  double lambda = 0;
  int32_t penalty = 1;        // 1 L1, 2 L2
  double* weights = nullptr;  // k penalty weights, or null for ones
  double* coefficients = nullptr;  // k + 1: start values in, the solution out
  int32_t cycleLimit = 1000;
  double tolerance = 1e-5;
  // Out.
  long count = 0;             // k, or k + 1 with the intercept appended
  long cycles = 0;
  double lastChange = 0;
  double remaining = 0;       // the distance to the solution the stopping test measured
  bool converged = false;
};

// Divides the moments by scaleBy when given, solves, scales the coefficients back and, with
// centred moments, appends the intercept ybar - sum b_i xbar_i as coefficient k.
void PenalizedFit(PENALIZEDFIT* f);

}  // namespace zota
