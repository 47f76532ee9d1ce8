// Cross-product kernels over a sample read through an extraction record: the packed X'X
// (weighted, spread-scaled, optionally centred and averaged), X'Z and X'y. They allocate
// nothing and accumulate packed triangles in place.
#pragma once

#include "base/rangeinfo.h"
#include "numerics/optimisers/extraction.h"

namespace zota {

// out: packed n(n+1)/2; mean: n or null. Returns the entries used. Centring over a range
// with no usable entry is error 510.
long ComputeXX(double* out, double* mean, const EXTRACTFUNC& x, long n, double* values,
               const RANGEINFO& range, CMOMSTYLE style);
// out: n x m, column h holding the n entries of Z value h. Returns the entries used.
long ComputeXZ(double* out, const EXTRACTFUNC& x, long n, double* xValues, const EXTRACTFUNC& z,
               long m, double* zValues, const RANGEINFO& range);
// out: n; y read at the data index. Returns the entries used.
long ComputeXY(double* out, const EXTRACTFUNC& x, long n, double* values, const RANGEINFO& range,
               const double* y);

}  // namespace zota
