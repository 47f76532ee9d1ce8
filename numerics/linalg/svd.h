// Singular value decomposition A = U diag(w) V^T of a real m x n matrix (column-major),
// singular values non-negative and in decreasing order with their vectors as columns.
#pragma once

#include "base/types.h"

namespace zota {

// a: on entry A (m x n); on return U (m x n). When m < n, a must have room for n x n values
// and returns the n x n U of A padded with zero rows. w: n values; V: n x n (V itself, not
// its transpose); work: n doubles.
void SVDecomp(double* a, long m, long n, double* w, double* V, double* work);

// The decomposition proper; requires m >= n. Nothing is done for n < 1.
void SVD(double* a, long m, long n, double* w, double* V, double* work);

}  // namespace zota
