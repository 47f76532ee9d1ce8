// The ARIMA model record on plain arrays: the product term lists and their order, the
// differencing filter, the presample variance of the companion form, and the trial points
// the exact likelihood refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/memory.h"
#include "estimators/arima/arima_model.h"
#include "estimators/arima/outlier_search.h"
#include "estimators/work_arrays.h"

namespace zota {
namespace {

class ArimaModelTest : public ::testing::Test {
 protected:
  TempScope scope_;
  // A model on entries 1..n of y with the given lags, ready for exact ML.
  void Make(BJINFO& bj, std::vector<int64_t> ar, std::vector<int64_t> ma, std::vector<int64_t> sar = {},
            int64_t span = 12, std::vector<int64_t> sma = {}) {
    ar_ = std::move(ar), ma_ = std::move(ma), sar_ = std::move(sar), sma_ = std::move(sma);
    BJSHAPE s;
    s.arLags = ar_.data(), s.p = long(ar_.size());
    s.maLags = ma_.data(), s.q = long(ma_.size());
    s.sarLags = sar_.data(), s.P = long(sar_.size());
    s.smaLags = sma_.data(), s.Q = long(sma_.size());
    s.span = span;
    bj.Layout(s);
    y_.assign(41, 0.0);
    for (int t = 1; t <= 40; ++t) y_[size_t(t)] = (t % 3) - 1.0 + 0.1 * t;
    bj.range.start = 1;
    bj.range.end = 40;
    bj.depData = y_.data();
    bj.Prepare(true, false);
  }
  std::vector<int64_t> ar_, ma_, sar_, sma_;
  std::vector<double> y_;
};

TEST_F(ArimaModelTest, ProductsKeepTheirTermOrderAndRepeatedLags) {
  BJINFO bj;
  Make(bj, {1}, {}, {12});
  bj.coeffs[0] = 0.5;  // phi
  bj.coeffs[1] = 0.3;  // PHI
  bj.FormProducts();
  // (1 - phi L)(1 - PHI L^12) - 1 = [(12, -PHI), (1, -phi), (13, phi PHI)].
  ASSERT_EQ(bj.arProduct.count, 3);
  const int64_t lags[] = {12, 1, 13};
  const double weights[] = {-0.3, -0.5, 0.15};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(bj.arProduct.lags[k], lags[k]);
    EXPECT_DOUBLE_EQ(bj.arProduct.weights[k], weights[k]);
  }
  // AR lags {1, 12} with a seasonal 12: lag 12 appears twice.
  BJINFO twice;
  Make(twice, {1, 12}, {}, {12});
  twice.FormProducts();
  int at12 = 0;
  for (int64_t k = 0; k < twice.arProduct.count; ++k) at12 += twice.arProduct.lags[k] == 12;
  EXPECT_EQ(at12, 2);
  // The differencing filter (1 - L)(1 - L^12): lags 0, 12, 1, 13 with 1, -1, -1, 1.
  FILTERRECORD f;
  BJINFO::DifferenceFilter(1, 1, 12, &f);
  ASSERT_EQ(f.count, 4);
  const int64_t dl[] = {0, 12, 1, 13};
  const double dw[] = {1, -1, -1, 1};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(f.lags[k], dl[k]);
    EXPECT_DOUBLE_EQ(f.weights[k], dw[k]);
  }
  EXPECT_EQ(f.maxLag, 13);
}

TEST_F(ArimaModelTest, PresampleVarianceAndRefusedPoints) {
  BJINFO bj;
  Make(bj, {1}, {});
  double b[] = {0.5};
  ASSERT_TRUE(bj.ARMADLMSetup(b));
  EXPECT_NEAR(bj.presampleVar[0], 4.0 / 3.0, 1e-14);
  // ARMA(1,1): the presample solves P = A P A' + g g'; check the identity directly.
  BJINFO arma;
  Make(arma, {1}, {1});
  double c[] = {0.6, 0.4};
  ASSERT_TRUE(arma.ARMADLMSetup(c));
  ASSERT_EQ(arma.r, 2);
  // Full 2 x 2 P from the packed one; A = [[0, 1], [0, 0.6]], g = (1, phi + theta).
  const double* p = arma.presampleVar;
  const double P[2][2] = {{p[0], p[1]}, {p[1], p[2]}};
  const double A[2][2] = {{0, 1}, {0, 0.6}};
  const double g[2] = {1, 1.0};
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) {
      double apa = 0;
      for (int k = 0; k < 2; ++k)
        for (int l = 0; l < 2; ++l) apa += A[i][k] * P[k][l] * A[j][l];
      EXPECT_NEAR(P[i][j], apa + g[i] * g[j], 1e-12) << i << j;
    }
  // Element (0,0) is the ARMA(1,1) variance (1 + 2 phi theta + theta^2) / (1 - phi^2).
  EXPECT_NEAR(P[0][0], (1 + 2 * 0.6 * 0.4 + 0.16) / (1 - 0.36), 1e-12);
  double resid[41];
  // MA roots: 1.005 is accepted (modulus 0.995), 1.02 is not; AR 1.2 has no stationary
  // presample.
  BJINFO ma;
  Make(ma, {}, {1});
  double m1[] = {1.005};
  EXPECT_TRUE(ma.MLResids(m1, resid, ma.range));
  double m2[] = {1.02};
  EXPECT_FALSE(ma.MLResids(m2, resid, ma.range));
  double a2[] = {1.2};
  EXPECT_FALSE(bj.MLResids(a2, resid, bj.range));
  // Points again and in turn (the setup of the weights last seen is kept): each verdict and
  // presample is the point's own, never the point's before.
  EXPECT_FALSE(ma.MLResids(m2, resid, ma.range));
  EXPECT_TRUE(ma.MLResids(m1, resid, ma.range));
  EXPECT_TRUE(ma.MLResids(m1, resid, ma.range));
  EXPECT_FALSE(ma.MLResids(m2, resid, ma.range));
  ASSERT_TRUE(bj.ARMADLMSetup(b));
  EXPECT_NEAR(bj.presampleVar[0], 4.0 / 3.0, 1e-14);
}

// A product of MA factors is refused exactly when one factor has a root of modulus below
// 0.99: a seasonal factor 1 + c L^12 has its twelve roots at modulus |c|^(-1/12).
// A point asked for again gets the residuals it had, whatever passes came between (another
// point, a derivative's displaced one, a failed one, a later start), and the same as a
// model that never saw another point.
TEST_F(ArimaModelTest, PointAskedAgainKeepsItsResiduals) {
  BJINFO bj, fresh;
  Make(bj, {}, {1}, {}, 12, {12});
  std::vector<double> keep = y_;
  Make(fresh, {}, {1}, {}, 12, {12});
  fresh.depData = keep.data();
  double b[] = {-0.4, -0.5}, other[] = {-0.3, -0.5}, bad[] = {-2.0, -0.5};
  double first[41] = {}, again[41] = {}, alone[41] = {};
  ASSERT_TRUE(fresh.MLResids(b, alone, fresh.range));
  ASSERT_TRUE(bj.MLResids(b, first, bj.range));
  EXPECT_EQ(std::memcmp(first, alone, sizeof first), 0);
  const auto same = [&](const char* after) {
    std::fill(again, again + 41, 0.0);
    ASSERT_TRUE(bj.MLResids(b, again, bj.range)) << after;
    EXPECT_EQ(std::memcmp(again, first, sizeof again), 0) << after;
  };
  ASSERT_TRUE(bj.MLResids(other, again, bj.range));
  same("another point");
  bj.displacedPass = true;
  ASSERT_TRUE(bj.MLResids(other, again, bj.range));
  bj.displacedPass = false;
  same("a displaced point");
  EXPECT_FALSE(bj.MLResids(bad, again, bj.range));
  same("a refused point");
  RANGEINFO shorter = bj.range;
  shorter.start = 5;
  double part[41] = {}, partAlone[41] = {};
  ASSERT_TRUE(bj.MLResids(b, part, shorter));
  BJINFO later;
  std::vector<double> data = y_;
  Make(later, {}, {1}, {}, 12, {12});
  later.depData = data.data();
  ASSERT_TRUE(later.MLResids(b, partAlone, shorter));
  EXPECT_EQ(std::memcmp(part, partAlone, sizeof part), 0);
  same("a later start");
}

// Points taken four at a time give each point's residuals bit for bit as the point alone,
// over a short range and a long one whose lanes freeze at different periods; a refused point
// and unused lanes are left alone.
TEST(ArimaExactFilter, LanesGiveEachPointItsOwnResiduals) {
  for (const long n : {131L, 6000L}) {
    TempScope scope;
    std::vector<double> y(size_t(n + 1));
    uint64_t state = 20261230;
    for (long t = 1; t <= n; ++t) {
      state ^= state << 13, state ^= state >> 7, state ^= state << 17;
      y[size_t(t)] = double(state >> 11) * 0x1.0p-53 - 0.5 + 0.01 * double(t % 12);
    }
    const std::vector<int64_t> ma = {1}, sma = {12};
    BJSHAPE s;
    s.maLags = ma.data(), s.q = 1;
    s.smaLags = sma.data(), s.Q = 1;
    s.span = 12;
    s.constant = true;
    BJINFO bj;
    bj.Layout(s);
    bj.range.start = 1, bj.range.end = n;
    bj.depData = y.data();
    bj.Prepare(true, false);
    ASSERT_TRUE(bj.LanesApply(bj.range));
    const std::vector<std::vector<double>> points = {
        {0.01, -0.4, -0.56}, {0.0, -0.9, 0.3}, {0.02, -1.5, -0.5}, {-0.01, 0.2, -0.95}, {0.0, -0.39, -0.57}};
    std::vector<std::vector<double>> lane(4, std::vector<double>(size_t(n + 1))), alone = lane;
    for (const long count : {4L, 3L}) {
      const double* at[4];
      double* out[4];
      for (long k = 0; k < count; ++k) at[k] = points[size_t(k + 4 - count)].data(), out[k] = lane[size_t(k)].data();
      bool done[4] = {};
      bj.MLResidsLanes(at, out, count, bj.range, done);
      for (long k = 0; k < count; ++k) {
        const bool accepted = bj.MLResids(at[k], alone[size_t(k)].data(), bj.range);
        EXPECT_EQ(done[k], accepted) << n << " " << count << " " << k;
        if (!done[k]) continue;
        EXPECT_EQ(std::memcmp(lane[size_t(k)].data() + 1, alone[size_t(k)].data() + 1, sizeof(double) * size_t(n)), 0)
            << n << " " << count << " " << k;
      }
      EXPECT_FALSE(done[count == 4 ? 2 : 1]) << "the MA root 1/1.5 is refused";
    }
  }
}

TEST_F(ArimaModelTest, ProductMovingAveragesRefusedFactorByFactor) {
  struct Case {
    std::vector<int64_t> ma, sma;
    std::vector<double> b;
    bool accepted;
  };
  const Case cases[] = {
      {{1}, {12}, {0.5, 1.1}, true},           // seasonal roots at 0.9921
      {{1}, {12}, {0.5, 1.15}, false},         // at 0.9884
      {{1}, {12}, {1.02, 0.3}, false},         // the regular root at 0.980
      {{1, 2}, {12}, {-1.9, 0.95, 0.5}, true},  // complex pair at 1.026
      {{1, 2}, {12}, {-1.9, 1.03, 0.5}, false}, // at 0.985
      {{1}, {12, 24}, {0.2, 0.0, 1.2}, true},   // roots in L^12 at 0.913: 0.9925 in L
      {{1}, {12, 24}, {0.2, 0.0, 1.3}, false},  // 0.877: 0.9891
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.b[c.b.size() - 1]);
    BJINFO bj;
    Make(bj, {}, c.ma, {}, 12, c.sma);
    ASSERT_EQ(bj.nOptimised, long(c.b.size()));
    std::vector<double> b = c.b;
    double resid[41];
    EXPECT_EQ(bool(bj.MLResids(b.data(), resid, bj.range)), c.accepted);
  }
}

TEST_F(ArimaModelTest, DenominatorFilterStartsFromTheSmallestPresample) {
  // One input, numerator {0}, denominator 0.5 at lag 1, an impulse at its first entry.
  const int64_t num[] = {0}, den[] = {1};
  BJINPUTSHAPE in{num, 1, den, 1, 0};
  BJSHAPE s;
  s.inputs = &in;
  s.nInputs = 1;
  BJINFO bj;
  bj.Layout(s);
  std::vector<double> u(12, 0.0);
  u[2] = 1;  // entries 2..11
  bj.AttachInput(0, u.data(), 2, 11);
  bj.coeffs[0] = 1;    // omega
  bj.coeffs[1] = 0.5;  // delta
  ASSERT_TRUE(bj.ProcessInputs());
  const double* x = bj.inputList[0].inFiltered;
  EXPECT_NEAR(x[2], 0.8, 1e-15);
  EXPECT_NEAR(x[3], 0.4, 1e-15);
  EXPECT_NEAR(x[4], 0.2, 1e-15);
  EXPECT_NEAR(x[1], -0.4, 1e-15);
  EXPECT_DOUBLE_EQ(bj.regCoeffs[0], 1.0);
  // An explosive denominator overflows and fails.
  std::fill(u.begin(), u.end(), 1e90);
  bj.coeffs[1] = 1e6;
  EXPECT_FALSE(bj.ProcessInputs());
}

// Past the freeze of the variance recursion (a fixed point, or the cycle a seasonal model's
// rounding settles into) the exact likelihood takes its own loop; every residual, variance and
// the log likelihood stay those of the filter's general steps, bit for bit.
// The fast road against the filter's general steps: bit for bit, except that a pure moving
// average's variances come from their rank-one increments, which round differently; those
// agree to rounding, over long ranges (which freeze at a fixed point) and short ones.
TEST(ArimaExactFilter, FrozenAndCyclingVariancesMatchTheGeneralSteps) {
  struct Case {
    const char* name;
    std::vector<int64_t> ar, ma, sar, sma;
    bool constant;
    std::vector<double> b;
    long missingAt;  // 0: every entry observed
    long period;  // the freeze expected: 1 a fixed point, k > 1 a cycle of k, -1 none, 0 not checked
    bool differencing = false;  // (1 - L)(1 - L^12) carried by the state-space model
    long length = 0;  // entries used (0: all)
  };
  const Case cases[] = {
      {"airline", {}, {1}, {}, {12}, false, {-0.3967614522, -0.5583277522}, 0, 1},
      {"AR with the airline MA", {1}, {1}, {}, {12}, false, {0.05, -0.3967614522, -0.5583277522}, 0, 12},
      {"airline, other point", {}, {1}, {}, {12}, false, {-0.6, -0.3}, 0, 1},
      {"ARMA(1,1) with constant", {1}, {1}, {}, {}, true, {0.3, 0.6, 0.4}, 0, 1},
      {"AR and seasonal AR with MA", {1}, {1}, {12}, {}, false, {0.5, 0.3, -0.4}, 0, 1},
      {"a missing entry", {}, {1}, {}, {12}, false, {-0.3967614522, -0.5583277522}, 700, -1},
      {"differencing in the model", {}, {1}, {}, {12}, false, {-0.6, -0.3}, 0, 0, true},
      {"airline, a short range", {}, {1}, {}, {12}, false, {-0.4, -0.56}, 0, -1, false, 131},
      {"MA(2), a short range", {}, {1, 2}, {}, {}, false, {0.5, -0.3}, 0, 0, false, 60},
  };
  const long entries = 9000;
  std::vector<double> y(size_t(entries + 1));
  uint64_t state = 20261220;
  for (long t = 1; t <= entries; ++t) {
    double u = 0;
    for (int k = 0; k < 4; ++k) {
      state ^= state << 13, state ^= state >> 7, state ^= state << 17;
      u += double(state >> 11) * 0x1.0p-53;
    }
    y[size_t(t)] = u - 2 + 0.001 * double(t % 12);
  }
  // Residuals, variances and the likelihood: the same bits, or for a pure moving average the
  // same to rounding.
  const auto agree = [](const double* got, const double* want, long count, bool rankOne) {
    if (!rankOne) return std::memcmp(got, want, sizeof(double) * size_t(count)) == 0;
    for (long i = 0; i < count; ++i)
      if (!(std::fabs(got[i] - want[i]) <= 1e-11 * std::max(1.0, std::fabs(want[i])))) return false;
    return true;
  };
  for (const Case& c : cases) {
    TempScope scope;
    const bool rankOne = c.ar.empty() && c.sar.empty() && c.missingAt == 0 && !c.differencing;
    const long n = c.length > 0 ? c.length : long(y.size()) - 1;
    std::vector<double> data = y;
    if (c.missingAt > 0) data[size_t(c.missingAt)] = missing;
    BJSHAPE s;
    s.arLags = c.ar.data(), s.p = long(c.ar.size());
    s.maLags = c.ma.data(), s.q = long(c.ma.size());
    s.sarLags = c.sar.data(), s.P = long(c.sar.size());
    s.smaLags = c.sma.data(), s.Q = long(c.sma.size());
    s.span = 12;
    s.constant = c.constant;
    s.d = s.D = c.differencing ? 1 : 0;
    BJINFO roads[2];
    std::vector<double> resid[2];
    for (int k = 0; k < 2; ++k) {
      BJINFO& bj = roads[k];
      bj.Layout(s);
      bj.range.start = 1, bj.range.end = n;
      bj.depData = data.data();
      bj.Prepare(true, c.differencing);
      bj.generalFilter = k == 1;
      bj.finalPass = true;
      resid[k].assign(size_t(n + 1), 0.0);
      std::vector<double> b = c.b;
      ASSERT_TRUE(bj.MLResids(b.data(), resid[k].data(), bj.range)) << c.name;
    }
    const BJINFO &fast = roads[0], &general = roads[1];
    EXPECT_TRUE(agree(resid[0].data(), resid[1].data(), n + 1, rankOne)) << c.name;
    EXPECT_TRUE(agree(fast.svhat + 1, general.svhat + 1, n, rankOne)) << c.name;
    EXPECT_TRUE(agree(&fast.logL, &general.logL, 1, rankOne)) << c.name << " " << fast.logL;
    EXPECT_TRUE(agree(&fast.variance, &general.variance, 1, rankOne)) << c.name;
    EXPECT_EQ(fast.nTotal, general.nTotal) << c.name;
    // Again with the constant displaced, or at the same point: the fast road replays the
    // variances it recorded, the general steps recompute them.
    std::vector<double> again = c.b;
    if (c.constant) again[0] += 1e-6;
    for (int k = 0; k < 2; ++k) ASSERT_TRUE(roads[k].MLResids(again.data(), resid[k].data(), roads[k].range));
    EXPECT_EQ(fast.seqValid, c.missingAt == 0 && !c.differencing) << c.name;
    EXPECT_TRUE(agree(resid[0].data(), resid[1].data(), n + 1, rankOne)) << c.name;
    EXPECT_TRUE(agree(fast.svhat + 1, general.svhat + 1, n, rankOne)) << c.name;
    EXPECT_TRUE(agree(&fast.logL, &general.logL, 1, rankOne)) << c.name << " " << fast.logL;
    if (c.period == 0) continue;  // the freeze is the filter's own business there
    if (c.period < 0) {
      EXPECT_GT(fast.dlm.limitEntry, n) << c.name;
    } else {
      EXPECT_LT(fast.dlm.limitEntry, n) << c.name;
      EXPECT_EQ(fast.dlm.cyclePeriod > 1 ? fast.dlm.cyclePeriod : 1, c.period) << c.name;
    }
  }
}

TEST(ArimaOutliers, CriticalValueAndDecay) {
  EXPECT_NEAR(BJOutlierCritical(100), 3.810087572005488, 1e-12);
  EXPECT_NEAR(BJOutlierCritical(200), 3.9564582926503977, 1e-12);
  EXPECT_NEAR(BJOutlierCritical(1), 1.959963984540054, 1e-12);
  DATEINFO monthly, quarterly;
  monthly.periods = 12;
  quarterly.periods = 4;
  EXPECT_NEAR(BJTemporaryDecay(&monthly), 0.7, 1e-15);
  EXPECT_NEAR(BJTemporaryDecay(&quarterly), 0.343, 1e-15);
}

}  // namespace
}  // namespace zota
