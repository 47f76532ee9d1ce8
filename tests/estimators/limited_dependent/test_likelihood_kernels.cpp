// The likelihood kernels and drivers: analytic gradients and Hessians against numerical
// ones for every model, Newton fits against glm (likelihood_reference.R), and the guards
// and edge cases of the normal models.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "estimators/limited_dependent/likelihood_model.h"
#include "numerics/distributions/normal.h"

namespace zota {
namespace {

constexpr int kObs = 30;

// Thirty observations indexed by entry 1..30 (element 0 unused), the same as the R script's.
struct Sample {
  std::vector<double> x = std::vector<double>(kObs + 1), binary = x, count = x, latent = x,
                      censored = x, zeros = x, upper = x, lower = x, group = x, ordered = x,
                      multinomial = x, weights = x, intervalLower = x;
  Sample() {
    for (int t = 1; t <= kObs; ++t) {
      x[t] = 2 * std::sin(1.7 * t) + t / 30.0;
      binary[t] = x[t] + 0.3 + 1.5 * std::cos(2.3 * t) > 0 ? 1 : 0;
      count[t] = std::floor(std::fabs(3 * std::cos(0.9 * t)) + (t % 4));
      latent[t] = 0.5 + 0.8 * x[t] + std::cos(2.3 * t);
      censored[t] = std::fmax(latent[t], 0);
      upper[t] = latent[t] + 0.5 + 0.1 * (t % 3);
      lower[t] = t % 5 == 0 ? missing : latent[t] - 0.7;
      intervalLower[t] = t % 7 == 0 ? upper[t] : lower[t];  // a point every seventh entry
      group[t] = (t - 1) / 3;                                // ten choice sets of three
      ordered[t] = latent[t] < 0 ? 0 : latent[t] < 1.2 ? 1 : 2;
      multinomial[t] = t % 3 == 0 ? 0 : x[t] > 0.4 ? 1 : 2;
      weights[t] = 0.5 + (t % 4);
    }
  }
};

const Sample& Data() {
  static const Sample s;
  return s;
}

// A model record with its own arrays for k regressors (the constant and, when two, x).
struct Model {
  ZMODELINFO zm;
  std::vector<double> gradient, matrix, row, xRow, cuts, mn, meanX, meanXX, deriv;
  double* columns[2] = {nullptr, nullptr};
  Model(long k, long n, long m = 0) {
    columns[k - 1] = const_cast<double*>(Data().x.data());  // k = 1: x alone
    zm.nIndex = k;
    zm.nParams = n;
    zm.nCategories = m;
    gradient.assign(n, 0);
    matrix.assign(n * (n + 1) / 2, 0);
    row.assign(n, 0);
    xRow.assign(k, 0);
    cuts.assign(m + 1, 0);
    mn.assign(m + 1, 0);
    meanX.assign(k, 0);
    meanXX.assign(k * (k + 1) / 2, 0);
    deriv.assign(kObs + 1, 0);
    zm.nl.gradient = gradient.data();
    zm.nl.hinv = matrix.data();
    zm.nl.rowWork = row.data();
    zm.xRow = xRow.data();
    zm.cutpoints = cuts.data();
    zm.mnIndex = mn.data();
    zm.clMeanX = meanX.data();
    zm.clMeanXX = meanXX.data();
    zm.derivStore = deriv.data();
    zm.extract.count = k;
    zm.extract.data = columns;
    zm.extract.extractFunc = LinearExtract;
    zm.range.start = 1;
    zm.range.end = kObs;
    zm.calculateFn = ZModelCalculate;
  }
  double Value(std::vector<double> b) { return zm.calculateFn(b.data(), &zm, FALSE); }
};

struct ModelCase {
  const char* name;
  bool newton;  // the matrix is the exact Hessian (else an outer product)
  Model (*make)();
  std::vector<double> b;
};

Model Binary(ZLogLikFn l, ZGradientFn g) {
  Model m(2, 2);
  m.zm.depData = const_cast<double*>(Data().binary.data());
  m.zm.logLikFn = l;
  m.zm.gradientFn = g;
  m.zm.range.weights = const_cast<double*>(Data().weights.data());
  return m;
}

Model Normal(ZLogLikFn l, ZGradientFn g, double* dep) {
  Model m(2, 3);
  m.zm.depData = dep;
  m.zm.logLikFn = l;
  m.zm.gradientFn = g;
  m.zm.setupFn = CensoredNormalSetup;
  m.zm.range.weights = const_cast<double*>(Data().weights.data());
  return m;
}

const ModelCase kCases[] = {
    {"logit", true, [] { return Binary(BinaryLogit, BinaryLogitGr); }, {0.2, 1.1}},
    {"probit", true, [] { return Binary(BinaryProbit, BinaryProbitGr); }, {0.2, 0.9}},
    {"extreme value", true, [] { return Binary(BinaryExtreme, BinaryExtremeGr); }, {-0.3, 0.7}},
    {"poisson", true,
     [] {
       Model m(2, 2);
       m.zm.depData = const_cast<double*>(Data().count.data());
       m.zm.logLikFn = PoissonCount;
       m.zm.gradientFn = PoissonCountGr;
       return m;
     },
     {0.9, -0.1}},
    {"censored", true,
     [] {
       Model m = Normal(CensoredNormal, CensoredNormalGr, const_cast<double*>(Data().censored.data()));
       m.zm.censoring = kLimitBelow;
       m.zm.lowerData = const_cast<double*>(Data().zeros.data());
       return m;
     },
     {0.4, 0.7, 1.3}},
    {"truncated", true,
     [] {
       Model m = Normal(TruncatedNormal, TruncatedNormalGr, const_cast<double*>(Data().latent.data()));
       m.zm.truncation = kLimitBoth;
       m.zm.lowerData = const_cast<double*>(Data().lower.data());
       m.zm.upperData = const_cast<double*>(Data().upper.data());
       return m;
     },
     {0.4, 0.7, 1.3}},
    {"interval", false,
     [] {
       Model m = Normal(IntervalNormal, IntervalNormalGr, const_cast<double*>(Data().latent.data()));
       m.zm.lowerData = const_cast<double*>(Data().intervalLower.data());
       m.zm.upperData = const_cast<double*>(Data().upper.data());
       return m;
     },
     {0.4, 0.7, 1.3}},
    {"ordered probit", false,
     [] {
       Model m(1, 3, 3);
       m.zm.depData = const_cast<double*>(Data().ordered.data());
       m.zm.logLikFn = OrderedProbit;
       m.zm.gradientFn = OrderedProbitGr;
       m.zm.setupFn = OrderedChoiceSetup;
       return m;
     },
     {0.8, -0.2, 1.1}},
    {"ordered logit", false,
     [] {
       Model m(1, 3, 3);
       m.zm.depData = const_cast<double*>(Data().ordered.data());
       m.zm.logLikFn = OrderedLogit;
       m.zm.gradientFn = OrderedLogitGr;
       m.zm.setupFn = OrderedChoiceSetup;
       return m;
     },
     {1.2, -0.4, 1.6}},
    {"multinomial", false,
     [] {
       Model m(2, 4, 3);
       m.zm.depData = const_cast<double*>(Data().multinomial.data());
       m.zm.logLikFn = MultinomialLogit;
       m.zm.gradientFn = MultinomialLogitGr;
       m.zm.calculateFn = MNModelCalculate;
       return m;
     },
     {0.1, 0.5, -0.3, -0.6}},
    {"conditional logit", true,
     [] {
       Model m(1, 1);
       m.zm.depData = const_cast<double*>(Data().binary.data());  // several choices a set
       m.zm.clGroupData = const_cast<double*>(Data().group.data());
       m.zm.range.weights = const_cast<double*>(Data().weights.data());
       m.zm.calculateFn = CLModelCalculate;
       return m;
     },
     {0.7}},
};

TEST(LikelihoodKernels, AnalyticDerivativesMatchNumericalOnes) {
  for (const ModelCase& c : kCases) {
    SCOPED_TRACE(c.name);
    Model m = c.make();
    const long n = long(c.b.size());
    std::vector<double> b = c.b;
    m.zm.calculateFn(b.data(), &m.zm, TRUE);
    const std::vector<double> gradient = m.gradient, matrix = m.matrix;
    const double step = 1e-5;
    for (long j = 0; j < n; ++j) {
      std::vector<double> up = b, down = b;
      up[j] += step;
      down[j] -= step;
      const double numeric = (m.Value(up) - m.Value(down)) / (2 * step);
      EXPECT_NEAR(gradient[j], numeric, 1e-6 * (1 + std::fabs(numeric))) << "gradient " << j;
      if (!c.newton) continue;
      // Row j of the Hessian from differences of the analytic gradient.
      m.zm.calculateFn(up.data(), &m.zm, TRUE);
      const std::vector<double> gUp = m.gradient;
      m.zm.calculateFn(down.data(), &m.zm, TRUE);
      for (long l = 0; l <= j; ++l) {
        const double h = (gUp[l] - m.gradient[l]) / (2 * step);
        EXPECT_NEAR(matrix[j * (j + 1) / 2 + l], h, 1e-5 * (1 + std::fabs(h))) << j << "," << l;
      }
    }
  }
}

// Newton's iterations on PROBITINFO (as PRB and LGT run them), against glm.
struct BinaryFit {
  double b0, b1, logL;
};

BinaryFit FitBinary(bool probit) {
  const Sample& s = Data();
  std::vector<int16_t> code(kObs + 1);
  for (int t = 1; t <= kObs; ++t) code[t] = int16_t(s.binary[t]);
  double* columns[2] = {nullptr, const_cast<double*>(s.x.data())};
  double gradient[2], matrix[3], row[2];
  std::vector<double> deriv(kObs + 1);
  PROBITINFO pi;
  pi.yCode = code.data();
  pi.derivStore = deriv.data();
  pi.isProbit = probit ? 1 : 0;
  pi.extract.count = 2;
  pi.extract.data = columns;
  pi.extract.extractFunc = LinearExtract;
  pi.range.start = 1;
  pi.range.end = kObs;
  pi.nl.gradient = gradient;
  pi.nl.hinv = matrix;
  pi.nl.rowWork = row;
  double b[2] = {0, 0};
  for (int iteration = 0; iteration < 30; ++iteration) {
    ProbitCalculate(b, &pi, TRUE);
    const double det = matrix[0] * matrix[2] - matrix[1] * matrix[1];
    b[0] -= (matrix[2] * gradient[0] - matrix[1] * gradient[1]) / det;
    b[1] -= (matrix[0] * gradient[1] - matrix[1] * gradient[0]) / det;
  }
  // The stored derivatives are the scores' factors: summed against x they vanish at the top.
  double score = 0;
  for (int t = 1; t <= kObs; ++t) score += deriv[t] * s.x[t];
  EXPECT_NEAR(score, 0, 1e-9);
  return {b[0], b[1], -ProbitFunction(b, &pi)};
}

TEST(LikelihoodKernels, NewtonFitsMatchGlm) {
  const BinaryFit probit = FitBinary(true), logit = FitBinary(false);
  EXPECT_NEAR(probit.b0, 0.165586455305, 1e-9);
  EXPECT_NEAR(probit.b1, 1.108893811925, 1e-9);
  EXPECT_NEAR(probit.logL, -8.978353125978, 1e-9);
  EXPECT_NEAR(logit.b0, 0.380207471827, 1e-9);
  EXPECT_NEAR(logit.b1, 2.014705873026, 1e-9);
  EXPECT_NEAR(logit.logL, -8.925081222169, 1e-9);

  // Poisson through the general driver; glm's log likelihood also holds -log y!.
  Model m(2, 2);
  m.zm.depData = const_cast<double*>(Data().count.data());
  m.zm.logLikFn = PoissonCount;
  m.zm.gradientFn = PoissonCountGr;
  std::vector<double> b = {0, 0};
  for (int iteration = 0; iteration < 30; ++iteration) {
    ZModelCalculate(b.data(), &m.zm, TRUE);
    const double* h = m.matrix.data();
    const double* g = m.gradient.data();
    const double det = h[0] * h[2] - h[1] * h[1];
    b[0] -= (h[2] * g[0] - h[1] * g[1]) / det;
    b[1] -= (h[0] * g[1] - h[1] * g[0]) / det;
  }
  double logFactorials = 0;
  for (int t = 1; t <= kObs; ++t) logFactorials += std::lgamma(Data().count[t] + 1);
  EXPECT_NEAR(b[0], 1.034247211763, 1e-9);
  EXPECT_NEAR(b[1], -0.187395030601, 1e-9);
  EXPECT_NEAR(-m.Value(b) - logFactorials, -50.316797836807, 1e-8);
}

TEST(LikelihoodKernels, InverseMillsSwitchesToItsSeriesBelowMinusFive) {
  // Below -5 the series (its smallest term near -6 is about 1e-8); above, the direct
  // ratio; both agree with phi/Phi from the accurate tail.
  for (double s : {-6.0, -5.0, -4.9, -12.0, 0.0, 3.0}) {
    SCOPED_TRACE(s);
    const double direct = std::exp(-0.5 * s * s) * 0.3989422804014327 / cdfn(s);
    EXPECT_NEAR(InverseMills(s), direct, (s < -5 ? 2e-8 : 1e-12) * direct);
  }
  EXPECT_EQ(InverseMills(-6), MillsRatioAsymptotic(-6));
  EXPECT_TRUE(IsMissing(InverseMills(missing)));
}

TEST(LikelihoodKernels, NormalModelGuards) {
  Model m(1, 2);
  m.zm.hScale = 2;
  m.zm.weight = 1;
  // An interval with both ends missing adds nothing; one with equal ends is the normal log
  // density of the standardised value without log h.
  m.zm.upper = m.zm.lower = missing;
  EXPECT_EQ(IntervalNormal(0.3, 0, &m.zm), 0);
  m.zm.upper = m.zm.lower = 1.5;
  EXPECT_NEAR(IntervalNormal(0.3, 0, &m.zm), -0.5 * 2.7 * 2.7 - 0.9189385332046728, 1e-15);
  // A truncation probability that is 0 even in the tails is 1e-10: -log D adds about 23.03.
  m.zm.truncation = kLimitBoth;
  m.zm.lower = 40;
  m.zm.upper = 41;
  const double e = 2 * 40.5 - 0.3;
  EXPECT_NEAR(TruncatedNormal(0.3, 40.5, &m.zm) - (std::log(0.3989422804014327 * 2) - 0.5 * e * e),
              23.02585093, 1e-8);
  // Both limits far in one tail: the interval log likelihood stays finite.
  m.zm.lower = 40;
  m.zm.upper = 41;
  EXPECT_TRUE(std::isfinite(IntervalNormal(0.3, 0, &m.zm)));
}

TEST(LikelihoodKernels, OrderedTopCategoryHasNoUpperCut) {
  Model m(1, 3, 3);
  m.zm.weight = 1;
  const double b[3] = {0.5, -0.2, 1.1};
  OrderedChoiceSetup(1, b, &m.zm);
  m.row = {2.0, 0, 0};
  ZDERIVES d;
  OrderedProbitGr(1.0, 2, &m.zm, &d);
  const double D = 1 - cdfn(1.1 - 1.0), fLower = std::exp(-0.005) * 0.3989422804014327;
  EXPECT_NEAR(d.d0, fLower / D, 1e-12);             // f_U is 0 at the missing top cut
  EXPECT_NEAR(m.row[1], 0, 0);                      // cut 1 bounds another category
  EXPECT_NEAR(m.row[2], -fLower / D, 1e-12);        // the lower bound, C[2]
  EXPECT_NEAR(OrderedProbit(1.0, 2, &m.zm), std::log(D), 1e-12);
}

TEST(LikelihoodKernels, MultinomialIgnoresWeightsAndChoiceSetsWithoutAChoiceCountApart) {
  Model plain = kCases[9].make();
  Model weighted = kCases[9].make();
  weighted.zm.range.weights = const_cast<double*>(Data().weights.data());
  EXPECT_EQ(plain.Value({0.1, 0.5, -0.3, -0.6}), weighted.Value({0.1, 0.5, -0.3, -0.6}));

  Model cl = kCases[10].make();
  std::vector<double> chosen(kObs + 1, 0);
  for (int t = 1; t <= kObs; t += 3) chosen[t] = t <= 9 ? 0 : 1;  // sets 0-2 choose nothing
  cl.zm.depData = chosen.data();
  cl.Value({0.7});
  EXPECT_EQ(cl.zm.clGroups, 10);
  EXPECT_EQ(cl.zm.clGroupsUsed, 7);
}

TEST(LikelihoodKernels, ProbitStatsInTheUpperTail) {
  ZSTATS z;
  ProbitStats(1.0, &z);
  EXPECT_NEAR(z.weight, z.density / (z.cdf * (1 - z.cdf)), 1e-12);
  EXPECT_NEAR(z.dmills, -z.mills * (z.mills + 1.0), 1e-15);
  ProbitStats(9.0, &z);  // Phi rounds to 1: the weight is phi/(1 - Phi)
  EXPECT_EQ(z.cdf, 1.0);
  EXPECT_NEAR(z.weight, z.density / cdfn(-9.0), 1e-7 * z.weight);
  ProbitStats(missing, &z);
  EXPECT_TRUE(IsMissing(z.mills) && IsMissing(z.weight));
}

}  // namespace
}  // namespace zota
