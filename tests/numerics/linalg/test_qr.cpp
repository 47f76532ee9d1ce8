// QR decomposition and the Blanchard-Quah factor.
#include "numerics/linalg/qr.h"

#include <gtest/gtest.h>

#include <cmath>

#include "numerics/linalg/algebra_oracle.h"

using namespace zota;
using namespace algtest;

namespace {

// Checks the QR and Blanchard-Quah routines through the properties that define their results: Q
// has orthonormal columns and Q*R gives A; F*F' gives Sigma and S^-1 F is lower triangular. Inputs
// come from seeded generators or are small enough to work out by hand, and the caller supplies the
// result and work arrays. Input that cannot be handled must fill the results with missing values,
// and BQFactor also returns a nonzero status.
TEST(QRDecomp, ThinFactorsReproduceA) {
  const struct {
    long m, n;
  } shapes[] = {{1, 1}, {3, 2}, {10, 10}, {50, 7}, {200, 120}};
  for (const auto& sh : shapes) {
    const long m = sh.m, n = sh.n;
    SCOPED_TRACE(testing::Message() << m << " x " << n);
    const Matrix a = RandomMatrix(m, n, unsigned(m + 31 * n));
    Matrix q = Zeros(m * n), r = Zeros(m * n), tau = Zeros(n), work = Zeros(n);
    Matrix in = a;
    QRDecomp(in.data(), m, n, q.data(), r.data(), tau.data(), work.data());
    // With a separate array for Q, the input must come back unchanged to the last bit.
    EXPECT_EQ(in, a);
    EXPECT_LT(OrthoError(q, m, n), 1e-13);
    // R is stored with m rows per column, but the product needs an n x n matrix, so the top n rows
    // are repacked with the shorter column stride.
    Matrix rTop = Zeros(n * n);
    for (long j = 0; j < n; ++j)
      for (long i = 0; i < m; ++i) {
        if (i < n) rTop[size_t(i + j * n)] = r[size_t(i + j * m)];
        if (i > j) {
          // The zeros below the diagonal are exact, including rows n to m - 1, so callers may use
          // R without clearing it.
          EXPECT_EQ(r[size_t(i + j * m)], 0.0);
        }
      }
    EXPECT_LT(RelDiff(Multiply(q, rTop, m, n, n), a), 1e-13);

    // Q in A's own array gives the same result.
    Matrix same = a, r2 = Zeros(m * n);
    QRDecomp(same.data(), m, n, same.data(), r2.data(), tau.data(), work.data());
    EXPECT_EQ(same, q);
    EXPECT_EQ(r2, r);
  }
}

TEST(QRDecomp, WideMatrixGivesMissing) {
  Matrix a = RandomMatrix(2, 3, 1), q = Zeros(6), r = Zeros(6), tau = Zeros(3), work = Zeros(3);
  QRDecomp(a.data(), 2, 3, q.data(), r.data(), tau.data(), work.data());
  for (double x : q) EXPECT_TRUE(IsMissing(x));
  for (double x : r) EXPECT_TRUE(IsMissing(x));
}

TEST(BQFactor, ClosedForms) {
  // S = I: the Cholesky factor of Sigma.
  Matrix sigma = {4, 2, 5};  // packed (4 2; 2 5)
  Matrix f = Zeros(4);
  EXPECT_EQ(BQFactor(sigma.data(), Identity(2).data(), f.data(), 2), 0);
  // Read by columns, the factor is (2 0; 1 2), and its product with its transpose is (4 2; 2 5).
  EXPECT_LT(RelDiff(f, Matrix{2, 1, 0, 2}), 1e-15);

  // Sigma = I, S diagonal: the signs of S's diagonal.
  Matrix id = {1, 0, 1, 0, 0, 1}, s = {-3, 0, 0, 0, 2, 0, 0, 0, 0.5}, g = Zeros(9);
  EXPECT_EQ(BQFactor(id.data(), s.data(), g.data(), 3), 0);
  // S^-1 F is then diag(1/3, 1/2, 2): the signs in F make that diagonal positive.
  EXPECT_LT(RelDiff(g, Matrix{-1, 0, 0, 0, 1, 0, 0, 0, 1}), 1e-15);
}

TEST(BQFactor, RandomLongRunRestriction) {
  const long n = 6;
  const Matrix sig = RandomSPD(n, 17), s = RandomMatrix(n, n, 18);
  // Sigma goes in packed; s itself is kept for the check of the restriction below.
  Matrix sigma = Pack(sig, n), f = Zeros(n * n), sCopy = s;
  ASSERT_EQ(BQFactor(sigma.data(), sCopy.data(), f.data(), n), 0);
  EXPECT_LT(RelDiff(Multiply(f, Transpose(f, n, n), n, n, n), sig), 1e-12);
  // X = S^-1 F must be lower triangular; X from dgetrf's factors of S.
  Matrix lap = s;
  std::vector<int> ipiv(static_cast<size_t>(n));
  int in = int(n), info = 0;
  dgetrf_(&in, &in, lap.data(), &in, ipiv.data(), &info);
  ASSERT_EQ(info, 0);
  Matrix x = f;
  for (long j = 0; j < n; ++j) {
    double* col = x.data() + j * n;
    for (long i = 0; i < n; ++i) {
      // ipiv is one-based and records successive exchanges, so they must be applied in increasing
      // i, all before the substitution starts.
      const long p = ipiv[size_t(i)] - 1;
      std::swap(col[i], col[p]);
    }
    // Forward substitution with L, whose unit diagonal is not stored, so nothing is divided here.
    for (long k = 0; k < n; ++k)
      for (long i = k + 1; i < n; ++i) col[i] -= lap[size_t(i + k * n)] * col[k];
    // Back substitution with U, from the last row up; col[k] must be final before it is eliminated
    // from the rows above.
    for (long k = n - 1; k >= 0; --k) {
      col[k] /= lap[size_t(k + k * n)];
      for (long i = 0; i < k; ++i) col[i] -= lap[size_t(i + k * n)] * col[k];
    }
  }
  for (long j = 0; j < n; ++j)
    for (long i = 0; i < j; ++i) EXPECT_NEAR(x[size_t(i + j * n)], 0.0, 1e-12) << i << "," << j;
}

TEST(BQFactor, SingularSReturnsInversionStep) {
  // The second row of S is twice the first, so S has no inverse.
  Matrix sigma = {1, 0, 1}, s = {1, 2, 2, 4}, f = Zeros(4);
  EXPECT_EQ(BQFactor(sigma.data(), s.data(), f.data(), 2), 2);
  for (double x : f) EXPECT_TRUE(IsMissing(x));
}

}  // namespace
