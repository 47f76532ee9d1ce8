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
