// The shared random stream and its draws. Exact sequences come from an independent
// implementation written from the documented rules (random_reference.py beside this file);
// distributions are checked statistically against their closed forms.
#include "numerics/random/stream.h"
#include "numerics/random/normal_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace zota {
namespace {

struct State {
  double v[6];
};

State Save() { return {{CurrentRandomState().s10, CurrentRandomState().s11, CurrentRandomState().s12, CurrentRandomState().s20, CurrentRandomState().s21, CurrentRandomState().s22}}; }
bool Same(const State& a, const State& b) { return std::equal(a.v, a.v + 6, b.v); }
void SetAll(double v) { CurrentRandomState().s10 = CurrentRandomState().s11 = CurrentRandomState().s12 = CurrentRandomState().s20 = CurrentRandomState().s21 = CurrentRandomState().s22 = v; }

// Kolmogorov-Smirnov distance of a sample from a continuous distribution function.
template <class Cdf>
double KsDistance(std::vector<double> x, Cdf cdf) {
  std::sort(x.begin(), x.end());
  double d = 0;
  const double n = static_cast<double>(x.size());
  for (size_t i = 0; i < x.size(); ++i) {
    const double f = cdf(x[i]);
    d = std::max({d, f - i / n, (i + 1) / n - f});
  }
  return d;
}

double NormalCdf(double z) { return 0.5 * std::erfc(-z / std::sqrt(2.0)); }

TEST(RandomStream, PublishedSequenceFromAll12345) {
  SetAll(12345);
  EXPECT_EQ(RandomUniform(), 0.12701112204657714);
  EXPECT_EQ(RandomUniform(), 0.3185275653967945);
  EXPECT_EQ(RandomUniform(), 0.3091860155832701);
}

TEST(RandomNormals, DifferencesTable) {
  EXPECT_EQ(kBrentD[0], 0.674489750);
  EXPECT_EQ(kBrentD[2], 0.383771164);
  EXPECT_EQ(kBrentD[59], 0.077681899);
  // The differences add up to a_60 = Phi^-1(1 - 2^-61) (random_reference.py's inverse normal),
  // within the rounding of 60 entries.
  double total = 0;
  for (double d : kBrentD) total += d;
  EXPECT_NEAR(total, 8.851003068386147, 60 * 5e-10);
  for (int i = 1; i < 60; ++i) EXPECT_LT(kBrentD[i], kBrentD[i - 1]);
}

TEST(RandomStream, SeedArithmetic) {
  RandomSeed(20240531);
  const State expect{
      {2790944228.0, 2868496150.0, 87901832.0, 402985422.0, 3014765992.0, 2265487822.0}};
  EXPECT_TRUE(Same(Save(), expect));
  EXPECT_EQ(RandomUniform(), 0.032960005536601215);
  EXPECT_EQ(RandomUniform(), 0.3551223331283418);
  // A negative seed leaves negative state values; the steps bring them into range.
  RandomSeed(-7);
  EXPECT_LT(CurrentRandomState().s10, 0);
  EXPECT_EQ(RandomUniform(), 0.9229171748661372);
  EXPECT_EQ(RandomUniform(), 0.027554951778480313);
}

TEST(RandomStream, NoSeedLeavesAComponentAllZero) {
  const int64_t m1 = int64_t(kRandomM1), m2 = int64_t(kRandomM2);
  for (int64_t seed : {m1, -m1, 2 * m1, m2, 3 * m2, int64_t(2147483647) * m1}) {
    RandomSeed(seed);
    EXPECT_FALSE(CurrentRandomState().s10 == 0 && CurrentRandomState().s11 == 0 && CurrentRandomState().s12 == 0) << seed;
    EXPECT_FALSE(CurrentRandomState().s20 == 0 && CurrentRandomState().s21 == 0 && CurrentRandomState().s22 == 0) << seed;
  }
  // Two multiples of a modulus still give two streams.
  RandomSeed(m1);
  const double first = RandomUniform();
  RandomSeed(2 * m1);
  EXPECT_NE(RandomUniform(), first);
}

TEST(RandomStream, ClockSeedsInOneSecondDiffer) {
  RandomSeed(0);
  const State first = Save();
  RandomSeed(0);
  EXPECT_FALSE(Same(Save(), first));
}

TEST(RandomNormals, ReferenceDrawsAndConsumption) {
  RandomSeed(20240531);
  const double expect[8] = {-0.044462371788761536, -1.0722485272552595, -0.6211984505228375,
                            0.6766649462689842,    0.2580178049581612,  1.7995362329863271,
                            1.007102423573067,     -0.2687490771834592};
  double x[8];
  randomNormals(x, 8);
  double kernel = 0;
  for (int i = 0; i < 8; ++i) {
    EXPECT_NEAR(x[i], expect[i], 1e-15) << i;
    kernel -= expect[i] * expect[i] / 2;
  }
  EXPECT_NEAR(CurrentRandomState().randomLogKernel, kernel, 1e-14);
  EXPECT_EQ(RandomUniform(), 0.7903772376939807);  // the stream is where the rules leave it

  // n = 0 still takes one uniform and resets the kernel.
  RandomSeed(3);
  CurrentRandomState().randomLogKernel = 5;
  randomNormals(nullptr, 0);
  const State after = Save();
  RandomSeed(3);
  RandomUniform();
  EXPECT_TRUE(Same(after, Save()));
  EXPECT_EQ(CurrentRandomState().randomLogKernel, 0);
}

TEST(RandomNormals, DistributionIsStandardNormal) {
  RandomSeed(12);
  std::vector<double> x(200000);
  randomNormals(x.data(), static_cast<long>(x.size()));
  const double mean = std::accumulate(x.begin(), x.end(), 0.0) / x.size();
  double var = 0;
  for (double v : x) var += (v - mean) * (v - mean);
  var /= x.size();
  EXPECT_NEAR(mean, 0, 0.01);
  EXPECT_NEAR(var, 1, 0.015);
  // 1.63/sqrt(n) is the 1% critical value of the Kolmogorov-Smirnov distance.
  EXPECT_LT(KsDistance(x, NormalCdf), 1.63 / std::sqrt(200000.0));
}

TEST(RandomGammas, ReferenceDrawsBothMethods) {
  RandomSeed(99);
  double g[4];
  randomGammas(g, 4, 2.5);
  const double big[4] = {1.126785281359941, 4.040783338498214, 2.464655648214546,
                         1.0977634370664093};
  double kernel = 0;
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(g[i], big[i], 1e-14);
    kernel += 1.5 * std::log(big[i]) - big[i];
  }
  EXPECT_NEAR(CurrentRandomState().randomLogKernel, kernel, 1e-13);
  randomGammas(g, 4, 0.5);
  const double small[4] = {0.5118491248361299, 0.09974817711677549, 0.5725811134453376,
                           0.49981654648493146};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(g[i], small[i], 1e-14);

  const State before = Save();
  randomGammas(g, 0, 2.5);  // nothing drawn
  EXPECT_TRUE(Same(before, Save()));
}

TEST(RandomGammas, MomentsMatchShape) {
  for (double a : {0.3, 1.0, 4.5}) {
    RandomSeed(7);
    std::vector<double> x(100000);
    randomGammas(x.data(), static_cast<long>(x.size()), a);
    const double mean = std::accumulate(x.begin(), x.end(), 0.0) / x.size();
    double var = 0;
    for (double v : x) var += (v - mean) * (v - mean);
    var /= x.size();
    EXPECT_NEAR(mean, a, 0.02 * std::max(1.0, a)) << a;
    EXPECT_NEAR(var, a, 0.05 * std::max(1.0, a)) << a;
  }
}

TEST(RandomGammas, InvalidShapeGivesMissingWithoutDrawing) {
  for (double a : {0.0, -1.0, missing, double(INFINITY)}) {
    RandomSeed(1);
    const State before = Save();
    double g[2] = {1, 1};
    randomGammas(g, 2, a);
    EXPECT_TRUE(IsMissing(g[0]) && IsMissing(g[1])) << a;
    EXPECT_TRUE(Same(before, Save()));
  }
}

TEST(RandomWishart, OrderOneIsTwiceAGamma) {
  const double nu = 5;
  RandomSeed(31);
  double w, logDet;
  randomWishart(&w, 1, nu, &logDet);
  const double kernel = CurrentRandomState().randomLogKernel;
  RandomSeed(31);
  double z, g;
  randomNormals(&z, 1);
  randomGammas(&g, 1, nu / 2);
  EXPECT_DOUBLE_EQ(w, 2 * g);
  EXPECT_DOUBLE_EQ(logDet, std::log(w));
  EXPECT_NEAR(kernel, -w / 2 + (nu - 2) / 2 * std::log(w), 1e-13);
}

TEST(RandomWishart, MeanIsDegreesTimesIdentity) {
  const long n = 3;
  const double nu = 7;
  double sum[6] = {}, w[6];
  RandomSeed(4);
  const int draws = 20000;
  for (int k = 0; k < draws; ++k) {
    double logDet;
    randomWishart(w, n, nu, &logDet);
    // The log determinant is that of the matrix drawn: check it on a 3x3 by cofactors.
    if (k < 5) {
      const double a = w[0], b = w[1], c = w[2], d = w[3], e = w[4], f = w[5];
      const double det = a * (c * f - e * e) - b * (b * f - e * d) + d * (b * e - c * d);
      EXPECT_NEAR(std::log(det), logDet, 1e-10);
    }
    for (int i = 0; i < 6; ++i) sum[i] += w[i];
  }
  const double expect[6] = {nu, 0, nu, 0, 0, nu};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(sum[i] / draws, expect[i], 0.12) << i;
}

TEST(RandomTruncate, ReferenceDrawsAndBounds) {
  RandomSeed(5);
  double x[4];
  randomTruncate(x, 4, 0, 1, 0.5, 2);
  const double expect[4] = {0.670375778744999, 0.6208503222100267, 0.7490953036730709,
                            1.1059471976742588};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(x[i], expect[i], 1e-14);

  // One-sided and two-sided intervals in both tails stay inside their bounds and follow
  // the truncated distribution.
  struct Case {
    double mu, sigma, lo, hi;
  } cases[] = {{1, 2, missing, -3}, {0, 1, 2.5, missing}, {-1, 0.5, -1.2, -0.9}, {0, 1, 3, 4}};
  for (const Case& c : cases) {
    std::vector<double> v(20000);
    randomTruncate(v.data(), static_cast<long>(v.size()), c.mu, c.sigma, c.lo, c.hi);
    const double flo = IsMissing(c.lo) ? 0 : NormalCdf((c.lo - c.mu) / c.sigma);
    const double fhi = IsMissing(c.hi) ? 1 : NormalCdf((c.hi - c.mu) / c.sigma);
    for (double t : v) {
      if (!IsMissing(c.lo)) {
        ASSERT_GE(t, c.lo);
      }
      if (!IsMissing(c.hi)) {
        ASSERT_LE(t, c.hi);
      }
    }
    auto cdf = [&](double t) { return (NormalCdf((t - c.mu) / c.sigma) - flo) / (fhi - flo); };
    EXPECT_LT(KsDistance(v, cdf), 1.63 / std::sqrt(20000.0)) << c.lo << " " << c.hi;
  }
}

TEST(RandomTruncate, NoBoundsIsPlainNormal) {
  RandomSeed(8);
  std::vector<double> v(20000);
  randomTruncate(v.data(), static_cast<long>(v.size()), 3, 2, missing, missing);
  EXPECT_LT(KsDistance(v, [](double t) { return NormalCdf((t - 3) / 2); }),
            1.63 / std::sqrt(20000.0));
}

TEST(RandomTruncate, EmptyIntervalGivesMissing) {
  // lower > upper, and an interval beyond the proposal's resolution, never accept a draw.
  for (double lo : {2.0, 40.0}) {
    RandomSeed(1);
    const State before = Save();
    double x[2];
    randomTruncate(x, 2, 0, 1, lo, lo == 2.0 ? 1.0 : missing);
    EXPECT_TRUE(IsMissing(x[0]) && IsMissing(x[1]));
    EXPECT_TRUE(Same(before, Save()));
  }
}

TEST(RandomBernoulli, DegenerateProbabilitiesDrawNothing) {
  struct Case {
    double p, value;
  } cases[] = {{0, 0}, {-1, 0}, {missing, 0}, {1, 1}, {2, 1}};
  for (const Case& c : cases) {
    RandomSeed(2);
    const State before = Save();
    double x[3];
    randomBernoulli(x, 3, c.p);
    EXPECT_TRUE(Same(before, Save()));
    for (double v : x) EXPECT_EQ(v, c.value) << c.p;
    EXPECT_EQ(CurrentRandomState().randomLogKernel, 0);
  }
}

TEST(RandomBernoulli, OneUniformPerDraw) {
  RandomSeed(2);
  double u[50];
  for (double& v : u) v = RandomUniform();
  const State after = Save();
  RandomSeed(2);
  double x[50];
  randomBernoulli(x, 50, 0.3);
  EXPECT_TRUE(Same(after, Save()));
  double kernel = 0;
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(x[i], u[i] < 0.3 ? 1 : 0);
    kernel += x[i] == 1 ? std::log(0.3) : std::log(0.7);
  }
  EXPECT_NEAR(CurrentRandomState().randomLogKernel, kernel, 1e-12);
}

TEST(RandomIntegers, WithAndWithoutReplacement) {
  long out[8];
  RandomSeed(11);
  ASSERT_TRUE(randomIntegers(out, 4, 3, 10, FALSE));
  const long expect[4] = {9, 10, 3, 7};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i], expect[i]);

  // lo = hi still takes one uniform per value.
  RandomSeed(6);
  for (int i = 0; i < 5; ++i) RandomUniform();
  const State after = Save();
  RandomSeed(6);
  ASSERT_TRUE(randomIntegers(out, 5, 4, 4, TRUE));
  EXPECT_TRUE(Same(after, Save()));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(out[i], 4);

  // count = b: a permutation of lo..hi in the output itself.
  ASSERT_TRUE(randomIntegers(out, 8, -2, 5, FALSE));
  std::vector<long> sorted(out, out + 8);
  std::sort(sorted.begin(), sorted.end());
  for (int i = 0; i < 8; ++i) EXPECT_EQ(sorted[i], i - 2);
}

TEST(RandomIntegers, ImpossibleRequestsFailWithoutWriting) {
  struct Case {
    long count, lo, hi;
    LOGICAL replace;
  } cases[] = {{3, 5, 4, TRUE}, {3, 5, 4, FALSE}, {4, 1, 3, FALSE}, {-1, 1, 3, TRUE}};
  for (const Case& c : cases) {
    long out[4] = {-9, -9, -9, -9};
    RandomSeed(1);
    const State before = Save();
    EXPECT_FALSE(randomIntegers(out, c.count, c.lo, c.hi, c.replace));
    EXPECT_TRUE(Same(before, Save()));
    for (long v : out) EXPECT_EQ(v, -9);
  }
}

TEST(KSCDraw, ZeroObservationAcceptsFirstProposalAtTheMode) {
  const double mu = 0.4, s2 = 0.25;
  RandomSeed(17);
  const double h = KSCDraw(0, mu, s2);
  const double kernel = CurrentRandomState().randomLogKernel;
  RandomSeed(17);
  double z;
  randomNormals(&z, 1);
  EXPECT_NEAR(h, mu - s2 / 2 + std::sqrt(s2) * z, 1e-15);
  EXPECT_NEAR(kernel, -z * z / 2, 1e-15);
}

TEST(KSCDraw, DrawsFollowThePosterior) {
  // Posterior of h given y ~ N(0, e^h) and h ~ N(mu, s2): compare the sample mean with the
  // mean by quadrature of the exact log density.
  const double y = 1.7, mu = -0.5, s2 = 0.6;
  auto logp = [&](double h) {
    return -h / 2 - y * y / 2 * std::exp(-h) - (h - mu) * (h - mu) / (2 * s2);
  };
  double num = 0, den = 0;
  for (double h = -8; h <= 8; h += 1e-3) {
    const double p = std::exp(logp(h));
    num += h * p, den += p;
  }
  RandomSeed(21);
  double sum = 0;
  const int draws = 40000;
  for (int i = 0; i < draws; ++i) sum += KSCDraw(y, mu, s2);
  EXPECT_NEAR(sum / draws, num / den, 0.01);
}

}  // namespace
}  // namespace zota
