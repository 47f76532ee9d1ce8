// Generalized Pareto and generalized extreme value families with shape k, location mu and
// scale sigma, in the sign convention where the GEV distribution function is
// exp(-(1 - k (x - mu)/sigma)^(1/k)) and the generalized Pareto one is
// 1 - (1 - k (x - mu)/sigma)^(1/k); k = 0 gives the Gumbel and exponential cases.
// Any invalid argument gives NA.
#pragma once

namespace zota {

double GenParetoCDF(double x, double k, double mu, double sigma);
double GenParetoLogDensity(double x, double k, double mu, double sigma);
double GenParetoInverseCDF(double p, double k, double mu, double sigma);
double GEVCDF(double x, double k, double mu, double sigma);
double GEVLogDensity(double x, double k, double mu, double sigma);
double GEVInverseCDF(double p, double k, double mu, double sigma);

}  // namespace zota
