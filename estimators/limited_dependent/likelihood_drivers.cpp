// The drivers of the likelihood models: each walks the sample, sums its kernel's log
// likelihood and, when asked, the gradient and packed matrix of the negated log likelihood
// that the Newton iterations invert. They allocate nothing.
#include <algorithm>
#include <cmath>

#include "estimators/limited_dependent/likelihood_internal.h"
#include "numerics/distributions/normal.h"

namespace zota {

namespace {

void ClearDerivatives(NONLININFO& nl, int64_t n) {
  std::fill(nl.gradient, nl.gradient + n, 0.0);
  std::fill(nl.hinv, nl.hinv + n * (n + 1) / 2, 0.0);
}

double Index(const double* x, const double* b, int64_t k) {
  double eta = 0;
  for (int64_t j = 0; j < k; ++j) eta += x[j] * b[j];
  return eta;
}

// The entry's regressors into `row`: false when the sample leaves the entry out.
bool Observation(const EXTRACTFUNC& extract, const RANGEINFO& range, int64_t t, double* row) {
  return range.InSample(t) && ExtractEntry(extract, long(t), row) != FALSE;
}

double WeightAt(const RANGEINFO& range, int64_t i) { return range.weights ? range.weights[i] : 1.0; }

}  // namespace

double ZModelCalculate(double* b, ZMODELINFO* zm, LOGICAL derivatives) {
  NONLININFO& nl = zm->nl;
  const RANGEINFO& range = zm->range;
  double* x = nl.rowWork;
  if (derivatives) ClearDerivatives(nl, zm->nParams);
  double sum = 0;
  for (int64_t t = range.start; t <= range.end; ++t) {
    if (!Observation(zm->extract, range, t, x)) continue;
    const int64_t i = DataIndex(range, t);
    const double eta = Index(x, b, zm->nIndex);
    if (zm->setupFn) zm->setupFn(long(i), b, zm);
    zm->weight = WeightAt(range, i);
    sum += zm->logLikFn(eta, zm->depData[i], zm);
    if (derivatives) {
      ZDERIVES d;
      zm->gradientFn(eta, zm->depData[i], zm, &d);
      if (zm->derivStore) zm->derivStore[i] = d.d0;
    }
  }
  return -sum;
}

double ZModelFunction(double* b, void* user) {
  return ZModelCalculate(b, static_cast<ZMODELINFO*>(user), FALSE);
}

// Category 0 is the base: V[0] = 0 and V[j] uses the coefficient block j - 1. The model is
// unweighted.
double MNModelCalculate(double* b, ZMODELINFO* zm, LOGICAL derivatives) {
  NONLININFO& nl = zm->nl;
  const RANGEINFO& range = zm->range;
  const int64_t k = zm->nIndex, m = zm->nCategories;
  if (derivatives) ClearDerivatives(nl, zm->nParams);
  double sum = 0;
  for (int64_t t = range.start; t <= range.end; ++t) {
    if (!Observation(zm->extract, range, t, zm->xRow)) continue;
    const int64_t i = DataIndex(range, t);
    zm->mnIndex[0] = 0;
    for (int64_t j = 1; j < m; ++j) zm->mnIndex[j] = Index(zm->xRow, b + (j - 1) * k, k);
    if (zm->setupFn) zm->setupFn(long(i), b, zm);
    zm->weight = 1;
    sum += zm->logLikFn(0, zm->depData[i], zm);
    if (derivatives) {
      ZDERIVES d;
      zm->gradientFn(0, zm->depData[i], zm, &d);
      if (zm->derivStore) zm->derivStore[i] = d.d0;
    }
  }
  return -sum;
}

double MNModelFunction(double* b, void* user) {
  return MNModelCalculate(b, static_cast<ZMODELINFO*>(user), FALSE);
}

// Consecutive entries with one identifier are an individual's choice set; the chosen
// alternatives (y not 0) enter with their weight, and each set closes with its log sum of
// exponentials. A set with no choice adds nothing.
double CLModelCalculate(double* b, ZMODELINFO* zm, LOGICAL derivatives) {
  constexpr double kNoGroup = -999;
  NONLININFO& nl = zm->nl;
  const RANGEINFO& range = zm->range;
  const int64_t k = zm->nIndex, packed = k * (k + 1) / 2;
  double* x = zm->xRow;
  if (derivatives) ClearDerivatives(nl, zm->nParams);
  zm->clWeightSum = 0;
  zm->clGroups = zm->clGroupsUsed = 0;
  double sum = 0, key = kNoGroup, expSum = 0, w = 1;
  bool chosen = false;
  const auto close = [&] {
    sum -= w * std::log(expSum);
    ++zm->clGroupsUsed;
    zm->clWeightSum += w;
    if (!derivatives) return;
    for (int64_t j = 0; j < k; ++j) {
      nl.gradient[j] += w * zm->clMeanX[j];
      for (int64_t l = 0; l <= j; ++l)
        nl.hinv[PackedAt(long(j), long(l))] +=
            w * (zm->clMeanXX[PackedAt(long(j), long(l))] - zm->clMeanX[j] * zm->clMeanX[l]);
    }
  };
  for (int64_t t = range.start; t <= range.end; ++t) {
    if (!range.InSample(t)) continue;
    const int64_t i = DataIndex(range, t);
    const double group = zm->clGroupData[i];
    if (group != key) {
      if (chosen && key != kNoGroup) close();
      ++zm->clGroups;
      key = group;
      chosen = false;
      expSum = 0;
      std::fill(zm->clMeanX, zm->clMeanX + k, 0.0);
      std::fill(zm->clMeanXX, zm->clMeanXX + packed, 0.0);
    }
    if (ExtractEntry(zm->extract, long(t), x) == FALSE) continue;
    const double xb = Index(x, b, k), e = std::exp(xb);
    const double previous = expSum;
    expSum += e;
    const double keep = previous / expSum, share = e / expSum;
    for (int64_t j = 0; j < k; ++j) {
      zm->clMeanX[j] = keep * zm->clMeanX[j] + share * x[j];
      for (int64_t l = 0; l <= j; ++l) {
        double& cell = zm->clMeanXX[PackedAt(long(j), long(l))];
        cell = keep * cell + share * x[j] * x[l];
      }
    }
    if (zm->depData[i] != 0) {
      w = WeightAt(range, i);
      sum += w * xb;
      if (derivatives)
        for (int64_t j = 0; j < k; ++j) nl.gradient[j] -= w * x[j];
      chosen = true;
    }
  }
  if (chosen && key != kNoGroup) close();
  return -sum;
}

double CLModelFunction(double* b, void* user) {
  return CLModelCalculate(b, static_cast<ZMODELINFO*>(user), FALSE);
}

// PRB and LGT: unweighted binary models on the 0/1 codes.
double ProbitCalculate(double* b, PROBITINFO* pi, LOGICAL derivatives) {
  NONLININFO& nl = pi->nl;
  const RANGEINFO& range = pi->range;
  const int64_t k = pi->extract.count;
  double* x = nl.rowWork;
  if (derivatives) ClearDerivatives(nl, k);
  double sum = 0;
  for (int64_t t = range.start; t <= range.end; ++t) {
    if (!Observation(pi->extract, range, t, x)) continue;
    const int64_t i = DataIndex(range, t);
    const bool zero = pi->yCode[i] == 0;
    const double s = zero ? -Index(x, b, k) : Index(x, b, k);
    double d0, d1;
    if (pi->isProbit) {
      sum += std::log(cdfn(s));
      d0 = InverseMills(s);
      d1 = d0 * (s + d0);
    } else {
      sum += s - LogOnePlusExp(s);
      d0 = 1 / (1 + std::exp(s));
      d1 = d0 * (1 - d0);  // e^s / (1 + e^s)^2
    }
    if (zero) d0 = -d0;
    if (derivatives) {
      AddNewtonTerm(nl, x, long(k), d0, d1);
      // Stored at the data index, where the derivative series and the robust covariance
      // read it, so a remapped sample reads back the entry it wrote.
      if (pi->derivStore) pi->derivStore[i] = d0;
    }
  }
  return -sum;
}

double ProbitFunction(double* b, void* user) {
  return ProbitCalculate(b, static_cast<PROBITINFO*>(user), FALSE);
}

LOGICAL ZModelGradAdjustFunc(long entry, double* row, long count, void* user) {
  const double d = static_cast<ZMODELINFO*>(user)->derivStore[entry];
  for (long j = 0; j < count; ++j) row[j] *= d;
  return TRUE;
}

LOGICAL PrGradAdjustFunc(long entry, double* row, long count, void* user) {
  const double d = static_cast<PROBITINFO*>(user)->derivStore[entry];
  for (long j = 0; j < count; ++j) row[j] *= d;
  return TRUE;
}

}  // namespace zota
