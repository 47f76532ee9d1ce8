// Mixed estimation of a vector autoregression: each equation's least squares combined with
// a prior on its lag coefficients through dummy observations. The prior's standard
// deviations come from an overall tightness, the relative weight of each variable in each
// equation and a decay with the lag; the prior mean sits on the first own lag.
#pragma once

#include <cstdint>

#include "base/rangeinfo.h"
#include "estimators/var/var_least_squares.h"
#include "numerics/optimisers/extraction.h"

namespace zota {

enum VarLagDecay : int32_t { kDecayHarmonic = 1, kDecayGeometric = 2 };

// The prior of n equations on K = n L + D regressors laid out variable by variable, lag by
// lag, the deterministic terms last.
struct VARPRIOR {
  long n = 0, L = 0, K = 0;
  const int64_t* lags = nullptr;  // L lags
  const double* weights = nullptr;  // n x n, row i the weights f(i, j) of equation i
  const double* means = nullptr;    // n, the mean on each equation's first own lag
  double tightness = 0.2;
  double decay = 0.0;
  int32_t lagType = kDecayHarmonic;
};

// The (K + 1) x n dummy-observation values, column-major: column i holds 1/(tightness
// f(i, j) g(lag)) on the lags of variable j (0 where the product is 0), 0 on the
// deterministic terms, and mean_i / (tightness f(i, i)) in row K.
void VarPriorDummies(const VARPRIOR& p, double* dummies);

// The caller's arrays for the mixed fit, beside those of least squares (whose xxInverse
// receives X'X uninverted, the cross products of the common regressors).
struct VARMIXEDARRAYS {
  double* inverses;  // n packed K: each equation's (X'X + diag(p^2))^-1
  double* crossY;    // K x n: X'y of every equation
  double* scales;    // n: the univariate residual standard errors (with scaling)
  double* work;      // packed (K + 1): a univariate fit's bordered cross products
};

// Mixed estimates; with scale, the dummies are first multiplied by the standard errors of
// univariate autoregressions (each variable on its own lags and the deterministic terms),
// lags of variable j by s_j and the rest of column i by s_i. rank is the smallest rank of
// the equations' systems.
VARLSRESULT VarMixedEstimation(const EXTRACTFUNC& x, const VARPRIOR& p, const double* const* dependents,
                               const RANGEINFO& range, bool scale, double* dummies, const VARLSARRAYS& a,
                               const VARMIXEDARRAYS& m);

}  // namespace zota
