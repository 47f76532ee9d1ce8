// One-dimensional minimisation over a bracket (Brent's method: parabolic interpolation
// with golden-section fallback, R. P. Brent, "Algorithms for Minimization without
// Derivatives", 1973, ch. 5), with a refinement for a minimum exactly at a zero step, and the
// adapter that turns a coefficient-space objective into a function of the step length.
#pragma once

#include <cstdint>

#include "numerics/optimisers/optimiser_record.h"

namespace zota {

// The line b = base - t * direction through coefficient space.
struct LINECONTEXT {
  ObjectiveFn objective;
  double* base;
  double* point;       // receives the coefficients of each evaluation
  double* direction;
  void* user;
  long n;
  int64_t* calls;      // counts every evaluation
};

// Minimises f over the interval with ends a and b (either order); *xmin receives the point and
// the return value is f there. With the debug switch on, each iteration's bracket is traced
// through the record's sink when one is given.
double LinMin(double a, double b, double tol, double* xmin, double (*f)(double t, void* context),
              void* context, NONLININFO* debugTrace = nullptr);

// f for LinMin along a LINECONTEXT. A value that is not valid comes back as NA, so that it
// compares false with everything and never becomes the best point.
double LMCallback(double t, void* context);

// The line of a record: objective from prevCoeffs along direction, evaluating into coeffs.
LINECONTEXT RecordLine(NONLININFO* info, void* user);

}  // namespace zota
