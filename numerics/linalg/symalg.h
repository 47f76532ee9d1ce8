// Packed symmetric algebra: the Cholesky factor, its inverse, the (generalised) inverse and
// the log determinant of a symmetric positive semi-definite matrix held as its lower
// triangle by rows (element (i, j), j <= i, at i(i+1)/2 + j). Rank deficiency is absorbed:
// a pivot judged zero becomes a zero row and column, and the caller learns of it from the
// rank returned and from the index of the first zero pivot.
#pragma once

#include "base/types.h"

namespace zota {

// Job codes of symalg; passed as a plain integer.
enum SYMALGJOB : int {
  SYMALG_FACTOR = 0,           // A -> L
  SYMALG_INVERTEDFACTOR = 1,   // A -> M = L^-1
  SYMALG_INVERSE = 2,          // A -> M^T M (the inverse at full rank)
  SYMALG_INVERTFACTOR = 3,     // a given L -> M
  SYMALG_INVERSESTRICT = 4,    // as 2, strict pivot tolerance
  SYMALG_FACTORSTRICT = 5,     // as 0, strict pivot tolerance
  SYMALG_PRODUCT = 6,          // a given M -> M^T M
};

// Works on the packed array in place as the job says. logdet (may be null) receives the log
// determinant when the job factors; ref (may be null) is a packed matrix of the same order
// whose diagonal gives an absolute floor for the pivots. Returns the rank (jobs 0, 1, 2, 4,
// 5), n (jobs 3, 6), or 0 for n = 0 or a missing or infinite diagonal value. singularity
// (may be null) receives the 1-based index of the first pivot judged zero, 0 when none; it
// is left alone for n = 0 or an unknown job.
long symalg(double* a, long n, int job, double* logdet, double* ref, long* singularity = nullptr);

// Builds in `out` (n x n, column-major) a matrix with out*A*out^T = diag(1, .., 1, 0, .., 0);
// a is destroyed; flags[i] is 1 for each pivot kept and 0 for each judged zero. Returns the
// rank.
long PSDDiagonalize(double* a, long n, double* out, double* ref, long* flags);

// Cholesky factor of packed A (unchanged) in the 1-based ordering `order`, into the full
// n x n `out`. inPlace TRUE writes it back in the positions of the input (out*out^T = A);
// FALSE leaves the factor of the permuted matrix in its own ordering.
void PSDFactor(double* a, long n, double* out, long* order, LOGICAL inPlace);

}  // namespace zota
