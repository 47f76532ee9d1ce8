// Gamma and beta functions: log-gamma, gamma, factorial, binomial coefficients, and the
// regularized incomplete gamma and beta functions with the chi-square tail built on them.
// Plain functions of doubles: failure is the missing value NA, nothing is reported.
#pragma once

namespace zota {

double gammln(double x);
double gammafnc(double x);
double factorial(double x);
double BinomialCoeff(double n, double k);
double LogBinomialCoeff(double n, double k);
double betaln(double a, double b);

// Regularized lower incomplete gamma P(a, x) by its series.
double gammser(double a, double x);
// Regularized upper incomplete gamma Q(a, x) = 1 - P(a, x) by its continued fraction.
double gammcf(double a, double x);
// Upper-tail probability P(chi-square(nu) > x).
double chisqr(double x, double nu);

// Regularized incomplete beta I_x(a, b) and the continued fraction it rests on.
double betai(double a, double b, double x);
double betacf(double a, double b, double x);

// Digamma psi(y) and trigamma psi'(y) by recurrence up to 30 and the asymptotic series;
// NA for y <= 0 or NA.
double Digamma(double y);
double Trigamma(double y);

}  // namespace zota
