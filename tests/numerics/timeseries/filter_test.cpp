// Lag filters: weights against closed forms and published Henderson weights, application
// over ranges with masks, missing values and panels, end adjustment by each method,
// fractional differences against exact differences, and seasonal components.
#include "numerics/timeseries/filter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "base/memory.h"
#include "numerics/statistics/moments_sample.h"
#include "numerics/random/stream.h"

namespace zota {
namespace {

std::vector<double> Weights(const FILTERRECORD& f) {
  return std::vector<double>(f.weights, f.weights + f.count);
}

TEST(FilterBuild, FlatFilters) {
  struct Case {
    short w1, w2;
    std::vector<double> weights;
  } cases[] = {
      {1, 1, {1}},
      {3, 3, {1 / 9., 2 / 9., 3 / 9., 2 / 9., 1 / 9.}},
      {4, 1, {1 / 8., 1 / 4., 1 / 4., 1 / 4., 1 / 8.}},
      {2, 2, {1 / 4., 1 / 2., 1 / 4.}},
      {5, 0, {0.2, 0.2, 0.2, 0.2, 0.2}},
      {3, 2, {1 / 12., 3 / 12., 4 / 12., 3 / 12., 1 / 12.}},
  };
  TempScope scope;
  for (const Case& c : cases) {
    FILTERRECORD f;
    FilterSetFlat(c.w1, c.w2, &f);
    ASSERT_EQ(f.count, static_cast<int64_t>(c.weights.size())) << c.w1 << "x" << c.w2;
    for (int64_t j = 0; j < f.count; ++j) {
      EXPECT_NEAR(f.weights[j], c.weights[j], 1e-15);
      EXPECT_EQ(f.lags[j], j - (f.count - 1) / 2);
    }
    EXPECT_EQ(f.maxLag, (f.count - 1) / 2);
    EXPECT_EQ(f.minLag, -f.maxLag);
  }
  FILTERRECORD f;
  FilterSetFlat(12, 2, &f);  // the centred 2 x 12 average
  ASSERT_EQ(f.count, 13);
  EXPECT_DOUBLE_EQ(f.weights[0], 1 / 24.);
  EXPECT_DOUBLE_EQ(f.weights[12], 1 / 24.);
  for (int j = 1; j < 12; ++j) EXPECT_DOUBLE_EQ(f.weights[j], 1 / 12.);
}

TEST(FilterBuild, HendersonWeights) {
  TempScope scope;
  FILTERRECORD f;
  FilterSetHenderson(5, &f);
  const double five[5] = {-0.073, 0.294, 0.559, 0.294, -0.073};
  ASSERT_EQ(f.count, 5);
  for (int j = 0; j < 5; ++j) EXPECT_NEAR(f.weights[j], five[j], 5e-4);
  // The 13-term weights as published for the X-11 trend (five decimals).
  FilterSetHenderson(13, &f);
  const double thirteen[7] = {-0.01935, -0.02786, 0.00000, 0.06549, 0.14736, 0.21434, 0.24006};
  for (int j = 0; j < 13; ++j) EXPECT_NEAR(f.weights[j], thirteen[j < 7 ? j : 12 - j], 5e-6);
  for (short n : {5, 7, 9, 13, 23}) {
    FilterSetHenderson(n, &f);
    const std::vector<double> w = Weights(f);
    EXPECT_NEAR(std::accumulate(w.begin(), w.end(), 0.0), 1, 1e-14) << n;
    // Henderson filters reproduce cubics: sum j^2 w_j = 0.
    double m2 = 0;
    for (int64_t j = 0; j < f.count; ++j) m2 += f.lags[j] * f.lags[j] * f.weights[j];
    EXPECT_NEAR(m2, 0, 1e-12) << n;
  }
}

TEST(FilterSeries, CentredAverageOverTheInnerRange) {
  TempScope scope;
  FILTERRECORD f;
  FilterSetFlat(12, 2, &f);
  // A linear series is kept by any symmetric filter whose weights sum to 1.
  std::vector<double> x(101, -1e300), y(101, 0);
  for (int t = 1; t <= 100; ++t) x[t] = 3 + 0.5 * t;
  RANGEINFO r;
  r.start = 7, r.end = 94;
  FilterSeries(x.data(), y.data(), r, &f, nullptr);
  for (int t = 7; t <= 94; ++t) EXPECT_NEAR(y[t], x[t], 1e-12) << t;
  EXPECT_EQ(y[6], 0);  // outside the range: untouched
  EXPECT_EQ(y[95], 0);

  // A missing term or a masked entry gives missing; an empty filter gives 0.
  x[50] = missing;
  std::vector<int16_t> mask(101, 1);
  mask[20] = 0;
  r.smpl = mask.data();
  FilterSeries(x.data(), y.data(), r, &f, nullptr);
  for (int t = 44; t <= 56; ++t) EXPECT_TRUE(IsMissing(y[t])) << t;
  EXPECT_FALSE(IsMissing(y[43]));
  EXPECT_TRUE(IsMissing(y[20]));
  FILTERRECORD none;
  FilterSeries(x.data(), y.data(), r, &none, nullptr);
  EXPECT_EQ(y[30], 0);
}

TEST(FilterSeries, PanelTermsStayWithinTheIndividual) {
  TempScope scope;
  FILTERRECORD f;
  FilterSetFlat(3, 1, &f);  // lags -1, 0, 1
  std::vector<double> x(11), y(11);
  std::iota(x.begin(), x.end(), 0.0);
  DATEINFO panel;
  panel.panelForm = kPanelIndividuals;
  panel.block = 5;  // individuals hold entries 1..5 and 6..10
  RANGEINFO r;
  r.start = 2, r.end = 9;
  FilterSeries(x.data(), y.data(), r, &f, &panel);
  for (int t = 2; t <= 9; ++t) {
    if (t == 5 || t == 6)
      EXPECT_TRUE(IsMissing(y[t])) << t;
    else
      EXPECT_NEAR(y[t], t, 1e-14) << t;
  }
}

// The adjusted filter at one entry when x is a unit impulse at entry e: the weight given
// to that term.
double WeightAt(FILTERRECORD& f, int method, long t, long e, long start, long end) {
  std::vector<double> x(end + 2, 0), y(end + 2, 0);
  x[e] = 1;
  RANGEINFO r;
  r.start = start, r.end = end;
  FILTERADJWORK w;
  w.method = method;
  w.parameter = 3.5;
  FilterSeriesAdjusted(x.data(), y.data(), r, &f, nullptr, &w);
  return y[t];
}

TEST(FilterAdjusted, EndWeightsByMethod) {
  TempScope scope;
  FILTERRECORD f;
  FilterSetFlat(4, 1, &f);  // 1/8, 1/4, 1/4, 1/4, 1/8 at lags -2..2
  // At the first entry the lags 1 and 2 (entries before the range) are unavailable.
  struct Case {
    int method;
    double w0, w1, w2;  // weights of entries start, start + 1, start + 2
  } cases[] = {
      {1, 1 / 4., 1 / 4., 1 / 8.},
      {2, 5 / 8., 1 / 4., 1 / 8.},  // lag 1 and lag 2 both go to the nearest, lag 0
      {3, 2 / 5., 2 / 5., 1 / 5.},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(WeightAt(f, c.method, 1, 1, 1, 20), c.w0, 1e-15) << c.method;
    EXPECT_NEAR(WeightAt(f, c.method, 1, 2, 1, 20), c.w1, 1e-15) << c.method;
    EXPECT_NEAR(WeightAt(f, c.method, 1, 3, 1, 20), c.w2, 1e-15) << c.method;
  }
  // Inside the range every method is the plain filter.
  for (int method = 1; method <= 4; ++method)
    EXPECT_NEAR(WeightAt(f, method, 10, 12, 1, 20), 1 / 8., 1e-15);
}

TEST(FilterAdjusted, LeastSquaresWeightsSolveTheirSystem) {
  TempScope scope;
  FILTERRECORD f;
  FilterSetHenderson(9, &f);
  const long start = 1, end = 30, t = 2;  // lags 2..4 unavailable at entry 2
  std::vector<double> a, l, w;
  for (int64_t j = 0; j < f.count; ++j) {
    const long e = t - f.lags[j];
    if (e < start || e > end) continue;
    a.push_back(WeightAt(f, 4, t, e, start, end));
    l.push_back(static_cast<double>(f.lags[j]));
    w.push_back(f.weights[j]);
  }
  const double k = 4 / (M_PI * 3.5 * 3.5);
  double sum = 0, s = 0;
  for (size_t i = 0; i < a.size(); ++i) sum += a[i], s += l[i] * a[i];
  EXPECT_NEAR(sum, 1, 1e-12);
  // Every row leaves the same multiplier lambda = w_i - a_i - k l_i s.
  const double lambda = w[0] - a[0] - k * l[0] * s;
  for (size_t i = 1; i < a.size(); ++i) EXPECT_NEAR(w[i] - a[i] - k * l[i] * s, lambda, 1e-12);
}

TEST(FilterAdjusted, WholeRangeAndMissingValues) {
  TempScope scope;
  FILTERRECORD f;
  FilterSetFlat(12, 2, &f);
  std::vector<double> x(101, 7), y(101, -1);
  x[0] = missing;
  x[40] = missing;  // inside: terms drop there too
  RANGEINFO r;
  r.start = 1, r.end = 100;
  FILTERADJWORK w;
  w.method = 3;
  FilterSeriesAdjusted(x.data(), y.data(), r, &f, nullptr, &w);
  for (int t = 1; t <= 100; ++t) EXPECT_NEAR(y[t], 7, 1e-13) << t;
  // No term available: missing.
  std::vector<double> gone(101, missing);
  FilterSeriesAdjusted(gone.data(), y.data(), r, &f, nullptr, &w);
  EXPECT_TRUE(IsMissing(y[50]));
}

std::vector<double> Fd(const std::vector<double>& x, double d, double fill, long start, long end) {
  std::vector<double> xs(x), y(x.size(), -1);
  RANGEINFO r;
  r.start = start, r.end = end;
  TempScope scope;
  FilterSeriesFD(xs.data(), y.data(), r, d, fill);
  return y;
}

TEST(FilterFD, IntegerOrdersAreExactDifferences) {
  std::vector<double> x(40);
  RandomSeed(3);
  randomNormals(x.data(), 40);
  const long start = 3, end = 37;
  EXPECT_EQ(Fd(x, 0, 0, start, end), [&] {
    std::vector<double> c(40, -1);
    for (long t = start; t <= end; ++t) c[t] = x[t];
    return c;
  }());
  const double fill = 0.25;
  const std::vector<double> d1 = Fd(x, 1, fill, start, end);
  const std::vector<double> d2 = Fd(x, 2, fill, start, end);
  auto at = [&](long t) { return t < start ? fill : x[t]; };
  for (long t = start; t <= end; ++t) {
    EXPECT_NEAR(d1[t], at(t) - at(t - 1), 1e-12) << t;
    EXPECT_NEAR(d2[t], at(t) - 2 * at(t - 1) + at(t - 2), 1e-12) << t;
  }
  // d = -1 inverts the difference of the mean-removed padded series:
  // y_t - y_(t-1) = x_t - (sum of the padded values)/N, with N = 2 * 64 here.
  const std::vector<double> s = Fd(x, -1, fill, start, end);
  double total = 0;
  for (long i = 0; i < 128; ++i) total += i <= end - start ? x[start + i] : fill;
  for (long t = start + 1; t <= end; ++t)
    EXPECT_NEAR(s[t] - s[t - 1], x[t] - total / 128, 1e-11) << t;
}

TEST(FilterFD, MaskedEntriesContributeFill) {
  std::vector<double> x = {0, 1, 2, 4, 8, 16, 32};
  std::vector<int16_t> mask = {0, 1, 1, 0, 1, 1, 1};
  std::vector<double> xs(x), y(7);
  RANGEINFO r;
  r.start = 1, r.end = 6;
  r.smpl = mask.data();
  TempScope scope;
  FilterSeriesFD(xs.data(), y.data(), r, 1, 0.5);
  EXPECT_NEAR(y[3], 0.5 - 2, 1e-12);
  EXPECT_NEAR(y[4], 8 - 0.5, 1e-12);
}

TEST(FilterComponents, SeasonalMeansAndTrend) {
  TempScope scope;
  std::vector<double> x(42), y(42);
  for (int t = 1; t <= 40; ++t) x[t] = (t - 1) % 4 + 1;  // its quarter number
  RANGEINFO r;
  r.start = 1, r.end = 40;
  FilterSeriesComponents(x.data(), y.data(), r, 4, FALSE);
  for (int t = 1; t <= 40; ++t) EXPECT_NEAR(y[t], 0, 1e-13);
  // Seasons plus a trend: all removed with the trend; without it, the deviations from the
  // seasonal means.
  for (int t = 1; t <= 40; ++t) x[t] = ((t - 1) % 4) * 2.0 + 0.3 * (t - 1);
  FilterSeriesComponents(x.data(), y.data(), r, 4, TRUE);
  for (int t = 1; t <= 40; ++t) EXPECT_NEAR(y[t], 0, 1e-12);
  FilterSeriesComponents(x.data(), y.data(), r, 4, FALSE);
  for (int t = 1; t <= 40; ++t) {
    double mean = 0;
    for (int u = (t - 1) % 4 + 1; u <= 40; u += 4) mean += x[u] / 10;
    EXPECT_NEAR(y[t], x[t] - mean, 1e-12);
  }
  // Masked entries are left out of the fit and get missing.
  std::vector<int16_t> mask(42, 1);
  mask[5] = 0;
  r.smpl = mask.data();
  FilterSeriesComponents(x.data(), y.data(), r, 4, TRUE);
  EXPECT_TRUE(IsMissing(y[5]));
  EXPECT_NEAR(y[6], 0, 1e-12);
}

}  // namespace
}  // namespace zota
