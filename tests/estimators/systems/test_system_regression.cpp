// System kernels: the Gaussian log likelihood against R's logLik, minimum distance against
// systemfit's SUR of General Electric and Westinghouse (Grunfeld), and the stacked moment
// covariances against their single-equation and unmasked forms.
#include <gtest/gtest.h>

#include <cstring>

#include "estimators/covariance/moment_covariance.h"
#include "estimators/systems/system_moment_covariance.h"
#include "estimators/systems/system_regression.h"
#include "estimators/work_arrays.h"
#include "tests/estimators/estimator_fixtures.h"

using namespace zota;
using namespace zota::testing;

namespace {

TEST(SystemRegression, OneEquationLogLikelihoodIsTheRegressionsOwn) {
  TempScope scope;
  std::vector<double> air = Series(kStackAir), water = Series(kStackWater), acid = Series(kStackAcid),
                      loss = Series(kStackLoss);
  Columns x{nullptr, air.data(), water.data(), acid.data()};
  const RANGEINFO range = Range(1, 21);
  LeastSquares ls(x, loss, range);
  SYSREGINFO sys;
  sys.nEquations = 1, sys.nCoefficients = 4;
  sys.SetupBlocks();
  double rss = 0;
  for (int t = 1; t <= 21; ++t) rss += ls.residuals[size_t(t)] * ls.residuals[size_t(t)];
  sys.sigmaHat[0] = rss / 21;
  sys.nObservations = 21;
  EXPECT_NEAR(sys.LogL(), -52.2877955024, 1e-9);
  // A given covariance equal to the estimate gives the same value; zero or singular ones NA.
  double given = rss / 21;
  sys.sigmaGiven = &given;
  EXPECT_NEAR(sys.LogL(), -52.2877955024, 1e-9);
  given = 0;
  EXPECT_TRUE(IsMissing(sys.LogL()));
  sys.sigmaGiven = nullptr;
  sys.sigmaHat[0] = 0;
  EXPECT_TRUE(IsMissing(sys.LogL()));
}

// General Electric (firm 3) and Westinghouse (firm 8), 20 years each, as two equations.
struct TwoFirms {
  TempScope scope;
  std::vector<double> inv[2], value[2], capital[2], zero = std::vector<double>(21, 0.0);
  std::vector<double*> residualData, derivData;
  SYSREGINFO sys;
  RANGEINFO range = Range(1, 20);
  TwoFirms() {
    const int firms[2] = {3, 8};
    for (int e = 0; e < 2; ++e) {
      inv[e] = value[e] = capital[e] = std::vector<double>(21);
      for (int r = 0, t = 0; r < 200; ++r)
        if (kGrunFirm[r] == firms[e]) {
          ++t;
          inv[e][size_t(t)] = kGrunInv[r], value[e][size_t(t)] = kGrunValue[r], capital[e][size_t(t)] = kGrunCapital[r];
        }
    }
    sys.nEquations = 2, sys.nCoefficients = 6;
    sys.SetupBlocks();
    // Residuals at b = 0 are the dependent variables; the derivatives (of the fit) are
    // block-diagonal: coefficient k of equation e has the regressor in row e, zero elsewhere.
    residualData = {inv[0].data(), inv[1].data()};
    sys.residualExtract.count = 2, sys.residualExtract.data = residualData.data();
    sys.residualExtract.extractFunc = LinearExtract;
    for (int e = 0; e < 2; ++e)
      for (int c = 0; c < 3; ++c)
        for (int f = 0; f < 2; ++f)
          derivData.push_back(f != e ? zero.data() : c == 0 ? nullptr : c == 1 ? value[e].data() : capital[e].data());
    sys.derivativeExtract.count = 12, sys.derivativeExtract.data = derivData.data();
    sys.derivativeExtract.extractFunc = LinearExtract;
  }
  // The minimum-distance estimate from b = 0: H^-1 g.
  std::vector<double> Estimate(double* h) {
    std::vector<double> g(6), b(6);
    sys.MDHessian(range, h, g.data());
    symalg(h, 6, SYMALG_INVERSE, nullptr, nullptr);
    for (long i = 0; i < 6; ++i)
      for (long j = 0; j < 6; ++j) b[size_t(i)] += h[i >= j ? i * (i + 1) / 2 + j : j * (j + 1) / 2 + i] * g[size_t(j)];
    return b;
  }
};

TEST(SystemRegression, MinimumDistanceWithTheInverseResidualCovarianceIsSUR) {
  TwoFirms s;
  std::vector<double> h(21);
  // Identity weight: equation-by-equation least squares; their residual covariance (divisor
  // N) inverted becomes the weight of the second step.
  std::vector<double> ols = s.Estimate(h.data());
  std::vector<double> u[2] = {std::vector<double>(21), std::vector<double>(21)};
  for (int e = 0; e < 2; ++e)
    for (int t = 1; t <= 20; ++t)
      u[e][size_t(t)] = s.inv[e][size_t(t)] - ols[size_t(3 * e)] - ols[size_t(3 * e + 1)] * s.value[e][size_t(t)] -
                        ols[size_t(3 * e + 2)] * s.capital[e][size_t(t)];
  for (int e = 0; e < 2; ++e)
    for (int f = 0; f <= e; ++f) {
      double c = 0;
      for (int t = 1; t <= 20; ++t) c += u[e][size_t(t)] * u[f][size_t(t)];
      s.sys.sigmaWeight[e * (e + 1) / 2 + f] = c / 20;
    }
  symalg(s.sys.sigmaWeight, 2, SYMALG_INVERSE, nullptr, nullptr);
  ExpectRelative(s.Estimate(h.data()),
                 {-27.7193171236, 0.0383102065269, 0.139036274085, -1.25198822814, 0.0576297962617, 0.0639780665369},
                 1e-8);

  // The robust sandwich is the same whether the bread and the result share an array.
  MCOVINFO white;
  std::vector<double> separate(21), shared(h);
  s.sys.MDRobust(&white, s.range, h.data(), separate.data());
  s.sys.MDRobust(&white, s.range, shared.data(), shared.data());
  for (size_t i = 0; i < 21; ++i) EXPECT_DOUBLE_EQ(separate[i], shared[i]) << i;
  EXPECT_GT(separate[0], 0);
}

// Two equations with two instruments: residual and instrument series.
struct StackedMoments {
  TempScope scope;
  std::vector<double> u1 = {0, 0.5, -1, 2, 0.3, -0.7, 1.2}, u2 = {0, 1, 0.4, -0.2, -1.5, 0.8, 0.1},
                      z = {0, 2, -1, 0.5, 1.5, -2, 1};
  std::vector<double*> uData{u1.data(), u2.data()};
  SYSREGINFO sys;
  GMMINFO gmm;
  MCOVINFO mcov;
  StackedMoments(long equations, double* mask) {
    sys.nEquations = equations, sys.nCoefficients = 1;
    sys.SetupBlocks();
    sys.residualExtract.count = equations, sys.residualExtract.data = uData.data();
    sys.residualExtract.extractFunc = LinearExtract;
    gmm.SetupBlocks(2, 1);
    gmm.instrumentSeries[1] = z.data();
    gmm.momentMask = mask;
    long kept = 0;
    for (long m = 0; m < equations * 2; ++m) kept += mask == nullptr || mask[m] != 0;
    gmm.nMoments = kept;
    sys.GMMSetupBlocks(&gmm);
    gmm.mcov = &mcov;
    mcov.lags = 1;
    mcov.weights = MCOVINFO::WeightVector(1, 1, kWindowBartlett, 0);
  }
};

TEST(SystemMomentCovariance, OneEquationMatchesTheSingleEquationKernel) {
  StackedMoments s(1, nullptr);
  std::vector<double> sys(3), single(3);
  SysMCovZudep(sys.data(), &s.sys, &s.gmm, 0, Range(1, 6));
  MCovZudep(single.data(), s.u1.data(), &s.gmm, 0, Range(1, 6));
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(sys[i], single[i], 1e-12) << i;
}

TEST(SystemMomentCovariance, AMaskKeepsOnlyItsMomentsInEveryKernel) {
  // The full system and one without the second equation's constant moment (pair (1, 0)).
  double mask[4] = {1, 1, 0, 1};
  StackedMoments full(2, nullptr), masked(2, mask);
  const int keep[3] = {0, 1, 3};
  using Kernel = long (*)(double*, SYSREGINFO*, GMMINFO*, CMOMSTYLE, const RANGEINFO&);
  for (Kernel kernel : {Kernel(SysMCovZudep), Kernel(SysMCovNoZudep), Kernel(SysMCovBase)}) {
    std::vector<double> a(10), b(6);
    kernel(a.data(), &full.sys, &full.gmm, 0, Range(1, 6));
    kernel(b.data(), &masked.sys, &masked.gmm, 0, Range(1, 6));
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j <= i; ++j)
        EXPECT_NEAR(b[size_t(i * (i + 1) / 2 + j)], a[size_t(PackedIndex(keep[i], keep[j]))], 1e-12);
  }
  // The stacked moment vector skips the same pair.
  EXPECT_EQ(masked.sys.GMMUZVector(&masked.gmm, Range(1, 6)), 6);
  full.sys.GMMUZVector(&full.gmm, Range(1, 6));
  for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(masked.gmm.zu[i], full.gmm.zu[keep[i]]);
}

TEST(SystemMomentCovariance, ClustersCoverEveryGroupAndLeaveTheExtractionAlone) {
  StackedMoments s(2, nullptr);
  std::vector<double> cluster = {0, 1, 1, 2, 2, 2, 3};
  s.mcov.flags = kMCovClusters;
  s.mcov.groups = DataGroup(cluster.data(), Range(1, 6));
  s.mcov.groupTest.values = cluster.data();
  std::vector<double> sc(10);
  EXPECT_EQ(SysMCovGroup(sc.data(), &s.sys, &s.gmm, 0, Range(1, 6)), 6);
  EXPECT_EQ(s.gmm.instruments.mappedSmplFunc, nullptr);
  // Element (0, 0): the sum over clusters of (sum of u1 z0)^2, z0 the constant.
  const double c1 = 0.5 - 1, c2 = 2 + 0.3 - 0.7, c3 = 1.2;
  EXPECT_NEAR(sc[0], c1 * c1 + c2 * c2 + c3 * c3, 1e-12);
  EXPECT_EQ(s.sys.GMMUZVector(&s.gmm, Range(1, 6)), 6);
}

TEST(SystemRegression, GMMSandwichIsBreadGWSWGBread) {
  StackedMoments s(2, nullptr);
  s.mcov.flags = kMCovDependent;
  const double g[4] = {1, -2, 0.5, 3}, w[10] = {2, 0.3, 1.5, 0, 0.2, 1, 0.1, 0, 0.4, 2.5};
  std::memcpy(s.gmm.zx, g, sizeof g);
  std::memcpy(s.gmm.wMatrix, w, sizeof w);
  s.sys.GMMUZVector(&s.gmm, Range(1, 6));
  double h, gradient, v, bread = 0.25;
  s.sys.GMMHessian(&s.gmm, &h, &gradient);
  std::vector<double> sm(10);
  SysMCovZudep(sm.data(), &s.sys, &s.gmm, 0, Range(1, 6));
  s.sys.GMMRobust(&s.gmm, Range(1, 6), &bread, &v);
  double wg[4] = {0, 0, 0, 0}, meat = 0;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) wg[i] += w[PackedIndex(i, j)] * g[j];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) meat += wg[i] * sm[size_t(PackedIndex(i, j))] * wg[j];
  EXPECT_NEAR(v, 0.25 * meat * 0.25, 1e-12);
  EXPECT_NEAR(h, g[0] * wg[0] + g[1] * wg[1] + g[2] * wg[2] + g[3] * wg[3], 1e-12);
  // The bread may be the result array.
  s.sys.GMMRobust(&s.gmm, Range(1, 6), &bread, &bread);
  EXPECT_DOUBLE_EQ(bread, v);
}

TEST(SystemRegression, ThreeStageWeightEqualsItsKroneckerProduct) {
  StackedMoments s(2, nullptr);
  // G: one coefficient, moments 4; a cross-equation weight and an instrument weight.
  const double g[4] = {1, -2, 0.5, 3};
  std::memcpy(s.gmm.zx, g, sizeof g);
  s.sys.GMMUZVector(&s.gmm, Range(1, 6));
  const double omega[3] = {2, 0.5, 1}, a[3] = {1.5, -0.3, 0.8};
  std::memcpy(s.sys.sigmaWeight, omega, sizeof omega);
  std::memcpy(s.gmm.wSingle, a, sizeof a);
  double hk, gk, hg, gg;
  s.sys.kronecker = TRUE;
  const double objK = s.sys.GMMObjectiveRecalc(&s.gmm);
  s.sys.GMMHessian(&s.gmm, &hk, &gk);
  SysMCovBase(s.gmm.wMatrix, &s.sys, &s.gmm, 0, Range(1, 6));  // the product, packed
  s.sys.kronecker = FALSE;
  const double objG = s.sys.GMMObjectiveRecalc(&s.gmm);
  s.sys.GMMHessian(&s.gmm, &hg, &gg);
  EXPECT_NEAR(objK, objG, 1e-12);
  EXPECT_NEAR(hk, hg, 1e-12);
  EXPECT_NEAR(gk, gg, 1e-12);
}

}  // namespace
