// The LAPACK road for general inverses and determinants, with the Gauss-Jordan inverse
// for what the library would judge differently or costs more to call than to do.
#include "numerics/linalg/lu_inverse.h"

#include <cmath>
#include <cstring>

#include "base/memory.h"
#include "numerics/linalg/blas.h"
#include "numerics/linalg/gauss_jordan.h"

namespace zota {

namespace {

constexpr double kPivotFloor = 1e-11;  // the Gauss-Jordan inverse's floor

template <class T>
T* Temp(long count) {
  return static_cast<T*>(EMemoryManager::AllocTemp(uint64_t(count > 0 ? count : 1), sizeof(T)));
}

bool AllFinite(const double* a, long count) {
  for (long k = 0; k < count; ++k)
    if (!std::isfinite(a[k])) return false;
  return true;
}

bool UseLibrary(const double* a, long n) {
  return n >= blas::kFactorMinOrder && blas::Fits(n, n * n) && AllFinite(a, n * n);
}

// Gauss-Jordan on a copy, so that a failure leaves to as it was; to may be from itself.
long ByGaussJordan(const double* from, double* to, long n, double* det) {
  double* work = Temp<double>(n * n);
  std::memcpy(work, from, size_t(n * n) * sizeof(double));
  const long status = ginv(work, n, Temp<long>(n), Temp<double>(2 * n), det);
  if (status != 0 && det) *det = 0.0;
  if (status == 0 && to != nullptr) std::memcpy(to, work, size_t(n * n) * sizeof(double));
  return status;
}

// In tiles, so that neither side is walked a whole column apart at every step; four
// columns of the source at a time, so that each row of the target takes four neighbouring
// values per visit (three to four times faster at 500 and 2000 than one at a time).
void Transpose(const double* __restrict from, double* __restrict to, long n) {
  constexpr long kTile = 32;
  for (long j0 = 0; j0 < n; j0 += kTile) {
    const long j1 = j0 + kTile < n ? j0 + kTile : n;
    for (long i0 = 0; i0 < n; i0 += kTile) {
      const long i1 = i0 + kTile < n ? i0 + kTile : n;
      long j = j0;
      for (; j + 4 <= j1; j += 4) {
        const double* f0 = from + j * n;
        const double* f1 = f0 + n;
        const double* f2 = f1 + n;
        const double* f3 = f2 + n;
        for (long i = i0; i < i1; ++i) {
          double* t = to + j + i * n;
          t[0] = f0[i], t[1] = f1[i], t[2] = f2[i], t[3] = f3[i];
        }
      }
      for (; j < j1; ++j)
        for (long i = i0; i < i1; ++i) to[j + i * n] = from[i + j * n];
    }
  }
}

// Factors A' into t; the status and determinant as ginv gives them.
long FactorTranspose(const double* a, long n, double* t, int* ipiv, double* det) {
  Transpose(a, t, n);
  blas::Getrf(n, t, ipiv);  // an exact zero pivot is caught by the floor below
  double product = 1.0;
  for (long c = 0; c < n; ++c) {
    const double h = t[c + c * n];
    product *= h;
    if (std::fabs(h) < kPivotFloor) {
      if (det) *det = 0.0;
      return c + 1;
    }
  }
  for (long c = 0; c < n; ++c)
    if (ipiv[c] != c + 1) product = -product;
  if (det) *det = product;
  return 0;
}

}  // namespace

long InvertLUInto(const double* from, double* to, long n, double* det) {
  if (n < 1) {
    if (det) *det = 1.0;
    return 0;
  }
  TempScope scope;
  if (!UseLibrary(from, n)) return ByGaussJordan(from, to, n, det);
  double* t = Temp<double>(n * n);
  int* ipiv = Temp<int>(n);
  const long status = FactorTranspose(from, n, t, ipiv, det);
  if (status != 0) return status;
  blas::Getri(n, t, ipiv);  // (A')^-1 = (A^-1)'
  Transpose(t, to, n);
  return 0;
}

long InvertLU(double* a, long n, double* det) { return InvertLUInto(a, a, n, det); }

long DeterminantLU(const double* a, long n, double* det) {
  if (n < 1) {
    if (det) *det = 1.0;
    return 0;
  }
  TempScope scope;
  if (!UseLibrary(a, n)) return ByGaussJordan(a, nullptr, n, det);
  return FactorTranspose(a, n, Temp<double>(n * n), Temp<int>(n), det);
}

}  // namespace zota
