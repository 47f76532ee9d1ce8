// Least squares of every equation of a vector autoregression on one regressor list: the
// regressors' cross products are formed and inverted once and serve all equations.
#pragma once

#include "base/rangeinfo.h"
#include "numerics/optimisers/extraction.h"

namespace zota {

struct VARLSRESULT {
  long rank = 0;          // of X'X; below K when regressors are collinear
  long observations = 0;  // entries used
  double logDeterminant = 0.0;  // log |Sigma|, NA when Sigma is singular
  double logL = 0.0;            // Gaussian log likelihood at Sigma, NA with it
  long sigmaRank = 0;           // of Sigma, by the strict pivot rule
};

// The caller's arrays, so that nothing is allocated here.
struct VARLSARRAYS {
  double* xxInverse;      // packed K: X'X, then its (generalised) inverse
  double* coefficients;   // K x n, column e the coefficients of equation e
  double* const* residuals;  // n arrays written at the data index of each entry used; the
                             // caller fills them with missing first
  double* sigma;          // packed n: U'U / T, not centred (weighted as the cross products)
  double* sigmaFactor;    // packed n, scratch for the determinant
  double* values;         // K, one entry's regressors
  double* crossY;         // K, X'y of one equation
};

// x extracts the K regressors of each entry; dependents[e] is read at the data index. An
// entry the extractor leaves out is skipped for every equation.
VARLSRESULT VarLeastSquares(const EXTRACTFUNC& x, long K, const double* const* dependents, long n,
                            const RANGEINFO& range, const VARLSARRAYS& a);

// b = A y with A packed symmetric of order K.
void PackedTimes(const double* a, long K, const double* y, double* b);

// Given every equation's coefficients in a.coefficients: the residuals, Sigma = U'U/T, the
// observation count, log |Sigma| and the log likelihood into r.
void VarResidualsAndSigma(const EXTRACTFUNC& x, long K, const double* const* dependents, long n,
                          const RANGEINFO& range, const VARLSARRAYS& a, VARLSRESULT& r);

// Sigma = sum of w/spread u u' over the sum of the weights, over the entries in the sample
// where every equation has a residual (read at the data index), into sigma (packed n;
// factor is scratch of the same size); the count, log |Sigma| and the log likelihood.
VARLSRESULT VarSigmaFromResiduals(double* const* residuals, long n, const RANGEINFO& range, double* sigma,
                                  double* factor);

}  // namespace zota
