// Chi-square, t and F: the domain's NA and zero results, inverses that must come back
// (never hang) for bad degrees of freedom, round trips through the inverses, and the
// densities the solvers use as derivatives.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "numerics/distributions/test_statistics.h"
#include "numerics/distributions/gamma.h"
#include "tests/numerics/distributions/distributions_cases.h"

namespace zota {
namespace {

const double kNA = missing;

TEST(ChiTF, DomainAndSpecialValues) {
  const ValueCase cases[] = {
      {"ChiSqrDensity(1, 2)", [] { return ChiSqrDensity(1, 2); }, 0.5 * std::exp(-0.5), 1e-12},
      {"ChiSqrDensity(0, 2)", [] { return ChiSqrDensity(0, 2); }, kNA, 0},
      {"ChiSqrDensity(1, -1)", [] { return ChiSqrDensity(1, -1); }, kNA, 0},
      {"tcdf(0, 7)", [] { return tcdf(0, 7); }, 0.5, 0},
      {"tcdf(1, 0)", [] { return tcdf(1, 0); }, kNA, 0},
      {"tcdf(NA, 3)", [] { return tcdf(missing, 3); }, kNA, 0},
      {"ftest(0, 3, 20)", [] { return ftest(0, 3, 20); }, 1, 0},
      {"ftest(2, 3, NA) is the chi-square limit", [] { return ftest(2, 3, missing); }, chisqr(6, 3), 1e-15},
      {"ftest(2, 3, inf)", [] { return ftest(2, 3, INFINITY); }, chisqr(6, 3), 1e-15},
      {"ftest(2, 3, -3)", [] { return ftest(2, 3, -3); }, kNA, 0},
      {"ftest(-1, 3, 20)", [] { return ftest(-1, 3, 20); }, kNA, 0},
      {"ftest(2, 0, 20)", [] { return ftest(2, 0, 20); }, kNA, 0},
      // Tiny significance levels are solved for (R: qchisq(p, 5, lower.tail = FALSE),
      // qt(p / 2, 5, lower.tail = FALSE)).
      {"invchisqr(1e-13, 5)", [] { return invchisqr(1e-13, 5); }, 70.0511047925012, 1e-9},
      {"invchisqr(1e-12, 5)", [] { return invchisqr(1e-12, 5); }, 65.2386362133683, 1e-9},
      {"invchisqr(1e-300, 5)", [] { return invchisqr(1e-300, 5); }, 1400.64058565303, 1e-7},
      {"invttest(1e-12, 5)", [] { return invttest(1e-12, 5); }, 452.539224333401, 1e-7},
      {"invchisqr(0, 5)", [] { return invchisqr(0, 5); }, 0, 0},
      {"invchisqr(0.9999999999999, 5)", [] { return invchisqr(0.9999999999999, 5); }, kNA, 0},
      {"invchisqr(-0.1, 5)", [] { return invchisqr(-0.1, 5); }, kNA, 0},
      {"invchisqr(0.05, 0)", [] { return invchisqr(0.05, 0); }, kNA, 0},
      // Bad degrees of freedom are NA even where a tiny p would otherwise give 0.
      {"invchisqr(1e-13, -2)", [] { return invchisqr(1e-13, -2); }, kNA, 0},
      {"invchisqr(1e-13, NA)", [] { return invchisqr(1e-13, missing); }, kNA, 0},
      {"invttest(0, 4)", [] { return invttest(0, 4); }, 0, 0},
      {"invttest(0, -4)", [] { return invttest(0, -4); }, kNA, 0},
      {"invttest(1, 4)", [] { return invttest(1, 4); }, kNA, 0},
      {"invftest(0, 3, 20)", [] { return invftest(0, 3, 20); }, 0, 0},
      {"invftest(1, 3, 20)", [] { return invftest(1, 3, 20); }, kNA, 0},
      {"invftest(0.05, 3, NA)", [] { return invftest(0.05, 3, missing); }, kNA, 0},
  };
  CheckCases(cases);
}

// Non-positive degrees of freedom once made the F inverse bracket for ever.
TEST(ChiTF, InversesWithBadDegreesOfFreedomReturnNAPromptly) {
  const auto start = std::chrono::steady_clock::now();
  for (double nu : {0.0, -3.0, -0.5}) {
    EXPECT_TRUE(IsMissing(invftest(0.05, nu, 20))) << nu;
    EXPECT_TRUE(IsMissing(invftest(0.05, 3, nu))) << nu;
    EXPECT_TRUE(IsMissing(invftest(0.0, nu, 20))) << nu;
    EXPECT_TRUE(IsMissing(invchisqr(0.05, nu))) << nu;
    EXPECT_TRUE(IsMissing(invttest(0.05, nu))) << nu;
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

// Including critical values far below the solver's start, where a bracket reaching back to
// the start once left an answer several times too large.
TEST(ChiTF, InversesRoundTrip) {
  for (double nu : {0.3, 1.0, 2.0, 7.5, 40.0, 500.0}) {
    for (double p : {1e-11, 1e-6, 0.01, 0.3, 0.5, 0.9, 0.999999}) {
      EXPECT_NEAR(chisqr(invchisqr(p, nu), nu) / p, 1.0, 1e-9) << "chi-square " << p << ", " << nu;
      const double t = invttest(p, nu);
      // Near p = 1 the critical value is tiny and tcdf keeps only absolute accuracy there.
      EXPECT_NEAR(2 * tcdf(-t, nu) / p, 1.0, p > 0.99 ? 1e-7 : 1e-9) << "t " << p << ", " << nu;
      // Below about 1e-15 the F significance cannot tell x = nu2/(nu2 + nu1 F) from 1.
      if (p < 0.99) {
        EXPECT_NEAR(ftest(invftest(p, nu, 12), nu, 12) / p, 1.0, 1e-9) << "F " << p << ", " << nu;
      }
    }
  }
}

// The callbacks' derivatives are the densities: compare with central differences.
TEST(ChiTF, CallbackDerivativesMatchDifferences) {
  for (double nu : {1.5, 4.0, 30.0}) {
    DFCONTEXT chi{nu, -(nu / 2) * 0.6931471805599453 - gammln(nu / 2)};
    DFCONTEXT t{nu, -0.5 * std::log(nu) - betaln(0.5, nu / 2)};
    for (double x : {0.3, 1.7, 6.0}) {
      const double h = 1e-5 * x;
      double v1, v2, d, unused;
      chisqr_der(x + h, &v1, &unused, &chi);
      chisqr_der(x - h, &v2, &unused, &chi);
      chisqr_der(x, &unused, &d, &chi);
      EXPECT_NEAR(d, (v1 - v2) / (2 * h), 1e-7 * std::fabs(d) + 1e-12);
      EXPECT_NEAR(-d, ChiSqrDensity(x, nu), 1e-12);
      ttest_der(x + h, &v1, &unused, &t);
      ttest_der(x - h, &v2, &unused, &t);
      ttest_der(x, &unused, &d, &t);
      EXPECT_NEAR(d, (v1 - v2) / (2 * h), 1e-7 * std::fabs(d) + 1e-12);
    }
  }
}

}  // namespace
}  // namespace zota
