// The central-difference helper against analytic derivatives, including the tiny coefficient
// of a cubic term that an absolute step would get badly wrong, and the Hessian helper.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "numerics/optimisers/curvature_covariance.h"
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


// The covariance from the curvature: the inverse where the function curves, NA and a flag
// for parameters along a flat direction (only their sum enters), a saddle told apart, and
// estimates running off toward a bound told from a ridge.
TEST(CurvatureCovariance, InverseFlatDirectionsSaddlesAndRunOff) {
  auto ridge = [](const double* b, void*) { return 3 * (b[0] + b[1] - 1) * (b[0] + b[1] - 1) + b[2] * b[2] + 1000.0; };
  double b[3] = {0.25, 0.75, 0.0}, cov[6];
  uint8_t flat[3];
  bool down = true;
  EXPECT_EQ(CurvatureCovariance(b, 3, ridge, nullptr, cov, flat, &down), 1);
  EXPECT_EQ(flat[0], 1);
  EXPECT_EQ(flat[1], 1);
  EXPECT_EQ(flat[2], 0);
  EXPECT_FALSE(down);
  EXPECT_TRUE(IsMissing(cov[0]) && IsMissing(cov[2]) && IsMissing(cov[4]));
  EXPECT_NEAR(cov[5], 0.5, 1e-8);
  EXPECT_EQ(b[0], 0.25);
  // Scaled parameters of very different sizes are judged alike.
  auto scaled = [](const double* b, void*) { return 1e6 * (b[0] - 0.002) * (b[0] - 0.002) + (b[1] - 4) * (b[1] - 4); };
  double c[2] = {0.002, 4.0}, cov2[3];
  EXPECT_EQ(CurvatureCovariance(c, 2, scaled, nullptr, cov2, nullptr), 2);
  EXPECT_NEAR(cov2[0], 5e-7, 1e-12);
  EXPECT_NEAR(cov2[2], 0.5, 1e-8);
  auto saddle = [](const double* b, void*) { return b[0] * b[0] - b[1] * b[1]; };
  double s[2] = {0.0, 0.0}, cov3[3];
  CurvatureCovariance(s, 2, saddle, nullptr, cov3, nullptr, &down);
  EXPECT_TRUE(down);
  // exp(-b) has no minimum: at b = 50 it is flat, and grows as b shrinks.
  auto decay = [](const double* b, void*) { return std::exp(-b[0]); };
  double d[1] = {50.0};
  const uint8_t one[1] = {1};
  EXPECT_TRUE(RunsOff(d, 1, one, decay, nullptr));
  EXPECT_FALSE(RunsOff(b, 3, flat, ridge, nullptr));
}

// With a batch the displaced points go to it at once, and the gradient, the Hessian and the
// curvature's covariance are those of the calls one by one, bit for bit; a function that
// cannot be computed on one side fails alike. The batch here is the function point by point.
TEST(CurvatureCovariance, BatchGivesTheOneByOneBits) {
  using Fn = double (*)(const double*, void*);
  const Fn smooth = [](const double* b, void*) {
    return std::exp(b[0]) * b[1] * b[1] + b[0] * b[1] * b[2] - 3 * b[1] * b[1] * b[1] + 2 * b[2] * b[2] + 7.0;
  };
  const Fn oneSided = [](const double* b, void*) { return b[2] < 0.5 ? missing : b[2] * b[2] + b[0] * b[0] + b[1] * b[1]; };
  for (Fn f : {smooth, oneSided}) {
    void* user = reinterpret_cast<void*>(f);
    const ScalarBatch batch = [](const double* points, int64_t m, int64_t n, void* u, double* values) {
      for (int64_t p = 0; p < m; ++p) values[p] = reinterpret_cast<Fn>(u)(points + p * n, nullptr);
    };
    const ScalarFunction g = [](const double* b, void* u) { return reinterpret_cast<Fn>(u)(b, nullptr); };
    double b[3] = {0.3, -1.7, 0.5};
    double g1[3], g2[3], h1[6], h2[6], c1[6], c2[6];
    uint8_t f1[3], f2[3];
    bool d1 = false, d2 = false;
    EXPECT_EQ(CentralGradient(b, 3, g, user, g1), CentralGradient(b, 3, g, user, g2, batch));
    EXPECT_EQ(CentralHessian(b, 3, g, user, h1), CentralHessian(b, 3, g, user, h2, nullptr, batch));
    const long r1 = CurvatureCovariance(b, 3, g, user, c1, f1, &d1), r2 = CurvatureCovariance(b, 3, g, user, c2, f2, &d2, batch);
    EXPECT_EQ(r1, r2);
    if (f == oneSided) {
      EXPECT_EQ(r1, -1);
      continue;
    }
    EXPECT_EQ(r1, 3);
    EXPECT_EQ(d1, d2);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(std::memcmp(&g1[i], &g2[i], sizeof(double)), 0) << i;
      EXPECT_EQ(f1[i], f2[i]) << i;
    }
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(std::memcmp(&h1[i], &h2[i], sizeof(double)), 0) << i;
      EXPECT_EQ(std::memcmp(&c1[i], &c2[i], sizeof(double)), 0) << i;
    }
    EXPECT_EQ(b[0], 0.3);
  }
}

}  // namespace
}  // namespace zota
