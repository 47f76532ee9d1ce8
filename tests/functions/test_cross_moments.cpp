// Tests of sums of squares from cross moments (against the residuals computed directly)
// and of the two forms of a transition matrix.
#include <gtest/gtest.h>

#include "functions/numeric_test_support.h"

namespace zota::test {
namespace {

using CrossMomentTest = NumericFnTest;

TEST_F(CrossMomentTest, ResidualSumsFromCrossMoments) {
  // X = (1, x), x = 1, 2, 3; y = 1, 2, 2; b = (0.5, 0.5): residuals 0, 0.5, 0 -> 0.25.
  MATRIX* c = Sym(3, {3, 6, 14, 5, 11, 9});
  EXPECT_NEAR(RealOf(op::kRssCmom, {c, Vec({0.5, 0.5})}), 0.25, 1e-13);
  // Two equations sharing X: y1 as above, y2 = 2, 2, 4 (x'y2 = 20, y2'y2 = 24, y1'y2 = 14).
  MATRIX* c2 = Sym(4, {3, 6, 14, 5, 11, 9, 8, 18, 14, 24});
  // B columns (0.5, 0.5) and (0, 1): residuals (0, .5, 0) and (1, 0, 1).
  MATRIX* s = MatrixOf(op::kSigmaCmom, {c2, Rect(2, 2, {0.5, 0.5, 0, 1})});
  EXPECT_EQ(s->shape, kShapeSymmetric);
  const std::vector<double> v = Values(s);
  EXPECT_NEAR(v[0], 0.25, 1e-13);
  EXPECT_NEAR(v[1], 0, 1e-13);
  EXPECT_NEAR(v[2], 2, 1e-13);
  EXPECT_EQ(Raised([&] { RealOf(op::kRssCmom, {c, Vec({1, 2, 3})}); }), "602 3 3 3 1 %RSSCMOM");
}

TEST_F(CrossMomentTest, TransitionMatrixForms) {
  MATRIX* reduced = Rect(1, 2, {0.9, 0.2});
  MATRIX* full = MatrixOf(op::kMspExpand, {reduced});
  EXPECT_EQ(full->rows, 2);
  const std::vector<double> f = Values(full);
  EXPECT_NEAR(f[1], 0.1, 1e-15);
  EXPECT_NEAR(f[3], 0.8, 1e-15);
  EXPECT_EQ(Values(MatrixOf(op::kMspReduce, {full})), (std::vector<double>{0.9, 0.2}));
}

}  // namespace
}  // namespace zota::test
