// Gamma, Wishart, truncated normal, Bernoulli and integer draws on the shared stream.
// The order in which each routine consumes uniforms is fixed; comments mark the choices.
#include <cmath>

#include "base/memory.h"
#include "numerics/random/stream.h"

namespace zota {

namespace {

constexpr double kE = 2.718281828459045;

// Gamma(a, 1) for a > 1: rejection with a Cauchy envelope (Cheng and Feast style ratio).
double GammaAboveOne(RandomStream& rng, double a) {
  const double b = a - 1, s = std::sqrt(2 * b + 1);
  for (;;) {
    const double v1 = 2 * rng.Next() - 1;
    const double v2 = 2 * rng.Next() - 1;
    if (v1 * v1 + v2 * v2 > 1 || v1 == 0) continue;
    const double y = v2 / v1, x = s * y + b;
    if (x <= 0) continue;
    const double q = std::exp(b * std::log(x / b) - s * y);
    if (rng.Next() <= q * (1 + y * y)) return x;
  }
}

// Gamma(a, 1) for 0 < a <= 1: Ahrens and Dieter's method GS (Computing 12, 1974).
double GammaUpToOne(RandomStream& rng, double a) {
  const double c = kE / (a + kE);
  for (;;) {
    const double u1 = rng.Next(), u2 = rng.Next();
    if (u1 <= c) {
      const double x = std::pow(u1 / c, 1 / a);
      if (u2 <= std::exp(-x)) return x;
    } else {
      const double x = 1 - std::log((1 - u1) / (1 - c));
      if (u2 <= std::pow(x, a - 1)) return x;
    }
  }
}

}  // namespace

void randomGammas(double* x, long n, double a) {
  CurrentRandomState().randomLogKernel = 0;
  if (n <= 0) return;
  // A shape that is not a finite positive number has no distribution, and one beyond the
  // working range would never be accepted: NA without drawing, never a loop.
  if (IsMissing(a) || !GammaShapeInRange(a)) {
    for (long k = 0; k < n; ++k) x[k] = missing;
    CurrentRandomState().randomLogKernel = missing;
    return;
  }
  RandomStream rng;
  double kernel = 0;
  for (long k = 0; k < n; ++k) {
    const double g = a > 1 ? GammaAboveOne(rng, a) : GammaUpToOne(rng, a);
    x[k] = g;
    kernel += (a - 1) * std::log(g) - g;
  }
  CurrentRandomState().randomLogKernel = kernel;
  rng.Store();
}

// Bartlett's decomposition (Bartlett 1933; Odell and Feiveson, JASA 61, 1966): the packed
// lower factor L gets normals off the diagonal and chi variates on it, and W = L'L.
void randomWishart(double* w, long n, double nu, double* logDet) {
  randomNormals(w, n * (n + 1) / 2);
  double ld = 0;
  for (long l = 1; l <= n; ++l) {
    double g;
    randomGammas(&g, 1, (nu - n + l) / 2);
    const double lll = std::sqrt(2 * g);
    w[l * (l + 1) / 2 - 1] = lll;
    ld += 2 * std::log(lll);
  }
  // In place: row i from the top, column j from the left; W_ij needs L_ki and L_kj for
  // k >= i only, which are still the factor's values when W_ij is formed.
  double trace = 0;
  for (long i = 0; i < n; ++i) {
    for (long j = 0; j <= i; ++j) {
      double sum = 0;
      for (long k = i; k < n; ++k) sum += w[k * (k + 1) / 2 + i] * w[k * (k + 1) / 2 + j];
      w[i * (i + 1) / 2 + j] = sum;
    }
    trace += w[i * (i + 1) / 2 + i];
  }
  CurrentRandomState().randomLogKernel = -trace / 2 + ((nu - n - 1) / 2) * ld;
  if (logDet) *logDet = ld;
}

namespace {

constexpr double kLogisticScale = 0.648;

// Log of the normal-to-logistic density ratio up to a constant; even, largest at |z| = 1.
double TruncRatio(double z) {
  return -z * z / 2 + z / kLogisticScale + 2 * std::log1p(std::exp(-z / kLogisticScale));
}

double LogisticCdf(double z) { return 1 / (1 + std::exp(-z / kLogisticScale)); }

// The point of the interval where the ratio is largest, for the rejection bound.
double EnvelopePoint(bool hasLo, double zlo, bool hasHi, double zhi) {
  if (!hasLo && !hasHi) return 1;
  if (hasLo && !hasHi) return zlo > 1 ? zlo : 1;
  if (!hasLo) return zhi < -1 ? -zhi : 1;
  if (-1 < zlo && zhi < 1) return std::fabs(zlo) > std::fabs(zhi) ? std::fabs(zlo) : std::fabs(zhi);
  if (zlo > 1) return zlo;
  if (zhi < -1) return -zhi;
  return 1;
}

}  // namespace

// Rejection from a logistic proposal restricted to the interval by inversion.
void randomTruncate(double* x, long n, double mu, double sigma, double lower, double upper) {
  const bool hasLo = !IsMissing(lower), hasHi = !IsMissing(upper);
  const double zlo = (lower - mu) / sigma, zhi = (upper - mu) / sigma;
  const double flo = hasLo ? LogisticCdf(zlo) : 0, fhi = hasHi ? LogisticCdf(zhi) : 1;
  CurrentRandomState().randomLogKernel = 0;
  // An empty interval (lower > upper, a bad sigma, or one beyond the proposal's resolution
  // far in a tail) would never accept a draw: NA instead of a loop without end.
  if (!(fhi > flo) || IsMissing(mu) || IsMissing(sigma)) {
    for (long k = 0; k < n; ++k) x[k] = missing;
    if (n > 0) CurrentRandomState().randomLogKernel = missing;
    return;
  }
  const double bound = TruncRatio(EnvelopePoint(hasLo, zlo, hasHi, zhi));
  RandomStream rng;
  double kernel = 0;
  for (long k = 0; k < n; ++k) {
    double z;
    for (;;) {
      const double v = flo + rng.Next() * (fhi - flo);
      z = kLogisticScale * std::log(v / (1 - v));
      if (std::log(rng.Next()) <= TruncRatio(z) - bound) break;
    }
    x[k] = mu + sigma * z;
    kernel -= z * z / 2;
  }
  CurrentRandomState().randomLogKernel = kernel;
  rng.Store();
}

void randomBernoulli(double* x, long n, double p) {
  CurrentRandomState().randomLogKernel = 0;
  if (IsMissing(p) || !(p > 0) || p >= 1) {
    const double fill = (!IsMissing(p) && p >= 1) ? 1 : 0;
    for (long k = 0; k < n; ++k) x[k] = fill;
    return;
  }
  RandomStream rng;
  const double l1 = std::log(p), l0 = std::log(1 - p);
  double kernel = 0;
  for (long k = 0; k < n; ++k) {
    const bool one = rng.Next() < p;
    x[k] = one ? 1 : 0;
    kernel += one ? l1 : l0;
  }
  CurrentRandomState().randomLogKernel = kernel;
  rng.Store();
}

LOGICAL randomIntegers(long* out, long count, long lo, long hi, LOGICAL replace) {
  if (hi < lo || count < 0) return FALSE;
  // In doubles: hi - lo + 1 may not fit a long for the widest ranges.
  const double b = static_cast<double>(hi) - static_cast<double>(lo) + 1;
  RandomStream rng;
  if (replace) {
    // Unsigned arithmetic so that the widest ranges wrap to the right value.
    for (long i = 0; i < count; ++i)
      out[i] = static_cast<long>(static_cast<unsigned long>(lo) +
                                 static_cast<unsigned long>(rng.Next() * b));
    rng.Store();
    return TRUE;
  }
  // A work array of b values must be addressable, which also keeps hi - lo + 1 in range.
  if (static_cast<double>(count) > b || b > 4e18) return FALSE;
  const long nb = hi - lo + 1;
  long* work = count == nb ? out : static_cast<long*>(EMemoryManager::AllocTemp(nb, sizeof(long)));
  for (long i = 0; i < nb; ++i) work[i] = lo + i;
  for (long i = 0; i < count; ++i) {
    const long j = i + static_cast<long>(rng.Next() * static_cast<double>(nb - i));
    const long t = work[i];
    work[i] = work[j];
    work[j] = t;
  }
  rng.Store();
  if (work != out)
    for (long i = 0; i < count; ++i) out[i] = work[i];
  return TRUE;
}

// Single-move draw of a stochastic-volatility log variance (Kim, Shephard and Chib, Review
// of Economic Studies 65, 1998): a normal proposal from the tangent of e^-h at the mode
// dominates the target, so one accept-reject step gives an exact draw.
double KSCDraw(double y, double mu, double sigma2) {
  const double hy = y * y / 2;
  double h = mu, m = mu;
  for (int k = 0; k < 9; ++k) {
    const double e = hy * std::exp(-h);
    const double v = 1 / (e + 1 / sigma2);
    const double next = ((h + 1) * e - 0.5 + mu / sigma2) * v;
    if (std::fabs(h - next) / std::sqrt(v) < 0.001) {
      m = h;
      break;
    }
    h = next;
    m = h;
  }
  const double em = std::exp(-m);
  const double mean = mu + sigma2 * (hy * em - 0.5), sigma = std::sqrt(sigma2);
  for (int trial = 0; trial < 999; ++trial) {
    double z;
    randomNormals(&z, 1);
    const double w = mean + sigma * z;
    if (std::exp(-hy * (std::exp(-w) - em + (w - m) * em)) > RandomUniform()) return w;
  }
  return missing;
}

}  // namespace zota
