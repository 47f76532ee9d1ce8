// The smoother on the Nile flows (references: reference_state_space.R and .py), its diffuse
// branch, missing entries and its outputs.
#include <cmath>
#include <vector>

#include "estimators/state_space/state_space_support.h"

namespace zota {

namespace {

struct Smoothed {
  std::vector<double> states, vars;
  DPARRAYBLOCK sb, vb;
  Smoothed(long n, long count) : states(size_t(n * count)), vars(size_t(n * (n + 1) / 2 * count)) {
    sb = {1, n, states.data()};
    vb = {1, n * (n + 1) / 2, vars.data()};
  }
};

TEST_F(StateSpaceTest, NileSmoothedLevels) {
  std::vector<double> y = NileSeries();
  RANGEINFO range = Range(1, 100);
  const double sw[1] = {1469.1};
  TrendModel m(1, sw, 15099, y.data());
  Smoothed out(1, 100);
  m.d.states = {DPVectorOfArrays, &out.sb};
  m.d.stateVars = {DPVectorOfArrays, &out.vb};
  m.d.KalmanSmoother(&range);
  EXPECT_NEAR(m.d.logL, -632.545625115674, 1e-8);
  EXPECT_NEAR(out.states[0], 1111.6683191268, 1e-8);
  EXPECT_NEAR(out.states[49], 834.763259103751, 1e-8);
  // The diffuse first period has a finite smoothed variance, below the measurement variance.
  EXPECT_GT(out.vars[0], 0);
  EXPECT_LT(out.vars[0], 15099);
  // The last smoothed state is the filtered one.
  TrendModel f(1, sw, 15099, y.data());
  f.d.KalmanFilter(&range);
  EXPECT_NEAR(out.states[99], f.d.x[0], 1e-9);
  EXPECT_NEAR(out.vars[99], f.d.P[0], 1e-9);

  // States alone give the same states (no N recursion runs).
  TrendModel bare(1, sw, 15099, y.data());
  Smoothed only(1, 100);
  bare.d.states = {DPVectorOfArrays, &only.sb};
  bare.d.KalmanSmoother(&range);
  for (int t = 0; t < 100; ++t) EXPECT_EQ(only.states[size_t(t)], out.states[size_t(t)]) << t;

  const double trend[3] = {1400, 0, 5};
  TrendModel llt(2, trend, 15000, y.data());
  Smoothed two(2, 100);
  llt.d.states = {DPVectorOfArrays, &two.sb};
  llt.d.stateVars = {DPVectorOfArrays, &two.vb};
  llt.d.KalmanSmoother(&range);
  EXPECT_NEAR(two.states[2 * 99], 787.528125074456, 1e-8);
  EXPECT_NEAR(two.states[0], 1125.0088063283306, 1e-7);
  // Both diffuse periods have finite positive definite smoothed variances.
  for (int t = 0; t < 2; ++t) {
    const double* v = &two.vars[size_t(3 * t)];
    EXPECT_GT(v[0], 0);
    EXPECT_GT(v[0] * v[2] - v[1] * v[1], 0);
    EXPECT_TRUE(std::isfinite(v[0] + v[1] + v[2]));
  }
}

// An entry with no observation: r is carried back through the transition alone, the
// measurement error's smoothed value is 0 and its variance is SV; the shocks and measurement
// errors add up to the data.
TEST_F(StateSpaceTest, SmootherAcrossAMissingEntry) {
  std::vector<double> y = NileSeries();
  y[40] = missing;
  RANGEINFO range = Range(1, 100);
  const double sw[1] = {1469.1};
  TrendModel m(1, sw, 15099, y.data());
  Smoothed out(1, 100);
  std::vector<double> vhat(100), svhat(100), what(100), swhat(100);
  DPARRAYBLOCK vb{1, 1, vhat.data()}, svb{1, 1, svhat.data()}, wb{1, 1, what.data()}, swb{1, 1, swhat.data()};
  m.d.states = {DPVectorOfArrays, &out.sb};
  m.d.VHAT = {DPVectorOfArrays, &vb};
  m.d.SVHAT = {DPVectorOfArrays, &svb};
  m.d.WHAT = {DPVectorOfArrays, &wb};
  m.d.SWHAT = {DPVectorOfArrays, &swb};
  m.d.KalmanSmoother(&range);
  EXPECT_EQ(vhat[39], 0);
  EXPECT_EQ(svhat[39], 15099);
  for (int t = 2; t <= 100; ++t) {
    const size_t i = size_t(t) - 1;
    if (t != 40) {
      EXPECT_NEAR(out.states[i] + vhat[i], y[size_t(t)], 1e-8) << t;  // y = level + v
    }
    EXPECT_NEAR(out.states[i] - out.states[i - 1], what[i], 1e-8) << t;       // level(t) - level(t-1) = w
    EXPECT_GT(swhat[i], 0);
    EXPECT_LT(swhat[i], 1469.1);
  }
}

}  // namespace

}  // namespace zota

namespace zota {

namespace {

void KeepVariance(long t, double*, double* V, long, void* data) {
  static_cast<std::vector<double>*>(data)->at(size_t(t)) = V[0];
}

// A diffuse phase longer than the first periods' diffuse stores: 150 missing values ahead
// of the Nile flows; the level is still diffuse when they start, so the smoothed levels are
// those of the flows alone, and the variances handed to postSmoothFunc are the stateVars.
TEST_F(StateSpaceTest, LongDiffusePhaseAndVarianceCallback) {
  std::vector<double> nile = NileSeries();
  std::vector<double> y(251, missing);
  for (int t = 1; t <= 100; ++t) y[size_t(150 + t)] = nile[size_t(t)];
  const double sw[1] = {1469.1};
  RANGEINFO range = Range(1, 250);
  TrendModel m(1, sw, 15099, y.data());
  Smoothed out(1, 250);
  std::vector<double> scratch(1), called(251, -1);
  m.d.states = {DPVectorOfArrays, &out.sb};
  m.d.stateVars.data = scratch.data();  // no getter: the variance goes to the callback only
  m.d.postSmoothFunc = {KeepVariance, &called};
  m.d.KalmanSmoother(&range);
  EXPECT_NEAR(m.d.logL, -632.545625115674, 1e-8);
  EXPECT_NEAR(out.states[150], 1111.6683191268, 1e-8);
  EXPECT_NEAR(out.states[0], 1111.6683191268, 1e-8);
  RANGEINFO nileRange = Range(1, 100);
  TrendModel plain(1, sw, 15099, nile.data());
  Smoothed ref(1, 100);
  plain.d.states = {DPVectorOfArrays, &ref.sb};
  plain.d.stateVars = {DPVectorOfArrays, &ref.vb};
  plain.d.KalmanSmoother(&nileRange);
  for (int t = 1; t <= 100; ++t) {
    EXPECT_NEAR(out.states[size_t(149 + t)], ref.states[size_t(t) - 1], 1e-8) << t;
    EXPECT_NEAR(called[size_t(150 + t)], ref.vars[size_t(t) - 1], 1e-6) << t;
  }
}

// More shocks than states: the filtered shock means SW F' C F^-1 v use shock-sized work.
TEST_F(StateSpaceTest, ShockMeansWithMoreShocksThanStates) {
  std::vector<double> y = NileSeries();
  double f[2] = {1, 1}, sw[3] = {1000, 0, 469.1}, c[1] = {1}, sv[1] = {15099}, x0[1] = {1100}, sx0[1] = {5000};
  std::vector<double> what(2 * 10), vhat(10), svhat(10);
  DPARRAYBLOCK wb{1, 2, what.data()}, vb{1, 1, vhat.data()}, sb{1, 1, svhat.data()};
  DYNAMICInfo d;
  d.Setup(1, 0, 1, 2);
  d.F = SingleArray(f);
  d.SW = SingleArray(sw);
  d.C = SingleArray(c);
  d.SV = SingleArray(sv);
  d.X0 = SingleArray(x0);
  d.SX0 = SingleArray(sx0);
  d.Y = {DPVectorOfScalars, y.data()};
  d.WHAT = {DPVectorOfArrays, &wb};
  d.VHAT = {DPVectorOfArrays, &vb};
  d.SVHAT = {DPVectorOfArrays, &sb};
  d.presampleMode = 2;
  d.firstEntry = 1;
  RANGEINFO range = Range(1, 10);
  d.KalmanFilter(&range);
  ASSERT_EQ(d.status, 0);
  for (int t = 0; t < 10; ++t) {
    EXPECT_NEAR(what[size_t(2 * t)], 1000 * vhat[size_t(t)] / svhat[size_t(t)], 1e-9) << t;
    EXPECT_NEAR(what[size_t(2 * t) + 1], 469.1 * vhat[size_t(t)] / svhat[size_t(t)], 1e-9) << t;
  }
}

}  // namespace

}  // namespace zota
