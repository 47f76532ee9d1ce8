// The numerical core of the limited and discrete dependent-variable estimators: the model
// records, the per-observation kernels (log likelihood, derivatives, generalised residual)
// and the drivers that sum them over the sample into the negated log likelihood, its
// gradient and a packed matrix (Hessian or outer product) for the Newton iterations.
// Nothing here allocates: the instruction owns every array and reuses it across calls.
#pragma once

#include <cstdint>

#include "base/rangeinfo.h"
#include "base/types.h"
#include "numerics/optimisers/extraction.h"
#include "numerics/optimisers/optimiser_record.h"

namespace zota {

struct ZMODELINFO;

// The derivatives of one observation's log likelihood l with respect to its index eta = x'b
// and to h = 1/sigma: d0 = dl/deta, d1 = -d2l/deta2, d2 = dl/dh, d3 = -d2l/deta dh,
// d4 = -d2l/dh2, or their outer-product counterparts where a kernel uses those.
struct ZDERIVES {
  double d0 = 0, d1 = 0, d2 = 0, d3 = 0, d4 = 0;
};

using ZLogLikFn = double (*)(double eta, double y, ZMODELINFO* zm);
using ZGradientFn = void (*)(double eta, double y, ZMODELINFO* zm, ZDERIVES* d);
using ZResidualFn = double (*)(double eta, double y, ZMODELINFO* zm);
using ZSetupFn = void (*)(long entry, const double* b, ZMODELINFO* zm);
using ZObjectiveFn = double (*)(double* b, void* user);
using ZCalculateFn = double (*)(double* b, ZMODELINFO* zm, LOGICAL derivatives);

// Limit codes of the censored and truncated models.
enum : int32_t { kLimitNone = 1, kLimitBelow = 2, kLimitAbove = 3, kLimitBoth = 4 };

// A plain record on the instruction's stack; every array is the instruction's and is
// addressed by entry (element t belongs to entry t).
struct ZMODELINFO {
  double* depData = nullptr;
  double* upperData = nullptr;
  double* lowerData = nullptr;
  double* derivStore = nullptr;  // the generalised residual dl/deta of each entry
  double* clMeanXX = nullptr;    // conditional logit: packed k x k
  double* clMeanX = nullptr;     // conditional logit: k
  double* clGroupData = nullptr;
  double* modesData = nullptr;
  EXTRACTFUNC extract;
  RANGEINFO range;
  NONLININFO nl;               // gradient, packed matrix (hinv) and work row (rowWork)
  double* cutpoints = nullptr;  // ordered models: C[0..m]
  double* mnIndex = nullptr;    // multinomial logit: V[0..m-1]
  double* xRow = nullptr;       // multinomial and conditional logit: the regressor row
  ZLogLikFn logLikFn = nullptr;
  ZGradientFn gradientFn = nullptr;
  ZSetupFn setupFn = nullptr;
  ZResidualFn residFn = nullptr;
  ZObjectiveFn objectiveFn = nullptr;
  ZCalculateFn calculateFn = nullptr;
  int32_t truncation = kLimitNone;
  int32_t censoring = kLimitNone;
  double upper = 0, lower = 0;  // the current observation's limits, possibly NA
  double hScale = 1;            // h = 1/sigma
  double mnSum = 0;
  double weight = 1;
  double clWeightSum = 0;
  int16_t sigmaFixed = 0;
  int64_t nIndex = 0;       // k
  int64_t nParams = 0;      // n
  int64_t nCategories = 0;  // m
  int64_t clGroups = 0;
  int64_t clGroupsUsed = 0;
};

// PRB and LGT.
struct PROBITINFO {
  int16_t* yCode = nullptr;  // 0/1 outcome by entry
  double* derivStore = nullptr;
  EXTRACTFUNC extract;
  RANGEINFO range;
  int16_t isProbit = 1;  // 1 probit, 0 logit
  NONLININFO nl;
};

struct ZSTATS {
  double density = 0, cdf = 0, mills = 0, dmills = 0, weight = 0;
};

// lambda(s) = phi(s)/Phi(s), from its asymptotic series below -5; NA for NA.
double InverseMills(double s);

// Drivers: the negated log likelihood at b; with derivatives, also the gradient of the
// negated log likelihood (nl.gradient, n values) and its packed matrix (nl.hinv).
double ZModelCalculate(double* b, ZMODELINFO* zm, LOGICAL derivatives);
double ZModelFunction(double* b, void* user);
double MNModelCalculate(double* b, ZMODELINFO* zm, LOGICAL derivatives);
double MNModelFunction(double* b, void* user);
double CLModelCalculate(double* b, ZMODELINFO* zm, LOGICAL derivatives);
double CLModelFunction(double* b, void* user);
double ProbitCalculate(double* b, PROBITINFO* pi, LOGICAL derivatives);
double ProbitFunction(double* b, void* user);

// Adds one observation's derivatives (weighted by zm->weight) over the index coefficients
// and, unless sigma is fixed, h = b[k].
void ZModelUpdateGradWSigma(ZMODELINFO* zm, const ZDERIVES& d);

// Robust-covariance adjust callbacks: row[0..count) times the entry's stored derivative.
LOGICAL ZModelGradAdjustFunc(long entry, double* row, long count, void* user);
LOGICAL PrGradAdjustFunc(long entry, double* row, long count, void* user);

// Setup callbacks, called before the kernels of each observation.
void CensoredNormalSetup(long entry, const double* b, ZMODELINFO* zm);
void OrderedChoiceSetup(long entry, const double* b, ZMODELINFO* zm);

// The kernels. The binary, ordered, count and multinomial gradient kernels add their
// observation to the gradient and matrix over all n parameters themselves; the normal
// ones through ZModelUpdateGradWSigma.
double BinaryLogit(double eta, double y, ZMODELINFO* zm);
void BinaryLogitGr(double eta, double y, ZMODELINFO* zm, ZDERIVES* d);
double BinaryLogitResid(double eta, double y, ZMODELINFO* zm);
double BinaryProbit(double eta, double y, ZMODELINFO* zm);
void BinaryProbitGr(double eta, double y, ZMODELINFO* zm, ZDERIVES* d);
double BinaryProbitResid(double eta, double y, ZMODELINFO* zm);
double BinaryExtreme(double eta, double y, ZMODELINFO* zm);
void BinaryExtremeGr(double eta, double y, ZMODELINFO* zm, ZDERIVES* d);
double BinaryExtremeResid(double eta, double y, ZMODELINFO* zm);
double OrderedLogit(double eta, double y, ZMODELINFO* zm);
void OrderedLogitGr(double eta, double y, ZMODELINFO* zm, ZDERIVES* d);
double OrderedProbit(double eta, double y, ZMODELINFO* zm);
void OrderedProbitGr(double eta, double y, ZMODELINFO* zm, ZDERIVES* d);
double OrderedExtreme(double eta, double y, ZMODELINFO* zm);
void OrderedExtremeGr(double eta, double y, ZMODELINFO* zm, ZDERIVES* d);
double PoissonCount(double eta, double y, ZMODELINFO* zm);
void PoissonCountGr(double eta, double y, ZMODELINFO* zm, ZDERIVES* d);
double PoissonCountResid(double eta, double y, ZMODELINFO* zm);
double MultinomialLogit(double eta, double y, ZMODELINFO* zm);
void MultinomialLogitGr(double eta, double y, ZMODELINFO* zm, ZDERIVES* d);
double CensoredNormal(double eta, double y, ZMODELINFO* zm);
void CensoredNormalGr(double eta, double y, ZMODELINFO* zm, ZDERIVES* d);
double TruncatedNormal(double eta, double y, ZMODELINFO* zm);
void TruncatedNormalGr(double eta, double y, ZMODELINFO* zm, ZDERIVES* d);
double IntervalNormal(double eta, double y, ZMODELINFO* zm);
void IntervalNormalGr(double eta, double y, ZMODELINFO* zm, ZDERIVES* d);

// Separation of a binary fit: when every entry of one outcome is fitted with probability 1
// (to within 1e-8) the likelihood has no maximum; the coefficients run off while the
// change of the likelihood, already at its bound, passes any convergence test. Add takes
// each entry's outcome (0 or 1) and the log probability of that outcome at the final
// coefficients.
struct SEPARATIONCHECK {
  int64_t entries[2] = {0, 0};
  int64_t exact[2] = {0, 0};
  void Add(int outcome, double logProbability) {
    const int side = outcome != 0 ? 1 : 0;
    ++entries[side];
    if (logProbability >= -1e-8) ++exact[side];
  }
  // The outcome whose entries are all fitted exactly (0 or 1), or -1.
  int Side() const {
    for (int side = 0; side < 2; ++side)
      if (entries[side] > 0 && exact[side] == entries[side]) return side;
    return -1;
  }
};

// The entries of the sample whose value lies strictly beyond a censoring limit that applies
// to them (a censored model censors only values equal to the limit): *above past the upper
// limit, *below past the lower one.
void CensoredBeyondLimits(const ZMODELINFO& zm, int64_t* above, int64_t* below);

// The normal statistics of a standardised value c, for projections.
void ProbitStats(double c, ZSTATS* z);

}  // namespace zota
