// The X11 kernels on small hand-made series: Henderson and Musgrave weights, the seasonal
// filter tables, the seasonal factors, graduation and replacement of extremes, the calendar
// regressors and the critical values of the outlier search.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "estimators/filters/x11/x11_engine.h"

namespace zota {
namespace {

// A monthly (or quarterly) run over entries 1..count starting in January 2000.
X11INFO MakeRun(long count, int periods = 12, int mode = kX11Multiplicative) {
  X11INFO x;
  x.mode = mode;
  x.periodsPerYear = int16_t(periods);
  x.baseYear = 100;
  x.basePeriod = 1;
  x.baseDate.dateClass = kCalendarPerYear;
  x.baseDate.periods = periods;
  x.baseDate.startYear = 2000;
  x.baseDate.startPeriod = 1;
  x.dataStart = x.spanStart = 1;
  x.dataEnd = x.spanEnd = count;
  EXPECT_TRUE(X11SetBlocks(x));
  return x;
}

TEST(X11Henderson, WeightsAndEndRows) {
  std::vector<double> table(7 * 13);
  X11HendersonTable(13, 3.5, false, table.data());
  const double* central = table.data() + 6 * 13;
  EXPECT_NEAR(central[6], 0.24005716, 1e-8);
  EXPECT_NEAR(central[0], -0.01934985, 1e-8);
  EXPECT_NEAR(central[12], -0.01934985, 1e-8);
  EXPECT_NEAR(central[2], 0, 1e-12);
  EXPECT_NEAR(central[10], 0, 1e-12);
  // Every row sums to one: a constant is reproduced at the ends too.
  for (int r = 0; r < 7; ++r) {
    EXPECT_NEAR(std::accumulate(table.begin() + r * 13, table.begin() + (r + 1) * 13, 0.0), 1,
                1e-12) << r;
  }
  // The five-term last row with x = 0.001, from the third-last to the last value.
  std::vector<double> five(3 * 5);
  X11HendersonTable(5, 0.001, false, five.data());
  EXPECT_NEAR(five[2], -0.1836, 5e-5);
  EXPECT_NEAR(five[1], 0.3671, 5e-5);
  EXPECT_NEAR(five[0], 0.8164, 5e-5);
  // A seven-term filter takes the five-term ends unless asked for its own.
  std::vector<double> seven(4 * 7), own(4 * 7);
  X11HendersonTable(7, 4.5, false, seven.data());
  X11HendersonTable(7, 4.5, true, own.data());
  for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(seven[k], five[k]);
  EXPECT_NEAR(seven[2 * 7 + 2], 160.0 / 286, 1e-12);
  EXPECT_NE(own[0], seven[0]);
}

TEST(X11Henderson, LinesAndConstantsAreReproduced) {
  X11INFO x = MakeRun(48);
  std::vector<double> out(60, 0);
  std::vector<double> line(60), flat(60, 7.0);
  for (long t = 0; t < 60; ++t) line[size_t(t)] = 3 + 0.5 * double(t);
  for (long length : {5L, 9L, 13L, 23L}) {
    X11HendersonTrend(x, line.data(), out.data(), 1, 48, length, 0, 0);
    for (long t = 1 + length / 2; t <= 48 - length / 2; ++t) {
      EXPECT_NEAR(out[size_t(t)], line[size_t(t)], 1e-9) << length;
    }
    X11HendersonTrend(x, flat.data(), out.data(), 1, 48, length, 1, 3.5);
    for (long t = 1; t <= 48; ++t) EXPECT_NEAR(out[size_t(t)], 7.0, 1e-9) << length;
  }
  // With x near 0 the end rows keep a straight line.
  X11HendersonTrend(x, line.data(), out.data(), 1, 48, 5, 1, 0.001);
  EXPECT_NEAR(out[48], line[48], 1e-3);
  EXPECT_NEAR(out[1], line[1], 1e-3);
}

TEST(X11Henderson, LengthFollowsTheRatioOfIrregularToTrend) {
  X11INFO x = MakeRun(96);
  std::vector<double> smooth(100), noisy(100);
  for (long t = 0; t < 100; ++t) {
    smooth[size_t(t)] = 100 + 2 * double(t) + ((t % 2) ? 0.01 : -0.01);
    noisy[size_t(t)] = 100 + 0.01 * double(t) + ((t % 2) ? 5 : -5);
  }
  long length = 0;
  X11VariableTrendCycle(x, smooth.data(), x.trendCycle, x.irregular, 1, 96, &length, 2);
  EXPECT_EQ(length, 9);
  X11VariableTrendCycle(x, noisy.data(), x.trendCycle, x.irregular, 1, 96, &length, 1);
  EXPECT_EQ(length, 13);
  X11VariableTrendCycle(x, noisy.data(), x.trendCycle, x.irregular, 1, 96, &length, 2);
  EXPECT_EQ(length, 23);
  X11INFO q = MakeRun(40, 4);
  X11VariableTrendCycle(q, noisy.data(), q.trendCycle, q.irregular, 1, 40, &length, 3);
  EXPECT_EQ(length, 7);
  X11VariableTrendCycle(q, noisy.data(), q.trendCycle, q.irregular, 1, 40, &length, 1);
  EXPECT_EQ(length, 5);
}

TEST(X11SeasonalFactors, FiltersByYearsAvailable) {
  // A constant SI of 1.2 centres to factors of exactly one.
  X11INFO x = MakeRun(96);
  std::vector<double> si(100, 1.2);
  X11SeasonalFactors(x, si.data(), x.seasonal, 1, 96, 2);
  for (long t = 1; t <= 96; ++t) EXPECT_DOUBLE_EQ(x.seasonal[t], 1.0);
  // A period's values 1, 2, 3, ... through the filters: under five years the period mean,
  // five years the 3x5 end rows over 3 x 5 ("w3b5"), six years the 3x5 filter.
  x.mode = kX11Additive;
  struct Case {
    long years;
    double first;  // smoothed first-year value of January before centring
  };
  const Case cases[] = {
      {4, 2.5},
      {5, (17.0 * 1 + 17 * 2 + 17 * 3 + 9 * 4) / 60},
      {6, (17.0 * 1 + 17 * 2 + 17 * 3 + 9 * 4) / 60},
  };
  for (const Case& c : cases) {
    X11INFO y = MakeRun(12 * c.years, 12, kX11Additive);
    std::vector<double> v(size_t(12 * c.years + 2), 0);
    for (long t = 1; t <= 12 * c.years; ++t) v[size_t(t)] = t % 12 == 1 ? double((t - 1) / 12 + 1) : 0;
    X11SeasonalFactors(y, v.data(), y.seasonal, 1, 12 * c.years, 2);
    // Centring removes the 2x12 average of the smoothed values, which near the start is
    // the January value over 12.
    EXPECT_NEAR(y.seasonal[1] + y.factorCentre[1], c.first, 1e-12) << c.years;
  }
  // Interior of five years: w3b5's central row is the plain mean of five values.
  X11INFO five = MakeRun(60, 12, kX11Additive);
  std::vector<double> v(62, 0);
  for (long t = 1; t <= 60; ++t) v[size_t(t)] = t % 12 == 1 ? double((t - 1) / 12 + 1) : 0;
  X11SeasonalFactors(five, v.data(), five.seasonal, 1, 60, 2);
  EXPECT_NEAR(five.seasonal[25] + five.factorCentre[25], 3.0, 1e-12);
}

TEST(X11Extremes, GraduatedWeightsAndReplacement) {
  X11INFO x = MakeRun(72, 12, kX11Additive);
  std::vector<double> irregular(80, 0);
  // Alternating +-1 gives sigma near 1; entry 30 is far out, entry 40 half-way between the
  // limits once sigma is known.
  for (long t = 1; t <= 72; ++t) irregular[size_t(t)] = (t % 2) ? 1 : -1;
  irregular[30] = 40;
  X11LocateExtremes(x, irregular.data(), 1, 72, x.weights);
  EXPECT_EQ(x.weights[30], 0);
  // Sigma moves with the value: a few rounds put it at two sigmas of its own window.
  for (int round = 0; round < 30; ++round) {
    irregular[40] = 2.0 * x.sigmas[40];
    X11LocateExtremes(x, irregular.data(), 1, 72, x.weights);
  }
  EXPECT_NEAR(x.weights[40], 0.5, 1e-9);
  EXPECT_EQ(x.weights[41], 1);
  // Without graduation every weight is 1 and nothing is replaced.
  x.graduate = 0;
  X11LocateExtremes(x, irregular.data(), 1, 72, x.weights);
  for (long t = 1; t <= 72; ++t) EXPECT_EQ(x.weights[t], 1);
  // Replacement: one full-weight value before and three after give (w SI + 4 values)/(w + 4).
  std::vector<double> si(80, 0), weights(80, 1), replacement(80, 0);
  for (long t = 1; t <= 72; ++t) si[size_t(t)] = double(t);
  weights[13] = 0.25;  // January of the second year: one January before, four after
  X11Replace(x, si.data(), replacement.data(), weights.data(), 1, 72);
  EXPECT_DOUBLE_EQ(si[13], (0.25 * 13 + 1 + 25 + 37 + 49) / 4.25);
  EXPECT_DOUBLE_EQ(replacement[13], si[13]);
  EXPECT_TRUE(IsMissing(replacement[14]));
  // The last January: four full-weight values before it (13 is not one), none after.
  weights[61] = 0;
  X11Replace(x, si.data(), replacement.data(), weights.data(), 1, 72);
  EXPECT_DOUBLE_EQ(si[61], (49.0 + 37 + 25 + 1) / 4);
}

TEST(X11Regressors, CalendarAndCriticalValues) {
  EXPECT_EQ(X11EasterDay(2008), 23);
  EXPECT_EQ(X11EasterDay(2019), 32 + 20);
  EXPECT_EQ(X11EasterDay(2024), 31);
  EXPECT_EQ(X11EasterDay(2025), 32 + 19);
  EXPECT_NEAR(X11CriticalValue(50), 3.6383, 5e-5);
  EXPECT_NEAR(X11CriticalValue(144), 3.8898, 5e-5);
  EXPECT_NEAR(X11CriticalValue(100), 3.810087572005488, 1e-12);
  EXPECT_NEAR(X11CriticalValue(200), 3.9564582926503977, 1e-12);
  // Easter 31 March 2024, a window of 10 days: 21 to 30 March.
  X11INFO x = MakeRun(300);
  std::vector<double> column(320, 0);
  X11EasterReg(x, column.data(), 1, 300, 10);
  const long march2024 = 24 * 12 + 3, april2024 = march2024 + 1;
  EXPECT_NEAR(column[size_t(march2024)], 1 - 0.3855, 1e-12);
  EXPECT_NEAR(column[size_t(april2024)], -0.6145, 1e-12);
  EXPECT_EQ(column[size_t(march2024 - 1)], 0);
  // Thanksgiving[-1]: 23 November 2012 to 24 December, 8 of its 32 days in November.
  X11FloatingHolidayReg(x, column.data(), 1, 300, 11, 4, 4, -1, 12, 24);
  const long november2012 = 12 * 12 + 11;
  const double q = 8.0 / 32;
  EXPECT_NEAR(column[size_t(november2012)] + column[size_t(november2012 + 1)], 0, 1e-12);
  // q less the 2008-2035 mean, which is the same for every year.
  const double mean = q - column[size_t(november2012)];
  const long november2013 = november2012 + 12;  // 29 November 2013: 2 of 26 days
  EXPECT_NEAR(column[size_t(november2013)], 2.0 / 26 - mean, 1e-12);
}

TEST(X11Tests, KruskalWallisTiesShareTheirRank) {
  X11INFO x = MakeRun(36, 4);
  x.printLevel = kX11PrintNone;
  std::vector<double> v(40);
  for (long t = 1; t <= 36; ++t) v[size_t(t)] = double(t) * 10;
  v[4] = v[5] = 45;  // the fourth and fifth smallest
  X11DoKWTest(x, v.data(), 1, 36);
  EXPECT_EQ(x.scratch[4], 4.5);
  EXPECT_EQ(x.scratch[5], 4.5);
  EXPECT_EQ(x.scratch[6], 6);
}

TEST(X11Engine, NonPositiveTrendValuesAreReplaced) {
  X11INFO x = MakeRun(6);
  const double tc[] = {-1, 100, -1, 110, 0, -3};
  for (long t = 1; t <= 6; ++t) x.trendCycle[t] = tc[t - 1];
  X11PositiveTrend(x);
  EXPECT_EQ(x.trendCycle[1], 100);  // the first entry: only a right neighbour
  EXPECT_EQ(x.trendCycle[3], 105);  // between 100 and 110
  EXPECT_EQ(x.trendCycle[5], 110);  // only a left neighbour
}

TEST(X11Engine, LogAdditiveRunEndsInLevels) {
  X11INFO x = MakeRun(96, 12, kX11LogAdditive);
  std::vector<double> data(120, 0), levels(120, 0);
  for (long t = 1; t <= 96; ++t) {
    levels[size_t(t)] = (100 + double(t)) * (1 + 0.1 * std::sin(2 * M_PI * double(t) / 12));
    data[size_t(t)] = std::log(levels[size_t(t)]);
  }
  x.data = data.data();
  X11Engine(x);
  EXPECT_EQ(x.mode, kX11Multiplicative);
  for (long t : {1L, 40L, 96L}) {
    EXPECT_NEAR(x.data[t], levels[size_t(t)], 1e-9 * levels[size_t(t)]);
    EXPECT_NEAR(x.adjusted[t] * x.seasonal[t], levels[size_t(t)], 1e-9 * levels[size_t(t)]);
    EXPECT_NEAR(x.combined[t], x.seasonal[t], 1e-12);
  }
  // The moving seasonality ratio filled the statistics of every month.
  for (int p = 0; p < 12; ++p) EXPECT_GT(x.periodStats[p].seasonal, 0) << p;
}

}  // namespace
}  // namespace zota
