// The Hodrick-Prescott trend against the closed form solve(W + lambda D'D, W y) on log real
// GDP (references from hp_reference.R), straight lines, gaps and degenerate ranges.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "base/memory.h"
#include "base/types.h"
#include "numerics/timeseries/hp_filter.h"
#include "tests/test_paths.h"

namespace zota {

namespace {

// Log real GDP as a series indexed by entry (entry 1 = 1959Q1).
std::vector<double> LogRealGDP() {
  std::ifstream in(zota::TestDataDir() + "/timeseries/realgdp.csv");
  std::string line;
  std::getline(in, line);  // header
  std::vector<double> y(1, missing);
  while (std::getline(in, line)) y.push_back(std::log(std::stod(line.substr(line.rfind(',') + 1))));
  return y;
}

RANGEINFO Range(int64_t first, int64_t last) {
  RANGEINFO r;
  r.start = first;
  r.end = last;
  return r;
}

TEST(HodrickPrescott, LogRealGDPMatchesTheClosedForm) {
  std::vector<double> y = LogRealGDP();
  ASSERT_EQ(y.size(), 204u);
  std::vector<double> trend(y.size(), -1);
  FilterSeriesHP(y.data(), trend.data(), Range(1, 203), 1600);
  EXPECT_EQ(trend[0], -1);  // outside the range
  EXPECT_NEAR(trend[1], 7.89615432205226, 1e-10);
  EXPECT_NEAR(trend[100], 8.75874121279259, 1e-10);
  EXPECT_NEAR(trend[203], 9.49786067480649, 1e-10);

  // A gap of five quarters: the trend is interpolated there.
  for (int t = 50; t <= 54; ++t) y[size_t(t)] = missing;
  FilterSeriesHP(y.data(), trend.data(), Range(1, 203), 1600);
  EXPECT_NEAR(trend[1], 7.89619787691377, 1e-10);
  EXPECT_NEAR(trend[52], 8.42452315874092, 1e-10);
  EXPECT_NEAR(trend[203], 9.49786067456954, 1e-10);
}

TEST(HodrickPrescott, LinesAndLimits) {
  std::vector<double> line(41), trend(41);
  for (int t = 0; t <= 40; ++t) line[size_t(t)] = 3.0 - 0.25 * t;
  for (double lambda : {0.01, 1600.0, 1e6}) {
    FilterSeriesHP(line.data(), trend.data(), Range(1, 40), lambda);
    for (int t = 1; t <= 40; ++t) EXPECT_NEAR(trend[size_t(t)], line[size_t(t)], 1e-8) << lambda << " " << t;
  }
  // A missing value at an end is extrapolated along the line.
  line[40] = missing;
  FilterSeriesHP(line.data(), trend.data(), Range(1, 40), 1600);
  EXPECT_NEAR(trend[40], 3.0 - 0.25 * 40, 1e-8);
  // A huge lambda tends to the least-squares line; a tiny one to the data.
  std::vector<double> wiggle(21), out(21);
  for (int t = 1; t <= 20; ++t) wiggle[size_t(t)] = t % 2 == 0 ? 1.0 : -1.0;
  FilterSeriesHP(wiggle.data(), out.data(), Range(1, 20), 1e-9);
  EXPECT_NEAR(out[7], -1.0, 1e-6);
  FilterSeriesHP(wiggle.data(), out.data(), Range(1, 20), 1e10);
  // The least-squares line through the alternating values: slope 2/133, -1/7 at t = 1.
  EXPECT_NEAR(out[1], -1.0 / 7, 1e-4);
  EXPECT_NEAR(out[20] - out[19], 2.0 / 133, 1e-6);
}

TEST(HodrickPrescott, TooFewObservationsGiveMissing) {
  std::vector<double> y(11, missing), out(11, -1);
  y[4] = 2.0;
  FilterSeriesHP(y.data(), out.data(), Range(1, 10), 1600);
  for (int t = 1; t <= 10; ++t) EXPECT_TRUE(IsMissing(out[size_t(t)])) << t;
  EXPECT_EQ(out[0], -1);
  FilterSeriesHP(y.data(), out.data(), Range(5, 4), 1600);  // empty range: nothing written
}

}  // namespace

}  // namespace zota
