// Start values for the coefficients of an ARMA model from the autocovariances of the
// (differenced) series: the AR part by the extended Yule-Walker equations, the MA part by a
// Gauss-Seidel iteration on the autocovariances of the AR-filtered series, dropping the
// highest MA lag while the MA polynomial is not invertible.
#pragma once

#include <cstdint>

#include "base/types.h"
#include "numerics/timeseries/filter_record.h"

namespace zota {

// AR lags (p, positive and increasing) and MA lags (q of them, likewise) with their
// coefficient arrays, which receive the start values; c[k] is the autocovariance at lag k
// (c[0] the variance) for k up to the largest AR lag plus the largest MA lag. An MA lag that
// was dropped gets coefficient 0. Returns TRUE, or FALSE (all coefficients 0) when the
// Yule-Walker system meets a zero pivot, the filtered variance is 0, or a lag is not
// positive and increasing.
long ARMAYuleSeidelZezorotes(const int64_t* arLags, double* arCoeffs, long p, const int64_t* maLags,
                             double* maCoeffs, long q, const double* c, long sweeps);

// The same on the AR and MA lag filters: their weights receive the start values; lags and
// counts are not changed.
long ARMAYuleSeidelZezorotes(FILTERRECORD* ar, FILTERRECORD* ma, double* c, long sweeps);

}  // namespace zota
