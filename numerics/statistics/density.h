// Kernel density (with its derivative for two kernels), the empirical density over bins,
// a default bandwidth, Nadaraya-Watson kernel regression and single-pass LOWESS.
#pragma once

#include "base/rangeinfo.h"
#include "base/types.h"

namespace zota {

// Kernel codes, in the order of the user interface list.
enum : short {
  kKernelEpanechnikov = 1,
  kKernelTriangular = 2,
  kKernelGaussian = 3,
  kKernelLogistic = 4,
  kKernelFlat = 5,
  kKernelParzen = 6,
};

void computeKernelDensity(double* x, RANGEINFO& range, double* grid, long nGrid, short type,
                          double h, double* density, double* derivative, double* weights);

// Histogram over bins built from the grid (centres, or edges when gridAreEdges is set);
// *edges receives the temporary edge array (null when the grid gives no bin). Returns the
// total weight counted.
double computeEmpiricalDensity(double* x, RANGEINFO& range, double* grid, long nGrid, double* out,
                               double** edges, double* weights, LOGICAL counts,
                               LOGICAL gridAreEdges);

double KDBandwidth(double* x, RANGEINFO& range, double*** ranked, long* valid);

void KernelRegress(double* y, double* x, RANGEINFO& range, double* fitted, double* grid, long nGrid,
                   short type, double h);

void LowessRegress(double* y, double* x, RANGEINFO& range, double* fitted, double* grid, long nGrid,
                   double fraction);

}  // namespace zota
