// Gauss-Jordan inversion in place with the pivot searched along the row and columns
// exchanged (Wilkinson, The Algebraic Eigenvalue Problem, 1965, ch. 4; the classic in-place
// form with a column-order vector). The pivot floor 1e-11 is absolute, as the callers'
// scaling expects.
#include "numerics/linalg/gauss_jordan.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "numerics/linalg/complex.h"

namespace zota {

namespace {

constexpr double kPivotFloor = 1e-11;

// Magnitude as the complex inverse measures it: exact for a real value.
double Magnitude(double x) { return std::fabs(x); }
double Magnitude(COMPLEX x) { return x.im == 0.0 ? std::fabs(x.re) : std::sqrt(x.re * x.re + x.im * x.im); }

double Reciprocal(double x) { return 1.0 / x; }
// 1/(re + i im) as (t - i)/(re t + im) with t = re/im.
COMPLEX Reciprocal(COMPLEX x) {
  if (x.im == 0.0) return COMPLEX{1.0 / x.re, 0.0};
  const double t = x.re / x.im, d = x.re * t + x.im;
  return COMPLEX{t / d, -1.0 / d};
}

// a/h: a true division for reals; complex values multiply by the reciprocal formed above.
double Quotient(double a, double h, double) { return a / h; }
COMPLEX Quotient(COMPLEX a, COMPLEX, COMPLEX rh) { return cx::Mul(a, rh); }

double Times(double a, double b) { return a * b; }
COMPLEX Times(COMPLEX a, COMPLEX b) { return cx::Mul(a, b); }
double Minus(double a, double b) { return a - b; }
COMPLEX Minus(COMPLEX a, COMPLEX b) { return cx::Sub(a, b); }
double Negate(double a) { return -a; }
COMPLEX Negate(COMPLEX a) { return COMPLEX{-a.re, -a.im}; }
template <class T>
T Zero() {
  return T{};
}

template <class T>
void SwapColumns(T* a, long n, long c1, long c2) {
  std::swap_ranges(a + c1 * n, a + (c1 + 1) * n, a + c2 * n);
}

// First column of largest magnitude in row c among columns c..n-1.
template <class T>
long PivotColumn(const T* a, long n, long c) {
  long e = c;
  double best = Magnitude(a[c + c * n]);
  for (long j = c + 1; j < n; ++j) {
    const double m = Magnitude(a[c + j * n]);
    if (m > best) {
      best = m;
      e = j;
    }
  }
  return e;
}

// The Gauss-Jordan step with the pivot at (c, c); work holds n values for the pivot column
// and n for the scaled pivot row.
template <class T>
void Eliminate(T* a, long n, long c, T* work) {
  T* col = work;
  T* row = work + n;
  const T h = a[c + c * n];
  const T rh = Reciprocal(h);
  for (long i = 0; i < n; ++i) col[i] = a[i + c * n];
  for (long j = 0; j < n; ++j) row[j] = Quotient(a[c + j * n], h, rh);
  col[c] = Zero<T>();  // row c takes the scaled row, not the update
  for (long j = 0; j < n; ++j) {
    if (j == c) continue;
    T* cj = a + j * n;
    const T r = row[j];
    for (long i = 0; i < n; ++i) cj[i] = Minus(cj[i], Times(r, col[i]));
    cj[c] = r;
  }
  T* cc = a + c * n;
  for (long i = 0; i < n; ++i) cc[i] = Quotient(Negate(col[i]), h, rh);
  cc[c] = rh;
}

// Undoes the column exchanges on the rows of the inverse; each exchange flips the sign of
// the determinant.
template <class T>
void RestoreRows(T* a, long n, long* order, double* det) {
  for (long f = 0; f < n; ++f) {
    while (order[f] != f) {
      const long g = order[f];
      for (long j = 0; j < n; ++j) std::swap(a[f + j * n], a[g + j * n]);
      order[f] = order[g];
      order[g] = g;
      if (det) *det = -*det;
    }
  }
}

// The unswept column whose entries in the rows still to come are smallest: the one a
// dependent row gives up, so that later rows keep the columns they need.
long NullColumn(const double* a, long n, long c) {
  long best = c;
  double bestMax = -1.0;
  for (long j = c; j < n; ++j) {
    double m = 0.0;
    for (long i = c + 1; i < n; ++i) m = std::max(m, std::fabs(a[i + j * n]));
    if (bestMax < 0.0 || m < bestMax) {
      bestMax = m;
      best = j;
    }
  }
  return best;
}

long GaussJordan(double* a, long n, long* order, double* work, double* det, bool generalised) {
  if (det) *det = 1.0;
  if (n < 1) return 0;
  for (long i = 0; i < n; ++i) order[i] = i;
  long dropped = 0;
  for (long c = 0; c < n; ++c) {
    long e = PivotColumn(a, n, c);
    const double h = a[c + e * n];
    if (det) *det *= h;
    if (std::fabs(h) < kPivotFloor) {
      if (!generalised) return c + 1;
      e = NullColumn(a, n, c);
      SwapColumns(a, n, c, e);
      std::swap(order[c], order[e]);
      for (long j = 0; j < n; ++j) a[c + j * n] = 0.0;
      std::fill(a + c * n, a + (c + 1) * n, 0.0);
      ++dropped;
      continue;
    }
    SwapColumns(a, n, c, e);
    std::swap(order[c], order[e]);
    Eliminate(a, n, c, work);
  }
  RestoreRows(a, n, order, det);
  if (det && dropped > 0) *det = 0.0;
  return dropped;
}

}  // namespace

long ginv(double* a, long n, long* order, double* work, double* det) {
  return GaussJordan(a, n, order, work, det, false);
}

long ginvGeneralized(double* a, long n, long* order, double* work, double* det) {
  return GaussJordan(a, n, order, work, det, true);
}

long CMatrixInv(COMPLEX* a, long n, long* order, COMPLEX* work) {
  if (n < 1) return 0;
  for (long i = 0; i < n; ++i) order[i] = i;
  for (long c = 0; c < n; ++c) {
    const long e = PivotColumn(a, n, c);
    const double m = Magnitude(a[c + e * n]);
    if (m < kPivotFloor) return c + 1;
    SwapColumns(a, n, c, e);
    std::swap(order[c], order[e]);
    Eliminate(a, n, c, work);
  }
  RestoreRows(a, n, order, nullptr);
  return 0;
}

}  // namespace zota
