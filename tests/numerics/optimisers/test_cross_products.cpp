// Cross-product and least-squares kernels through the extraction protocol, against numpy
// (cross_products_reference.py prints the values).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "numerics/optimisers/cross_products.h"
#include "numerics/optimisers/least_squares.h"
#include "tests/base/raised_error.h"

using namespace zota;

namespace {

// Entries 1..6 read through a reversing map, entry 3 out of the sample.
struct Sample {
  std::vector<double> x1 = {0, 1.5, -2, 3.25, 0.5, 4, -1};
  std::vector<double> x2 = {0, 2, 1, -0.5, 3, 1.5, 2.5};
  std::vector<double> y = {0, 1, 2, 0.5, -1, 3, 2};
  std::vector<double> w = {0, 1, 2, 0.5, 1.5, 0, 1};
  std::vector<double> s = {0, 1, 4, 0.25, 2, 1, 0.5};
  std::vector<int16_t> mask = {0, 1, 1, 0, 1, 1, 1};
  std::vector<int64_t> map = {0, 6, 5, 4, 3, 2, 1};
  std::vector<long> remap = {0, 6, 5, 4, 3, 2, 1};
  double* xData[3] = {x1.data(), x2.data(), nullptr};  // null: the constant
  double* zData[2] = {x2.data(), nullptr};
  EXTRACTFUNC x, z;
  RANGEINFO range;

  Sample() {
    for (EXTRACTFUNC* e : {&x, &z}) {
      e->smplFunc = StdSMPLFunc;
      e->smplData = mask.data();
      e->extractFunc = LinearExtract;
      e->remapFunc = StdRemapFunc;
      e->remapData = remap.data();
    }
    x.count = 3, x.data = xData;
    z.count = 2, z.data = zData;
    range.start = 1, range.end = 6;
    range.weights = w.data();
    range.spread = s.data();
    range.map = map.data();
  }
};

void ExpectClose(const double* got, const std::vector<double>& want) {
  for (size_t i = 0; i < want.size(); ++i)
    EXPECT_NEAR(got[i], want[i], 1e-13 * (1 + std::fabs(want[i]))) << "element " << i;
}

TEST(CrossProducts, AgainstNumpy) {
  Sample d;
  double out[6], mean[3], values[3], zValues[2], xz[6], xy[3];
  EXPECT_EQ(ComputeXX(out, mean, d.x, 3, values, d.range, kCMomCentre | kCMomAverage), 5);
  ExpectClose(mean, {0.29684143058375667, 1.3412297568739417, 0.9809363471940211});
  ExpectClose(out, {5.995218498422322, -1.7870214486608533, 2.0899916281647557,
                    0.8199285624984333, 0.12878342598859494, 0.25998610497587304});
  // Raw sums; a mean array without centring returns the weighted sums (weights total 4.5).
  EXPECT_EQ(ComputeXX(out, mean, d.x, 3, values, d.range, 0), 5);
  ExpectClose(out, {27.375, -6.25, 17.5, 5.0, 6.5, 5.5});
  ExpectClose(mean, {0.29684143058375667 * 4.5, 1.3412297568739417 * 4.5,
                     0.9809363471940211 * 4.5});
  EXPECT_EQ(ComputeXZ(xz, d.x, 3, values, d.z, 2, zValues, d.range), 5);
  ExpectClose(xz, {-6.25, 17.5, 6.5, 5.0, 6.5, 5.5});
  EXPECT_EQ(ComputeXY(xy, d.x, 3, values, d.range, d.y.data()), 5);
  ExpectClose(xy, {-1.25, 12.5, 7.0});
}

// The same extractor behind another function pointer takes the entry-by-entry road.
double SameAsLinear(long entry, long i, double** data, void* user) { return LinearExtract(entry, i, data, user); }

// Plain columns are summed column by column over blocks of entries: the sums must be those
// of the entry-by-entry road to the bit, with sample holes, weights and blocks that end
// inside the range.
TEST(CrossProducts, ColumnRoadEqualsEntryRoad) {
  const int64_t n = 1500;
  std::vector<double> a(n), b(n), c(n), y(n), w(n);
  std::vector<int16_t> mask(n, 1);
  for (int64_t t = 0; t < n; ++t) {
    a[t] = std::sin(0.37 * double(t)) * 1e3;
    b[t] = std::exp(-1e-3 * double(t)) + 1e-9 * double(t);
    c[t] = 1.0 / (1.0 + double(t % 17));
    y[t] = std::cos(0.11 * double(t)) - 0.3;
    w[t] = 0.5 + double(t % 5);
    if (t % 7 == 3) mask[t] = 0;
  }
  double* data[3] = {a.data(), b.data(), c.data()};
  for (int variant = 0; variant < 4; ++variant) {
    SCOPED_TRACE(variant);
    RANGEINFO range;
    range.start = 2, range.end = n - 3;
    if (variant & 1) range.weights = w.data();
    EXTRACTFUNC fast, slow;
    fast.count = slow.count = 3, fast.data = slow.data = data;
    fast.extractFunc = LinearExtract, slow.extractFunc = SameAsLinear;
    if (variant & 2) {
      fast.smplFunc = slow.smplFunc = StdSMPLFunc;
      fast.smplData = slow.smplData = mask.data();
    }
    double xxFast[6], xxSlow[6], xyFast[3], xySlow[3], values[3];
    EXPECT_EQ(ComputeXX(xxFast, nullptr, fast, 3, values, range, 0), ComputeXX(xxSlow, nullptr, slow, 3, values, range, 0));
    EXPECT_EQ(ComputeXY(xyFast, fast, 3, values, range, y.data()), ComputeXY(xySlow, slow, 3, values, range, y.data()));
    for (int k = 0; k < 6; ++k) EXPECT_EQ(xxFast[k], xxSlow[k]) << k;
    for (int k = 0; k < 3; ++k) EXPECT_EQ(xyFast[k], xySlow[k]) << k;
  }
}

TEST(CrossProducts, EmptyRanges) {
  Sample d;
  double out[6] = {9, 9, 9, 9, 9, 9}, mean[3], values[3], xy[3] = {9, 9, 9};
  d.range.start = 4, d.range.end = 3;
  EXPECT_EQ(ComputeXX(out, nullptr, d.x, 3, values, d.range, kCMomAverage), 0);
  ExpectClose(out, {0, 0, 0, 0, 0, 0});
  EXPECT_EQ(ComputeXY(xy, d.x, 3, values, d.range, d.y.data()), 0);
  ExpectClose(xy, {0, 0, 0});
  // Centring needs at least one usable entry: an empty range or a fully masked one is an
  // error the user sees, not a crash.
  EXPECT_EQ(zota::testing::RaisedError([&] { ComputeXX(out, mean, d.x, 3, values, d.range, 1); }), 510);
  d.range.start = 3, d.range.end = 3;
  EXPECT_EQ(zota::testing::RaisedError([&] { ComputeXX(out, mean, d.x, 3, values, d.range, 1); }), 510);
  // With no coefficients, the count of kept entries alone.
  d.range.start = 1, d.range.end = 6;
  EXPECT_EQ(ComputeXX(out, nullptr, d.x, 0, values, d.range, 0), 5);
}

TEST(LeastSquares, ResidualsObjectiveAndDirection) {
  Sample d;
  d.range.spread = nullptr;
  d.range.map = nullptr;
  d.x.remapFunc = nullptr;
  d.range.smpl = d.mask.data();
  std::vector<double> resid(8, 42.0);
  double values[3];
  const double b[3] = {0.5, -1, 2};
  d.range.end = 5;
  ComputeLSResiduals(b, resid.data(), d.y.data(), d.x, values, d.range);
  EXPECT_EQ(resid[0], 42);
  EXPECT_EQ(resid[6], 42);  // outside the range: untouched
  EXPECT_TRUE(IsMissing(resid[3]));
  EXPECT_DOUBLE_EQ(resid[1], 1 - (0.75 - 2 + 2));
  double expected = 0;
  for (int t : {1, 2, 4, 5}) expected += resid[size_t(t)] * resid[size_t(t)] * d.w[size_t(t)];
  EXPECT_DOUBLE_EQ(ComputeLSObjective(resid.data(), &d.range, nullptr), expected);

  // The direction of a linear model from b = 0 is the weighted least-squares estimate.
  const double zero[3] = {0, 0, 0};
  ComputeLSResiduals(zero, resid.data(), d.y.data(), d.x, values, d.range);
  double packed[6], work[3], direction[3], diag[3];
  EXPECT_EQ(ComputeLSDirectionVector(packed, work, direction, diag, &d.x, resid.data(), 3, values,
                                     &d.range, nullptr),
            3);
  ComputeLSResiduals(direction, resid.data(), d.y.data(), d.x, values, d.range);
  double gradient[3];
  EXPECT_EQ(ComputeLSGradient(gradient, &d.x, resid.data(), 3, values, &d.range, nullptr), 1);
  ExpectClose(gradient, {0, 0, 0});  // normal equations hold at the estimate
  EXPECT_DOUBLE_EQ(diag[2], 1 + 2 + 1.5 + 0);  // sum of weights of the constant
}

}  // namespace
