// Complex power: principal values, NA where the power has no value.
#include "numerics/linalg/complex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

using namespace zota;

namespace {

// Runs cxpower over tables of operands and compares the real and imaginary parts separately. Exact
// powers and limits at zero come first, then a grid of general operands measured against std::pow,
// then operands for which both parts must be missing. The tests are independent of one another.
TEST(ComplexPower, PrincipalValues) {
  const double pi = 3.14159265358979323846;
  const struct {
    COMPLEX z, w;
    double re, im;
  } cases[] = {
      {{2, 0}, {3, 0}, 8.0, 0.0},
      {{0, 1}, {2, 0}, -1.0, 0.0},
      {{1, 1e-20}, {0, 1}, 1.0, 0.0},             // tiny part cleared before the argument
      {{-1, 0}, {0, 1}, std::exp(-pi), 0.0},      // (-1)^i = e^-pi
      {{-8, 0}, {1.0 / 3.0, 0}, 1.0, std::sqrt(3.0)},  // principal cube root
      {{-2, 0}, {3, 0}, -8.0, 0.0},
      {{0, 0}, {2.5, 0}, 0.0, 0.0},
      {{0, 0}, {0, 0}, 1.0, 0.0},
      {{0, 0}, {1, 1}, 0.0, 0.0},
  };
  for (const auto& c : cases) {
    const COMPLEX r = cxpower(c.z, c.w);
    SCOPED_TRACE(testing::Message() << "(" << c.z.re << "," << c.z.im << ")^(" << c.w.re << "," << c.w.im << ")");
    // The bound is absolute up to magnitude 1 and relative above it: an expected 0 allows 1e-15,
    // an expected -8 allows 8e-15.
    EXPECT_NEAR(r.re, c.re, 1e-15 * std::max(1.0, std::fabs(c.re)));
    EXPECT_NEAR(r.im, c.im, 1e-15 * std::max(1.0, std::fabs(c.im)));
  }
  EXPECT_EQ(cxpower({2, 0}, {3, 0}).re, 8.0);  // the real power is exact
  EXPECT_EQ(cxpower({1, 1e-20}, {0, 1}).im, 0.0);
}

TEST(ComplexPower, AgreesWithLibraryOnGeneralValues) {
  // The value -4 - 0.001i lies just below the negative real axis, so its argument is near -pi;
  // taking it near +pi would change the non-integer powers.
  const COMPLEX zs[] = {{1.5, -2.0}, {-0.3, 0.7}, {-4.0, -1e-3}, {0.0, -2.0}};
  const COMPLEX ws[] = {{0.5, 0.25}, {-1.5, 2.0}, {3.0, 0.0}, {0.0, -1.0}};
  for (const COMPLEX& z : zs)
    for (const COMPLEX& w : ws) {
      const std::complex<double> expect = std::pow(std::complex<double>(z.re, z.im), std::complex<double>(w.re, w.im));
      const COMPLEX r = cxpower(z, w);
      // Each part is measured against the modulus of the whole result. For (-2i)^3 = 8i the real
      // part should vanish, and a bound relative to that part alone would leave no room for
      // rounding.
      EXPECT_NEAR(r.re, expect.real(), 1e-13 * std::abs(expect));
      EXPECT_NEAR(r.im, expect.imag(), 1e-13 * std::abs(expect));
    }
}

TEST(ComplexPower, UndefinedGivesMissing) {
  // Zero has a power when the exponent is 0 or has a positive real part, as 0^(1+i) = 0 above; a
  // real part of 0 or less with a nonzero exponent does not qualify. 10^400 lies beyond the
  // largest double, about 1.8e308.
  const struct {
    COMPLEX z, w;
  } cases[] = {
      {{0, 0}, {-1, 0}},       // 0^-1
      {{0, 0}, {0, 1}},        // 0^i
      {{0, 0}, {-1, 2}},
      {{10, 0}, {400, 0}},     // overflow
      {{missing, 0}, {1, 0}},  // a missing operand
      {{1, 0}, {0, missing}},
  };
  for (const auto& c : cases) {
    const COMPLEX r = cxpower(c.z, c.w);
    EXPECT_TRUE(IsMissing(r.re) && IsMissing(r.im)) << c.z.re << " " << c.w.re;
  }
}

}  // namespace
