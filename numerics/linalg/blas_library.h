// The BLAS and LAPACK library, opened by the first call that needs it: loading it and the
// Fortran runtime behind it, binding their symbols and starting the library's thread pool
// would otherwise cost every run, most of which multiply no large matrix.
#pragma once

#include <cstddef>

#include "base/types.h"
#include "platform/shared_library.h"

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
void dgeqr2_(const int* m, const int* n, double* a, const int* lda, double* tau, double* work, int* info);
void dorg2r_(const int* m, const int* n, const int* k, double* a, const int* lda, const double* tau,
             double* work, int* info);
void dgees_(const char* jobvs, const char* sort, int (*select)(const double*, const double*),
            const int* n, double* a, const int* lda, int* sdim, double* wr, double* wi,
            double* vs, const int* ldvs, double* work, const int* lwork, int* bwork, int* info,
            size_t, size_t);
void dgges_(const char* jobvsl, const char* jobvsr, const char* sort,
            int (*selctg)(const double*, const double*, const double*), const int* n, double* a,
            const int* lda, double* b, const int* ldb, int* sdim, double* alphar, double* alphai,
            double* beta, double* vsl, const int* ldvsl, double* vsr, const int* ldvsr,
            double* work, const int* lwork, int* bwork, int* info, size_t, size_t, size_t);
void dtgsen_(const int* ijob, const int* wantq, const int* wantz, const int* select,
             const int* n, double* a, const int* lda, double* b, const int* ldb, double* alphar,
             double* alphai, double* beta, double* q, const int* ldq, double* z, const int* ldz,
             int* m, double* pl, double* pr, double* dif, double* work, const int* lwork,
             int* iwork, const int* liwork, int* info);
void zgesvd_(const char* jobu, const char* jobvt, const int* m, const int* n, zota::COMPLEX* a,
             const int* lda, double* s, zota::COMPLEX* u, const int* ldu, zota::COMPLEX* vt,
             const int* ldvt, zota::COMPLEX* work, const int* lwork, double* rwork, int* info);
// The thread pool's own controls.
void openblas_set_num_threads(int);
int blas_thread_init(void);
}

namespace zota::blas {

#define ZOTA_BLAS_FUNCTIONS(X)                                                         \
  X(dgemm_) X(dgemv_) X(dsyrk_) X(dgetrf_) X(dgetri_) X(dpotrf_) X(dpotri_) X(dtrtri_) \
  X(dgeqr2_) X(dorg2r_) X(dgees_) X(dgges_) X(dtgsen_) X(zgesvd_)
#define ZOTA_BLAS_POOL_FUNCTIONS(X) X(openblas_set_num_threads) X(blas_thread_init)

struct Functions {
  ZOTA_FUNCTION_SLOTS(ZOTA_BLAS_FUNCTIONS)
  // The pool's controls and state, null in a library without them (its thread count is then
  // its own): the threads a call uses, the pool's size, nonzero while the pool is up.
  ZOTA_FUNCTION_SLOTS(ZOTA_BLAS_POOL_FUNCTIONS)
  int* cpuNumber = nullptr;
  int* poolSize = nullptr;
  int* poolUp = nullptr;
};

extern const char* const kLibraryName;

// The library, opened with its pool at one thread (blas_threads.cpp grows it when a call
// asks for more); nullptr when it is not installed or lacks one of the functions.
const Functions* Library();

// The library for a call that cannot go on without it: a numbered error when it is missing.
const Functions& Needed();

}  // namespace zota::blas
