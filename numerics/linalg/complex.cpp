// The complex power of the expression evaluator, worked in polar form.
#include "numerics/linalg/complex.h"

#include <cmath>

namespace zota {

namespace {

constexpr double kPi = 3.14159265358979323846;

COMPLEX NotANumber() { return COMPLEX{missing, missing}; }

COMPLEX Checked(double re, double im) {
  if (!std::isfinite(re) || !std::isfinite(im)) return NotANumber();
  return COMPLEX{re, im};
}

// Zero base: the principal branch tends to 0 when the exponent's real part is positive;
// 0^0 is 1 as for the real power; anything else has no value.
COMPLEX PowerOfZero(COMPLEX w) {
  if (w.re > 0.0) return COMPLEX{0.0, 0.0};
  if (w.re == 0.0 && w.im == 0.0) return COMPLEX{1.0, 0.0};
  return NotANumber();
}

}  // namespace

COMPLEX cxpower(COMPLEX z, COMPLEX w) {
  const double x = z.re, y = z.im, p = w.re, a = w.im;
  if (IsMissing(x) || IsMissing(y) || IsMissing(p) || IsMissing(a)) return NotANumber();
  if (x == 0.0 && y == 0.0) return PowerOfZero(w);

  // Real base and real exponent: the library power is exact where it can be (2^3 = 8);
  // a negative base with a fractional exponent takes the polar road below.
  if (y == 0.0 && a == 0.0 && (x > 0.0 || std::nearbyint(p) == p)) return Checked(std::pow(x, p), 0.0);

  double theta, logRho;
  if (y != 0.0) {
    // Tiny parts of the base are noise from earlier arithmetic; clearing them before
    // the argument is taken keeps (1 + 1e-20i)^i at 1 instead of a spurious rotation.
    const double rho = std::hypot(x, y);
    const double tol = 1e4 * rho * precision;
    theta = std::atan2(std::fabs(y) > tol ? y : 0.0, std::fabs(x) > tol ? x : 0.0);
    logRho = std::log(rho);
  } else {
    theta = x > 0.0 ? 0.0 : kPi;  // principal argument of a negative real is +pi
    logRho = std::log(std::fabs(x));
  }
  const double modulus = std::exp(logRho * p - theta * a);
  const double phi = logRho * a + theta * p;
  if (phi == 0.0) return Checked(modulus, 0.0);
  return Checked(modulus * std::cos(phi), modulus * std::sin(phi));
}

}  // namespace zota
