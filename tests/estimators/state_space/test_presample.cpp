// The presample solver against closed forms: vec P = (I - A (x) A)^-1 vec SW for a
// stationary A, unit roots made diffuse, the stationary rank and its G matrix, and the
// initial state's modes.
#include <cmath>
#include <vector>

#include "estimators/state_space/state_space_support.h"
#include "estimators/work_arrays.h"
#include "numerics/linalg/lu.h"

namespace zota {

namespace {

// (I - A (x) A)^-1 vec SW, packed, for a stationary A (n x n by columns) and SW = I.
std::vector<double> KroneckerSolution(const std::vector<double>& a, long n) {
  const long m = n * n;
  std::vector<double> k(size_t(m * m)), b(static_cast<size_t>(m)), x(static_cast<size_t>(m));
  for (long i = 0; i < n; ++i)
    for (long j = 0; j < n; ++j) {
      const long row = i + j * n;
      b[size_t(row)] = i == j ? 1.0 : 0.0;
      for (long p = 0; p < n; ++p)
        for (long q = 0; q < n; ++q)
          k[size_t(row + (p + q * n) * m)] = (row == p + q * n ? 1.0 : 0.0) - a[size_t(i + p * n)] * a[size_t(j + q * n)];
    }
  GaussSolver(k.data(), b.data(), x.data(), m);
  std::vector<double> packed;
  for (long i = 0; i < n; ++i)
    for (long j = 0; j <= i; ++j) packed.push_back(x[size_t(i + j * n)]);
  return packed;
}

TEST_F(StateSpaceTest, PresampleVarianceMatchesClosedForms) {
  const double r = 0.9 * std::cos(0.7), s = 0.9 * std::sin(0.7);
  struct Case {
    const char* what;
    long n;
    std::vector<double> a;       // by columns
    std::vector<double> p;       // expected finite part (empty: the Kronecker solution)
    std::vector<double> pinf;    // expected diffuse part
    long units;
  } cases[] = {
      {"AR(1) 0.5", 1, {0.5}, {4.0 / 3}, {0}, 0},
      {"random walk", 1, {1}, {0}, {1}, 1},
      {"unit root and AR 0.5", 2, {1, 0, 0, 0.5}, {0, 0, 4.0 / 3}, {1, 0, 0}, 1},
      {"0.9 rotation", 2, {r, s, -s, r}, {}, {0, 0, 0}, 0},
      {"general stationary", 2, {0.5, -0.4, 0.3, 0.7}, {}, {0, 0, 0}, 0},
      {"unit rotation", 2, {std::cos(0.7), std::sin(0.7), -std::sin(0.7), std::cos(0.7)}, {0, 0, 0}, {1, 0, 1}, 2},
      {"root 0.9999995 is stationary here", 1, {0.9999995}, {1 / (1 - 0.9999995 * 0.9999995)}, {0}, 0},
  };
  for (const Case& c : cases) {
    DLMTRANSFORM tr;
    DLMStationarySetup(c.n, c.n, &tr);
    std::vector<double> sw(size_t(PackedSize(c.n)), 0.0), P(sw.size()), PInf(sw.size());
    for (long i = 0; i < c.n; ++i) sw[size_t(PackedIndex(i, i))] = 1;
    const long units = PSDInitSchur(c.a.data(), sw.data(), nullptr, nullptr, c.n, c.n, P.data(), PInf.data(),
                                    nullptr, &tr);
    EXPECT_EQ(units, c.units) << c.what;
    const std::vector<double> want = c.p.empty() ? KroneckerSolution(c.a, c.n) : c.p;
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_NEAR(P[i], want[i], 1e-9 * std::max(1.0, std::fabs(want[i]))) << c.what << " P " << i;
      EXPECT_NEAR(PInf[i], c.pinf[i], 1e-12) << c.what << " PInf " << i;
    }
  }
}

TEST_F(StateSpaceTest, PresampleMeanAndShockLoadings) {
  DLMTRANSFORM tr;
  DLMStationarySetup(2, 1, &tr);
  // x = 0.5 x + 1: mean 2.
  double a1[1] = {0.5}, sw1[1] = {1}, z1[1] = {1}, p1[1], m1[1];
  PSDInitSchur(a1, sw1, nullptr, z1, 1, 1, p1, nullptr, m1, &tr);
  EXPECT_NEAR(m1[0], 2.0, 1e-12);
  // A random walk keeps mean 0 even with an intercept.
  double a2[1] = {1};
  PSDInitSchur(a2, sw1, nullptr, z1, 1, 1, p1, nullptr, m1, &tr);
  EXPECT_EQ(m1[0], 0.0);
  // Two states, one shock loading (1, 0.5): P = (I - A (x) A)^-1 vec(f f'); mean (I - A)^-1 z.
  double a[4] = {0.5, -0.4, 0.3, 0.7}, f[2] = {1, 0.5}, z[2] = {1, -2}, P[3], PInf[3], m[2];
  EXPECT_EQ(PSDInitSchur(a, sw1, f, z, 2, 1, P, PInf, m, &tr), 0);
  // By iteration of V = A V A' + f f', which converges for this A.
  double V[4] = {0, 0, 0, 0};
  for (int it = 0; it < 2000; ++it) {
    double W[4];
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j) {
        double sum = f[i] * f[j];
        for (int p = 0; p < 2; ++p)
          for (int q = 0; q < 2; ++q) sum += a[i + 2 * p] * V[p + 2 * q] * a[j + 2 * q];
        W[i + 2 * j] = sum;
      }
    for (int i = 0; i < 4; ++i) V[i] = W[i];
  }
  EXPECT_NEAR(P[0], V[0], 1e-10);
  EXPECT_NEAR(P[1], V[1], 1e-10);
  EXPECT_NEAR(P[2], V[3], 1e-10);
  const double det = (1 - 0.5) * (1 - 0.7) - (-0.3) * (0.4);
  EXPECT_NEAR(m[0], ((1 - 0.7) * 1 + 0.3 * -2) / det, 1e-12);
  EXPECT_NEAR(m[1], (-0.4 * 1 + (1 - 0.5) * -2) / det, 1e-12);
}

TEST_F(StateSpaceTest, StationaryRankAndGMatrix) {
  DLMTRANSFORM tr;
  DLMStationarySetup(3, 3, &tr);
  double nearUnit[1] = {0.9999995};
  EXPECT_EQ(DLMStationaryRank(nearUnit, 1, &tr), 0);  // a unit root for the rank
  double stationary[4] = {0.5, -0.4, 0.3, 0.7};
  ASSERT_EQ(DLMStationaryRank(stationary, 2, &tr), 2);
  double G[4] = {9, 9, 9, 9};
  DLMStationaryGMatrix(G, 2, &tr);
  EXPECT_EQ(G[0], 1);
  EXPECT_EQ(G[1], 0);
  EXPECT_EQ(G[2], 0);
  EXPECT_EQ(G[3], 1);
  double units[4] = {1, 0, 0, 1};
  EXPECT_EQ(DLMStationaryRank(units, 2, &tr), 0);
  // A cointegrated pair: x1 a random walk, x2 = x1 + stationary; G x is stationary and
  // G A = S22 G.
  double a[9] = {1, 0.6, 0, 0, 0.4, 0, 0, 0, 0.3};
  ASSERT_EQ(DLMStationaryRank(a, 3, &tr), 2);
  double g[6];
  DLMStationaryGMatrix(g, 3, &tr);
  // Every row of G annihilates the unit-root eigenvector (1, 1, 0) of A.
  for (int o = 0; o < 2; ++o) EXPECT_NEAR(g[o] * 1 + g[o + 2] * 1, 0.0, 1e-12) << o;
  double nan[1] = {std::nan("")};
  EXPECT_EQ(DLMStationaryRank(nan, 1, &tr), -1);
}

TEST_F(StateSpaceTest, InitialStateModes) {
  const double r = 0.9 * std::cos(0.7), s = 0.9 * std::sin(0.7);
  double a[4] = {r, s, -s, r}, sw[3] = {1, 0, 1};
  DYNAMICInfo d;
  d.Setup(2, 0, 0, 2);
  d.A = SingleArray(a);
  d.SW = SingleArray(sw);
  d.presampleMode = 1;
  d.InitialState(1);
  const double ergodic[3] = {d.P[0], d.P[1], d.P[2]};
  EXPECT_EQ(d.nDiffuse, 0);
  // G = I reduces nothing: the ergodic solution.
  double g[4] = {1, 0, 0, 1};
  d.G = SingleArray(g);
  d.nGRows = 2;
  d.presampleMode = 5;
  d.InitialState(1);
  EXPECT_EQ(d.nDiffuse, 0);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(d.P[i], ergodic[i], 1e-10);
  // One row: the other direction is diffuse.
  double g1[2] = {1, 0};
  d.G = SingleArray(g1);
  d.nGRows = 1;
  d.InitialState(1);
  EXPECT_EQ(d.nDiffuse, 1);
  EXPECT_NEAR(d.PInf[0], 0, 1e-12);
  EXPECT_NEAR(d.PInf[2], 1, 1e-12);
  // Mode 2 without X0 and SX0 starts from zero with no diffuse part.
  d.G = DPACCESS{};
  d.nGRows = 0;
  d.presampleMode = 2;
  d.InitialState(1);
  EXPECT_EQ(d.nDiffuse, 0);
  EXPECT_EQ(d.x[0], 0);
  EXPECT_EQ(d.P[0], 0);
  EXPECT_EQ(d.P[2], 0);
  // SH0 of rank one.
  double sh0[3] = {1, 1, 1};
  d.SH0 = SingleArray(sh0);
  d.InitialState(1);
  EXPECT_EQ(d.nDiffuse, 1);
  EXPECT_EQ(d.PInf[1], 1);
}

}  // namespace

}  // namespace zota
