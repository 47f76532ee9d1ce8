// EIGEN: a SYMMETRIC matrix takes the real symmetric path (optionally the generalised
// problem A x = lambda B x, scaled vectors, explained shares); any other the complex path,
// sorted by a chosen key. A B that is not positive definite is refused, and an iteration
// that stops at its limit is reported.
#include "instructions/statistics/eigen_instruction.h"

#include <cmath>
#include <cstring>
#include <numeric>
#include <vector>

#include "base/messages.h"
#include "base/thread.h"
#include "instructions/statistics/matrix_arguments.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/workspace/matrix.h"
#include "numerics/linalg/eigen_general.h"
#include "numerics/linalg/eigen_sym.h"
#include "numerics/linalg/symalg.h"

namespace zota {

namespace {

constexpr int64_t kSortReal = 2, kSortImaginary = 3;  // SOR choices; ABS (1) is the default
constexpr int64_t kScaleIdentity = 2;                 // DMA=IDE

using Matrix = std::vector<double>;  // column-major n x n

// The packed lower triangle of a full symmetric matrix.
Matrix Packed(const Matrix& full, long n) {
  Matrix p(size_t(n) * size_t(n + 1) / 2);
  for (long i = 0; i < n; ++i)
    for (long j = 0; j <= i; ++j) p[size_t(i * (i + 1) / 2 + j)] = full[size_t(j * n + i)];
  return p;
}

// The generalised problem reduced to an ordinary one: C = M A M' with M = L^-1 from B = L L'.
// B below full rank is an error; m receives M (full, column-major).
Matrix ReduceGeneral(const Matrix& a, long n, Matrix& m) {
  auto* bm = OptionObject<MATRIX>(kEigenOptGen);
  MATRIX::Check(bm);
  if (bm->data == nullptr) error(msg::kArrayNotDimensioned, bm->name);
  if (bm->rows != n || bm->columns != n)
    error(msg::kWrongDimensions, n, n, long(bm->rows), long(bm->columns));
  Matrix factor = Packed(FullElements(bm, n), n);
  long singularity = 0;
  const long rank = symalg(factor.data(), n, SYMALG_INVERTEDFACTOR, nullptr, nullptr, &singularity);
  if (rank < n) error(msg::kSingularAtPosition, "GENERAL matrix", singularity > 0 ? singularity : rank + 1, "Cholesky factor");
  m.assign(size_t(n) * size_t(n), 0.0);
  for (long i = 0; i < n; ++i)
    for (long j = 0; j <= i; ++j) m[size_t(j * n + i)] = factor[size_t(i * (i + 1) / 2 + j)];
  Matrix ma(size_t(n) * size_t(n), 0.0), c(size_t(n) * size_t(n), 0.0);
  for (long j = 0; j < n; ++j)
    for (long k = 0; k < n; ++k)
      for (long i = 0; i < n; ++i) ma[size_t(j * n + i)] += m[size_t(k * n + i)] * a[size_t(j * n + k)];
  for (long j = 0; j < n; ++j)
    for (long k = 0; k < n; ++k)
      for (long i = 0; i < n; ++i) c[size_t(j * n + i)] += ma[size_t(k * n + i)] * m[size_t(k * n + j)];
  return c;
}

void SymmetricPath(const Matrix& a, long n, double* values, double* vectors) {
  const bool general = OptionGiven(kEigenOptGen);
  Matrix m;
  const Matrix c = general ? ReduceGeneral(a, n, m) : a;
  Matrix packed = Packed(c, n);
  Matrix z(size_t(n) * size_t(n)), d(static_cast<size_t>(n)), e(static_cast<size_t>(n));
  HouseholderReduction(packed.data(), n, z.data(), d.data(), e.data());
  YieldCheck(0);
  if (TridiagonalQLEigen(n, z.data(), d.data(), e.data()) != 0) warn(msg::kIterationLimitReached);
  // Back to the vectors of the generalised problem: x = M' y.
  if (general && vectors != nullptr) {
    Matrix x(size_t(n) * size_t(n), 0.0);
    for (long j = 0; j < n; ++j)
      for (long i = 0; i < n; ++i)
        for (long k = 0; k < n; ++k) x[size_t(j * n + i)] += m[size_t(i * n + k)] * z[size_t(j * n + k)];
    z = x;
  }
  if (double* explain = OutputMatrix(OptionObject<MATRIX>(kEigenOptExp), n, n)) {
    for (long j = 0; j < n; ++j)
      for (long i = 0; i < n; ++i) {
        const double v = z[size_t(j * n + i)];
        explain[j * n + i] = v * v * d[size_t(j)] / c[size_t(i * n + i)];
      }
  }
  if (OptionInteger(kEigenOptSca) != 0 || OptionInteger(kEigenOptDma) == kScaleIdentity) {
    for (long j = 0; j < n; ++j) {
      const double scale = d[size_t(j)] > 0 ? -std::sqrt(d[size_t(j)]) : 0.0;
      for (long i = 0; i < n; ++i) z[size_t(j * n + i)] *= scale;
    }
  }
  if (values != nullptr) std::memcpy(values, d.data(), size_t(n) * sizeof(double));
  if (vectors != nullptr) std::memcpy(vectors, z.data(), z.size() * sizeof(double));
}

void ComplexPath(const Matrix& a, long n, double* values, double* vectors) {
  if (OptionGiven(kEigenOptGen)) warn(msg::kNotAllowedWith, "Option GENERAL", "Non-SYMMETRIC matrix");
  if (OptionGiven(kEigenOptExp)) warn(msg::kNotAllowedWith, "EXPLAIN option", "Non-SYMMETRIC matrix");
  auto* cvaMatrix = OptionObject<MATRIX>(kEigenOptCva);
  auto* cveMatrix = OptionObject<MATRIX>(kEigenOptCve);
  if (n == 0) {
    if (cvaMatrix != nullptr) MATRIX::Check(cvaMatrix)->Write(0, 1);
    if (cveMatrix != nullptr) MATRIX::Check(cveMatrix)->Write(0, 0);
    return;
  }
  const size_t nn = size_t(n) * size_t(n);
  Matrix hr = a, hi(nn, 0.0), ortr(static_cast<size_t>(n)), orti(static_cast<size_t>(n)), wr(static_cast<size_t>(n)), wi(static_cast<size_t>(n));
  Matrix zr(nn), zi(nn);
  Corth(n, hr.data(), hi.data(), ortr.data(), orti.data());
  YieldCheck(0);
  if (comqr2(n, ortr.data(), orti.data(), hr.data(), hi.data(), wr.data(), wi.data(), zr.data(),
             zi.data()) != 0) {
    // The vectors were not formed: missing rather than whatever the arrays held.
    warn(msg::kIterationLimitReached);
    zr.assign(nn, missing);
    zi.assign(nn, missing);
  }
  const int64_t sort = OptionInteger(kEigenOptSor);
  auto key = [&](long j) {
    if (sort == kSortReal) return wr[size_t(j)];
    if (sort == kSortImaginary) return wi[size_t(j)];
    return wr[size_t(j)] * wr[size_t(j)] + wi[size_t(j)] * wi[size_t(j)];
  };
  // Selection into decreasing key order, swapping only for a strictly greater key.
  std::vector<long> order(static_cast<size_t>(n));
  std::iota(order.begin(), order.end(), 0L);
  for (long p = 0; p < n; ++p)
    for (long q = p + 1; q < n; ++q)
      if (key(order[size_t(q)]) > key(order[size_t(p)])) std::swap(order[size_t(p)], order[size_t(q)]);

  COMPLEX* cva = cvaMatrix != nullptr ? static_cast<COMPLEX*>(MATRIX::Check(cvaMatrix)->Write(n, 1)) : nullptr;
  COMPLEX* cve = cveMatrix != nullptr ? static_cast<COMPLEX*>(MATRIX::Check(cveMatrix)->Write(n, n)) : nullptr;
  for (long k = 0; k < n; ++k) {
    const long j = order[size_t(k)];
    if (cva != nullptr) cva[k] = COMPLEX{wr[size_t(j)], wi[size_t(j)]};
    if (values != nullptr) values[k] = wr[size_t(j)];
    for (long i = 0; i < n; ++i) {
      if (cve != nullptr) cve[k * n + i] = COMPLEX{zr[size_t(j * n + i)], zi[size_t(j * n + i)]};
      if (vectors != nullptr) vectors[k * n + i] = zr[size_t(j * n + i)];
    }
  }
}

}  // namespace

void EigenInstruction() {
  long n = 0;
  MATRIX* a = SquareParameter(1, "EIGEN", "matrix", "NxN", &n);
  const Matrix full = FullElements(a, n);
  double* vectors = ParamGiven(3) ? OutputMatrix(ParamObject<MATRIX>(3), n, n) : nullptr;
  double* values = ParamGiven(2) ? OutputMatrix(ParamObject<MATRIX>(2), n, 1) : nullptr;
  if (a->shape == kShapeSymmetric) {
    SymmetricPath(full, n, values, vectors);
  } else {
    ComplexPath(full, n, values, vectors);
  }
}

}  // namespace zota
