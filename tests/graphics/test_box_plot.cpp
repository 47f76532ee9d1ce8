// Box plots: the quartiles against R's default quantile, and what a box records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "graphics/box_plot.h"
#include "graphics/logging_device.h"
#include "graphics/zgf_recorder.h"

namespace zota {
namespace {

std::vector<const double*> Pointers(std::vector<double>& v) {
  std::sort(v.begin(), v.end());
  std::vector<const double*> p;
  for (double& x : v) p.push_back(&x);
  return p;
}

TEST(BoxPlot, QuartilesAreRsDefaultQuantiles) {
  // Reference values: box_plot_quantiles.R, output in box_plot_quantiles.txt.
  std::vector<double> hundred;
  for (int i = 1; i <= 100; ++i) hundred.push_back(double(i * 37) / 7);
  struct Case {
    std::vector<double> values;
    double lower, median, upper;
  } cases[] = {
      {{3, 1, 4, 1.5}, 1.375, 2.25, 3.25},
      {{2.3, -1.2, 7.7, 0.4, 3.3, 9.1, -4.8, 5.5, 1.1, 6.2, 2.9}, 0.75, 2.8999999999999999,
       5.8499999999999996},
      {{5, 5, 5, 2, 2, 8, 8}, 3.5, 5, 6.5},
      {{10, 20}, 12.5, 15, 17.5},
      {{42}, 42, 42, 42},
      {hundred, 136.10714285714283, 266.92857142857144, 397.75},
  };
  for (Case& c : cases) {
    const std::vector<const double*> p = Pointers(c.values);
    const long n = long(p.size());
    EXPECT_NEAR(BoxQuartile(p.data(), n, 0.25), c.lower, 1e-9) << n;
    EXPECT_NEAR(BoxQuartile(p.data(), n, 0.5), c.median, 1e-9) << n;
    EXPECT_NEAR(BoxQuartile(p.data(), n, 0.75), c.upper, 1e-9) << n;
  }
}

// The drawing calls of one box over [0.4, 0.6], values mapped from [0, 100] to [0, 1].
std::vector<std::string> Box(std::vector<double> values) {
  const std::vector<const double*> p = Pointers(values);
  ZGFGraph recorder;
  recorder.Initialize(6, 4);
  recorder.BoxPlot(p.data(), long(p.size()), {1, 0.4, 0, 0.6}, GRAPHMAP::Linear(0, 1, 0, 100));
  std::vector<std::string> out;
  for (const std::string& c : testing::PlayLogged(*recorder.Convert())) {
    if (c.rfind("MoveTo", 0) == 0 || c.rfind("LineTo", 0) == 0 || c.rfind("SymbolDraw", 0) == 0) {
      out.push_back(c);
    }
  }
  return out;
}

TEST(BoxPlot, BoxMedianCapsWhiskersAndOutliers) {
  // Quartiles 30 and 50 (IQR 20, fences -10 and 90): every value is inside the fences, the
  // lower whisker runs from 5, the upper one from 60; 0 and 95 get caps only.
  const std::vector<std::string> calls = Box({0, 5, 30, 35, 40, 45, 50, 60, 95});
  const std::vector<std::string> expected = {
      "MoveTo 0.4000 0.5000", "LineTo 0.6000 0.5000", "LineTo 0.6000 0.3000",
      "LineTo 0.4000 0.3000", "LineTo 0.4000 0.5000",  // the box
      "MoveTo 0.4000 0.4000", "LineTo 0.6000 0.4000",  // the median
      "MoveTo 0.4750 0.9500", "LineTo 0.5250 0.9500",  // cap at the largest
      "MoveTo 0.4750 0.0000", "LineTo 0.5250 0.0000",  // cap at the smallest
      "MoveTo 0.5000 0.0500", "LineTo 0.5000 0.3000",  // lower whisker
      "MoveTo 0.5000 0.6000", "LineTo 0.5000 0.5000",  // upper whisker
  };
  EXPECT_EQ(calls, expected);
  // A value beyond a fence inside the extremes is a symbol: 1 and 99 with quartiles 40 and
  // 60 (fences 10 and 90); no whiskers, as the next values sit on the quartiles.
  const std::vector<std::string> outliers = Box({0, 1, 40, 45, 50, 55, 60, 99, 100});
  EXPECT_EQ(std::count_if(outliers.begin(), outliers.end(),
                          [](const std::string& c) { return c.rfind("SymbolDraw", 0) == 0; }),
            2);
}

TEST(BoxPlot, OneValueDrawsBoxAndCapsOnlyAndNoValuesDrawNothing) {
  const std::vector<std::string> one = Box({25});
  EXPECT_EQ(one.size(), 11u);  // box 5, median 2, two caps of 2
  for (const std::string& c : one) EXPECT_NE(c.find(" 0.2500"), std::string::npos) << c;
  EXPECT_TRUE(Box({}).empty());
  ZGFGraph recorder;
  recorder.Initialize(6, 4);
  const size_t empty = recorder.bytes.size();
  recorder.BoxPlot(nullptr, 0, {}, GRAPHMAP::Linear(0, 1, 0, 1));
  EXPECT_EQ(recorder.bytes.size(), empty);
}

}  // namespace
}  // namespace zota
