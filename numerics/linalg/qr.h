// Thin QR decomposition of a tall matrix through LAPACK, and the Blanchard-Quah factor of a
// covariance matrix built on the packed symmetric and Gauss-Jordan kernels.
#pragma once

#include "base/types.h"

namespace zota {

// A (m x n, m >= n, read) = Q (m x n, orthonormal columns) R; R is an m x n array with the
// n x n upper triangle and zeros below. tau and work: n doubles each. Q may be A's array.
// A shape LAPACK cannot take (m < n, or sizes beyond its integers) gives NA in Q and R.
void QRDecomp(double* A, long m, long n, double* Q, double* R, double* tau, double* work);

// F (n x n) with F F^T = Sigma (packed) and S^-1 F lower triangular, S being n x n. Returns
// 0, or the failing step of the inversion of S when S is singular (F is then NA).
long BQFactor(double* sigma, double* S, double* F, long n);

}  // namespace zota
