// The generalized error distribution (GED) with shape c > 0: c = 1 is the normal, c = 2
// the Laplace distribution, and c -> 0 approaches the uniform. Used by GARCH models.
#pragma once

namespace zota {

// Log density of the GED with shape c and variance sigma2; arguments are not screened.
double LogGEDDensity(double x, double c, double sigma2);
// Unit-variance distribution function; with x != 0 (and valid arguments) the density at x
// goes to *density when that is not null.
double GEDcdf(double x, double c, double* density = nullptr);
// x with GEDcdf(x, c) = p.
double invGED(double p, double c);

}  // namespace zota
