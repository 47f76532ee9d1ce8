// The covariance of estimates from the curvature of the minimised function at them. A
// quasi-Newton update only approximates the Hessian along the steps it took, and how closely
// depends on how many steps the convergence criterion allowed; the inverse of a Hessian
// computed at the estimates does not. Directions of zero or negative curvature carry no
// information: the parameters along them are not identified and get no variance.
#pragma once

#include <cstdint>

#include "base/types.h"
#include "numerics/optimisers/numerical_derivative.h"

namespace zota {

// The packed covariance (lower triangle by rows) from the central-difference Hessian of f
// at b. The rows and columns of the parameters that are not identified are NA and their
// flags set (unidentified may be null); the others hold the inverse on the identified
// directions. Returns the number of identified parameters, or -1 when f cannot be computed
// around b (covariance and flags untouched). b is restored bit for bit, and f is evaluated
// at it last, so that what f leaves behind is of the estimates.
// bendsWrong (may be null) is set when some direction curves down beyond the rounding: b is
// then a saddle or a maximum of f, no minimum. With a batch (f's points at once, as
// numerical_derivative.h says) the displaced points go to it, with the same results.
long CurvatureCovariance(double* b, int64_t n, ScalarFunction f, void* user, double* covariance,
                         uint8_t* unidentified, bool* bendsWrong = nullptr, ScalarBatch batch = nullptr);

// The same from a given packed Hessian (overwritten): noise[i] is the rounding level of its
// diagonal element i, below which a curvature is no curvature.
long InvertCurvature(double* hessian, int64_t n, const double* noise, double* covariance,
                     uint8_t* unidentified, bool* bendsWrong = nullptr);

// Newton steps from a point a gradient method converged to, with the central-difference
// gradient and Hessian of f: a method that converges linearly (BHHH) stops while each step
// is still a fair share of the distance left, and one-sided differences leave a bias of
// their own; a Newton step removes both. A step is kept only when f does not rise and
// every parameter is identified; at most `limit` of them, fewer once a step's relative
// change is below `tolerance`. Returns the steps kept; f is evaluated at b last.
int NewtonFinish(double* b, int64_t n, ScalarFunction f, void* user, int limit, double tolerance);

// At a point a minimiser stopped at: TRUE when f does not rise as the flagged coefficients
// grow by half but does rise as they shrink by half. Estimates that run off toward infinity
// with f at or near a bound it never reaches (a likelihood of separated outcomes, 1 at the
// limit) look flat there, and are no optimum; at a true one f rises or stays on both sides.
// f is evaluated at b last.
bool RunsOff(double* b, int64_t n, const uint8_t* flagged, ScalarFunction f, void* user);

}  // namespace zota
