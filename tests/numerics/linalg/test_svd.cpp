// Singular value decomposition against closed forms and LAPACK's dgesvd.
#include "numerics/linalg/svd.h"

#include <gtest/gtest.h>

#include <cmath>

#include "numerics/linalg/algebra_oracle.h"

using namespace zota;
using namespace algtest;

namespace {

// Decomposes matrices of tall, square and wide shape and checks that U*diag(w)*V' gives the input
// back, that U and V have orthonormal columns, and that w matches known or LAPACK values.
// Decompose prepares the oversized U array that SVDecomp overwrites, and Reconstruct multiplies
// the parts together again. For a wide matrix everything is compared with the input padded by zero
// rows, since U then has n rows rather than m.
struct Decomposition {
  Matrix u, w, v;
};

// U (rows x n, rows = max(m, n)), w and V of the m x n matrix a.
Decomposition Decompose(const Matrix& a, long m, long n) {
  const long rows = std::max(m, n);
  Decomposition d{Zeros(rows * n), Zeros(n), Zeros(n * n)};
  // The input sits at the front of U's array with m rows per column, even when m < n: a 2 x 3
  // matrix fills 6 of the 9 places. The result uses rows per column instead.
  std::copy(a.begin(), a.end(), d.u.begin());
  Matrix work = Zeros(n);
  SVDecomp(d.u.data(), m, n, d.w.data(), d.v.data(), work.data());
  return d;
}

Matrix Reconstruct(const Decomposition& d, long rows, long n) {
  Matrix us = d.u;
  for (long j = 0; j < n; ++j)
    for (long i = 0; i < rows; ++i) us[size_t(i + j * rows)] *= d.w[size_t(j)];
  return Multiply(us, Transpose(d.v, n, n), rows, n, n);
}

TEST(SVDecomp, ClosedForms) {
  // 3 x 2: U has orthonormal columns and reproduces A.
  const Matrix a32 = {1, 2, 3, 4, 5, 6};
  Decomposition d = Decompose(a32, 3, 2);
  EXPECT_LT(OrthoError(d.u, 3, 2), 1e-15);
  EXPECT_LT(OrthoError(d.v, 2, 2), 1e-15);
  EXPECT_LT(RelDiff(Reconstruct(d, 3, 2), a32), 1e-14);

  // 2 x 3 passed directly: the 3 x 3 U of the matrix padded with a zero row; w[2] = 0.
  const Matrix a23 = {1, 4, 2, 5, 3, 6};
  // a23 is the transpose of a32, which is why its first two singular values can be compared with
  // d's.
  Decomposition e = Decompose(a23, 2, 3);
  EXPECT_NEAR(e.w[2], 0.0, 1e-14);
  const Matrix padded = {1, 4, 0, 2, 5, 0, 3, 6, 0};
  EXPECT_LT(RelDiff(Reconstruct(e, 3, 3), padded), 1e-14);
  EXPECT_NEAR(e.w[0], d.w[0], 1e-14);  // the transpose has the same singular values
  EXPECT_NEAR(e.w[1], d.w[1], 1e-14);

  // diag(-1, 3, 2): w = 3, 2, 1.
  const Matrix dg = {-1, 0, 0, 0, 3, 0, 0, 0, 2};
  Decomposition f = Decompose(dg, 3, 3);
  // Singular values come out non-negative and in descending order; the sign of -1 has to be
  // absorbed by U or V.
  EXPECT_EQ(f.w, (Matrix{3, 2, 1}));
  EXPECT_LT(RelDiff(Reconstruct(f, 3, 3), dg), 1e-15);

  Decomposition z = Decompose(Zeros(12), 4, 3);
  EXPECT_EQ(z.w, Zeros(3));
  // Even with all singular values zero, U and V must have orthonormal columns, not zero ones.
  EXPECT_LT(OrthoError(z.u, 4, 3), 1e-15);
  EXPECT_LT(OrthoError(z.v, 3, 3), 1e-15);
}

TEST(SVDecomp, RandomMatricesAgainstLapack) {
  const struct {
    long m, n;
  } shapes[] = {{1, 1}, {2, 2}, {5, 3}, {3, 5}, {30, 30}, {100, 60}, {60, 100}, {150, 200}, {200, 200}};
  for (const auto& sh : shapes) {
    const long m = sh.m, n = sh.n, rows = std::max(m, n);
    SCOPED_TRACE(testing::Message() << m << " x " << n);
    const Matrix a = RandomMatrix(m, n, unsigned(m * 1000 + n));
    Decomposition d = Decompose(a, m, n);
    // Repacks a from m to rows elements per column, leaving zeros in the added rows of a wide
    // matrix.
    Matrix padded = Zeros(rows * n);
    for (long j = 0; j < n; ++j)
      for (long i = 0; i < m; ++i) padded[size_t(i + j * rows)] = a[size_t(i + j * m)];
    EXPECT_LT(RelDiff(Reconstruct(d, rows, n), padded), 1e-12);
    EXPECT_LT(OrthoError(d.u, rows, n), 1e-12);
    EXPECT_LT(OrthoError(d.v, n, n), 1e-12);

    Matrix lap = a, s = Zeros(std::min(m, n));
    int im = int(m), in = int(n), one = 1, lwork = int(10 * (m + n)), info = 0;
    Matrix work = Zeros(lwork);
    double dummy = 0.0;
    // "N", "N" asks for singular values only, so U and V' are dummies. The final 1, 1 are the
    // lengths of the two character arguments.
    dgesvd_("N", "N", &im, &in, lap.data(), &im, s.data(), &dummy, &one, &dummy, &one, work.data(), &lwork,
            &info, 1, 1);
    ASSERT_EQ(info, 0);
    for (long j = 0; j < n; ++j) {
      // dgesvd returns min(m, n) values; for a wide matrix the remaining n - m entries of w must
      // be zero.
      const double expect = j < std::min(m, n) ? s[size_t(j)] : 0.0;
      // The tolerance is scaled by the largest singular value, since small ones are only accurate
      // relative to it.
      EXPECT_NEAR(d.w[size_t(j)], expect, 1e-12 * s[0]) << j;
    }
  }
}

TEST(SVDecomp, NotANumberEndsWithoutHanging) {
  Matrix a = RandomMatrix(6, 4, 3);
  a[5] = std::nan("");
  // The NaN is in row 5 of column 0. No values are checked, because the point is that the
  // iteration returns.
  Decomposition d = Decompose(a, 6, 4);
  EXPECT_EQ(d.w.size(), 4u);
}

}  // namespace
