// Tests of the matrix transforms: Kronecker products and products with them, quadratic
// forms of matrices and correlations against R (fn_numeric_reference.R), and closed forms
// for the rest.
#include <gtest/gtest.h>

#include <cmath>

#include "functions/numeric_test_support.h"

namespace zota::test {
namespace {

using TransformTest = NumericFnTest;

// Compares the stored elements in storage order: column by column for a rectangular matrix, the
// lower triangle by rows for a symmetric or packed one. A tolerance of 0 asks for exact equality.
// The size check must come first, since the loop indexes expected by the size of got; when it
// fails, only this helper returns and the calling test goes on.
void ExpectValues(const MATRIX* m, const std::vector<double>& expected, double tolerance) {
  const std::vector<double> got = NumericFnTest::ValuesOf(m);
  ASSERT_EQ(got.size(), expected.size());
  for (size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], expected[k], tolerance) << k;
}

// The rows of b are (0, 5, 1) and (1, 2, 3), and those of a are (1, 3) and (2, 4). The first
// column of the Kronecker product is therefore 1 * (0, 1) followed by 2 * (0, 1).
TEST_F(TransformTest, TransposeAndKroneckerProducts) {
  MATRIX* b = Rect(2, 3, {0, 1, 5, 2, 1, 3});
  MATRIX* t = MatrixOf(op::kTranspose, {b});
  EXPECT_EQ(t->rows, 3);
  ExpectValues(t, {0, 5, 1, 1, 2, 3}, 0);
  MATRIX* a = Rect(2, 2, {1, 2, 3, 4});
  MATRIX* k = MatrixOf(op::kKron, {a, b});
  ASSERT_EQ(k->rows, 4);
  ExpectValues(k, {0, 1, 0, 2, 5, 2, 10, 4, 1, 3, 2, 6, 0, 3, 0, 4, 15, 6, 20, 8, 3, 9, 4, 12}, 0);
  // R: kronecker(A, B2) %*% C
  MATRIX* c = Rect(6, 2, {1, 0, 2, 1, 1, 1, 3, 0, 1, 2, 0, 1});
  ExpectValues(MatrixOf(op::kKronMult, {a, Rect(2, 3, {1, 2, 3, 4, 5, 6}), c}), {38, 50, 58, 76, 29, 42, 44, 64}, 1e-12);
  // (I kron A) B: A applied to each pair of rows.
  ExpectValues(MatrixOf(op::kKronId, {a, Rect(4, 1, {1, 0, 0, 1})}), {1, 2, 3, 4}, 0);
  // Three rows cannot be split into pairs for the 2 by 2 matrix.
  EXPECT_EQ(Raised([&] { MatrixOf(op::kKronId, {a, Rect(3, 1, {1, 0, 0})}); }), "602 2 2 3 1 %KRONID");
}

// The first column of b is (1, 0, 1), so its form is 4 + 2 + 2 + 6 = 14. kCorrToCv takes
// variances, not standard deviations: with 4, 5 and 6 it undoes kCvToCorr, as 4, 5 and 6 are the
// diagonal of s.
TEST_F(TransformTest, QuadraticFormsAndCorrelations) {
  MATRIX* s = Sym(3, {4, 1, 5, 2, 3, 6});
  MATRIX* b = Rect(3, 2, {1, 0, 1, 2, 1, 0});
  MATRIX* q = MatrixOf(op::kMqForm, {s, b});
  EXPECT_EQ(q->shape, kShapeSymmetric);
  ExpectValues(q, {14, 16, 25}, 1e-12);  // R: t(B) S B, lower triangle
  ExpectValues(MatrixOf(op::kMqFormDiag, {s, b}), {14, 25}, 1e-12);
  MATRIX* r = MatrixOf(op::kCvToCorr, {s});
  ExpectValues(r, {1, 0.22360679774997896, 1, 0.40824829046386302, 0.54772255750516607, 1}, 1e-15);
  ExpectValues(MatrixOf(op::kCorrToCv, {r, Vec({4, 5, 6})}), {4, 1, 5, 2, 3, 6}, 1e-12);
  EXPECT_EQ(RealOf(op::kNormSqr, {Rect(2, 2, {1, 2, 3, 4})}), 30);
}

// The stereographic point is (2x, |x|^2 - 1) / (|x|^2 + 1), which has length 1. A dependent column
// becomes zeros in kGsOrtho and plays no part in the next one. The packed l has the rows (2) and
// (1, 3); a zero on its diagonal leaves no inverse.
TEST_F(TransformTest, StereoGramSchmidtAndTriangularFactors) {
  const std::vector<double> p = ValuesOf(MatrixOf(op::kStereo, {Vec({1, 2})}));  // |x|^2 = 5
  EXPECT_NEAR(p[0], 2.0 / 6, 1e-15);
  EXPECT_NEAR(p[1], 4.0 / 6, 1e-15);
  EXPECT_NEAR(p[2], 4.0 / 6, 1e-15);
  MATRIX* g = MatrixOf(op::kGsOrtho, {Rect(3, 3, {1, 1, 0, 2, 2, 0, 1, 0, 1})});  // second column dependent
  const double h = 1 / std::sqrt(2.0), s = 1 / std::sqrt(6.0);  // (1, 0, 1) less its (1, 1, 0) part
  ExpectValues(g, {h, h, 0, 0, 0, 0, s, -s, 2 * s}, 1e-12);
  MATRIX* l = Make(kShapePacked, 2, 2, {2, 1, 3});
  ExpectValues(MatrixOf(op::kLtOuterXX, {l}), {4, 2, 10}, 0);  // L L'
  ExpectValues(MatrixOf(op::kLtInv, {l}), {0.5, -1.0 / 6, 1.0 / 3}, 1e-15);
  EXPECT_EQ(Raised([&] { MatrixOf(op::kLtInv, {Make(kShapePacked, 2, 2, {0, 1, 3})}); }), "614");
}

TEST_F(TransformTest, PeekPokeAndPackedPositions) {
  MATRIX* a = Rect(2, 2, {1, 2, 3, 4});
  MATRIX* index = MATRIX::Create(kTemporary);
  index->Initialize(kShapeRectangular, kTypeInteger);
  auto* p = static_cast<int64_t*>(index->Write(2, 2));
  // Each column of index is one (row, column) pair.
  p[0] = 2, p[1] = 1, p[2] = 1, p[3] = 2;  // (2,1) and (1,2)
  ExpectValues(MatrixOf(op::kMatPeek, {a, index}), {2, 3}, 0);
  ExpectValues(MatrixOf(op::kMatPoke, {a, index, Vec({7, 8})}), {1, 7, 8, 4}, 0);
  // p still points into index, so this turns the first pair into (3, 1), a row that a does not
  // have.
  p[0] = 3;
  EXPECT_EQ(Raised([&] { MatrixOf(op::kMatPeek, {a, index}); }), "617 Row 3 3 %MATPEEK");
  // Packed position is row * (row - 1) / 2 + column, all counted from 1: row 3, column 2 gives 3 +
  // 2 = 5. The cases keep row >= column, as in the lower triangle.
  struct Case { int64_t position, row, col; };
  for (const Case c : {Case{1, 1, 1}, Case{2, 2, 1}, Case{3, 2, 2}, Case{5, 3, 2}, Case{10, 4, 4}}) {
    PushInteger(c.position);
    EXPECT_EQ(CallOp(op::kSymmRow, 1)->integer, c.row) << c.position;
    PushInteger(c.position);
    EXPECT_EQ(CallOp(op::kSymmCol, 1)->integer, c.col) << c.position;
    PushInteger(c.col);
    PushInteger(c.row);
    EXPECT_EQ(CallOp(op::kSymmPos, 2)->integer, c.position);
  }
}

}  // namespace
}  // namespace zota::test
