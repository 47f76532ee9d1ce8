// The bookkeeping after a regression: the reserved result variables, the standard errors
// and t statistics, the residual covariance's log determinant, and the test-result pair.
#pragma once

#include "reports/regression_info.h"

namespace zota {

struct NONLININFO;
struct NLPARMWORKINGINFO;

// Which result variables RegressionFinishUp sets.
enum : long {
  kRegVarBeta = 1,    // %BETA, %BETASYS, %XX, %XXSYS
  kRegVarFit = 2,     // %SIGMASQ, %RSS, %SSERROR, %NDF, %SEESQ
  kRegVarObs = 4,     // %NOBS, %NMISS
  kRegVarSample = 8,  // the saved sample
  kRegVarNothing = 16,
  kRegVarStdErrs = 32,   // %STDERRS, %TSTATS
  kRegVarSave = 64,      // the record becomes the last regression
  kRegVarKeepNDF = 128,  // leave %NDF and %SEESQ
};

void RegressionFinishUp(REGRESSIONINFO* record, LOGICAL printCovariance, long bits);
// Standard errors and t statistics into the record's arrays, and %STDERRS and %TSTATS.
void RegressionStdErrVect(REGRESSIONINFO* record);
// Warns, naming them, of the coefficients whose variance the packed covariance of the n
// labelled ones leaves NA: the function had no curvature to identify them.
void WarnUnidentified(const REGLABEL* labels, const double* covariance, long n);
// %SIGMA from the packed matrix and %LOGDET its log determinant (NA when singular), which
// is returned.
double RegressionSystemDeterm(const double* packed, long n);
// %CONVCRIT, %CVCRIT, %ITERS and %CONVERGED from the optimiser, and %LAGRANGE from a
// binding (may be null) that has constraint elements.
void NonlinFinishUp(const NONLININFO* nonlin, const NLPARMWORKINGINFO* binding);
// %CDSTAT and %SIGNIF.
void SetStdTestVariables(double statistic, double significance);

}  // namespace zota
