// Noncentral chi-square and t, Imhof and Nyblom: reduction to the central case, the
// domain, the density global as a derivative, and the NA results for integrals that
// cannot be trusted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "numerics/distributions/gamma.h"
#include "numerics/distributions/imhof.h"
#include "numerics/distributions/noncentral.h"
#include "numerics/distributions/nyblom.h"
#include "numerics/distributions/test_statistics.h"
#include "tests/numerics/distributions/distributions_cases.h"

namespace zota {
namespace {

const double kNA = missing;

TEST(Noncentral, CentralLimitAndDomain) {
  for (long n : {1L, 2L, 3L, 8L}) {
    for (double x : {0.01, 0.7, 3.0, 25.0, 120.0}) {
      EXPECT_NEAR(ChiSqrNC(x, n, 0), 1 - chisqr(x, double(n)), 3e-12) << n << ", " << x;
    }
  }
  for (double nu : {1.0, 4.5, 30.0}) {
    for (double t : {-3.0, -0.4, 0.0, 1.1, 6.0}) EXPECT_NEAR(TDistribNC(t, nu, 0), tcdf(t, nu), 1e-12);
  }
  const ValueCase cases[] = {
      {"ChiSqrNC(0, 3, 2)", [] { return ChiSqrNC(0, 3, 2); }, 0, 0},
      {"ChiSqrNC(-1, 3, 2)", [] { return ChiSqrNC(-1, 3, 2); }, kNA, 0},
      {"ChiSqrNC(1, 3, -2)", [] { return ChiSqrNC(1, 3, -2); }, kNA, 0},
      {"ChiSqrNC(1, -1, 2)", [] { return ChiSqrNC(1, -1, 2); }, kNA, 0},
      {"ChiSqrNC(NA, 3, 2)", [] { return ChiSqrNC(missing, 3, 2); }, kNA, 0},
      // With no degrees of freedom the mass at zero is exp(-lambda/2).
      {"ChiSqrNC(1e-9, 0, 3)", [] { return ChiSqrNC(1e-9, 0, 3); }, std::exp(-1.5), 1e-9},
      {"invChiSqrNC(1e-17, 3, 2)", [] { return invChiSqrNC(1e-17, 3, 2); }, kNA, 0},
      {"invChiSqrNC(1, 3, 2)", [] { return invChiSqrNC(1, 3, 2); }, kNA, 0},
      {"invChiSqrNC(0.5, 3, -1)", [] { return invChiSqrNC(0.5, 3, -1); }, kNA, 0},
      {"TDistribNC(1, 0, 1)", [] { return TDistribNC(1, 0, 1); }, kNA, 0},
      {"TDistribNC(NA, 3, 1)", [] { return TDistribNC(missing, 3, 1); }, kNA, 0},
      {"LogTDensityNC(1, -2, 1)", [] { return LogTDensityNC(1, -2, 1); }, kNA, 0},
  };
  CheckCases(cases);
}

TEST(Noncentral, DensityBesideTheDistributionIsTheDerivative) {
  for (long n : {0L, 1L, 4L}) {
    for (double x : {0.5, 4.0, 30.0}) {
      const double h = 1e-5 * x;
      const double up = ChiSqrNC(x + h, n, 3.5), down = ChiSqrNC(x - h, n, 3.5);
      double density = 0;
      ChiSqrNC(x, n, 3.5, &density);
      EXPECT_NEAR(density, (up - down) / (2 * h), 1e-7 * density + 1e-12) << n << ", " << x;
    }
  }
  for (double p : {0.001, 0.3, 0.9, 0.999}) {
    EXPECT_NEAR(ChiSqrNC(invChiSqrNC(p, 5, 7.0), 5, 7.0), p, 1e-10 * p) << p;
  }
}

// One weight w: chi-square(1) at x / w; n equal weights: chi-square(n) at x / w. From one
// to three weights the value comes from the directions average, from four on from the
// integral, so the table crosses the switch.
TEST(Imhof, WeightedChiSquaresMatchClosedForms) {
  for (int n = 1; n <= 10; ++n) {
    for (double w : {0.5, 1.0, 3.0}) {
      for (double x : {0.2, 1.0, 4.0, 12.0}) {
        double weights[10];
        std::fill(weights, weights + n, w);
        EXPECT_NEAR(ImhofD(weights, n, x), 1 - chisqr(x / w, n), 2e-7) << n << " " << w << " " << x;
        // Negative weights mirror: P(-w chi2 <= -x) = 1 - P(w chi2 < x).
        for (double& v : weights) v = -v;
        EXPECT_NEAR(ImhofD(weights, n, -x), chisqr(x / w, n), 2e-7) << n << " -" << w;
      }
    }
  }
}

// Unequal and mixed-sign weights against an integral of the last term's chi-square(1)
// probability over the normal density of the others (midpoint rule on a fine grid).
TEST(Imhof, UnequalWeightsMatchAnIndependentIntegral) {
  auto conditional = [](const std::vector<double>& w, double x) {
    const double step = w.size() == 2 ? 1e-3 : 1e-2;
    auto phi = [](double z) { return std::exp(-z * z / 2) / std::sqrt(2 * M_PI); };
    auto last = [&](double rest) {  // P(w_n Z^2 <= x - rest)
      const double y = (x - rest) / w.back();
      const double f = y > 0 ? std::erf(std::sqrt(y / 2)) : 0;
      return w.back() > 0 ? f : 1 - f;
    };
    double total = 0;
    if (w.size() == 2) {
      for (double z = -9 + step / 2; z < 9; z += step) total += phi(z) * last(w[0] * z * z) * step;
    } else {
      for (double a = -8 + step / 2; a < 8; a += step)
        for (double b = -8 + step / 2; b < 8; b += step)
          total += phi(a) * phi(b) * last(w[0] * a * a + w[1] * b * b) * step * step;
    }
    return total;
  };
  const struct {
    std::vector<double> w;
    double x;
  } cases[] = {{{1, 2}, 2.5}, {{0.3, 4}, 1.0}, {{2, -1}, 0.7}, {{-1, 3}, -0.5},
               {{1, 2, 0.5}, 3.0}, {{1, -2, 0.5}, 0.4}};
  for (const auto& c : cases) {
    EXPECT_NEAR(ImhofD(c.w.data(), long(c.w.size()), c.x), conditional(c.w, c.x),
                c.w.size() == 2 ? 1e-4 : 1e-3) << c.x;
  }
}

TEST(Imhof, UntrustworthyIntegralsAreNA) {
  const double tiny[3] = {1e-8, -1e-9, 0};
  // No weight counts: the truncation point is infinite.
  EXPECT_TRUE(IsMissing(ImhofD(tiny, 3, 1.0)));
  const double ten[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  EXPECT_NEAR(ImhofD(ten, 10, 18.307038053275), 0.95, 1e-8);
  EXPECT_TRUE(IsMissing(ImhofD(ten, 10, missing)));
}

TEST(Nyblom, SaddlepointAtTheMeanAndMonotoneTail) {
  // The statistic's mean n/6 puts the saddlepoint at zero.
  EXPECT_EQ(NyblomTest(1.0 / 6, 1), 0.4306);
  EXPECT_EQ(NyblomTest(0.5, 3), 0.4306);
  double previous = 1;
  for (double x = 0.25; x < 3; x += 0.25) {
    const double p = NyblomTest(x, 2);
    EXPECT_LT(p, previous) << x;
    EXPECT_GT(p, 0) << x;
    previous = p;
  }
}

}  // namespace
}  // namespace zota
