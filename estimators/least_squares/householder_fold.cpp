// Folding a block of rows into the triangle. The plain fold takes each column's reflection in
// turn: one pass over the block for the column's norm, then for every later column one pass
// for its inner product and one for its update, each inner product a chain of dependent
// additions. The double kernel does the same arithmetic in the same order but fuses the
// passes: one sweep applies column j's reflection to every later column and sums column
// j + 1 against each, four columns at a time with four-lane partial sums in registers. With
// AVX2 it took about half the plain fold's time on 10^6 x 11; built for plain SSE2 the same
// kernel measured no faster than the plain fold, so without AVX2 the plain fold stays.
#include "estimators/least_squares/householder_fold.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "numerics/linalg/vector_ops.h"

namespace zota {

namespace {

// The reflection that zeroes a column of squared norm sigma below the diagonal element
// alpha: the new diagonal element, the reflection vector's first element and its v'v. Both
// folds take it from here, so they agree to the bit.
template <typename T>
struct Reflection {
  T beta, v0, vv;
};
template <typename T>
[[gnu::always_inline]] inline Reflection<T> ReflectionOf(T alpha, T sigma) {
  const T norm = std::sqrt(alpha * alpha + sigma);
  const T beta = alpha >= 0 ? -norm : norm;
  const T v0 = alpha - beta;
  return {beta, v0, v0 * v0 + sigma};
}

template <typename T>
void PlainFold(T* r, T* block, long m, long p) {
  for (long j = 0; j < p; ++j) {
    T* cj = block + j * kFoldBlockRows;
    const T sigma = vec::Dot(cj, cj, m);
    if (sigma == 0) continue;
    const auto [beta, v0, vv] = ReflectionOf(r[j * p + j], sigma);
    r[j * p + j] = beta;
    for (long l = j + 1; l < p; ++l) {
      T* cl = block + l * kFoldBlockRows;
      const T d = v0 * r[j * p + l] + vec::Dot(cj, cl, m);
      const T f = 2 * d / vv;
      r[j * p + l] -= f * v0;
      for (long i = 0; i < m; ++i) cl[i] -= f * cj[i];
    }
  }
}

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define ZOTA_FOLD_AVX2 1

// The vector type's argument passing changed once between compiler versions; these helpers
// are always inlined, so no call passes one.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

// Four doubles: lane q holds the partial sum of the rows equal to q modulo 4.
typedef double Lanes __attribute__((vector_size(32)));

// The wider fused kernel keeps more columns in registers than there are here.
constexpr long kMaxFastColumns = 128;

[[gnu::always_inline]] inline Lanes Load(const double* a) {
  Lanes v;
  std::memcpy(&v, a, sizeof v);
  return v;
}

[[gnu::always_inline]] inline void Store(double* a, Lanes v) { std::memcpy(a, &v, sizeof v); }

// One sweep over the rows for the NC columns from first: when Update, column -= f * column j
// (step j's reflection); then dots[l] = column j + 1 . column l, with the new values. First:
// column j + 1 is the first of the NC.
template <int NC, bool Update, bool First>
[[gnu::always_inline]] inline void Sweep(double* block, long m, long j, long first,
                                         const double* f, double* dots) {
  const double* cj = block + j * kFoldBlockRows;
  const double* next = block + (j + 1) * kFoldBlockRows;
  double* c[NC];
  Lanes factor[NC], sum[NC];
  for (int q = 0; q < NC; ++q) {
    c[q] = block + (first + q) * kFoldBlockRows;
    factor[q] = Lanes{} + (Update ? f[first + q] : 0.0);
    sum[q] = Lanes{};
  }
  const long m4 = m & ~3L;
  for (long i = 0; i < m4; i += 4) {
    const Lanes a = Update ? Load(cj + i) : Lanes{};
    Lanes partner = First ? Lanes{} : Load(next + i);
    for (int q = 0; q < NC; ++q) {
      Lanes v = Load(c[q] + i);
      if (Update) {
        v = v - factor[q] * a;
        Store(c[q] + i, v);
      }
      if (First && q == 0) partner = v;
      sum[q] += partner * v;
    }
  }
  for (long i = m4; i < m; ++i) {
    double partner = First ? 0.0 : next[i];
    for (int q = 0; q < NC; ++q) {
      if (Update) c[q][i] -= f[first + q] * cj[i];
      if (First && q == 0) partner = c[q][i];
      sum[q][0] += partner * c[q][i];
    }
  }
  for (int q = 0; q < NC; ++q) dots[first + q] = (sum[q][0] + sum[q][1]) + (sum[q][2] + sum[q][3]);
}

template <bool Update, bool First>
[[gnu::always_inline]] inline void SweepChunk(double* block, long m, long j, long first, long nc,
                                              const double* f, double* dots) {
  switch (nc) {
    case 1:
      return Sweep<1, Update, First>(block, m, j, first, f, dots);
    case 2:
      return Sweep<2, Update, First>(block, m, j, first, f, dots);
    case 3:
      return Sweep<3, Update, First>(block, m, j, first, f, dots);
    default:
      return Sweep<4, Update, First>(block, m, j, first, f, dots);
  }
}

// Step j's reflection (when update) over columns j + 1 .. p - 1 and column j + 1's inner
// products with them; j = -1 gives column 0's alone.
[[gnu::always_inline]] inline void SweepColumns(double* block, long m, long p, long j, bool update,
                                                const double* f, double* dots) {
  for (long first = j + 1; first < p; first += 4) {
    const long nc = std::min(4L, p - first);
    if (update) {
      if (first == j + 1) {
        SweepChunk<true, true>(block, m, j, first, nc, f, dots);
      } else {
        SweepChunk<true, false>(block, m, j, first, nc, f, dots);
      }
    } else if (first == j + 1) {
      SweepChunk<false, true>(block, m, j, first, nc, f, dots);
    } else {
      SweepChunk<false, false>(block, m, j, first, nc, f, dots);
    }
  }
}

// PlainFold<double> with the passes fused; the scalar steps are the same expressions.
__attribute__((target("avx2"))) void FusedFold(double* r, double* block, long m, long p) {
  double dots[kMaxFastColumns];
  double f[kMaxFastColumns] = {};  // read only after step j has set its entries
  SweepColumns(block, m, p, -1, false, f, dots);
  for (long j = 0; j < p; ++j) {
    const double sigma = dots[j];
    const bool update = sigma != 0;
    if (update) {
      const auto [beta, v0, vv] = ReflectionOf(r[j * p + j], sigma);
      r[j * p + j] = beta;
      for (long l = j + 1; l < p; ++l) {
        const double d = v0 * r[j * p + l] + dots[l];
        f[l] = 2 * d / vv;
        r[j * p + l] -= f[l] * v0;
      }
    }
    SweepColumns(block, m, p, j, update, f, dots);
  }
}

#pragma GCC diagnostic pop
#endif

}  // namespace

void FoldBlock(double* r, double* block, long m, long p) {
#ifdef ZOTA_FOLD_AVX2
  // No fused multiply-add is enabled with AVX2 here, so the kernel's bits are the plain fold's.
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2 && p <= kMaxFastColumns) {
    FusedFold(r, block, m, p);
    return;
  }
#endif
  PlainFold(r, block, m, p);
}

void FoldBlock(long double* r, long double* block, long m, long p) { PlainFold(r, block, m, p); }

}  // namespace zota
