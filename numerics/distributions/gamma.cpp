// Gamma and beta functions after Numerical Recipes (Press et al., ch. 6): Lanczos's
// six-term log-gamma with the reflection formula, the series and continued fraction of the
// incomplete gamma function, and the continued fraction of the incomplete beta function.
#include "numerics/distributions/gamma.h"

#include <cmath>

#include "base/types.h"

namespace zota {
namespace {

constexpr double kLogPi = 1.1447298858494002;
constexpr double kHalfLogTwoPi = 0.9189385332046728;
constexpr double kConvergence = 3e-12;
constexpr int kMaxSteps = 300;

bool IsWhole(double x) { return x == std::floor(x); }

// Gamma is negative on (-1, 0), (-3, -2), ...: where -floor(y) is odd.
bool GammaIsNegativeAt(double y) { return y < 0 && std::fmod(-std::floor(y), 2.0) == 1.0; }

// ln C(n, k) without the sign; NA where one of the log-gammas is undefined.
double LogAbsBinomial(double n, double k) {
  if (IsMissing(n) || IsMissing(k) || k < 0 || (n - k < 0 && IsWhole(n - k))) return missing;
  const double a = gammln(n + 1), b = gammln(k + 1), c = gammln(n - k + 1);
  if (IsMissing(a) || IsMissing(b) || IsMissing(c)) return missing;
  return a - b - c;
}

bool BinomialIsNegative(double n, double k) {
  return GammaIsNegativeAt(n + 1) != GammaIsNegativeAt(n - k + 1);
}

}  // namespace

double gammln(double x) {
  if (IsMissing(x) || x == 0 || (x < 0 && IsWhole(x))) return missing;
  const double y = x > 0 ? x : 1 - x;
  const double s = 1.000000000190015 + 76.18009172947146 / y - 86.50532032941678 / (y + 1) +
                   24.01409824083091 / (y + 2) - 1.231739572450155 / (y + 3) +
                   0.001208650973866179 / (y + 4) - 0.000005395239384953 / (y + 5);
  const double lg = std::log(s) + kHalfLogTwoPi + (y - 0.5) * std::log(y + 4.5) - (y + 4.5);
  if (x > 0) return lg;
  // Reflection: Gamma(x) Gamma(1 - x) = pi / sin(pi x).
  return kLogPi - lg - std::log(std::fabs(std::sin(M_PI * y)));
}

double gammafnc(double x) {
  const double lg = gammln(x);
  if (IsMissing(lg)) return missing;
  const double g = std::exp(lg);
  return GammaIsNegativeAt(x) ? -g : g;
}

double factorial(double x) {
  if (IsMissing(x)) return missing;
  const double g = gammafnc(x + 1);
  if (IsMissing(g)) return missing;
  return IsWhole(x) ? std::floor(g + 0.5) : g;
}

double BinomialCoeff(double n, double k) {
  const double lb = LogAbsBinomial(n, k);
  if (IsMissing(lb)) return missing;
  double b = std::exp(lb);
  if (IsWhole(n) && IsWhole(k) && b < 1e9) b = std::floor(b + 0.1);
  return BinomialIsNegative(n, k) ? -b : b;
}

double LogBinomialCoeff(double n, double k) {
  const double lb = LogAbsBinomial(n, k);
  if (IsMissing(lb) || BinomialIsNegative(n, k)) return missing;
  return lb;
}

double betaln(double a, double b) {
  const double la = gammln(a), lb = gammln(b), lab = gammln(a + b);
  if (IsMissing(la) || IsMissing(lb) || IsMissing(lab)) return missing;
  return la + lb - lab;
}

double gammser(double a, double x) {
  if (x <= 0) return 0;
  const double lga = gammln(a);
  if (IsMissing(lga)) return missing;
  double ap = a, del = 1 / a, sum = del;
  for (int n = 0; n < kMaxSteps; ++n) {
    ap += 1;
    del *= x / ap;
    sum += del;
    if (std::fabs(del) < std::fabs(sum) * kConvergence) break;
  }
  return std::exp(std::log(sum) - x + a * std::log(x) - lga);
}

// The three-term recurrence of the continued fraction, renormalised by
// the last numerator at each step so that nothing overflows.
double gammcf(double a, double x) {
  const double lga = gammln(a);
  if (IsMissing(lga)) return missing;
  double gold = 0, g = 0, a0 = 1, a1 = x, b0 = 0, b1 = 1, fac = 1;
  for (int n = 1; n <= kMaxSteps; ++n) {
    const double ana = n - a;
    a0 = (a1 + a0 * ana) * fac;
    b0 = (b1 + b0 * ana) * fac;
    const double anf = n * fac;
    a1 = x * a0 + anf * a1;
    b1 = x * b0 + anf * b1;
    if (a1 != 0) {
      fac = 1 / a1;
      g = b1 * fac;
      if (std::fabs((g - gold) / g) < kConvergence) break;
      gold = g;
    }
  }
  return std::exp(std::log(g) - x + a * std::log(x) - lga);
}

double chisqr(double x, double nu) {
  if (IsMissing(x) || IsMissing(nu) || nu <= 0 || x < 0) return missing;
  const double a = nu / 2, y = x / 2;
  return 1 + a > y ? 1 - gammser(a, y) : gammcf(a, y);
}

double betai(double a, double b, double x) {
  if (IsMissing(a) || IsMissing(b) || IsMissing(x) || a <= 0 || b <= 0) return missing;
  if (x <= 0) return 0;
  if (x >= 1) return 1;
  const double e = gammln(a + b) - gammln(a) - gammln(b) + a * std::log(x) + b * std::log(1 - x);
  const double bt = e < -700 ? 0 : std::exp(e);
  if (x < (a + 1) / (a + b + 2)) return bt * betacf(a, b, x) / a;
  return 1 - bt * betacf(b, a, 1 - x) / b;
}

// The continued fraction of the incomplete beta function, evaluated in its even and odd
// steps together (Numerical Recipes 6.4).
double betacf(double a, double b, double x) {
  const double qab = a + b, qap = a + 1, qam = a - 1;
  double am = 1, bm = 1, az = 1, bz = 1 - qab * x / qap;
  for (int m = 1; m <= kMaxSteps; ++m) {
    const double tem = 2.0 * m;
    double d = m * (b - m) * x / ((qam + tem) * (a + tem));
    const double ap = az + d * am, bp = bz + d * bm;
    d = -(a + m) * (qab + m) * x / ((a + tem) * (qap + tem));
    const double app = ap + d * az, bpp = bp + d * bz;
    const double aold = az;
    am = ap / bpp;
    bm = bp / bpp;
    az = app / bpp;
    bz = 1;
    if (std::fabs(az - aold) < kConvergence * std::fabs(az)) break;
  }
  return az;
}

double Digamma(double y) {
  if (IsMissing(y) || y <= 0) return missing;
  double s = 0;
  while (y < 30) {
    s -= 1 / y;
    y += 1;
  }
  const double u = 1 / y, u2 = u * u;
  return std::log(y) + s - u / 2 - u2 / 12 + u2 * u2 / 120 - u2 * u2 * u2 / 252;
}

double Trigamma(double y) {
  if (IsMissing(y) || y <= 0) return missing;
  double s = 0;
  while (y < 30) {
    s += 1 / (y * y);
    y += 1;
  }
  const double u = 1 / y, u2 = u * u;
  return s + u + u2 / 2 + u2 * u / 6 - u2 * u2 * u / 30 + u2 * u2 * u2 * u / 42;
}

}  // namespace zota
