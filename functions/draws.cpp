// Random draws of vectors and matrices from the one seeded stream: multivariate normal and
// t from a factor of the covariance, Wishart and inverse Wishart (Bartlett's
// decomposition), Dirichlet, permutations, combinations, integers, a branch by weights, a
// draw from a density tabulated on a grid, normal posteriors, matrix normals with
// Kronecker covariance, and the stochastic-volatility draw. The draws consume the stream
// in a fixed order, so a seeded program repeats them exactly.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/memory.h"
#include "base/messages.h"
#include "functions/function_registry.h"
#include "language/eval/evaluator.h"
#include "functions/numeric.h"
#include "functions/numeric_support.h"
#include "functions/matrix/matrix_ops.h"
#include "language/tables/function_opcodes.h"
#include "language/types/type_table.h"
#include "numerics/random/stream.h"
#include "numerics/linalg/symalg.h"

namespace zota {

namespace {

template <typename T>
T* Temp(int64_t n) {
  return NumericTemp<T>(n);
}

// Parameters are checked before anything is drawn, so a bad call leaves the stream as it was.
void Require(bool ok, int opcode) {
  if (!ok) error(msg::kInvalidParameterOrDimension, NumericFnName(opcode));
}

WORKINGMATRIX Operand(const EVALSTACKTYPE& e) { return WORKINGMATRIX::Of(EntryMatrix(e)); }

bool AnyMissing(const WORKINGMATRIX& a) {
  for (int64_t j = 0; j < a.cols; ++j)
    for (int64_t i = 0; i < a.rows; ++i)
      if (MatrixMissing(a.Get(i, j))) return true;
  return false;
}

// y = F z for z standard normals (one per column of F): a draw with covariance F F'. The
// log kernel is that of z.
void FactorTimesNormals(const WORKINGMATRIX& f, double* y, double* z) {
  randomNormals(z, long(f.cols));
  double squares = 0;
  for (int64_t k = 0; k < f.cols; ++k) squares += z[k] * z[k];
  for (int64_t i = 0; i < f.rows; ++i) {
    double s = 0;
    for (int64_t k = 0; k < f.cols; ++k) s += f.Get(i, k) * z[k];
    y[i] = s;
  }
  CurrentRandomState().randomLogKernel = -0.5 * squares;
}

void MultivariateNormalOrT(int opcode, EVALSTACKTYPE* args, int) {
  const WORKINGMATRIX f = Operand(args[0]);
  const double nu = opcode == op::kMvT ? args[1].real : 0;
  Require(!AnyMissing(f) && (opcode != op::kMvT || (!IsMissing(nu) && GammaShapeInRange(nu / 2))),
          opcode);
  double* y = Temp<double>(f.rows);
  double* z = Temp<double>(f.cols);
  FactorTimesNormals(f, y, z);
  if (opcode == op::kMvT) {  // one chi-square for the whole vector
    double g;
    randomGammas(&g, 1, nu / 2);
    const double scale = std::sqrt((nu / 2) / g);
    double squares = 0;
    for (int64_t k = 0; k < f.cols; ++k) squares += z[k] * z[k] * scale * scale;
    for (int64_t i = 0; i < f.rows; ++i) y[i] *= scale;
    CurrentRandomState().randomLogKernel = -0.5 * (double(f.cols) + nu) * std::log(1 + squares / nu);
  }
  double* r = NumericResult(args, kShapeVector, f.rows, 1);
  std::memcpy(r, y, size_t(f.rows) * sizeof(double));
}

// W = F V F' for V Wishart(nu, I) from Bartlett's decomposition; the inverse for
// %RANWISHARTI. %RANWISHART(n, nu) takes F = I.
void Wishart(int opcode, EVALSTACKTYPE* args, int) {
  WORKINGMATRIX f;
  int64_t n;
  if (opcode == op::kWishart) {
    n = args[0].integer;
  } else {
    f = Operand(args[0]);
    Require(!AnyMissing(f), opcode);
    n = f.rows;
  }
  const int64_t k = opcode == op::kWishart ? n : f.cols;
  const double nu = args[1].real;
  Require(n >= 0 && !IsMissing(nu) && nu > double(k) - 1 && GammaShapeInRange(nu / 2), opcode);
  double* v = Temp<double>(k * (k + 1) / 2);
  randomWishart(v, long(k), nu, nullptr);
  double* w = v;
  if (opcode != op::kWishart) {
    w = Temp<double>(n * (n + 1) / 2);
    for (int64_t i = 0; i < n; ++i) {
      for (int64_t j = 0; j <= i; ++j) {
        double s = 0;
        for (int64_t a = 0; a < k; ++a)
          for (int64_t b = 0; b < k; ++b) {
            const double vab = a >= b ? v[a * (a + 1) / 2 + b] : v[b * (b + 1) / 2 + a];
            s += f.Get(i, a) * vab * f.Get(j, b);
          }
        w[i * (i + 1) / 2 + j] = s;
      }
    }
    if (opcode == op::kWishartI && symalg(w, long(n), SYMALG_INVERSE, nullptr, nullptr) < n)
      error(msg::kSingularMatrix);
  }
  double* r = NumericResult(args, kShapeSymmetric, n, n);
  std::memcpy(r, w, size_t(n * (n + 1) / 2) * sizeof(double));
}

void Dirichlet(int opcode, EVALSTACKTYPE* args, int) {
  const WORKINGMATRIX a = Operand(args[0]);
  const int64_t n = a.rows * a.cols;
  double* g = Temp<double>(n);
  double* alpha = Temp<double>(n);
  for (int64_t k = 0; k < n; ++k) {
    alpha[k] = a.cols == 1 ? a.Get(k, 0) : a.Get(0, k);
    Require(!MatrixMissing(alpha[k]) && GammaShapeInRange(alpha[k]), opcode);
  }
  double sum = 0, kernel = 0;
  for (int64_t k = 0; k < n; ++k) {
    randomGammas(&g[k], 1, alpha[k]);
    sum += g[k];
  }
  double* r = NumericResult(args, kShapeVector, n, 1);
  for (int64_t k = 0; k < n; ++k) {
    r[k] = g[k] / sum;
    kernel += (alpha[k] - 1) * std::log(r[k]);
  }
  CurrentRandomState().randomLogKernel = kernel;
}

void Integers(int opcode, EVALSTACKTYPE* args, int) {
  if (opcode == op::kInteger) {
    long out = 0;
    Require(randomIntegers(&out, 1, long(args[0].integer), long(args[1].integer), TRUE) != FALSE, opcode);
    args[0].type = kTypeInteger;
    args[0].integer = out;
    return;
  }
  const int64_t n = args[0].integer;
  const int64_t count = opcode == op::kPermute ? n : args[1].integer;
  Require(n >= 0 && count >= 0 && count <= n, opcode);
  long* drawn = Temp<long>(count);
  Require(randomIntegers(drawn, long(count), 1, long(n), FALSE) != FALSE, opcode);
  if (opcode == op::kCombo) std::sort(drawn, drawn + count);  // a combination: in order
  int64_t* out = IntegerVectorResult(args, count);
  for (int64_t k = 0; k < count; ++k) out[k] = drawn[k];
}

// The position (from 1) drawn with probability in proportion to the weights.
void Branch(int opcode, EVALSTACKTYPE* args, int) {
  const WORKINGMATRIX p = Operand(args[0]);
  const int64_t n = p.rows * p.cols;
  double total = 0;
  for (int64_t k = 0; k < n; ++k) {
    const double x = p.cols == 1 ? p.Get(k, 0) : p.Get(0, k);
    Require(!MatrixMissing(x) && x >= 0, opcode);
    total += x;
  }
  Require(total > 0, opcode);
  const double u = RandomUniform() * total;
  int64_t pick = n;
  double cumulative = 0;
  for (int64_t k = 0; k < n; ++k) {
    cumulative += p.cols == 1 ? p.Get(k, 0) : p.Get(0, k);
    if (u < cumulative) {
      pick = k + 1;
      break;
    }
  }
  args[0].type = kTypeInteger;
  args[0].integer = pick;
}

// A draw from the density f tabulated at increasing points x: the distribution function by
// the trapezoid rule, inverted at a uniform with the density taken as linear in between.
void Grid(int opcode, EVALSTACKTYPE* args, int) {
  const WORKINGMATRIX xs = Operand(args[0]);
  const WORKINGMATRIX fs = Operand(args[1]);
  const int64_t n = xs.rows * xs.cols;
  if (fs.rows * fs.cols != n)
    error(msg::kMatricesDoNotConform, xs.rows, xs.cols, fs.rows, fs.cols, NumericFnName(opcode));
  auto at = [](const WORKINGMATRIX& v, int64_t k) { return v.cols == 1 ? v.Get(k, 0) : v.Get(0, k); };
  double* cdf = Temp<double>(n);
  cdf[0] = 0;
  for (int64_t k = 1; k < n; ++k) {
    const double h = at(xs, k) - at(xs, k - 1), f0 = at(fs, k - 1), f1 = at(fs, k);
    Require(h > 0 && f0 >= 0 && f1 >= 0, opcode);
    cdf[k] = cdf[k - 1] + 0.5 * h * (f0 + f1);
  }
  Require(n >= 2 && cdf[n - 1] > 0 && std::isfinite(cdf[n - 1]), opcode);
  const double u = RandomUniform() * cdf[n - 1];
  int64_t k = 1;
  while (k < n - 1 && cdf[k] < u) ++k;
  // Within [x0, x0 + h] the density is f0 + s t; solve f0 t + s t^2 / 2 = u - F(x0).
  const double x0 = at(xs, k - 1), h = at(xs, k) - x0, f0 = at(fs, k - 1);
  const double s = (at(fs, k) - f0) / h, rest = u - cdf[k - 1];
  double t = s == 0 ? rest / f0 : (-f0 + std::sqrt(std::fmax(0.0, f0 * f0 + 2 * s * rest))) / s;
  if (!std::isfinite(t)) t = 0;
  args[0].type = kTypeReal;
  args[0].real = x0 + std::fmin(std::fmax(t, 0.0), h);
}

// The packed lower triangle of a square operand; false when an element is missing.
bool PackedOf(const WORKINGMATRIX& a, double* p) {
  for (int64_t i = 0; i < a.rows; ++i)
    for (int64_t j = 0; j <= i; ++j) {
      p[i * (i + 1) / 2 + j] = a.Get(i, j);
      if (MatrixMissing(p[i * (i + 1) / 2 + j])) return false;
    }
  return true;
}

// A draw from N(H^-1 c, H^-1) for the packed precision H and the vector c: the mean by the
// inverse, the noise by the inverse of H's Cholesky factor.
// The result is placed as a vector, or as rows x n / rows matrix when rows is given.
void PosteriorDraw(EVALSTACKTYPE* args, double* h, const double* c, int64_t n, int64_t rows = 0) {
  double* inv = Temp<double>(n * (n + 1) / 2);
  std::memcpy(inv, h, size_t(n * (n + 1) / 2) * sizeof(double));
  if (symalg(inv, long(n), SYMALG_INVERSE, nullptr, nullptr) < n) error(msg::kSingularMatrix);
  // M = L^-1 (lower); M'M = H^-1, so M' z has covariance H^-1.
  if (symalg(h, long(n), SYMALG_INVERTEDFACTOR, nullptr, nullptr) < n) error(msg::kSingularMatrix);
  double* z = Temp<double>(n);
  randomNormals(z, long(n));
  double* r = rows > 0 ? NumericResult(args, kShapeRectangular, rows, n / rows)
                       : NumericResult(args, kShapeVector, n, 1);
  double squares = 0;
  for (int64_t i = 0; i < n; ++i) {
    double mean = 0, noise = 0;
    for (int64_t j = 0; j < n; ++j) mean += (i >= j ? inv[i * (i + 1) / 2 + j] : inv[j * (j + 1) / 2 + i]) * c[j];
    for (int64_t j = i; j < n; ++j) noise += h[j * (j + 1) / 2 + i] * z[j];
    r[i] = mean + noise;
    squares += z[i] * z[i];
  }
  CurrentRandomState().randomLogKernel = -0.5 * squares;
}

// %RANMVPOST(H1, b1, H2, b2): the normal posterior of two normal sources with precisions
// H1, H2 and means b1, b2. %RANMVPOSTCMOM(C, h, H0, b0): C the cross moments of [X y] (y
// last), h the precision of the residuals, H0 and b0 the prior precision and mean.
void NormalPosterior(int opcode, EVALSTACKTYPE* args, int) {
  const WORKINGMATRIX h2 = Operand(args[2]);
  const WORKINGMATRIX b2 = Operand(args[3]);
  const int64_t n = h2.rows;
  if (h2.cols != n || b2.rows * b2.cols != n)
    error(msg::kMatricesDoNotConform, h2.rows, h2.cols, b2.rows, b2.cols, NumericFnName(opcode));
  double* h = Temp<double>(n * (n + 1) / 2);
  double* c = Temp<double>(n);
  Require(PackedOf(h2, h) && !AnyMissing(b2), opcode);
  auto vec = [](const WORKINGMATRIX& v, int64_t k) { return v.cols == 1 ? v.Get(k, 0) : v.Get(0, k); };
  for (int64_t i = 0; i < n; ++i) {
    c[i] = 0;
    for (int64_t j = 0; j < n; ++j) c[i] += h2.Get(i, j) * vec(b2, j);
  }
  if (opcode == op::kMvPost) {
    const WORKINGMATRIX h1 = Operand(args[0]);
    const WORKINGMATRIX b1 = Operand(args[1]);
    if (h1.rows != n || h1.cols != n || b1.rows * b1.cols != n)
      error(msg::kMatricesDoNotConform, h1.rows, h1.cols, n, n, NumericFnName(opcode));
    Require(!AnyMissing(h1) && !AnyMissing(b1), opcode);
    for (int64_t i = 0; i < n; ++i)
      for (int64_t j = 0; j < n; ++j) {
        if (j <= i) h[i * (i + 1) / 2 + j] += h1.Get(i, j);
        c[i] += h1.Get(i, j) * vec(b1, j);
      }
  } else {
    const WORKINGMATRIX cm = Operand(args[0]);
    const double scale = args[1].real;
    if (cm.rows != n + 1 || cm.cols != n + 1)
      error(msg::kMatricesDoNotConform, cm.rows, cm.cols, n + 1, n + 1, NumericFnName(opcode));
    Require(!AnyMissing(cm) && !IsMissing(scale) && scale >= 0, opcode);
    for (int64_t i = 0; i < n; ++i) {
      for (int64_t j = 0; j <= i; ++j) h[i * (i + 1) / 2 + j] += scale * cm.Get(i, j);
      c[i] += scale * cm.Get(i, n);
    }
  }
  PosteriorDraw(args, h, c, n);
}

// %RANMVPOSTHB(H, c): a draw from N(H^-1 c, H^-1), the normal in its canonical form
// (precision H and precision times mean c).
void CanonicalNormal(int opcode, EVALSTACKTYPE* args, int) {
  const WORKINGMATRIX hm = Operand(args[0]);
  const WORKINGMATRIX cv = Operand(args[1]);
  const int64_t n = hm.rows;
  if (hm.cols != n || cv.rows * cv.cols != n)
    error(msg::kMatricesDoNotConform, hm.rows, hm.cols, cv.rows, cv.cols, NumericFnName(opcode));
  double* h = Temp<double>(n * (n + 1) / 2);
  double* c = Temp<double>(n);
  Require(PackedOf(hm, h) && !AnyMissing(cv), opcode);
  for (int64_t i = 0; i < n; ++i) c[i] = cv.cols == 1 ? cv.Get(i, 0) : cv.Get(0, i);
  PosteriorDraw(args, h, c, n);
}

// %RANMVKRONCMOM(C, S, H0, B0): the coefficients B (k x m) of the regressions Y = X B + U
// whose rows of U are N(0, S^-1), from C the cross moments of [X Y] (X first), S the
// inverse of the residual covariance, and a normal prior on vec(B) with precision H0
// (km x km) and mean B0. Posterior precision (S kron X'X) + H0, mean by vec(X'Y S) + H0 vec(B0).
void KroneckerPosterior(int opcode, EVALSTACKTYPE* args, int) {
  const WORKINGMATRIX cm = Operand(args[0]);
  const WORKINGMATRIX sinv = Operand(args[1]);
  const WORKINGMATRIX h0 = Operand(args[2]);
  const WORKINGMATRIX b0 = Operand(args[3]);
  const int64_t m = sinv.rows, k = cm.rows - m, km = k * m;
  if (sinv.cols != m || k < 1 || cm.cols != cm.rows)
    error(msg::kMatricesDoNotConform, cm.rows, cm.cols, sinv.rows, sinv.cols,
          NumericFnName(opcode));
  if (h0.rows != km || h0.cols != km || b0.rows != k || b0.cols != m)
    error(msg::kMatricesDoNotConform, h0.rows, h0.cols, b0.rows, b0.cols, NumericFnName(opcode));
  Require(!AnyMissing(cm) && !AnyMissing(sinv) && !AnyMissing(h0) && !AnyMissing(b0), opcode);
  double* h = Temp<double>(km * (km + 1) / 2);
  double* c = Temp<double>(km);
  for (int64_t p = 0; p < km; ++p) {  // p = (equation j, regressor a), vec order
    const int64_t j = p / k, a = p % k;
    for (int64_t q = 0; q <= p; ++q) {
      const int64_t l = q / k, b = q % k;
      h[p * (p + 1) / 2 + q] = sinv.Get(j, l) * cm.Get(a, b) + h0.Get(p, q);
    }
    double s = 0;
    for (int64_t l = 0; l < m; ++l) s += cm.Get(a, k + l) * sinv.Get(l, j);  // (X'Y S)(a, j)
    for (int64_t q = 0; q < km; ++q) s += h0.Get(p, q) * b0.Get(q % k, q / k);
    c[p] = s;
  }
  PosteriorDraw(args, h, c, km, k);
}

// B = F1 Z F2' for Z standard normals: vec(B) has covariance (F2 F2') kron (F1 F1').
void MatrixNormal(int opcode, EVALSTACKTYPE* args, int) {
  const WORKINGMATRIX f1 = Operand(args[0]);
  const WORKINGMATRIX f2 = Operand(args[1]);
  Require(!AnyMissing(f1) && !AnyMissing(f2), opcode);
  const int64_t p = f1.cols, q = f2.cols;
  double* z = Temp<double>(p * q);
  randomNormals(z, long(p * q));
  double* t = Temp<double>(f1.rows * q);  // F1 Z
  for (int64_t i = 0; i < f1.rows; ++i)
    for (int64_t j = 0; j < q; ++j) {
      double s = 0;
      for (int64_t k = 0; k < p; ++k) s += f1.Get(i, k) * z[k + j * p];
      t[i + j * f1.rows] = s;
    }
  double* r = NumericResult(args, kShapeRectangular, f1.rows, f2.rows);
  for (int64_t i = 0; i < f1.rows; ++i)
    for (int64_t j = 0; j < f2.rows; ++j) {
      double s = 0;
      for (int64_t k = 0; k < q; ++k) s += t[i + k * f1.rows] * f2.Get(j, k);
      r[i + j * f1.rows] = s;
    }
  double squares = 0;
  for (int64_t k = 0; k < p * q; ++k) squares += z[k] * z[k];
  CurrentRandomState().randomLogKernel = -0.5 * squares;
}

void Scalars(int opcode, EVALSTACKTYPE* args, int) {
  double v = CurrentRandomState().randomLogKernel;
  if (opcode == op::kSvKsc) {
    const double y = args[0].real, mu = args[1].real, s2 = args[2].real;
    Require(!IsMissing(y) && !IsMissing(mu) && !IsMissing(s2) && s2 > 0, opcode);
    v = KSCDraw(y, mu, s2);
  }
  args[0].type = kTypeReal;
  args[0].real = v;
}

}  // namespace

BuiltinFamily DrawFamily() {
  static constexpr BuiltinRow rows[] = {
      {op::kDirichlet, Dirichlet},
      {op::kMvNormal, MultivariateNormalOrT},
      {op::kMvT, MultivariateNormalOrT},
      {op::kLogKernel, Scalars},
      {op::kSvKsc, Scalars},
      {op::kWishart, Wishart},
      {op::kWishartF, Wishart},
      {op::kWishartI, Wishart},
      {op::kPermute, Integers},
      {op::kCombo, Integers},
      {op::kInteger, Integers},
      {op::kBranch, Branch},
      {op::kGrid, Grid},
      {op::kMvPost, NormalPosterior},
      {op::kMvPostCmom, NormalPosterior},
      {op::kMvPostHb, CanonicalNormal},
      {op::kMvKron, MatrixNormal},
      {op::kMvKronCmom, KroneckerPosterior},
  };
  return rows;
}

}  // namespace zota
