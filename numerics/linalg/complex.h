// Complex arithmetic on the numerics' COMPLEX pair: the power function of the expression
// evaluator and the few scaled operations (modulus, division, square root) that the
// root finder and the complex eigen routines share.
#pragma once

#include <cmath>

#include "base/types.h"

namespace zota {

// z raised to the power w, principal value. Undefined results (0 to a negative or complex
// power, non-finite values) come back as NA in both parts.
COMPLEX cxpower(COMPLEX z, COMPLEX w);

namespace cx {

inline COMPLEX Make(double re, double im = 0.0) { return COMPLEX{re, im}; }
inline COMPLEX Add(COMPLEX a, COMPLEX b) { return {a.re + b.re, a.im + b.im}; }
inline COMPLEX Sub(COMPLEX a, COMPLEX b) { return {a.re - b.re, a.im - b.im}; }
inline COMPLEX Mul(COMPLEX a, COMPLEX b) {
  return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}
inline COMPLEX Scale(COMPLEX a, double s) { return {a.re * s, a.im * s}; }

// Modulus without overflow or underflow in the squares; exact for a real value.
inline double Abs(COMPLEX a) { return a.im == 0.0 ? std::fabs(a.re) : std::hypot(a.re, a.im); }

// a / b by Smith's scaled division (the form of EISPACK's cdiv), so that neither
// |b|^2 nor the products overflow for large or small divisors.
inline COMPLEX Div(COMPLEX a, COMPLEX b) {
  if (std::fabs(b.re) >= std::fabs(b.im)) {
    const double r = b.im / b.re, d = b.re + b.im * r;
    return {(a.re + a.im * r) / d, (a.im - a.re * r) / d};
  }
  const double r = b.re / b.im, d = b.im + b.re * r;
  return {(a.re * r + a.im) / d, (a.im * r - a.re) / d};
}

inline bool IsZero(COMPLEX a) { return a.re == 0.0 && a.im == 0.0; }

}  // namespace cx
}  // namespace zota
