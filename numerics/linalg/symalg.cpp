// Packed symmetric algebra. The factor is the Cholesky decomposition worked column by
// column with the row-packed layout, so every inner product runs over two contiguous rows;
// a pivot judged zero leaves a zero row and column, which makes the inverse formed from it
// a generalised inverse (the sweep form of Goodnight, 1979, on the factor). Large orders of
// full rank go to the machine's LAPACK, whose pivots are judged by the same rules afterwards;
// a matrix any rule finds deficient is worked here, where the deficiency is absorbed.
#include "numerics/linalg/symalg.h"

#include <algorithm>
#include <cmath>

#include "base/memory.h"
#include "numerics/linalg/blas.h"
#include "numerics/linalg/vector_ops.h"

namespace zota {

namespace {

inline long Row(long i) { return i * (i + 1) / 2; }

// Cholesky factor in place; firstZero receives the 1-based index of the first pivot judged
// zero. Returns false when a missing or infinite diagonal value ends the work (the array is
// then partly factored).
bool Factor(double* a, long n, bool strict, double* logdet, const double* ref, long* rank,
            long& firstZero) {
  if (logdet) *logdet = 0.0;
  for (long l = 0; l < n; ++l) {
    double* rowl = a + Row(l);
    const double e = rowl[l];
    if (IsMissing(e)) return false;
    const double floor = ref ? std::fabs(ref[Row(l) + l]) * precision : 0.0;
    bool zero = e <= 0.0 || (ref && floor >= std::fabs(e));
    double u = e;
    if (!zero && l > 0) {
      u = e - vec::Dot(rowl, rowl, l);
      const double mag = std::fabs(u);
      zero = u < 0.0 || 100.0 * std::fabs(e) * precision >= mag || (ref && floor >= mag) ||
             (strict && 1e8 * std::fabs(e) * precision >= mag);
    }
    double f = 0.0;
    if (zero) {
      if (firstZero == 0) firstZero = l + 1;
      --*rank;
      rowl[l] = 0.0;
    } else {
      const double root = std::sqrt(u);
      rowl[l] = root;
      f = 1.0 / root;
      if (logdet) *logdet += std::log(u);
    }
    for (long i = l + 1; i < n; ++i) {
      double* rowi = a + Row(i);
      rowi[l] = (rowi[l] - vec::Dot(rowl, rowi, l)) * f;
    }
  }
  return true;
}

// Inverts a lower-triangular packed array in place, row by row; a zero diagonal value
// gives a zero row.
void InvertFactor(double* a, long n) {
  for (long l = 0; l < n; ++l) {
    double* rowl = a + Row(l);
    const double d = rowl[l];
    const double inv = d == 0.0 ? 0.0 : 1.0 / d;
    rowl[l] = inv;
    for (long k = 0; k < l; ++k) rowl[k] *= inv;
    if (inv == 0.0) continue;
    for (long i = l + 1; i < n; ++i) {
      double* rowi = a + Row(i);
      vec::Axpy(-rowi[l], rowl, rowi, l);
      rowi[l] *= -inv;
    }
  }
}

// M^T M in place. Row i of the product needs rows i..n-1 of M and is written only when
// complete, so rows above stay final and the rows below are still M. The row is built in
// a stack buffer, a chunk of columns at a time, adding the rows of M in increasing order.
void ProductOfFactor(double* a, long n) {
  constexpr long kChunk = 256;
  double buf[kChunk];
  for (long i = 0; i < n; ++i) {
    double* rowi = a + Row(i);
    for (long j0 = 0; j0 <= i; j0 += kChunk) {
      const long w = std::min(kChunk, i + 1 - j0);
      std::fill(buf, buf + w, 0.0);
      for (long k = i; k < n; ++k) {
        const double* rowk = a + Row(k);
        vec::Axpy(rowk[i], rowk + j0, buf, w);
      }
      std::copy(buf, buf + w, rowi + j0);
    }
  }
}

// The pivot rules of Factor, applied to the diagonal value e and the pivot u of step l.
bool PivotJudgedZero(double e, double u, long l, bool strict, const double* ref) {
  const double floor = ref ? std::fabs(ref[Row(l) + l]) * precision : 0.0;
  if (e <= 0.0 || (ref && floor >= std::fabs(e))) return true;
  if (l == 0) return false;
  const double mag = std::fabs(u);
  return u < 0.0 || 100.0 * std::fabs(e) * precision >= mag || (ref && floor >= mag) ||
         (strict && 1e8 * std::fabs(e) * precision >= mag);
}

// The factoring jobs through LAPACK on the full upper triangle U = L' (packed row i is
// column i of U, so each row moves as one piece). FALSE, with a untouched, when a pivot
// fails LAPACK or any rule of Factor: the matrix is then worked by the code above.
bool LibraryJob(double* a, long n, int job, bool strict, double* logdet, const double* ref) {
  TempScope scope;
  double* full = static_cast<double*>(EMemoryManager::AllocTemp(uint64_t(n) * uint64_t(n), sizeof(double)));
  for (long i = 0; i < n; ++i) {
    if (IsMissing(a[Row(i) + i])) return false;
    std::copy(a + Row(i), a + Row(i) + i + 1, full + i * n);
  }
  if (blas::PotrfUpper(n, full) != 0) return false;
  double sum = 0.0;
  for (long l = 0; l < n; ++l) {
    const double d = full[l + l * n];
    if (PivotJudgedZero(a[Row(l) + l], d * d, l, strict, ref)) return false;
    sum += 2.0 * std::log(d);
  }
  if (job == SYMALG_INVERTEDFACTOR) blas::TrtriUpper(n, full);
  if (job == SYMALG_INVERSE || job == SYMALG_INVERSESTRICT) blas::PotriUpper(n, full);
  for (long i = 0; i < n; ++i) std::copy(full + i * n, full + i * n + i + 1, a + Row(i));
  if (logdet) *logdet = sum;
  return true;
}

bool FactorsFirst(int job) { return job == 0 || job == 1 || job == 2 || job == 4 || job == 5; }

void FillMissing(double* x, long count) { std::fill(x, x + count, missing); }

// The factor stops at the first missing or infinite diagonal value; the companions test
// for it first, since a half-factored array would give meaningless output.
bool DiagonalHasMissing(const double* a, long n) {
  for (long i = 0; i < n; ++i)
    if (IsMissing(a[Row(i) + i])) return true;
  return false;
}

}  // namespace

long symalg(double* a, long n, int job, double* logdet, double* ref, long* singularity) {
  if (n <= 0) {
    if (logdet) *logdet = missing;
    return 0;
  }
  if (job < SYMALG_FACTOR || job > SYMALG_PRODUCT) return 0;
  long firstZero = 0;
  if (singularity != nullptr) *singularity = 0;
  long rank = n;
  if (FactorsFirst(job)) {
    const bool strict = job == SYMALG_INVERSESTRICT || job == SYMALG_FACTORSTRICT;
    if (n >= blas::kFactorMinOrder && blas::Fits(n, n * n) && LibraryJob(a, n, job, strict, logdet, ref)) {
      return n;
    }
    const bool factored = Factor(a, n, strict, logdet, ref, &rank, firstZero);
    if (singularity != nullptr) *singularity = firstZero;
    if (!factored) return 0;
    if (job == SYMALG_FACTOR || job == SYMALG_FACTORSTRICT) return rank;
  }
  if (job != SYMALG_PRODUCT) {
    InvertFactor(a, n);
    if (job == SYMALG_INVERTEDFACTOR) return rank;
    if (job == SYMALG_INVERTFACTOR) return n;
  }
  ProductOfFactor(a, n);
  return job == SYMALG_PRODUCT ? n : rank;
}

long PSDDiagonalize(double* a, long n, double* out, double* ref, long* flags) {
  if (n <= 0) return 0;
  if (DiagonalHasMissing(a, n)) {
    FillMissing(out, n * n);
    std::fill(flags, flags + n, 0L);
    return 0;
  }
  symalg(a, n, SYMALG_FACTORSTRICT, nullptr, ref);
  long rank = 0;
  for (long i = 0; i < n; ++i) {
    double& diag = a[Row(i) + i];
    flags[i] = diag != 0.0 ? 1 : 0;
    rank += flags[i];
    if (!flags[i]) diag = 1.0;
  }
  symalg(a, n, SYMALG_INVERTFACTOR, nullptr, nullptr);
  std::fill(out, out + n * n, 0.0);
  long top = 0, bottom = n - 1;
  for (long i = 0; i < n; ++i) {
    const long r = flags[i] ? top++ : bottom--;
    const double* rowi = a + Row(i);
    for (long k = 0; k <= i; ++k) out[r + k * n] = rowi[k];
  }
  return rank;
}

void PSDFactor(double* a, long n, double* out, long* order, LOGICAL inPlace) {
  if (n <= 0) return;
  for (long i = 0; i < n; ++i) {
    if (order[i] < 1 || order[i] > n) {  // an ordering outside 1..n would read past A
      FillMissing(out, n * n);
      return;
    }
  }
  TempScope scope;
  double* work = static_cast<double*>(EMemoryManager::AllocTemp(uint64_t(Row(n)), sizeof(double)));
  for (long i = 0; i < n; ++i) {
    const long oi = order[i] - 1;
    for (long k = 0; k <= i; ++k) {
      const long ok = order[k] - 1;
      work[Row(i) + k] = oi >= ok ? a[Row(oi) + ok] : a[Row(ok) + oi];
    }
  }
  if (DiagonalHasMissing(work, n)) {
    FillMissing(out, n * n);
    return;
  }
  symalg(work, n, SYMALG_FACTOR, nullptr, nullptr);
  std::fill(out, out + n * n, 0.0);
  for (long i = 0; i < n; ++i) {
    const long r = inPlace ? order[i] - 1 : i;
    for (long k = 0; k <= i; ++k) {
      const long c = inPlace ? order[k] - 1 : k;
      out[r + c * n] = work[Row(i) + k];
    }
  }
}

}  // namespace zota
