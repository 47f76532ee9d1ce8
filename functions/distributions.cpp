// Probability and special functions of the expression language with scalar arguments:
// densities, distribution functions and their inverses, the gamma and beta families, the
// Mills ratio, the discrete probabilities and the extreme-value families. The numerics
// carry the kernels; these handlers screen arguments and fix the argument order. Domain
// problems give NA, never a message.
#include <cmath>
#include <stdexcept>

#include "base/messages.h"
#include "functions/function_registry.h"
#include "functions/scalar.h"
#include "language/eval/evaluator.h"
#include "language/tables/function_opcodes.h"
#include "numerics/distributions/bessel.h"
#include "numerics/distributions/discrete.h"
#include "numerics/distributions/extreme.h"
#include "numerics/distributions/gamma.h"
#include "numerics/distributions/ged.h"
#include "numerics/distributions/logdensity.h"
#include "numerics/distributions/multivariate.h"
#include "numerics/distributions/noncentral.h"
#include "numerics/distributions/normal.h"
#include "numerics/distributions/nyblom.h"
#include "numerics/distributions/test_statistics.h"

namespace zota {

namespace {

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
    case op::kDensity: return kInvSqrtTwoPi * std::exp(-0.5 * x * x);
    case op::kCdf: return cdfn(x);
    case op::kZTest: return ZTest(x);
    case op::kInvNormal: return invnormal(x);
    case op::kInvZTest: return InvZTest(x);
    case op::kMills: return MillsRatio(x);
    case op::kDMills: {
      const double m = MillsRatio(x);
      return -(x + m) * m;
    }
    case op::kGamma: return gammafnc(x);
    case op::kLnGamma: return gammln(x);
    case op::kDigamma: return Digamma(x);
    case op::kTrigamma: return Trigamma(x);
    case op::kLnLogistic: return LogLogistic(x);
    default: OurBad(__FILE__, __LINE__);
  }
}

double RealValue2(int opcode, double a, double b) {
  switch (opcode) {
    case op::kLogDensity: return NormalLogDensity(a, b);
    case op::kLogCdf: return NormalLogCdf(a, b);
    case op::kTDensity: return TDensity(a, b);
    case op::kTCdf: return tcdf(a, b);
    case op::kTTest: return TTest(a, b);
    case op::kInvTTest: return invttest(a, b);
    case op::kInvTCdf: return InvTCdf(a, b);
    case op::kChiSqr: return chisqr(a, b);
    case op::kChiSqrDensity: return ChiSqrDensityValue(a, b);
    case op::kInvChiSqr: return invchisqr(a, b);
    case op::kGedCdf: return GEDcdf(a, b);
    case op::kInvGed: return invGED(a, b);
    case op::kGammaInc: return GammaIncValue(a, b);
    case op::kLnBeta: return betaln(a, b);
    case op::kLogistic: return Logistic(a, b);
    default: OurBad(__FILE__, __LINE__);
  }
}

double RealValue3(int opcode, double a, double b, double c) {
  switch (opcode) {
    case op::kBiCdf: return BiNormalCDF(a, b, c);
    case op::kLogTDensity: return LogTDensity(a, b, c);
    case op::kTDensityNC: return std::exp(LogTDensityNC(a, b, c));
    case op::kTCdfNC: return TDistribNC(a, b, c);
    case op::kLogInvChiSqrDen: return LogInvChisqrDensity(a, b, c);
    case op::kBinomialCdf: return BinomialCDF(a, b, c);
    case op::kBinomialK: return BinomialProb(a, b, c);
    case op::kLogGammaDensity: return LogGammaDensity(a, b, c);
    case op::kLogInvGammaDens: return LogInvGammaDensity(a, b, c);
    case op::kBetaInc: return betai(b, c, a);
    case op::kLogBetaDensity: return LogBetaDensity(a, b, c);
    case op::kNegBin: return std::exp(LogNegBin(a, b, c));
    case op::kLogNegBin: return LogNegBin(a, b, c);
    default: OurBad(__FILE__, __LINE__);
  }
}

double RealValue4(int opcode, const double* x) {
  switch (opcode) {
    case op::kLogTDensityStd: return LogTDensityStd(x[0], x[1], x[2], x[3]);
    case op::kGpCdf: return GenParetoCDF(x[0], x[1], x[2], x[3]);
    case op::kLogGpDensity: return GenParetoLogDensity(x[0], x[1], x[2], x[3]);
    case op::kInvGp: return GenParetoInverseCDF(x[0], x[1], x[2], x[3]);
    case op::kGevCdf: return GEVCDF(x[0], x[1], x[2], x[3]);
    case op::kLogGevDensity: return GEVLogDensity(x[0], x[1], x[2], x[3]);
    case op::kInvGev: return GEVInverseCDF(x[0], x[1], x[2], x[3]);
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
  PutReal(args, opcode == op::kFTest ? ftest(a, n1, n2) : invftest(a, n1, n2));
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

// Density of the noncentral chi-square: the kernel gives it beside the distribution
// function, but only for x > 0; at and below zero it is set here.
double ChiSqrNCDensityValue(double x, int64_t n, double lambda) {
  double density = missing;
  if (IsMissing(ChiSqrNC(x, long(n), lambda, &density))) return missing;
  if (x > 0) return density;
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
    case op::kBesselJ: {
      const double x = RealArgument(args[1]);
      return PutReal(args, IsMissing(x) ? missing : BesselJ(IntegerArgument(args[0]), x));
    }
    case op::kChiSqrNC:
    case op::kChiSqrNCDensity:
    case op::kInvChiSqrNC: {
      const double x = RealArgument(args[0]), lambda = RealArgument(args[2]);
      const int64_t n = IntegerArgument(args[1]);
      if (IsMissing(x) || IsMissing(lambda) || n > kLargestNoncentralDF)
        return PutReal(args, missing);
      if (opcode == op::kChiSqrNC) return PutReal(args, ChiSqrNC(x, long(n), lambda));
      if (opcode == op::kInvChiSqrNC) return PutReal(args, invChiSqrNC(x, long(n), lambda));
      return PutReal(args, ChiSqrNCDensityValue(x, n, lambda));
    }
    default: break;
  }
  const double x = RealArgument(args[0]);
  const int64_t n = IntegerArgument(args[1]);
  if (IsMissing(x)) return PutReal(args, missing);
  switch (opcode) {
    case op::kPoisson: return PutReal(args, PoissonCdf(x, n));
    case op::kPoissonK: return PutReal(args, n < 0 ? missing : PoissonProb(x, long(n)));
    case op::kLogPoissonK: return PutReal(args, LogPoissonK(x, n));
    case op::kNyblomTest: return PutReal(args, n < 1 ? missing : NyblomTest(x, long(n)));
    default: OurBad(__FILE__, __LINE__);
  }
}

}  // namespace

BuiltinFamily DistributionFamily() {
  static constexpr BuiltinRow rows[] = {
      {op::kDensity, RealHandler},
      {op::kLogDensity, RealHandler},
      {op::kCdf, RealHandler},
      {op::kLogCdf, RealHandler},
      {op::kZTest, RealHandler},
      {op::kBiCdf, RealHandler},
      {op::kTDensity, RealHandler},
      {op::kTCdf, RealHandler},
      {op::kLogTDensity, RealHandler},
      {op::kLogTDensityStd, RealHandler},
      {op::kTTest, RealHandler},
      {op::kInvTTest, RealHandler},
      {op::kInvTCdf, RealHandler},
      {op::kTDensityNC, RealHandler},
      {op::kTCdfNC, RealHandler},
      {op::kChiSqr, RealHandler},
      {op::kChiSqrDensity, RealHandler},
      {op::kInvChiSqr, RealHandler},
      {op::kLogInvChiSqrDen, RealHandler},
      {op::kBinomialCdf, RealHandler},
      {op::kBinomialK, RealHandler},
      {op::kGedCdf, RealHandler},
      {op::kInvNormal, RealHandler},
      {op::kInvZTest, RealHandler},
      {op::kInvGed, RealHandler},
      {op::kMills, RealHandler},
      {op::kDMills, RealHandler},
      {op::kGamma, RealHandler},
      {op::kLnGamma, RealHandler},
      {op::kDigamma, RealHandler},
      {op::kTrigamma, RealHandler},
      {op::kGammaInc, RealHandler},
      {op::kLogGammaDensity, RealHandler},
      {op::kLogInvGammaDens, RealHandler},
      {op::kLnBeta, RealHandler},
      {op::kBetaInc, RealHandler},
      {op::kLogBetaDensity, RealHandler},
      {op::kNegBin, RealHandler},
      {op::kLogNegBin, RealHandler},
      {op::kLnLogistic, RealHandler},
      {op::kLogistic, RealHandler},
      {op::kGpCdf, RealHandler},
      {op::kLogGpDensity, RealHandler},
      {op::kInvGp, RealHandler},
      {op::kGevCdf, RealHandler},
      {op::kLogGevDensity, RealHandler},
      {op::kInvGev, RealHandler},
      {op::kFTest, FHandler},
      {op::kInvFTest, FHandler},
      {op::kChiSqrNC, MixedHandler},
      {op::kChiSqrNCDensity, MixedHandler},
      {op::kInvChiSqrNC, MixedHandler},
      {op::kPoisson, MixedHandler},
      {op::kPoissonK, MixedHandler},
      {op::kLogPoissonK, MixedHandler},
      {op::kBesselJ, MixedHandler},
      {op::kNyblomTest, MixedHandler},
  };
  return rows;
}

}  // namespace zota
