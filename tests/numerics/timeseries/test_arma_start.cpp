// ARMA start values on autocovariances of known processes.
#include "numerics/timeseries/arma_start.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace zota;

namespace {

struct Result {
  std::vector<double> ar, ma;
  long status;
};

Result Start(std::vector<int64_t> arLags, std::vector<int64_t> maLags, std::vector<double> c, long sweeps = 50) {
  Result r{std::vector<double>(arLags.size(), -9.0), std::vector<double>(maLags.size(), -9.0), 0};
  r.status = ARMAYuleSeidelZezorotes(arLags.data(), r.ar.data(), long(arLags.size()), maLags.data(), r.ma.data(),
                                     long(maLags.size()), c.data(), sweeps);
  return r;
}

// Autocovariances of the ARMA(1,1) process (1 - phi L) y = (1 + theta L) e, unit variance.
std::vector<double> Arma11(double phi, double theta, int lags) {
  std::vector<double> g(static_cast<size_t>(lags + 1));
  g[0] = (1.0 + 2.0 * phi * theta + theta * theta) / (1.0 - phi * phi);
  g[1] = (1.0 + phi * theta) * (phi + theta) / (1.0 - phi * phi);
  for (int k = 2; k <= lags; ++k) g[size_t(k)] = phi * g[size_t(k - 1)];
  return g;
}

TEST(ARMAStart, AutoregressiveParts) {
  Result ar1 = Start({1}, {}, {2.0, 1.2});
  EXPECT_EQ(ar1.status, TRUE);
  EXPECT_DOUBLE_EQ(ar1.ar[0], 0.6);

  // AR(2) with phi = (0.5, 0.3): rho1 = phi1/(1 - phi2), rho2 = phi1 rho1 + phi2.
  const double rho1 = 0.5 / 0.7, rho2 = 0.5 * rho1 + 0.3;
  Result ar2 = Start({1, 2}, {}, {1.0, rho1, rho2});
  EXPECT_NEAR(ar2.ar[0], 0.5, 1e-15);
  EXPECT_NEAR(ar2.ar[1], 0.3, 1e-15);

  // Gapped lags 1 and 4 with phi_4 = 0: the equations on lags 1 and 4 of an AR(1).
  Result gap = Start({1, 4}, {}, {1.0, 0.5, 0.25, 0.125, 0.0625});
  EXPECT_NEAR(gap.ar[0], 0.5, 1e-15);
  EXPECT_NEAR(gap.ar[1], 0.0, 1e-15);
}

TEST(ARMAStart, MovingAverageOfOneHalf) {
  Result ma = Start({}, {1}, {1.25, 0.5});
  EXPECT_EQ(ma.status, TRUE);
  EXPECT_NEAR(ma.ma[0], 0.5, 1e-12);
}

TEST(ARMAStart, MixedModelRecoversBothParts) {
  Result r = Start({1}, {1}, Arma11(0.5, 0.3, 3));
  EXPECT_EQ(r.status, TRUE);
  EXPECT_NEAR(r.ar[0], 0.5, 1e-13);
  EXPECT_NEAR(r.ma[0], 0.3, 1e-10);
}

TEST(ARMAStart, DivergentMovingAverageIsDropped) {
  // With q = 1 the AR coefficient is c(2)/c(1) = 0, so the filtered series keeps
  // rho1 = 0.6, beyond any MA(1): the sweeps diverge, the lag goes, and the AR part is
  // solved again with q = 0.
  Result r = Start({1}, {1}, {1.0, 0.6, 0.0});
  EXPECT_EQ(r.status, TRUE);
  EXPECT_EQ(r.ma[0], 0.0);
  EXPECT_DOUBLE_EQ(r.ar[0], 0.6);

  // Two MA lags: the top one is dropped first, the test repeated on 1 + theta_1 z.
  Result two = Start({}, {1, 2}, {1.0, 0.6, 0.45});
  EXPECT_EQ(two.status, TRUE);
  EXPECT_EQ(two.ma[1], 0.0);
}

TEST(ARMAStart, DegenerateInputGivesFalse) {
  const struct {
    std::vector<int64_t> ar, ma;
    std::vector<double> c;
  } cases[] = {
      {{1}, {}, {0.0, 0.0}},          // zero pivot in the Yule-Walker system
      {{}, {1}, {0.0, 0.0}},          // filtered variance 0
      {{2, 1}, {}, {1.0, 0.5, 0.2}},  // lags not increasing
      {{0}, {}, {1.0, 0.5}},          // lag not positive
  };
  for (const auto& c : cases) {
    Result r = Start(c.ar, c.ma, c.c);
    EXPECT_EQ(r.status, FALSE);
    for (double x : r.ar) EXPECT_EQ(x, 0.0);
    for (double x : r.ma) EXPECT_EQ(x, 0.0);
  }
}

TEST(ARMAStart, FilterRecordForm) {
  int64_t arLag = 1, maLag = 1;
  double arW = 0.0, maW = 0.0;
  FILTERRECORD ar{&arLag, &arW, 1, 1, 1}, ma{&maLag, &maW, 1, 1, 1};
  std::vector<double> c = Arma11(0.5, 0.3, 3);
  EXPECT_EQ(ARMAYuleSeidelZezorotes(&ar, &ma, c.data(), 50L), TRUE);
  EXPECT_NEAR(arW, 0.5, 1e-13);
  EXPECT_NEAR(maW, 0.3, 1e-10);
}

}  // namespace
