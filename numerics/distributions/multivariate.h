// Multivariate t and GED log densities. The covariance (or scale) matrix is packed
// symmetric, lower triangle by rows, and is destroyed: for n > 1 it ends holding the
// inverse of its Cholesky factor. NA when it is not positive definite.
#pragma once

namespace zota {

// x' S^-1 x and ln |S| of the packed S; false when S is not positive definite.
bool PackedQuadraticForm(double* sigma, const double* x, long n, double* q, double* logdet);

// nu > 0: sigma is the covariance matrix; nu < 0: sigma is the scale matrix and |nu| the
// degrees of freedom.
double LogMVTDensity(double* sigma, const double* x, long n, double nu);
// Shape c as in the univariate GED.
double LogMVGEDDensity(double* sigma, const double* x, long n, double c);

}  // namespace zota
