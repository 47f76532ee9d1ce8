// General eigen decomposition after the EISPACK routines CORTH and COMQR2 (Smith et al.,
// Matrix Eigensystem Routines, 1976; Martin and Wilkinson's comhes/comlr2 lineage), applied
// to the whole matrix without balancing. Departures from the published form: the
// negligibility test is relative to `precision`, the iteration limit is 30n per eigenvalue,
// an exactly repeated eigenvalue is separated by half the matrix norm in the back
// substitution, and every vector is scaled to unit length.
#include "numerics/linalg/eigen_general.h"

#include <algorithm>
#include <cmath>

#include "base/memory.h"

namespace zota {

namespace {

// Modulus by the Moler-Morrison iteration (EISPACK pythag). The cap only matters for a NaN,
// which would otherwise never satisfy the stopping test.
double Pythag(double a, double b) {
  double p = std::max(std::fabs(a), std::fabs(b));
  if (p == 0.0) return 0.0;
  double r = std::min(std::fabs(a), std::fabs(b)) / p;
  r *= r;
  for (int iter = 0; iter < 64; ++iter) {
    const double t = 4.0 + r;
    if (t == 4.0) break;
    const double s = r / t, u = 1.0 + 2.0 * s;
    p *= u;
    r *= (s / u) * (s / u);
  }
  return p;
}

// EISPACK cdiv: (ar + i ai)/(br + i bi), scaled by |br| + |bi|.
void CDiv(double ar, double ai, double br, double bi, double* cr, double* ci) {
  const double s = std::fabs(br) + std::fabs(bi);
  const double ars = ar / s, ais = ai / s, brs = br / s, bis = bi / s;
  const double d = brs * brs + bis * bis;
  *cr = (ars * brs + ais * bis) / d;
  *ci = (ais * brs - ars * bis) / d;
}

// EISPACK csroot: principal square root of xr + i xi.
void CSqrt(double xr, double xi, double* yr, double* yi) {
  double s = std::sqrt(0.5 * (Pythag(xr, xi) + std::fabs(xr)));
  double r = 0.0, i = 0.0;
  if (xr >= 0.0) r = s;
  if (xi < 0.0) s = -s;
  if (xr <= 0.0) i = s;
  if (xr < 0.0) r = 0.5 * (xi / i);
  if (xr > 0.0) i = 0.5 * (xi / r);
  *yr = r;
  *yi = i;
}

// The Euclidean length of three magnitudes, scaled by their sum against overflow.
double Norm3(double a, double b, double c) {
  const double p = std::fabs(a) + std::fabs(b) + std::fabs(c);
  if (p == 0.0) return 0.0;
  a /= p;
  b /= p;
  c /= p;
  return p * std::sqrt(a * a + b * b + c * c);
}

struct Complex2 {
  double* re;
  double* im;
};

// Forms the unitary matrix of Corth's reflections in (zr, zi), starting from the identity.
void AccumulateReflections(long n, double* ortr, double* orti, const double* hr, const double* hi,
                           double* zr, double* zi) {
  std::fill(zr, zr + n * n, 0.0);
  std::fill(zi, zi + n * n, 0.0);
  for (long j = 0; j < n; ++j) zr[j + j * n] = 1.0;
  for (long i = n - 2; i >= 1; --i) {
    if (ortr[i] == 0.0 && orti[i] == 0.0) continue;
    const long sub = i + (i - 1) * n;
    if (hr[sub] == 0.0 && hi[sub] == 0.0) continue;
    // The negative of the norm Corth formed.
    const double norm = hr[sub] * ortr[i] + hi[sub] * orti[i];
    for (long k = i + 1; k < n; ++k) {
      ortr[k] = hr[k + (i - 1) * n];
      orti[k] = hi[k + (i - 1) * n];
    }
    for (long j = i; j < n; ++j) {
      double* cr = zr + j * n;
      double* ci = zi + j * n;
      double sr = 0.0, si = 0.0;
      for (long k = i; k < n; ++k) {
        sr += ortr[k] * cr[k] + orti[k] * ci[k];
        si += ortr[k] * ci[k] - orti[k] * cr[k];
      }
      sr /= norm;
      si /= norm;
      for (long k = i; k < n; ++k) {
        cr[k] += sr * ortr[k] - si * orti[k];
        ci[k] += sr * orti[k] + si * ortr[k];
      }
    }
  }
}

// Turns each complex sub-diagonal element real by a diagonal unitary similarity.
void MakeSubdiagonalReal(long n, double* hr, double* hi, double* zr, double* zi) {
  for (long i = 1; i < n; ++i) {
    const long sub = i + (i - 1) * n;
    if (hi[sub] == 0.0) continue;
    const long ll = std::min(i + 1, n - 1);
    const double norm = Pythag(hr[sub], hi[sub]);
    const double yr = hr[sub] / norm, yi = hi[sub] / norm;
    hr[sub] = norm;
    hi[sub] = 0.0;
    for (long j = i; j < n; ++j) {
      const long p = i + j * n;
      const double si = yr * hi[p] - yi * hr[p];
      hr[p] = yr * hr[p] + yi * hi[p];
      hi[p] = si;
    }
    for (long j = 0; j <= ll; ++j) {
      const long p = j + i * n;
      const double si = yr * hi[p] + yi * hr[p];
      hr[p] = yr * hr[p] - yi * hi[p];
      hi[p] = si;
    }
    for (long j = 0; j < n; ++j) {
      const long p = j + i * n;
      const double si = yr * zi[p] + yi * zr[p];
      zr[p] = yr * zr[p] - yi * zi[p];
      zi[p] = si;
    }
  }
}

// Start of the active block ending at en: the lowest l whose sub-diagonal element is
// negligible, 0 when none is.
long FindSplit(long n, const double* hr, const double* hi, long en) {
  for (long l = en; l >= 1; --l) {
    const long a = (l - 1) + (l - 1) * n, b = l + l * n;
    const double tol = precision * (std::fabs(hr[a]) + std::fabs(hi[a]) + std::fabs(hr[b]) + std::fabs(hi[b]));
    if (std::fabs(hr[l + (l - 1) * n]) <= tol) return l;
  }
  return 0;
}

// The shift for the block ending at en: Wilkinson's from the trailing 2 x 2 block, or an
// exceptional one after 10 and 20 iterations.
void Shift(long n, const double* hr, const double* hi, long en, long its, double* sr, double* si) {
  const long enm1 = en - 1;
  auto at = [n](long i, long j) { return i + j * n; };
  if (its == 10 || its == 20) {
    // Below the second row there is no element left of the block; 0 keeps the shift's form.
    *sr = std::fabs(hr[at(en, enm1)]) + (en >= 2 ? std::fabs(hr[at(enm1, en - 2)]) : 0.0);
    *si = 0.0;
    return;
  }
  *sr = hr[at(en, en)];
  *si = hi[at(en, en)];
  double xr = hr[at(enm1, en)] * hr[at(en, enm1)];
  double xi = hi[at(enm1, en)] * hr[at(en, enm1)];
  if (xr == 0.0 && xi == 0.0) return;
  const double yr = (hr[at(enm1, enm1)] - *sr) / 2.0, yi = (hi[at(enm1, enm1)] - *si) / 2.0;
  double zzr, zzi;
  CSqrt(yr * yr - yi * yi + xr, 2.0 * yr * yi + xi, &zzr, &zzi);
  if (yr * zzr + yi * zzi < 0.0) {
    zzr = -zzr;
    zzi = -zzi;
  }
  CDiv(xr, xi, yr + zzr, yi + zzi, &xr, &xi);
  *sr -= xr;
  *si -= xi;
}

// Row pass of a QR step: rotations that reduce rows l..en to triangular form. wr, wi keep
// the cosines and the free imaginary slot of each sub-diagonal element keeps the sine.
void RowRotations(long n, double* hr, double* hi, double* wr, double* wi, long l, long en) {
  auto at = [n](long i, long j) { return i + j * n; };
  for (long i = l + 1; i <= en; ++i) {
    const double sr = hr[at(i, i - 1)];
    hr[at(i, i - 1)] = 0.0;
    const double norm = Norm3(hr[at(i - 1, i - 1)], hi[at(i - 1, i - 1)], sr);
    const double xr = hr[at(i - 1, i - 1)] / norm, xi = hi[at(i - 1, i - 1)] / norm;
    wr[i - 1] = xr;
    wi[i - 1] = xi;
    hr[at(i - 1, i - 1)] = norm;
    hi[at(i - 1, i - 1)] = 0.0;
    const double s = sr / norm;
    hi[at(i, i - 1)] = s;
    for (long j = i; j < n; ++j) {
      const double yr = hr[at(i - 1, j)], yi = hi[at(i - 1, j)];
      const double zzr = hr[at(i, j)], zzi = hi[at(i, j)];
      hr[at(i - 1, j)] = xr * yr + xi * yi + s * zzr;
      hi[at(i - 1, j)] = xr * yi - xi * yr + s * zzi;
      hr[at(i, j)] = xr * zzr - xi * zzi - s * yr;
      hi[at(i, j)] = xr * zzi + xi * zzr - s * yi;
    }
  }
}

// Makes the last diagonal element of the block real; returns its phase (sr, si), or (0, 0)
// when it already was.
void RealLastDiagonal(long n, double* hr, double* hi, long en, double* sr, double* si) {
  const long p = en + en * n;
  *sr = 0.0;
  *si = hi[p];
  if (*si == 0.0) return;
  const double norm = Pythag(hr[p], *si);
  *sr = hr[p] / norm;
  *si /= norm;
  hr[p] = norm;
  hi[p] = 0.0;
  for (long j = en + 1; j < n; ++j) {
    const double yr = hr[en + j * n], yi = hi[en + j * n];
    hr[en + j * n] = *sr * yr + *si * yi;
    hi[en + j * n] = *sr * yi - *si * yr;
  }
}

// (c1, c2) <- (c1 x + c2 s, c2 conj(x) - c1 s) on rows 0..rows-1 of two complex columns.
void RotateColumns(double* ar, double* ai, double* br, double* bi, long rows, double xr, double xi, double s) {
  for (long i = 0; i < rows; ++i) {
    const double yr = ar[i], yi = ai[i], zzr = br[i], zzi = bi[i];
    ar[i] = xr * yr - xi * yi + s * zzr;
    ai[i] = xr * yi + xi * yr + s * zzi;
    br[i] = xr * zzr + xi * zzi - s * yr;
    bi[i] = xr * zzi - xi * zzr - s * yi;
  }
}

// Column pass: the inverse rotations from the right, on h (rows 0..j) and on z.
void ColumnRotations(long n, double* hr, double* hi, const double* wr, const double* wi, double* zr, double* zi,
                     long l, long en) {
  for (long j = l + 1; j <= en; ++j) {
    const double xr = wr[j - 1], xi = wi[j - 1], s = hi[j + (j - 1) * n];
    // Row j of column j-1 is the sub-diagonal: its imaginary slot holds s and stays.
    double* ar = hr + (j - 1) * n;
    double* ai = hi + (j - 1) * n;
    double* br = hr + j * n;
    double* bi = hi + j * n;
    RotateColumns(ar, ai, br, bi, j, xr, xi, s);
    const double yr = ar[j], zzr = br[j], zzi = bi[j];
    ar[j] = xr * yr + s * zzr;
    br[j] = xr * zzr + xi * zzi - s * yr;
    bi[j] = xr * zzi - xi * zzr;
    RotateColumns(zr + (j - 1) * n, zi + (j - 1) * n, zr + j * n, zi + j * n, n, xr, xi, s);
  }
}

// Multiplies column en of h (rows 0..en) and of z by the phase (sr, si).
void PhaseColumn(long n, double* hr, double* hi, double* zr, double* zi, long en, double sr, double si) {
  for (long i = 0; i <= en; ++i) {
    const double yr = hr[i + en * n], yi = hi[i + en * n];
    hr[i + en * n] = sr * yr - si * yi;
    hi[i + en * n] = sr * yi + si * yr;
  }
  for (long i = 0; i < n; ++i) {
    const double yr = zr[i + en * n], yi = zi[i + en * n];
    zr[i + en * n] = sr * yr - si * yi;
    zi[i + en * n] = sr * yi + si * yr;
  }
}

// One QR step on rows and columns l..en by complex Givens rotations, applied also to the
// rows above the block, the columns to its right and the vectors.
void QRStep(long n, double* hr, double* hi, double* wr, double* wi, double* zr, double* zi, long l, long en) {
  RowRotations(n, hr, hi, wr, wi, l, en);
  double sr, si;
  RealLastDiagonal(n, hr, hi, en, &sr, &si);
  ColumnRotations(n, hr, hi, wr, wi, zr, zi, l, en);
  if (si != 0.0) PhaseColumn(n, hr, hi, zr, zi, en, sr, si);
}

// Reduces the Hessenberg matrix to triangular form; returns 0 or the 1-based index of the
// eigenvalue that needed more than 30n iterations.
long QRIterate(long n, double* hr, double* hi, double* wr, double* wi, double* zr, double* zi) {
  double tr = 0.0, ti = 0.0;
  const long limit = 30 * n;
  for (long en = n - 1; en >= 0;) {
    for (long its = 0;;) {
      const long l = FindSplit(n, hr, hi, en);
      if (l == en) {
        const long p = en + en * n;
        hr[p] += tr;
        hi[p] += ti;
        wr[en] = hr[p];
        wi[en] = hi[p];
        --en;
        break;
      }
      if (its == limit) return en + 1;
      double sr, si;
      Shift(n, hr, hi, en, its, &sr, &si);
      for (long i = 0; i <= en; ++i) {
        hr[i + i * n] -= sr;
        hi[i + i * n] -= si;
      }
      tr += sr;
      ti += si;
      ++its;
      QRStep(n, hr, hi, wr, wi, zr, zi, l, en);
    }
  }
  return 0;
}

// Eigenvectors of the triangular form by back substitution (stored in the columns of h
// above the diagonal, the diagonal counting as 1), worked a column at a time.
void BackSubstitute(long n, double* hr, double* hi, const double* wr, const double* wi, double norm) {
  for (long en = n - 1; en >= 1; --en) {
    double* xr = hr + en * n;
    double* xi = hi + en * n;
    for (long j = en - 1; j >= 0; --j) {
      double yr = wr[en] - wr[j];
      const double yi = wi[en] - wi[j];
      if (yr == 0.0 && yi == 0.0) yr = norm / 2.0;
      CDiv(xr[j], xi[j], yr, yi, &xr[j], &xi[j]);
      const double* ar = hr + j * n;
      const double* ai = hi + j * n;
      const double vr = xr[j], vi = xi[j];
      for (long i = 0; i < j; ++i) {
        xr[i] += ar[i] * vr - ai[i] * vi;
        xi[i] += ar[i] * vi + ai[i] * vr;
      }
    }
  }
}

// Vectors of the full matrix: z(:, j) += sum over k < j of z(:, k) h(k, j), from the last
// column down so the columns read are still those of the transformation.
void BackTransform(long n, const double* hr, const double* hi, double* zr, double* zi) {
  for (long j = n - 1; j >= 1; --j) {
    double* dr = zr + j * n;
    double* di = zi + j * n;
    for (long k = 0; k < j; ++k) {
      const double vr = hr[k + j * n], vi = hi[k + j * n];
      const double* cr = zr + k * n;
      const double* ci = zi + k * n;
      for (long i = 0; i < n; ++i) {
        dr[i] += cr[i] * vr - ci[i] * vi;
        di[i] += cr[i] * vi + ci[i] * vr;
      }
    }
  }
}

void NormaliseColumns(long n, double* zr, double* zi) {
  for (long j = 0; j < n; ++j) {
    double* cr = zr + j * n;
    double* ci = zi + j * n;
    double s = 0.0;
    for (long i = 0; i < n; ++i) s += cr[i] * cr[i] + ci[i] * ci[i];
    s = std::sqrt(s);
    for (long i = 0; i < n; ++i) {
      cr[i] /= s;
      ci[i] /= s;
    }
  }
}

// The Householder vector of column m - 1 (rows m..n-1) in ortr, orti; returns h, or 0 when
// the column is already zero. *g and *scale are what the end of the step needs.
double HouseholderVector(long n, long m, double* cr, double* ci, double* ortr, double* orti, double* g,
                         double* scale) {
  *scale = 0.0;
  for (long i = m; i < n; ++i) *scale += std::fabs(cr[i]) + std::fabs(ci[i]);
  if (*scale == 0.0) return 0.0;
  double h = 0.0;
  for (long i = n - 1; i >= m; --i) {
    ortr[i] = cr[i] / *scale;
    orti[i] = ci[i] / *scale;
    h += ortr[i] * ortr[i] + orti[i] * orti[i];
  }
  *g = std::sqrt(h);
  const double f = Pythag(ortr[m], orti[m]);
  if (f == 0.0) {
    ortr[m] = *g;
    cr[m] = *scale;
  } else {
    h += f * *g;
    *g /= f;
    ortr[m] *= 1.0 + *g;
    orti[m] *= 1.0 + *g;
  }
  return h;
}

// (I - u u*/h) A on columns m..n-1.
void ReflectLeft(long n, long m, double* hr, double* hi, const double* ortr, const double* orti, double h) {
  for (long j = m; j < n; ++j) {
    double* ar = hr + j * n;
    double* ai = hi + j * n;
    double sr = 0.0, si = 0.0;
    for (long i = n - 1; i >= m; --i) {
      sr += ortr[i] * ar[i] + orti[i] * ai[i];
      si += ortr[i] * ai[i] - orti[i] * ar[i];
    }
    sr /= h;
    si /= h;
    for (long i = m; i < n; ++i) {
      ar[i] += -sr * ortr[i] + si * orti[i];
      ai[i] += -sr * orti[i] - si * ortr[i];
    }
  }
}

// A (I - u u*/h) on every row; the row sums are gathered a column at a time in fr, fi.
void ReflectRight(long n, long m, double* hr, double* hi, const double* ortr, const double* orti, double h,
                  double* fr, double* fi) {
  std::fill(fr, fr + n, 0.0);
  std::fill(fi, fi + n, 0.0);
  for (long j = n - 1; j >= m; --j) {
    const double* ar = hr + j * n;
    const double* ai = hi + j * n;
    for (long i = 0; i < n; ++i) {
      fr[i] += ortr[j] * ar[i] - orti[j] * ai[i];
      fi[i] += ortr[j] * ai[i] + orti[j] * ar[i];
    }
  }
  for (long i = 0; i < n; ++i) {
    fr[i] /= h;
    fi[i] /= h;
  }
  for (long j = m; j < n; ++j) {
    double* ar = hr + j * n;
    double* ai = hi + j * n;
    for (long i = 0; i < n; ++i) {
      ar[i] += -fr[i] * ortr[j] - fi[i] * orti[j];
      ai[i] += fr[i] * orti[j] - fi[i] * ortr[j];
    }
  }
}

}  // namespace

void Corth(long n, double* hr, double* hi, double* ortr, double* orti) {
  if (n < 3) return;
  TempScope scope;
  double* fr = static_cast<double*>(EMemoryManager::AllocTemp(uint64_t(2 * n), sizeof(double)));
  for (long m = 1; m <= n - 2; ++m) {
    double* cr = hr + (m - 1) * n;
    double* ci = hi + (m - 1) * n;
    ortr[m] = orti[m] = 0.0;
    double g = 0.0, scale = 0.0;
    const double h = HouseholderVector(n, m, cr, ci, ortr, orti, &g, &scale);
    if (h == 0.0) continue;
    ReflectLeft(n, m, hr, hi, ortr, orti, h);
    ReflectRight(n, m, hr, hi, ortr, orti, h, fr, fr + n);
    ortr[m] *= scale;
    orti[m] *= scale;
    cr[m] *= -g;
    ci[m] *= -g;
  }
}

long comqr2(long n, double* ortr, double* orti, double* hr, double* hi, double* wr, double* wi,
            double* zr, double* zi) {
  if (n <= 0) return 0;
  AccumulateReflections(n, ortr, orti, hr, hi, zr, zi);
  MakeSubdiagonalReal(n, hr, hi, zr, zi);
  const long status = QRIterate(n, hr, hi, wr, wi, zr, zi);
  if (status != 0) return status;
  double norm = 0.0;
  for (long p = 0; p < n * n; ++p) norm += std::fabs(hr[p]) + std::fabs(hi[p]);
  if (n == 1 || norm == 0.0) return 0;
  BackSubstitute(n, hr, hi, wr, wi, norm);
  BackTransform(n, hr, hi, zr, zi);
  NormaliseColumns(n, zr, zi);
  return 0;
}

}  // namespace zota
