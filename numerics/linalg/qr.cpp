// QR through LAPACK's unblocked Householder routines (dgeqr2 for the factor, dorg2r for the
// orthonormal columns), and the Blanchard-Quah factor (Blanchard and Quah, AER 79, 1989):
// the Cholesky factor of S^-1 Sigma S^-T mapped back by S.
#include "numerics/linalg/qr.h"

#include <algorithm>
#include <climits>

#include "base/memory.h"
#include "numerics/linalg/blas_threads.h"
#include "numerics/linalg/gauss_jordan.h"
#include "numerics/linalg/symalg.h"

namespace zota {

void QRDecomp(double* A, long m, long n, double* Q, double* R, double* tau, double* work) {
  if (n < 1 || m < 1) return;
  // LAPACK stops the program on an argument it rejects, so such shapes never reach it.
  if (m < n || m > INT_MAX || n > INT_MAX || m * n > INT_MAX) {
    std::fill(Q, Q + m * n, missing);
    std::fill(R, R + m * n, missing);
    return;
  }
  const blas::Functions& library = blas::PrepareCall(2.0 * double(m) * double(n) * double(n));
  const int im = int(m), in = int(n);
  int info = 0;
  std::copy(A, A + m * n, R);
  library.dgeqr2_(&im, &in, R, &im, tau, work, &info);
  std::copy(R, R + m * n, Q);
  library.dorg2r_(&im, &in, &in, Q, &im, tau, work, &info);
  for (long j = 0; j < n; ++j) std::fill(R + j * m + j + 1, R + (j + 1) * m, 0.0);
}

namespace {

// P = S^-1 Sigma S^-T in packed form: row l of P from t = Sigma (row l of S^-1)^T, Sigma
// read symmetrically from its packed lower triangle. t: n doubles.
void RotatedCovariance(const double* sigma, const double* sinv, long n, double* p, double* t) {
  auto sig = [sigma](long i, long j) { return i >= j ? sigma[i * (i + 1) / 2 + j] : sigma[j * (j + 1) / 2 + i]; };
  for (long l = 0; l < n; ++l) {
    for (long k = 0; k < n; ++k) {
      double s = 0.0;
      for (long j = 0; j < n; ++j) s += sig(k, j) * sinv[l + j * n];
      t[k] = s;
    }
    for (long o = 0; o <= l; ++o) {
      double s = 0.0;
      for (long k = 0; k < n; ++k) s += sinv[o + k * n] * t[k];
      p[l * (l + 1) / 2 + o] = s;
    }
  }
}

}  // namespace

long BQFactor(double* sigma, double* S, double* F, long n) {
  if (n < 1) return 0;
  TempScope scope;
  double* work = static_cast<double*>(EMemoryManager::AllocTemp(uint64_t(2 * n), sizeof(double)));
  double* sinv = static_cast<double*>(EMemoryManager::AllocTemp(uint64_t(n * n), sizeof(double)));
  double* p = static_cast<double*>(EMemoryManager::AllocTemp(uint64_t(n * (n + 1) / 2), sizeof(double)));
  long* order = static_cast<long*>(EMemoryManager::AllocTemp(uint64_t(n), sizeof(long)));
  std::copy(S, S + n * n, sinv);
  const long status = ginv(sinv, n, order, work, nullptr);
  if (status != 0) {
    std::fill(F, F + n * n, missing);
    return status;
  }
  RotatedCovariance(sigma, sinv, n, p, work);
  for (long i = 0; i < n; ++i) {
    if (IsMissing(p[i * (i + 1) / 2 + i])) {
      std::fill(F, F + n * n, missing);
      return 0;
    }
  }
  symalg(p, n, SYMALG_FACTOR, nullptr, nullptr);
  double* lower = sinv;  // S^-1 is no longer needed
  std::fill(lower, lower + n * n, 0.0);
  for (long i = 0; i < n; ++i)
    for (long k = 0; k <= i; ++k) lower[i + k * n] = p[i * (i + 1) / 2 + k];
  for (long j = 0; j < n; ++j)
    for (long i = 0; i < n; ++i) {
      double s = 0.0;
      for (long k = j; k < n; ++k) s += S[i + k * n] * lower[k + j * n];
      F[i + j * n] = s;
    }
  return 0;
}

}  // namespace zota
