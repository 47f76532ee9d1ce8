// Helpers for the dense-algebra tests: the LAPACK routines used as an outside reference,
// seeded random matrices and norms for relative comparisons.
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <random>
#include <vector>

extern "C" {
// Fortran LAPACK entry points (LP64); trailing lengths are the hidden character lengths.
void dpotrf_(const char* uplo, const int* n, double* a, const int* lda, int* info, size_t);
void dsyev_(const char* jobz, const char* uplo, const int* n, double* a, const int* lda, double* w,
            double* work, const int* lwork, int* info, size_t, size_t);
void dgetrf_(const int* m, const int* n, double* a, const int* lda, int* ipiv, int* info);
void dgesvd_(const char* jobu, const char* jobvt, const int* m, const int* n, double* a,
             const int* lda, double* s, double* u, const int* ldu, double* vt, const int* ldvt,
             double* work, const int* lwork, int* info, size_t, size_t);
void dgeev_(const char* jobvl, const char* jobvr, const int* n, double* a, const int* lda,
            double* wr, double* wi, double* vl, const int* ldvl, double* vr, const int* ldvr,
            double* work, const int* lwork, int* info, size_t, size_t);
void zgeev_(const char* jobvl, const char* jobvr, const int* n, std::complex<double>* a,
            const int* lda, std::complex<double>* w, std::complex<double>* vl, const int* ldvl,
            std::complex<double>* vr, const int* ldvr, std::complex<double>* work,
            const int* lwork, double* rwork, int* info, size_t, size_t);
}

namespace algtest {

using Matrix = std::vector<double>;  // column-major unless a test says otherwise

inline Matrix Zeros(long count) { return Matrix(static_cast<size_t>(count), 0.0); }

inline Matrix RandomMatrix(long m, long n, unsigned seed) {
  std::mt19937_64 gen(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  Matrix a(size_t(m * n));
  for (double& x : a) x = u(gen);
  return a;
}

// C = A (m x k) * B (k x n), all column-major.
inline Matrix Multiply(const Matrix& a, const Matrix& b, long m, long k, long n) {
  Matrix c(size_t(m * n), 0.0);
  for (long j = 0; j < n; ++j)
    for (long p = 0; p < k; ++p)
      for (long i = 0; i < m; ++i) c[i + j * m] += a[i + p * m] * b[p + j * k];
  return c;
}

inline Matrix Transpose(const Matrix& a, long m, long n) {
  Matrix t(size_t(m * n));
  for (long j = 0; j < n; ++j)
    for (long i = 0; i < m; ++i) t[j + i * n] = a[i + j * m];
  return t;
}

// A random symmetric positive definite matrix B*B^T + n*I, full column-major.
inline Matrix RandomSPD(long n, unsigned seed) {
  Matrix b = RandomMatrix(n, n, seed);
  Matrix a = Multiply(b, Transpose(b, n, n), n, n, n);
  for (long i = 0; i < n; ++i) a[i + i * n] += double(n);
  return a;
}

inline Matrix RandomSymmetric(long n, unsigned seed) {
  Matrix a = RandomMatrix(n, n, seed);
  for (long j = 0; j < n; ++j)
    for (long i = 0; i < j; ++i) a[i + j * n] = a[j + i * n];
  return a;
}

inline Matrix Pack(const Matrix& full, long n) {
  Matrix p(size_t(n * (n + 1) / 2));
  for (long i = 0; i < n; ++i)
    for (long j = 0; j <= i; ++j) p[size_t(i * (i + 1) / 2 + j)] = full[i + j * n];
  return p;
}

// Full column-major matrix of a packed triangle: symmetric, or lower triangular.
inline Matrix Unpack(const Matrix& packed, long n, bool symmetric) {
  Matrix f(size_t(n * n), 0.0);
  for (long i = 0; i < n; ++i)
    for (long j = 0; j <= i; ++j) {
      f[i + j * n] = packed[size_t(i * (i + 1) / 2 + j)];
      if (symmetric) f[j + i * n] = f[i + j * n];
    }
  return f;
}

inline Matrix Identity(long n) {
  Matrix a(size_t(n * n), 0.0);
  for (long i = 0; i < n; ++i) a[i + i * n] = 1.0;
  return a;
}

inline double MaxAbs(const Matrix& a) {
  double m = 0.0;
  for (double x : a) m = std::max(m, std::fabs(x));
  return m;
}

// Largest absolute difference, relative to the size of the reference (at least 1).
inline double RelDiff(const Matrix& a, const Matrix& b) {
  double d = 0.0;
  for (size_t i = 0; i < a.size(); ++i) d = std::max(d, std::fabs(a[i] - b[i]));
  return d / std::max(1.0, MaxAbs(b));
}

// Largest departure of the columns of Q (m x n) from orthonormality.
inline double OrthoError(const Matrix& q, long m, long n) {
  return RelDiff(Multiply(Transpose(q, m, n), q, n, m, n), Identity(n));
}

}  // namespace algtest
