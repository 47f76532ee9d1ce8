// Sandwich coefficient covariances A B A: least squares and any estimator whose score is
// regressors times residuals, instrumental variables and GMM. The system forms are members
// of SYSREGINFO (system GMM and minimum distance). Small-sample factors are the callers'.
#pragma once

#include "base/rangeinfo.h"
#include "estimators/instrumental/iv_gmm.h"

namespace zota {

// v: packed K. The regressors are the GMMINFO's instruments; extraction is not read.
LOGICAL ComputeLSRobustCovariance(double* v, double* residuals, EXTRACTFUNC* extraction,
                                  const RANGEINFO& range, GMMINFO* gmm);
// recompute: rebuild zx from the instruments and the derivative extraction first.
LOGICAL ComputeIVRobustCovariance(double* v, double* residuals, EXTRACTFUNC* derivatives,
                                  const RANGEINFO& range, GMMINFO* gmm, LOGICAL recompute);

// The moment covariance chosen by mcov.flags (clusters, dependent, else independent) with
// raw sums, into gmm->sMatrix (packed; the symmetric part of an asymmetric window's
// matrix); returns the entries used.
long RobustMomentCovariance(double* residuals, GMMINFO* gmm, const RANGEINFO& range);

// V = A S A' for packed A (order k) and packed S; v may not alias a or s.
void PackedSandwich(const double* a, const double* s, double* v, long k);
// v = R S R' (packed, k x k) for R given by rows (k x m) and packed S (m x m).
void RowSandwich(const double* r, const double* s, double* v, long k, long m);

}  // namespace zota
