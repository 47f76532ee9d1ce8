// The Kalman filter's likelihood on the Nile flows (references from R's KalmanLike and
// statsmodels, reference_state_space.R beside this file), its variance modes, missing
// observations, the freeze, nFree and failures.
#include <cmath>
#include <cstring>
#include <vector>

#include "estimators/state_space/state_space_support.h"
#include "numerics/distributions/gamma.h"

namespace zota {

namespace {

constexpr double kNileLevelLogL = -632.545625115674;
constexpr double kNileTrendLogL = -630.820005944531;

TEST_F(StateSpaceTest, NileExactDiffuseLikelihoods) {
  std::vector<double> y = NileSeries();
  RANGEINFO range = Range(1, 100);
  const double level[1] = {1469.1};
  TrendModel local(1, level, 15099, y.data());
  local.d.KalmanFilter(&range);
  EXPECT_EQ(local.d.status, 0);
  EXPECT_NEAR(local.d.logL, kNileLevelLogL, 1e-8);
  // The first observation is absorbed by the diffuse part and not counted as a component.
  EXPECT_EQ(local.d.sumRank, 99);
  EXPECT_EQ(local.d.nUsed, 100);
  EXPECT_EQ(local.d.diffuseEnd, 1);

  const double trend[3] = {1400, 0, 5};
  TrendModel llt(2, trend, 15000, y.data());
  llt.d.KalmanFilter(&range);
  EXPECT_EQ(llt.d.status, 0);
  EXPECT_NEAR(llt.d.logL, kNileTrendLogL, 1e-8);
  EXPECT_EQ(llt.d.sumRank, 98);
}

TEST_F(StateSpaceTest, ConcentratedLikelihoodIgnoresTheScaleOfTheVariances) {
  std::vector<double> y = NileSeries();
  RANGEINFO range = Range(1, 100);
  double logL[2], variance[2];
  for (int s = 0; s < 2; ++s) {
    const double scale = s == 0 ? 1.0 : 37.5;
    const double sw[1] = {1469.1 * scale};
    TrendModel m(1, sw, 15099 * scale, y.data());
    m.d.varianceMode = 2;
    m.d.KalmanFilter(&range);
    logL[s] = m.d.logL, variance[s] = m.d.variance;
  }
  EXPECT_NEAR(logL[0], logL[1], 1e-9);
  EXPECT_NEAR(variance[0], 37.5 * variance[1], 1e-9 * variance[0]);
  // At the known variances the concentrated scale is sumSquares / components.
  const double sw[1] = {1469.1};
  TrendModel m(1, sw, 15099, y.data());
  m.d.KalmanFilter(&range);
  EXPECT_NEAR(variance[0], m.d.sumSquares / m.d.sumRank, 1e-12);
}

// Mode 3 with no prior: the first period adds nothing, then Student t densities whose scale
// is the running mean square; checked against the innovations the filter reports.
TEST_F(StateSpaceTest, ChiSquaredPriorGivesStudentDensities) {
  std::vector<double> y = NileSeries();
  RANGEINFO range = Range(1, 30);
  const double sw[1] = {1469.1};
  double x0[1] = {1100}, sx0[1] = {20000};
  std::vector<double> innov(31 * 1), fvar(31 * 1);
  DPARRAYBLOCK vb{1, 1, innov.data()}, fb{1, 1, fvar.data()};
  TrendModel m(1, sw, 15099, y.data());
  m.d.presampleMode = 2;
  m.d.X0 = SingleArray(x0);
  m.d.SX0 = SingleArray(sx0);
  m.d.VHAT = {DPVectorOfArrays, &vb};
  m.d.SVHAT = {DPVectorOfArrays, &fb};
  m.d.varianceMode = 3;
  m.d.priorDF = 0;
  m.d.KalmanFilter(&range);
  ASSERT_EQ(m.d.status, 0);
  double expected = 0, ss = 0, df = 0, sumSq = 0;
  for (int t = 1; t <= 30; ++t) {
    const double e2 = innov[size_t(t) - 1] * innov[size_t(t) - 1] / fvar[size_t(t) - 1];
    if (df > 0)
      expected += gammln((df + 1) / 2) - gammln(df / 2) - 0.5 * std::log(M_PI * ss) -
                  0.5 * std::log(fvar[size_t(t) - 1]) - ((df + 1) / 2) * std::log(1 + e2 / ss);
    ss += e2, df += 1, sumSq += e2;
  }
  EXPECT_NEAR(m.d.logL, expected, 1e-9 * std::fabs(expected));
  EXPECT_NEAR(m.d.variance, sumSq / 30, 1e-9 * m.d.variance);
}

TEST_F(StateSpaceTest, LimitFreezesGainAndVariance) {
  std::vector<double> y = NileSeries();
  RANGEINFO range = Range(1, 20);
  const double sw[1] = {1469.1};
  std::vector<double> gain(21), svhat(21), state(21);
  DPARRAYBLOCK gb{1, 1, gain.data()}, sb{1, 1, svhat.data()}, xb{1, 1, state.data()};
  TrendModel m(1, sw, 15099, y.data());
  m.d.limit = 5;
  m.d.GAIN = {DPVectorOfArrays, &gb};
  m.d.SVHAT = {DPVectorOfArrays, &sb};
  m.d.states = {DPVectorOfArrays, &xb};
  m.d.KalmanFilter(&range);
  ASSERT_EQ(m.d.status, 0);
  EXPECT_NE(svhat[3], svhat[4]);
  for (int t = 6; t <= 20; ++t) {
    EXPECT_EQ(gain[size_t(t) - 1], gain[5 - 1]) << t;
    EXPECT_EQ(svhat[size_t(t) - 1], svhat[5 - 1]) << t;
    // The state keeps updating with the frozen gain.
    EXPECT_NEAR(state[size_t(t) - 1], state[size_t(t) - 2] + gain[4] * (y[size_t(t)] - state[size_t(t) - 2]), 1e-9);
  }
}

// The automatic freeze waits for the variance's fixed point, so that every output is the
// same bit for bit as without it, for a level alone and a level with a slope.
TEST_F(StateSpaceTest, AutomaticFreezeChangesNoBit) {
  std::vector<double> nile = NileSeries();
  std::vector<double> y(401, missing);
  for (int t = 1; t <= 400; ++t) y[size_t(t)] = nile[size_t((t - 1) % 100 + 1)];
  RANGEINFO range = Range(1, 400);
  const double sw[3] = {1469.1, 2.0, 30.0};
  const double sx0[3] = {1.0e5, 10.0, 1.0e3};
  for (long n : {1L, 2L}) {
    SCOPED_TRACE(n);
    struct Run {
      std::vector<double> vhat = std::vector<double>(401), svhat = std::vector<double>(401);
      std::vector<double> state = std::vector<double>(802);
      double logL = 0;
      long limitEntry = 0;
    } runs[2];
    for (int automatic = 0; automatic < 2; ++automatic) {
      Run& r = runs[automatic];
      TrendModel m(n, sw, 15099, y.data());
      m.d.presampleMode = 2;
      m.d.SX0 = SingleArray(const_cast<double*>(sx0));
      m.d.autoLimit = automatic == 1;
      DPARRAYBLOCK vb{1, 1, r.vhat.data()}, sb{1, 1, r.svhat.data()}, xb{1, n, r.state.data()};
      m.d.VHAT = {DPVectorOfArrays, &vb};
      m.d.SVHAT = {DPVectorOfArrays, &sb};
      m.d.states = {DPVectorOfArrays, &xb};
      m.d.KalmanFilter(&range);
      ASSERT_EQ(m.d.status, 0);
      r.logL = m.d.logL;
      r.limitEntry = m.d.limitEntry;
    }
    EXPECT_LT(runs[1].limitEntry, 200);  // it froze, and early
    EXPECT_EQ(runs[0].limitEntry, 401);
    EXPECT_EQ(std::memcmp(&runs[0].logL, &runs[1].logL, sizeof(double)), 0);
    EXPECT_EQ(runs[0].vhat, runs[1].vhat);
    EXPECT_EQ(runs[0].svhat, runs[1].svhat);
    EXPECT_EQ(runs[0].state, runs[1].state);
  }
}

TEST_F(StateSpaceTest, MissingObservationOnlyPredicts) {
  std::vector<double> y = NileSeries();
  y[50] = missing;
  RANGEINFO range = Range(1, 100);
  const double sw[1] = {1469.1};
  std::vector<double> vhat(100, -7), gain(100, -7), yhat(100, -7), state(100);
  DPARRAYBLOCK vb{1, 1, vhat.data()}, gb{1, 1, gain.data()}, yb{1, 1, yhat.data()}, xb{1, 1, state.data()};
  TrendModel m(1, sw, 15099, y.data());
  m.d.VHAT = {DPVectorOfArrays, &vb};
  m.d.GAIN = {DPVectorOfArrays, &gb};
  m.d.YHAT = {DPVectorOfArrays, &yb};
  m.d.states = {DPVectorOfArrays, &xb};
  m.d.KalmanFilter(&range);
  ASSERT_EQ(m.d.status, 0);
  EXPECT_EQ(m.d.nUsed, 99);
  EXPECT_EQ(m.d.sumRank, 98);
  EXPECT_EQ(vhat[49], -7);  // neither innovation nor gain written
  EXPECT_EQ(gain[49], -7);
  EXPECT_EQ(yhat[49], state[48]);  // the prediction is still written
  EXPECT_EQ(state[49], state[48]);
}

TEST_F(StateSpaceTest, FreeStatesAndFailures) {
  std::vector<double> y = NileSeries();
  RANGEINFO range = Range(1, 100);
  const double sw[1] = {1469.1};
  TrendModel m(1, sw, 15099, y.data());
  m.d.KalmanFilter(&range);
  const double base = m.d.logL, lastP = m.d.P[0];
  m.d.nFree = 1;
  m.d.KalmanFilter(&range);
  EXPECT_NEAR(m.d.logL, base - 0.5 * std::log(lastP) - kHalfLog2Pi, 1e-9);

  struct Case {
    const char* what;
    double sv, sw;
    long first, last;
    long status;
  } cases[] = {
      {"singular innovation variance from the first period", 0, 0, 1, 10, 2},
      {"empty range", 15099, 1469.1, 5, 4, 1},
      {"no period at or after firstEntry", 15099, 1469.1, 1, 10, 1},
  };
  for (const Case& c : cases) {
    const double swc[1] = {c.sw};
    TrendModel f(1, swc, c.sv, y.data());
    f.d.presampleMode = 2;  // x0 = 0, P0 = 0: the first innovation variance is SV
    if (c.status == 1 && c.first == 1) f.d.firstEntry = 11;
    RANGEINFO r = Range(c.first, c.last);
    f.d.KalmanFilter(&r);
    EXPECT_EQ(f.d.status, c.status) << c.what;
    EXPECT_TRUE(IsMissing(f.d.logL)) << c.what;
  }
}

// A transition the presample solver cannot decompose fails the run before any period.
TEST_F(StateSpaceTest, FailedPresampleDecompositionGivesStatusTwo) {
  std::vector<double> y = NileSeries();
  RANGEINFO range = Range(1, 10);
  const double sw[1] = {1469.1};
  TrendModel m(1, sw, 15099, y.data());
  double a[1] = {std::nan("")};
  m.d.A = SingleArray(a);
  m.d.presampleMode = 1;
  m.d.KalmanFilter(&range);
  EXPECT_EQ(m.d.status, 2);
  EXPECT_TRUE(IsMissing(m.d.logL));
}

// Several observables a period: two independent local levels observed together add up
// their likelihoods, diffuse start included (F-infinity of full rank); one level observed
// twice with SV = diag(2s, 2s) is the average series plus an independent difference.
TEST_F(StateSpaceTest, SeveralObservablesPerPeriod) {
  std::vector<double> y = NileSeries();
  std::vector<double> other(101, missing), pair(2 * 101), same(2 * 101);
  for (int t = 1; t <= 100; ++t) {
    other[size_t(t)] = 0.5 * y[size_t(101 - t)] + 100;
    pair[size_t(2 * t)] = y[size_t(t)], pair[size_t(2 * t) + 1] = other[size_t(t)];
    same[size_t(2 * t)] = same[size_t(2 * t) + 1] = y[size_t(t)];
  }
  RANGEINFO range = Range(1, 100);
  const double sw1[1] = {1469.1}, sw2[1] = {300};
  TrendModel first(1, sw1, 15099, y.data()), second(1, sw2, 4000, other.data());
  first.d.KalmanFilter(&range);
  second.d.KalmanFilter(&range);

  DPARRAYBLOCK pb{0, 2, pair.data()}, sb{0, 2, same.data()};
  double identity[4] = {1, 0, 0, 1}, sv[3] = {15099, 0, 4000}, sw[3] = {1469.1, 0, 300};
  DYNAMICInfo d;
  d.Setup(2, 0, 2, 2);
  d.C = SingleArray(identity);
  d.SV = SingleArray(sv);
  d.SW = SingleArray(sw);
  d.Y = {DPVectorOfArrays, &pb};
  d.presampleMode = 4;
  d.firstEntry = 1;
  d.KalmanFilter(&range);
  ASSERT_EQ(d.status, 0);
  EXPECT_EQ(d.sumRank, 2 * 99);
  EXPECT_NEAR(d.logL, first.d.logL + second.d.logL, 1e-8);

  double ones[2] = {1, 1}, sv2[3] = {2 * 15099, 0, 2 * 15099}, x0[1] = {0}, sx0[1] = {1e7};
  DYNAMICInfo twice;
  twice.Setup(1, 0, 2, 1);
  twice.C = SingleArray(ones);
  twice.SV = SingleArray(sv2);
  twice.SW = SingleArray(sw1);
  twice.Y = {DPVectorOfArrays, &sb};
  twice.X0 = SingleArray(x0);
  twice.SX0 = SingleArray(sx0);
  twice.presampleMode = 2;
  twice.firstEntry = 1;
  twice.KalmanFilter(&range);
  TrendModel single(1, sw1, 15099, y.data());
  single.d.presampleMode = 2;
  single.d.X0 = SingleArray(x0);
  single.d.SX0 = SingleArray(sx0);
  single.d.KalmanFilter(&range);
  ASSERT_EQ(twice.status, 0);
  EXPECT_NEAR(twice.logL, single.d.logL - 100 * 0.5 * std::log(2 * M_PI * 4 * 15099.0), 1e-7);

  // From a diffuse start only one combination of the pair is diffuse-informative in the
  // first period: the average is absorbed, the difference filtered as a regular
  // observation; the likelihood is still that of the average series plus the differences,
  // and the smoothed level that of the average.
  twice.presampleMode = 4;
  std::vector<double> level(100), ref(100);
  DPARRAYBLOCK lb{1, 1, level.data()}, rb{1, 1, ref.data()};
  twice.states = {DPVectorOfArrays, &lb};
  twice.KalmanSmoother(&range);
  ASSERT_EQ(twice.status, 0);
  EXPECT_NEAR(twice.logL, kNileLevelLogL - 100 * 0.5 * std::log(2 * M_PI * 4 * 15099.0), 1e-7);
  EXPECT_EQ(twice.sumRank, 2 * 100 - 1);
  TrendModel average(1, sw1, 15099, y.data());
  average.d.states = {DPVectorOfArrays, &rb};
  average.d.KalmanSmoother(&range);
  for (int t = 0; t < 100; ++t) EXPECT_NEAR(level[size_t(t)], ref[size_t(t)], 1e-8) << t;

  // Unequal measurement variances s1, s2: the informative combination is then correlated
  // with the other in its errors; the pair is the precision-weighted series (variance
  // s1 s2 / (s1 + s2)) plus the difference (variance s1 + s2).
  double sv3[3] = {10000, 0, 30000};
  twice.SV = SingleArray(sv3);
  twice.KalmanSmoother(&range);
  TrendModel weighted(1, sw1, 7500, y.data());
  weighted.d.states = {DPVectorOfArrays, &rb};
  weighted.d.KalmanSmoother(&range);
  ASSERT_EQ(twice.status, 0);
  EXPECT_NEAR(twice.logL, weighted.d.logL - 100 * 0.5 * std::log(2 * M_PI * 40000.0), 1e-7);
  for (int t = 0; t < 100; ++t) EXPECT_NEAR(level[size_t(t)], ref[size_t(t)], 1e-8) << t;
}

}  // namespace

}  // namespace zota
