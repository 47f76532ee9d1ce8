// LU decomposition, its solver and the Gauss solver, against closed forms and dgetrf.
#include "numerics/linalg/lu.h"

#include <gtest/gtest.h>

#include <cmath>

#include "numerics/linalg/algebra_oracle.h"

using namespace zota;
using namespace algtest;

namespace {

// Factorises small hand-made and seeded random matrices, then checks the results by identities
// that hold whichever rows the pivoting picks. Matrices are column-major, element (i, j) at i +
// j*n. Decompose has to run first: it leaves the combined factors, row order, scales and parity in
// one Factors, and the same lu and perm then feed ReconstructionError and both directions of
// lusolver. GaussSolver is tested apart, on raw arrays without a stored factorisation.
struct Factors {
  Matrix lu, scale;
  std::vector<long> perm;
  short parity = 0;
  short status = 0;
};

Factors Decompose(const Matrix& a, long n) {
  // ludecomp works in place, so it gets a copy; the caller's a stays intact for the later
  // comparisons.
  Factors f{a, Zeros(n), std::vector<long>(static_cast<size_t>(n)), 0, 0};
  f.status = ludecomp(f.lu.data(), n, f.perm.data(), f.scale.data(), &f.parity);
  return f;
}

// L*U against the rows of A taken in the order perm.
double ReconstructionError(const Factors& f, const Matrix& a, long n) {
  Matrix l = Identity(n), u = Zeros(n * n), pa = Zeros(n * n);
  for (long j = 0; j < n; ++j)
    for (long i = 0; i < n; ++i) {
      (i > j ? l : u)[size_t(i + j * n)] = f.lu[size_t(i + j * n)];
      // perm[i] is the zero-based row of A that ended up as row i: with perm = {1, 0}, row 0 of pa
      // is row 1 of A.
      pa[size_t(i + j * n)] = a[size_t(f.perm[size_t(i)] + j * n)];
    }
  return RelDiff(Multiply(l, u, n, n, n), pa);
}

TEST(LUDecomp, ExchangeAndSolveBothWays) {
  // The zero in the top left corner forces a row exchange, hence parity -1. The matrix is its own
  // transpose and inverse, so both solves just swap 3 and 5.
  const Matrix a = {0, 1, 1, 0};
  Factors f = Decompose(a, 2);
  EXPECT_EQ(f.status, 1);
  EXPECT_EQ(f.parity, -1);
  EXPECT_EQ(f.perm, (std::vector<long>{1, 0}));
  double work[2];
  double b[2] = {3.0, 5.0};
  lusolver(f.lu.data(), b, 2, f.perm.data(), work, FALSE);
  EXPECT_EQ(b[0], 5.0);
  EXPECT_EQ(b[1], 3.0);
  double bt[2] = {3.0, 5.0};
  lusolver(f.lu.data(), bt, 2, f.perm.data(), work, TRUE);
  EXPECT_EQ(bt[0], 5.0);
  EXPECT_EQ(bt[1], 3.0);
}

TEST(LUDecomp, ScaledPivotAndZeroRow) {
  // Row 0 is large elsewhere, so its weight in column 0 is small: row 1 is the pivot.
  Factors f = Decompose({2, 1, 1000, 0.5}, 2);
  EXPECT_EQ(f.status, 1);
  EXPECT_EQ(f.perm, (std::vector<long>{1, 0}));

  Factors z = Decompose({1, 0, 2, 2, 0, 3, 3, 0, 4}, 3);
  EXPECT_EQ(z.status, 0);
  // The scales move with their rows: the zero scale must sit at the position where perm names the
  // zero row, 1.
  for (long i = 0; i < 3; ++i) EXPECT_EQ(z.scale[size_t(i)] == 0.0, z.perm[size_t(i)] == 1) << i;
}

TEST(LUDecomp, RandomMatricesAgainstLapack) {
  for (long n : {1L, 2L, 3L, 10L, 47L, 48L, 49L, 97L, 200L}) {
    SCOPED_TRACE(n);
    const Matrix a = RandomMatrix(n, n, unsigned(500 + n));
    Factors f = Decompose(a, n);
    ASSERT_EQ(f.status, 1);
    EXPECT_LT(ReconstructionError(f, a, n), 1e-12);

    // The determinant (log of its magnitude and its sign) agrees with dgetrf's.
    Matrix lap = a;
    std::vector<int> ipiv(static_cast<size_t>(n));
    int in = int(n), info = 0;
    dgetrf_(&in, &in, lap.data(), &in, ipiv.data(), &info);
    ASSERT_EQ(info, 0);
    // Logs keep a product of up to 200 pivots from overflowing or underflowing. Determinants are
    // compared because the two routines may pivot on different rows and so have different factors.
    double logLap = 0.0, logOurs = 0.0;
    int signLap = 1, signOurs = f.parity;
    for (long i = 0; i < n; ++i) {
      const double dl = lap[size_t(i + i * n)], dz = f.lu[size_t(i + i * n)];
      logLap += std::log(std::fabs(dl));
      logOurs += std::log(std::fabs(dz));
      // ipiv is one-based, and an entry other than i + 1 means an exchange. A negative pivot and
      // an exchange each flip the sign, so together they cancel.
      if ((dl < 0) != (ipiv[size_t(i)] != i + 1)) signLap = -signLap;
      if (dz < 0) signOurs = -signOurs;
    }
    EXPECT_NEAR(logOurs, logLap, 1e-11 * std::max(1.0, std::fabs(logLap)));
    EXPECT_EQ(signOurs, signLap);

    // Both solves reproduce a known solution.
    const Matrix x = RandomMatrix(n, 1, unsigned(n));
    Matrix b = Multiply(a, x, n, n, 1), bt = Multiply(Transpose(a, n, n), x, n, n, 1), work = Zeros(n);
    // lusolver overwrites the right-hand side with the solution, and one factorisation serves both
    // A and its transpose.
    lusolver(f.lu.data(), b.data(), n, f.perm.data(), work.data(), FALSE);
    lusolver(f.lu.data(), bt.data(), n, f.perm.data(), work.data(), TRUE);
    EXPECT_LT(RelDiff(b, x), 1e-10);
    EXPECT_LT(RelDiff(bt, x), 1e-10);
  }
}

TEST(LUDecomp, SingularMatrixGivesZeroComponentsNotInfinities) {
  const long n = 60, r = 40;
  const Matrix b = RandomMatrix(n, r, 2), c = RandomMatrix(r, n, 3);
  const Matrix a = Multiply(b, c, n, r, n);
  Factors f = Decompose(a, n);
  // The rank is at most 40 of 60, so status is 0, yet the factors must still multiply back to the
  // permuted matrix.
  EXPECT_EQ(f.status, 0);
  EXPECT_LT(ReconstructionError(f, a, n), 1e-12);
  Matrix rhs = RandomMatrix(n, 1, 4), work = Zeros(n);
  lusolver(f.lu.data(), rhs.data(), n, f.perm.data(), work.data(), FALSE);
  // A singular system need not have a solution for a random right-hand side, so only finiteness is
  // required.
  for (double v : rhs) EXPECT_TRUE(std::isfinite(v));
}

TEST(GaussSolver, SolvesAndChecksPivots) {
  for (long n : {1L, 2L, 5L, 30L}) {
    Matrix a = RandomMatrix(n, n, unsigned(n));
    for (long i = 0; i < n; ++i) a[size_t(i + i * n)] += double(n);  // no pivoting needed
    const Matrix x = RandomMatrix(n, 1, unsigned(7 * n));
    Matrix b = Multiply(a, x, n, n, 1), out = Zeros(n);
    // Copies are taken before the first solve, so that the checked solver starts from the same
    // input even if the first one alters its arrays.
    Matrix a2 = a, b2 = b, out2 = Zeros(n);
    GaussSolver(a.data(), b.data(), out.data(), n);
    EXPECT_LT(RelDiff(out, x), 1e-13) << n;
    EXPECT_EQ(GaussSolverChecked(a2.data(), b2.data(), out2.data(), n), 0);
    EXPECT_EQ(out2, out);
  }
  Matrix a = {0, 1, 1, 0}, b = {1, 2}, x = {-7, -7};
  // The result is the one-based step of the zero pivot, here the first, and x keeps its -7.
  EXPECT_EQ(GaussSolverChecked(a.data(), b.data(), x.data(), 2), 1);
  EXPECT_EQ(x[0], -7.0);
  Matrix c = {1, 1, 1, 1}, d = {1, 2};
  // Elimination leaves 1 - 1*1 = 0 as the second pivot, hence 2.
  EXPECT_EQ(GaussSolverChecked(c.data(), d.data(), x.data(), 2), 2);
}

}  // namespace
