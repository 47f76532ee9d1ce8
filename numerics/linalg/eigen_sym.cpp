// Symmetric eigen decomposition after Wilkinson and Reinsch (Handbook for Automatic
// Computation II, contributions II/2 tred2 and II/3 tql2, as in EISPACK): Householder
// tridiagonalisation working on the lower triangle from the last row up, then QL sweeps
// with implicit shifts. The loops are arranged so that every inner loop runs over a
// contiguous row (reduction, row-major) or column (rotations, column-major).
#include "numerics/linalg/eigen_sym.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "numerics/linalg/vector_ops.h"

namespace zota {

namespace {

// One Householder step on row i (l = i - 1 >= 1); returns h, the norm that step 5 tests.
double ReduceRow(double* z, long n, long i, double* e) {
  const long l = i - 1;
  double* u = z + i * n;  // row i holds the Householder vector
  double scale = 0.0;
  for (long k = 0; k <= l; ++k) scale += std::fabs(u[k]);
  if (scale == 0.0) {
    e[i] = u[l];
    return 0.0;
  }
  double h = 0.0;
  for (long k = 0; k <= l; ++k) {
    u[k] /= scale;
    h += u[k] * u[k];
  }
  double f = u[l];
  double g = f >= 0.0 ? -std::sqrt(h) : std::sqrt(h);
  e[i] = scale * g;
  h -= f * g;
  u[l] = f - g;
  // p = A u over the lower triangle: row j gives its dot with u to p[j] and, through the
  // symmetric half it stands for, u[j] times itself to p[0..j-1]. p is kept in e[0..l].
  std::fill(e, e + l + 1, 0.0);
  for (long j = 0; j <= l; ++j) {
    const double* rowj = z + j * n;
    z[j * n + i] = u[j] / h;
    e[j] += vec::Dot(rowj, u, j + 1);
    vec::Axpy(u[j], rowj, e, j);
  }
  f = 0.0;
  for (long j = 0; j <= l; ++j) {
    e[j] /= h;
    f += e[j] * u[j];
  }
  const double hh = f / (h + h);
  for (long j = 0; j <= l; ++j) {
    const double fj = u[j];
    const double gj = e[j] - hh * fj;
    e[j] = gj;
    double* rowj = z + j * n;
    for (long k = 0; k <= j; ++k) rowj[k] -= fj * e[k] + gj * u[k];
  }
  return h;
}

// Applies the reflection of row i to the accumulated transformation in rows and columns
// 0..i-1, a chunk of columns at a time so the products stay in a stack buffer.
void AccumulateRow(double* z, long n, long i) {
  constexpr long kChunk = 256;
  double g[kChunk];
  const double* u = z + i * n;
  for (long j0 = 0; j0 < i; j0 += kChunk) {
    const long w = std::min(kChunk, i - j0);
    std::fill(g, g + w, 0.0);
    for (long k = 0; k < i; ++k) vec::Axpy(u[k], z + k * n + j0, g, w);
    for (long k = 0; k < i; ++k) vec::Axpy(-z[k * n + i], g, z + k * n + j0, w);
  }
}

void TransposeInPlace(double* z, long n) {
  for (long i = 0; i < n; ++i)
    for (long j = i + 1; j < n; ++j) std::swap(z[i * n + j], z[j * n + i]);
}

// Index of the first sub-diagonal element at or after l small enough to split the matrix.
long SplitPoint(const double* d, const double* e, long l, long n) {
  for (long m = l; m < n - 1; ++m)
    if (std::fabs(e[m]) <= precision * (std::fabs(d[m]) + std::fabs(d[m + 1]))) return m;
  return n - 1;
}

// One implicit QL sweep on rows l..m, rotations applied to columns of z.
void QLSweep(long n, double* z, double* d, double* e, long l, long m) {
  double g = (d[l + 1] - d[l]) / (2.0 * e[l]);
  double r = std::sqrt(g * g + 1.0);
  g = d[m] - d[l] + e[l] / (g > 0.0 ? g + r : g - r);
  double s = 1.0, c = 1.0, p = 0.0;
  for (long i = m - 1; i >= l; --i) {
    const double f = s * e[i], b = c * e[i];
    if (std::fabs(f) >= std::fabs(g)) {
      const double ratio = g / f, t = std::sqrt(ratio * ratio + 1.0);
      r = f * t;
      s = 1.0 / t;
      c = ratio / t;
    } else {
      const double ratio = f / g, t = std::sqrt(ratio * ratio + 1.0);
      r = g * t;
      c = 1.0 / t;
      s = ratio / t;
    }
    e[i + 1] = r;
    g = d[i + 1] - p;
    r = (d[i] - g) * s + 2.0 * c * b;
    p = s * r;
    d[i + 1] = g + p;
    g = c * r - b;
    double* zi = z + i * n;
    double* zi1 = z + (i + 1) * n;
    for (long k = 0; k < n; ++k) {
      const double t = zi1[k];
      zi1[k] = s * zi[k] + c * t;
      zi[k] = c * zi[k] - s * t;
    }
  }
  d[l] -= p;
  e[l] = g;
  e[m] = 0.0;
}

// Selection sort to decreasing order, the vectors moving with their values.
void SortDecreasing(long n, double* z, double* d) {
  for (long h = 0; h + 1 < n; ++h) {
    long best = h;
    for (long k = h + 1; k < n; ++k)
      if (d[k] > d[best]) best = k;
    if (best == h) continue;
    std::swap(d[h], d[best]);
    std::swap_ranges(z + h * n, z + (h + 1) * n, z + best * n);
  }
}

}  // namespace

void HouseholderReduction(double* a, long n, double* z, double* d, double* e) {
  if (n < 1) return;
  for (long i = 0; i < n; ++i) {
    const double* row = a + i * (i + 1) / 2;
    std::copy(row, row + i + 1, z + i * n);
    std::fill(z + i * n + i + 1, z + (i + 1) * n, 0.0);
  }
  for (long i = n - 1; i >= 1; --i) {
    if (i == 1) {
      e[i] = z[i * n];
      d[i] = 0.0;
    } else {
      d[i] = ReduceRow(z, n, i, e);
    }
  }
  d[0] = 0.0;
  e[0] = 0.0;
  for (long i = 0; i < n; ++i) {
    if (i > 0 && d[i] != 0.0) AccumulateRow(z, n, i);
    d[i] = z[i * n + i];
    z[i * n + i] = 1.0;
    for (long j = 0; j < i; ++j) z[j * n + i] = z[i * n + j] = 0.0;
  }
}

long TridiagonalQLEigen(long n, double* z, double* d, double* e) {
  if (n <= 0) return 0;
  for (long i = 0; i + 1 < n; ++i) e[i] = e[i + 1];
  e[n - 1] = 0.0;
  TransposeInPlace(z, n);
  const long limit = 30 * n;
  for (long l = 0; l < n; ++l) {
    for (long count = 0;;) {
      const long m = SplitPoint(d, e, l, n);
      if (m == l) break;
      if (++count >= limit) return l + 1;
      QLSweep(n, z, d, e, l, m);
    }
  }
  SortDecreasing(n, z, d);
  return 0;
}

}  // namespace zota
