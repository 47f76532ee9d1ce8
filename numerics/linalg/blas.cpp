// The wrappers over the Fortran entry points of BLAS and LAPACK; each tells the library
// the thread count for its size first (blas_threads.cpp).
#include "numerics/linalg/blas.h"

#include <climits>
#include <cstddef>
#include <vector>

#include "numerics/linalg/blas_threads.h"

extern "C" {
// LP64 Fortran entry points; the trailing size_t are the hidden character lengths.
void dgemm_(const char* ta, const char* tb, const int* m, const int* n, const int* k,
            const double* alpha, const double* a, const int* lda, const double* b, const int* ldb,
            const double* beta, double* c, const int* ldc, size_t, size_t);
void dgemv_(const char* ta, const int* m, const int* n, const double* alpha, const double* a,
            const int* lda, const double* x, const int* incx, const double* beta, double* y,
            const int* incy, size_t);
void dsyrk_(const char* uplo, const char* trans, const int* n, const int* k, const double* alpha,
            const double* a, const int* lda, const double* beta, double* c, const int* ldc, size_t,
            size_t);
void dgetrf_(const int* m, const int* n, double* a, const int* lda, int* ipiv, int* info);
void dgetri_(const int* n, double* a, const int* lda, const int* ipiv, double* work,
             const int* lwork, int* info);
void dpotrf_(const char* uplo, const int* n, double* a, const int* lda, int* info, size_t);
void dpotri_(const char* uplo, const int* n, double* a, const int* lda, int* info, size_t);
void dtrtri_(const char* uplo, const char* diag, const int* n, double* a, const int* lda, int* info,
             size_t, size_t);
}

namespace zota::blas {

namespace {

int I(int64_t v) { return int(v); }

}  // namespace

bool Fits(int64_t m, int64_t n, int64_t k) {
  return m >= 0 && n >= 0 && k >= 0 && m <= INT_MAX && n <= INT_MAX && k <= INT_MAX;
}

void Gemm(bool transA, bool transB, int64_t m, int64_t n, int64_t k, const double* a, int64_t lda,
          const double* b, int64_t ldb, double* c, int64_t ldc) {
  PrepareCall(double(m) * double(n) * double(k));
  const double one = 1.0, zero = 0.0;
  const int im = I(m), in = I(n), ik = I(k), ia = I(lda), ib = I(ldb), ic = I(ldc);
  dgemm_(transA ? "T" : "N", transB ? "T" : "N", &im, &in, &ik, &one, a, &ia, b, &ib, &zero, c, &ic, 1, 1);
}

void Gemv(bool transA, int64_t m, int64_t n, const double* a, int64_t lda, const double* x, double* y) {
  PrepareCall(double(m) * double(n));
  const double one = 1.0, zero = 0.0;
  const int im = I(m), in = I(n), ia = I(lda), inc = 1;
  dgemv_(transA ? "T" : "N", &im, &in, &one, a, &ia, x, &inc, &zero, y, &inc, 1);
}

void SyrkLower(bool transA, int64_t n, int64_t k, const double* a, int64_t lda, double* c, int64_t ldc) {
  PrepareCall(double(n) * double(n) * double(k) / 2);
  const double one = 1.0, zero = 0.0;
  const int in = I(n), ik = I(k), ia = I(lda), ic = I(ldc);
  dsyrk_("L", transA ? "T" : "N", &in, &ik, &one, a, &ia, &zero, c, &ic, 1, 1);
}

int Getrf(int64_t n, double* a, int* ipiv) {
  PrepareCall(double(n) * double(n) * double(n) / 3);
  const int in = I(n);
  int info = 0;
  dgetrf_(&in, &in, a, &in, ipiv, &info);
  return info;
}

int Getri(int64_t n, double* a, const int* ipiv) {
  PrepareCall(double(n) * double(n) * double(n) * 2 / 3);
  const int in = I(n);
  int info = 0;
  double size = 0.0;
  int query = -1;
  dgetri_(&in, a, &in, ipiv, &size, &query, &info);
  int lwork = size >= double(n) && size < double(INT_MAX) ? int(size) : in;
  // Kept from call to call: inverses in a loop would otherwise map and touch it afresh.
  thread_local std::vector<double> work;
  if (work.size() < size_t(lwork > 0 ? lwork : 1)) work.resize(size_t(lwork > 0 ? lwork : 1));
  dgetri_(&in, a, &in, ipiv, work.data(), &lwork, &info);
  return info;
}

int PotrfUpper(int64_t n, double* a) {
  PrepareCall(double(n) * double(n) * double(n) / 6);
  const int in = I(n);
  int info = 0;
  dpotrf_("U", &in, a, &in, &info, 1);
  return info;
}

int PotriUpper(int64_t n, double* a) {
  PrepareCall(double(n) * double(n) * double(n) / 3);
  const int in = I(n);
  int info = 0;
  dpotri_("U", &in, a, &in, &info, 1);
  return info;
}

int TrtriUpper(int64_t n, double* a) {
  PrepareCall(double(n) * double(n) * double(n) / 6);
  const int in = I(n);
  int info = 0;
  dtrtri_("U", "N", &in, a, &in, &info, 1, 1);
  return info;
}

}  // namespace zota::blas
