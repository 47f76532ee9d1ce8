// The kernels of the normal regression models in (b, h), h = 1/sigma: censored (tobit),
// truncated and interval data, and the accumulation of their derivatives.
#include <cmath>

#include "estimators/limited_dependent/likelihood_internal.h"
#include "numerics/distributions/normal.h"

namespace zota {

namespace {

// A limit applies only when the model's code asks for it and the observation has a value for it. A
// missing limit under kLimitBoth therefore leaves just the other side in force for that entry.
bool UpperApplies(int32_t code, double upper) {
  return (code == kLimitAbove || code == kLimitBoth) && !IsMissing(upper);
}
bool LowerApplies(int32_t code, double lower) {
  return (code == kLimitBelow || code == kLimitBoth) && !IsMissing(lower);
}

// Upper-tail probability 1 - Phi(z), computed directly.
double UpperTail(double z) { return cdfn(-z); }

// The probability between two standardised limits; when it rounds to 0, the difference of
// the upper tails; when that is 0 too, `floor` (0 keeps it at 0).
double BetweenLimits(bool hasUpper, double zUpper, bool hasLower, double zLower, double floor) {
  // An absent limit stands for infinity, giving probability 1 above or 0 below.
  const double fUpper = hasUpper ? cdfn(zUpper) : 1, fLower = hasLower ? cdfn(zLower) : 0;
  double D = fUpper - fLower;
  // Far in the upper tail both cdf values round to 1 and cancel: limits 9 and 10 give 1 - 1 = 0,
  // while the upper tails still differ by about 1.1e-19.
  if (D == 0) D = (hasLower ? UpperTail(zLower) : 1) - (hasUpper ? UpperTail(zUpper) : 0);
  if (D == 0) D = floor;
  return D;
}

}  // namespace

// Must run before the kernels of each observation, which read hScale, lower and upper from the
// record. With sigma fixed, hScale keeps the value the record already holds. A null limit array
// yields missing limits, so neither side applies.
void CensoredNormalSetup(long entry, const double* b, ZMODELINFO* zm) {
  if (!zm->sigmaFixed) zm->hScale = b[zm->nIndex];
  zm->lower = zm->lowerData != nullptr ? zm->lowerData[entry] : missing;
  zm->upper = zm->upperData != nullptr ? zm->upperData[entry] : missing;
}

// The gradient is that of the negated log likelihood, so first derivatives are subtracted, while
// d1, d3 and d4 already carry the minus sign and are added. The weight is applied here and not in
// the gradient kernels. The regressors are taken from rowWork, which must still hold this
// observation's row.
void ZModelUpdateGradWSigma(ZMODELINFO* zm, const ZDERIVES& d) {
  NONLININFO& nl = zm->nl;
  const long k = long(zm->nIndex);
  const double w = zm->weight;
  const double* x = nl.rowWork;
  AddNewtonTerm(nl, x, k, w * d.d0, w * d.d1);
  if (zm->sigmaFixed) return;
  nl.gradient[k] -= w * d.d2;
  // h is the last parameter, so its packed row starts at k(k + 1)/2: with k = 2, cells 3 and 4
  // take the cross terms and cell 5 the diagonal.
  double* row = nl.hinv + PackedAt(k, 0);
  for (long l = 0; l < k; ++l) row[l] += w * d.d3 * x[l];
  row[k] += w * d.d4;
}

// ---- censored ----

void CensoredBeyondLimits(const ZMODELINFO& zm, int64_t* above, int64_t* below) {
  *above = *below = 0;
  const RANGEINFO& range = zm.range;
  for (int64_t t = range.start; t <= range.end; ++t) {
    if (!range.InSample(t)) continue;
    const int64_t i = DataIndex(range, t);
    const double y = zm.depData[i];
    if (IsMissing(y)) continue;
    const double U = zm.upperData != nullptr ? zm.upperData[i] : missing;
    const double L = zm.lowerData != nullptr ? zm.lowerData[i] : missing;
    // A value past its limit fails the equality test in CensoredNormal and would enter with the
    // uncensored density, which is why such entries are counted.
    if (UpperApplies(zm.censoring, U) && y > U) ++*above;
    if (LowerApplies(zm.censoring, L) && y < L) ++*below;
  }
}

double CensoredNormal(double eta, double y, ZMODELINFO* zm) {
  const double h = zm->hScale, U = zm->upper, L = zm->lower;
  // Probability that the latent value lies at or beyond U. With h = 0.5, U = 4 and eta = 1 the
  // argument is -1, so the term is log 0.1587 = -1.841.
  if (UpperApplies(zm->censoring, U) && y == U) return zm->weight * std::log(cdfn(eta - h * U));
  if (LowerApplies(zm->censoring, L) && y == L) return zm->weight * std::log(cdfn(h * L - eta));
  const double e = h * y - eta;
  return zm->weight * (std::log(kNormalDensityScale * h) - 0.5 * e * e);
}

void CensoredNormalGr(double eta, double y, ZMODELINFO* zm, ZDERIVES* d) {
  const double h = zm->hScale, U = zm->upper, L = zm->lower;
  if (UpperApplies(zm->censoring, U) && y == U) {
    // curve is minus the slope of lambda at a. As a moves by 1 with eta and by -U with h, the
    // chain rule turns lambda and curve into all five derivatives.
    const double a = eta - h * U, lambda = InverseMills(a), curve = lambda * (a + lambda);
    *d = ZDERIVES{lambda, curve, -lambda * U, -curve * U, curve * U * U};
  } else if (LowerApplies(zm->censoring, L) && y == L) {
    // Here a falls by 1 with eta and rises by L with h, which flips the signs of d0 and d2
    // relative to the upper limit.
    const double a = h * L - eta, lambda = InverseMills(a), curve = lambda * (a + lambda);
    *d = ZDERIVES{-lambda, curve, lambda * L, -curve * L, curve * L * L};
  } else {
    const double e = h * y - eta;
    *d = ZDERIVES{e, 1, 1 / h - e * y, -y, y * y + 1 / (h * h)};
  }
  ZModelUpdateGradWSigma(zm, *d);
}

// ---- truncated ----

namespace {

// The pieces of a truncated observation: its truncation probability D and the densities
// at the standardised limits that apply (0 for one that does not).
struct Truncation {
  double D = 1, densityUpper = 0, densityLower = 0, zUpper = 0, zLower = 0;
  double U = 0, L = 0;  // the limits, 0 where one does not apply
};

// A limit that does not apply keeps density 0 and value 0, so its terms drop out of the gradient
// formulas without further tests; a missing value there would spoil the sums.
Truncation TruncationAt(double eta, const ZMODELINFO* zm) {
  Truncation t;
  const double h = zm->hScale;
  const bool hasUpper = UpperApplies(zm->truncation, zm->upper);
  const bool hasLower = LowerApplies(zm->truncation, zm->lower);
  if (hasUpper) {
    t.U = zm->upper;
    t.zUpper = h * t.U - eta;
    t.densityUpper = NormalDensity(t.zUpper);
  }
  if (hasLower) {
    t.L = zm->lower;
    t.zLower = h * t.L - eta;
    t.densityLower = NormalDensity(t.zLower);
  }
  // The floor replaces a probability of exactly 0, keeping the log and the divisions by D finite.
  t.D = BetweenLimits(hasUpper, t.zUpper, hasLower, t.zLower, 1e-10);
  return t;
}

}  // namespace

double TruncatedNormal(double eta, double y, ZMODELINFO* zm) {
  const double h = zm->hScale, e = h * y - eta;
  const Truncation t = TruncationAt(eta, zm);
  return zm->weight * (std::log(kNormalDensityScale * h) - 0.5 * e * e - std::log(t.D));
}

void TruncatedNormalGr(double eta, double y, ZMODELINFO* zm, ZDERIVES* d) {
  const double h = zm->hScale, e = h * y - eta;
  const Truncation t = TruncationAt(eta, zm);
  // Derivatives of the normal density at each limit, from phi'(z) = -z phi(z).
  const double aUpper = -t.densityUpper * t.zUpper, aLower = -t.densityLower * t.zLower;
  // a and c are minus the derivative of log D in eta and its derivative in h; their squares and
  // product in d1, d3 and d4 come from differentiating the quotient by D.
  const double a = (t.densityUpper - t.densityLower) / t.D;
  const double c = (t.U * t.densityUpper - t.L * t.densityLower) / t.D;
  d->d0 = e + a;
  d->d1 = 1 - a * a + (aUpper - aLower) / t.D;
  d->d2 = 1 / h - y * e - c;
  d->d3 = a * c - (t.U * aUpper - t.L * aLower) / t.D - y;
  d->d4 = (t.U * t.U * aUpper - t.L * t.L * aLower) / t.D - c * c + y * y + 1 / (h * h);
  ZModelUpdateGradWSigma(zm, *d);
}

// ---- interval ----

double IntervalNormal(double eta, double, ZMODELINFO* zm) {
  const double h = zm->hScale, U = zm->upper, L = zm->lower, w = zm->weight;
  const bool hasUpper = !IsMissing(U), hasLower = !IsMissing(L);
  // Unbounded on both sides, the interval has probability 1 and log 0.
  if (!hasUpper && !hasLower) return 0;
  if (hasUpper && !hasLower) {
    const double u = h * U - eta, F = cdfn(u);
    if (F != 0) return w * std::log(F);
    // Once the cdf underflows to 0, the tail is approximated by phi(u)/|u|; at u = -40 the log is
    // -800 - 0.919 - 3.689 = -804.608.
    return w * (-0.5 * u * u - kHalfLogTwoPi - std::log(std::fabs(u)));
  }
  // A missing lower limit has already returned, so equality here means an exactly observed value.
  if (hasUpper && U == L) {
    const double e = h * U - eta;
    return w * (-0.5 * e * e - kHalfLogTwoPi);
  }
  const double zUpper = h * U - eta, zLower = h * L - eta;
  // Floor 0 lets an underflow show, so that the tail formula below can take over.
  const double D = BetweenLimits(hasUpper, zUpper, true, zLower, 0);
  if (D != 0) return w * std::log(D);
  // Both limits far in one tail: the log of the nearer tail's asymptotic density ratio.
  const double c = hasUpper ? std::fmin(std::fabs(zLower), std::fabs(zUpper)) : std::fabs(zLower);
  return w * (-0.5 * c * c - kHalfLogTwoPi - std::log(c));
}

void IntervalNormalGr(double eta, double, ZMODELINFO* zm, ZDERIVES* d) {
  const double h = zm->hScale, U = zm->upper, L = zm->lower;
  const bool hasUpper = !IsMissing(U), hasLower = !IsMissing(L);
  if (hasUpper && hasLower && U == L) {
    // A point: the score of the normal log density it contributes (which has no log h),
    // as an outer product like the other interval observations.
    const double e = h * U - eta, scoreH = -e * U;
    *d = ZDERIVES{e, e * e, scoreH, e * scoreH, scoreH * scoreH};
    ZModelUpdateGradWSigma(zm, *d);
    return;
  }
  // Absent limits get zeros here, and with both absent D is 1 and every derivative is 0, matching
  // the zero log likelihood.
  const double zUpper = hasUpper ? h * U - eta : 0, zLower = hasLower ? h * L - eta : 0;
  const double densityUpper = hasUpper ? NormalDensity(zUpper) : 0;
  const double densityLower = hasLower ? NormalDensity(zLower) : 0;
  const double D = BetweenLimits(hasUpper, zUpper, hasLower, zLower, 1e-10);
  const double a = (densityUpper - densityLower) / D;
  // The tests keep a missing limit out of the product. The five values that follow are the score
  // (-a, c) and its outer product, not second derivatives, so the matrix contribution cannot be
  // negative definite for a nonnegative weight.
  const double c = ((hasUpper ? U * densityUpper : 0) - (hasLower ? L * densityLower : 0)) / D;
  *d = ZDERIVES{-a, a * a, c, -a * c, c * c};
  ZModelUpdateGradWSigma(zm, *d);
}

}  // namespace zota
