// The GED and the extreme-value families: special shapes, the density global, inverse
// round trips, the edges of the supports, and densities that are the derivatives of the
// distribution functions.
#include <gtest/gtest.h>

#include <cmath>

#include "numerics/distributions/extreme.h"
#include "numerics/distributions/ged.h"
#include "numerics/distributions/normal.h"
#include "tests/numerics/distributions/distributions_cases.h"

namespace zota {
namespace {

// Checks the GED and the two extreme-value families against known special cases, then ties each
// distribution function to its density and its inverse. Densities are compared with central
// differences of the distribution function, and inverses are fed back through it. Single values go
// through CheckCases, where an expected kNA asks for a missing result.
const double kNA = missing;

TEST(GED, ShapesAndDomain) {
  for (double x : {-7.5, -1.3, 0.2, 2.9}) {
    // Shape 1 is the standard normal and shape 2 the Laplace, both with unit variance.
    EXPECT_NEAR(GEDcdf(x, 1), cdfn(x), 1e-12) << x;
    // Unit-variance Laplace.
    const double laplace = x < 0 ? 0.5 * std::exp(std::sqrt(2.0) * x) : 1 - 0.5 * std::exp(-std::sqrt(2.0) * x);
    EXPECT_NEAR(GEDcdf(x, 2), laplace, 1e-12) << x;
    EXPECT_NEAR(std::exp(LogGEDDensity(x, 1, 1)), kInvSqrtTwoPi * std::exp(-x * x / 2), 1e-12);
    // The third argument is a variance: 4 doubles the scale, so the density at 2x is half the
    // unit-variance density at x.
    EXPECT_NEAR(std::exp(LogGEDDensity(2 * x, 1.4, 4)), std::exp(LogGEDDensity(x, 1.4, 1)) / 2, 1e-12);
  }
  const ValueCase cases[] = {
      {"GEDcdf(0, 0.7)", [] { return GEDcdf(0, 0.7); }, 0.5, 0},
      {"GEDcdf(1, 0)", [] { return GEDcdf(1, 0); }, kNA, 0},
      {"GEDcdf(NA, 1)", [] { return GEDcdf(missing, 1); }, kNA, 0},
      {"invGED(0.5, 1.3)", [] { return invGED(0.5, 1.3); }, 0, 0},
      {"invGED(0.975, 1)", [] { return invGED(0.975, 1); }, 1.959963984540054, 1e-10},
      {"invGED(0, 1)", [] { return invGED(0, 1); }, kNA, 0},
      {"invGED(1, 1)", [] { return invGED(1, 1); }, kNA, 0},
      {"invGED(0.3, -1)", [] { return invGED(0.3, -1); }, kNA, 0},
      {"invGED(0.50000001, 1.7) near 0", [] { return invGED(0.50000001, 1.7); }, 0, 1e-6},
  };
  CheckCases(cases);
}

TEST(GED, DensityBesideTheDistributionAndRoundTrip) {
  for (double c : {0.3, 1.0, 1.8}) {
    for (double x : {-2.0, 0.4, 1.5}) {
      const double h = 1e-6;
      const double slope = (GEDcdf(x + h, c) - GEDcdf(x - h, c)) / (2 * h);
      // The call below fills this through its optional third argument; the value is then held
      // against both the numerical slope and the separate log density.
      double density = 0;
      GEDcdf(x, c, &density);
      EXPECT_NEAR(density, slope, 1e-7) << c << ", " << x;
      EXPECT_NEAR(density, std::exp(LogGEDDensity(x, c, 1)), 1e-12) << c << ", " << x;
    }
    for (double p : {1e-9, 0.02, 0.4, 0.7, 0.999}) {
      const double q = invGED(p, c);
      // Dividing by p makes the error relative. At p = 1e-9 an absolute tolerance of 1e-9 would
      // accept even a result of 0.
      EXPECT_NEAR(GEDcdf(q, c) / p, 1.0, 1e-9) << c << ", " << p;
    }
  }
}

using Family = double (*)(double, double, double, double);

TEST(ExtremeValue, SupportEdgesAndDomain) {
  // The support ends at location + scale / k. For k = -0.5 that is a lower end at -2, for k = 0.5
  // an upper end at 2.
  EXPECT_EQ(GEVCDF(-2, -0.5, 0, 1), 0);
  EXPECT_EQ(GEVCDF(-3, -0.5, 0, 1), 0);
  // Just inside the edge the value is exp(-(1 - 0.95)^(-2)) = exp(-400), about 1e-174: tiny but
  // still above zero.
  EXPECT_GT(GEVCDF(-1.9, -0.5, 0, 1), 0);
  EXPECT_LT(GEVCDF(-1.9, -0.5, 0, 1), 1e-100);
  EXPECT_EQ(GEVCDF(2, 0.5, 0, 1), 1);
  EXPECT_EQ(GEVCDF(5, 0.5, 0, 1), 1);
  // Probability 1 maps to the finite upper end, 2. With k = -0.5 there is no upper end, so the
  // next line expects NA.
  EXPECT_EQ(GEVInverseCDF(1, 0.5, 0, 1), 2);
  EXPECT_TRUE(IsMissing(GEVInverseCDF(1, -0.5, 0, 1)));
  EXPECT_TRUE(IsMissing(GEVInverseCDF(0, 0.5, 0, 1)));
  EXPECT_TRUE(IsMissing(GEVCDF(1, 0.5, 0, 0)));
  // Beyond the upper end the distribution function is 1, but the log density is NA.
  EXPECT_TRUE(IsMissing(GEVLogDensity(3, 0.5, 0, 1)));
  EXPECT_EQ(GenParetoCDF(-1, 0.3, 0, 1), 0);
  EXPECT_EQ(GenParetoCDF(4, 0.5, 0, 1), 1);
  EXPECT_TRUE(IsMissing(GenParetoLogDensity(0, 0.3, 0, 1)));
  EXPECT_TRUE(IsMissing(GenParetoInverseCDF(1, 0.3, 0, 1)));
  EXPECT_TRUE(IsMissing(GenParetoCDF(missing, 0.3, 0, 1)));
  // At k = 0 the general formula would divide by zero; the limits are the Gumbel and the
  // exponential.
  EXPECT_NEAR(GEVCDF(0.3, 0, 0, 1), std::exp(-std::exp(-0.3)), 1e-15);
  EXPECT_NEAR(GenParetoCDF(0.3, 0, 0, 1), 1 - std::exp(-0.3), 1e-15);
}

TEST(ExtremeValue, DensityIsSlopeAndInverseRoundTrips) {
  struct Case {
    Family cdf, logDensity, inverse;
    const char* name;
  };
  const Case families[] = {{GEVCDF, GEVLogDensity, GEVInverseCDF, "GEV"},
                           {GenParetoCDF, GenParetoLogDensity, GenParetoInverseCDF, "GPD"}};
  for (const Case& f : families) {
    for (double k : {-0.4, 0.0, 0.25}) {
      for (double p : {0.05, 0.5, 0.9}) {
        // Starting from the inverse keeps x inside the support for every k. The smallest p still
        // puts the GPD point about 0.1 above its lower end of 1.5, so x - h does not cross the
        // edge.
        const double x = f.inverse(p, k, 1.5, 2);
        EXPECT_NEAR(f.cdf(x, k, 1.5, 2), p, 1e-13) << f.name << " k = " << k;
        const double h = 1e-6;
        const double slope = (f.cdf(x + h, k, 1.5, 2) - f.cdf(x - h, k, 1.5, 2)) / (2 * h);
        EXPECT_NEAR(std::exp(f.logDensity(x, k, 1.5, 2)), slope, 1e-8) << f.name << " k = " << k;
      }
    }
  }
}

}  // namespace
}  // namespace zota
