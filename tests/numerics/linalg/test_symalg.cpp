// Packed symmetric algebra against closed forms and LAPACK's dpotrf.
#include "numerics/linalg/symalg.h"

#include <gtest/gtest.h>

#include <cmath>

#include "numerics/linalg/algebra_oracle.h"

using namespace zota;
using namespace algtest;

namespace {

// Where the calls that check it put the first zero pivot.
long singularity = 0;

// Index of (i, j), j <= i, in packed storage.
size_t P(long i, long j) { return size_t(i * (i + 1) / 2 + j); }

TEST(Symalg, EmptyMatrixGivesMissingLogDeterminant) {
  // A marker value, so that a write by the call would show.
  singularity = 7;
  double logdet = 0.0;
  EXPECT_EQ(symalg(nullptr, 0, SYMALG_INVERSE, &logdet, nullptr, &singularity), 0);
  EXPECT_TRUE(IsMissing(logdet));
  EXPECT_EQ(singularity, 7);  // left as it was
}

TEST(Symalg, ClosedFormCases) {
  double a = 4.0, logdet = 0.0;
  EXPECT_EQ(symalg(&a, 1, SYMALG_FACTOR, &logdet, nullptr), 1);
  EXPECT_DOUBLE_EQ(a, 2.0);
  // The log determinant is that of the matrix, log 4, not of its factor 2. The return value is the
  // rank.
  EXPECT_DOUBLE_EQ(logdet, std::log(4.0));

  double ones[3] = {1.0, 1.0, 1.0};
  EXPECT_EQ(symalg(ones, 2, SYMALG_INVERSE, nullptr, nullptr, &singularity), 1);
  // Pivot positions are one-based. The second pivot is 1 - 1*1 = 0, and its row and column are
  // zeroed, leaving (1 0; 0 0) as the generalised inverse.
  EXPECT_EQ(singularity, 2);
  EXPECT_DOUBLE_EQ(ones[0], 1.0);
  EXPECT_EQ(ones[1], 0.0);
  EXPECT_EQ(ones[2], 0.0);

  // A negative diagonal value is a zero pivot even with large pivots after it.
  double neg[6] = {-1.0, 0.0, 9.0, 0.0, 0.0, 16.0};
  EXPECT_EQ(symalg(neg, 3, SYMALG_FACTOR, nullptr, nullptr, &singularity), 2);
  EXPECT_EQ(singularity, 1);
  EXPECT_EQ(neg[0], 0.0);
  EXPECT_DOUBLE_EQ(neg[2], 3.0);
  EXPECT_DOUBLE_EQ(neg[5], 4.0);
}

// A second pivot of relative size 1e-10: kept by the ordinary tolerance, judged zero by the
// strict one.
TEST(Symalg, StrictToleranceJudgesSmallPivotZero) {
  const double eps = 1e-10;
  const struct {
    int job;
    long rank;
  } cases[] = {{SYMALG_FACTOR, 2},        {SYMALG_INVERTEDFACTOR, 2}, {SYMALG_INVERSE, 2},
               {SYMALG_INVERSESTRICT, 1}, {SYMALG_FACTORSTRICT, 1}};
  for (const auto& c : cases) {
    // Eliminating the first column leaves 1 + 1e-10 - 1 = 1e-10 as the second pivot.
    double a[3] = {1.0, 1.0, 1.0 + eps};
    EXPECT_EQ(symalg(a, 2, c.job, nullptr, nullptr, &singularity), c.rank) << "job " << c.job;
    // Full rank writes 0, which also clears the position left by an earlier call.
    EXPECT_EQ(singularity, c.rank == 2 ? 0 : 2) << "job " << c.job;
  }
}

TEST(Symalg, ReferenceDiagonalSetsAbsoluteFloor) {
  double a[3] = {1.0, 0.0, 1.0};
  double ref[3] = {1.0, 0.0, 1e16};  // |ref(1,1)| * precision > 1
  // A pivot of 1 passes in this matrix by itself; it is the 1e16 in the reference that lifts the
  // floor above it. The first pivot, with reference 1, is kept.
  EXPECT_EQ(symalg(a, 2, SYMALG_FACTOR, nullptr, ref, &singularity), 1);
  EXPECT_EQ(singularity, 2);
}

TEST(Symalg, MissingDiagonalStopsWithColumnsBeforeFactored) {
  const long n = 5;
  Matrix full = RandomSPD(n, 11);
  Matrix a = Pack(full, n);
  Matrix expect = a;
  int info = 0, in = int(n);
  Matrix lapack = full;
  dpotrf_("L", &in, lapack.data(), &in, &info, 1);
  // Set only after dpotrf has factored the complete matrix. Columns 0 to 2 of the factor do not
  // depend on element (3, 3), so LAPACK's are still the right reference.
  a[P(3, 3)] = missing;
  double logdet = 0.0;
  // An inverse was asked for, but the stop comes before the inversion, so the finished columns
  // hold the factor. The return value is 0, not the 3 pivots done.
  EXPECT_EQ(symalg(a.data(), n, SYMALG_INVERSE, &logdet, nullptr), 0);
  for (long j = 0; j < 3; ++j)
    for (long i = j; i < n; ++i) EXPECT_NEAR(a[P(i, j)], lapack[i + j * n], 1e-13) << i << "," << j;
  EXPECT_TRUE(IsMissing(a[P(3, 3)]));
}

// Every job on random positive definite matrices, against dpotrf and the identity.
TEST(Symalg, RandomMatricesAgainstLapack) {
  for (long n : {1L, 2L, 3L, 7L, 31L, 100L, 200L}) {
    SCOPED_TRACE(n);
    const Matrix full = RandomSPD(n, unsigned(n));
    const Matrix packed = Pack(full, n);
    Matrix lapack = full;
    int info = 0, in = int(n);
    dpotrf_("L", &in, lapack.data(), &in, &info, 1);
    ASSERT_EQ(info, 0);
    for (long j = 0; j < n; ++j)
      for (long i = 0; i < j; ++i) lapack[i + j * n] = 0.0;
    double expectLogdet = 0.0;
    // The determinant is the square of the product of the factor's diagonal, hence the 2.
    for (long i = 0; i < n; ++i) expectLogdet += 2.0 * std::log(lapack[i + i * n]);

    Matrix l = packed;
    double logdet = 0.0;
    ASSERT_EQ(symalg(l.data(), n, SYMALG_FACTOR, &logdet, nullptr, &singularity), n);
    EXPECT_EQ(singularity, 0);
    EXPECT_LT(RelDiff(Unpack(l, n, false), lapack), 1e-12);
    EXPECT_NEAR(logdet, expectLogdet, 1e-12 * std::max(1.0, std::fabs(expectLogdet)));

    Matrix m = packed;
    // Goes from the matrix straight to the inverse of its factor, so multiplying by LAPACK's
    // factor gives the identity.
    ASSERT_EQ(symalg(m.data(), n, SYMALG_INVERTEDFACTOR, nullptr, nullptr), n);
    EXPECT_LT(RelDiff(Multiply(Unpack(m, n, false), lapack, n, n, n), Identity(n)), 1e-12);

    // Starts from the factor already in l and must reach the same inverse as the direct job.
    Matrix m3 = l;
    ASSERT_EQ(symalg(m3.data(), n, SYMALG_INVERTFACTOR, nullptr, nullptr), n);
    EXPECT_LT(RelDiff(m3, m), 1e-13);

    Matrix inv = packed;
    ASSERT_EQ(symalg(inv.data(), n, SYMALG_INVERSE, nullptr, nullptr), n);
    EXPECT_LT(RelDiff(Multiply(full, Unpack(inv, n, true), n, n, n), Identity(n)), 1e-12);

    // Starts from the inverted factor in m; the product of its transpose with itself is the
    // inverse of the matrix. The steps taken one at a time thus agree with SYMALG_INVERSE.
    Matrix inv6 = m;
    ASSERT_EQ(symalg(inv6.data(), n, SYMALG_PRODUCT, nullptr, nullptr), n);
    EXPECT_LT(RelDiff(inv6, inv), 1e-13);

    Matrix inv4 = packed;
    // No pivot here is small enough for the stricter tolerance to matter, so both inverses agree.
    ASSERT_EQ(symalg(inv4.data(), n, SYMALG_INVERSESTRICT, nullptr, nullptr), n);
    EXPECT_LT(RelDiff(inv4, inv), 1e-13);
  }
}

// A rank-deficient matrix gives a generalised inverse: A*G*A = A.
TEST(Symalg, RankDeficientGivesGeneralisedInverse) {
  const long n = 12, r = 7;
  const Matrix b = RandomMatrix(n, r, 5);
  const Matrix full = Multiply(b, Transpose(b, n, r), n, r, n);
  Matrix g = Pack(full, n);
  EXPECT_EQ(symalg(g.data(), n, SYMALG_INVERSE, nullptr, nullptr, &singularity), r);
  // The first 7 variables are independent, so the first zero pivot is the eighth.
  EXPECT_EQ(singularity, r + 1);
  // Passing true fills both triangles of a symmetric matrix, while the factors above use false and
  // stay lower triangular.
  const Matrix gf = Unpack(g, n, true);
  EXPECT_LT(RelDiff(Multiply(Multiply(full, gf, n, n, n), full, n, n, n), full), 1e-11);
}

TEST(PSDDiagonalize, RankTwoOfOrderThree) {
  // Rows: second variable is twice the first, so the second pivot is zero.
  const double full[9] = {1, 2, 0, 2, 4, 0, 0, 0, 9};
  Matrix packed = Pack(Matrix(full, full + 9), 3);
  Matrix a = packed;
  double out[9];
  long flags[3];
  // The second pivot is 4 - 2*2 = 0, leaving rank 2, and flags marks the variables whose pivots
  // were kept.
  EXPECT_EQ(PSDDiagonalize(a.data(), 3, out, nullptr, flags), 2);
  EXPECT_EQ(flags[0], 1);
  EXPECT_EQ(flags[1], 0);
  EXPECT_EQ(flags[2], 1);
  // Rows 0 and 2 of the inverted factor go to rows 0 and 1, row 1 to row 2.
  EXPECT_DOUBLE_EQ(out[0 + 0 * 3], 1.0);
  // Variable 2 has variance 9 and pivot root 3, so its row is scaled by 1/3.
  EXPECT_DOUBLE_EQ(out[1 + 2 * 3], 1.0 / 3.0);
  // The row (-2, 1, 0) is the combination that vanishes, since the second variable is twice the
  // first; it gives the zero in the last diagonal place below.
  EXPECT_DOUBLE_EQ(out[2 + 0 * 3], -2.0);
  EXPECT_DOUBLE_EQ(out[2 + 1 * 3], 1.0);
  const Matrix o(out, out + 9);
  const Matrix d = Multiply(Multiply(o, Matrix(full, full + 9), 3, 3, 3), Transpose(o, 3, 3), 3, 3, 3);
  const double expect[9] = {1, 0, 0, 0, 1, 0, 0, 0, 0};
  EXPECT_LT(RelDiff(d, Matrix(expect, expect + 9)), 1e-14);
}

TEST(PSDDiagonalize, RandomRankDeficient) {
  const long n = 40, r = 25;
  const Matrix b = RandomMatrix(n, r, 9);
  const Matrix full = Multiply(b, Transpose(b, n, r), n, r, n);
  Matrix a = Pack(full, n), out(size_t(n * n));
  std::vector<long> flags(static_cast<size_t>(n));
  ASSERT_EQ(PSDDiagonalize(a.data(), n, out.data(), nullptr, flags.data()), r);
  const Matrix d = Multiply(Multiply(out, full, n, n, n), Transpose(out, n, n), n, n, n);
  Matrix expect(size_t(n * n), 0.0);
  // Rows for kept pivots are moved to the front, so the ones fill the first r places wherever the
  // zero pivots fell.
  for (long i = 0; i < r; ++i) expect[i + i * n] = 1.0;
  EXPECT_LT(RelDiff(d, expect), 1e-9);
}

TEST(PSDDiagonalize, MissingDiagonalGivesMissingResult) {
  double a[3] = {1.0, 0.0, missing};
  double out[4];
  long flags[2];
  EXPECT_EQ(PSDDiagonalize(a, 2, out, nullptr, flags), 0);
  // One missing diagonal value spoils the whole result, including the row of the valid first
  // variable.
  for (double x : out) EXPECT_TRUE(IsMissing(x));
}

TEST(PSDFactor, OrderingThreeOneTwo) {
  const long n = 3;
  const Matrix full = RandomSPD(n, 3);
  Matrix packed = Pack(full, n);
  const Matrix before = packed;
  // One-based: variable 3 is factored first, then 1, then 2.
  long order[3] = {3, 1, 2};
  Matrix out(9);
  // TRUE puts the factor back in the original variable order, so out times its transpose gives
  // full without any reordering.
  PSDFactor(packed.data(), n, out.data(), order, TRUE);
  EXPECT_EQ(packed, before);
  EXPECT_LT(RelDiff(Multiply(out, Transpose(out, n, n), n, n, n), full), 1e-14);
  // Lower triangular once rows and columns are taken in the order 3, 1, 2.
  for (long i = 0; i < n; ++i)
    for (long k = i + 1; k < n; ++k) EXPECT_EQ(out[(order[i] - 1) + (order[k] - 1) * n], 0.0);

  Matrix own(9);
  // FALSE leaves the factor in factoring order. The numbers are identical and only their places
  // differ: own[1], row 1 and column 0, equals out[6], the element for variables 1 and 3.
  PSDFactor(packed.data(), n, own.data(), order, FALSE);
  for (long i = 0; i < n; ++i)
    for (long k = 0; k <= i; ++k) EXPECT_EQ(own[i + k * n], out[(order[i] - 1) + (order[k] - 1) * n]);
}

TEST(PSDFactor, OrderingOutOfRangeGivesMissing) {
  double a[3] = {1.0, 0.0, 1.0};
  // 3 exceeds the order 2, so this is no permutation of 1 and 2.
  long order[2] = {1, 3};
  double out[4];
  PSDFactor(a, 2, out, order, TRUE);
  for (double x : out) EXPECT_TRUE(IsMissing(x));
}

}  // namespace
