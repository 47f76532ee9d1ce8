// Quantile (and least absolute deviations) regression by an exchange algorithm on a dense
// tableau: an exact fit through n observations, then one observation leaving and one
// entering the basis per iteration, the entering one chosen by a weighted-median line search.
#pragma once

#include "numerics/optimisers/optimiser_record.h"

namespace zota {

// data: n + 1 rows of m observations (n regressors, then the dependent variable). Minimises
// the sum of rho_tau(y - x'b) and returns it (half the absolute deviations at tau 0.5).
// *tableau receives the (n + 1) x (m + n) tableau (temporary storage): coefficients are the
// negated row n, columns m .. m+n-1; residuals row n, columns 0 .. m-1. info: iterLimit read;
// iterations, status (1 converged, 0 stopped) and critValue written.
double BSL1(const double* data, long m, long n, double** tableau, double tau, NONLININFO* info);

}  // namespace zota
