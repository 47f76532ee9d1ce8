// Nonparametric regression of y on one x evaluated on a grid: the summary of x that places
// the grid and sets the default bandwidth, the even grid, and the three smoothers
// (Nadaraya-Watson kernel regression, single-pass LOWESS, nearest-neighbour mean).
#pragma once

#include "base/rangeinfo.h"
#include "base/types.h"

namespace zota {

// The methods, in the order of the user's choice list.
enum : int {
  kSmootherKernel = 1,
  kSmootherLowess = 2,
  kSmootherNearest = 3,
};

// What the smoothers need to know of x over the sample: its in-sample valid values sorted
// (pointers into x, ties in entry order, read through the range's entry map), their count,
// the extremes and four quantiles (all missing when there is no value).
struct SMOOTHERSTATS {
  double** sorted = nullptr;
  long n = 0;
  double min = 0, max = 0;
  double q01 = 0, q25 = 0, q75 = 0, q99 = 0;
};

void SmootherStatistics(double* x, RANGEINFO& range, SMOOTHERSTATS* stats);

// The rule-of-thumb bandwidth: 0.79 IQR n^(-1/5), or 0.2 (P99 - P1) n^(-1/5) when the
// quartiles coincide, or 1 when both spreads are zero.
double SmootherBandwidth(const SMOOTHERSTATS& stats);

// m points evenly from min to max; a single point is min.
void SmootherGrid(double min, double max, long m, double* grid);

struct SMOOTHERFIT {
  double* y = nullptr;  // data-addressed, as x
  double* x = nullptr;
  RANGEINFO* range = nullptr;  // sample; weights enter the kernel sums only
  const SMOOTHERSTATS* stats = nullptr;
  const double* grid = nullptr;
  long nGrid = 0;
  int method = kSmootherKernel;
  short kernel = 1;        // kernel code of the kernel method
  double bandwidth = 1;    // kernel method
  double fraction = 0.5;   // share of the observations in a local window (LOWESS, nearest)
  double* fitted = nullptr;  // nGrid values; missing where the method has none
};

void SmootherFit(SMOOTHERFIT* fit);

}  // namespace zota
