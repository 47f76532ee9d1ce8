// Probability and special functions of the expression language with scalar arguments:
// densities, distribution functions and their inverses, the gamma and beta families, the
// Mills ratio, the discrete probabilities and the extreme-value families. The numerics
// carry the kernels; these handlers screen arguments and fix the argument order. Domain
// problems give NA, never a message.
#include <cmath>
#include <stdexcept>

#include "base/messages.h"
#include "functions/function_registry.h"
#include "language/eval/evaluator.h"
#include "functions/scalar.h"
#include "numerics/distributions/bessel.h"
#include "numerics/distributions/test_statistics.h"
#include "numerics/distributions/discrete.h"
#include "numerics/distributions/extreme.h"
#include "numerics/distributions/ged.h"
#include "numerics/distributions/logdensity.h"
#include "numerics/distributions/multivariate.h"
#include "numerics/distributions/noncentral.h"
#include "numerics/distributions/nyblom.h"
#include "numerics/distributions/gamma.h"
#include "numerics/distributions/normal.h"

namespace zota {

namespace {

enum : int {
  kDensity = 110, kLogDensity = 112, kCdf = 117, kLogCdf = 118, kZTest = 119, kBiCdf = 120,
  kFTest = 121, kTDensity = 122, kTCdf = 123, kLogTDensity = 125, kLogTDensityStd = 127,
  kTTest = 128, kInvTTest = 129, kInvTCdf = 130, kTDensityNC = 131, kTCdfNC = 132,
  kChiSqr = 133, kChiSqrNC = 134, kChiSqrDensity = 135, kChiSqrNCDensity = 136,
  kInvChiSqr = 137, kInvChiSqrNC = 138, kLogInvChiSqrDen = 139, kPoisson = 140,
  kPoissonK = 141, kLogPoissonK = 142, kBinomialCdf = 143, kBinomialK = 144, kGedCdf = 145,
  kInvNormal = 146, kInvZTest = 147, kInvFTest = 148, kInvGed = 149, kMills = 150,
  kDMills = 151, kGamma = 152, kLnGamma = 153, kDigamma = 154, kTrigamma = 155,
  kGammaInc = 156, kLogGammaDensity = 157, kLogInvGammaDens = 158, kLnBeta = 159,
  kBetaInc = 160, kLogBetaDensity = 161, kBesselJ = 163, kNegBin = 164, kLogNegBin = 165,
  kLnLogistic = 166, kLogistic = 167, kGpCdf = 168, kLogGpDensity = 169, kInvGp = 170,
  kGevCdf = 171, kLogGevDensity = 172, kInvGev = 173, kNyblomTest = 176,
};

constexpr double kHalfLogTwoPi = 0.9189385332046728;

double NormalLogDensity(double v, double x) {
  if (v <= 0) return missing;
  return -0.5 * (std::log(v) + x * x / v) - kHalfLogTwoPi;
}

// ln Phi(x / sqrt v), from the tail that cdfn keeps accurate far out. Where that tail
// underflows (below about -37) ln Phi = ln phi - ln(Mills ratio) still has a value.
double NormalLogCdf(double v, double x) {
  if (v <= 0) return missing;
  double tail;
  const double z = x / std::sqrt(v);
  cdfn(z, &tail);
  if (z >= 0) return std::log1p(-tail);
  if (tail > 0) return std::log(tail);
  return -0.5 * z * z - kHalfLogTwoPi - std::log(MillsRatio(z));
}

double ZTest(double x) {
  double tail;
  cdfn(x, &tail);
  return 2 * tail;
}

// x >= 0 whose two-tailed normal significance is p.
double InvZTest(double p) {
  if (p <= 0 || p > 1) return missing;
  return p == 1 ? 0.0 : -invnormal(p / 2);
}

double TDensity(double x, double nu) {
  if (nu <= 0) return missing;
  const double q = 1 + x * x / nu;
  return std::exp(-0.5 * std::log(nu) - betaln(0.5, nu / 2) - (nu + 1) / 2 * std::log(q));
}

double TTest(double x, double nu) {
  if (nu <= 0) return missing;
  return betai(nu / 2, 0.5, nu / (x * x + nu));
}

// t with P(T(nu) <= t) = p, from the two-tailed inverse.
double InvTCdf(double p, double nu) {
  if (p <= 0 || p >= 1 || nu <= 0) return missing;
  if (p == 0.5) return 0;
  return p < 0.5 ? -invttest(2 * p, nu) : invttest(2 * (1 - p), nu);
}

// Log density of x when x is t(nu) with variance v (nu > 2).
double LogTDensity(double v, double x, double nu) {
  if (nu <= 2 || v <= 0) return missing;
  double sigma = v;
  return LogMVTDensity(&sigma, &x, 1, nu);
}

// Log density of x when (x - mu)/sqrt(s2) is t(nu): s2 is the squared scale.
double LogTDensityStd(double s2, double x, double nu, double mu) {
  if (nu <= 0 || s2 <= 0) return missing;
  double sigma = s2, u = x - mu;
  return LogMVTDensity(&sigma, &u, 1, -nu);
}

// The 5.111 formula gives 0 at x = 0 for nu > 2, where the kernel's log(0) stops it.
double ChiSqrDensityValue(double x, double nu) {
  if (x == 0 && nu > 2) return 0;
  return ChiSqrDensity(x, nu);
}

// Regularized lower incomplete gamma P(a, x): the series below a + 1, else the continued
// fraction (Numerical Recipes' choice of expansion).
double GammaIncValue(double x, double a) {
  if (a <= 0) return missing;
  if (x <= 0) return 0;
  return x < a + 1 ? gammser(a, x) : 1 - gammcf(a, x);
}

double LogLogistic(double x) {
  return x >= 0 ? -std::log1p(std::exp(-x)) : x - std::log1p(std::exp(x));
}

double Logistic(double x, double scale) {
  if (scale <= 0) return missing;
  return 1 / (1 + std::exp(-x / scale));
}

double RealValue1(int opcode, double x) {
  switch (opcode) {
    case kDensity: return kInvSqrtTwoPi * std::exp(-0.5 * x * x);
    case kCdf: return cdfn(x);
    case kZTest: return ZTest(x);
    case kInvNormal: return invnormal(x);
    case kInvZTest: return InvZTest(x);
    case kMills: return MillsRatio(x);
    case kDMills: {
      const double m = MillsRatio(x);
      return -(x + m) * m;
    }
    case kGamma: return gammafnc(x);
    case kLnGamma: return gammln(x);
    case kDigamma: return Digamma(x);
    case kTrigamma: return Trigamma(x);
    case kLnLogistic: return LogLogistic(x);
    default: OurBad(__FILE__, __LINE__);
  }
}

double RealValue2(int opcode, double a, double b) {
  switch (opcode) {
    case kLogDensity: return NormalLogDensity(a, b);
    case kLogCdf: return NormalLogCdf(a, b);
    case kTDensity: return TDensity(a, b);
    case kTCdf: return tcdf(a, b);
    case kTTest: return TTest(a, b);
    case kInvTTest: return invttest(a, b);
    case kInvTCdf: return InvTCdf(a, b);
    case kChiSqr: return chisqr(a, b);
    case kChiSqrDensity: return ChiSqrDensityValue(a, b);
    case kInvChiSqr: return invchisqr(a, b);
    case kGedCdf: return GEDcdf(a, b);
    case kInvGed: return invGED(a, b);
    case kGammaInc: return GammaIncValue(a, b);
    case kLnBeta: return betaln(a, b);
    case kLogistic: return Logistic(a, b);
    default: OurBad(__FILE__, __LINE__);
  }
}

double RealValue3(int opcode, double a, double b, double c) {
  switch (opcode) {
    case kBiCdf: return BiNormalCDF(a, b, c);
    case kLogTDensity: return LogTDensity(a, b, c);
    case kTDensityNC: return std::exp(LogTDensityNC(a, b, c));
    case kTCdfNC: return TDistribNC(a, b, c);
    case kLogInvChiSqrDen: return LogInvChisqrDensity(a, b, c);
    case kBinomialCdf: return BinomialCDF(a, b, c);
    case kBinomialK: return BinomialProb(a, b, c);
    case kLogGammaDensity: return LogGammaDensity(a, b, c);
    case kLogInvGammaDens: return LogInvGammaDensity(a, b, c);
    case kBetaInc: return betai(b, c, a);
    case kLogBetaDensity: return LogBetaDensity(a, b, c);
    case kNegBin: return std::exp(LogNegBin(a, b, c));
    case kLogNegBin: return LogNegBin(a, b, c);
    default: OurBad(__FILE__, __LINE__);
  }
}

double RealValue4(int opcode, const double* x) {
  switch (opcode) {
    case kLogTDensityStd: return LogTDensityStd(x[0], x[1], x[2], x[3]);
    case kGpCdf: return GenParetoCDF(x[0], x[1], x[2], x[3]);
    case kLogGpDensity: return GenParetoLogDensity(x[0], x[1], x[2], x[3]);
    case kInvGp: return GenParetoInverseCDF(x[0], x[1], x[2], x[3]);
    case kGevCdf: return GEVCDF(x[0], x[1], x[2], x[3]);
    case kLogGevDensity: return GEVLogDensity(x[0], x[1], x[2], x[3]);
    case kInvGev: return GEVInverseCDF(x[0], x[1], x[2], x[3]);
    default: OurBad(__FILE__, __LINE__);
  }
}

// Every argument REAL; any missing argument gives NA.
void RealHandler(int opcode, EVALSTACKTYPE* args, int count) {
  if (AnyRealMissing(args, count)) return PutReal(args, missing);
  double x[4] = {0, 0, 0, 0};
  for (int i = 0; i < count && i < 4; i++) x[i] = RealArgument(args[i]);
  switch (count) {
    case 1: return PutReal(args, RealValue1(opcode, x[0]));
    case 2: return PutReal(args, RealValue2(opcode, x[0], x[1]));
    case 3: return PutReal(args, RealValue3(opcode, x[0], x[1], x[2]));
    case 4: return PutReal(args, RealValue4(opcode, x));
    default: OurBad(__FILE__, __LINE__);
  }
}

// The F significance and its inverse read a missing denominator degrees of freedom as
// the chi-square limit, so only the other arguments are screened.
void FHandler(int opcode, EVALSTACKTYPE* args, int) {
  if (AnyRealMissing(args, 2)) return PutReal(args, missing);
  const double a = RealArgument(args[0]), n1 = RealArgument(args[1]), n2 = RealArgument(args[2]);
  PutReal(args, opcode == kFTest ? ftest(a, n1, n2) : invftest(a, n1, n2));
}

// P(X <= n) for X Poisson with mean mu, through the incomplete gamma function.
double PoissonCdf(double mu, int64_t n) {
  if (n < 0 || mu < 0) return missing;
  const double a = double(n) + 1;
  return mu < a + 1 ? 1 - gammser(a, mu) : gammcf(a, mu);
}

double LogPoissonK(double lambda, int64_t k) {
  if (k < 0 || lambda < 0) return missing;
  const double lp = double(k) * std::log(lambda) - lambda - gammln(double(k) + 1);
  return std::isnan(lp) ? missing : lp;
}

// The noncentral chi-square kernel starts from the central distribution by a recurrence of
// n/2 steps; beyond this many degrees of freedom a call would run for minutes.
constexpr int64_t kLargestNoncentralDF = 10000000;

// Density of the noncentral chi-square: the kernel leaves it beside the distribution
// function, but only for x > 0; at and below zero it is set here rather than read stale.
double ChiSqrNCDensityValue(double x, int64_t n, double lambda) {
  if (IsMissing(ChiSqrNC(x, long(n), lambda))) return missing;
  if (x > 0) return ChiSqrNCDensityF;
  if (n > 2) return 0;
  return n == 2 ? 0.5 * std::exp(-lambda / 2) : missing;
}

// J_n(x), the Bessel function of the first kind; the library takes n, x >= 0 and the
// reflections J_-n = (-1)^n J_n and J_n(-x) = (-1)^n J_n(x) give the rest.
double BesselJ(int64_t n, double x) {
  const bool odd = (n % 2) != 0;
  const double sign = odd && ((n < 0) != (x < 0)) ? -1.0 : 1.0;
  try {
    return sign * std::cyl_bessel_j(std::fabs(double(n)), std::fabs(x));
  } catch (const std::exception&) {
    return missing;
  }
}

// Handlers with an INTEGER argument: degrees of freedom, counts and orders.
void MixedHandler(int opcode, EVALSTACKTYPE* args, int) {
  switch (opcode) {
    case kBesselJ: {
      const double x = RealArgument(args[1]);
      return PutReal(args, IsMissing(x) ? missing : BesselJ(IntegerArgument(args[0]), x));
    }
    case kChiSqrNC:
    case kChiSqrNCDensity:
    case kInvChiSqrNC: {
      const double x = RealArgument(args[0]), lambda = RealArgument(args[2]);
      const int64_t n = IntegerArgument(args[1]);
      if (IsMissing(x) || IsMissing(lambda) || n > kLargestNoncentralDF)
        return PutReal(args, missing);
      if (opcode == kChiSqrNC) return PutReal(args, ChiSqrNC(x, long(n), lambda));
      if (opcode == kInvChiSqrNC) return PutReal(args, invChiSqrNC(x, long(n), lambda));
      return PutReal(args, ChiSqrNCDensityValue(x, n, lambda));
    }
    default: break;
  }
  const double x = RealArgument(args[0]);
  const int64_t n = IntegerArgument(args[1]);
  if (IsMissing(x)) return PutReal(args, missing);
  switch (opcode) {
    case kPoisson: return PutReal(args, PoissonCdf(x, n));
    case kPoissonK: return PutReal(args, n < 0 ? missing : PoissonProb(x, long(n)));
    case kLogPoissonK: return PutReal(args, LogPoissonK(x, n));
    case kNyblomTest: return PutReal(args, n < 1 ? missing : NyblomTest(x, long(n)));
    default: OurBad(__FILE__, __LINE__);
  }
}

}  // namespace

BuiltinFamily DistributionFamily() {
  static constexpr BuiltinRow rows[] = {
      {kDensity, kDensity, RealHandler},
      {kLogDensity, kLogDensity, RealHandler},
      {kCdf, kCdf, RealHandler},
      {kLogCdf, kLogCdf, RealHandler},
      {kZTest, kZTest, RealHandler},
      {kBiCdf, kBiCdf, RealHandler},
      {kTDensity, kTDensity, RealHandler},
      {kTCdf, kTCdf, RealHandler},
      {kLogTDensity, kLogTDensity, RealHandler},
      {kLogTDensityStd, kLogTDensityStd, RealHandler},
      {kTTest, kTTest, RealHandler},
      {kInvTTest, kInvTTest, RealHandler},
      {kInvTCdf, kInvTCdf, RealHandler},
      {kTDensityNC, kTDensityNC, RealHandler},
      {kTCdfNC, kTCdfNC, RealHandler},
      {kChiSqr, kChiSqr, RealHandler},
      {kChiSqrDensity, kChiSqrDensity, RealHandler},
      {kInvChiSqr, kInvChiSqr, RealHandler},
      {kLogInvChiSqrDen, kLogInvChiSqrDen, RealHandler},
      {kBinomialCdf, kBinomialCdf, RealHandler},
      {kBinomialK, kBinomialK, RealHandler},
      {kGedCdf, kGedCdf, RealHandler},
      {kInvNormal, kInvNormal, RealHandler},
      {kInvZTest, kInvZTest, RealHandler},
      {kInvGed, kInvGed, RealHandler},
      {kMills, kLnBeta, RealHandler},
      {kBetaInc, kBetaInc, RealHandler},
      {kLogBetaDensity, kLogBetaDensity, RealHandler},
      {kNegBin, kInvGev, RealHandler},
      {kFTest, kFTest, FHandler},
      {kInvFTest, kInvFTest, FHandler},
      {kChiSqrNC, kChiSqrNC, MixedHandler},
      {kChiSqrNCDensity, kChiSqrNCDensity, MixedHandler},
      {kInvChiSqrNC, kInvChiSqrNC, MixedHandler},
      {kPoisson, kPoisson, MixedHandler},
      {kPoissonK, kPoissonK, MixedHandler},
      {kLogPoissonK, kLogPoissonK, MixedHandler},
      {kBesselJ, kBesselJ, MixedHandler},
      {kNyblomTest, kNyblomTest, MixedHandler},
  };
  return rows;
}

}  // namespace zota
