// The Hodrick-Prescott trend of a series over a range.
#pragma once

#include "base/rangeinfo.h"

namespace zota {

// out[t] receives the trend of y for every entry t of the range: the first smoothed state
// of the local linear trend model whose measurement-to-trend-shock variance ratio is
// lambda, started fully diffuse. Equivalently it minimises the sum over the observed
// entries of (y - trend)^2 plus lambda times the sum of the squared second differences of
// the trend over the whole range, so a missing value (or an entry the range's mask skips)
// gets an interpolated trend. A range of one or two entries has no second difference: the
// trend is the data. Otherwise, with fewer than two observations the trend is not
// determined and every entry of the range receives the missing value. Entries outside the
// range are not touched. Returns the number of observed entries.
int64_t FilterSeriesHP(const double* y, double* out, const RANGEINFO& range, double lambda);

}  // namespace zota
