// Discrete probabilities: Poisson, binomial and negative binomial.
#pragma once

namespace zota {

double PoissonProb(double lambda, long k);
// P(X <= k) and P(X = k) for X binomial with n trials and success probability p.
double BinomialCDF(double k, double n, double p);
double BinomialProb(double k, double n, double p);
// ln P(k failures before the r-th success) and the probability itself.
double LogNegBin(double k, double r, double p);
double NegBinomial(double k, double r, double p);

}  // namespace zota
