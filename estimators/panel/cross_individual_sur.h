// Seemingly unrelated regressions across the blocks of a panel: every block of T consecutive
// entries is one equation, all equations share one coefficient vector, and the errors of
// different blocks at the same position within the block are correlated. Feasible GLS,
// re-estimating the covariance from the residuals. No interpreter state.
#pragma once

#include "base/rangeinfo.h"
#include "base/types.h"

namespace zota {

// Outcome of CrossSUR; the position of the singular pivot is in singularAt.
enum CROSSSURSTATUS : int32_t {
  kCrossSURDone = 0,
  kCrossSUREmpty = 1,           // no position of the blocks is left in the sample
  kCrossSURSingularSigma = 2,   // the residual covariance is singular
  kCrossSURSingularSystem = 3,  // the GLS normal equations are singular
  kCrossSURTooFewEntries = 4,   // fewer values in the window than coefficients
};

// A plain record; CrossSUR allocates its arrays in the temporary pool.
struct CROSSSUR {
  // Inputs.
  double** data = nullptr;   // k regressors (null: the constant), the dependent at k
  long k = 0;
  long blockLength = 0;      // T entries per block
  RANGEINFO* range = nullptr;  // its mask is made or thinned so that every block is alike
  long passes = 1;           // re-estimations of the covariance (0: one pass)
  double criterion = 1e-5;   // on the relative change of the coefficients

  // Results.
  long equations = 0;            // B blocks
  int64_t systemStart = 0, systemEnd = 0;  // positions read in the first block of the range
  long observations = 0;         // positions used, T*
  double* coeffs = nullptr;      // k
  double* inverse = nullptr;     // packed k: the GLS covariance of the coefficients
  double* sigma = nullptr;       // packed B residual covariance of the last pass
  double* residuals = nullptr;   // by entry over the range; missing out of the sample
  double logL = 0;               // missing when sigma is singular
  double logDet = 0;
  long rank = 0;
  long passesRun = 0;
  double change = 0;             // the last change of the coefficients
  LOGICAL converged = FALSE;
  long singularAt = 0;
};

// Trims the range to a window of positions common to every block, fits, and fills the
// results. Returns a CROSSSURSTATUS.
int32_t CrossSUR(CROSSSUR* sur);

}  // namespace zota
