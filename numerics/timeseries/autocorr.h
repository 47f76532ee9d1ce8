// Sample autocorrelations of a series over a range by Yule-Walker and by Burg's method, the
// partial and inverse autocorrelations derived from them, and the Ljung-Box Q statistic.
// Outputs are indexed by lag 0..L.
#pragma once

#include "base/rangeinfo.h"
#include "base/types.h"

namespace zota {

// acf[0..L] (pacf and iacf may be null); n receives the number of observations. Missing and
// masked entries enter the lagged products as zero deviations. Without covariances acf[0]
// holds the variance and acf[1..L] the correlations; with them all are autocovariances.
// Returns the variance (divisor n), or 0 when it is 0 or there is no observation; acf is
// then (1, 0, ..., 0).
double YuleCorrelations(double* x, RANGEINFO& range, long L, LOGICAL demean, double* acf,
                        double* pacf, double* iacf, LOGICAL covariances, long* n);

// The same outputs from Burg's reflection coefficients; acf and pacf may be null as well.
// Warning 1407 for a series without variation. Returns the final scale, 0 on failure.
double BurgCorrelations(double* x, RANGEINFO& range, long L, LOGICAL demean, double* acf,
                        double* pacf, double* iacf, LOGICAL covariances, long* n);

// pacf[0..L] from the correlations acf[0..L] (Durbin-Levinson through a Cholesky factor).
void PartialAutocorrelations(double* acf, long L, double* pacf);

// iacf[0..L] from the correlations acf[0..L] through the AR(L) Yule-Walker fit.
void InverseAutocorrelations(double* acf, long L, double* iacf, LOGICAL covariances,
                             double variance);

// Ljung-Box Q over lags k1..k2 of acf (indexed by lag, which may be negative) for n
// observations, with m degrees of freedom removed; significance gets the chi-square upper
// tail. Both are NA when a lag reaches n in absolute value; the significance is NA when no
// degree of freedom is left.
double QStatistic(double* acf, long k1, long k2, long n, long m, double* significance);

}  // namespace zota
