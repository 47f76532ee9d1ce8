// Rank-k update C -= A*B. Columns of C are taken four at a time so each column of A that is
// loaded serves four accumulating columns; the inner loop over rows is contiguous and is
// vectorised for each instruction set in the clone list (dispatch at load time).
#include "numerics/gemm.h"

namespace zota::vec {

namespace {

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_ADDRESS__)
#define ZOTA_CLONES __attribute__((target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default")))
#else
#define ZOTA_CLONES
#endif

ZOTA_CLONES
void UpdateFour(long m, long k, const double* __restrict a, long lda, const double* b, long ldb,
                double* __restrict c0, double* __restrict c1, double* __restrict c2, double* __restrict c3) {
  for (long p = 0; p < k; ++p) {
    const double* ap = a + p * lda;
    const double b0 = b[p], b1 = b[p + ldb], b2 = b[p + 2 * ldb], b3 = b[p + 3 * ldb];
    for (long i = 0; i < m; ++i) {
      const double x = ap[i];
      c0[i] -= x * b0;
      c1[i] -= x * b1;
      c2[i] -= x * b2;
      c3[i] -= x * b3;
    }
  }
}

ZOTA_CLONES
void UpdateOne(long m, long k, const double* __restrict a, long lda, const double* b, double* __restrict c) {
  for (long p = 0; p < k; ++p) {
    const double* ap = a + p * lda;
    const double bp = b[p];
    for (long i = 0; i < m; ++i) c[i] -= ap[i] * bp;
  }
}

}  // namespace

void GemmMinus(long m, long n, long k, const double* a, long lda, const double* b, long ldb, double* c,
               long ldc) {
  if (m <= 0 || n <= 0 || k <= 0) return;
  // Row blocks keep the part of A in use within the first-level caches.
  constexpr long kRows = 256;
  for (long i0 = 0; i0 < m; i0 += kRows) {
    const long mb = m - i0 < kRows ? m - i0 : kRows;
    long j = 0;
    for (; j + 4 <= n; j += 4) {
      double* cj = c + i0 + j * ldc;
      UpdateFour(mb, k, a + i0, lda, b + j * ldb, ldb, cj, cj + ldc, cj + 2 * ldc, cj + 3 * ldc);
    }
    for (; j < n; ++j) UpdateOne(mb, k, a + i0, lda, b + j * ldb, c + i0 + j * ldc);
  }
}

}  // namespace zota::vec
