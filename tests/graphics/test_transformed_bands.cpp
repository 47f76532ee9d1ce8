// The ladder-of-powers bands in closed form: each band rescaled onto the series' range and
// raised by i half-ranges, the labels at (3i + k) / 18, undefined transformations left out,
// and constant series or bands drawn without a division by zero.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/types.h"
#include "graphics/transformed_bands.h"

namespace zota::testing {
namespace {

TEST(TransformedBands, BandsAreRescaledInClosedForm) {
  const std::vector<double> x = {4, 1, 9, 16};
  const TRANSFORMEDBANDS g = TransformBands(x.data(), long(x.size()));
  const double m = 1, M = 16, h = 7.5;
  EXPECT_EQ(g.low, m);
  EXPECT_EQ(g.high, M);
  EXPECT_EQ(g.half, h);
  EXPECT_EQ(g.MapHigh(), M + 4 * h);
  const auto f = [](int i, double v) {
    switch (i) {
      case 1: return 2 * std::sqrt(v);
      case 2: return std::log(v);
      case 3: return -2 / std::sqrt(v);
      case 4: return -1 / v;
      default: return v;
    }
  };
  for (int i = 0; i < kTransformBands; ++i) {
    double a = f(i, x[0]), b = a;
    for (double v : x) {
      a = std::min(a, f(i, v));
      b = std::max(b, f(i, v));
    }
    for (size_t t = 0; t < x.size(); ++t) {
      EXPECT_NEAR(g.bands[size_t(i)][t], (M - m) * (f(i, x[t]) - a) / (b - a) + m + i * h, 1e-12)
          << i << " " << t;
    }
  }
  // k = (int)(3 (v - m) / h + 0.5) for the first valid value 4: 1.7 -> 1.
  EXPECT_EQ(g.firstLevel, 1);
  for (int i = 0; i < kTransformBands; ++i) EXPECT_DOUBLE_EQ(g.LabelHeight(i), (3.0 * i + 1) / 18.0);
}

TEST(TransformedBands, UndefinedPointsAndMissingValuesGiveNoPoint) {
  const std::vector<double> x = {missing, -4, 0, 4};
  const TRANSFORMEDBANDS g = TransformBands(x.data(), long(x.size()));
  for (int i = 0; i < kTransformBands; ++i) EXPECT_TRUE(IsMissing(g.bands[size_t(i)][0])) << i;
  EXPECT_TRUE(IsMissing(g.bands[1][1]));   // sqrt of a negative
  EXPECT_FALSE(IsMissing(g.bands[1][2]));  // sqrt(0) = 0
  EXPECT_TRUE(IsMissing(g.bands[2][2]));   // log 0
  EXPECT_TRUE(IsMissing(g.bands[3][2]));   // 1/sqrt(0)
  EXPECT_TRUE(IsMissing(g.bands[4][2]));   // 1/0
  EXPECT_FALSE(IsMissing(g.bands[4][1]));  // 1/x of a negative is defined
  EXPECT_FALSE(IsMissing(g.bands[0][1]));  // the series keeps every value
  // The first valid value decides the label level: -4 is the minimum, so k = 0.
  EXPECT_EQ(g.firstLevel, 0);
}

TEST(TransformedBands, ConstantSeriesAndBandsDivideByNothing) {
  const std::vector<double> flat = {5, 5, 5};
  const TRANSFORMEDBANDS g = TransformBands(flat.data(), long(flat.size()));
  EXPECT_EQ(g.half, 0.5);  // a unit range
  for (int i = 0; i < kTransformBands; ++i) {
    for (double y : g.bands[size_t(i)]) {
      EXPECT_TRUE(std::isfinite(y));
      EXPECT_DOUBLE_EQ(y, 5 + i * 0.5) << i;
    }
  }
  EXPECT_EQ(g.firstLevel, 0);
  // No valid value at all: empty bands' range, nothing drawn, no division.
  const std::vector<double> none = {missing, missing};
  const TRANSFORMEDBANDS empty = TransformBands(none.data(), 2);
  EXPECT_EQ(empty.half, 0);
  EXPECT_EQ(empty.firstLevel, 0);
}

}  // namespace
}  // namespace zota::testing
