// The wrappers over the Fortran entry points of BLAS and LAPACK, and the thread count.
#include "numerics/linalg/blas.h"

#include <atomic>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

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
// OpenBLAS's own; weak, so that another BLAS links too (its thread count is then its own).
void openblas_set_num_threads(int) __attribute__((weak));
int blas_thread_init(void) __attribute__((weak));
int blas_thread_shutdown_(void) __attribute__((weak));
}

namespace zota::blas {

namespace {

// The library starts its worker threads when it is loaded, and they spin for a while before
// they sleep: CPU taken from the interpreter by a program that may never multiply a matrix.
// They are stopped again as soon as the libraries are up (the library's own stop, the one it
// makes before a fork) and made again before the first call.
bool threadsStopped = false;

[[gnu::constructor]] void StopStartUpThreads() {
  if (blas_thread_shutdown_ == nullptr || blas_thread_init == nullptr) return;
  blas_thread_shutdown_();
  threadsStopped = true;
}

std::atomic<int> wantedCount{0};   // 0: not yet chosen
std::atomic<int> appliedCount{0};  // what the library was last told
std::mutex threadLock;

int MachineCores() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? int(cores) : 1;
}

int FromEnvironment() {
  const char* text = std::getenv("ZOTA_THREADS");
  if (text == nullptr || *text == 0) return 0;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  return (*end == 0 && value > 0 && value <= 4096) ? int(value) : 0;
}

int Wanted() {
  int count = wantedCount.load(std::memory_order_acquire);
  if (count != 0) return count;
  const int fixed = FromEnvironment();
  count = fixed > 0 ? fixed : MachineCores();
  int expected = 0;
  wantedCount.compare_exchange_strong(expected, count, std::memory_order_acq_rel);
  return wantedCount.load(std::memory_order_acquire);
}

// Every call goes through here first: the library is told the count (and makes its threads)
// before the first call that could use them.
void Ready() {
  const int wanted = Wanted();
  if (appliedCount.load(std::memory_order_acquire) == wanted) return;
  std::lock_guard<std::mutex> hold(threadLock);
  if (appliedCount.load(std::memory_order_relaxed) == wanted) return;
  if (threadsStopped) {
    blas_thread_init();
    threadsStopped = false;
  }
  if (openblas_set_num_threads != nullptr) openblas_set_num_threads(wanted);
  appliedCount.store(wanted, std::memory_order_release);
}

int I(int64_t v) { return int(v); }

}  // namespace

bool Fits(int64_t m, int64_t n, int64_t k) {
  return m >= 0 && n >= 0 && k >= 0 && m <= INT_MAX && n <= INT_MAX && k <= INT_MAX;
}

int Threads() { return Wanted(); }

void SetThreads(int count) {
  if (count <= 0) count = MachineCores();
  if (count > 1024) count = 1024;
  wantedCount.store(count, std::memory_order_release);  // applied at the next call
}

void Gemm(bool transA, bool transB, int64_t m, int64_t n, int64_t k, const double* a, int64_t lda,
          const double* b, int64_t ldb, double* c, int64_t ldc) {
  Ready();
  const double one = 1.0, zero = 0.0;
  const int im = I(m), in = I(n), ik = I(k), ia = I(lda), ib = I(ldb), ic = I(ldc);
  dgemm_(transA ? "T" : "N", transB ? "T" : "N", &im, &in, &ik, &one, a, &ia, b, &ib, &zero, c, &ic, 1, 1);
}

void Gemv(bool transA, int64_t m, int64_t n, const double* a, int64_t lda, const double* x, double* y) {
  Ready();
  const double one = 1.0, zero = 0.0;
  const int im = I(m), in = I(n), ia = I(lda), inc = 1;
  dgemv_(transA ? "T" : "N", &im, &in, &one, a, &ia, x, &inc, &zero, y, &inc, 1);
}

void SyrkLower(bool transA, int64_t n, int64_t k, const double* a, int64_t lda, double* c, int64_t ldc) {
  Ready();
  const double one = 1.0, zero = 0.0;
  const int in = I(n), ik = I(k), ia = I(lda), ic = I(ldc);
  dsyrk_("L", transA ? "T" : "N", &in, &ik, &one, a, &ia, &zero, c, &ic, 1, 1);
}

int Getrf(int64_t n, double* a, int* ipiv) {
  Ready();
  const int in = I(n);
  int info = 0;
  dgetrf_(&in, &in, a, &in, ipiv, &info);
  return info;
}

int Getri(int64_t n, double* a, const int* ipiv) {
  Ready();
  const int in = I(n);
  int info = 0;
  double size = 0.0;
  int query = -1;
  dgetri_(&in, a, &in, ipiv, &size, &query, &info);
  int lwork = size >= double(n) && size < double(INT_MAX) ? int(size) : in;
  std::vector<double> work(size_t(lwork > 0 ? lwork : 1));
  dgetri_(&in, a, &in, ipiv, work.data(), &lwork, &info);
  return info;
}

int PotrfUpper(int64_t n, double* a) {
  Ready();
  const int in = I(n);
  int info = 0;
  dpotrf_("U", &in, a, &in, &info, 1);
  return info;
}

int PotriUpper(int64_t n, double* a) {
  Ready();
  const int in = I(n);
  int info = 0;
  dpotri_("U", &in, a, &in, &info, 1);
  return info;
}

int TrtriUpper(int64_t n, double* a) {
  Ready();
  const int in = I(n);
  int info = 0;
  dtrtri_("U", "N", &in, a, &in, &info, 1, 1);
  return info;
}

}  // namespace zota::blas
