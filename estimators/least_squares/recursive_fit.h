// Recursive least squares: a least-squares fit on a start-up block, then a rank-one update of
// the coefficients and of the inverse cross-product per observation, with the recursive
// residuals and the per-entry histories that stability checks read.
#pragma once

#include "base/rangeinfo.h"
#include "numerics/optimisers/extraction.h"

namespace zota {

// Entry-addressed output arrays over the range; any may be null. Entries that get no value
// are left as they were (the caller fills them with the missing value first).
struct RECURSIVEHISTORY {
  double* residuals = nullptr;        // start-up residuals, then the recursive residuals
  double** coefficients = nullptr;    // k arrays
  double** stdErrors = nullptr;       // k arrays
  double* sigma = nullptr;
  double* cusum = nullptr;
  double* cusumSquares = nullptr;
  double* degrees = nullptr;
  double* logLikelihood = nullptr;
};

struct RECURSIVEFIT {
  // Inputs.
  const EXTRACTFUNC* x = nullptr;  // k regressors; its sample function leaves entries out
  long k = 0;
  const double* y = nullptr;       // entry-addressed
  const RANGEINFO* range = nullptr;  // start, end, mask and spread
  const long* order = nullptr;     // entry of each position start..end; null: entry order
  long startup = 0;                // requested start-up size n0 (at least k)
  double discount = 1;             // lambda
  // Work and results, each of k (packed: k(k+1)/2) doubles, supplied by the caller.
  double* b = nullptr;
  double* P = nullptr;   // X'X, then its inverse, updated recursively
  double* xy = nullptr;
  double* row = nullptr;
  double* g = nullptr;
  double* f = nullptr;   // entry-addressed: the prediction variance of each recursive step
  // Results.
  long used = 0;          // observations that entered
  long startupUsed = 0;   // of them, in the start-up block
  double startupDF = 0;   // d0
  double rss = 0;         // S at the end
  double df = 0;          // d at the end
};

// Runs the fit, writing the histories asked for. Never fails: a singular start-up block is
// inverted generally (redundant columns get zero rows) and the recursion goes on from it.
void RecursiveFit(RECURSIVEFIT* fit, const RECURSIVEHISTORY& out);

}  // namespace zota
