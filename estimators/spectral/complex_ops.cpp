#include "estimators/spectral/complex_ops.h"

#include <cmath>

namespace zota {

namespace {
// Noise-sized parts read as 0, so that a value rounded off the real axis keeps phase 0 or pi.
double Clean(double part, double tolerance) { return std::fabs(part) > tolerance ? part : 0.0; }
}  // namespace

COMPLEX ComplexDivide(COMPLEX a, COMPLEX w) {
  // "not 0" holds for NaN too, so a missing divisor spreads NaN rather than giving 0.
  if (!(w.im == 0.0)) {
    const double r = w.re / w.im, s = w.re * r + w.im;
    return {(a.re * r + a.im) / s, (a.im * r - a.re) / s};
  }
  if (!(w.re == 0.0)) return {a.re / w.re, a.im / w.re};
  return {0.0, 0.0};
}

COMPLEX ComplexLog(COMPLEX x, double precision) {
  if (!(x.im == 0.0)) {
    const double m = std::sqrt(x.re * x.re + x.im * x.im);
    const double tolerance = std::fabs(m * 10000.0) * precision;
    return {std::log(m), std::atan2(Clean(x.im, tolerance), Clean(x.re, tolerance))};
  }
  return x.re > 0 ? COMPLEX{std::log(x.re), 0.0} : COMPLEX{0.0, 0.0};
}

COMPLEX ComplexSqrt(COMPLEX x, double precision) {
  const double s = x.re * x.re + x.im * x.im;
  if (std::fabs(s) * precision < x.im * x.im) {
    const double r = std::sqrt((x.re + std::sqrt(s)) / 2);
    return {r, (x.im / 2) / r};
  }
  return x.re >= 0 ? COMPLEX{std::sqrt(x.re), 0.0} : COMPLEX{0.0, std::sqrt(-x.re)};
}

COMPLEX ComplexExp(COMPLEX x) {
  const double e = std::exp(x.re);
  if (x.im == 0.0) return {e, 0.0};
  return {e * std::cos(x.im), e * std::sin(x.im)};
}

double ComplexModulus(COMPLEX x) {
  return x.im == 0.0 ? std::fabs(x.re) : std::sqrt(x.re * x.re + x.im * x.im);
}

double ComplexPhase(COMPLEX x, double precision) {
  if (x.re == 0.0 && x.im == 0.0) return 0.0;
  const double tolerance = std::fabs(ComplexModulus(x) * 10000.0) * precision;
  return std::atan2(Clean(x.im, tolerance), Clean(x.re, tolerance));
}

}  // namespace zota
