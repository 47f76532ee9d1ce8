// What GARCH's likelihood reaches in the interpreter: the STA, HAD and UAD formulas, a
// parameter set's values, and a user log density (DEN) called with the entry's covariance
// and residuals.
#pragma once

#include <cstdint>

#include "numerics/optimisers/parameter_binding.h"

namespace zota {

class MATRIX;

struct GarchUserDensity {
  void* function = nullptr;  // the FUNCTION's cell
  bool matrixArgs = false;   // (SYMMETRIC, VECTOR) rather than (REAL, REAL)
  MATRIX* h = nullptr;       // the argument arrays, made once
  MATRIX* u = nullptr;
};

struct GarchBindings {
  int64_t* start = nullptr;
  int64_t* hAdjust = nullptr;
  int64_t* uAdjust = nullptr;
  int64_t first = 0;
  const NLPARMWORKINGINFO* parms = nullptr;
  GarchUserDensity density;
  // With constraints: the view the constrained steps use, and their problem.
  const NLPARMWORKINGINFO* constraintView = nullptr;
  const struct ConstrainedProblem* constrained = nullptr;
};

// Reads DEN for n variables: (SYMMETRIC[REAL], VECTOR[REAL]) or, with n = 1, (REAL, REAL);
// any other signature is error 1224 with the function's type.
void ReadUserDensity(void* cell, long n, GarchUserDensity* out);

// The parameter set's constraints as the constrained steps see them: over all nFree
// coefficients from position 0 (GARCH's own coefficients enter no constraint, so their
// normals are zero), with work arrays sized for that count and the set's constraint
// elements. The constraint callback takes the GARCHINFO whose hooks hold the bindings.
void GarchConstraintBinding(const NLPARMWORKINGINFO& set, long nFree, NLPARMWORKINGINFO* view);
void GarchConstraintValues(const double* b, double* c, int16_t* sense, void* model);

// The hooks' entries (data is the GarchBindings).
void GarchRunStart(void* data);
void GarchRunHAdjust(void* data, int64_t t);
void GarchRunUAdjust(void* data, int64_t t);
void GarchStoreParameters(const double* b, void* data);
double GarchUserLogDensity(void* data, const double* h, const double* u, long n);

}  // namespace zota
