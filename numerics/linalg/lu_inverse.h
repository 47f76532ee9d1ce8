// Inverse and determinant of a general square matrix on the machine's LAPACK, judged as the
// Gauss-Jordan inverse (gauss_jordan.h) judges it: the LU factors are those of the
// transpose, whose row interchanges are Gauss-Jordan's column exchanges with the pivot
// searched along the row, so the pivots, and the verdict of the 1e-11 floor on them, agree.
// Small orders and arrays holding non-finite values go to the Gauss-Jordan code itself.
#pragma once

namespace zota {

// Inverts a (n x n, column-major) in place; det (may be null) receives the determinant.
// Returns 0, or the 1-based step whose pivot was below 1e-11 in magnitude: a is then left
// as it was and the determinant is 0 (the product of the pivots up to that step, which
// ginv leaves, can be any size at all).
long InvertLU(double* a, long n, double* det);

// The inverse of from (n x n, column-major) into to, a different array, with the status and
// determinant of InvertLU and the same bits; from is not touched, nor is to on a failure.
// Spares a caller that wants the inverse elsewhere the copy it would invert in place.
long InvertLUInto(const double* from, double* to, long n, double* det);

// The determinant alone, as InvertLU gives it; a is not touched. Returns as InvertLU.
long DeterminantLU(const double* a, long n, double* det);

}  // namespace zota
