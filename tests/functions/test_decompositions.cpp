// Tests of the solvers, generalised inverses and decompositions of matrices: values from R
// (fn_numeric_reference.R) where the result is unique, and the defining identities where
// it is unique only up to signs (eigenvectors, singular vectors, QR factors).
#include <gtest/gtest.h>

#include <cmath>

#include "functions/numeric_test_support.h"

namespace zota::test {
namespace {

using DecompositionTest = NumericFnTest;

// max |A B' - C| over the elements for RECTANGULAR A, B, C by columns, B taken as is when
// transposeB is false.
double ProductError(const MATRIX* a, const MATRIX* b, bool transposeB, const std::vector<double>& c,
                    int64_t rows, int64_t cols, const std::vector<double>* middle = nullptr) {
  double worst = 0;
  // The inner dimension comes from A alone, so B, or B' when transposeB is set, must supply at
  // least that many rows, and middle that many entries.
  const int64_t inner = a->columns;
  for (int64_t i = 0; i < rows; ++i) {
    for (int64_t j = 0; j < cols; ++j) {
      double s = 0;
      for (int64_t k = 0; k < inner; ++k) {
        // B' is read by swapping the indices, so a caller holding V or a lower factor passes it
        // without forming the transpose.
        const double bkj = transposeB ? NumericFnTest::At_(b, j, k) : NumericFnTest::At_(b, k, j);
        // The optional middle is the diagonal of a matrix between the factors: U diag(w) V' is
        // summed as u(i,k) w(k) v(j,k). Without it the weight is 1 and the plain product remains.
        s += NumericFnTest::At_(a, i, k) * (middle ? (*middle)[size_t(k)] : 1.0) * bkj;
      }
      // The expected matrix is stored by columns, so in a 3 x 2 matrix the element (2, 1) is c[2 +
      // 1 * 3] = c[5].
      worst = std::fmax(worst, std::fabs(s - c[size_t(i + j * rows)]));
    }
  }
  return worst;
}

TEST_F(DecompositionTest, SolveAndSingular) {
  // Rect takes its elements by columns, so the first row here is 4, 1, 2. With x = (0, 1/3, 1/3)
  // it gives 1/3 + 2/3 = 1, the first right-hand side.
  MATRIX* a = Rect(3, 3, {4, 2, 1, 1, 5, 3, 2, 1, 6});
  const std::vector<double> x = Values(MatrixOf(op::kSolve, {a, Vec({1, 2, 3})}));
  const double reference[3] = {0, 1.0 / 3, 1.0 / 3};  // R: solve(A, b)
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(x[size_t(k)], reference[k], 1e-14);
  // The second column is twice the first and the determinant is 4 - 4 = 0, so no solution exists
  // and the solver must raise an error instead of returning numbers.
  MATRIX* singular = Rect(2, 2, {1, 2, 2, 4});
  EXPECT_EQ(Raised([&] { MatrixOf(op::kSolve, {singular, Vec({1, 2})}); }), "614");
  // The message carries the dimensions of both operands in order, 3 x 3 and then 2 x 1, followed
  // by the function's name.
  EXPECT_EQ(Raised([&] { MatrixOf(op::kSolve, {a, Vec({1, 2})}); }), "602 3 3 2 1 %SOLVE");
}

TEST_F(DecompositionTest, GeneralisedInverseOfTallAndWide) {
  MATRIX* g = Rect(3, 2, {1, 2, 3, 4, 5, 7});
  // G has full column rank, so its inverse satisfies inv G = I. The first row of inv is about
  // (-1.4286, 0.1429, 0.7143), and on the first column (1, 2, 3) it gives -1.4286 + 0.2857 +
  // 2.1429 = 1.
  MATRIX* inv = MatrixOf(op::kGinv, {g});
  ASSERT_EQ(inv->rows, 2);
  ASSERT_EQ(inv->columns, 3);
  // R: v diag(1/d) u'
  const double reference[6] = {-1.42857142857142749, 0.6, 0.142857142857142877, 0,
                               0.71428571428571352, -0.2};
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(Values(inv)[size_t(k)], reference[k], 1e-12) << k;
  MATRIX* wide = MatrixOf(op::kGinv, {Rect(2, 3, {1, 4, 2, 5, 3, 7})});  // the transpose of g
  ASSERT_EQ(wide->rows, 3);
  // The generalised inverse of a transpose is the transpose of the generalised inverse, so the
  // wide case needs no reference values of its own.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 2; ++j) EXPECT_NEAR(At(wide, i, j), At(inv, j, i), 1e-12);
  // A rank-one matrix: the pseudo-inverse of u v' is v u' / (|u|^2 |v|^2).
  MATRIX* one = MatrixOf(op::kGinv, {Rect(2, 2, {1, 2, 2, 4})});
  // Here u = v = (1, 2), so element (0, 1) is 1 * 2 / (5 * 5). The second singular value is zero
  // and has to be dropped; inverting its rounding error would swamp this figure.
  EXPECT_NEAR(At(one, 0, 1), 2.0 / 25, 1e-14);
}

TEST_F(DecompositionTest, EigenDecompositionOfSymmetric) {
  // Sym takes the lower triangle by rows: 4, then 1 5, then 2 3 6. The array full below spells out
  // the same matrix with both triangles.
  MATRIX* s = Sym(3, {4, 1, 5, 2, 3, 6});
  MATRIX* list = MatrixOf(op::kEigDecomp, {s});
  ASSERT_EQ(list->count, 2);
  const MATRIX* values = PartOf(list, 0);
  const MATRIX* vectors = PartOf(list, 1);
  const double reference[3] = {9.4188326759700338, 3.3867701566075477, 2.1943971674224092};
  // The comparison goes by position, so the eigenvalues must come largest first. They add up to
  // the trace, 4 + 5 + 6 = 15.
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(Values(values)[size_t(k)], reference[k], 1e-12);
  const double full[9] = {4, 1, 2, 1, 5, 3, 2, 3, 6};
  for (int k = 0; k < 3; ++k) {  // S v = lambda v, |v| = 1
    double norm = 0;
    for (int i = 0; i < 3; ++i) {
      double sv = 0;
      for (int j = 0; j < 3; ++j) sv += full[i + 3 * j] * At(vectors, j, k);
      // Turning the sign of a vector changes both sides alike, so this holds for either sign.
      // Using reference[k] also ties column k of the vectors to the k-th value.
      EXPECT_NEAR(sv, reference[k] * At(vectors, i, k), 1e-12);
      norm += At(vectors, i, k) * At(vectors, i, k);
    }
    // A zero vector would pass the check above, so the length has to be tested separately.
    EXPECT_NEAR(norm, 1, 1e-12);
  }
}

TEST_F(DecompositionTest, SingularValueAndQrDecompositionsRebuildTheMatrix) {
  const std::vector<double> g = {1, 2, 3, 4, 5, 7};
  // Both orientations run because the longer side changes place. The wide matrix is the transpose
  // of the tall one and so must have the same singular values.
  for (bool wide : {false, true}) {
    SCOPED_TRACE(wide ? "wide" : "tall");
    const int64_t m = wide ? 2 : 3, n = wide ? 3 : 2;
    const std::vector<double> a = wide ? std::vector<double>{1, 4, 2, 5, 3, 7} : g;
    MATRIX* list = MatrixOf(op::kSvDecomp, {Rect(long(m), long(n), {a[0], a[1], a[2], a[3], a[4], a[5]})});
    const MATRIX* u = PartOf(list, 0);
    const std::vector<double> w = Values(PartOf(list, 1));
    EXPECT_NEAR(w[0], 10.18147167222685745, 1e-12);  // R: svd(G)$d
    EXPECT_NEAR(w[1], 0.58106332498449875, 1e-12);
    // Part 2 holds V and not V', hence the transposed product. The signs of a pair u(k), v(k) can
    // turn together without changing the product, so the rebuilt matrix is compared and not the
    // factors.
    EXPECT_LT(ProductError(u, PartOf(list, 2), true, a, m, n, &w), 1e-12);
  }
  MATRIX* list = MatrixOf(op::kQrDecomp, {Rect(3, 2, {1, 2, 3, 4, 5, 7})});
  const MATRIX* r = PartOf(list, 1);
  // The element below the diagonal must be exactly zero, not merely small, so a caller can use R
  // as a triangular matrix.
  EXPECT_EQ(At(r, 1, 0), 0);
  EXPECT_LT(ProductError(PartOf(list, 0), r, false, g, 3, 2), 1e-12);
  // Two rows and three columns break M >= N, and the message reports the dimensions received.
  EXPECT_EQ(Raised([&] { MatrixOf(op::kQrDecomp, {Rect(2, 3, {1, 4, 2, 5, 3, 7})}); }),
            "603 2 3 %QRDECOMP MxN, M>=N");
}

TEST_F(DecompositionTest, NullSpaceAndComplement) {
  MATRIX* a = Rect(2, 3, {1, 4, 2, 5, 3, 7});
  MATRIX* z = MatrixOf(op::kNullSpace, {a});
  // Two independent rows in three dimensions leave a null space of 3 - 2 = 1 column. It lies along
  // (-1, 5, -3): the second row gives -4 + 25 - 21 = 0.
  ASSERT_EQ(z->rows, 3);
  ASSERT_EQ(z->columns, 1);
  const double rows[2][3] = {{1, 2, 3}, {4, 5, 7}};
  for (const auto& row : rows) {
    double s = 0;
    for (int j = 0; j < 3; ++j) s += row[j] * At(z, j, 0);
    EXPECT_NEAR(s, 0, 1e-12);
  }
  MATRIX* p = MatrixOf(op::kPerp, {Rect(3, 2, {1, 2, 3, 4, 5, 7})});  // the columns are those rows
  ASSERT_EQ(p->rows, 3);
  ASSERT_EQ(p->columns, 1);
  // The sign of a basis vector is free, so magnitudes are compared. They agree only if both
  // functions scale the vector alike.
  EXPECT_NEAR(std::fabs(At(p, 0, 0)), std::fabs(At(z, 0, 0)), 1e-12);
  // A matrix of full rank gives a result with no columns, not an error, so callers can test the
  // column count.
  EXPECT_EQ(MatrixOf(op::kNullSpace, {Rect(2, 2, {1, 0, 0, 1})})->columns, 0);  // full rank: empty
}

TEST_F(DecompositionTest, PositiveSemiDefiniteFactors) {
  MATRIX* s = Sym(3, {4, 1, 5, 2, 3, 6});
  const std::vector<double> full = {4, 1, 2, 1, 5, 3, 2, 3, 6};
  MATRIX* f = MatrixOf(op::kBqFactor, {s, Rect(3, 3, {1, 0, 0, 0, 1, 0, 0, 0, 1})});  // L = I: Cholesky
  // The same factor is passed twice with the second one transposed, which forms F F'.
  EXPECT_LT(ProductError(f, f, true, full, 3, 3), 1e-12);
  EXPECT_EQ(At(f, 0, 1), 0);
  MATRIX* g = MatrixOf(op::kPsdDiag, {s, s});  // G S G' = I
  const std::vector<double> identity = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  double worst = 0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      // The double sum over k and l forms G S G' directly from the full matrix, since ProductError
      // handles one product with at most a diagonal between the factors.
      double x = 0;
      for (int k = 0; k < 3; ++k)
        for (int l = 0; l < 3; ++l) x += At(g, i, k) * full[size_t(k + 3 * l)] * At(g, j, l);
      worst = std::fmax(worst, std::fabs(x - identity[size_t(i + 3 * j)]));
    }
  EXPECT_LT(worst, 1e-12);
}

}  // namespace
}  // namespace zota::test
