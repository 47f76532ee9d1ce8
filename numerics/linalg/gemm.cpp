// Rank-k update C -= A*B. The core keeps a block of 8 rows by 6 columns of C in vector
// registers across the whole k loop, so each element of A and B is loaded once per block;
// the edges fall back to plain column updates. The block is written with the compiler's
// vector types, which each clone in the list maps to its own registers (two halves of
// AVX2, one AVX-512 register, four SSE2 pairs); the best clone is chosen at load time.
#include "numerics/linalg/gemm.h"

#include <cstring>

namespace zota::vec {

namespace {

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_ADDRESS__)
#define ZOTA_CLONES __attribute__((target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default")))
#else
#define ZOTA_CLONES
#endif

constexpr long kMr = 8;
constexpr long kNr = 6;

typedef double V8 __attribute__((vector_size(64), aligned(8)));

// Loads and stores through memcpy (no alignment assumed); vectors go by pointer, since a
// vector passed by value would change the calling convention between the clones.
inline void Load(V8* v, const double* p) { std::memcpy(v, p, sizeof *v); }
inline void Store(double* p, const V8* v) { std::memcpy(p, v, sizeof *v); }

ZOTA_CLONES
void Block(long k, const double* __restrict a, long lda, const double* __restrict b, long ldb,
           double* __restrict c, long ldc) {
  V8 c0, c1, c2, c3, c4, c5, x;
  Load(&c0, c);
  Load(&c1, c + ldc);
  Load(&c2, c + 2 * ldc);
  Load(&c3, c + 3 * ldc);
  Load(&c4, c + 4 * ldc);
  Load(&c5, c + 5 * ldc);
  const double* b1 = b + ldb;
  const double* b2 = b + 2 * ldb;
  const double* b3 = b + 3 * ldb;
  const double* b4 = b + 4 * ldb;
  const double* b5 = b + 5 * ldb;
  for (long p = 0; p < k; ++p) {
    Load(&x, a + p * lda);
    c0 -= x * b[p];
    c1 -= x * b1[p];
    c2 -= x * b2[p];
    c3 -= x * b3[p];
    c4 -= x * b4[p];
    c5 -= x * b5[p];
  }
  Store(c, &c0);
  Store(c + ldc, &c1);
  Store(c + 2 * ldc, &c2);
  Store(c + 3 * ldc, &c3);
  Store(c + 4 * ldc, &c4);
  Store(c + 5 * ldc, &c5);
}

ZOTA_CLONES
void Column(long m, long k, const double* __restrict a, long lda, const double* b, double* __restrict c) {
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
  const long mFull = m - m % kMr;
  long j = 0;
  for (; j + kNr <= n; j += kNr) {
    for (long i = 0; i < mFull; i += kMr) Block(k, a + i, lda, b + j * ldb, ldb, c + i + j * ldc, ldc);
    for (long jj = j; jj < j + kNr && mFull < m; ++jj)
      Column(m - mFull, k, a + mFull, lda, b + jj * ldb, c + mFull + jj * ldc);
  }
  for (; j < n; ++j) Column(m, k, a, lda, b + j * ldb, c + j * ldc);
}

}  // namespace zota::vec
