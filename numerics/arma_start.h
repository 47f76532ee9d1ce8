// Start values for the coefficients of an ARMA model from the autocovariances of the
// (differenced) series: the AR part by the extended Yule-Walker equations, the MA part by a
// Gauss-Seidel iteration on the autocovariances of the AR-filtered series, dropping the
// highest MA lag while the MA polynomial is not invertible.
#pragma once

#include "base/types.h"

namespace zota {

// AR lags (p, positive and increasing) and MA lags (q of them, likewise) with their
// coefficient arrays, which receive the start values; c[k] is the autocovariance at lag k
// (c[0] the variance) for k up to the largest AR lag plus the largest MA lag. An MA lag that
// was dropped gets coefficient 0. Returns TRUE, or FALSE (all coefficients 0) when the
// Yule-Walker system meets a zero pivot, the filtered variance is 0, or a lag is not
// positive and increasing.
long ARMAYuleSeidelZezorotes(const long* arLags, double* arCoeffs, long p, const long* maLags,
                             double* maCoeffs, long q, const double* c, long sweeps);

// The same for two lag-filter records (lags, weights and count as the filter kernels hold
// them).
template <class FilterRecord>
long ARMAYuleSeidelZezorotes(FilterRecord* ar, FilterRecord* ma, double* c, long sweeps) {
  return ARMAYuleSeidelZezorotes(ar->lags, ar->weights, long(ar->count), ma->lags, ma->weights,
                                 long(ma->count), c, sweeps);
}

}  // namespace zota
