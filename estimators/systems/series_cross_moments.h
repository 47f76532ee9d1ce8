// The cross-moment matrix of a list of series over a sample: the average cross product, or
// the covariance about the means; both divide by the count of entries used. Residual
// covariances of systems and the comparisons of two lists start here.
#pragma once

#include "base/rangeinfo.h"

namespace zota {

// packed (n(n+1)/2, lower triangle by rows) receives the matrix of the n series (data[i]
// addressed by entry, null read as the constant 1) over the range's kept entries, read
// through its map. Spread and weights only narrow the sample: the products are
// unweighted. With means (n values, may be null) the products are about the means, which
// are returned there. Returns the count of entries; with none, every element is missing.
long VCVCompute(double* packed, double* const* data, long n, const RANGEINFO& range,
                double* means);

}  // namespace zota
