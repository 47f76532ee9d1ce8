// The test-statistic distributions: the chi-square density, the t distribution function,
// the F significance and the three inverses that turn a significance back into a critical
// value. A significance is an upper-tail probability; for t the two-tailed one. Bad
// arguments give NA (or 0 where a probability is too small to invert), never an error.
#pragma once

namespace zota {

double ChiSqrDensity(double x, double nu);
// P(F(nu1, nu2) > f); an NA or infinite nu2 means the chi-square limit.
double ftest(double f, double nu1, double nu2);
// P(T(nu) <= t).
double tcdf(double t, double nu);

// x with chisqr(x, nu) = p.
double invchisqr(double p, double nu);
// t >= 0 whose two-tailed significance 2 P(T(nu) > t) is p.
double invttest(double p, double nu);
// F with ftest(F, nu1, nu2) = p.
double invftest(double p, double nu1, double nu2);

// Constants the root-finder callbacks below need: the degrees of freedom and the log of
// the density's normalising constant.
struct DFCONTEXT {
  double nu;
  double logc;
};

// Callbacks for `rootfind` (context: a DFCONTEXT): the chi-square tail and minus its
// density; the two-tailed t significance and its derivative.
void chisqr_der(double x, double* value, double* derivative, void* context);
void ttest_der(double t, double* value, double* derivative, void* context);

}  // namespace zota
