// The derivative-free simplex search (J. A. Nelder and R. Mead, Computer Journal 7, 1965)
// with values that cannot be computed ranked worst, and restarts that mirror the simplex
// through its best vertex after a fixed number of steps.
#pragma once

#include "numerics/optimisers/optimiser_record.h"

namespace zota {

struct SXINFO {
  double* vertices = nullptr;  // n + 1 vertices of n coordinates, vertex after vertex
  double* work = nullptr;      // trial point (n), coordinate sums (n), vertex values (n + 1)
  long dim = 0;

  // Allocates (n + 3)(n + 1) doubles and builds the start simplex around start.
  void Setup(long n, double* start, LOGICAL permanent);
  // Runs the search; the best vertex is copied into info->coeffs as the search goes and a
  // pointer to it inside the simplex is returned. The constraint is accepted and not called.
  double* Minimize(NONLININFO* info, ObjectiveFn f, LOGICAL (*constraint)(double* b, void* user),
                   void* user);
};

}  // namespace zota
