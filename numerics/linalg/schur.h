// The real Schur form A = Q S Q' of a square matrix through LAPACK, with the roots of
// modulus above a threshold moved to the leading positions.
#pragma once

namespace zota {

// a (n x n, by columns) is replaced by S (quasi-upper-triangular, 2 x 2 blocks for complex
// pairs), q receives the Schur vectors, wr and wi the eigenvalues in the order of S. The
// roots whose modulus exceeds `leading` come first; *nLeading receives their count (a root
// whose modulus compares with NaN is not leading). work: lwork >= max(1, 3n) doubles;
// bwork: n ints. Returns LAPACK's INFO: 0 success, 1..n the QR iteration failed, n + 1 or
// n + 2 the reordering failed; the outputs are then not a valid form.
int RealSchurSorted(long n, double* a, double* q, double* wr, double* wi, double leading,
                    long* nLeading, double* work, long lwork, int* bwork);

}  // namespace zota
