// Gauss-Jordan inverses: closed forms, random matrices, and the generalised inverse.
#include "numerics/linalg/gauss_jordan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "numerics/linalg/algebra_oracle.h"

using namespace zota;
using namespace algtest;

namespace {

// Inverts matrices in place with ginv, ginvGeneralized and CMatrixInv and checks the results by
// multiplying back. Invert supplies the workspace for the two real routines and returns the
// overwritten matrix, the status and the determinant. For ginv and CMatrixInv a nonzero status is
// the step at which elimination stopped; for ginvGeneralized it is the number of dropped pivots.
// Singular input is therefore judged differently: an early stop in one case, the identities of a
// generalised inverse in the other.
struct Inverse {
  Matrix a;
  long status;
  double det;
};

// The by-value matrix becomes the inverse, so callers keep the original for multiplying back. The
// extra element in order and work gives them storage even when n is 0.
Inverse Invert(Matrix a, long n, bool generalised = false) {
  std::vector<long> order(static_cast<size_t>(n) + 1);
  Matrix work = Zeros(2 * n + 1);
  double det = 0.0;
  const long s = generalised ? ginvGeneralized(a.data(), n, order.data(), work.data(), &det)
                             : ginv(a.data(), n, order.data(), work.data(), &det);
  return {a, s, det};
}

TEST(Ginv, ClosedForms) {
  Inverse tiny = Invert({5e-12}, 1);
  // A lone pivot of 5e-12 already counts as singular at step 1, yet the determinant still reports
  // its value.
  EXPECT_EQ(tiny.status, 1);
  EXPECT_EQ(tiny.det, 5e-12);

  // The rows are (0, 2) and (3, 0): the zero in the first diagonal position forces a pivot choice
  // off the diagonal, and the determinant is 0 * 0 - 2 * 3 = -6.
  Inverse swap = Invert({0, 3, 2, 0}, 2);
  EXPECT_EQ(swap.status, 0);
  EXPECT_EQ(swap.det, -6.0);
  EXPECT_EQ(swap.a, (Matrix{0, 0.5, 1.0 / 3.0, 0}));

  Inverse empty = Invert({}, 0);
  EXPECT_EQ(empty.status, 0);
  // The determinant of an empty matrix is the empty product, 1.
  EXPECT_EQ(empty.det, 1.0);
}

TEST(Ginv, RandomMatrices) {
  for (long n : {1L, 2L, 3L, 17L, 80L, 200L}) {
    SCOPED_TRACE(n);
    const Matrix a = RandomMatrix(n, n, unsigned(700 + n));
    Inverse inv = Invert(a, n);
    ASSERT_EQ(inv.status, 0);
    EXPECT_LT(RelDiff(Multiply(a, inv.a, n, n, n), Identity(n)), 1e-11);
    Matrix lap = a;
    std::vector<int> ipiv(static_cast<size_t>(n));
    int in = int(n), info = 0;
    dgetrf_(&in, &in, lap.data(), &in, ipiv.data(), &info);
    double det = 1.0;
    // The determinant is the product of U's diagonal, negated for each row exchange. LAPACK's
    // pivot indices start at 1, so an entry other than i + 1 marks an exchange.
    for (long i = 0; i < n; ++i) det *= (ipiv[size_t(i)] != i + 1 ? -1.0 : 1.0) * lap[size_t(i + i * n)];
    EXPECT_NEAR(inv.det, det, 1e-11 * std::fabs(det));
  }
}

TEST(Ginv, SingularStopsAtStep) {
  // The second row is twice the first, so after one elimination step what remains is 0 and step 2
  // has no pivot.
  Inverse s = Invert({1, 2, 2, 4}, 2);
  EXPECT_EQ(s.status, 2);
}

// A G A = A and G A G = G for the generalised variant.
void ExpectGeneralisedInverse(const Matrix& a, long n, long dropped) {
  Inverse g = Invert(a, n, true);
  EXPECT_EQ(g.status, dropped);
  EXPECT_EQ(g.det, dropped ? 0.0 : g.det);
  const Matrix aga = Multiply(Multiply(a, g.a, n, n, n), a, n, n, n);
  const Matrix gag = Multiply(Multiply(g.a, a, n, n, n), g.a, n, n, n);
  EXPECT_LT(RelDiff(aga, a), 1e-10);
  EXPECT_LT(RelDiff(gag, g.a), 1e-10 * std::max(1.0, MaxAbs(g.a)));
}

TEST(GinvGeneralized, RankDeficientMatrices) {
  // A dependent row whose own column is needed by a later row.
  ExpectGeneralisedInverse({1, 1, 0, 0, 0, 1, 0, 0, 0}, 3, 1);
  // A covariance matrix with a repeated variable.
  ExpectGeneralisedInverse({2, 1, 2, 1, 3, 1, 2, 1, 2}, 3, 1);
  for (long n : {4L, 10L, 50L}) {
    SCOPED_TRACE(n);
    const long r = n / 2;
    const Matrix b = RandomMatrix(n, r, unsigned(n)), c = RandomMatrix(r, n, unsigned(n + 1));
    // Random n x r and r x n factors give a product of rank r, so n - r pivots must drop: 5 of 10
    // for n = 10. The next call repeats this with a symmetric product.
    ExpectGeneralisedInverse(Multiply(b, c, n, r, n), n, n - r);
    ExpectGeneralisedInverse(Multiply(b, Transpose(b, n, r), n, r, n), n, n - r);
  }
  // Full rank: the same as ginv.
  const Matrix a = RandomMatrix(6, 6, 1);
  Inverse g = Invert(a, 6, true), h = Invert(a, 6);
  EXPECT_EQ(g.status, 0);
  // Equality is exact, so with nothing dropped both routines must arrive at the same rounded
  // results.
  EXPECT_EQ(g.a, h.a);
  EXPECT_EQ(g.det, h.det);
}

TEST(CMatrixInv, ClosedFormAndRandom) {
  COMPLEX i1{0.0, 1.0};
  long order[1];
  COMPLEX work[2];
  EXPECT_EQ(CMatrixInv(&i1, 1, order, work), 0);
  EXPECT_EQ(i1.re, 0.0);
  // 1/i = -i.
  EXPECT_EQ(i1.im, -1.0);

  const long n = 30;
  const Matrix re = RandomMatrix(n, n, 41), im = RandomMatrix(n, n, 42);
  std::vector<COMPLEX> a(static_cast<size_t>(n * n)), w(static_cast<size_t>(2 * n));
  for (size_t p = 0; p < a.size(); ++p) a[p] = COMPLEX{re[p], im[p]};
  std::vector<long> ord(static_cast<size_t>(n));
  ASSERT_EQ(CMatrixInv(a.data(), n, ord.data(), w.data()), 0);
  double worst = 0.0;
  for (long i = 0; i < n; ++i)
    for (long j = 0; j < n; ++j) {
      // The product uses re and im, since a now holds the inverse.
      std::complex<double> s = 0.0;
      for (long k = 0; k < n; ++k)
        s += std::complex<double>(re[size_t(i + k * n)], im[size_t(i + k * n)]) *
             std::complex<double>(a[size_t(k + j * n)].re, a[size_t(k + j * n)].im);
      worst = std::max(worst, std::abs(s - (i == j ? 1.0 : 0.0)));
    }
  EXPECT_LT(worst, 1e-11);

  // This is (1 + i) times the singular real matrix used for ginv, so elimination must again stop
  // at step 2.
  COMPLEX sing[4] = {{1, 1}, {2, 2}, {2, 2}, {4, 4}};
  long o2[2];
  COMPLEX w2[4];
  EXPECT_EQ(CMatrixInv(sing, 2, o2, w2), 2);
}

}  // namespace
