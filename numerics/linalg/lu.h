// Dense solvers for general square systems: Crout LU decomposition with scaled partial
// pivoting and its solver for A x = b or A^T x = b, and plain Gaussian elimination for
// small well-conditioned systems. Matrices are column-major n x n.
#pragma once

#include "base/types.h"

namespace zota {

// Replaces a by the L (unit lower) and U factors of the row-permuted matrix: row i of L*U
// is row perm[i] of the input. scale receives the reciprocal row norms, parity +1 or -1.
// Returns 1 when every pivot was judged non-zero, 0 otherwise (the factors are complete
// either way; the solver gives 0 for the affected components).
short ludecomp(double* a, long n, long* perm, double* scale, short* parity);

// Solves with the factors of ludecomp; b is replaced by the solution. work: n doubles.
// transpose FALSE solves A x = b, TRUE solves A^T x = b.
void lusolver(double* lu, double* b, long n, long* perm, double* work, LOGICAL transpose);

// Gaussian elimination without pivoting; a and b are destroyed, x receives the solution.
// A zero pivot is the caller's responsibility.
void GaussSolver(double* a, double* b, double* x, long n);

// As GaussSolver, but stops at a pivot that is zero or not finite and returns its 1-based
// step (0 on success); x is then not written.
long GaussSolverChecked(double* a, double* b, double* x, long n);

}  // namespace zota
