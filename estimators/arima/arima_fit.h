// Fitting an ARIMA model record: the optimiser block wired to the record's residual,
// objective, derivative and gradient callbacks, the methods run through the optimiser front
// end (and the initial guess from the autocovariances), and the final pass that leaves the
// residuals, the likelihood and the coefficient covariance.
#pragma once

#include <cstdint>

#include "estimators/arima/arima_model.h"
#include "numerics/optimisers/front_end.h"

namespace zota {

// The initial guess from the autocovariances, beside the front end's stage codes.
constexpr int32_t kBJInitialGuess = 100;

struct BJFIT {
  NONLININFO nl;
  double* resid = nullptr;         // by entry, the optimiser's residual series
  double** derivatives = nullptr;  // one per coefficient, by entry
  double* xxinv = nullptr;         // packed (J'J)^-1 of the residual derivatives
  double** columns = nullptr;      // J's columns (RegARIMA: the filtered regressors first)
  long rank = 0;
  bool haveCovariance = false;
  // xxinv is the inverse of the likelihood's Hessian itself (BFGS under exact ML), not a
  // matrix the residual variance scales; its unidentified coefficients are NA.
  bool likelihoodCovariance = false;
  double rss = missing;  // sum of squares of the final residuals
};

// Wires the optimiser block for the record's range and coefficients (start: nCoeffs values).
void BJOptimiserSetup(BJINFO& bj, BJFIT& fit, const NONLINSETTINGS& settings, const double* start);

// Runs one method from the block's current point: a front-end stage, or kBJInitialGuess.
void BJRunMethod(BJINFO& bj, BJFIT& fit, int32_t method, int64_t limit, double temperature);

// The final residuals (standardised innovations in the series' units under exact ML), the
// likelihood and, when wanted, the covariance: from the residual derivatives at the point
// after Gauss-Newton, from the central-difference Hessian of the objective after BFGS.
void BJFinish(BJINFO& bj, BJFIT& fit, bool wantCovariance);

}  // namespace zota
