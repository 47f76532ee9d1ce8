// Gamma and beta functions: values the closed forms fix, the domain's NA results, and the
// agreement of the incomplete gamma's series and continued fraction at their switch.
#include <gtest/gtest.h>

#include <cmath>

#include "numerics/distributions/gamma.h"
#include "tests/numerics/distributions/distributions_cases.h"

namespace zota {
namespace {

// One table pairs lambdas with an expected result and a tolerance and goes to CheckCases as a
// whole, so a new case is a new row. Rows expecting kNA put arguments outside the domain beside
// ordinary values of the same function. The second test uses no table: it adds gammser and gammcf
// over a small grid of arguments and compares the sum with 1. The tests share nothing that
// changes, so their order is free.
const double kNA = missing;

TEST(Gamma, ClosedFormsAndDomain) {
  // The expected values follow from identities. BinomialCoeff(-0.5, 2) is (-0.5)(-1.5)/2 = 0.375,
  // and betai(2, 3, x) is 6x^2 - 8x^3 + 3x^4, which at 0.4 gives 0.96 - 0.512 + 0.0768 = 0.5248.
  // Gamma changes sign between neighbouring negative intervals, hence the three gammafnc rows,
  // while gammln(-0.5) is the logarithm of the absolute value. A tolerance of 0 goes with NA and
  // with results that must be exact; the 1e-10 of BinomialCoeff(50, 25) is scaled by the value
  // itself.
  const ValueCase cases[] = {
      {"gammln(0.5) = ln sqrt(pi)", [] { return gammln(0.5); }, 0.5723649429247001, 1e-10},
      {"gammln(-0.5) = ln(2 sqrt(pi))", [] { return gammln(-0.5); }, std::log(2 * std::sqrt(M_PI)), 1e-10},
      {"gammln(0)", [] { return gammln(0); }, kNA, 0},
      {"gammln(-3)", [] { return gammln(-3); }, kNA, 0},
      {"gammln(NA)", [] { return gammln(missing); }, kNA, 0},
      {"gammln(inf)", [] { return gammln(INFINITY); }, kNA, 0},
      {"gammafnc(-0.5) < 0", [] { return gammafnc(-0.5); }, -2 * std::sqrt(M_PI), 1e-9},
      {"gammafnc(-1.5) > 0", [] { return gammafnc(-1.5); }, 4 * std::sqrt(M_PI) / 3, 1e-9},
      {"gammafnc(-2.5) < 0", [] { return gammafnc(-2.5); }, -8 * std::sqrt(M_PI) / 15, 1e-9},
      {"factorial(5) exact", [] { return factorial(5); }, 120, 0},
      {"factorial(0)", [] { return factorial(0); }, 1, 0},
      {"factorial(0.5) = Gamma(1.5)", [] { return factorial(0.5); }, 0.5 * std::sqrt(M_PI), 1e-10},
      {"factorial(-1)", [] { return factorial(-1); }, kNA, 0},
      {"BinomialCoeff(5, 2) exact", [] { return BinomialCoeff(5, 2); }, 10, 0},
      {"BinomialCoeff(50, 25) exact", [] { return BinomialCoeff(50, 25); }, 126410606437752.0, 126410606437752.0 * 1e-10},
      {"BinomialCoeff(-0.5, 2)", [] { return BinomialCoeff(-0.5, 2); }, 0.375, 1e-10},
      {"BinomialCoeff(-1.5, 1) negative", [] { return BinomialCoeff(-1.5, 1); }, -1.5, 1e-10},
      {"BinomialCoeff(-2.5, 3) negative", [] { return BinomialCoeff(-2.5, 3); }, -2.5 * 3.5 * 4.5 / 6, 1e-9},
      {"BinomialCoeff(3, 5)", [] { return BinomialCoeff(3, 5); }, kNA, 0},
      {"BinomialCoeff(5, -1)", [] { return BinomialCoeff(5, -1); }, kNA, 0},
      {"LogBinomialCoeff(10, 3)", [] { return LogBinomialCoeff(10, 3); }, std::log(120.0), 1e-10},
      {"LogBinomialCoeff(-1.5, 1) of a negative coefficient", [] { return LogBinomialCoeff(-1.5, 1); }, kNA, 0},
      {"betaln(2, 3) = ln(1/12)", [] { return betaln(2, 3); }, -std::log(12.0), 1e-10},
      {"betaln(0, 3)", [] { return betaln(0, 3); }, kNA, 0},
      {"gammser(a, 0)", [] { return gammser(2, 0); }, 0, 0},
      {"gammser(0, 1)", [] { return gammser(0, 1); }, kNA, 0},
      {"gammcf(-2, 1)", [] { return gammcf(-2, 1); }, kNA, 0},
      {"chisqr(0, 3)", [] { return chisqr(0, 3); }, 1, 0},
      {"chisqr(2, 2) = exp(-1)", [] { return chisqr(2, 2); }, std::exp(-1.0), 1e-12},
      {"chisqr(-1, 3)", [] { return chisqr(-1, 3); }, kNA, 0},
      {"chisqr(1, 0)", [] { return chisqr(1, 0); }, kNA, 0},
      {"chisqr(NA, 3)", [] { return chisqr(missing, 3); }, kNA, 0},
      {"betai(2, 3, 0)", [] { return betai(2, 3, 0); }, 0, 0},
      {"betai(2, 3, 1)", [] { return betai(2, 3, 1); }, 1, 0},
      {"betai(2, 3, -0.5)", [] { return betai(2, 3, -0.5); }, 0, 0},
      {"betai(2, 3, 0.4)", [] { return betai(2, 3, 0.4); }, 0.5248, 1e-12},
      {"betai(1, 1, x) = x", [] { return betai(1, 1, 0.37); }, 0.37, 1e-12},
      {"betai(0, 3, 0.5)", [] { return betai(0, 3, 0.5); }, kNA, 0},
      {"betai(2, -1, 0.5)", [] { return betai(2, -1, 0.5); }, kNA, 0},
      {"betai(NA, 1, 0.5)", [] { return betai(missing, 1, 0.5); }, kNA, 0},
  };
  CheckCases(cases);
}

// P + Q = 1 at the switch x = a + 1, where the callers change method, so the chi-square
// tail has no step there beyond the six-term log-gamma's error, which both share and which
// grows from about 1e-12 near 1 to about 1e-10 at 100.
TEST(Gamma, SeriesAndContinuedFractionAgreeAtTheSwitch) {
  // In the chi-square tail a is half the degrees of freedom, so these values stand for 1, 2, 5, 14
  // and 60 degrees.
  for (double a : {0.5, 1.0, 2.5, 7.0, 30.0}) {
    // Both functions are called at the same x on either side of the switch, so each also works
    // just past the point where callers would leave it.
    for (double dx : {-1e-9, 0.0, 1e-9}) {
      const double x = a + 1 + dx;
      // At a = 1, x = 2 the two parts are 1 - exp(-2) = 0.8647 and exp(-2) = 0.1353. The allowance
      // widens with a, from 2.5e-12 at 0.5 to 3.2e-11 at 30.
      EXPECT_NEAR(gammser(a, x) + gammcf(a, x), 1.0, 1e-12 * (2 + a)) << "a = " << a << ", x = " << x;
    }
  }
}

}  // namespace
}  // namespace zota
