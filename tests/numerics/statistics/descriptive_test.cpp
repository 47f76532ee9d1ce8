// The fractile table by selection against the full ranking's fractiles, on samples with
// ties, missing values, a mask and an entry map; the moment tests' closed cases.
#include "numerics/statistics/descriptive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/memory.h"
#include "numerics/statistics/moments_sample.h"
#include "numerics/statistics/rank.h"

namespace zota {
namespace {

TEST(SampleFractiles, AgreeWithTheFullRanking) {
  std::vector<double> values;
  for (int i = 0; i < 97; ++i) values.push_back(i % 9 == 0 ? missing : double((i * 31) % 17));
  std::vector<int16_t> mask(97, 1);
  for (int i = 0; i < 97; i += 5) mask[size_t(i)] = 0;
  std::vector<int64_t> map;
  for (int i = 0; i < 97; ++i) map.push_back(97 - i);
  const std::vector<Sample> samples = {Sample(values), Sample(values).Mask(mask),
                                       Sample(values).Map(map), Sample({4.0}), Sample({2.0, 8.0})};
  const double fractions[] = {0, 1, 0.01, 0.99, 0.05, 0.95, 0.1, 0.9, 0.25, 0.75, 0.5, 0.37};
  for (Sample s : samples) {
    double out[12];
    const long n = SampleFractiles(s.x.data(), s.R(), fractions, 12, out);
    long inSample = 0, valid = 0;
    double** sorted = DataRank(s.x.data(), s.R(), TRUE, &inSample, &valid);
    EXPECT_EQ(n, valid);
    for (int k = 0; k < 12; ++k)
      EXPECT_EQ(out[k], SortedFractile(sorted, valid, fractions[k])) << n << " " << fractions[k];
  }
  Sample empty({missing, missing});
  double out[2];
  EXPECT_EQ(SampleFractiles(empty.x.data(), empty.R(), fractions, 2, out), 0);
  EXPECT_TRUE(IsMissing(out[0]) && IsMissing(out[1]));
}

TEST(DescribeMoments, ClosedCases) {
  // 1, 2, 3, 4: mean 2.5, m2 = 1.25, variance 5/3, no skewness, G2 = -1.2.
  const double m[5] = {4, 2.5, 1.25, 0, 1.25 * 1.25 * 1.64};
  const MomentTests r = DescribeMoments(m, 4, true);
  EXPECT_NEAR(r.variance, 5.0 / 3, 1e-15);
  EXPECT_NEAR(r.skewness, 0, 1e-15);
  EXPECT_NEAR(r.kurtosis, -1.2, 1e-12);
  EXPECT_NEAR(r.t, 2.5 * 2 / std::sqrt(5.0 / 3), 1e-12);
  // No spread: no t, no skewness or kurtosis.
  const double flat[5] = {3, 2, 0, 0, 0};
  const MomentTests f = DescribeMoments(flat, 3, true);
  EXPECT_TRUE(IsMissing(f.t) && IsMissing(f.tSignif));
  EXPECT_FALSE(f.hasSkewness || f.hasKurtosis);
}

}  // namespace
}  // namespace zota
