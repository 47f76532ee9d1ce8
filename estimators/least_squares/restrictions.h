// Wald tests of linear restrictions on a fitted coefficient vector b with covariance basis V
// (packed lower triangle by rows), the restricted coefficients and basis, and the turning of
// a Wald statistic into an F or chi-squared test with its significance level. Plain
// matrices in, results out: the callers own every array.
#pragma once

namespace zota {

// A Wald statistic W = d'Gd, with G the generalised inverse of the restrictions' covariance
// basis; rank is its rank (the test's degrees of freedom) and sign the sign of a single
// restriction's t statistic.
struct WALDTEST {
  double wald = 0;
  long rank = 0;
  int sign = 1;
};

// Tests b[pick[i]] = values[i] for i < m (values null: all zero). A pick of a coefficient
// without variance drops out of the rank.
WALDTEST WaldConstantValue(const double* b, const double* basis, long k, const long* pick,
                           long m, const double* values);

// Tests Rb = r, R being m x k by rows. With restrictedB (k) and/or restrictedBasis (packed k)
// not null, they receive b_R = b + V R'G d and V_R = V - V R'G R V (d = r - Rb); either may
// be b or basis itself, updated in place.
WALDTEST WaldGeneral(const double* R, const double* r, long m, const double* b,
                     const double* basis, long k, double* restrictedB, double* restrictedBasis);

// Upper-tail level of a chi-squared statistic with df degrees of freedom; NA for an NA or
// negative statistic or df < 1.
double ChiSquaredLevel(double x, double df);
// Two-tailed level of a t statistic with df degrees of freedom; NA for an NA statistic or
// df < 1.
double TwoTailedTLevel(double t, double df);

// A Wald statistic as a test. F form: F = W/(s2 a) on (a, ndf). Chi-squared form: W itself,
// divided by s2 when the basis is unscaled (least squares: V is (X'X)^-1), so that the
// statistic is a times the F.
struct WALDREPORT {
  enum Form { kNone, kF, kChiSquared };
  Form form = kNone;
  bool noVariance = false;  // s2 = 0 where it would divide
  double statistic = 0;     // F, or the chi-squared statistic
  double level = 0;
  double t = 0;             // sign * sqrt(F) for a single restriction in F form
};
WALDREPORT WaldSignificance(const WALDTEST& test, bool fForm, bool unscaledBasis, double s2,
                            long ndf);

}  // namespace zota
