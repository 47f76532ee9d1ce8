// Discrete probabilities and log densities: the domain's NA results and the limits and
// identities the closed forms fix.
#include <gtest/gtest.h>

#include <cmath>

#include "numerics/distributions/discrete.h"
#include "numerics/distributions/logdensity.h"
#include "tests/numerics/distributions/distributions_cases.h"

namespace zota {
namespace {

// Checks discrete probabilities and log densities at the edges of their arguments and at points
// where a closed form gives the answer. Most checks are table rows that pair a small closure with
// its expected value and go through CheckCases. An expected kNA asks for a missing result and
// ignores the tolerance; otherwise a tolerance of 0 demands the exact value. Sums and array
// arguments do not fit a row and are checked on their own.
const double kNA = missing;

TEST(Discrete, LimitsAndDomain) {
  // The Poisson mean comes before the count, so (2, 0) gives exp(-2), while the binomial functions
  // take count, trials, probability. At probability 0 or 1 all the mass sits on one count, so
  // those rows are exactly 0 or 1.
  const ValueCase cases[] = {
      {"PoissonProb(2, 0)", [] { return PoissonProb(2, 0); }, std::exp(-2.0), 1e-15},
      {"PoissonProb(0, 3)", [] { return PoissonProb(0, 3); }, 0, 0},
      {"PoissonProb(0, 0)", [] { return PoissonProb(0, 0); }, kNA, 0},
      {"PoissonProb(-1, 2)", [] { return PoissonProb(-1, 2); }, kNA, 0},
      {"PoissonProb(2, -1)", [] { return PoissonProb(2, -1); }, kNA, 0},
      {"BinomialCDF(5, 5, 0.3)", [] { return BinomialCDF(5, 5, 0.3); }, 1, 0},
      {"BinomialCDF(2, 5, 0)", [] { return BinomialCDF(2, 5, 0); }, 1, 0},
      {"BinomialCDF(2, 5, 1)", [] { return BinomialCDF(2, 5, 1); }, 0, 0},
      {"BinomialCDF(-1, 5, 0.3)", [] { return BinomialCDF(-1, 5, 0.3); }, kNA, 0},
      {"BinomialCDF(2, 5, 1.2)", [] { return BinomialCDF(2, 5, 1.2); }, kNA, 0},
      {"BinomialProb(0, 4, 0)", [] { return BinomialProb(0, 4, 0); }, 1, 0},
      {"BinomialProb(1, 4, 0)", [] { return BinomialProb(1, 4, 0); }, 0, 0},
      {"BinomialProb(4, 4, 1)", [] { return BinomialProb(4, 4, 1); }, 1, 0},
      {"BinomialProb(3, 4, 1)", [] { return BinomialProb(3, 4, 1); }, 0, 0},
      {"BinomialProb(5, 4, 0.5) with k > n", [] { return BinomialProb(5, 4, 0.5); }, kNA, 0},
      {"BinomialProb(1, 4, -0.1)", [] { return BinomialProb(1, 4, -0.1); }, kNA, 0},
      {"LogNegBin(2, 3, 1)", [] { return LogNegBin(2, 3, 1); }, kNA, 0},
      {"LogNegBin(2, -3, 0.5)", [] { return LogNegBin(2, -3, 0.5); }, kNA, 0},
      {"NegBinomial(0, 3, 0.5) = p^r", [] { return NegBinomial(0, 3, 0.5); }, 0.125, 1e-15},
      {"NegBinomial(-1, 3, 0.5)", [] { return NegBinomial(-1, 3, 0.5); }, kNA, 0},
  };
  CheckCases(cases);
  // The probabilities sum to the distribution function.
  double sum = 0;
  // The distribution function includes its upper count, so the sum runs over the seven terms from
  // 0 to 6.
  for (int k = 0; k <= 6; ++k) sum += BinomialProb(k, 15, 0.35);
  EXPECT_NEAR(sum, BinomialCDF(6, 15, 0.35), 1e-11);
}

TEST(LogDensity, DomainAndDirichlet) {
  const double x[3] = {0.2, 0.3, 0.5}, ones[3] = {1, 1, 1};
  // Each vector breaks one rule only: off sums to 1.001 with positive parts, while negative sums
  // to 1 but has a part below zero.
  const double off[3] = {0.2, 0.3, 0.501}, negative[3] = {-0.2, 0.7, 0.5};
  // With all parameters 1 the density is constant at Gamma(3) = 2, hence ln 2.
  EXPECT_NEAR(LogDirichletDensity(x, ones, 3), std::log(2.0), 1e-12);
  EXPECT_TRUE(IsMissing(LogDirichletDensity(off, ones, 3)));
  EXPECT_TRUE(IsMissing(LogDirichletDensity(negative, ones, 3)));
  // Each exponent is the parameter less one. Gamma(9) = 40320 over 1 * 2 * 6 = 12 gives 3360, and
  // 3360 * 0.00225 = 7.56 is the density whose log is expected.
  const double alpha[3] = {2, 3, 4};
  // Dirichlet(2, 3, 4) at x: Gamma(9)/(Gamma(2)Gamma(3)Gamma(4)) x1 x2^2 x3^3.
  EXPECT_NEAR(LogDirichletDensity(x, alpha, 3), std::log(40320.0 / 12 * 0.2 * 0.09 * 0.125), 1e-10);
  // The ends of a support count as outside it: Beta(2, 2) at 1 has density zero, and the result is
  // NA instead of minus infinity.
  const ValueCase cases[] = {
      {"LogGammaDensity(0, 2, 1)", [] { return LogGammaDensity(0, 2, 1); }, kNA, 0},
      {"LogGammaDensity(1, 1, 1) = -1", [] { return LogGammaDensity(1, 1, 1); }, -1, 1e-12},
      {"LogInvGammaDensity(1, -2, 1)", [] { return LogInvGammaDensity(1, -2, 1); }, kNA, 0},
      {"LogInvChisqrDensity(1, 2, 0)", [] { return LogInvChisqrDensity(1, 2, 0); }, kNA, 0},
      {"LogBetaDensity(1, 2, 2)", [] { return LogBetaDensity(1, 2, 2); }, kNA, 0},
      {"LogBetaDensity(0.5, 1, 1) = 0", [] { return LogBetaDensity(0.5, 1, 1); }, 0, 1e-12},
      {"LogBetaDensity(NA, 1, 1)", [] { return LogBetaDensity(missing, 1, 1); }, kNA, 0},
  };
  CheckCases(cases);
}

}  // namespace
}  // namespace zota
