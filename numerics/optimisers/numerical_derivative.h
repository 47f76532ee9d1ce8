// The one numerical-derivative rule of the nonlinear estimators: central differences with a
// step relative to the coefficient, h = 6.06e-6 |b| (about the cube root of the machine
// epsilon, which balances truncation against rounding for a central difference), and 6.06e-6
// where b is 0. A step that does not scale with b would swamp tiny coefficients such as the
// 1e-7 terms of rational models.
#pragma once

#include <cstdint>

#include "base/types.h"

namespace zota {

constexpr double kDerivativeStepScale = 6.06e-6;

inline double DerivativeStep(double b) {
  const double a = b < 0 ? -b : b;
  return a > 0 ? kDerivativeStepScale * a : kDerivativeStepScale;
}

// The derivative of a vector of `count` values with respect to b[i]: values(b) is written
// into the two work vectors at b[i] + h and b[i] - h, and out receives their difference over
// the step actually taken. b[i] is restored bit for bit. FALSE when either side cannot be
// computed; elements missing on either side are missing in out.
using VectorFunction = LOGICAL (*)(const double* b, double* values, void* user);
LOGICAL CentralDifference(double* b, int64_t i, int64_t count, VectorFunction f, void* user,
                          double* plus, double* minus, double* out);

// The same derivative with a step the caller chose and a difference scheme of its order:
// 1 forward from `base` (the values at b), 2 central, 4 the fourth-order central scheme
// (-f(+2h) + 8 f(+h) - 8 f(-h) + f(-2h)) / 12h. Elements first..last of the values are
// used; work holds as many vectors as the scheme has displaced points (1, 2 or 4). An
// element missing at any point is missing in out. b[i] is restored bit for bit.
LOGICAL StepDifference(double* b, int64_t i, double h, int order, int64_t first, int64_t last,
                       VectorFunction f, void* user, const double* base, double* const* work,
                       double* out);

// The gradient of a scalar function by central differences; FALSE when a side is missing.
using ScalarFunction = double (*)(const double* b, void* user);
// f at m points of n values (point p at points + p n) into values, the very values m calls of
// f give, in one go (a likelihood may run them side by side). What f keeps besides (its
// histories) is then of none of them in particular: the callers evaluate f again last.
using ScalarBatch = void (*)(const double* points, int64_t m, int64_t n, void* user, double* values);
// With a batch, every displaced point is handed to it at once; the values and their use are
// those of the calls one by one.
LOGICAL CentralGradient(double* b, int64_t n, ScalarFunction f, void* user, double* gradient,
                        ScalarBatch batch = nullptr);

// The step of the second differences: the fourth root of epsilon, relative to b.
inline double HessianStep(double b) {
  const double a = b < 0 ? -b : b;
  return a > 0 ? 1.2e-4 * a : 1.2e-4;
}

// The Hessian of a scalar function by central differences of the function itself, packed
// lower triangle by rows, extrapolated from each step and its half; FALSE when a value is
// missing. steps (may be null: HessianStep of each coefficient) gives the whole steps.
LOGICAL CentralHessian(double* b, int64_t n, ScalarFunction f, void* user, double* packed,
                       const double* steps = nullptr, ScalarBatch batch = nullptr);

}  // namespace zota
