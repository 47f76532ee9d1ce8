// Crout LU decomposition with implicit (row-norm) scaling and partial pivoting, after
// Crout (1941) in the form of Press et al., Numerical Recipes, section 2.3, worked in
// blocks of columns: a panel is factored column by column, then the rest of the matrix
// takes the panel's update as one matrix product. The pivot of each column is chosen only
// after every earlier column has been applied to it, so the choices are Crout's.
#include "numerics/linalg/lu.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "numerics/linalg/gemm.h"
#include "numerics/linalg/vector_ops.h"

namespace zota {

namespace {

constexpr long kPanel = 48;

// Row norms, scale factors and the starting permutation; returns the largest norm and
// clears *ok when a row is zero.
double ScaleRows(const double* a, long n, long* perm, double* scale, bool* ok) {
  std::fill(scale, scale + n, 0.0);
  for (long j = 0; j < n; ++j) {
    const double* col = a + j * n;
    for (long i = 0; i < n; ++i) scale[i] += col[i] * col[i];
  }
  double big = 0.0;
  for (long i = 0; i < n; ++i) {
    const double r = std::sqrt(scale[i]);
    big = std::max(big, r);
    scale[i] = r == 0.0 ? 0.0 : 1.0 / r;
    if (r == 0.0) *ok = false;
    perm[i] = i;
  }
  return big;
}

// Row of the largest weighted element of column j at or below the diagonal; the last of
// equal weights wins.
long PivotRow(const double* col, long j, long n, const double* scale) {
  long pivot = j;
  double best = 0.0;
  for (long i = j; i < n; ++i) {
    const double w = scale[i] * std::fabs(col[i]);
    if (w >= best) {
      best = w;
      pivot = i;
    }
  }
  return pivot;
}

void SwapRows(double* a, long n, long r1, long r2) {
  for (long j = 0; j < n; ++j) std::swap(a[r1 + j * n], a[r2 + j * n]);
}

// Factors columns j0..j1-1, which hold every update from the columns before j0.
bool FactorPanel(double* a, long n, long j0, long j1, long* perm, double* scale, short* parity, double big) {
  bool ok = true;
  for (long j = j0; j < j1; ++j) {
    double* col = a + j * n;
    const long p = PivotRow(col, j, n, scale);
    if (std::fabs(col[p]) <= precision * big) {
      ok = false;  // negligible pivot: no exchange
    } else if (p != j) {
      SwapRows(a, n, p, j);
      std::swap(perm[p], perm[j]);
      std::swap(scale[p], scale[j]);
      *parity = short(-*parity);
    }
    if (j == n - 1) break;
    const double d = col[j];
    const double inv = d == 0.0 ? 0.0 : 1.0 / d;
    for (long i = j + 1; i < n; ++i) col[i] *= inv;
    // Right-looking within the panel: later panel columns take this column now.
    for (long c = j + 1; c < j1; ++c) {
      double* cc = a + c * n;
      vec::Axpy(-cc[j], col + j + 1, cc + j + 1, n - j - 1);
    }
  }
  return ok;
}

// The rows of the panel in the columns to its right: U12 = L11^-1 A12 (unit lower L11).
void SolvePanelRows(double* a, long n, long j0, long j1) {
  for (long c = j1; c < n; ++c) {
    double* cc = a + c * n;
    for (long k = j0; k < j1; ++k) vec::Axpy(-cc[k], a + k * n + k + 1, cc + k + 1, j1 - k - 1);
  }
}

}  // namespace

short ludecomp(double* a, long n, long* perm, double* scale, short* parity) {
  *parity = 1;
  if (n < 1) return 1;
  bool ok = true;
  const double big = ScaleRows(a, n, perm, scale, &ok);
  for (long j0 = 0; j0 < n; j0 += kPanel) {
    const long j1 = std::min(n, j0 + kPanel);
    if (!FactorPanel(a, n, j0, j1, perm, scale, parity, big)) ok = false;
    if (j1 == n) break;
    SolvePanelRows(a, n, j0, j1);
    vec::GemmMinus(n - j1, n - j1, j1 - j0, a + j1 + j0 * n, n, a + j0 + j1 * n, n, a + j1 + j1 * n, n);
  }
  return ok ? 1 : 0;
}

void lusolver(double* lu, double* b, long n, long* perm, double* work, LOGICAL transpose) {
  if (n < 1) return;
  if (!transpose) {
    // L y = P b, then U x = y, a column at a time.
    for (long i = 0; i < n; ++i) work[i] = b[perm[i]];
    for (long k = 0; k < n; ++k)
      if (work[k] != 0.0) vec::Axpy(-work[k], lu + k * n + k + 1, work + k + 1, n - k - 1);
    for (long k = n - 1; k >= 0; --k) {
      const double u = lu[k + k * n];
      work[k] = u == 0.0 ? 0.0 : work[k] / u;
      vec::Axpy(-work[k], lu + k * n, work, k);
    }
    std::copy(work, work + n, b);
    return;
  }
  // U^T y = b, then L^T z = y, then x = P^T z; the columns of U and L are the rows here.
  for (long i = 0; i < n; ++i) {
    const double u = lu[i + i * n];
    const double s = b[i] - vec::Dot(lu + i * n, b, i);
    b[i] = u == 0.0 ? 0.0 : s / u;
  }
  for (long i = n - 1; i >= 0; --i) b[i] -= vec::Dot(lu + i * n + i + 1, b + i + 1, n - i - 1);
  for (long i = 0; i < n; ++i) work[perm[i]] = b[i];
  std::copy(work, work + n, b);
}

namespace {

long Gauss(double* a, double* b, double* x, long n, bool check) {
  for (long l = 0; l + 1 < n; ++l) {
    double* col = a + l * n;
    if (check && (col[l] == 0.0 || !std::isfinite(col[l]))) return l + 1;
    const double p = 1.0 / col[l];
    for (long r = l + 1; r < n; ++r) b[r] -= col[r] * p * b[l];
    // From the last column back, so column l (the multipliers) changes last.
    for (long h = n - 1; h >= l; --h) {
      double* ch = a + h * n;
      const double alh = ch[l];
      for (long r = l + 1; r < n; ++r) ch[r] -= col[r] * p * alh;
    }
  }
  if (n > 0 && check) {
    const double last = a[(n - 1) + (n - 1) * n];
    if (last == 0.0 || !std::isfinite(last)) return n;
  }
  std::copy(b, b + n, x);
  for (long l = n - 1; l >= 0; --l) {
    x[l] /= a[l + l * n];
    vec::Axpy(-x[l], a + l * n, x, l);
  }
  return 0;
}

}  // namespace

void GaussSolver(double* a, double* b, double* x, long n) { Gauss(a, b, x, n, false); }

long GaussSolverChecked(double* a, double* b, double* x, long n) { return Gauss(a, b, x, n, true); }

}  // namespace zota
