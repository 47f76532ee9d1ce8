// Eigenvalues and eigenvectors of a real symmetric matrix in two calls: Householder
// reduction of the packed matrix to tridiagonal form, then the QL method with implicit
// shifts on the tridiagonal matrix, results sorted by decreasing eigenvalue.
#pragma once

#include "base/types.h"

namespace zota {

// Reduces the packed symmetric matrix a (order n, read only) to tridiagonal form. Leaves in
// z (n x n) the transformation row-major, in d the diagonal and in e the sub-diagonal
// (e[0] = 0, e[i] linking rows i-1 and i).
void HouseholderReduction(double* a, long n, double* z, double* d, double* e);

// Finishes the decomposition: z receives the eigenvectors as the columns of a column-major
// matrix, d the eigenvalues in decreasing order; e is used up. Returns 0, or the 1-based
// index of the eigenvalue whose iteration did not converge (nothing is sorted then).
long TridiagonalQLEigen(long n, double* z, double* d, double* e);

}  // namespace zota
