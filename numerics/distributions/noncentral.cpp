// Noncentral chi-square as a Poisson mixture of central chi-squares, raised two degrees of
// freedom at a time (the recurrence of Abramowitz and Stegun 26.4.8 and 26.4.25), and the
// noncentral t by Lenth's algorithm (Lenth 1989, Applied Statistics AS 243).
#include "numerics/distributions/noncentral.h"

#include <cmath>

#include "base/types.h"
#include "numerics/distributions/gamma.h"
#include "numerics/distributions/normal.h"
#include "numerics/distributions/rootfind.h"

namespace zota {


namespace {

constexpr int kMixtureSteps = 500;
constexpr double kSqrtTwoOverPi = 0.7978845608028653;
constexpr double kLogPi = 1.1447298858494002;

// One term of the central recurrence, t_new = t x / d. Below e^-50 the term is carried as
// its logarithm so that it never underflows to zero while x is small.
struct TERM {
  double t;
  double lt;
  void Next(double x, double d) {
    if (lt < -50) {
      lt += std::log(x / d);
      t = std::exp(lt);
    } else {
      t = t * x / d;
    }
  }
};

struct MIXTURE {
  double y, s, S, v, W;
  int j;
  long k;
};

// Central P(chi^2(n) <= x) and its leading term, the start of the mixture (n >= 1).
MIXTURE CentralStart(double x, long n, double u, TERM* term) {
  double y;
  long i;
  if (n % 2) {
    term->lt = -(x + std::log(x)) / 2 - 0.22579135264473;  // half of ln(pi / 2)
    term->t = std::exp(term->lt);
    double tail;
    cdfn(std::sqrt(x), &tail);
    y = 1 - 2 * tail;
    i = 1;
  } else {
    term->lt = -x / 2;
    term->t = std::exp(term->lt);
    y = 1 - term->t;
    i = 2;
  }
  for (; i < n - 1; i += 2) {
    term->Next(x, i);
    y -= term->t;
  }
  return MIXTURE{y, term->t, y, 1, 1 / u - 1, 0, n};
}

}  // namespace

double ChiSqrNC(double x, long n, double lambda, double* density) {
  if (IsMissing(x) || IsMissing(lambda) || x < 0 || lambda < 0 || n < 0) return missing;
  if (x == 0) return 0;
  const double m = lambda / 2, u = std::exp(-m);
  TERM term;
  MIXTURE mx;
  if (n == 0) {
    // The point mass at zero is the leading 1 of S.
    term.lt = -x / 2;
    term.t = std::exp(term.lt);
    const double y = 1 - term.t;
    mx = MIXTURE{y, m * term.t, 1 + m * y, m, 1 / u - 1 - m, 1, 2};
  } else {
    mx = CentralStart(x, n, u, &term);
  }
  const double stop = 1e-12 / u;
  for (; mx.j < kMixtureSteps; ++mx.j) {
    term.Next(x, double(mx.k));
    mx.v *= m / (mx.j + 1);
    mx.y -= term.t;
    mx.s += mx.v * term.t;
    mx.S += mx.v * mx.y;
    if (mx.j == kMixtureSteps - 1) break;
    mx.k += 2;
    mx.W -= mx.v;
    if (mx.W * mx.y < stop && mx.v * mx.y < stop) break;
  }
  if (density != nullptr) *density = 0.5 * u * mx.s;
  return u * mx.S;
}

double invChiSqrNC(double p, long n, double lambda) {
  if (IsMissing(p) || IsMissing(lambda) || p <= 1e-16 || p >= 1 || lambda < 0 || n < 0)
    return missing;
  double x0 = std::sqrt(2.0 * n) * invnormal(p) + n + lambda;
  if (!(x0 > 0)) x0 = 0.1;
  double lo, hi;
  if (!BracketRoot([&](double x) { return ChiSqrNC(x, n, lambda); }, x0, p, true, &lo, &hi))
    return missing;
  const double x = SafeguardedNewton(
      [&](double x, double* value, double* derivative) {
        *value = ChiSqrNC(x, n, lambda, derivative);
      },
      lo, hi, p);
  return IsMissing(x) ? missing : x;
}

double TDistribNC(double t, double nu, double delta) {
  if (IsMissing(t) || IsMissing(nu) || IsMissing(delta) || nu <= 0) return missing;
  const bool negative = t < 0;
  if (negative) {
    t = -t;
    delta = -delta;
  }
  const double x = t * t / (t * t + nu);
  double sum = 0;
  if (x > 0) {
    const double lambda = delta * delta, b = nu / 2;
    double p = std::exp(-lambda / 2) / 2, q = kSqrtTwoOverPi * p * delta, a = 0.5;
    const double r = std::pow(1 - x, b);
    double xodd = betai(0.5, b, x), godd = 2 * r * std::exp(std::log(x) / 2 - betaln(0.5, b));
    double xeven = 1 - r, geven = b * x * r;
    sum = p * xodd + q * xeven;
    // A fixed number of terms, as in AS 243 with its error bound met for the usual ranges.
    for (int e = 1; e <= 100; ++e) {
      a += 1;
      xodd -= godd;
      xeven -= geven;
      godd *= x * (a + b - 1) / a;
      geven *= x * (a + b - 0.5) / (a + 0.5);
      p *= lambda / (2 * e);
      q *= lambda / (2 * e + 1);
      sum += p * xodd + q * xeven;
    }
  }
  const double f = sum + 1 - cdfn(delta);
  return negative ? 1 - f : f;
}

// The density from the distribution function: Guenther's relation between the noncentral
// t densities of nu and nu + 2 degrees of freedom.
double LogTDensityNC(double t, double nu, double delta) {
  if (IsMissing(t) || IsMissing(nu) || IsMissing(delta) || nu <= 0) return missing;
  if (t == 0)
    return gammln((nu + 1) / 2) - gammln(nu / 2) - (std::log(nu) + kLogPi + delta * delta) / 2;
  const double d = TDistribNC(t * std::sqrt((nu + 2) / nu), nu + 2, delta) - TDistribNC(t, nu, delta);
  return std::log(std::fabs(d)) + std::log(nu) - std::log(std::fabs(t));
}

}  // namespace zota
