// The QZ decomposition through LAPACK's dgges and, for a reordering, dtgsen. Status is
// always returned: a failed decomposition must never pass for a result.
#include "numerics/linalg/qz.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <vector>

#include "numerics/linalg/blas_threads.h"

namespace zota {

// The modulus is compared with beta * cutoff instead of dividing by beta, so a zero beta needs no
// special case: nothing is below 0, and the eigenvalue counts as outside. With alpha = 3 + 4i,
// beta = 2 and cutoff = 3, 5 < 6 holds and it is inside.
bool QzSelected(QzOrder order, double cutoff, double alphaRe, double alphaIm, double beta) {
  const bool inside = std::hypot(alphaRe, alphaIm) < beta * cutoff;
  switch (order) {
    case QzOrder::kInside: return inside;
    case QzOrder::kOutside: return !inside;
    case QzOrder::kReal: return alphaIm == 0;
    case QzOrder::kComplex: return alphaIm != 0;
    case QzOrder::kNone: break;
  }
  return false;
}

int QzDecompose(long n, const double* a, const double* b, QzOrder order, double cutoff,
                QzOutput& out) {
  out.leading = 0;
  // 46340 squared is 2147395600, which a 32-bit int holds; 46341 squared is not.
  if (n < 0 || n > 46340) return kQzTooLarge;  // n * n must fit an int
  if (n == 0) return 0;
  const size_t nn = size_t(n) * size_t(n);
  // Both inputs are scanned before any output array is written.
  for (size_t k = 0; k < nn; ++k) {
    if (!std::isfinite(a[k]) || (b != nullptr && !std::isfinite(b[k]))) return kQzNotFinite;
  }
  // dgges overwrites its matrices, so it works on copies in s and t. For the identity, index k is
  // on the diagonal when n + 1 divides it: 0, 4 and 8 for n = 3.
  for (size_t k = 0; k < nn; ++k) {
    out.s[k] = a[k];
    out.t[k] = b != nullptr ? b[k] : (k % size_t(n + 1) == 0 ? 1.0 : 0.0);
  }
  const blas::Functions& library = blas::PrepareCall(30.0 * double(n) * double(n) * double(n));
  const int m = int(n);
  int sdim = 0, info = 0;
  std::vector<int> bwork(size_t(m), 0);
  // A workspace query first: the library's preferred size beats its minimum.
  double query = 0;
  int lwork = -1;
  library.dgges_("V", "V", "N", nullptr, &m, out.s, &m, out.t, &m, &sdim, out.alphaRe, out.alphaIm,
         out.beta, out.q, &m, out.z, &m, &query, &lwork, bwork.data(), &info, 1, 1, 1);
  if (info != 0) return info;
  lwork = std::max(int(query), 8 * m + 16);
  std::vector<double> work(static_cast<size_t>(lwork));
  // Sorting is off ("N"), so the null selection callback is never called; the choice is made below
  // from the finished eigenvalues.
  library.dgges_("V", "V", "N", nullptr, &m, out.s, &m, out.t, &m, &sdim, out.alphaRe, out.alphaIm,
         out.beta, out.q, &m, out.z, &m, work.data(), &lwork, bwork.data(), &info, 1, 1, 1);
  if (info != 0) return info;
  if (order == QzOrder::kNone) return 0;

  std::vector<int> select(static_cast<size_t>(m));
  for (int j = 0; j < m; ++j) {
    // dtgsen moves a complex pair as a whole when either member is selected, so a 2 x 2 block is
    // not split.
    select[size_t(j)] = QzSelected(order, cutoff, out.alphaRe[j], out.alphaIm[j], out.beta[j]);
  }
  // Job 0 only reorders; pl, pr and dif are not computed.
  const int ijob = 0, yes = 1;
  int leading = 0, iquery = 0;
  double pl = 0, pr = 0, dif[2] = {0, 0};
  lwork = -1;
  int liwork = -1;
  library.dtgsen_(&ijob, &yes, &yes, select.data(), &m, out.s, &m, out.t, &m, out.alphaRe, out.alphaIm,
          out.beta, out.q, &m, out.z, &m, &leading, &pl, &pr, dif, &query, &lwork, &iquery,
          &liwork, &info);
  if (info != 0) return kQzReorderFailed;
  lwork = std::max(int(query), 4 * m + 16);
  liwork = std::max(iquery, m + 6);
  work.assign(size_t(lwork), 0.0);
  std::vector<int> iwork(static_cast<size_t>(liwork));
  library.dtgsen_(&ijob, &yes, &yes, select.data(), &m, out.s, &m, out.t, &m, out.alphaRe, out.alphaIm,
          out.beta, out.q, &m, out.z, &m, &leading, &pl, &pr, dif, work.data(), &lwork,
          iwork.data(), &liwork, &info);
  if (info != 0) return kQzReorderFailed;
  // Set only after success, so a failed reordering leaves the count at 0.
  out.leading = leading;
  return 0;
}

}  // namespace zota
