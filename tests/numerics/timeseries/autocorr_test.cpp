// Autocorrelations and Q statistics: the closed cases, the Durbin-Levinson recursion and a
// textbook Burg recursion written independently here, and chi-square tails in closed form.
#include "numerics/timeseries/autocorr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/memory.h"
#include "numerics/statistics/moments_sample.h"
#include "numerics/random/stream.h"

namespace zota {
namespace {

TEST(YuleCorrelations, OneToFive) {
  Sample s({1, 2, 3, 4, 5});
  double acf[5], pacf[5];
  long n;
  EXPECT_DOUBLE_EQ(YuleCorrelations(s.x.data(), s.R(), 4, TRUE, acf, pacf, nullptr, FALSE, &n), 2);
  EXPECT_EQ(n, 5);
  const double expect[5] = {2, 0.4, -0.1, -0.4, -0.4};  // acf[0] holds the variance
  for (int l = 0; l < 5; ++l) EXPECT_NEAR(acf[l], expect[l], 1e-15) << l;
  EXPECT_DOUBLE_EQ(pacf[1], 0.4);
  YuleCorrelations(s.x.data(), s.R(), 4, TRUE, acf, nullptr, nullptr, TRUE, &n);
  for (int l = 0; l < 5; ++l) EXPECT_NEAR(acf[l], 2 * (l ? expect[l] : 1), 1e-15) << l;
}

TEST(YuleCorrelations, MissingValuesAndZeroVariance) {
  // The missing value lowers n; its products count as 0 and the divisor is the sum of
  // squares of the valid deviations.
  Sample s({1, 2, missing, 4, 5});
  double acf[3];
  long n;
  const double v = YuleCorrelations(s.x.data(), s.R(), 2, TRUE, acf, nullptr, nullptr, FALSE, &n);
  EXPECT_EQ(n, 4);
  const double e[5] = {-2, -1, 0, 1, 2};  // deviations from the mean 3
  EXPECT_DOUBLE_EQ(v, 10.0 / 4);
  EXPECT_DOUBLE_EQ(acf[1], (e[0] * e[1] + e[3] * e[4]) / 10);
  EXPECT_DOUBLE_EQ(acf[2], (e[0] * e[2] + e[1] * e[3] + e[2] * e[4]) / 10);

  for (Sample flat : {Sample({3, 3, 3}), Sample({missing, missing})}) {
    double pacf[3], iacf[3];
    EXPECT_EQ(YuleCorrelations(flat.x.data(), flat.R(), 2, TRUE, acf, pacf, iacf, FALSE, &n), 0);
    EXPECT_TRUE(acf[0] == 1 && acf[1] == 0 && acf[2] == 0);
    EXPECT_TRUE(pacf[0] == 1 && pacf[2] == 0 && iacf[0] == 1 && iacf[1] == 0);
  }
}

// Durbin-Levinson recursion (Brockwell and Davis, Proposition 5.2.1).
std::vector<double> Levinson(const std::vector<double>& r, long L) {
  std::vector<double> phi(L + 1, 0), prev(L + 1, 0), out(L + 1, 0);
  out[0] = 1;
  double v = 1;
  for (long k = 1; k <= L; ++k) {
    double num = r[k];
    for (long j = 1; j < k; ++j) num -= prev[j] * r[k - j];
    const double a = num / v;
    phi[k] = a;
    for (long j = 1; j < k; ++j) phi[j] = prev[j] - a * prev[k - j];
    v *= 1 - a * a;
    prev = phi;
    out[k] = a;
  }
  return out;
}

TEST(PartialAutocorrelations, AgreeWithDurbinLevinson) {
  double pacf[4];
  double ar1[4] = {1, 0.6, 0.36, 0.216};
  PartialAutocorrelations(ar1, 3, pacf);
  EXPECT_NEAR(pacf[1], 0.6, 1e-15);
  EXPECT_NEAR(pacf[2], 0, 1e-14);
  EXPECT_NEAR(pacf[3], 0, 1e-14);

  std::vector<double> x(300);
  RandomSeed(41);
  randomNormals(x.data(), 300);
  for (int t = 1; t < 300; ++t) x[t] += 0.5 * x[t - 1];
  Sample s(x);
  double acf[9], p[9];
  long n;
  YuleCorrelations(s.x.data(), s.R(), 8, TRUE, acf, p, nullptr, FALSE, &n);
  acf[0] = 1;
  const std::vector<double> expect = Levinson(std::vector<double>(acf, acf + 9), 8);
  for (int l = 0; l <= 8; ++l) EXPECT_NEAR(p[l], expect[l], 1e-12) << l;
}

TEST(InverseAutocorrelations, ArOneClosedForm) {
  const double phi = 0.6, v = 2.5;
  double acf[4] = {1, phi, phi * phi, phi * phi * phi}, iacf[4];
  InverseAutocorrelations(acf, 3, iacf, FALSE, v);
  EXPECT_NEAR(iacf[0], 1, 1e-14);
  EXPECT_NEAR(iacf[1], -phi / (1 + phi * phi), 1e-14);
  EXPECT_NEAR(iacf[2], 0, 1e-14);
  InverseAutocorrelations(acf, 3, iacf, TRUE, v);
  EXPECT_NEAR(iacf[0], (1 + phi * phi) / (v * (1 - phi * phi)), 1e-13);
  EXPECT_NEAR(iacf[1], -phi / (v * (1 - phi * phi)), 1e-13);
}

// Burg's recursion in its textbook form: forward errors u_t and backward errors v_t of
// order k for t = k..N-1.
std::vector<double> TextbookBurg(const std::vector<double>& x, long L) {
  const long N = static_cast<long>(x.size());
  std::vector<double> u(x), v(x), out(L + 1, 1);
  for (long k = 1; k <= L; ++k) {
    double num = 0, den = 0;
    for (long t = k; t < N; ++t) {
      num += u[t] * v[t - 1];
      den += u[t] * u[t] + v[t - 1] * v[t - 1];
    }
    const double g = 2 * num / den;
    for (long t = N - 1; t >= k; --t) {
      const double ut = u[t], vt = v[t - 1];
      u[t] = ut - g * vt;
      v[t] = vt - g * ut;
    }
    out[k] = g;
  }
  return out;
}

TEST(BurgCorrelations, ReflectionCoefficientsAndImpliedCorrelations) {
  std::vector<double> x(200);
  RandomSeed(42);
  randomNormals(x.data(), 200);
  for (int t = 2; t < 200; ++t) x[t] += 0.4 * x[t - 1] - 0.3 * x[t - 2];
  double mean = 0;
  for (double v : x) mean += v / 200;
  std::vector<double> centred(x);
  for (double& v : centred) v -= mean;
  const std::vector<double> expect = TextbookBurg(centred, 6);

  Sample s(x);
  double acf[7], pacf[7], iacf[7];
  long n;
  const double scale = BurgCorrelations(s.x.data(), s.R(), 6, TRUE, acf, pacf, iacf, FALSE, &n);
  EXPECT_NE(scale, 0);
  EXPECT_EQ(n, 200);
  for (int k = 1; k <= 6; ++k) EXPECT_NEAR(pacf[k], expect[k], 1e-12) << k;
  // The implied correlations have the reflection coefficients as their partials.
  acf[0] = 1;
  const std::vector<double> back = Levinson(std::vector<double>(acf, acf + 7), 6);
  for (int k = 1; k <= 6; ++k) EXPECT_NEAR(back[k], pacf[k], 1e-10) << k;
  EXPECT_DOUBLE_EQ(iacf[0], 1);
}

TEST(BurgCorrelations, DegenerateSeries) {
  // -1, 1, -1, 1: the first reflection coefficient is -1 and the prediction variance 0.
  Sample alt({-1, 1, -1, 1});
  double acf[3], pacf[3];
  long n;
  EXPECT_EQ(BurgCorrelations(alt.x.data(), alt.R(), 1, TRUE, acf, pacf, nullptr, FALSE, &n), 0);
  EXPECT_DOUBLE_EQ(pacf[1], -1);
  // Past an exact fit, and at lags of N or more, the coefficients are not numbers.
  BurgCorrelations(alt.x.data(), alt.R(), 2, TRUE, acf, pacf, nullptr, FALSE, &n);
  EXPECT_TRUE(IsMissing(pacf[2]));
  Sample two({1, 3});
  BurgCorrelations(two.x.data(), two.R(), 2, TRUE, acf, pacf, nullptr, FALSE, &n);
  EXPECT_FALSE(IsMissing(pacf[1]));
  EXPECT_TRUE(IsMissing(pacf[2]));
  // No variation: trivial correlations, acf[0] the second moment.
  Sample flat({2, 2, 2});
  EXPECT_EQ(BurgCorrelations(flat.x.data(), flat.R(), 2, TRUE, acf, pacf, nullptr, FALSE, &n), 0);
  EXPECT_TRUE(acf[0] == 0 && acf[1] == 0 && pacf[0] == 1 && pacf[2] == 0);
  EXPECT_EQ(BurgCorrelations(flat.x.data(), flat.R(), 2, TRUE, nullptr, nullptr, nullptr, TRUE, &n),
            0);
}

TEST(QStatistic, LjungBoxWithClosedFormTails) {
  // Chi-square tails in closed form: df 2: e^(-q/2); df 4: e^(-q/2)(1 + q/2).
  double r[6] = {1, 0.5, 0.2, -0.1, 0.3, 0.05}, sig;
  double q = QStatistic(r, 1, 2, 10, 0, &sig);
  EXPECT_NEAR(q, 10 * 12 * (0.25 / 9 + 0.04 / 8), 1e-13);
  EXPECT_NEAR(sig, std::exp(-q / 2), 1e-10);
  q = QStatistic(r, 1, 5, 40, 1, &sig);
  double sum = 0;
  for (int l = 1; l <= 5; ++l) sum += r[l] * r[l] / (40 - l);
  EXPECT_NEAR(q, 40 * 42 * sum, 1e-12);
  EXPECT_NEAR(sig, std::exp(-q / 2) * (1 + q / 2), 1e-10);
}

TEST(QStatistic, UndefinedCasesAreMissing) {
  double r[11] = {0.1, 0.2, 0.3, 0.4, 0.5, 1, 0.5, 0.4, 0.3, 0.2, 0.1}, sig = 0;
  double* lag0 = r + 5;
  EXPECT_TRUE(IsMissing(QStatistic(lag0, 1, 5, 5, 0, &sig)));  // a lag of n or more
  EXPECT_TRUE(IsMissing(sig));
  EXPECT_TRUE(IsMissing(QStatistic(lag0, -5, 2, 5, 0, &sig)));  // a lead of n or more
  EXPECT_TRUE(IsMissing(sig));
  // More degrees removed than lags: Q is defined, its significance is not.
  EXPECT_FALSE(IsMissing(QStatistic(lag0, 1, 3, 50, 3, &sig)));
  EXPECT_TRUE(IsMissing(sig));
  // Leads and lags together, within n.
  const double q = QStatistic(lag0, -2, 2, 50, 0, &sig);
  double sum = 0;
  for (int l = -2; l <= 2; ++l) sum += lag0[l] * lag0[l] / (50 - std::abs(l));
  EXPECT_NEAR(q, 50 * 52 * sum, 1e-12);
}

}  // namespace
}  // namespace zota
