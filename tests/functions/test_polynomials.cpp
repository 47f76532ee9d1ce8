// Polynomial functions, called as the evaluator calls them. Expected values are closed
// forms: products and quotients worked by hand, and roots of polynomials built from them.
#include <algorithm>
#include <cmath>

#include "functions/test_support.h"

namespace zota::test {
namespace {

using PolynomialFunctionTest = FunctionFamilyTest;

TEST_F(PolynomialFunctionTest, Arithmetic) {
  struct Case {
    int opcode;
    std::vector<double> a, b;
    int64_t n;
    std::vector<double> expected;
  };
  const Case cases[] = {
      {kOpPolyAdd, {1, 2}, {1, 1, 1}, 0, {2, 3, 1}},
      {kOpPolySub, {1}, {0, 1}, 0, {1, -1}},
      {kOpPolyMult, {1, -1}, {1, 1}, 0, {1, 0, -1}},
      {kOpPolyMult, {2}, {1, 3, 5}, 0, {2, 6, 10}},
      {kOpPolyMult, {}, {1, 3}, 0, {}},  // the empty polynomial
      {kOpPolyAdd, {}, {1, 3}, 0, {1, 3}},
      {kOpPolyDiv, {1}, {1, -0.5}, 3, {1, 0.5, 0.25, 0.125}},
      {kOpPolyDiv, {1}, {1, -0.5}, 0, {1, 0.5}},
      {kOpPolyDiv, {1, 0, -1}, {1, -1}, 2, {1, 1, 0}},  // (1 - x^2) / (1 - x) = 1 + x
      {kOpPolyDiv, {2, 1}, {2}, 0, {}},                // deg b - deg a + 1 = 0 terms
      {kOpPolyDiv, {1, 2}, {1, 1}, 4, {1, 1, -1, 1, -1}},
  };
  for (const Case& c : cases) {
    const EVALSTACKTYPE r = c.opcode == kOpPolyDiv
                                ? Call(c.opcode, {Reals(c.a), Reals(c.b), Int(c.n)})
                                : Call(c.opcode, {Reals(c.a), Reals(c.b)});
    ASSERT_EQ(r.type, kTypeVectorReal);
    EXPECT_EQ(Elements<double>(r), c.expected) << c.opcode;
  }
  EXPECT_EQ(CallError(kOpPolyDiv, {Reals({1, 2, 3}), Reals({1}), Int(0)}), 615);
  // Without a constant term the power series does not exist.
  for (double v : Elements<double>(Call(kOpPolyDiv, {Reals({1}), Reals({0, 1}), Int(2)})))
    EXPECT_TRUE(IsMissing(v));
}

TEST_F(PolynomialFunctionTest, Values) {
  EXPECT_EQ(Call(kOpPolyValue, {Reals({1, 2, 3}), Real(2)}).real, 17);
  EXPECT_EQ(Call(kOpPolyValue, {Reals({}), Real(2)}).real, 0);
  EXPECT_EQ(Call(kOpPolyValue, {Reals({4, 0, 0, 1}), Real(-2)}).real, -4);
}

TEST_F(PolynomialFunctionTest, Roots) {
  // 1 + x^2: no real roots, two complex ones.
  EXPECT_TRUE(Elements<double>(Call(kOpPolyRoots, {Reals({1, 0, 1})})).empty());
  const std::vector<COMPLEX> z = Elements<COMPLEX>(Call(kOpPolyCxRoots, {Reals({1, 0, 1})}));
  ASSERT_EQ(z.size(), 2u);
  for (const COMPLEX& r : z) {
    EXPECT_NEAR(r.re, 0, 1e-12);
    EXPECT_NEAR(std::fabs(r.im), 1, 1e-12);
  }
  // (x - 1)(x + 2)(x - 4) = 8 - 6x - 3x^2 + x^3.
  std::vector<double> roots = Elements<double>(Call(kOpPolyRoots, {Reals({8, -6, -3, 1})}));
  ASSERT_EQ(roots.size(), 3u);
  std::sort(roots.begin(), roots.end());
  EXPECT_NEAR(roots[0], -2, 1e-12);
  EXPECT_NEAR(roots[1], 1, 1e-12);
  EXPECT_NEAR(roots[2], 4, 1e-12);
  EXPECT_NEAR(Call(kOpPolySmallestRoot, {Reals({8, -6, -3, 1})}).real, 1, 1e-12);
  // 1 - x + 0.5x^2 has roots 1 +- i: modulus sqrt 2.
  EXPECT_NEAR(Call(kOpPolySmallestRoot, {Reals({1, -1, 0.5})}).real, std::sqrt(2.0), 1e-12);
  EXPECT_TRUE(IsMissing(Call(kOpPolySmallestRoot, {Reals({3})}).real));
  EXPECT_TRUE(Elements<COMPLEX>(Call(kOpPolyCxRoots, {Reals({})})).empty());
}

// Roots whose iteration did not settle are reported, not passed off as converged.
TEST_F(PolynomialFunctionTest, UnsettledRootsWarn) {
  const int32_t saved = errorHandling;
  errorHandling = 2;
  ErrorCode = 0;
  Call(kOpPolyCxRoots, {Reals({1, 2, 1})});
  EXPECT_EQ(ErrorCode, 0);
  Call(kOpPolyCxRoots, {Reals({1, NAN, 2, 1})});
  EXPECT_EQ(ErrorCode, 1516);
  errorHandling = saved;
}

TEST_F(PolynomialFunctionTest, UnusableArgument) {
  EVALSTACKTYPE freed = Reals({1, 2});
  MATRIX* m = static_cast<MATRIX*>(freed.address);
  m->shape = kFreedMatrixShape;
  EXPECT_EQ(CallError(kOpPolyValue, {freed, Real(1)}), 615);
  m->shape = kShapeVector;
  EVALSTACKTYPE none{};
  none.type = kTypeVectorReal;
  EXPECT_EQ(CallError(kOpPolyAdd, {none, Reals({1})}), 615);
}

TEST_F(PolynomialFunctionTest, ThroughTheEvaluator) {
  EVALSTACKTYPE r{};
  const std::string missing = Evaluate(kTypeReal, "%POLYVALUE(||1,2,3||,2)", &r);
  if (!missing.empty()) GTEST_SKIP() << "needs " << missing;
  EXPECT_EQ(r.type, kTypeReal);
  EXPECT_EQ(r.real, 17);
}

}  // namespace
}  // namespace zota::test
