// Newton iterations of the normal-error likelihood models and the change of their
// parametrisation from (b, h) = (beta / sigma, 1 / sigma) back to (beta, sigma).
#pragma once

#include "estimators/limited_dependent/likelihood_model.h"

namespace zota {

// Runs at most zm->nl.iterLimit Newton steps from zm->nl.coeffs (n = zm->nParams values;
// zm->nl set up by QNSetup, with coeffs, prevCoeffs, change and direction). Afterwards the
// model is evaluated once more at the final coefficients, so that nl.hinv holds the inverse
// of the matrix there and derivStore the derivatives there; returns the negated log
// likelihood at the final coefficients.
double ZModelNewton(ZMODELINFO* zm);

// b: k index coefficients b, then h unless sigma is fixed; v: the packed covariance of
// those n values; work: n * n doubles. b becomes (beta, sigma) and v its delta-method
// covariance J V J'.
void ScaledToNatural(double* b, double* v, long k, bool sigmaFixed, double h, double* work);

}  // namespace zota
