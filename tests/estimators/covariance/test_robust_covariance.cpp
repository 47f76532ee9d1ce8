// Lag windows, long-run moment covariances and least-squares sandwiches against R's sandwich
// package (raw sums, no degrees-of-freedom factor; values from reference_data.R).
#include <gtest/gtest.h>

#include <cstring>

#include "estimators/covariance/moment_covariance.h"
#include "estimators/covariance/robust_covariance.h"
#include "tests/estimators/estimator_fixtures.h"

using namespace zota;
using namespace zota::testing;

namespace {

// Parzen and quadratic-spectral weights are taken at l / (width + 1). Parzen with width 3 at lag 1
// gives x = 1/4 and 1 - 6/16 + 6/64 = 0.71875, and at lag 2, past the switch at x = 1/2, it gives
// 2 (1/2)^3 = 0.25. The damped window raises the Bartlett weight to the power damp: (3/4)^2 =
// 0.5625.
TEST(LagWindows, WeightsByWindow) {
  TempScope scope;
  struct Case {
    int window;
    long n;
    double width, damp;
    std::vector<double> want;  // lags 0 .. n
  } cases[] = {
      {kWindowBartlett, 4, 4, 0, {1, .8, .6, .4, .2}},
      {kWindowNeweyWest, 4, 4, 0, {1, .8, .6, .4, .2}},
      {kWindowParzen, 3, 3, 0, {1, .71875, .25, .03125}},
      {kWindowQuadraticSpectral, 3, 3, 0, {1, 0.913945578244, 0.686930730064, 0.397910399103}},
      {kWindowDamped, 2, 3, 2, {1, 0.5625, 0.25}},
      {kWindowFlat, 2, 2, 0, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    // The vector is centred: lag l sits at element n + l, so it spans 2n + 1 elements from lag -n
    // to lag n.
    const double* w = MCOVINFO::WeightVector(c.n, c.width, c.window, c.damp);
    for (long l = 0; l <= c.n; ++l) {
      EXPECT_NEAR(w[c.n + l], c.want[size_t(l)], 1e-10) << "window " << c.window << " lag " << l;
      EXPECT_EQ(w[c.n - l], w[c.n + l]);
    }
  }
}

// A least-squares fit with its sandwich kernel ready: regressors as the instruments.
struct Sandwich {
  TempScope scope;
  // Members initialise in declaration order, and ls is fitted from x and range, so both must stay
  // above it.
  Columns x;
  RANGEINFO range;
  LeastSquares ls;
  MCOVINFO mcov;
  GMMINFO gmm;
  // Element 0 of y is padding, hence the range 1 .. size - 1. The fit copies what it needs from y,
  // so a temporary will do, but the regressor arrays are held by pointer and must outlive the
  // struct.
  Sandwich(Columns cols, const std::vector<double>& y)
      : x(cols), range(Range(1, long(y.size()) - 1)), ls(x, y, range) {
    gmm.SetupBlocks(x.x.count, x.x.count);
    for (long i = 0; i < x.x.count; ++i) gmm.instrumentSeries[i] = x.data[size_t(i)];
    // The packed inverse of X'X is the bread on both sides of the sandwich. gmm also points at
    // this object's own mcov, so a copied Sandwich would still refer to the original's settings.
    gmm.RobustSetup(ls.xxInverse.data());
    gmm.mcov = &mcov;
  }
  // The weights are centred on the lag count, so lags and weights have to change together. The fit
  // is untouched, which lets one Sandwich be tried with several windows.
  void Window(int window, long lags, double width) {
    mcov.window = window, mcov.lags = lags, mcov.width = width;
    mcov.weights = MCOVINFO::WeightVector(lags, width, window, 0);
  }
  std::vector<double> StandardErrors() {
    std::vector<double> v(ls.xxInverse.size());
    ComputeLSRobustCovariance(v.data(), ls.residuals.data(), nullptr, range, &gmm);
    // Qualified because the member of the same name hides the free function.
    return zota::testing::StandardErrors(v.data(), x.x.count);
  }
};

// No window is set, so the kernel runs on the defaults of mcov, with no lag terms.
TEST(RobustCovariance, HeteroscedasticityConsistentOnStackloss) {
  std::vector<double> air = Series(kStackAir), water = Series(kStackWater), acid = Series(kStackAcid);
  Sandwich s(Columns{nullptr, air.data(), water.data(), acid.data()}, Series(kStackLoss));
  ExpectRelative(s.StandardErrors(), {6.41164946484, 0.158944260529, 0.446527688635, 0.0864294755696}, 1e-9);
}

TEST(RobustCovariance, KernelHACOnFreeny) {
  std::vector<double> lag = Series(kFreenyLag), price = Series(kFreenyPrice), income = Series(kFreenyIncome),
                      market = Series(kFreenyMarket);
  Sandwich s(Columns{nullptr, lag.data(), price.data(), income.data(), market.data()}, Series(kFreenyY));
  // The design is ill-conditioned (condition near 1e8): the bread from the normal equations
  // keeps about nine digits.
  s.Window(kWindowBartlett, 4, 4);
  ExpectRelative(s.StandardErrors(), {6.46927892452, 0.102471207174, 0.22250284625, 0.129413173495, 0.471227764282}, 1e-8);
  s.Window(kWindowParzen, 3, 3);
  ExpectRelative(s.StandardErrors(), {5.71259898686, 0.112978681548, 0.201133157966, 0.130895920121, 0.433082195047}, 1e-8);
  // The quadratic-spectral weights do not cut off at the width, so every lag the sample allows, N
  // - 1, is included while the width stays 3.
  s.Window(kWindowQuadraticSpectral, long(s.range.Count()) - 1, 3);
  ExpectRelative(s.StandardErrors(), {6.37874841054, 0.0869434785325, 0.227404060162, 0.13136526653, 0.446244241178}, 1e-8);
}

TEST(RobustCovariance, ClusteredByFirmOnGrunfeld) {
  std::vector<double> value = Series(kGrunValue), capital = Series(kGrunCapital), firm = Series(kGrunFirm);
  Sandwich s(Columns{nullptr, value.data(), capital.data()}, Series(kGrunInv));
  s.mcov.window = kWindowCluster, s.mcov.flags = kMCovClusters;
  s.mcov.groups = DataGroup(firm.data(), s.range);
  s.mcov.groupTest.values = firm.data();
  EXPECT_EQ(s.mcov.groups->count, 10);
  ExpectRelative(s.StandardErrors(), {19.2794308819, 0.0150027280828, 0.0802007980546}, 1e-9);
}

// The general kernel over moments of two instruments on a small sample.
struct SmallMoments {
  TempScope scope;
  // Element 0 of both series is padding; the ranges used here start at 1.
  std::vector<double> z = {0, 1.5, -2, 0.5, 3, -1, 2.5}, u = {0, 0.3, -1.2, 2, 0.7, -0.4, 1.1};
  Columns x{nullptr, z.data()};
  MCOVINFO mcov;
  GMMINFO gmm;
  SmallMoments() {
    gmm.SetupBlocks(2, 2);
    // Only the second instrument gets a series. The first is left unset and acts as the constant,
    // so its moment is u itself.
    gmm.instrumentSeries[1] = z.data();
    gmm.mcov = &mcov;
    mcov.window = kWindowFlat, mcov.lags = 2;
    mcov.weights = MCOVINFO::WeightVector(2, 2, kWindowFlat, 0);
  }
  // Three elements hold the packed lower triangle of the 2 x 2 matrix: (0,0), (1,0), (1,1).
  std::vector<double> Zudep(const RANGEINFO& range, const double* residuals) {
    std::vector<double> s(3);
    MCovZudep(s.data(), const_cast<double*>(residuals), &gmm, 0, range);
    return s;
  }
};

TEST(MomentCovariance, NoLagPairCrossesIndividualsOnAPanel) {
  SmallMoments m;
  // Two individuals of three periods: the panel sum is the sum over each individual alone.
  m.mcov.panelPeriods = 3;
  std::vector<double> panel = m.Zudep(Range(1, 6), m.u.data());
  m.mcov.panelPeriods = 0;
  std::vector<double> first = m.Zudep(Range(1, 3), m.u.data()), second = m.Zudep(Range(4, 6), m.u.data());
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(panel[i], first[i] + second[i], 1e-12) << i;
  std::vector<double> whole = m.Zudep(Range(1, 6), m.u.data());
  // The pairs across the boundary are (4,3), (4,2) and (5,3). For the constant they add 2 (0.7 * 2
  // - 0.7 * 1.2 - 0.4 * 2) = -0.48, far above the threshold.
  EXPECT_GT(std::fabs(whole[0] - panel[0]), 1e-6);  // the lags across were really dropped

  // The independent-residuals kernel drops the same pairs.
  std::vector<double> s(3);
  m.mcov.panelPeriods = 3;
  EXPECT_EQ(MCovNoZudep(s.data(), m.u.data(), &m.gmm, 0, Range(1, 6)), 6);
}

TEST(MomentCovariance, AnEntryMapIsWalkedByEntries) {
  // Entries 1..4 read data indices 5, 3, 6, 2 (a sample picked out of a longer series): the
  // result equals the same data laid out in entry order, and the lag loop stays in the range.
  SmallMoments m;
  std::vector<double> laidOutZ = {0, m.z[5], m.z[3], m.z[6], m.z[2]};
  std::vector<double> laidOutU = {0, m.u[5], m.u[3], m.u[6], m.u[2]};
  std::vector<int64_t> map = {0, 5, 3, 6, 2};
  std::vector<long> remap(map.begin(), map.end());
  RANGEINFO mapped = Range(1, 4);
  mapped.map = map.data();
  // The instruments have their own map, separate from the range's and of type long. Both must
  // describe the same order, or residuals and instruments of different entries would be
  // multiplied.
  m.gmm.instruments.remapFunc = StdRemapFunc;
  m.gmm.instruments.remapData = remap.data();
  std::vector<double> viaMap = m.Zudep(mapped, m.u.data());
  // The laid-out arrays are already in entry order, so the instrument map has to go before the
  // direct run.
  m.gmm.instruments.remapFunc = nullptr;
  m.gmm.instrumentSeries[1] = laidOutZ.data();
  std::vector<double> direct = m.Zudep(Range(1, 4), laidOutU.data());
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(viaMap[i], direct[i], 1e-12) << i;
}

TEST(MomentCovariance, AveragingDividesOnceOrTwice) {
  SmallMoments m;
  m.mcov.lags = 0, m.mcov.weights = nullptr;
  std::vector<double> raw(3), averaged(3), rawNo(3), averagedNo(3);
  const RANGEINFO range = Range(1, 6);
  EXPECT_EQ(MCovZudep(raw.data(), m.u.data(), &m.gmm, 0, range), 6);
  MCovZudep(averaged.data(), m.u.data(), &m.gmm, kCMomAverage, range);
  // This kernel already holds one division by N, in the residual variance, so averaging makes it
  // the second. Here uu = 7.39 and zz = 22.75, giving 28.0204 before averaging.
  MCovNoZudep(rawNo.data(), m.u.data(), &m.gmm, 0, range);
  MCovNoZudep(averagedNo.data(), m.u.data(), &m.gmm, kCMomAverage, range);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(averaged[i], raw[i] / 6, 1e-12);
    EXPECT_NEAR(averagedNo[i], rawNo[i] / 6, 1e-12);
  }
  // Independence: (sum u^2 / N) (sum z z') at lag 0.
  double uu = 0, zz = 0;
  for (int t = 1; t <= 6; ++t) uu += m.u[size_t(t)] * m.u[size_t(t)], zz += m.z[size_t(t)] * m.z[size_t(t)];
  EXPECT_NEAR(rawNo[2], uu * zz / 6, 1e-12);
}

TEST(MomentCovariance, AnAsymmetricUserWindowGivesAFullMatrix) {
  SmallMoments m;
  // Lag -1 weighted 0, lag +1 weighted 1: S = sum g_t g_t' + sum g_t g_{t-1}'.
  double user[3] = {0, 1, 1};
  // With symmetric off the result is no longer packed: s needs all four elements, row by row, with
  // the current moment on the row and the lagged one on the column.
  m.mcov.window = kWindowUser, m.mcov.lags = 1, m.mcov.weights = user, m.mcov.symmetric = FALSE;
  std::vector<double> s(4);
  MCovZudep(s.data(), m.u.data(), &m.gmm, 0, Range(1, 6));
  double want[4] = {0, 0, 0, 0};
  auto g = [&](int t, int i) { return m.u[size_t(t)] * (i == 0 ? 1.0 : m.z[size_t(t)]); };
  // The guard t > 1 keeps the padding at element 0 out of the lag term.
  for (int t = 1; t <= 6; ++t)
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j) want[i * 2 + j] += g(t, i) * g(t, j) + (t > 1 ? g(t, i) * g(t - 1, j) : 0);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(s[size_t(i)], want[i], 1e-12) << i;

  // The sandwich takes its symmetric part, packed.
  double bread[3] = {1, 0, 1};
  // A packed identity as bread makes the sandwich return the kernel itself, so v can be compared
  // with want directly.
  m.gmm.RobustSetup(bread);
  double v[3];
  ComputeLSRobustCovariance(v, m.u.data(), nullptr, Range(1, 6), &m.gmm);
  EXPECT_NEAR(v[0], want[0], 1e-12);
  EXPECT_NEAR(v[1], (want[1] + want[2]) / 2, 1e-12);
  EXPECT_NEAR(v[2], want[3], 1e-12);
}

}  // namespace
