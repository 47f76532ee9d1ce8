// Box-and-whisker plots: the quartiles of sorted values and the box's layout.
#pragma once

namespace zota {

// The q-quantile (0 <= q <= 1) of n > 0 values sorted ascending, interpolating between
// neighbouring order statistics at position q (n - 1); a position a hair from a whole
// number takes that order statistic.
double BoxQuartile(const double* const* sorted, long n, double q);

}  // namespace zota
