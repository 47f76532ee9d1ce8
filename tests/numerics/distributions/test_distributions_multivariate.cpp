// Multivariate t and GED log densities against their univariate forms and against the
// closed form with an explicit inverse and determinant (to 1e-10, the six-term log-gamma's
// accuracy where different log-gammas enter the two sides); singular matrices give NA.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "base/types.h"

#include "numerics/distributions/bessel.h"
#include "numerics/distributions/ged.h"
#include "numerics/distributions/multivariate.h"
#include "numerics/distributions/gamma.h"

namespace zota {
namespace {

double LogT5(double x) {
  return gammln(3) - gammln(2.5) - 0.5 * std::log(5 * M_PI) - 3 * std::log1p(x * x / 5);
}

TEST(Multivariate, OneComponentIsTheUnivariateDensity) {
  for (double x : {-2.0, 0.0, 0.7, 3.1}) {
    double s = 1;
    EXPECT_NEAR(LogMVTDensity(&s, &x, 1, -5), LogT5(x), 1e-12);
    // nu > 0: the t(5) rescaled to unit variance, sd sqrt(3/5).
    s = 1;
    const double c = std::sqrt(3.0 / 5);
    EXPECT_NEAR(LogMVTDensity(&s, &x, 1, 5), LogT5(x / c) - std::log(c), 1e-12);
    s = 2.5;
    EXPECT_NEAR(LogMVGEDDensity(&s, &x, 1, 1.3), LogGEDDensity(x, 1.3, 2.5), 1e-10);
  }
  double s = 1, x = 0.5;
  EXPECT_TRUE(IsMissing(LogMVTDensity(&s, &x, 1, 2)));
  s = 0;
  EXPECT_TRUE(IsMissing(LogMVTDensity(&s, &x, 1, 5)));
}

// Sigma = [[2, 0.6, 0.2], [0.6, 1, -0.3], [0.2, -0.3, 1.5]] packed by rows.
TEST(Multivariate, ThreeComponentsMatchTheClosedForm) {
  const double packed[6] = {2, 0.6, 1, 0.2, -0.3, 1.5};
  const double x[3] = {0.4, -1.1, 0.8};
  // x' Sigma^-1 x and ln |Sigma| from the adjugate (R: t(x) %*% solve(S) %*% x, det(S)).
  const double det = 2 * (1 * 1.5 - 0.09) - 0.6 * (0.6 * 1.5 + 0.06) + 0.2 * (-0.18 - 0.2);
  const double inv[3][3] = {{(1.5 - 0.09) / det, -(0.9 + 0.06) / det, (-0.18 - 0.2) / det},
                            {-(0.9 + 0.06) / det, (3 - 0.04) / det, -(-0.6 - 0.12) / det},
                            {(-0.18 - 0.2) / det, -(-0.6 - 0.12) / det, (2 - 0.36) / det}};
  double q = 0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) q += x[i] * inv[i][j] * x[j];
  const double nu = 7, n = 3;
  const double expectedT = gammln((nu + n) / 2) - gammln(nu / 2) - (n / 2) * std::log(nu * M_PI) -
                           0.5 * std::log(det) - ((nu + n) / 2) * std::log1p(q / nu);
  double sigma[6];
  std::copy(packed, packed + 6, sigma);
  EXPECT_NEAR(LogMVTDensity(sigma, x, 3, -nu), expectedT, 1e-12);
  // The GED with c = 1 is the normal.
  std::copy(packed, packed + 6, sigma);
  EXPECT_NEAR(LogMVGEDDensity(sigma, x, 3, 1), -1.5 * std::log(2 * M_PI) - 0.5 * std::log(det) - q / 2, 1e-10);
}

TEST(Multivariate, SingularOrMissingCovarianceIsNA) {
  const double x[2] = {0.1, 0.2};
  double ones[3] = {1, 1, 1};
  EXPECT_TRUE(IsMissing(LogMVTDensity(ones, x, 2, 6)));
  double negative[3] = {1, 0, -1};
  EXPECT_TRUE(IsMissing(LogMVGEDDensity(negative, x, 2, 1.2)));
  double hole[3] = {1, 0, missing};
  EXPECT_TRUE(IsMissing(LogMVTDensity(hole, x, 2, 6)));
}

TEST(Bessel, SymmetryAndSwitches) {
  EXPECT_NEAR(BesselI(1, -5), -BesselI(1, 5), 1e-12);
  EXPECT_NEAR(BesselI(3, -2.2), -BesselI(3, 2.2), 1e-12);
  EXPECT_NEAR(BesselI(2, -2.2), BesselI(2, 2.2), 1e-12);
  EXPECT_EQ(BesselI(3, 0), 0);
  EXPECT_EQ(BesselI(-1, 2), 0);
  EXPECT_EQ(BesselI(0, 0), 1);
  for (long n : {0L, 1L}) {
    const double below = BesselI(n, std::nextafter(3.75, 0.0)), above = BesselI(n, 3.75);
    EXPECT_NEAR(below / above, 1.0, 3e-7) << n;
  }
  // The recurrence: I_(n-1)(x) - I_(n+1)(x) = (2n/x) I_n(x).
  for (double x : {0.5, 2.0, 9.0}) {
    EXPECT_NEAR(BesselI(1, x) - BesselI(3, x), (4 / x) * BesselI(2, x), 1e-6 * BesselI(1, x));
  }
}

}  // namespace
}  // namespace zota
