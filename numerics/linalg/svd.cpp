// Singular value decomposition by the Golub-Reinsch algorithm (Golub and Reinsch,
// Numer. Math. 14, 1970, in the svdcmp arrangement of Press et al., Numerical Recipes,
// section 2.6): Householder bidiagonalisation, accumulation of both transformations, and
// implicit-shift QR sweeps with Givens rotations. Column-major throughout: the reflections
// from the right, which the published form applies row by row, are gathered a column at a
// time through a scratch vector so every inner loop is contiguous.
#include "numerics/linalg/svd.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/memory.h"
#include "numerics/linalg/vector_ops.h"

namespace zota {

namespace {

constexpr int kMaxSweeps = 100;

// sqrt(a^2 + b^2) without destructive overflow or underflow.
double Hypot(double a, double b) {
  const double x = std::fabs(a), y = std::fabs(b);
  if (x > y) return x * std::sqrt(1.0 + (y / x) * (y / x));
  if (y == 0.0) return 0.0;
  return y * std::sqrt(1.0 + (x / y) * (x / y));
}

double SignOf(double g, double f) { return f >= 0.0 ? std::fabs(g) : -std::fabs(g); }

struct Work {
  double* a;   // m x n, becomes U
  long m, n;
  double* w;
  double* v;   // n x n
  double* rv1; // super-diagonal
  double* tmp; // m doubles of scratch
  double& A(long i, long j) { return a[i + j * m]; }
  double& V(long i, long j) { return v[i + j * n]; }
  double* Col(long j) { return a + j * m; }
};

// Householder reflection from the left on column i, rows i..m-1; returns g.
double LeftReflection(Work& s, long i) {
  double* ci = s.Col(i);
  double scale = 0.0;
  for (long k = i; k < s.m; ++k) scale += std::fabs(ci[k]);
  if (scale == 0.0) return 0.0;
  double sum = 0.0;
  for (long k = i; k < s.m; ++k) {
    ci[k] /= scale;
    sum += ci[k] * ci[k];
  }
  const double f = ci[i];
  const double g = f >= 0.0 ? -std::sqrt(sum) : std::sqrt(sum);
  const double h = f * g - sum;
  ci[i] = f - g;
  for (long j = i + 1; j < s.n; ++j) {
    double* cj = s.Col(j);
    vec::Axpy(vec::Dot(ci + i, cj + i, s.m - i) / h, ci + i, cj + i, s.m - i);
  }
  for (long k = i; k < s.m; ++k) ci[k] *= scale;
  return scale * g;
}

// Householder reflection from the right on row i, columns l..n-1 (l = i + 1); returns g.
double RightReflection(Work& s, long i) {
  const long l = i + 1, m = s.m, n = s.n;
  double scale = 0.0;
  for (long k = l; k < n; ++k) scale += std::fabs(s.A(i, k));
  if (scale == 0.0) return 0.0;
  double sum = 0.0;
  for (long k = l; k < n; ++k) {
    s.A(i, k) /= scale;
    sum += s.A(i, k) * s.A(i, k);
  }
  const double f = s.A(i, l);
  const double g = f >= 0.0 ? -std::sqrt(sum) : std::sqrt(sum);
  const double h = f * g - sum;
  s.A(i, l) = f - g;
  for (long k = l; k < n; ++k) s.rv1[k] = s.A(i, k) / h;
  // Rows l..m-1: row j gains (row j . row i) times rv1; the dots are gathered in tmp.
  double* t = s.tmp;
  std::fill(t + l, t + m, 0.0);
  for (long k = l; k < n; ++k) vec::Axpy(s.A(i, k), s.Col(k) + l, t + l, m - l);
  for (long k = l; k < n; ++k) vec::Axpy(s.rv1[k], t + l, s.Col(k) + l, m - l);
  for (long k = l; k < n; ++k) s.A(i, k) *= scale;
  return scale * g;
}

// Reduction to bidiagonal form; returns anorm, the size that decides negligibility.
double Bidiagonalise(Work& s) {
  double g = 0.0, scale = 0.0, anorm = 0.0;
  for (long i = 0; i < s.n; ++i) {
    s.rv1[i] = scale * g;
    s.w[i] = LeftReflection(s, i);
    g = 0.0;
    scale = 1.0;
    if (i != s.n - 1) g = RightReflection(s, i);
    // rv1[i+1] = scale*g with the scale folded into g by RightReflection.
    anorm = std::max(anorm, std::fabs(s.w[i]) + std::fabs(s.rv1[i]));
  }
  return anorm;
}

void AccumulateRight(Work& s) {
  const long n = s.n;
  double g = 0.0;
  long l = n;
  for (long i = n - 1; i >= 0; --i) {
    if (i < n - 1) {
      if (g != 0.0) {
        double* row = s.tmp;  // row i of A, columns l..n-1
        for (long j = l; j < n; ++j) row[j] = s.A(i, j);
        // Double division avoids a possible underflow of row[j]/row[l].
        for (long j = l; j < n; ++j) s.V(j, i) = (row[j] / row[l]) / g;
        for (long j = l; j < n; ++j) {
          double* vj = s.v + j * n;
          vec::Axpy(vec::Dot(row + l, vj + l, n - l), s.v + i * n + l, vj + l, n - l);
        }
      }
      for (long j = l; j < n; ++j) s.V(i, j) = s.V(j, i) = 0.0;
    }
    s.V(i, i) = 1.0;
    g = s.rv1[i];
    l = i;
  }
}

void AccumulateLeft(Work& s) {
  const long m = s.m, n = s.n;
  for (long i = std::min(m, n) - 1; i >= 0; --i) {
    const long l = i + 1;
    double g = s.w[i];
    for (long j = l; j < n; ++j) s.A(i, j) = 0.0;
    double* ci = s.Col(i);
    if (g != 0.0) {
      g = 1.0 / g;
      for (long j = l; j < n; ++j) {
        double* cj = s.Col(j);
        const double f = (vec::Dot(ci + l, cj + l, m - l) / ci[i]) * g;
        vec::Axpy(f, ci + i, cj + i, m - i);
      }
      for (long j = i; j < m; ++j) ci[j] *= g;
    } else {
      std::fill(ci + i, ci + m, 0.0);
    }
    ci[i] += 1.0;
  }
}

// Where the bidiagonal matrix splits above row k: sets *cancel when w[l-1] is negligible
// (the super-diagonal element rv1[l] must then be chased out).
long SplitPoint(const Work& s, long k, double anorm, bool* cancel) {
  for (long l = k; l >= 0; --l) {
    if (std::fabs(s.rv1[l]) + anorm == anorm) {
      *cancel = false;
      return l;
    }
    if (std::fabs(s.w[l - 1]) + anorm == anorm) {  // never reached for l = 0: rv1[0] is 0
      *cancel = true;
      return l;
    }
  }
  *cancel = false;
  return 0;
}

void Cancel(Work& s, long l, long k, double anorm) {
  const long nm = l - 1;
  double c = 0.0, sn = 1.0;
  for (long i = l; i <= k; ++i) {
    const double f = sn * s.rv1[i];
    s.rv1[i] = c * s.rv1[i];
    if (std::fabs(f) + anorm == anorm) break;
    const double g = s.w[i];
    const double h = Hypot(f, g);
    s.w[i] = h;
    c = g / h;
    sn = -f / h;
    vec::Rotate(s.Col(nm), s.Col(i), s.m, c, sn);
  }
}

// One implicit-shift QR sweep on rows and columns l..k.
void Sweep(Work& s, long l, long k) {
  const long nm = k - 1;
  double x = s.w[l], y = s.w[nm], z = s.w[k], g = s.rv1[nm], h = s.rv1[k];
  double f = ((y - z) * (y + z) + (g - h) * (g + h)) / (2.0 * h * y);
  g = Hypot(f, 1.0);
  f = ((x - z) * (x + z) + h * ((y / (f + SignOf(g, f))) - h)) / x;
  double c = 1.0, sn = 1.0;
  for (long j = l; j <= nm; ++j) {
    const long i = j + 1;
    g = s.rv1[i];
    y = s.w[i];
    h = sn * g;
    g = c * g;
    z = Hypot(f, h);
    s.rv1[j] = z;
    c = f / z;
    sn = h / z;
    f = x * c + g * sn;
    g = g * c - x * sn;
    h = y * sn;
    y *= c;
    vec::Rotate(s.v + j * s.n, s.v + i * s.n, s.n, c, sn);
    z = Hypot(f, h);
    s.w[j] = z;
    if (z != 0.0) {
      c = f / z;
      sn = h / z;
    }
    f = c * g + sn * y;
    x = c * y - sn * g;
    vec::Rotate(s.Col(j), s.Col(i), s.m, c, sn);
  }
  s.rv1[l] = 0.0;
  s.rv1[k] = f;
  s.w[k] = x;
}

void Diagonalise(Work& s, double anorm) {
  for (long k = s.n - 1; k >= 0; --k) {
    for (int its = 1;; ++its) {
      bool cancel = false;
      const long l = SplitPoint(s, k, anorm, &cancel);
      if (cancel) Cancel(s, l, k, anorm);
      if (l == k) {
        if (s.w[k] < 0.0) {
          s.w[k] = -s.w[k];
          for (long j = 0; j < s.n; ++j) s.V(j, k) = -s.V(j, k);
        }
        break;
      }
      if (its > kMaxSweeps) break;  // accepted as it stands; the finishing pass fixes its sign
      Sweep(s, l, k);
    }
  }
}

// Makes every value non-negative first (an unconverged one may not be), then orders them
// decreasing by exchanges, moving the columns of U and V alike.
void SignAndOrder(Work& s) {
  const long n = s.n;
  for (long i = 0; i < n; ++i) {
    if (s.w[i] >= 0.0) continue;
    s.w[i] = -s.w[i];
    for (long j = 0; j < n; ++j) s.V(j, i) = -s.V(j, i);
  }
  for (long i = 0; i < n; ++i) {
    for (long j = i + 1; j < n; ++j) {
      if (!(s.w[j] > s.w[i])) continue;
      std::swap(s.w[i], s.w[j]);
      std::swap_ranges(s.v + i * n, s.v + (i + 1) * n, s.v + j * n);
      std::swap_ranges(s.Col(i), s.Col(i) + s.m, s.Col(j));
    }
  }
}

}  // namespace

void SVD(double* a, long m, long n, double* w, double* V, double* work) {
  if (n < 1 || m < n) return;
  TempScope scope;
  double* tmp = static_cast<double*>(EMemoryManager::AllocTemp(uint64_t(m), sizeof(double)));
  Work s{a, m, n, w, V, work, tmp};
  const double anorm = Bidiagonalise(s);
  AccumulateRight(s);
  AccumulateLeft(s);
  Diagonalise(s, anorm);
  SignAndOrder(s);
}

void SVDecomp(double* a, long m, long n, double* w, double* V, double* work) {
  if (n < 1 || m < 0) return;
  if (m >= n) {
    SVD(a, m, n, w, V, work);
    return;
  }
  TempScope scope;
  double* square = static_cast<double*>(EMemoryManager::AllocTemp(uint64_t(n * n), sizeof(double)));
  for (long j = 0; j < n; ++j) {
    std::copy(a + j * m, a + (j + 1) * m, square + j * n);
    std::fill(square + j * n + m, square + (j + 1) * n, 0.0);
  }
  SVD(square, n, n, w, V, work);
  std::copy(square, square + n * n, a);
}

}  // namespace zota
