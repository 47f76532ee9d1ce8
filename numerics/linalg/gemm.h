// The one matrix product the blocked factorisations need: C -= A*B on column-major blocks
// with leading dimensions, the rank-k update at the heart of blocked LU. Built for the
// widest vector unit the processor offers, chosen when the program loads.
#pragma once

namespace zota::vec {

// C (m x n, ldc) -= A (m x k, lda) * B (k x n, ldb).
void GemmMinus(long m, long n, long k, const double* a, long lda, const double* b, long ldb, double* c,
               long ldc);

}  // namespace zota::vec
