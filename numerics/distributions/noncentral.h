// Noncentral chi-square and t distributions, for power calculations.
#pragma once

namespace zota {

// The noncentral chi-square density at the point of the last completed ChiSqrNC call with
// x > 0. Written and read by the interpreter thread only (the evaluator reads it right
// after calling ChiSqrNC).
extern double ChiSqrNCDensityF;

// P(chi'^2(n, lambda) <= x) for whole n >= 0; sets ChiSqrNCDensityF.
double ChiSqrNC(double x, long n, double lambda);
// x with ChiSqrNC(x, n, lambda) = p.
double invChiSqrNC(double p, long n, double lambda);
// P(T'(nu, delta) <= t).
double TDistribNC(double t, double nu, double delta);
// Log density of the noncentral t at t.
double LogTDensityNC(double t, double nu, double delta);

}  // namespace zota
