// The machine's BLAS and LAPACK (OpenBLAS on Debian) behind a few column-major wrappers,
// the sizes from which a call pays for itself, and the number of threads they may use.
// With a fixed thread count a call gives the same bits from run to run.
#pragma once

#include <cstdint>

namespace zota::blas {

// Below this many multiply-adds a product stays in the caller's own loops: the call and
// the library's packing cost more than the arithmetic.
constexpr int64_t kProductMinWork = 32 * 32 * 32;
// Factorisations of an order below this stay in the caller's own code.
constexpr long kFactorMinOrder = 32;

// TRUE when every dimension fits the library's 32-bit integers.
bool Fits(int64_t m, int64_t n = 0, int64_t k = 0);

// The thread count the user fixed, by ZOTA_THREADS=n in the environment or ENVIRONMENT
// THREADS=n, at most the cores; 0 when neither did. A fixed count is used by every call, large or small, and
// every parallel part of the system takes it as its own (the text scanner as well): with it
// a program gives the same bits from run to run.
int FixedThreads();
// The threads a job large enough for all of them may use: the fixed count, else the cores
// others leave idle, now and over the last minute (at least one; a machine busier than its
// cores gets one).
int Threads();
// Fixes the thread count, at most the cores (the library is told at its next call); 0 or
// less returns to the count chosen per call. Under a limit on the address space a call
// takes only the threads whose memory fits in it.
void SetThreads(int count);
// The threads a call of this many multiply-adds takes: the fixed count, else as many as the
// work pays for, never more than the idle cores, so that the default is never slower than
// one thread (waking threads costs more than a small call, and threads on busy cores wait
// for each other at every step).
int ThreadsFor(double work);

// C (m x n, ldc) = op(A) op(B), op(X) = X or X' as the flag says; C is not read.
void Gemm(bool transA, bool transB, int64_t m, int64_t n, int64_t k, const double* a, int64_t lda,
          const double* b, int64_t ldb, double* c, int64_t ldc);
// y (m or n values) = op(A) x for A m x n (lda); y is not read.
void Gemv(bool transA, int64_t m, int64_t n, const double* a, int64_t lda, const double* x, double* y);
// The lower triangle of C (n x n, ldc) = A A' (A n x k) or A' A (transA, A k x n).
void SyrkLower(bool transA, int64_t n, int64_t k, const double* a, int64_t lda, double* c, int64_t ldc);

// LU factors of the n x n A with row interchanges (ipiv 1-based, n ints); info as LAPACK
// gives it (> 0: an exact zero pivot, the factors still complete).
int Getrf(int64_t n, double* a, int* ipiv);
// Inverse from the factors of Getrf, in place; 0 on success.
int Getri(int64_t n, double* a, const int* ipiv);
// Cholesky A = U'U of the upper triangle of the n x n A, in place; > 0: the order of the
// first minor not positive definite.
int PotrfUpper(int64_t n, double* a);
// The upper triangle of A^-1 from U, in place.
int PotriUpper(int64_t n, double* a);
// U^-1 of an upper triangular U, in place.
int TrtriUpper(int64_t n, double* a);

}  // namespace zota::blas
