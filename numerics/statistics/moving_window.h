// Statistics of a moving window over a buffer of values: means and variances by running
// sums, and order statistics (extremes, median, interquartile range, fractiles) from a
// sorted copy of the window kept up to date as it moves. Only valid values count.
#pragma once

namespace zota {

// Outputs, each count values (null when not wanted); fractiles[k] for fractions[k].
struct MovingWindowOutputs {
  double* means = nullptr;
  double* variances = nullptr;
  double* minimums = nullptr;
  double* maximums = nullptr;
  double* medians = nullptr;
  double* iqranges = nullptr;
  double** fractiles = nullptr;
  const double* fractions = nullptr;
  long nFractions = 0;
};

// buffer holds count + lags + leads values; the window of output i is buffer[i] to
// buffer[i + lags + leads]. work holds lags + leads + 1 values. Too few valid values give
// the missing value; a fraction outside [0, 1] names no position and gives it too.
void MovingWindowStatistics(const double* buffer, long count, long lags, long leads,
                            MovingWindowOutputs& out, double* work);

// The fraction-quantile of h sorted values by the windows' rule (h > 0).
double WindowFractile(const double* sorted, long h, double fraction);

}  // namespace zota
