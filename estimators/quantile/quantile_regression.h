// Quantile regression of one linear equation (least absolute deviations at the median) and
// the scale of its coefficient covariance for independent errors: q(1 - q) / f(xi)^2, f a
// Gaussian kernel estimate of the residual density at the residuals' own q-th quantile.
#pragma once

#include "base/rangeinfo.h"
#include "numerics/optimisers/optimiser_record.h"

namespace zota {

// data: k + 1 rows of f observations (the k regressors, then the dependent variable).
// Fills coefficients (k) and residuals (f, observation order) and returns the objective:
// the sum of rho_q of the residuals, or the sum of absolute residuals when lad is set (q is
// then 0.5). info: iterLimit read; iterations, status and critValue written.
double QuantileFit(const double* data, long f, long k, double q, bool lad, NONLININFO* info,
                   double* coefficients, double* residuals);

struct QUANTILESCALE {
  double bandwidth = 0;  // the kernel bandwidth used
  double quantile = 0;   // xi, the q-th quantile of the residuals
  double density = 0;    // f(xi)
  double scale = 0;      // q(1 - q) / f(xi)^2; missing where the density is 0 or missing
};

// The covariance scale from entry-addressed residuals over range (missing values and
// entries outside the mask are left out; weights and spread are not used). bandwidth
// replaces the default n^(-1/3) times half the interquartile range when it is not missing.
void QuantileCovarianceScale(double* residuals, const RANGEINFO& range, double q, double bandwidth,
                             QUANTILESCALE* out);

}  // namespace zota
