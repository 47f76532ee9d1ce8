// The kernels of the choice models: binary logit, probit and extreme value, ordered
// choice under the same three distributions, Poisson counts and the multinomial logit;
// the inverse Mills ratio and the normal statistics of projections.
#include <algorithm>
#include <cmath>

#include "estimators/limited_dependent/likelihood_internal.h"
#include "numerics/distributions/normal.h"

namespace zota {

// The ratio phi(s)/Phi(s). Far in the lower tail both parts shrink towards zero and Phi underflows
// first to 0, so below -5 the ratio comes from the asymptotic form instead of a division.
double InverseMills(double s) {
  if (IsMissing(s)) return missing;
  if (s < -5) return MillsRatioAsymptotic(s);
  return NormalDensity(s) / cdfn(s);
}

namespace {

// The outcome's sign: y = 0 is the zero outcome, anything else is one.
double SignedIndex(double eta, double y) { return y == 0 ? -eta : eta; }

}  // namespace

// ---- binary models ----

double BinaryLogit(double eta, double y, ZMODELINFO* zm) {
  // With s the signed index, both outcomes share log Lambda(s) = s - log(1 + e^s), since 1 -
  // Lambda(eta) = Lambda(-eta).
  const double s = SignedIndex(eta, y);
  return zm->weight * (s - LogOnePlusExp(s));
}

void BinaryLogitGr(double eta, double y, ZMODELINFO* zm, ZDERIVES* d) {
  const double s = SignedIndex(eta, y);
  const double p = 1 / (1 + std::exp(-s));  // Lambda(s)
  // The derivative in eta: the chain rule through s brings the outcome's sign. d1 is minus the
  // second derivative, where that sign squares away. At eta = 0, y = 1 and weight 1, p = 0.5, d0 =
  // 0.5 and d1 = 0.25.
  d->d0 = zm->weight * (1 - p) * (y == 0 ? -1 : 1);
  d->d1 = zm->weight * p * (1 - p);
  AddNewtonTerm(zm->nl, zm->nl.rowWork, long(zm->nParams), d->d0, d->d1);
}

double BinaryLogitResid(double eta, double y, ZMODELINFO*) { return y - 1 / (1 + std::exp(-eta)); }

double BinaryProbit(double eta, double y, ZMODELINFO* zm) {
  return zm->weight * std::log(cdfn(SignedIndex(eta, y)));
}

void BinaryProbitGr(double eta, double y, ZMODELINFO* zm, ZDERIVES* d) {
  const double s = SignedIndex(eta, y);
  const double lambda = InverseMills(s);
  d->d0 = zm->weight * lambda * (y == 0 ? -1 : 1);
  // Minus the second derivative of log Phi(s), from lambda' = -lambda (s + lambda). At s = 0
  // lambda is 0.798 and d1 is 0.637 per unit of weight.
  d->d1 = zm->weight * lambda * (s + lambda);
  AddNewtonTerm(zm->nl, zm->nl.rowWork, long(zm->nParams), d->d0, d->d1);
}

double BinaryProbitResid(double eta, double y, ZMODELINFO*) { return y - cdfn(eta); }

// P(y = 1) = 1 - exp(-e^eta).
double BinaryExtreme(double eta, double y, ZMODELINFO* zm) {
  const double e = std::exp(eta);
  // expm1 keeps the probability of a one when e is tiny: at eta = -40, 1 - exp(-e) would round to
  // 0 and its log to minus infinity, while this gives about -40. The zero outcome's log is -e
  // exactly, so no exponential is taken.
  return zm->weight * (y == 1 ? std::log(-std::expm1(-e)) : -e);
}

void BinaryExtremeGr(double eta, double y, ZMODELINFO* zm, ZDERIVES* d) {
  const double e = std::exp(eta);
  const double w = zm->weight;
  if (y == 0) {
    d->d0 = -w * e;
    d->d1 = w * e;
  } else {
    const double g = e * std::exp(-e) / -std::expm1(-e);  // E q / (1 - q)
    d->d0 = w * g;
    // g is the derivative of log(1 - q) with q = exp(-e), and g' = g (1 - e - g); d1 is minus
    // that. At eta = 0, g is 0.582 and d1 is 0.339 per unit of weight.
    d->d1 = w * ((e - 1) * g + g * g);
  }
  AddNewtonTerm(zm->nl, zm->nl.rowWork, long(zm->nParams), d->d0, d->d1);
}

double BinaryExtremeResid(double eta, double y, ZMODELINFO*) {
  return y - (1 - std::exp(-std::exp(eta)));
}

// ---- ordered choice ----

void OrderedChoiceSetup(long, const double* b, ZMODELINFO* zm) {
  // Must run for the current b before the ordered kernels, which read the cut points from zm. The
  // k slopes come first in b, then the m - 1 cuts: with k = 2 and m = 3, cuts 1 and 2 are b[2] and
  // b[3]. The array needs m + 1 slots, the two ends being missing to mark open categories.
  const long m = long(zm->nCategories), k = long(zm->nIndex);
  zm->cutpoints[0] = zm->cutpoints[m] = missing;
  for (long j = 1; j < m; ++j) zm->cutpoints[j] = b[k + j - 1];
}

namespace {

enum class Link { kLogit, kProbit, kExtreme };

double LinkCDF(Link link, double z) {
  switch (link) {
    case Link::kLogit: return 1 / (1 + std::exp(-z));
    case Link::kProbit: return cdfn(z);
    case Link::kExtreme: return -std::expm1(-std::exp(z));
  }
  return missing;
}

double LinkDensity(Link link, double z) {
  switch (link) {
    case Link::kLogit: {
      const double f = 1 / (1 + std::exp(-z));
      return f * (1 - f);
    }
    case Link::kProbit: return NormalDensity(z);
    // One exponent rather than a product: for a large z it goes to minus infinity and the density
    // to 0, where e^z times exp(-e^z) would be infinity times 0.
    case Link::kExtreme: return std::exp(z - std::exp(z));
  }
  return missing;
}

// The category's probability bounds: a missing cut (below the first or above the last
// category) gives F 0 or 1 and density 0.
struct CategoryBounds {
  double fUpper = 1, fLower = 0, densityUpper = 0, densityLower = 0;
  bool valid = false;
};

CategoryBounds Bounds(Link link, double eta, double y, const ZMODELINFO* zm) {
  CategoryBounds c;
  const long j = long(y);
  // Only whole numbers from 0 to nCategories - 1 pass: 1.5 truncates to 1 and fails the last
  // comparison.
  if (IsMissing(y) || j < 0 || j >= zm->nCategories || double(j) != y) return c;
  const double upper = zm->cutpoints[j + 1], lower = zm->cutpoints[j];
  if (!IsMissing(upper)) {
    c.fUpper = LinkCDF(link, upper - eta);
    c.densityUpper = LinkDensity(link, upper - eta);
  }
  if (!IsMissing(lower)) {
    c.fLower = LinkCDF(link, lower - eta);
    c.densityLower = LinkDensity(link, lower - eta);
  }
  c.valid = true;
  return c;
}

double OrderedLogLik(Link link, double eta, double y, ZMODELINFO* zm) {
  const CategoryBounds c = Bounds(link, eta, y, zm);
  if (!c.valid) return missing;
  // The difference is a positive probability only while the cut points increase.
  return zm->weight * std::log(c.fUpper - c.fLower);
}

// The score replaces the work row: the regressors times d0, then the cut points (C[p+1]
// at position k + p), of which only the category's two bounds move its probability.
void OrderedGradient(Link link, double eta, double y, ZMODELINFO* zm, ZDERIVES* d) {
  const CategoryBounds c = Bounds(link, eta, y, zm);
  *d = ZDERIVES{};
  if (!c.valid) return;
  const long k = long(zm->nIndex), n = long(zm->nParams), j = long(y);
  const double D = c.fUpper - c.fLower;
  // The index enters each bound as cut - eta, hence the leading minus. Unlike the binary kernels,
  // d0 carries no weight here; AddOuterTerm receives it separately.
  d->d0 = -(c.densityUpper - c.densityLower) / D;
  double* score = zm->nl.rowWork;
  for (long l = 0; l < k; ++l) score[l] *= d->d0;
  // With three categories and j = 1, p = 0 takes the lower bound's term and p = 1 the upper's.
  // Category 0 matches only the upper case and the last category only the lower, so the open ends
  // need no test.
  for (long p = 0; k + p < n; ++p)
    score[k + p] = p == j ? c.densityUpper / D : p == j - 1 ? -c.densityLower / D : 0;
  AddOuterTerm(zm->nl, score, n, zm->weight);
}

}  // namespace

double OrderedLogit(double eta, double y, ZMODELINFO* zm) { return OrderedLogLik(Link::kLogit, eta, y, zm); }
double OrderedProbit(double eta, double y, ZMODELINFO* zm) { return OrderedLogLik(Link::kProbit, eta, y, zm); }
double OrderedExtreme(double eta, double y, ZMODELINFO* zm) {
  return OrderedLogLik(Link::kExtreme, eta, y, zm);
}
void OrderedLogitGr(double eta, double y, ZMODELINFO* zm, ZDERIVES* d) {
  OrderedGradient(Link::kLogit, eta, y, zm, d);
}
void OrderedProbitGr(double eta, double y, ZMODELINFO* zm, ZDERIVES* d) {
  OrderedGradient(Link::kProbit, eta, y, zm, d);
}
void OrderedExtremeGr(double eta, double y, ZMODELINFO* zm, ZDERIVES* d) {
  OrderedGradient(Link::kExtreme, eta, y, zm, d);
}

// ---- counts ----

double PoissonCount(double eta, double y, ZMODELINFO* zm) {
  // The term -log(y!) is left out: it does not depend on the parameters, so the derivatives are
  // unaffected, but the value is not the full log likelihood.
  return zm->weight * (y * eta - std::exp(eta));
}

void PoissonCountGr(double eta, double y, ZMODELINFO* zm, ZDERIVES* d) {
  const double mu = std::exp(eta);
  d->d0 = zm->weight * (y - mu);
  d->d1 = zm->weight * mu;
  AddNewtonTerm(zm->nl, zm->nl.rowWork, long(zm->nParams), d->d0, d->d1);
}

double PoissonCountResid(double eta, double y, ZMODELINFO*) { return y - std::exp(eta); }

// ---- multinomial logit ----

namespace {

// log sum exp(V_j), shifted by the largest V so that no term overflows.
double LogSumExp(const double* v, long m) {
  // The largest term becomes exp(0) = 1, so the sum is at least 1 and its log is defined. Two
  // values of 1000 give 1000 + log 2. At least one value is required.
  const double top = *std::max_element(v, v + m);
  double sum = 0;
  for (long j = 0; j < m; ++j) sum += std::exp(v[j] - top);
  return top + std::log(sum);
}

}  // namespace

double MultinomialLogit(double, double y, ZMODELINFO* zm) {
  const long m = long(zm->nCategories), j = long(y);
  if (IsMissing(y) || j < 0 || j >= m) return missing;
  const double lse = LogSumExp(zm->mnIndex, m);
  zm->mnSum = std::exp(lse);
  // Uses lse rather than mnSum, which can overflow to infinity while the log probability is still
  // finite.
  return zm->mnIndex[j] - lse;
}

void MultinomialLogitGr(double, double y, ZMODELINFO* zm, ZDERIVES* d) {
  const long m = long(zm->nCategories), k = long(zm->nIndex), chosen = long(y);
  *d = ZDERIVES{};
  if (IsMissing(y) || chosen < 0 || chosen >= m) return;
  const double lse = LogSumExp(zm->mnIndex, m);
  double* score = zm->nl.rowWork;
  double r = 0;
  // Category 0 is the base and has no coefficients, so category j fills the block at (j - 1)k:
  // with k = 2, category 2 writes elements 2 and 3. Each is the outcome indicator less the fitted
  // probability, times the regressors from xRow, as the work row is being overwritten.
  for (long j = 1; j < m; ++j) {
    r = (j == chosen ? 1 : 0) - std::exp(zm->mnIndex[j] - lse);
    for (long l = 0; l < k; ++l) score[(j - 1) * k + l] = r * zm->xRow[l];
  }
  // Holds the last category's residual only; the whole gradient is in the score.
  d->d0 = r;
  AddOuterTerm(zm->nl, score, long(zm->nParams), 1.0);
}

// ---- projections ----

void ProbitStats(double c, ZSTATS* z) {
  if (IsMissing(c)) {
    *z = ZSTATS{missing, missing, missing, missing, missing};
    return;
  }
  z->density = NormalDensity(c);
  double tail = 0;
  z->cdf = cdfn(c, &tail);
  const double upperTail = c > 0 ? tail : 1 - z->cdf;  // 1 - Phi(c), accurate for a large c
  z->mills = InverseMills(c);
  // The derivative of the inverse Mills ratio in c, negative because the ratio falls as c rises;
  // at c = 0 it is -0.637.
  z->dmills = -z->mills * (z->mills + c);
  // Tested before the general formula. With Phi at 1 the weight reduces to phi(c)/(1 - Phi(c)),
  // which by symmetry is the inverse Mills ratio at -c, and the switch at 5 mirrors the one in
  // InverseMills.
  if (z->cdf == 1) {
    // Phi has rounded to 1: the weight phi/(Phi(1 - Phi)) is the upper-tail ratio.
    z->weight = c > 5 ? MillsRatioAsymptotic(-c) : z->density / cdfn(-c);
  } else {
    z->weight = z->density / (z->cdf * upperTail);
  }
}

}  // namespace zota
