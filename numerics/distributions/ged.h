// The generalized error distribution (GED) with shape c > 0: c = 1 is the normal, c = 2
// the Laplace distribution, and c -> 0 approaches the uniform. Used by GARCH models.
#pragma once

namespace zota {

// The unit-variance GED density at the point of the last GEDcdf call with x != 0.
// Written and read by the interpreter thread only.
extern double GEDDensityF;

// Log density of the GED with shape c and variance sigma2; arguments are not screened.
double LogGEDDensity(double x, double c, double sigma2);
// Unit-variance distribution function; sets GEDDensityF.
double GEDcdf(double x, double c);
// x with GEDcdf(x, c) = p.
double invGED(double p, double c);

}  // namespace zota
