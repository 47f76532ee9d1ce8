// The holiday and outlier regression of the X11 passes, run through the whole engine on
// series with a known Easter effect: the coefficient found, the critical value, the outlier
// search (an injected spike found, the 50-outlier room respected) and bounded labels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "estimators/filters/x11/x11_engine.h"

namespace zota {
namespace {

// Twelve years of monthly data from January 1990 with an Easter effect of `effect` times
// the Easter regressor of window 8; data over entries 1..144.
struct EasterRun {
  std::vector<double> data = std::vector<double>(200, 0);
  X11INFO x;

  explicit EasterRun(double effect, long spike = 0, double criticalValue = missing) {
    x.mode = kX11Multiplicative;
    x.periodsPerYear = 12;
    x.baseYear = 90;
    x.basePeriod = 1;
    x.baseDate.dateClass = kCalendarPerYear;
    x.baseDate.periods = 12;
    x.baseDate.startYear = 1990;
    x.dataStart = x.spanStart = 1;
    x.dataEnd = x.spanEnd = 144;
    x.holiday.easter = 8;
    x.criticalValue = criticalValue;
    std::strcpy(x.valueFormat.text, "%8.3lf");
    std::vector<double> easter(200, 0);
    X11INFO probe = x;
    X11EasterReg(probe, easter.data(), 1, 144, 8);
    for (long t = 1; t <= 144; ++t) {
      const double trend = 100 + 0.2 * double(t);
      const double seasonal = 1 + 0.08 * std::sin(2 * M_PI * double(t) / 12);
      const double irregular = 1 + 0.004 * std::sin(double(t * t) * 0.37);
      data[size_t(t)] = trend * seasonal * irregular * (1 + effect * easter[size_t(t)]);
    }
    if (spike > 0) data[size_t(spike)] *= 1.25;
    x.data = data.data();
    EXPECT_TRUE(X11SetBlocks(x));
    X11Engine(x);
  }
};

TEST(X11Regression, EasterEffectIsRecovered) {
  EasterRun run(0.04);
  EXPECT_EQ(run.x.baseRegressors, 1);
  EXPECT_STREQ(run.x.labels[0], "Easter[8]");
  EXPECT_NEAR(run.x.beta[0], 0.04, 0.004);
  // 144 observations and no critical value given.
  EXPECT_NEAR(run.x.criticalValue, 3.8898, 5e-5);
  // The fitted factors hold the effect: Easter 1991 fell on 31 March, so the window was
  // all in March.
  const long march1991 = 15;
  EXPECT_NEAR(run.x.regressionFactors[march1991], 1 + run.x.beta[0] * (1 - 0.3534), 1e-12);
  // Without an effect the coefficient is near zero.
  EasterRun none(0);
  EXPECT_NEAR(none.x.beta[0], 0, 0.004);
}

TEST(X11Regression, OutlierSearch) {
  // A 25 per cent spike in June 1995 is found as an additive outlier.
  EasterRun spiked(0.04, 66);
  ASSERT_GE(spiked.x.regressorCount, 2);
  bool found = false;
  for (long i = 1; i < spiked.x.regressorCount; ++i) {
    EXPECT_EQ(spiked.x.regressors[i].kind, 1);
    if (spiked.x.regressors[i].date == 66) {
      found = true;
      EXPECT_STREQ(spiked.x.labels[i], "AO[1995:06]");
    }
  }
  EXPECT_TRUE(found);
  // A critical value every residual passes: the search stops at the 50 outliers it has
  // room for rather than writing past them.
  EasterRun flooded(0.04, 0, 1e-6);
  EXPECT_LE(flooded.x.regressorCount, 1 + kX11MaxOutliers);
  EXPECT_GT(flooded.x.regressorCount, 40);
}

TEST(X11Regression, HolidayLabelsAreBounded) {
  X11INFO x;
  x.periodsPerYear = 12;
  x.baseYear = 90;
  x.baseDate.dateClass = kCalendarPerYear;
  x.baseDate.periods = 12;
  x.baseDate.startYear = 1990;
  x.dataStart = x.spanStart = 1;
  x.dataEnd = x.spanEnd = 48;
  x.holiday.thanksgiving = -10;
  std::vector<double> data(80, 100.0);
  x.data = data.data();
  ASSERT_TRUE(X11SetBlocks(x));
  X11Regression(x, 1);
  EXPECT_STREQ(x.labels[0], "Thanksgiving[-10");  // 16 characters, cut
  // Easter windows outside the share table are refused.
  X11INFO bad = x;
  bad.holiday.easter = 26;
  EXPECT_FALSE(X11SetBlocks(bad));
}

TEST(X11Engine, PseudoAdditiveExtremesAreTakenOut) {
  // A 60 per cent spike gets weight 0; the modified series then carries the seasonal and
  // trend-cycle only, so the extreme-value factor (original less modified, over the
  // trend-cycle) is the spike's irregular excess, positive.
  std::vector<double> data(200, 0);
  X11INFO x;
  x.mode = kX11PseudoAdditive;
  x.periodsPerYear = 12;
  x.baseYear = 90;
  x.baseDate.dateClass = kCalendarPerYear;
  x.baseDate.periods = 12;
  x.baseDate.startYear = 1990;
  x.dataStart = x.spanStart = 1;
  x.dataEnd = x.spanEnd = 120;
  for (long t = 1; t <= 120; ++t) {
    data[size_t(t)] = (100 + 0.3 * double(t)) * (1 + 0.1 * std::sin(2 * M_PI * double(t) / 12) +
                                                 0.01 * std::sin(double(t * t) * 0.37));
  }
  data[62] *= 1.6;
  x.data = data.data();
  ASSERT_TRUE(X11SetBlocks(x));
  X11Engine(x);
  EXPECT_GT(x.weights[62], 0.3);
  EXPECT_NEAR(x.weights[30], 0, 0.05);
  // The final factors are not pulled towards the spike.
  EXPECT_NEAR(x.seasonal[62], x.seasonal[50], 0.03);
}

}  // namespace
}  // namespace zota
