// General eigen decomposition against closed forms and LAPACK's zgeev.
#include "numerics/linalg/eigen_general.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "numerics/linalg/algebra_oracle.h"

using namespace zota;
using namespace algtest;

namespace {

using cplx = std::complex<double>;

// Decomposes complex matrices held as separate real and imaginary column-major arrays and checks
// eigenvalues and vectors. Eigen chains Corth and comqr2 and returns their output in a
// GeneralResult, whose status is 0 on success. Small matrices are compared with known answers;
// random ones go through Residual, a unit-length check and a comparison with zgeev's eigenvalues.
// A matrix containing NaN must end with a positive status.
struct GeneralResult {
  Matrix wr, wi, zr, zi;
  long status;
};

// The matrices arrive by value because both routines work in place, which leaves the caller's
// originals intact for Residual. Corth must run first: comqr2 takes up the reduced hr and hi
// together with the transformation data left in ortr and orti.
GeneralResult Eigen(Matrix hr, Matrix hi, long n) {
  GeneralResult r{Zeros(n), Zeros(n), Zeros(n * n), Zeros(n * n), 0};
  Matrix ortr = Zeros(n), orti = Zeros(n);
  Corth(n, hr.data(), hi.data(), ortr.data(), orti.data());
  r.status = comqr2(n, ortr.data(), orti.data(), hr.data(), hi.data(), r.wr.data(), r.wi.data(),
                    r.zr.data(), r.zi.data());
  return r;
}

TEST(GeneralEigen, ClosedForms) {
  GeneralResult one = Eigen({2.5}, {-1.0}, 1);
  EXPECT_EQ(one.status, 0);
  EXPECT_EQ(one.wr[0], 2.5);
  EXPECT_EQ(one.wi[0], -1.0);
  EXPECT_EQ(one.zr[0], 1.0);

  GeneralResult zero = Eigen(Zeros(9), Zeros(9), 3);
  EXPECT_EQ(zero.status, 0);
  EXPECT_EQ(zero.wr, Zeros(3));
  EXPECT_EQ(zero.zr, Identity(3));

  // The rotation with rows (0, -1) and (1, 0): eigenvalues i and -i, unit vectors.
  GeneralResult rot = Eigen({0, 1, -1, 0}, Zeros(4), 2);
  EXPECT_EQ(rot.status, 0);
  // The order of i and -i is left open: the first must have magnitude 1 and the two must cancel.
  EXPECT_NEAR(std::fabs(rot.wi[0]), 1.0, 1e-15);
  EXPECT_NEAR(rot.wi[0] + rot.wi[1], 0.0, 1e-15);
  EXPECT_NEAR(rot.wr[0], 0.0, 1e-15);
  for (int j = 0; j < 2; ++j) {
    double len = 0.0;
    // std::norm is the squared modulus, so len is the squared length, which is 1 for a unit
    // vector.
    for (int i = 0; i < 2; ++i) len += std::norm(cplx(rot.zr[size_t(i + 2 * j)], rot.zi[size_t(i + 2 * j)]));
    EXPECT_NEAR(len, 1.0, 1e-15);
  }
}

TEST(GeneralEigen, RepeatedEigenvalueGivesFiniteVectors) {
  // A Jordan block: the back substitution meets an exact difference of 0.
  GeneralResult r = Eigen({2, 0, 0, 1, 2, 0, 0, 1, 2}, Zeros(9), 3);
  EXPECT_EQ(r.status, 0);
  // The matrix is upper triangular, so its eigenvalues are the diagonal entries, all 2. It has a
  // single independent eigenvector, so three independent columns cannot be expected.
  for (int j = 0; j < 3; ++j) EXPECT_DOUBLE_EQ(r.wr[size_t(j)], 2.0);
  for (double x : r.zr) EXPECT_TRUE(std::isfinite(x));
}

// Residual |A z - w z| of every pair, relative to the Frobenius norm of A.
double Residual(const Matrix& ar, const Matrix& ai, const GeneralResult& r, long n) {
  // fro collects squares and its root is taken at the end. The matrix must not be all zero, or the
  // final division has a zero divisor.
  double fro = 0.0, worst = 0.0;
  for (size_t p = 0; p < ar.size(); ++p) fro += ar[p] * ar[p] + ai[p] * ai[p];
  for (long j = 0; j < n; ++j) {
    const cplx w(r.wr[size_t(j)], r.wi[size_t(j)]);
    for (long i = 0; i < n; ++i) {
      cplx s = 0.0;
      for (long k = 0; k < n; ++k)
        s += cplx(ar[size_t(i + k * n)], ai[size_t(i + k * n)]) * cplx(r.zr[size_t(k + j * n)], r.zi[size_t(k + j * n)]);
      // s now holds row i of A times vector j; subtracting w times component i leaves the residual
      // of that row.
      s -= w * cplx(r.zr[size_t(i + j * n)], r.zi[size_t(i + j * n)]);
      worst = std::max(worst, std::abs(s));
    }
  }
  return worst / std::sqrt(fro);
}

TEST(GeneralEigen, RandomMatricesAgainstLapack) {
  for (long n : {2L, 3L, 4L, 9L, 40L, 120L, 200L}) {
    for (bool complexInput : {false, true}) {
      SCOPED_TRACE(testing::Message() << "n " << n << (complexInput ? " complex" : " real"));
      const Matrix ar = RandomMatrix(n, n, unsigned(300 + n));
      const Matrix ai = complexInput ? RandomMatrix(n, n, unsigned(400 + n)) : Zeros(n * n);
      GeneralResult r = Eigen(ar, ai, n);
      ASSERT_EQ(r.status, 0);
      EXPECT_LT(Residual(ar, ai, r, n), 1e-13);
      for (long j = 0; j < n; ++j) {
        // A zero vector would satisfy A z = w z with no residual, so the length is checked as
        // well.
        double len = 0.0;
        for (long i = 0; i < n; ++i) len += std::norm(cplx(r.zr[size_t(i + j * n)], r.zi[size_t(i + j * n)]));
        EXPECT_NEAR(len, 1.0, 1e-13);
      }

      // zgeev overwrites its input, so it gets its own interleaved copy. With "N" for both sides
      // it computes no vectors, which is why their pointers may be null with a leading dimension
      // of 1.
      std::vector<cplx> a(static_cast<size_t>(n * n)), w(static_cast<size_t>(n)), work(static_cast<size_t>(4 * n));
      for (size_t p = 0; p < a.size(); ++p) a[p] = cplx(ar[p], ai[p]);
      Matrix rwork = Zeros(2 * n);
      int in = int(n), one = 1, lwork = int(4 * n), info = 0;
      zgeev_("N", "N", &in, a.data(), &in, w.data(), nullptr, &one, nullptr, &one, work.data(), &lwork,
             rwork.data(), &info, 1, 1);
      ASSERT_EQ(info, 0);
      // Each LAPACK eigenvalue has one of ours close by (the order differs).
      for (const cplx& lw : w) {
        // The start value is larger than any plausible distance. A NaN eigenvalue compares false
        // in std::min and leaves nearest unchanged, so it cannot count as a match.
        double nearest = 1e300;
        for (long j = 0; j < n; ++j) nearest = std::min(nearest, std::abs(lw - cplx(r.wr[size_t(j)], r.wi[size_t(j)])));
        EXPECT_LT(nearest, 1e-10 * std::sqrt(double(n)));
      }
    }
  }
}

TEST(GeneralEigen, NotANumberEndsWithIterationIndex) {
  Matrix a = RandomMatrix(5, 5, 8);
  // Index 7 = 2 + 1 * 5 is row 2, column 1, counting from 0.
  a[7] = std::nan("");
  GeneralResult r = Eigen(a, Zeros(25), 5);
  EXPECT_GT(r.status, 0);
}

}  // namespace
