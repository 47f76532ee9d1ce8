// Lag filters over a sample: flat and Henderson moving averages, plain and end-adjusted
// filtering, fractional differencing and removal of fixed seasonal components.
#pragma once

#include <cstdint>

#include "base/dateinfo.h"
#include "base/rangeinfo.h"
#include "base/types.h"
#include "numerics/timeseries/filter_record.h"

namespace zota {

// Work record of the adjusted filter. The caller owns it and sets method and parameter;
// the routine fills the rest with arrays in temporary storage at the caller's level.
struct FILTERADJWORK {
  int64_t* lags = nullptr;  // the terms available at the current entry
  double* weights = nullptr;
  int64_t count = 0;
  int64_t maxLag = 0;  // copied from the filter
  int64_t minLag = 0;
  double* matrix = nullptr;  // system of method 4, order count + 1, column-major
  double* scale = nullptr;   // LU scale and pivot vectors
  long* pivot = nullptr;
  int32_t method = 1;      // 1 as they are, 2 nearest share, 3 rescaled, 4 least squares
  double parameter = 3.5;  // the tuning value c of method 4
};

// Centred product of flat averages of widths w1 and w2 (w2 below 2 means 1); an even width
// becomes a centred 2 x w average unless both are even.
void FilterSetFlat(short w1, short w2, FILTERRECORD* f);

// The n-term Henderson trend filter (n odd, at least 5).
void FilterSetHenderson(short n, FILTERRECORD* f);

// y[t] = sum of weight_j x[t - lag_j] over start..end; missing when a term is missing, the
// entry is masked out, or (panel calendar) a term crosses to another individual. The caller's
// range must keep every lagged entry inside x's storage.
void FilterSeries(double* x, double* y, RANGEINFO& range, FILTERRECORD* f, DATEINFO* calendar);

// As FilterSeries, but terms outside the range or missing are dropped and the weights of
// the others adjusted by work->method.
void FilterSeriesAdjusted(double* x, double* y, RANGEINFO& range, FILTERRECORD* f,
                          DATEINFO* calendar, FILTERADJWORK* work);

// y = (1 - L)^d x over the range, through the finite Fourier transform; masked-out entries
// and the padding contribute fill.
void FilterSeriesFD(double* x, double* y, RANGEINFO& range, double d, double fill);

// y = x less its fixed seasonal means of period s (and less a fitted linear trend).
void FilterSeriesComponents(double* x, double* y, RANGEINFO& range, long s, LOGICAL trend);

}  // namespace zota
