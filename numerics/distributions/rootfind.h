// The one-dimensional root finder every inverse distribution function uses: a bracket
// grown by factors of 1.1 from a starting value, then Newton's method safeguarded by
// bisection (Numerical Recipes' rtsafe). Both give up after a fixed number of steps, so
// no input can make them loop for ever.
#pragma once

#include <cmath>

#include "base/types.h"

namespace zota {

// Callback of `rootfind`: receives x and stores f(x) and f'(x); the context carries
// whatever constants the function needs.
using ROOTFUNCTION = void (*)(double x, double* value, double* derivative, void* context);

// x with f(x) = target, searched in [x1, x2]; the last iterate when 300 steps do not reach
// a change below 1e-10 of the bracket width.
double rootfind(ROOTFUNCTION f, double x1, double x2, double target, void* context);

constexpr int kRootMaxSteps = 300;
constexpr double kRootTolerance = 1e-10;
constexpr double kBracketUp = 1.1;
constexpr double kBracketDown = 0.9090909090909091;  // 1 / 1.1
// Enough factors of 1.1 to cross the whole range of doubles from any start; a bracket
// not found by then does not exist.
constexpr int kBracketMaxSteps = 16000;

// The solver itself, for callers that pass a lambda f(x, &value, &derivative). Which end
// is low is read from the value at x1, so rising and falling functions both work.
template <class F>
double SafeguardedNewton(F&& f, double x1, double x2, double target) {
  double fx, dfx;
  f(x1, &fx, &dfx);
  double xl = x1, xh = x2;
  if (!(fx < target)) std::swap(xl, xh);
  const double tol = kRootTolerance * std::fabs(x2 - x1);
  double x = (x1 + x2) / 2;
  f(x, &fx, &dfx);
  for (int step = 0; step < kRootMaxSteps; ++step) {
    const double g = fx - target;
    // An exact hit is the answer; the bracket test below would read it as a step outside
    // the bracket and bisect away from it.
    if (g == 0) break;
    double dx;
    if (((x - xh) * dfx - g) * ((x - xl) * dfx - g) >= 0) {
      // The Newton step would leave the bracket: bisect instead.
      dx = (xh - xl) / 2;
      x = xl + dx;
      if (x == xl) break;
    } else {
      dx = g / dfx;
      const double previous = x;
      x -= dx;
      if (x == previous) break;
    }
    if (std::fabs(dx) < tol) break;
    f(x, &fx, &dfx);
    if (fx < target) xl = x; else xh = x;
  }
  return x;
}

// Grows a bracket around the root of g(x) = target from x0 (> 0) by factors of 1.1 until
// the value crosses the target; at least one factor is applied. `rising` tells whether g
// increases with x. The bracket is the last factor's width, [x/1.1, x] or [x, 1.1 x]: the
// solver's tolerance is a fraction of it, and a bracket reaching back to x0 would make
// that tolerance larger than a root far below the start. False when a value is not a
// valid number or no crossing is found.
template <class G>
bool BracketRoot(G&& g, double x0, double target, bool rising, double* lo, double* hi) {
  const double v0 = g(x0);
  if (IsMissing(v0)) return false;
  // Below the target on a rising function, or above it on a falling one: move up.
  const bool up = rising ? v0 < target : !(v0 < target);
  const double factor = up ? kBracketUp : kBracketDown;
  double x = x0;
  for (int step = 0; step < kBracketMaxSteps; ++step) {
    const double previous = x;
    x *= factor;
    const double v = g(x);
    if (IsMissing(v)) return false;
    const bool crossed = up == rising ? v >= target : v <= target;
    if (crossed) {
      *lo = up ? previous : x;
      *hi = up ? x : previous;
      return true;
    }
  }
  return false;
}

}  // namespace zota
