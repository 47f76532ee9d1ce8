// Noncentral chi-square and t distributions, for power calculations.
#pragma once

namespace zota {

// P(chi'^2(n, lambda) <= x) for whole n >= 0; with x > 0 (and valid arguments) the density
// at x goes to *density when that is not null.
double ChiSqrNC(double x, long n, double lambda, double* density = nullptr);
// x with ChiSqrNC(x, n, lambda) = p.
double invChiSqrNC(double p, long n, double lambda);
// P(T'(nu, delta) <= t).
double TDistribNC(double t, double nu, double delta);
// Log density of the noncentral t at t.
double LogTDensityNC(double t, double nu, double delta);

}  // namespace zota
