// Simulation from the shared random stream and the linear-quadratic control solver.
#include <cmath>
#include <vector>

#include "estimators/state_space/state_space_support.h"
#include "numerics/random/stream.h"

namespace zota {

namespace {

std::vector<double> Simulate(TrendModel& m, RANGEINFO* range, bool withYhat, double* logL) {
  std::vector<double> states(100), yhat(100);
  DPARRAYBLOCK sb{1, 1, states.data()}, yb{1, 1, yhat.data()};
  m.d.states = {DPVectorOfArrays, &sb};
  m.d.YHAT = withYhat ? DPACCESS{DPVectorOfArrays, &yb} : DPACCESS{};
  m.d.pass = 3;
  *logL = m.d.KalmanSimulator(range);
  return states;
}

TEST_F(StateSpaceTest, SimulationFollowsTheSeed) {
  std::vector<double> y = NileSeries();
  RANGEINFO range = Range(1, 100);
  const double sw[1] = {1469.1};
  TrendModel m(1, sw, 15099, y.data());
  m.d.presampleMode = 2;  // start at 0 with no presample draw (P = 0)
  double l1, l2, l3;
  RandomSeed(271828);
  const std::vector<double> first = Simulate(m, &range, false, &l1);
  RandomSeed(271828);
  const std::vector<double> again = Simulate(m, &range, false, &l2);
  EXPECT_EQ(first, again);
  EXPECT_EQ(l1, l2);
  // Wanting YHAT draws the measurement errors too, which moves every later state draw.
  RandomSeed(271828);
  const std::vector<double> withY = Simulate(m, &range, true, &l3);
  EXPECT_EQ(withY[0], first[0]);
  EXPECT_NE(withY[1], first[1]);
  // The log density of the standardised state shocks only.
  double direct = 0;
  for (int t = 0; t < 100; ++t) {
    const double w = first[size_t(t)] - (t > 0 ? first[size_t(t) - 1] : 0.0);
    direct += -kHalfLog2Pi - 0.5 * w * w / 1469.1;
  }
  EXPECT_NEAR(l1, direct, 1e-8);

  // Without SW the path is deterministic: x = x + Z from a diffuse (undrawn) start.
  double z[1] = {2.5};
  TrendModel d(1, sw, 15099, y.data());
  d.d.SW = DPACCESS{};
  d.d.Z = SingleArray(z);
  double l0;
  const std::vector<double> path = Simulate(d, &range, false, &l0);
  EXPECT_EQ(l0, 0);
  for (int t = 0; t < 100; ++t) EXPECT_DOUBLE_EQ(path[size_t(t)], 2.5 * (t + 1));
}

// Draws of the level given the Nile data average to the smoothed level.
TEST_F(StateSpaceTest, ConditionalDrawsAverageToTheSmoothedState) {
  std::vector<double> y = NileSeries();
  y[30] = missing;
  RANGEINFO range = Range(1, 100);
  const double sw[1] = {1469.1};
  TrendModel m(1, sw, 15099, y.data());
  std::vector<double> smoothed(100), vars(100), draw(100), vdraw(100), sum(100, 0.0);
  DPARRAYBLOCK sb{1, 1, smoothed.data()}, vb{1, 1, vars.data()}, db{1, 1, draw.data()}, vdb{1, 1, vdraw.data()};
  m.d.states = {DPVectorOfArrays, &sb};
  m.d.stateVars = {DPVectorOfArrays, &vb};
  m.d.KalmanSmoother(&range);
  m.d.stateVars = DPACCESS{};
  RandomSeed(4242);
  constexpr int kDraws = 2000;
  for (int k = 0; k < kDraws; ++k) {
    TempScope each;
    m.d.states = {DPVectorOfArrays, &db};
    m.d.VHAT = {DPVectorOfArrays, &vdb};
    m.d.KalmanConditionalSimulator(&range);
    for (int t = 0; t < 100; ++t) sum[size_t(t)] += draw[size_t(t)];
    EXPECT_TRUE(IsMissing(vdraw[29]));  // the missing observation has no measurement error
  }
  for (int t : {0, 29, 49, 99}) {
    const double mean = sum[size_t(t)] / kDraws;
    EXPECT_NEAR(mean, smoothed[size_t(t)], 4 * std::sqrt(vars[size_t(t)] / kDraws)) << t;
  }
}

TEST_F(StateSpaceTest, ControlSolver) {
  // n = m = 1, A = B = Q = R = 1, one period: M = 2, feedback -1/2, P = 1/2, x(1) = 1/2.
  double one[1] = {1};
  std::vector<double> fb(11), path(11);
  DPARRAYBLOCK fbb{1, 1, fb.data()}, pb{1, 1, path.data()};
  DYNAMICInfo d;
  d.Setup(1, 1, 0, 0);
  d.A = d.B = d.Q = d.R = SingleArray(one);
  d.feedback = {DPVectorOfArrays, &fbb};
  d.states = {DPVectorOfArrays, &pb};
  RANGEINFO range = Range(1, 1);
  d.DPBacksolve(&range, FALSE);
  EXPECT_DOUBLE_EQ(fb[0], -0.5);
  EXPECT_DOUBLE_EQ(d.P[0], 0.5);
  d.DPSolve(one, &range);
  EXPECT_DOUBLE_EQ(path[0], 0.5);
  d.DPSolve(nullptr, &range);  // no initial state: from 0
  EXPECT_EQ(path[0], 0);
  RANGEINFO empty = Range(1, 0);
  d.DPBacksolve(&empty, FALSE);
  EXPECT_EQ(d.P[0], 0);

  // A long horizon reaches the stationary gain: the Riccati fixed point X = 1 + X/(1 + X),
  // X = golden ratio, gain X / (1 + X).
  RANGEINFO longRange = Range(1, 10);
  d.DPBacksolve(&longRange, FALSE);
  const double X = (1 + std::sqrt(5.0)) / 2;
  EXPECT_NEAR(fb[0], -X / (1 + X), 1e-6);

  // Two states, one control: the first-period cost-to-go solves the discrete algebraic
  // Riccati equation X = Q + A'XA - A'XB (R + B'XB)^-1 B'XA.
  double a[4] = {1, 0, 1, 1}, b[2] = {0, 1}, q[3] = {1, 0, 0}, r[1] = {0.5};
  std::vector<double> fb2(2 * 200);
  DPARRAYBLOCK f2{1, 2, fb2.data()};
  DYNAMICInfo c;
  c.Setup(2, 1, 0, 0);
  c.A = SingleArray(a), c.B = SingleArray(b), c.Q = SingleArray(q), c.R = SingleArray(r);
  c.feedback = {DPVectorOfArrays, &f2};
  RANGEINFO horizon = Range(1, 200);
  c.DPBacksolve(&horizon, FALSE);
  // P returned is A'(X - XB(R + B'XB)^-1B'X)A with X = P + Q at the fixed point.
  const double X11 = c.P[0] + 1, X21 = c.P[1], X22 = c.P[2];
  const double XB1 = X21, XB2 = X22, den = 0.5 + X22;
  const double M11 = X11 - XB1 * XB1 / den, M21 = X21 - XB1 * XB2 / den, M22 = X22 - XB2 * XB2 / den;
  // A'MA for A = [[1, 1], [0, 1]].
  EXPECT_NEAR(c.P[0], M11, 1e-9);
  EXPECT_NEAR(c.P[1], M11 + M21, 1e-9);
  EXPECT_NEAR(c.P[2], M11 + 2 * M21 + M22, 1e-9);
}

}  // namespace

}  // namespace zota
