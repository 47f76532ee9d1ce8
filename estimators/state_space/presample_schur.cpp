// The presample distribution of the stationary part of x = A x + Z + F w: the real Schur form A
// = Q S Q' with the unit and explosive roots leading, the Stein equation V = S V S' + C solved
// by block back-substitution in Schur coordinates, the mean from (I - S) m = Q'Z, and the unit-
// root directions made diffuse. The generalised form of the pencil (A, I) is the ordinary Schur
// form, so the ordinary one is used. The Stein equation is solved on the Schur form as Kitagawa
// (1977, Int. J. Control 25, 745-753) does.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "estimators/state_space/dynamic_info.h"
#include "estimators/work_arrays.h"
#include "numerics/linalg/lu.h"
#include "numerics/linalg/schur.h"

namespace zota {

namespace {

// Roots above these moduli are unit roots: the solver keeps roots just below one
// stationary, the rank count is a little more cautious.
constexpr double kSolverUnit = 0.9999999;
constexpr double kRankUnit = 0.999999;

// Marks the blocks of S (1 x 1, or 2 x 2 where the subdiagonal is not exactly 0): blocks[l]
// is the start of the block holding l; unit[l] is 1 on unit-root blocks. Returns the count
// of unit-root directions.
long ScanBlocks(const double* S, long n, long* blocks, int16_t* unit) {
  long units = 0;
  for (long l = 0; l < n;) {
    const bool pair = l + 1 < n && S[(l + 1) + l * n] != 0.0;
    if (pair) {
      const double det = S[l + l * n] * S[(l + 1) + (l + 1) * n] - S[l + (l + 1) * n] * S[(l + 1) + l * n];
      const int16_t u = std::fabs(det) > kSolverUnit ? 1 : 0;
      blocks[l] = blocks[l + 1] = l;
      unit[l] = unit[l + 1] = u;
      units += 2 * u;
      l += 2;
    } else {
      blocks[l] = l;
      unit[l] = std::fabs(S[l + l * n]) > kSolverUnit ? 1 : 0;
      units += unit[l];
      l += 1;
    }
  }
  return units;
}


// X - S_II X S_JJ' = rhs for the ni x nj block X (by columns), in place in rhs.
void SolveBlock(const double* S, long n, long i0, long ni, long j0, long nj, double* rhs) {
  if (ni == 1 && nj == 1) {
    rhs[0] /= 1.0 - S[i0 + i0 * n] * S[j0 + j0 * n];
    return;
  }
  const long m = ni * nj;
  double a[16], work[4], scale[4];
  long perm[4];
  for (long b = 0; b < nj; ++b)
    for (long r = 0; r < ni; ++r)
      for (long d = 0; d < nj; ++d)
        for (long c = 0; c < ni; ++c) {
          const long row = r + b * ni, col = c + d * ni;
          a[row + col * m] = (row == col ? 1.0 : 0.0) - S[(i0 + r) + (i0 + c) * n] * S[(j0 + b) + (j0 + d) * n];
        }
  short parity = 1;
  ludecomp(a, m, perm, scale, &parity);  // a singular system keeps what the factors give
  lusolver(a, rhs, m, perm, work, FALSE);
}

// V = S V S' + C on the stationary blocks; V (n x n) zero on entry and on unit blocks.
void SolveStein(DLMTRANSFORM* tr, long n) {
  const double* S = tr->S;
  const double* C = tr->C;
  double* V = tr->V;
  double* W = tr->W;  // U, then Y, of the column being solved
  const long* blocks = tr->blocks;
  for (long jEnd = n; jEnd > 0;) {
    const long j0 = blocks[jEnd - 1], nj = jEnd - j0;
    if (tr->unit[j0]) break;  // unit blocks lead: nothing before is stationary
    for (long j = j0; j < jEnd; ++j)
      for (long k = 0; k < n; ++k) {
        double s = 0;
        for (long l = jEnd; l < n; ++l) s += V[k + l * n] * S[j + l * n];
        W[k + j * n] = s;
      }
    auto toY = [&](long k) {
      for (long j = j0; j < jEnd; ++j) {
        double s = 0;
        for (long jj = j0; jj < jEnd; ++jj) s += V[k + jj * n] * S[j + jj * n];
        W[k + j * n] += s;
      }
    };
    for (long k = jEnd; k < n; ++k) toY(k);
    for (long iEnd = jEnd; iEnd > 0;) {
      const long i0 = blocks[iEnd - 1], ni = iEnd - i0;
      if (tr->unit[i0]) break;
      double rhs[4];
      for (long b = 0; b < nj; ++b)
        for (long r = 0; r < ni; ++r) {
          const long i = i0 + r, j = j0 + b;
          double s = C[i + j * n];
          for (long ii = i0; ii < iEnd; ++ii) s += S[i + ii * n] * W[ii + j * n];
          for (long k = iEnd; k < n; ++k) s += S[i + k * n] * W[k + j * n];
          rhs[r + b * ni] = s;
        }
      SolveBlock(S, n, i0, ni, j0, nj, rhs);
      for (long b = 0; b < nj; ++b)
        for (long r = 0; r < ni; ++r) {
          V[(i0 + r) + (j0 + b) * n] = rhs[r + b * ni];
          V[(j0 + b) + (i0 + r) * n] = rhs[r + b * ni];
        }
      for (long k = i0; k < iEnd; ++k) toY(k);
      iEnd = i0;
    }
    jEnd = j0;
  }
}

// out (packed n) = Q M Q' for the full n x n M.
void BackToState(const double* Qm, const double* M, long n, double* work, double* out) {
  for (long j = 0; j < n; ++j)  // work = M Q'
    for (long i = 0; i < n; ++i) {
      double s = 0;
      for (long l = 0; l < n; ++l) s += M[i + l * n] * Qm[j + l * n];
      work[i + j * n] = s;
    }
  for (long i = 0; i < n; ++i)
    for (long j = 0; j <= i; ++j) {
      double s = 0;
      for (long l = 0; l < n; ++l) s += Qm[i + l * n] * work[l + j * n];
      out[i * (i + 1) / 2 + j] = s;
    }
}

// LAPACK's iterations are undefined on values that are not finite: such an A fails as a
// decomposition would.
bool AllFinite(const double* a, long count) {
  for (long i = 0; i < count; ++i)
    if (!std::isfinite(a[i])) return false;
  return true;
}

void FillMissing(double* a, long count) {
  for (long i = 0; i < count; ++i) a[i] = missing;
}

}  // namespace

long PSDInitSchur(const double* A, const double* SW, const double* F, const double* Z, long n,
                  long k, double* P, double* PInf, double* xbar, DLMTRANSFORM* tr) {
  const long np = PackedSize(n);
  std::fill(P, P + np, 0.0);
  if (PInf != nullptr) std::fill(PInf, PInf + np, 0.0);
  if (xbar != nullptr) std::fill(xbar, xbar + std::max(n, 0L), 0.0);
  tr->info = 0;
  if (n < 1) return 0;
  std::memcpy(tr->S, A, sizeof(double) * size_t(n * n));
  long leading = 0;
  tr->info = AllFinite(A, n * n) ? RealSchurSorted(n, tr->S, tr->Q, tr->wr, tr->wi, kSolverUnit, &leading,
                                                   tr->work, tr->lwork, tr->bwork)
                                 : -1;
  if (tr->info != 0) {
    FillMissing(P, np);
    if (PInf != nullptr) FillMissing(PInf, np);
    if (xbar != nullptr) FillMissing(xbar, n);
    return -1;
  }
  const double* Qm = tr->Q;
  // R = F'Q (k x n), or Q itself when F is the identity.
  const long kk = F != nullptr ? k : n;
  double* Rm = tr->R;
  if (F != nullptr) {
    for (long j = 0; j < n; ++j)
      for (long a = 0; a < k; ++a) {
        double s = 0;
        for (long i = 0; i < n; ++i) s += F[i + a * n] * Qm[i + j * n];
        Rm[a + j * k] = s;
      }
  } else {
    std::memcpy(Rm, Qm, sizeof(double) * size_t(n * n));
  }
  // C = R' SW R.
  std::fill(tr->C, tr->C + n * n, 0.0);
  if (kk >= 1 && SW != nullptr) {
    for (long j = 0; j < n; ++j)
      for (long a = 0; a < kk; ++a) {
        double s = 0;
        for (long b = 0; b < kk; ++b) s += SW[PackedIndex(a, b)] * Rm[b + j * kk];
        tr->RS[a + j * kk] = s;
      }
    for (long j = 0; j < n; ++j)
      for (long i = 0; i < n; ++i) {
        double s = 0;
        for (long a = 0; a < kk; ++a) s += Rm[a + i * kk] * tr->RS[a + j * kk];
        tr->C[i + j * n] = s;
      }
  }
  const long units = ScanBlocks(tr->S, n, tr->blocks, tr->unit);
  std::fill(tr->V, tr->V + n * n, 0.0);
  SolveStein(tr, n);
  if (units < n) BackToState(Qm, tr->V, n, tr->W, P);
  if (units >= 1 && PInf != nullptr) {
    std::fill(tr->V, tr->V + n * n, 0.0);
    for (long i = 0; i < n; ++i) tr->V[i + i * n] = tr->unit[i] ? 1.0 : 0.0;
    BackToState(Qm, tr->V, n, tr->W, PInf);
  }
  if (xbar != nullptr && units < n && Z != nullptr) {
    const double* S = tr->S;
    double* h = tr->h;
    for (long j = 0; j < n; ++j) {
      double s = 0;
      for (long i = 0; i < n; ++i) s += Qm[i + j * n] * Z[i];
      h[j] = s;
    }
    for (long end = n; end > 0;) {
      const long i = tr->blocks[end - 1];
      const long size = end - i;
      if (tr->unit[i]) {
        for (long l = i; l < end; ++l) h[l] = 0;
      } else if (size == 1) {
        h[i] /= 1.0 - S[i + i * n];
      } else {
        const double a11 = 1 - S[i + i * n], a12 = -S[i + (i + 1) * n];
        const double a21 = -S[(i + 1) + i * n], a22 = 1 - S[(i + 1) + (i + 1) * n];
        const double det = a11 * a22 - a12 * a21;
        const double m1 = (h[i] * a22 - a12 * h[i + 1]) / det;
        const double m2 = (a11 * h[i + 1] - a21 * h[i]) / det;
        h[i] = m1, h[i + 1] = m2;
      }
      for (long w = 0; w < i; ++w)
        for (long l = i; l < end; ++l) h[w] += S[w + l * n] * h[l];
      end = i;
    }
    for (long r = 0; r < n; ++r) {
      double s = 0;
      for (long j = 0; j < n; ++j) s += Qm[r + j * n] * h[j];
      xbar[r] = s;
    }
  }
  return units;
}

long DLMStationaryRank(const double* A, long n, DLMTRANSFORM* tr) {
  tr->nStationary = 0;
  tr->info = 0;
  if (n < 1) return 0;
  std::memcpy(tr->S, A, sizeof(double) * size_t(n * n));
  long leading = 0;
  tr->info = AllFinite(A, n * n) ? RealSchurSorted(n, tr->S, tr->Q, tr->wr, tr->wi, kRankUnit, &leading,
                                                   tr->work, tr->lwork, tr->bwork)
                                 : -1;
  if (tr->info != 0) return -1;
  tr->nStationary = n - leading;
  return tr->nStationary;
}

void DLMStationaryGMatrix(double* G, long n, DLMTRANSFORM* tr) {
  const long e = tr->nStationary;
  if (e <= 0) return;
  for (long l = 0; l < n; ++l)
    for (long o = 0; o < e; ++o)
      G[o + l * e] = e == n ? (o == l ? 1.0 : 0.0) : tr->Q[l + (n - e + o) * n];
}

}  // namespace zota
