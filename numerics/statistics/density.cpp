// Kernel density estimation (Silverman, "Density Estimation for Statistics and Data
// Analysis", 1986), the histogram density, Nadaraya-Watson regression and single-pass LOWESS
// (Cleveland, "Robust locally weighted regression and smoothing scatterplots", JASA 74,
// 1979, without the robustness iterations).
#include "numerics/statistics/density.h"

#include <algorithm>
#include <cmath>

#include "base/memory.h"
#include "numerics/statistics/moments.h"
#include "numerics/statistics/rank.h"

namespace zota {

namespace {

constexpr double kSqrt2Pi = 2.5066282746310007;

// The kernel shapes as accumulated (unnormalised); 0 for an unknown code.
inline double Kernel(short type, double u) {
  const double a = std::fabs(u);
  switch (type) {
    case kKernelEpanechnikov:
      return a < 1 ? 1 - u * u : 0;
    case kKernelTriangular:
      return a < 1 ? 1 - a : 0;
    case kKernelGaussian:
      return std::exp(-u * u / 2);
    case kKernelLogistic: {
      // e^u / (1 + e^u)^2 is even; written in -|u| so that it cannot overflow.
      const double e = std::exp(-a);
      return e / ((1 + e) * (1 + e));
    }
    case kKernelFlat:
      return a < 1 ? 0.5 : 0;
    case kKernelParzen:
      if (a < 0.5) return 4.0 / 3 - 8 * u * u * (1 - a);
      return a < 1 ? 8.0 / 3 * (1 - a) * (1 - a) * (1 - a) : 0;
    default:
      return 0;
  }
}

// Derivative term of the density with respect to the grid point, before normalising.
inline double KernelSlope(short type, double u, double k) {
  if (type == kKernelGaussian) return u * k;
  if (type == kKernelLogistic) return std::tanh(u / 2) * k;  // (2e^u/(e^u + 1) - 1) K(u)
  return 0;
}

// Normaliser per unit of total weight.
double DensityScale(short type, double h) {
  switch (type) {
    case kKernelEpanechnikov:
      return 4.0 / 3 * h;
    case kKernelGaussian:
      return h * kSqrt2Pi;
    default:
      return h;
  }
}

bool HasSlope(short type) { return type == kKernelGaussian || type == kKernelLogistic; }

// The observations (mask, entry map, missing values) gathered once for the grid loops.
long GatherObservations(double* x, RANGEINFO& range, const double* weights, double** value,
                        double** weight) {
  const long span = range.end >= range.start ? range.end - range.start + 1 : 0;
  *value = static_cast<double*>(EMemoryManager::AllocTemp(2 * span + 1, sizeof(double)));
  *weight = *value + span;
  long n = 0;
  ForEachObservation(x, range, [&](double v, double, long i) {
    (*value)[n] = v;
    (*weight)[n++] = weights ? weights[i] : 1.0;
  });
  return n;
}

}  // namespace

namespace {

// The sums of one grid point for kernel T, fixed at compile time so that the loop over the
// observations carries no dispatch and evaluates exp only for the shapes that need it.
template <short T>
void DensityAt(const double* value, const double* weight, long n, double g, double h, bool slope,
               double* sum, double* dsum) {
  double s = 0, d = 0;
  for (long j = 0; j < n; ++j) {
    const double u = (value[j] - g) / h;
    const double k = Kernel(T, u);
    s += weight[j] * k;
    if (slope) d += weight[j] * KernelSlope(T, u, k);
  }
  *sum = s, *dsum = d;
}

using DensityFn = void (*)(const double*, const double*, long, double, double, bool, double*,
                           double*);

DensityFn DensityFor(short type) {
  switch (type) {
    case kKernelEpanechnikov:
      return DensityAt<kKernelEpanechnikov>;
    case kKernelTriangular:
      return DensityAt<kKernelTriangular>;
    case kKernelGaussian:
      return DensityAt<kKernelGaussian>;
    case kKernelLogistic:
      return DensityAt<kKernelLogistic>;
    case kKernelFlat:
      return DensityAt<kKernelFlat>;
    case kKernelParzen:
      return DensityAt<kKernelParzen>;
    default:
      return nullptr;
  }
}

}  // namespace

void computeKernelDensity(double* x, RANGEINFO& range, double* grid, long nGrid, short type,
                          double h, double* density, double* derivative, double* weights) {
  if (nGrid < 1) return;
  double *value, *weight;
  const long n = GatherObservations(x, range, weights, &value, &weight);
  double total = 0;
  for (long j = 0; j < n; ++j) total += weight[j];
  const double scale = total * DensityScale(type, h);
  const bool slope = HasSlope(type) && derivative;
  // An unknown kernel code has no density.
  const DensityFn at = DensityFor(type);
  for (long g = 0; g < nGrid; ++g) {
    double sum = 0, dsum = 0;
    if (at) at(value, weight, n, grid[g], h, slope, &sum, &dsum);
    // No observation: 0/0, the missing value, as the density is undefined.
    density[g] = n > 0 && at ? sum / scale : missing;
    if (derivative) {
      if (!HasSlope(type))
        derivative[g] = 0;
      else
        derivative[g] = n > 0 ? dsum / (scale * h) : missing;
    }
  }
}

double computeEmpiricalDensity(double* x, RANGEINFO& range, double* grid, long nGrid, double* out,
                               double** edges, double* weights, LOGICAL counts,
                               LOGICAL gridAreEdges) {
  for (long b = 0; b < nGrid; ++b) out[b] = 0;
  *edges = nullptr;
  // Centres need two values to place the outer edges, and edges need two to make a bin.
  if (nGrid < 2) return 0;
  const long nEdges = gridAreEdges ? nGrid : nGrid + 1;
  double* e = static_cast<double*>(EMemoryManager::AllocTemp(nEdges, sizeof(double)));
  if (gridAreEdges) {
    for (long b = 0; b < nGrid; ++b) e[b] = grid[b];
  } else {
    e[0] = 1.5 * grid[0] - 0.5 * grid[1];
    for (long b = 1; b < nGrid; ++b) e[b] = (grid[b - 1] + grid[b]) / 2;
    e[nGrid] = 1.5 * grid[nGrid - 1] - 0.5 * grid[nGrid - 2];
  }
  *edges = e;
  const long bins = nEdges - 1;
  double total = 0;
  ForEachObservation(x, range, [&](double v, double, long i) {
    if (v < e[0]) return;
    if (bins > 1 && v >= e[bins]) return;  // a single bin counts everything above its edge
    long lo = 0, hi = bins;                // e[lo] <= v < e[hi]
    while (hi - lo > 1) {
      const long mid = (lo + hi) / 2;
      if (v >= e[mid])
        lo = mid;
      else
        hi = mid;
    }
    const double w = weights ? weights[i] : 1.0;
    out[lo] += w;
    total += w;
  });
  if (!counts)
    for (long b = 0; b < bins; ++b)
      out[b] = total != 0 ? out[b] / ((e[b + 1] - e[b]) * total) : missing;
  return total;
}

// The spread of the sample from its quartiles (or its 1% and 99% points when the quartiles
// coincide), scaled by n^(-1/3).
double KDBandwidth(double* x, RANGEINFO& range, double*** ranked, long* valid) {
  long inSample;
  *ranked = DataRank(x, range, TRUE, &inSample, valid);
  const long n = *valid;
  if (n <= 0) return 1.0;
  double** s = *ranked;
  const double q01 = SortedFractile(s, n, 0.01), q25 = SortedFractile(s, n, 0.25);
  const double q75 = SortedFractile(s, n, 0.75), q99 = SortedFractile(s, n, 0.99);
  double spread;
  if (q25 < q75)
    spread = (q75 - q25) / 2;
  else if (q01 < q99)
    spread = (q99 - q01) / 32;
  else
    return 1.0;
  return std::pow(static_cast<double>(n), -1.0 / 3) * spread;
}

void KernelRegress(double* y, double* x, RANGEINFO& range, double* fitted, double* grid, long nGrid,
                   short type, double h) {
  if (nGrid < 1) return;
  for (long g = 0; g < nGrid; ++g) {
    double num = 0, den = 0;
    // The caller masks out entries where x or y is missing; no entry map here.
    for (long t = range.start; t <= range.end; ++t) {
      if (!RangeKeeps(range, t)) continue;
      double k = Kernel(type, (x[t] - grid[g]) / h);
      if (range.weights) k *= range.weights[t];
      num += y[t] * k;
      den += k;
    }
    fitted[g] = den != 0 ? num / den : missing;
  }
}

void LowessRegress(double* y, double* x, RANGEINFO& range, double* fitted, double* grid, long nGrid,
                   double fraction) {
  long inSample, n;
  double** s = DataRank(x, range, TRUE, &inSample, &n);
  // A fraction above 1 (or not a number) would take the window past the ranked values.
  const long m = fraction >= 0 && fraction <= 1
                     ? static_cast<long>(std::floor(static_cast<double>(n) * fraction))
                     : 0;
  long lo = 0;
  for (long g = 0; g < nGrid; ++g) {
    const double at = grid[g];
    if (m < 1) {
      fitted[g] = missing;
      continue;
    }
    // The window only moves forward, so a sorted grid takes one sweep over the data.
    while (lo + m - 1 < n - 1 && at - *s[lo] > *s[lo + m] - at) ++lo;
    const double d = std::max(at - *s[lo], *s[lo + m - 1] - at);
    // Sums about the grid point: the same line as in raw sums, with less cancellation.
    double sw = 0, su = 0, sy = 0, suu = 0, suy = 0;
    for (long j = lo; j < lo + m; ++j) {
      const double u = *s[j] - at;
      double w = 1;
      if (d != 0) {
        const double r = std::fabs(u) / d;
        const double c = 1 - r * r * r;
        w = c * c * c;
      }
      const double yv = y[s[j] - x];
      sw += w, su += w * u, sy += w * yv, suu += w * u * u, suy += w * u * yv;
    }
    const double den = suu * sw - su * su;
    fitted[g] = den != 0 ? (suu * sy - suy * su) / den : missing;
  }
}

}  // namespace zota
