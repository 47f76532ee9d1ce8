// In-place inverses by Gauss-Jordan elimination with the pivot searched along the row:
// real with an optional determinant, complex, and a generalised inverse for singular
// matrices. Matrices are column-major n x n.
#pragma once

#include "base/types.h"

namespace zota {

// Inverts a in place. order: n longs of work; work: 2n doubles; det (may be null) receives
// the determinant. Returns 0, or the 1-based step whose pivot was below 1e-11 in magnitude
// (the array is then left part-way and the determinant includes that pivot).
long ginv(double* a, long n, long* order, double* work, double* det);

// As ginv, but a step whose pivot is below 1e-11 zeroes its row and column and the work
// goes on, giving a generalised inverse G (A G A = A when the dropped rows depend on the
// others). Returns the number of pivots dropped; the determinant is 0 when any was.
long ginvGeneralized(double* a, long n, long* order, double* work, double* det);

// Complex twin of ginv without the determinant; work: 2n values.
long CMatrixInv(COMPLEX* a, long n, long* order, COMPLEX* work);

}  // namespace zota
