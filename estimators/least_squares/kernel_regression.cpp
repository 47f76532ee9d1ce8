// Nonparametric regression on a grid. The kernel sums and the LOWESS line are the density
// kernels' own; this file adds the summary of x, the grid and the nearest-neighbour mean.
#include "estimators/least_squares/kernel_regression.h"

#include <cmath>

#include "numerics/statistics/density.h"
#include "numerics/statistics/moments.h"
#include "numerics/statistics/rank.h"

namespace zota {

namespace {

// The window of w consecutive sorted values nearest each grid point; the window only moves
// right, so a sorted grid is one pass over the data.
void NearestNeighbourMean(const SMOOTHERFIT& f) {
  const long n = f.stats->n;
  double** s = f.stats->sorted;
  const double share = f.fraction;
  const long w = share > 0 && share <= 1 ? long(std::floor(share * double(n))) : 0;
  long a = 0;
  for (long g = 0; g < f.nGrid; ++g) {
    if (w < 1) {
      f.fitted[g] = missing;
      continue;
    }
    const double at = f.grid[g];
    while (a + w - 1 < n - 1 && at - *s[a] > *s[a + w] - at) ++a;
    double sum = 0;
    for (long j = a; j < a + w; ++j) sum += f.y[s[j] - f.x];
    f.fitted[g] = sum / double(w);
  }
}

}  // namespace

void SmootherStatistics(double* x, RANGEINFO& range, SMOOTHERSTATS* stats) {
  long inSample = 0;
  stats->sorted = DataRank(x, range, TRUE, &inSample, &stats->n);
  const long n = stats->n;
  if (n <= 0) {
    stats->min = stats->max = missing;
    stats->q01 = stats->q25 = stats->q75 = stats->q99 = missing;
    return;
  }
  stats->min = *stats->sorted[0];
  stats->max = *stats->sorted[n - 1];
  stats->q01 = SortedFractile(stats->sorted, n, 0.01);
  stats->q25 = SortedFractile(stats->sorted, n, 0.25);
  stats->q75 = SortedFractile(stats->sorted, n, 0.75);
  stats->q99 = SortedFractile(stats->sorted, n, 0.99);
}

double SmootherBandwidth(const SMOOTHERSTATS& s) {
  if (s.n <= 0) return 1;
  const double scale = std::pow(double(s.n), -0.2);
  if (s.q75 > s.q25) return 0.79 * (s.q75 - s.q25) * scale;
  if (s.q99 > s.q01) return 0.2 * (s.q99 - s.q01) * scale;
  return 1;
}

void SmootherGrid(double min, double max, long m, double* grid) {
  if (m == 1) {
    grid[0] = min;
    return;
  }
  const double step = (max - min) / double(m - 1);
  for (long j = 0; j < m; ++j) grid[j] = min + double(j) * step;
}

void SmootherFit(SMOOTHERFIT* f) {
  if (f->nGrid < 1) return;
  switch (f->method) {
    case kSmootherLowess: {
      double* grid = const_cast<double*>(f->grid);
      LowessRegress(f->y, f->x, *f->range, f->fitted, grid, f->nGrid, f->fraction);
      break;
    }
    case kSmootherNearest:
      NearestNeighbourMean(*f);
      break;
    default: {
      // The kernel sums read every observation at its own entry, whatever the entry map.
      RANGEINFO plain = *f->range;
      plain.map = nullptr;
      double* grid = const_cast<double*>(f->grid);
      KernelRegress(f->y, f->x, plain, f->fitted, grid, f->nGrid, f->kernel, f->bandwidth);
      break;
    }
  }
  // An input grid may hold gaps; they have no fit.
  for (long g = 0; g < f->nGrid; ++g)
    if (IsMissing(f->grid[g])) f->fitted[g] = missing;
}

}  // namespace zota
