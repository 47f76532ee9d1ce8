// Sample moments, weight power sums and extremes; the expected values are closed forms.
#include "numerics/statistics/moments.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "numerics/statistics/moments_sample.h"

namespace zota {
namespace {

// In each case m[0] is the sum of the weights, m[1] the mean and m[k] the k-th moment divided by
// m[0], about the mean when centre is TRUE and about zero otherwise. Weights 1, 1, 1, 5 sum to 8,
// the mean is 26/8 = 3.25 and the second moment 9.5/8 = 1.1875.
TEST(Moments, ClosedForms) {
  struct Case {
    const char* name;
    Sample sample;
    short order;
    LOGICAL centre;
    long n;
    std::vector<double> m;
  } cases[] = {
      {"centred", Sample({1, 2, 3, 4}), 4, TRUE, 4, {4, 2.5, 1.25, 0, 2.5625}},
      {"raw", Sample({1, 2, 3, 4}), 2, FALSE, 4, {4, 2.5, 7.5}},
      {"weighted", Sample({1, 2, 3, 4}).Weights({1, 1, 1, 5}), 2, TRUE, 4, {8, 3.25, 1.1875}},
      {"missing and masked skipped",
       Sample({1, missing, 2, 100, 3, 4}).Mask({1, 1, 1, 0, 1, 1}),
       4,
       TRUE,
       4,
       {4, 2.5, 1.25, 0, 2.5625}},
      {"all masked", Sample({1, 2}).Mask({0, 0}), 2, TRUE, 0, {0, 0, 0}},
      {"only missing", Sample({missing, double(INFINITY)}), 2, TRUE, 0, {0, 0, 0}},
  };
  for (Case& c : cases) {
    // Filled with -1, so a moment left unwritten fails, also where zeros are expected.
    std::vector<double> m(c.order + 1, -1);
    EXPECT_EQ(computeMoments(c.sample.x.data(), c.sample.R(), c.order, c.centre, m.data()), c.n)
        << c.name;
    for (int k = 0; k <= c.order; ++k) EXPECT_NEAR(m[k], c.m[k], 1e-14) << c.name << " m" << k;
  }
}

TEST(Moments, EmptyRangeAndEntryMap) {
  Sample s({1, 2, 3, 4});
  // A start past the end is an empty range; the sevens show that the zeros are written.
  s.start = 3, s.end = 2;
  double m[3] = {7, 7, 7};
  EXPECT_EQ(computeMoments(s.x.data(), s.R(), 2, TRUE, m), 0);
  EXPECT_TRUE(m[0] == 0 && m[1] == 0 && m[2] == 0);

  // The mask is read at the entry, the value and the weight at the mapped index.
  Sample r({10, 20, 30});
  // Entry 2 is masked out. Entry 1 reads x[3] = 30 with weight 3 and entry 3 reads x[2] = 20 with
  // weight 2, so the mean is 130/5 = 26.
  r.Weights({1, 2, 3}).Mask({1, 0, 1}).Map({3, 1, 2});
  EXPECT_EQ(computeMoments(r.x.data(), r.R(), 1, TRUE, m), 2);  // entries 1 and 3: x[3], x[2]
  EXPECT_DOUBLE_EQ(m[0], 5);
  EXPECT_DOUBLE_EQ(m[1], (3 * 30 + 2 * 20) / 5.0);
}

TEST(Moments, WeightPowerSums) {
  Sample s({1, missing, 3, 4});
  // The weight 9 belongs to the missing value and drops out: 1 + 1 + 5 = 7, then 1 + 1 + 25 = 27
  // and 1 + 1 + 125 = 127.
  s.Weights({1, 9, 1, 5});
  double p[4] = {7, 7, 7, 7};
  EXPECT_EQ(computeWeightMoments(s.x.data(), s.R(), 3, p), 3);
  EXPECT_EQ(p[0], 0);
  EXPECT_EQ(p[1], 7);
  EXPECT_EQ(p[2], 27);
  EXPECT_EQ(p[3], 127);
  // Without weights each valid value counts as weight 1, so every power sum equals the count.
  Sample u({1, 2});
  EXPECT_EQ(computeWeightMoments(u.x.data(), u.R(), 2, p), 2);
  EXPECT_TRUE(p[1] == 2 && p[2] == 2);
  EXPECT_EQ(computeWeightMoments(u.x.data(), u.R(), 0, p), 2);  // only counted
}

TEST(Moments, Extremes) {
  Sample s({3, missing, -2, 8, 5});
  // The mask hides 8, which leaves 5 as the largest value.
  s.Mask({1, 1, 1, 0, 1});
  double lo = 0, hi = 0;
  EXPECT_EQ(findExtremeValues(s.x.data(), s.R(), &lo, &hi), TRUE);
  EXPECT_EQ(lo, -2);
  EXPECT_EQ(hi, 5);
  Sample none({missing});
  lo = 11, hi = 12;
  EXPECT_EQ(findExtremeValues(none.x.data(), none.R(), &lo, &hi), FALSE);
  // With no valid value the outputs keep what the caller put there.
  EXPECT_TRUE(lo == 11 && hi == 12);
}

}  // namespace
}  // namespace zota
