// Polynomial roots by Laguerre's method (Laguerre, 1880; the safeguarded form with Horner
// evaluation of p, p' and p''/2 and a running error bound follows Adams, CACM 10, 1967, and
// Press et al., Numerical Recipes, section 9.5), deflating by each root found and polishing
// each against the undeflated polynomial.
#include "numerics/linalg/polyroots.h"

#include <cmath>

#include "base/memory.h"
#include "numerics/linalg/complex.h"

namespace zota {

namespace {

constexpr int kMaxIterations = 100;
constexpr int kMaxHalvings = 1100;  // past this the step is 0 or not a number
// Every kCycleBreak-th step is shortened by the next of these fractions: without it the
// iteration can bounce for ever between points inside and outside a ring of roots, as it
// does for 1 - c x^12 with small c.
constexpr int kCycleBreak = 10;
constexpr double kStepFractions[] = {0.5, 0.25, 0.75, 0.13, 0.38, 0.62, 0.88, 1.0};

// Square root of z as the iteration takes it: a nearly real z is treated as real.
COMPLEX LaguerreRoot(COMPLEX z) {
  const double mod2 = z.re * z.re + z.im * z.im;
  if (z.im * z.im <= precision * mod2)
    return z.re >= 0.0 ? COMPLEX{std::sqrt(z.re), 0.0} : COMPLEX{0.0, std::sqrt(-z.re)};
  const double t = std::sqrt((z.re + cx::Abs(z)) / 2.0);
  return COMPLEX{t, z.im / (2.0 * t)};
}

// Cauchy's lower bound on the moduli of the roots of a_0 + .. + a_k x^k (a_0 != 0): the
// positive root of |a_1| r + .. + |a_k| r^k = |a_0|, by Newton's method from above, where
// it converges monotonically. Starting there keeps the iteration off the flat middle of a
// sparse high-degree polynomial, from which a step lands far outside the roots.
double SmallestRootBound(const COMPLEX* a, long k) {
  const double a0 = cx::Abs(a[0]);
  double r = HUGE_VAL;
  for (long j = 1; j <= k; ++j) {
    const double aj = cx::Abs(a[j]);
    if (aj > 0.0) r = std::fmin(r, std::pow(a0 / aj, 1.0 / double(j)));
  }
  for (int iter = 0; iter < kMaxIterations && std::isfinite(r) && r > 0.0; ++iter) {
    double f = 0.0, df = 0.0;
    for (long j = k; j >= 1; --j) {
      df = df * r + f;
      f = f * r + cx::Abs(a[j]);
    }
    df = df * r + f;
    f = f * r - a0;
    if (!(df > 0.0)) break;
    const double step = f / df;
    r -= step;
    if (!(step > 1e-8 * r)) break;
  }
  return std::isfinite(r) && r > 0.0 ? r : 1.0;
}

// One root of a_0 + .. + a_k x^k (k >= 2, a_0 != 0) by Laguerre's iteration from start;
// *settled is cleared when 100 steps pass without acceptance.
COMPLEX Laguerre(const COMPLEX* a, long k, COMPLEX start, bool* settled) {
  double big = 0.0;
  for (long j = 0; j < k; ++j) big = std::fmax(big, cx::Abs(a[j]));
  const double bound = big / cx::Abs(a[k]) + 1.0;
  COMPLEX x = start;
  for (int iter = 0; iter < kMaxIterations; ++iter) {
    COMPLEX b = a[k], d{0.0, 0.0}, f{0.0, 0.0};
    double err = cx::Abs(b);
    const double ax = cx::Abs(x);
    for (long j = k - 1; j >= 0; --j) {
      f = cx::Add(cx::Mul(x, f), d);
      d = cx::Add(cx::Mul(x, d), b);
      b = cx::Add(cx::Mul(x, b), a[j]);
      err = err * ax + cx::Abs(b);
    }
    if (cx::Abs(b) <= precision * err) return x;  // at the level of rounding error
    const COMPLEX g = cx::Div(d, b);
    const COMPLEX g2 = cx::Mul(g, g);
    const COMPLEX h = cx::Sub(g2, cx::Scale(cx::Div(f, b), 2.0));
    const COMPLEX q = LaguerreRoot(cx::Scale(cx::Sub(cx::Scale(h, double(k)), g2), double(k - 1)));
    const COMPLEX plus = cx::Add(g, q), minus = cx::Sub(g, q);
    const COMPLEX den = cx::Abs(minus) > cx::Abs(plus) ? minus : plus;
    const COMPLEX dx = cx::Abs(den) == 0.0 ? COMPLEX{1.0 / double(k), 0.0} : cx::Div(COMPLEX{double(k), 0.0}, den);
    // Keep the step inside the disc that holds every root.
    double s = (iter + 1) % kCycleBreak == 0 ? kStepFractions[((iter + 1) / kCycleBreak - 1) % 8] : 1.0;
    for (int h2 = 0; h2 < kMaxHalvings && cx::Abs(cx::Sub(x, cx::Scale(dx, s))) >= bound; ++h2) s /= 2.0;
    const COMPLEX next = cx::Sub(x, cx::Scale(dx, s));
    if (next.re == x.re && next.im == x.im) return x;
    x = next;
  }
  *settled = false;
  return x;
}

// Inserts x into roots[0..count-1], kept by decreasing modulus; equal moduli keep the
// order in which they were found.
void InsertByModulus(COMPLEX* roots, long count, COMPLEX x) {
  const double ax = cx::Abs(x);
  long p = 0;
  while (p < count && !(cx::Abs(roots[p]) < ax)) ++p;
  for (long i = count; i > p; --i) roots[i] = roots[i - 1];
  roots[p] = x;
}

// Divides a_0 + .. + a_k x^k by (x - root) in place; the remainder is dropped.
void Deflate(COMPLEX* a, long k, COMPLEX root) {
  COMPLEX carry = a[k];
  for (long j = k - 1; j >= 1; --j) {
    const COMPLEX aj = a[j];
    a[j] = carry;
    carry = cx::Add(aj, cx::Mul(root, carry));
  }
  a[0] = carry;
}

}  // namespace

COMPLEX* POLYFULL::ComplexRoots(COMPLEX* roots) {
  unconverged = 0;
  if (degree <= 0) return roots;
  if (!roots) roots = static_cast<COMPLEX*>(EMemoryManager::AllocTemp(uint64_t(degree), sizeof(COMPLEX)));
  // The deflated coefficients, then the original ones for polishing.
  if (!work || workSize < 2 * (degree + 1)) {
    work = static_cast<COMPLEX*>(EMemoryManager::AllocTemp(uint64_t(2 * (degree + 1)), sizeof(COMPLEX)));
    workSize = 2 * (degree + 1);
  }
  long top = degree;
  while (top > 0 && coefficients[top] == 0.0) --top;
  // Roots at infinity (a zero leading coefficient) and the roots of the zero polynomial
  // have no value; they take the first places, ahead of the largest finite root.
  const long finite = top;
  const long infinite = degree - finite;
  for (long i = 0; i < infinite; ++i) roots[i] = COMPLEX{missing, missing};
  COMPLEX* found = roots + infinite;
  COMPLEX* original = work + degree + 1;
  for (long j = 0; j <= top; ++j) work[j] = original[j] = COMPLEX{coefficients[j], 0.0};
  for (long k = finite, count = 0; k >= 1; --k, ++count) {
    COMPLEX x{0.0, 0.0};
    if (k == 1) {
      if (!cx::IsZero(work[1])) x = cx::Scale(cx::Div(work[0], work[1]), -1.0);
    } else if (cx::Abs(work[0]) != 0.0) {
      bool settled = true;
      x = Laguerre(work, k, COMPLEX{SmallestRootBound(work, k), 0.0}, &settled);
      if (!settled) ++unconverged;
    }
    if (std::fabs(x.im) <= precision * cx::Abs(x)) x.im = 0.0;
    // Deflation's rounding grows with the degree; a few steps on the whole polynomial take
    // it out of the root reported. The deflation goes on with the unpolished root, so that a
    // polish drawn to a neighbouring root of a cluster loses no root of the rest.
    COMPLEX reported = x;
    if (finite >= 2 && !cx::IsZero(x)) {
      bool polished = true;
      const COMPLEX p = Laguerre(original, finite, x, &polished);
      if (polished) reported = p;
      if (std::fabs(reported.im) <= precision * cx::Abs(reported)) reported.im = 0.0;
    }
    InsertByModulus(found, count, reported);
    Deflate(work, k, x);
  }
  return roots;
}

}  // namespace zota
