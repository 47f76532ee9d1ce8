// Log densities written out from their closed forms, with the six-term log-gamma.
#include "numerics/distributions/logdensity.h"

#include <cmath>

#include "base/types.h"
#include "numerics/distributions/gamma.h"

namespace zota {
namespace {

// Closed-form log densities summed term by term in logs, with gammln or betaln supplying the
// normalising constant, so a tiny density does not underflow. The scalar functions screen their
// arguments first and return missing before any logarithm is taken.
bool Positive(double v) { return !IsMissing(v) && v > 0; }
bool AllPositive(double a, double b, double c) { return Positive(a) && Positive(b) && Positive(c); }

}  // namespace

double LogGammaDensity(double x, double alpha, double theta) {
  if (!AllPositive(x, alpha, theta)) return missing;
  return (alpha - 1) * std::log(x) - alpha * std::log(theta) - x / theta - gammln(alpha);
}

double LogInvGammaDensity(double x, double alpha, double theta) {
  if (!AllPositive(x, alpha, theta)) return missing;
  // The gamma log density at 1/x plus the Jacobian -2 ln x, which turns the power alpha - 1 into
  // -(alpha + 1).
  return -(alpha + 1) * std::log(x) - alpha * std::log(theta) - 1 / (x * theta) - gammln(alpha);
}

double LogInvChisqrDensity(double x, double nu, double s2) {
  if (!AllPositive(x, nu, s2)) return missing;
  // Equals LogInvGammaDensity with alpha = nu/2 and theta = 2/(nu s2).
  return (nu / 2) * std::log(nu * s2 / 2) - nu * s2 / (2 * x) - (1 + nu / 2) * std::log(x) -
         gammln(nu / 2);
}

double LogBetaDensity(double x, double a, double b) {
  if (!AllPositive(x, a, b) || x >= 1) return missing;
  // log1p keeps the digits of 1 - x when x is tiny.
  return (a - 1) * std::log(x) + (b - 1) * std::log1p(-x) - betaln(a, b);
}

double LogDirichletDensity(const double* x, const double* alpha, long n) {
  double sumX = 0, sumAlpha = 0, result = 0;
  for (long i = 0; i < n; ++i) {
    if (!Positive(x[i])) return missing;
    sumX += x[i];
    sumAlpha += alpha[i];
    result += (alpha[i] - 1) * std::log(x[i]) - gammln(alpha[i]);
  }
  if (std::fabs(sumX - 1) > precision) return missing;
  // With n = 2 this reduces to LogBetaDensity(x[0], alpha[0], alpha[1]).
  return result + gammln(sumAlpha);
}

}  // namespace zota
