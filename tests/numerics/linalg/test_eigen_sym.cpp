// Symmetric eigen decomposition against closed forms and LAPACK's dsyev.
#include "numerics/linalg/eigen_sym.h"

#include <gtest/gtest.h>

#include <cmath>

#include "numerics/linalg/algebra_oracle.h"

using namespace zota;
using namespace algtest;

namespace {

// Decomposes symmetric matrices and checks that eigenvalues come out in descending order with
// orthonormal vectors in the matching columns of z. Eigen packs the matrix, reduces it to
// tridiagonal form and then iterates, returning vectors, values and a status that is 0 on success.
// Known small cases come first, then a repeated eigenvalue, random matrices against dsyev, and NaN
// input.
struct EigenResult {
  Matrix z, d;
  long status;
};

// Pack reads the lower triangle, so the upper one has no effect here. HouseholderReduction must
// come first, since it fills z, d and e, which TridiagonalQLEigen then turns into the vectors and
// values.
EigenResult Eigen(const Matrix& full, long n) {
  Matrix packed = Pack(full, n);
  EigenResult r{Matrix(size_t(n * n)), Matrix(size_t(n)), 0};
  Matrix e = Zeros(n);
  HouseholderReduction(packed.data(), n, r.z.data(), r.d.data(), e.data());
  r.status = TridiagonalQLEigen(n, r.z.data(), r.d.data(), e.data());
  return r;
}

TEST(SymmetricEigen, ClosedForms) {
  EigenResult one = Eigen({-3.5}, 1);
  EXPECT_EQ(one.status, 0);
  EXPECT_EQ(one.d[0], -3.5);
  EXPECT_EQ(one.z[0], 1.0);

  EigenResult two = Eigen({2, 1, 1, 2}, 2);
  EXPECT_EQ(two.status, 0);
  EXPECT_NEAR(two.d[0], 3.0, 1e-15);
  EXPECT_NEAR(two.d[1], 1.0, 1e-15);
  // The vector for 3 is (1, 1)/sqrt(2) up to sign, so the test takes the magnitude of one
  // component and requires the other to equal it.
  EXPECT_NEAR(std::fabs(two.z[0]), std::sqrt(0.5), 1e-15);
  EXPECT_NEAR(two.z[0], two.z[1], 1e-15);

  // A diagonal matrix: values sorted, vectors the unit vectors permuted alike.
  const double diag[4] = {1.0, 4.0, -2.0, 3.0};
  Matrix full(16, 0.0);
  // In a 4 x 4 column-major array the diagonal entries are 5 apart.
  for (int i = 0; i < 4; ++i) full[size_t(i * 5)] = diag[i];
  EigenResult dg = Eigen(full, 4);
  const double sorted[4] = {4.0, 3.0, 1.0, -2.0};
  // from[j] is the original position of the j-th largest value: 4.0 stood at index 1, so column 0
  // must be unit vector 1, with either sign.
  const int from[4] = {1, 3, 0, 2};
  for (int j = 0; j < 4; ++j) {
    EXPECT_DOUBLE_EQ(dg.d[size_t(j)], sorted[j]);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(std::fabs(dg.z[size_t(i + 4 * j)]), i == from[j] ? 1.0 : 0.0);
  }
}

TEST(SymmetricEigen, RepeatedEigenvalueKeepsVectorsOrthonormal) {
  // Q diag(5, 5, 1) Q^T for a random orthogonal Q.
  const long n = 3;
  Matrix q = RandomMatrix(n, n, 4);
  // The product of q with its transpose is symmetric, so its eigenvectors supply the random
  // orthogonal matrix.
  EigenResult qr = Eigen(Multiply(q, Transpose(q, n, n), n, n, n), n);
  Matrix lam = Identity(n);
  lam[0] = lam[4] = 5.0;
  const Matrix a = Multiply(Multiply(qr.z, lam, n, n, n), Transpose(qr.z, n, n), n, n, n);
  EigenResult r = Eigen(a, n);
  EXPECT_EQ(r.status, 0);
  EXPECT_NEAR(r.d[0], 5.0, 1e-14);
  EXPECT_NEAR(r.d[1], 5.0, 1e-14);
  EXPECT_NEAR(r.d[2], 1.0, 1e-14);
  // Any rotation within the plane belonging to 5 is equally valid, so the vectors are tested for
  // orthonormality and not against qr.z.
  EXPECT_LT(OrthoError(r.z, n, n), 1e-14);
}

TEST(SymmetricEigen, RandomMatricesAgainstLapack) {
  for (long n : {2L, 3L, 5L, 16L, 50L, 117L, 200L}) {
    SCOPED_TRACE(n);
    const Matrix a = RandomSymmetric(n, unsigned(100 + n));
    EigenResult r = Eigen(a, n);
    ASSERT_EQ(r.status, 0);

    Matrix lap = a, w = Zeros(n);
    int in = int(n), lwork = int(64 * n), info = 0;
    Matrix work = Zeros(lwork);
    dsyev_("N", "L", &in, lap.data(), &in, w.data(), work.data(), &lwork, &info, 1, 1);
    ASSERT_EQ(info, 0);
    // dsyev returns ascending values, so the largest magnitude sits at one of the two ends, and
    // our j-th value pairs with its entry n - 1 - j.
    const double scale = std::max(std::fabs(w[0]), std::fabs(w[size_t(n - 1)]));
    for (long j = 0; j < n; ++j) EXPECT_NEAR(r.d[size_t(j)], w[size_t(n - 1 - j)], 1e-12 * scale);
    for (long j = 0; j + 1 < n; ++j) EXPECT_GE(r.d[size_t(j)], r.d[size_t(j + 1)]);

    // Scaling column j by its eigenvalue gives Z D, and multiplying by the transpose of Z must
    // rebuild a.
    Matrix zd = r.z;
    for (long j = 0; j < n; ++j)
      for (long i = 0; i < n; ++i) zd[size_t(i + j * n)] *= r.d[size_t(j)];
    EXPECT_LT(RelDiff(Multiply(zd, Transpose(r.z, n, n), n, n, n), a), 1e-12);
    EXPECT_LT(OrthoError(r.z, n, n), 1e-12);
  }
}

TEST(SymmetricEigen, NotANumberEndsWithIterationIndex) {
  Matrix a = RandomSymmetric(6, 3);
  // Both mirrored entries are set to keep the matrix symmetric; Pack reads the one at row 3,
  // column 2.
  a[2 + 3 * 6] = a[3 + 2 * 6] = std::nan("");
  EigenResult r = Eigen(a, 6);
  EXPECT_GT(r.status, 0);
  EXPECT_LE(r.status, 6);
}

}  // namespace
