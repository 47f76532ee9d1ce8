// The central-difference helper against analytic derivatives, including the tiny coefficient
// of a cubic term that an absolute step would get badly wrong, and the Hessian helper.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "numerics/optimisers/numerical_derivative.h"

namespace zota {
namespace {

// The cubic term of a rational model at x = 100..800, b0 x^3, then exp(b1 x / 800) there.
LOGICAL CubicTerms(const double* b, double* out, void*) {
  for (int k = 0; k < 8; ++k) {
    const double x = 100.0 * (k + 1);
    out[k] = b[0] * x * x * x;
    out[8 + k] = std::exp(b[1] * x / 800.0);
  }
  return TRUE;
}

TEST(NumericalDerivative, CentralDifferencesMatchAnalyticDerivatives) {
  struct Case {
    double b0, b1;
  } cases[] = {{-1.2e-7, 0.5}, {0.0, 0.0}, {3.0, -2.0}, {1e6, 0.25}};
  for (const Case& c : cases) {
    double b[2] = {c.b0, c.b1};
    double plus[16], minus[16], d0[16], d1[16];
    ASSERT_TRUE(CentralDifference(b, 0, 16, CubicTerms, nullptr, plus, minus, d0));
    ASSERT_TRUE(CentralDifference(b, 1, 16, CubicTerms, nullptr, plus, minus, d1));
    // The coefficients come back bit for bit.
    EXPECT_EQ(b[0], c.b0);
    EXPECT_EQ(b[1], c.b1);
    for (int k = 0; k < 8; ++k) {
      const double x = 100.0 * (k + 1);
      EXPECT_NEAR(d0[k], x * x * x, 1e-7 * x * x * x) << c.b0 << " " << k;
      const double exact = x / 800.0 * std::exp(c.b1 * x / 800.0);
      EXPECT_NEAR(d1[8 + k], exact, 1e-7 * std::fabs(exact) + 1e-9) << c.b1 << " " << k;
    }
  }
  // The step is relative to the coefficient, and absolute only at 0.
  EXPECT_DOUBLE_EQ(DerivativeStep(-1.2e-7), 6.06e-6 * 1.2e-7);
  EXPECT_DOUBLE_EQ(DerivativeStep(0), 6.06e-6);
}

TEST(NumericalDerivative, MissingSidesGiveMissingDerivatives) {
  auto sqrtOf = [](const double* b, double* out, void*) -> LOGICAL {
    out[0] = b[0] < 0 ? missing : std::sqrt(b[0]);
    return TRUE;
  };
  double b[1] = {0.0}, plus[1], minus[1], d[1];
  CentralDifference(b, 0, 1, sqrtOf, nullptr, plus, minus, d);
  EXPECT_TRUE(IsMissing(d[0]));
}

TEST(NumericalDerivative, HessianAndGradientOfASmoothFunction) {
  // f = exp(b0) b1^2 + b0 b1 - 3 b1^3
  auto f = [](const double* b, void*) { return std::exp(b[0]) * b[1] * b[1] + b[0] * b[1] - 3 * b[1] * b[1] * b[1]; };
  double b[2] = {0.3, -1.7};
  double g[2], h[3];
  ASSERT_TRUE(CentralGradient(b, 2, f, nullptr, g));
  ASSERT_TRUE(CentralHessian(b, 2, f, nullptr, h));
  const double e = std::exp(0.3), y = -1.7;
  EXPECT_NEAR(g[0], e * y * y + y, 1e-8);
  EXPECT_NEAR(g[1], 2 * e * y + 0.3 - 9 * y * y, 1e-8);
  EXPECT_NEAR(h[0], e * y * y, 1e-5);
  EXPECT_NEAR(h[1], 2 * e * y + 1, 1e-5);
  EXPECT_NEAR(h[2], 2 * e - 18 * y, 1e-5);
  EXPECT_EQ(b[0], 0.3);
  EXPECT_EQ(b[1], -1.7);
}

}  // namespace
}  // namespace zota
