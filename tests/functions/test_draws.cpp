// Tests of the random draws of vectors and matrices: seeded draws repeat exactly, the
// draws have the moments of their distributions (checked over many draws at a fixed seed,
// so the figures are fixed too), integer draws keep their ranges, and bad parameters are
// refused before the stream moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "functions/numeric_test_support.h"
#include "numerics/random/stream.h"

namespace zota::test {
namespace {

class DrawTest : public NumericFnTest {
 protected:
  void SetUp() override {
    NumericFnTest::SetUp();
    RandomSeed(20261217);
  }
  static std::vector<int64_t> IntegersOf(const EVALSTACKTYPE* e) {
    const auto* m = static_cast<const MATRIX*>(e->address);
    const auto* d = static_cast<const int64_t*>(m->data);
    return std::vector<int64_t>(d, d + m->count);
  }
};

TEST_F(DrawTest, SeededDrawsRepeatExactly) {
  MATRIX* f = Rect(2, 2, {2, 1, 0, 3});
  RandomSeed(77);
  const std::vector<double> first = Values(MatrixOf(op::kMvNormal, {f}));
  RandomSeed(77);
  EXPECT_EQ(Values(MatrixOf(op::kMvNormal, {f})), first);
  RandomSeed(77);
  PushInteger(3);
  PushReal(5);
  const std::vector<double> w = Values(ResultMatrix(CallOp(op::kWishart, 2)));
  RandomSeed(77);
  PushInteger(3);
  PushReal(5);
  EXPECT_EQ(Values(ResultMatrix(CallOp(op::kWishart, 2))), w);
}

TEST_F(DrawTest, MultivariateNormalAndTHaveTheFactorsCovariance) {
  MATRIX* f = Rect(2, 2, {2, 1, 0, 3});  // F F' = [[4, 2], [2, 10]]
  const int draws = 20000;
  for (int op : {op::kMvNormal, op::kMvT}) {
    SCOPED_TRACE(op);
    double s00 = 0, s01 = 0, s11 = 0;
    for (int k = 0; k < draws; ++k) {
      PushMatrix(f);
      if (op == op::kMvT) PushReal(8);
      const std::vector<double> y = Values(ResultMatrix(CallOp(op, op == op::kMvT ? 2 : 1)));
      ASSERT_EQ(y.size(), 2u);
      s00 += y[0] * y[0], s01 += y[0] * y[1], s11 += y[1] * y[1];
      EvalSetDepth(-1);
    }
    const double scale = op == op::kMvT ? 8.0 / 6 : 1.0;  // t(8) variance factor nu/(nu-2)
    EXPECT_NEAR(s00 / draws, 4 * scale, 0.3);
    EXPECT_NEAR(s01 / draws, 2 * scale, 0.3);
    EXPECT_NEAR(s11 / draws, 10 * scale, 0.6);
  }
}

TEST_F(DrawTest, WishartMeansAndInverse) {
  MATRIX* f = Rect(2, 2, {1, 0.5, 0, 1});  // Sigma = [[1, .5], [.5, 1.25]]
  const int draws = 5000;
  double m[3] = {0, 0, 0};
  for (int k = 0; k < draws; ++k) {
    PushMatrix(f);
    PushReal(6);
    const std::vector<double> w = Values(ResultMatrix(CallOp(op::kWishartF, 2)));
    for (int e = 0; e < 3; ++e) m[e] += w[size_t(e)] / draws;
    EvalSetDepth(-1);
  }
  EXPECT_NEAR(m[0], 6 * 1.0, 0.2);  // E W = nu Sigma
  EXPECT_NEAR(m[1], 6 * 0.5, 0.2);
  EXPECT_NEAR(m[2], 6 * 1.25, 0.25);
  // The inverse form inverts the same draw.
  RandomSeed(5);
  PushMatrix(f);
  PushReal(6);
  const std::vector<double> w = Values(ResultMatrix(CallOp(op::kWishartF, 2)));
  RandomSeed(5);
  PushMatrix(f);
  PushReal(6);
  const std::vector<double> wi = Values(ResultMatrix(CallOp(op::kWishartI, 2)));
  const double det = w[0] * w[2] - w[1] * w[1];
  EXPECT_NEAR(wi[0], w[2] / det, 1e-10);
  EXPECT_NEAR(wi[1], -w[1] / det, 1e-10);
  PushInteger(3);
  PushReal(1.5);  // nu must exceed n - 1
  EXPECT_EQ(Raised([&] { CallOp(op::kWishart, 2); }), "608 %RANWISHART");
}

TEST_F(DrawTest, IntegerDrawsKeepTheirRanges) {
  PushInteger(10);
  std::vector<int64_t> p = IntegersOf(CallOp(op::kPermute, 1));
  std::sort(p.begin(), p.end());
  EXPECT_EQ(p, (std::vector<int64_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  PushInteger(10);
  PushInteger(4);
  const std::vector<int64_t> c = IntegersOf(CallOp(op::kCombo, 2));
  ASSERT_EQ(c.size(), 4u);
  EXPECT_TRUE(std::is_sorted(c.begin(), c.end()));
  EXPECT_EQ(std::set<int64_t>(c.begin(), c.end()).size(), 4u);
  EXPECT_GE(c.front(), 1);
  EXPECT_LE(c.back(), 10);
  for (int k = 0; k < 100; ++k) {
    PushInteger(-2);
    PushInteger(2);
    const int64_t x = CallOp(op::kInteger, 2)->integer;
    EXPECT_TRUE(x >= -2 && x <= 2);
    EvalSetDepth(-1);
  }
  PushInteger(3);
  PushInteger(4);  // four of three
  EXPECT_EQ(Raised([&] { CallOp(op::kCombo, 2); }), "608 %RANCOMBO");
}

TEST_F(DrawTest, BranchGridAndDirichlet) {
  for (int k = 0; k < 20; ++k) {
    PushMatrix(Vec({0, 2, 0}));
    EXPECT_EQ(CallOp(op::kBranch, 1)->integer, 2);
    EvalSetDepth(-1);
  }
  // A triangular density 2x on [0, 1]: mean 2/3.
  double mean = 0;
  for (int k = 0; k < 20000; ++k) {
    mean += RealOf(op::kGrid, {Vec({0, 0.5, 1}), Vec({0, 1, 2})}) / 20000;
    EvalSetDepth(-1);
  }
  EXPECT_NEAR(mean, 2.0 / 3, 0.01);
  const std::vector<double> d = Values(MatrixOf(op::kDirichlet, {Vec({1, 2, 3})}));
  EXPECT_NEAR(d[0] + d[1] + d[2], 1, 1e-14);
}

TEST_F(DrawTest, NormalPosteriorCombinesTheSources) {
  // Precisions 1 and 3 on means 0 and 4: posterior mean 3, variance 1/4.
  const int draws = 20000;
  double m = 0, s = 0;
  for (int k = 0; k < draws; ++k) {
    const double x = Values(MatrixOf(op::kMvPost, {Sym(1, {1}), Vec({0}), Sym(1, {3}), Vec({4})}))[0];
    m += x / draws;
    s += x * x / draws;
    EvalSetDepth(-1);
  }
  EXPECT_NEAR(m, 3, 0.02);
  EXPECT_NEAR(s - m * m, 0.25, 0.01);
  // Cross moments of [x y] with x'x = 4, x'y = 8, h = 1 and prior precision 4, mean 0:
  // posterior mean 8 / 8 = 1, variance 1/8.
  m = 0;
  for (int k = 0; k < draws; ++k) {
    PushMatrix(Sym(2, {4, 8, 20}));
    PushReal(1);
    PushMatrix(Sym(1, {4}));
    PushMatrix(Vec({0}));
    m += Values(ResultMatrix(CallOp(op::kMvPostCmom, 4)))[0] / draws;
    EvalSetDepth(-1);
  }
  EXPECT_NEAR(m, 1, 0.01);
  // The canonical form: precision 4, precision times mean 8 -> mean 2, variance 1/4.
  RandomSeed(9);
  const double canonical = Values(MatrixOf(op::kMvPostHb, {Sym(1, {4}), Vec({8})}))[0];
  RandomSeed(9);
  const double posterior = Values(MatrixOf(op::kMvPost, {Sym(1, {4}), Vec({2}), Sym(1, {0}), Vec({0})}))[0];
  EXPECT_DOUBLE_EQ(canonical, posterior);
  // One equation: the Kronecker form is the cross-moment posterior with h = S.
  RandomSeed(11);
  PushMatrix(Sym(2, {4, 8, 20}));
  PushReal(2);
  PushMatrix(Sym(1, {4}));
  PushMatrix(Vec({1}));
  const double single = Values(ResultMatrix(CallOp(op::kMvPostCmom, 4)))[0];
  RandomSeed(11);
  const double kron = Values(MatrixOf(op::kMvKronCmom, {Sym(2, {4, 8, 20}), Sym(1, {2}), Sym(1, {4}), Rect(1, 1, {1})}))[0];
  EXPECT_DOUBLE_EQ(single, kron);
  // Two equations on one regressor, X'X = 4, X'Y = (8, 4), S = I, a flat prior: the
  // coefficients average (2, 1).
  double b1 = 0, b2 = 0;
  for (int k = 0; k < draws; ++k) {
    MATRIX* draw = MatrixOf(op::kMvKronCmom, {Sym(3, {4, 8, 20, 4, 0, 20}), Sym(2, {1, 0, 1}), Sym(2, {0, 0, 0}),
                                  Rect(1, 2, {0, 0})});
    ASSERT_EQ(draw->rows, 1);
    ASSERT_EQ(draw->columns, 2);
    b1 += At(draw, 0, 0) / draws;
    b2 += At(draw, 0, 1) / draws;
    EvalSetDepth(-1);
  }
  EXPECT_NEAR(b1, 2, 0.01);
  EXPECT_NEAR(b2, 1, 0.01);
  MATRIX* b = MatrixOf(op::kMvKron, {Rect(3, 1, {1, 2, 3}), Rect(2, 1, {1, 1})});
  ASSERT_EQ(b->rows, 3);
  ASSERT_EQ(b->columns, 2);
  EXPECT_DOUBLE_EQ(At(b, 2, 0), 3 * At(b, 0, 0));  // one normal: rank one
  EXPECT_DOUBLE_EQ(At(b, 1, 1), At(b, 1, 0));
}

}  // namespace
}  // namespace zota::test
