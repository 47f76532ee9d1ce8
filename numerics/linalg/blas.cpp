// The wrappers over the Fortran entry points of BLAS and LAPACK; each opens the library when
// it is not yet open and tells it the thread count for its size first (blas_threads.cpp).
#include "numerics/linalg/blas.h"

#include <climits>
#include <cstddef>
#include <vector>

#include "numerics/linalg/blas_threads.h"

namespace zota::blas {

namespace {

// Narrows without a check, so the wrappers rely on sizes that Fits would accept.
int I(int64_t v) { return int(v); }

}  // namespace

bool Fits(int64_t m, int64_t n, int64_t k) {
  return m >= 0 && n >= 0 && k >= 0 && m <= INT_MAX && n <= INT_MAX && k <= INT_MAX;
}

void Gemm(bool transA, bool transB, int64_t m, int64_t n, int64_t k, const double* a, int64_t lda,
          const double* b, int64_t ldb, double* c, int64_t ldc) {
  // The work is formed in double because an int64 product can overflow: three sizes of 3,000,000
  // give 2.7e19. Without a fixed count, 200 x 200 x 200 is 8e6 and may take two threads, while 100
  // x 100 x 100 stays on one.
  const Functions& library = PrepareCall(double(m) * double(n) * double(k));
  const double one = 1.0, zero = 0.0;
  const int im = I(m), in = I(n), ik = I(k), ia = I(lda), ib = I(ldb), ic = I(ldc);
  // A zero beta makes dgemm overwrite C, so old or unset values there cannot reach the result.
  library.dgemm_(transA ? "T" : "N", transB ? "T" : "N", &im, &in, &ik, &one, a, &ia, b, &ib, &zero, c, &ic, 1, 1);
}

void Gemv(bool transA, int64_t m, int64_t n, const double* a, int64_t lda, const double* x, double* y) {
  const Functions& library = PrepareCall(double(m) * double(n));
  const double one = 1.0, zero = 0.0;
  // m and n describe A as stored: with transA, x holds m values and y receives n.
  const int im = I(m), in = I(n), ia = I(lda), inc = 1;
  library.dgemv_(transA ? "T" : "N", &im, &in, &one, a, &ia, x, &inc, &zero, y, &inc, 1);
}

void SyrkLower(bool transA, int64_t n, int64_t k, const double* a, int64_t lda, double* c, int64_t ldc) {
  // Halved because only one triangle is computed; the strict upper part of C stays as it was.
  const Functions& library = PrepareCall(double(n) * double(n) * double(k) / 2);
  const double one = 1.0, zero = 0.0;
  const int in = I(n), ik = I(k), ia = I(lda), ic = I(ldc);
  library.dsyrk_("L", transA ? "T" : "N", &in, &ik, &one, a, &ia, &zero, c, &ic, 1, 1);
}

int Getrf(int64_t n, double* a, int* ipiv) {
  const Functions& library = PrepareCall(double(n) * double(n) * double(n) / 3);
  const int in = I(n);
  int info = 0;
  // n is also the leading dimension, so the columns must lie without gaps.
  library.dgetrf_(&in, &in, a, &in, ipiv, &info);
  return info;
}

int Getri(int64_t n, double* a, const int* ipiv) {
  const Functions& library = PrepareCall(double(n) * double(n) * double(n) * 2 / 3);
  const int in = I(n);
  int info = 0;
  double size = 0.0;
  int query = -1;
  // A work length of -1 only asks for the best size, returned in size; A is untouched.
  library.dgetri_(&in, a, &in, ipiv, &size, &query, &info);
  // An unusable answer falls back to n, the least dgetri accepts.
  int lwork = size >= double(n) && size < double(INT_MAX) ? int(size) : in;
  // Kept from call to call: inverses in a loop would otherwise map and touch it afresh.
  thread_local std::vector<double> work;
  // The buffer only grows, one per thread, and keeps at least one element.
  if (work.size() < size_t(lwork > 0 ? lwork : 1)) work.resize(size_t(lwork > 0 ? lwork : 1));
  library.dgetri_(&in, a, &in, ipiv, work.data(), &lwork, &info);
  return info;
}

int PotrfUpper(int64_t n, double* a) {
  const Functions& library = PrepareCall(double(n) * double(n) * double(n) / 6);
  const int in = I(n);
  int info = 0;
  // On a positive info the factorisation stopped early, so PotriUpper must not follow.
  library.dpotrf_("U", &in, a, &in, &info, 1);
  return info;
}

int PotriUpper(int64_t n, double* a) {
  const Functions& library = PrepareCall(double(n) * double(n) * double(n) / 3);
  const int in = I(n);
  int info = 0;
  library.dpotri_("U", &in, a, &in, &info, 1);
  return info;
}

int TrtriUpper(int64_t n, double* a) {
  const Functions& library = PrepareCall(double(n) * double(n) * double(n) / 6);
  const int in = I(n);
  int info = 0;
  // "N" means the diagonal is read, not taken as ones; a zero on it gives a positive info.
  library.dtrtri_("U", "N", &in, a, &in, &info, 1, 1);
  return info;
}

}  // namespace zota::blas
