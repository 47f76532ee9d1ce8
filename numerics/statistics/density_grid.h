// The choices behind a density on a generated grid: the automatic bandwidth from the
// sample's quantiles, the histogram's bin layout, and evenly spaced grid points.
#pragma once

namespace zota {

// The quantiles a density needs of the sorted valid values (missing for none).
struct DensityQuantiles {
  long n = 0;
  double minimum, q01, q25, q75, q99, maximum;
};
// v: n values sorted ascending.
DensityQuantiles DensitySampleQuantiles(double* const* sorted, long n);

// 0.79 IQR n^-0.2; 0.2 (q99 - q01) n^-0.2 when the quartiles coincide; else 1.
double DensityBandwidth(const DensityQuantiles& q);

// The histogram's grid: from the base bin count (or the target maxGrid when positive) a
// few counts around it are fitted to even buckets and the best kept. Returns the number of
// points (buckets + 1) with the ends in first and last; 0 when no layout fits.
long HistogramGrid(const DensityQuantiles& q, long maxGrid, double* first, double* last);

// n points from first to last, evenly spaced (n >= 2).
void EvenGrid(double first, double last, long n, double* out);

}  // namespace zota
