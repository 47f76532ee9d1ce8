// Log densities used by Bayesian and likelihood code: gamma, inverse gamma, scaled inverse
// chi-square, beta and Dirichlet. Every argument must be a valid positive number, else NA.
#pragma once

namespace zota {

// Shape alpha, scale theta.
double LogGammaDensity(double x, double alpha, double theta);
// 1/X is gamma with shape alpha and scale theta.
double LogInvGammaDensity(double x, double alpha, double theta);
// Scaled inverse chi-square with nu degrees of freedom and scale s2.
double LogInvChisqrDensity(double x, double nu, double s2);
double LogBetaDensity(double x, double a, double b);
// x[0..n-1] on the simplex (summing to 1 within `precision`), parameters alpha[0..n-1].
double LogDirichletDensity(const double* x, const double* alpha, long n);

}  // namespace zota
