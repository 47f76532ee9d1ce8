// The real Schur form through LAPACK's dgees with its eigenvalue sort.
#include "numerics/linalg/schur.h"

#include <cmath>

#include "numerics/linalg/blas_threads.h"

namespace zota {

namespace {

// dgees's selection callback carries no data: the threshold of the call in progress.
thread_local double leadingModulus = 1.0;

int AboveThreshold(const double* re, const double* im) {
  return std::sqrt(*re * *re + *im * *im) > leadingModulus ? 1 : 0;
}

}  // namespace

int RealSchurSorted(long n, double* a, double* q, double* wr, double* wi, double leading,
                    long* nLeading, double* work, long lwork, int* bwork) {
  *nLeading = 0;
  if (n <= 0) return 0;
  const blas::Functions& library = blas::PrepareCall(10.0 * double(n) * double(n) * double(n));
  leadingModulus = leading;
  const int nn = int(n), lw = int(lwork);
  int sdim = 0, info = 0;
  library.dgees_("V", "S", AboveThreshold, &nn, a, &nn, &sdim, wr, wi, q, &nn, work, &lw, bwork, &info, 1, 1);
  *nLeading = sdim;
  return info;
}

}  // namespace zota
