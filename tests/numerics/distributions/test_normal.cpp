// The normal distribution, its inverse, the bivariate normal and the root finder: the
// identities and limits each must meet, and continuity where the methods switch.
#include <gtest/gtest.h>

#include <cmath>

#include "numerics/distributions/normal.h"
#include "numerics/distributions/rootfind.h"
#include "tests/numerics/distributions/distributions_cases.h"

namespace zota {
namespace {

const double kNA = missing;

TEST(Normal, TailAndSymmetry) {
  for (double x : {0.0, 0.2, 0.66, 1.0, 1.96, 2.7, 4.0, 5.0, 6.5, 9.0}) {
    double tailPos, tailNeg;
    const double up = cdfn(x, &tailPos), down = cdfn(-x, &tailNeg);
    EXPECT_NEAR(up + down, 1.0, 1e-14) << x;
    EXPECT_EQ(tailPos, tailNeg) << x;
    EXPECT_NEAR(down, tailNeg, 1e-15 * tailNeg + 1e-300) << x;
  }
  double tail;
  EXPECT_EQ(cdfn(0, &tail), 0.5);
  EXPECT_EQ(tail, 0.5);
  // Far in the tail the value is the tail itself, not a difference of nearly equal numbers.
  EXPECT_NEAR(cdfn(-8, &tail) / 6.22096057427178e-16, 1.0, 1e-12);
  EXPECT_EQ(cdfn(-8), tail);
}

// |x| = 5 (tail method), z^2 = 1, 2, 3, 4 (erf rows) and z = 2.6 (erf large rows), and
// z = 0.47 where the tail switches to Cody's approximation.
TEST(Normal, ContinuousAtEverySwitch) {
  const double root2 = std::sqrt(2.0);
  for (double x : {5.0, root2, 2.0, std::sqrt(6.0), 2 * root2, 2.6 * root2, 0.47 * root2}) {
    const double below = x * (1 - 1e-15), above = x * (1 + 1e-15);
    double tb, ta;
    EXPECT_NEAR(cdfn(below, &tb), cdfn(above, &ta), 1e-14) << x;
    EXPECT_NEAR(tb / ta, 1.0, 1e-12) << x;
    EXPECT_NEAR(cdfn(-below) / cdfn(-above), 1.0, 1e-12) << x;
  }
}

TEST(Normal, InverseValuesAndDomain) {
  const ValueCase cases[] = {
      {"invnormal(0.975)", [] { return invnormal(0.975); }, 1.959963984540054, 1e-12},
      {"invnormal(0.5)", [] { return invnormal(0.5); }, 0, 1e-12},
      {"invnormal(0.5 + 1e-9) inside the small bracket", [] { return invnormal(0.5 + 1e-9); }, 2.5066283428e-09, 3e-15},
      {"invnormal(1e-17)", [] { return invnormal(1e-17); }, kNA, 0},
      {"invnormal(1e-16)", [] { return invnormal(1e-16); }, kNA, 0},
      {"invnormal(1)", [] { return invnormal(1); }, kNA, 0},
      {"invnormal(-0.1)", [] { return invnormal(-0.1); }, kNA, 0},
      {"invnormal(NA)", [] { return invnormal(missing); }, kNA, 0},
  };
  CheckCases(cases);
  for (double p : {1e-14, 1e-7, 0.02, 0.3, 0.6, 0.9, 0.99999}) {
    double tail;
    const double x = invnormal(p);
    cdfn(x, &tail);
    EXPECT_NEAR((x < 0 ? tail : 1 - tail) / p, 1.0, 1e-12) << p;
  }
}

TEST(Normal, BivariateLimitsAndDomain) {
  for (double a : {-1.3, 0.0, 0.4, 2.2}) {
    for (double b : {-0.7, 0.5, 1.9}) {
      EXPECT_NEAR(BiNormalCDF(a, b, 0), cdfn(a) * cdfn(b), 1e-15);
      EXPECT_NEAR(BiNormalCDF(a, b, 1), cdfn(std::fmin(a, b)), 1e-15);
      EXPECT_NEAR(BiNormalCDF(a, b, -1), std::fmax(0.0, cdfn(a) - cdfn(-b)), 1e-15);
      EXPECT_NEAR(BiNormalCDF(a, b, 0.4), BiNormalCDF(b, a, 0.4), 1e-15);
      // The two methods meet at |rho| = 0.925.
      for (double r : {0.925, -0.925}) {
        EXPECT_NEAR(BiNormalCDF(a, b, std::nextafter(r, 0.0)), BiNormalCDF(a, b, r), 1e-13);
      }
    }
  }
  EXPECT_TRUE(IsMissing(BiNormalCDF(0, 0, 1.0001)));
  EXPECT_TRUE(IsMissing(BiNormalCDF(0, 0, -1.0001)));
  EXPECT_TRUE(IsMissing(BiNormalCDF(0, 0, missing)));
  // Sheppard's P(X <= 0, Y <= 0) = 1/4 + asin(rho)/(2 pi), through each Gauss-Legendre
  // rule (6, 12 and 20 points by |rho|) and both methods: a wrong node or weight shows here.
  for (double rho : {0.1, -0.25, 0.5, -0.7, 0.8, -0.9, 0.95, -0.99, 0.9999}) {
    EXPECT_NEAR(BiNormalCDF(0, 0, rho), 0.25 + std::asin(rho) / (2 * M_PI), 1e-15) << rho;
  }
}

void Cube(double x, double* value, double* derivative, void* context) {
  ++*static_cast<int*>(context);
  *value = x * x * x;
  *derivative = 3 * x * x;
}

void Flat(double x, double* value, double* derivative, void* context) {
  *value = x < 1 ? -1 : 1;  // a step: no derivative to follow
  *derivative = 0;
}

TEST(RootFind, NewtonWithBisectionFallback) {
  int calls = 0;
  EXPECT_NEAR(rootfind(Cube, 0.5, 10, 8, &calls), 2.0, 1e-12);
  EXPECT_LT(calls, 60);
  // Falling orientation is read from the first end.
  EXPECT_NEAR(rootfind(Cube, 10, 0.5, 8, &calls), 2.0, 1e-12);
  // A zero derivative forces bisection, which still closes in on the step.
  EXPECT_NEAR(rootfind(Flat, 0, 3, 0, nullptr), 1.0, 1e-9);
}

TEST(RootFind, BracketingGivesUpInsteadOfLooping) {
  double lo, hi;
  EXPECT_TRUE(BracketRoot([](double x) { return x * x; }, 1.0, 50.0, true, &lo, &hi));
  EXPECT_LE(lo * lo, 50.0);
  EXPECT_GE(hi * hi, 50.0);
  EXPECT_TRUE(BracketRoot([](double x) { return 1 / x; }, 1.0, 50.0, false, &lo, &hi));
  EXPECT_LE(lo, 0.02);
  EXPECT_GE(hi, 0.02);
  // A value that never crosses the target, and one that turns NA, both end the search.
  EXPECT_FALSE(BracketRoot([](double) { return 0.0; }, 1.0, 1.0, true, &lo, &hi));
  EXPECT_FALSE(BracketRoot([](double) { return missing; }, 1.0, 1.0, true, &lo, &hi));
}

}  // namespace
}  // namespace zota
