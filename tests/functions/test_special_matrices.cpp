// Tests of the constant matrices of matrix calculus (by their defining identities on a
// test matrix) and of the sweep operator (a regression by sweeping, in closed form).
#include <gtest/gtest.h>

#include <cmath>

#include "functions/numeric_test_support.h"

namespace zota::test {
namespace {

using SpecialMatrixTest = NumericFnTest;

// y = M x for a RECTANGULAR M.
std::vector<double> Apply(const MATRIX* m, const std::vector<double>& x) {
  std::vector<double> y(size_t(m->rows), 0.0);
  for (int64_t i = 0; i < m->rows; ++i)
    for (int64_t j = 0; j < m->columns; ++j) y[size_t(i)] += NumericFnTest::At_(m, i, j) * x[size_t(j)];
  return y;
}

TEST_F(SpecialMatrixTest, DefiningIdentities) {
  const int n = 3;
  // A general A (by columns) and a symmetric S with its vech in storage order.
  const std::vector<double> a = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  const std::vector<double> at = {1, 4, 7, 2, 5, 8, 3, 6, 9};
  const std::vector<double> s = {1, 2, 4, 2, 3, 5, 4, 5, 6};
  const std::vector<double> vechS = {1, 2, 3, 4, 5, 6};
  const std::vector<double> vechA = {1, 2, 5, 3, 6, 9};  // lower triangle of A by rows
  const std::vector<double> strictA = {2, 3, 6};
  auto make = [&](int op) {
    PushInteger(n);
    return ResultMatrix(CallOp(op, 1));
  };
  EXPECT_EQ(Apply(make(op::kDnn), vechS), s);
  EXPECT_EQ(Apply(make(op::kDnnInv), s), vechS);
  EXPECT_EQ(Apply(make(op::kLnn), a), vechA);
  EXPECT_EQ(Apply(make(op::kLnnX), a), strictA);
  EXPECT_EQ(Apply(make(op::kKnn), a), at);
  EXPECT_EQ(Apply(make(op::kSkewNn), {1, 2, 3}), (std::vector<double>{0, 1, 2, -1, 0, 3, -2, -3, 0}));
  PushInteger(-1);
  EXPECT_EQ(Raised([&] { CallOp(op::kDnn, 1); }), "608 %DNN");
}

TEST_F(SpecialMatrixTest, SweepingCrossProductsGivesTheRegression) {
  // [X y] with X = (1, x), x = 1, 2, 3 and y = 1, 2, 2.
  MATRIX* c = Rect(3, 3, {3, 6, 5, 6, 14, 11, 5, 11, 9});
  PushMatrix(c);
  PushInteger(2);
  const MATRIX* r = ResultMatrix(CallOp(op::kSweepTop, 2));
  EXPECT_NEAR(At(r, 0, 0), 14.0 / 6, 1e-14);  // (X'X)^-1
  EXPECT_NEAR(At(r, 0, 1), -1, 1e-14);
  EXPECT_NEAR(At(r, 1, 1), 0.5, 1e-14);
  EXPECT_NEAR(At(r, 0, 2), 2.0 / 3, 1e-14);   // coefficients
  EXPECT_NEAR(At(r, 1, 2), 0.5, 1e-14);
  EXPECT_NEAR(At(r, 2, 2), 1.0 / 6, 1e-14);   // residual sum of squares
  // Sweeping a pivot twice restores the matrix.
  PushMatrix(c);
  PushInteger(2);
  PushMatrix(ResultMatrix(CallOp(op::kSweep, 2)));
  PushInteger(2);
  const std::vector<double> back = Values(ResultMatrix(CallOp(op::kSweep, 2)));
  const std::vector<double> original = Values(c);
  for (size_t k = 0; k < back.size(); ++k) EXPECT_NEAR(back[k], original[k], 1e-13);
  PushMatrix(c);
  PushInteger(4);
  EXPECT_EQ(Raised([&] { CallOp(op::kSweep, 2); }), "617 Pivot 4 4 %SWEEP");
  PushMatrix(Rect(2, 2, {0, 1, 1, 0}));
  PushInteger(1);
  EXPECT_EQ(Raised([&] { CallOp(op::kSweep, 2); }), "614");
}

}  // namespace
}  // namespace zota::test
