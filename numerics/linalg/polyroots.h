// Complex roots of a real polynomial in full (dense) form by Laguerre's method with
// deflation, returned by decreasing modulus.
#pragma once

#include "base/types.h"

namespace zota {

struct POLYFULL {
  double* coefficients;     // degree + 1 values, that of x^i at index i
  COMPLEX* work = nullptr;  // taken from the temporary pool by the first call and kept
  long degree = 0;
  // Set by each call: the number of roots whose iteration did not settle in 100 steps
  // (each is the last iterate), 0 when all converged.
  long unconverged = 0;
  long workSize = 0;  // values the work array holds; a larger degree takes a new one

  // Fills roots (degree values; taken from the temporary pool when null) by decreasing
  // modulus and returns it. Zero leading coefficients are stripped: the roots they stand
  // for lie at infinity and come first as NA, as do all roots of the zero polynomial.
  COMPLEX* ComplexRoots(COMPLEX* roots);
};

}  // namespace zota
