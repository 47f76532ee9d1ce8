// The GARCH model state on its own: analytic derivatives against the fourth-order
// differences of the likelihood, and the start pattern of the coefficient blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "estimators/garch/garch_logs.h"
#include "estimators/garch/garch_model.h"
#include "estimators/work_arrays.h"
#include "numerics/optimisers/quasi_newton.h"

namespace zota {
namespace {

// A simulated GARCH(1,1) path with mean 0.1 over entries 1..n (fixed seed, Box-Muller).
std::vector<double> Simulated(long n) {
  std::vector<double> y(size_t(n + 1), 0.0);
  uint64_t state = 12345;
  auto uniform = [&] {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return (double(state >> 11) + 0.5) / 9007199254740992.0;
  };
  double h = 1, u = 0;
  for (long t = 1; t <= n; ++t) {
    const double z = std::sqrt(-2 * std::log(uniform())) * std::cos(6.283185307179586 * uniform());
    h = 0.05 + 0.1 * u * u + 0.85 * h;
    u = std::sqrt(h) * z;
    y[size_t(t)] = 0.1 + u;
  }
  return y;
}

struct Model {
  GARCHINFO g;
  std::vector<double> y;
  const double* data[1];
  Model(long n, bool analytic) : y(Simulated(n)) {
    data[0] = y.data();
    g.range = RANGEINFO{1, n};
    g.depData = data;
    g.meanConstants = 1;
    g.nMeanCoeffs = 1;
    g.cStart = 1, g.aStart = 2, g.bStart = 3, g.dStart = 4, g.xStart = 4, g.extraStart = 4;
    g.nFree = 4;
    g.analyticDerivatives = int16_t(analytic);
    g.derivatives = analytic ? GARCHINFO::AnalyticalGradientAndHessian : GARCHINFO::NumericalGradientAndHessian;
    g.Allocate();
    g.presample[0] = 1.2;
    QNSetup(&g.nonlin, 4, FALSE);
  }
};

// The analytic gradient of the standard recursion (mean, C, A, B) agrees with fourth-order
// differences of the likelihood away from the maximum, entry by entry and in sum.
TEST(GarchModel, AnalyticGradientMatchesFourthOrderDifferences) {
  Model a(400, true), d(400, false);
  d.g.nonlin.derives = 3;
  double b[4] = {0.08, 0.07, 0.12, 0.8};
  double c[4] = {0.08, 0.07, 0.12, 0.8};
  a.g.derivatives(b, 1, TRUE, TRUE, nullptr, &a.g);
  d.g.derivatives(c, 1, TRUE, TRUE, nullptr, &d.g);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(a.g.nonlin.gradient[i], d.g.nonlin.gradient[i], 1e-6 * std::fabs(d.g.nonlin.gradient[i]) + 1e-7) << i;
    // The analytic routine keeps derivatives of minus each entry's log likelihood.
    for (int64_t t = 1; t <= 400; t += 37)
      EXPECT_NEAR(-a.g.obsGradient[i][t], d.g.obsGradient[i][t], 1e-6 * (std::fabs(d.g.obsGradient[i][t]) + 1)) << i << " " << t;
  }
  // BHHH: both form the same outer-product inverse Hessian.
  for (int k = 0; k < 10; ++k) EXPECT_NEAR(a.g.nonlin.hinv[k], d.g.nonlin.hinv[k], 1e-5 * std::fabs(d.g.nonlin.hinv[k]) + 1e-12) << k;
}

// Two correlated simulated series for the BEKK forms: the second is the first's shock
// mixed with its own, both with GARCH(1,1) variances.
struct BivariateModel {
  GARCHINFO g;
  std::vector<double> y1, y2;
  const double* data[2];
  BivariateModel(long n, int32_t form, int32_t lagBlock, long lagSize, long arch, bool analytic)
      : y1(Simulated(n)), y2(Simulated(n + 7)) {
    for (long t = 1; t <= n; ++t) y2[size_t(t)] = 0.5 * y1[size_t(t)] + y2[size_t(t + 7)];
    data[0] = y1.data(), data[1] = y2.data();
    g.nVar = 2, g.nPacked = 3;
    g.mvForm = form;
    g.range = RANGEINFO{1, n};
    g.depData = data;
    g.meanConstants = 1;
    g.nMeanCoeffs = 2;
    g.cBlock = kBlockLower, g.cSize = 3;
    g.aBlock = g.bBlock = g.dBlock = lagBlock;
    g.aSize = g.bSize = g.dSize = lagSize;
    g.archLags = arch, g.garchLags = 1;
    g.cStart = 2, g.aStart = 5, g.bStart = 5 + arch * lagSize;
    g.dStart = g.xStart = g.extraStart = g.bStart + lagSize;
    g.nFree = g.extraStart;
    g.likelihood = &GARCHINFO::BEKKLikelihood;
    g.analyticDerivatives = int16_t(analytic);
    g.derivatives = analytic ? GARCHINFO::BEKKGradientAndHessian : GARCHINFO::NumericalGradientAndHessian;
    g.Allocate();
    g.presample[0] = 1.1, g.presample[1] = 0.4, g.presample[2] = 1.3;
    QNSetup(&g.nonlin, g.nFree, FALSE);
  }
};

// The BEKK gradient (full, triangular and diagonal lag blocks; two ARCH lags for the full
// one) agrees with fourth-order differences of the likelihood, entry by entry and in sum.
TEST(GarchModel, BekkGradientMatchesFourthOrderDifferences) {
  struct Case {
    int32_t form, block;
    long size, arch;
    std::vector<double> b;
  } cases[] = {
      {kFormBEKK, kBlockFull, 4, 2,
       {0.1, 0.05, 0.2, 0.05, 0.25, 0.25, 0.03, -0.02, 0.2, 0.1, 0.0, 0.01, 0.1, 0.93, 0.02, 0.01, 0.92}},
      {kFormTBEKK, kBlockLower, 3, 1, {0.1, 0.05, 0.2, 0.05, 0.25, 0.3, 0.02, 0.28, 0.93, 0.01, 0.92}},
      {kFormDBEKK, kBlockDiagonal, 2, 1, {0.1, 0.05, 0.2, 0.05, 0.25, 0.3, 0.28, 0.93, 0.92}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    BivariateModel a(300, c.form, c.block, c.size, c.arch, true), d(300, c.form, c.block, c.size, c.arch, false);
    ASSERT_EQ(size_t(a.g.nFree), c.b.size());
    d.g.nonlin.derives = 3;
    std::vector<double> b = c.b, e = c.b;
    a.g.derivatives(b.data(), 1, TRUE, TRUE, nullptr, &a.g);
    d.g.derivatives(e.data(), 1, TRUE, TRUE, nullptr, &d.g);
    for (long i = 0; i < a.g.nFree; ++i) {
      EXPECT_NEAR(a.g.nonlin.gradient[i], d.g.nonlin.gradient[i], 1e-6 * std::fabs(d.g.nonlin.gradient[i]) + 1e-6) << i;
      for (int64_t t = 1; t <= 300; t += 23)
        EXPECT_NEAR(-a.g.obsGradient[i][t], d.g.obsGradient[i][t], 1e-6 * (std::fabs(d.g.obsGradient[i][t]) + 1))
            << i << " " << t;
    }
  }
}

// Relative steps by DERIVES, from the coefficient alone at the first iteration.
TEST(GarchModel, NumericalStepsFollowDerives) {
  Model m(50, false);
  double b[4] = {0.0, 5.0, 0.1, 0.8};
  m.g.derivatives(b, 1, TRUE, FALSE, nullptr, &m.g);
  EXPECT_DOUBLE_EQ(m.g.nonlin.derivWork[0], 1e-6);
  EXPECT_DOUBLE_EQ(m.g.nonlin.derivWork[1], 5e-6);
  // A later BFGS iteration takes 10 e sqrt(hinv(i,i)) as the floor: 0.04 gives 2e-6.
  std::fill(m.g.nonlin.hinv, m.g.nonlin.hinv + 10, 0.0);
  m.g.nonlin.hinv[0] = 0.04;
  m.g.derivatives(b, 2, FALSE, FALSE, nullptr, &m.g);
  EXPECT_DOUBLE_EQ(m.g.nonlin.derivWork[0], 2e-6);
  EXPECT_DOUBLE_EQ(m.g.nonlin.derivWork[1], 5e-6);
}

// Start patterns: the total spread over the lags on the own-variance terms, its square
// root where a coefficient enters squared (BEKK).
TEST(GarchModel, InitializePattern) {
  GARCHINFO g;
  g.nVar = 2, g.nPacked = 3;
  struct Case {
    int32_t cBlock, shape;
    long step, lags;
    double total, diagonal;
    std::vector<double> block;
  } cases[] = {
      {kBlockDiagonal, kBlockDiagonal, 2, 2, 0.45, 0.225, {0.225, 0.225, 0.225, 0.225}},
      {kBlockLower, kBlockDiagonal, 2, 2, 0.45, std::sqrt(0.225), {std::sqrt(0.225), std::sqrt(0.225), std::sqrt(0.225), std::sqrt(0.225)}},
      {kBlockLower, kBlockFull, 4, 1, 0.05, std::sqrt(0.05), {std::sqrt(0.05), 0, 0, std::sqrt(0.05)}},
      {kBlockPacked, kBlockPacked, 3, 1, 0.45, 0.45, {0.45, 0, 0.45}},
      {kBlockPacked, kBlockVech, 9, 2, 0.05, 0.025,
       {0.025, 0, 0, 0, 0.025, 0, 0, 0, 0.025, 0.025, 0, 0, 0, 0.025, 0, 0, 0, 0.025}},
  };
  for (const Case& c : cases) {
    g.cBlock = c.cBlock;
    std::vector<double> block(c.block.size(), 9.0);
    EXPECT_DOUBLE_EQ(g.InitializePattern(block.data(), c.shape, c.step, c.lags, c.total), c.diagonal);
    for (size_t i = 0; i < block.size(); ++i) EXPECT_DOUBLE_EQ(block[i], c.block[i]) << c.shape << " " << i;
  }
}

// The one-pass differences of the plain GARCH(1,1) (every displaced point in one loop) give
// the gradient, the per-entry derivatives, the outer-product inverse Hessian and the
// histories the pass-by-pass road gives, bit for bit: forward and central, with and without
// a mean, and at a point where C's minus step makes the variances negative (the one-pass
// road gives up part way and the other takes over). A start hook that does nothing keeps a
// model on the pass-by-pass road.
TEST(GarchModel, OnePassDifferencesEqualPassByPass) {
  for (int derives : {1, 2}) {
    for (int point = 0; point < 3; ++point) {
      const bool mean = point != 1;
      SCOPED_TRACE(testing::Message() << "derives " << derives << " point " << point);
      Model one(500, false), each(500, false);
      for (Model* m : {&one, &each}) {
        m->g.nonlin.derives = derives;
        if (!mean) {
          m->g.meanConstants = 0, m->g.nMeanCoeffs = 0, m->g.nFree = 3;
          m->g.cStart = 0, m->g.aStart = 1, m->g.bStart = 2;
          QNSetup(&m->g.nonlin, 3, FALSE);
          m->g.nonlin.derives = derives;
        }
      }
      each.g.hooks.start = [](void*) {};
      const long k = one.g.nFree;
      const double start[2][4] = {{0.08, 0.07, 0.12, 0.8}, {0.08, 1e-7, 0.0, 0.5}};
      double b1[4], b2[4];
      std::copy(start[point / 2], start[point / 2] + 4, b1);
      std::copy(start[point / 2], start[point / 2] + 4, b2);
      double* p1 = mean ? b1 : b1 + 1;
      double* p2 = mean ? b2 : b2 + 1;
      one.g.derivatives(p1, 1, TRUE, TRUE, nullptr, &one.g);
      each.g.derivatives(p2, 1, TRUE, TRUE, nullptr, &each.g);
      EXPECT_EQ(one.g.nonlin.functionCalls, each.g.nonlin.functionCalls);
      for (long i = 0; i < k; ++i) {
        EXPECT_EQ(one.g.nonlin.gradient[i], each.g.nonlin.gradient[i]) << i;
        for (int64_t t = 1; t <= 500; ++t) ASSERT_EQ(one.g.obsGradient[i][t], each.g.obsGradient[i][t]) << i << " " << t;
      }
      for (long p = 0; p < k * (k + 1) / 2; ++p) EXPECT_EQ(one.g.nonlin.hinv[p], each.g.nonlin.hinv[p]) << p;
      for (int64_t t = 1; t <= 500; ++t) {
        ASSERT_EQ(one.g.variance[t], each.g.variance[t]) << t;
        ASSERT_EQ(one.g.residProducts[t], each.g.residProducts[t]) << t;
        ASSERT_EQ(one.g.residSeries[0][t], each.g.residSeries[0][t]) << t;
        if (derives == 2) ASSERT_EQ(one.g.obsLogL[t], each.g.obsLogL[t]) << t;
      }
    }
  }
}


// The points of the batch check: small moves around a point of the simulation's, and the
// exploding point in the fourth place where asked.
const double* BatchPoint(int p, bool exploding) {
  static double table[11][4];
  static const double explodes[4] = {0.1, 0.05, 0.1, 1.2};
  if (exploding && p == 3) return explodes;
  const double base[4] = {0.1, 0.05, 0.1, 0.85};
  for (int i = 0; i < 4; ++i) table[p][i] = base[i] * (1 + 1e-3 * (p + 1) * (i % 2 == 0 ? 1 : -1));
  return table[p];
}

// GARCH(1,1)'s passes four lanes to a vector keep the scalar road's bits: the likelihood,
// each entry's density and the histories of single passes (one whose variances pass 1e20
// part way, where both stop at the same entry), and the one-pass differences, forward and
// central, and many points' likelihoods at once. 1000 entries leave a tail after the blocks.
TEST(GarchModel, VectorPassesKeepTheScalarBits) {
  if (!GarchVectorLogs()) GTEST_SKIP() << "no vector road on this processor";
  auto same = [](double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; };
  const double points[3][4] = {{0.08, 0.07, 0.12, 0.8}, {0.1, 0.05, 0.1, 0.85}, {0.1, 0.05, 0.1, 1.2}};
  for (int point = 0; point < 3; ++point) {
    SCOPED_TRACE(testing::Message() << "point " << point);
    Model scalar(1000, false), vector(1000, false);
    scalar.g.vectorPasses = false, vector.g.vectorPasses = true;
    double bs[4], bv[4];
    std::copy(points[point], points[point] + 4, bs);
    std::copy(points[point], points[point] + 4, bv);
    const double ls = GARCHINFO::StaticLikelihood(bs, &scalar.g), lv = GARCHINFO::StaticLikelihood(bv, &vector.g);
    EXPECT_TRUE(same(ls, lv)) << ls << " " << lv;
    EXPECT_EQ(IsMissing(ls), point == 2);
    for (int64_t t = 1; t <= 1000; ++t) {
      ASSERT_TRUE(same(scalar.g.obsLogL[t], vector.g.obsLogL[t])) << t;
      ASSERT_TRUE(same(scalar.g.variance[t], vector.g.variance[t])) << t;
      if (IsMissing(scalar.g.obsLogL[t])) break;
      ASSERT_TRUE(same(scalar.g.residProducts[t], vector.g.residProducts[t])) << t;
    }
    if (point == 2) continue;
    for (int derives : {1, 2}) {
      scalar.g.nonlin.derives = vector.g.nonlin.derives = derives;
      scalar.g.derivatives(bs, -1, FALSE, FALSE, nullptr, &scalar.g);
      vector.g.derivatives(bv, -1, FALSE, FALSE, nullptr, &vector.g);
      for (long i = 0; i < 4; ++i) {
        EXPECT_TRUE(same(scalar.g.nonlin.gradient[i], vector.g.nonlin.gradient[i])) << derives << " " << i;
        for (int64_t t = 1; t <= 1000; ++t)
          ASSERT_TRUE(same(scalar.g.obsGradient[i][t], vector.g.obsGradient[i][t])) << derives << " " << i << " " << t;
      }
      for (int64_t t = 1; t <= 1000; ++t) ASSERT_TRUE(same(scalar.g.variance[t], vector.g.variance[t])) << t;
    }
  }
  // Many points at once (a pass of eight, then of three; a pass with the exploding point falls
  // back to single passes): each value is the single pass's.
  Model scalar(1000, false), vector(1000, false);
  scalar.g.vectorPasses = false, vector.g.vectorPasses = true;
  for (int withExploding = 0; withExploding < 2; ++withExploding) {
    std::vector<double> points;
    for (int p = 0; p < 11; ++p) {
      const double* from = BatchPoint(p, withExploding != 0);
      points.insert(points.end(), from, from + 4);
    }
    std::vector<double> values(11);
    GARCHINFO::StaticBatch(points.data(), 11, 4, &vector.g, values.data());
    for (int p = 0; p < 11; ++p) {
      double b[4];
      std::copy(points.begin() + 4 * p, points.begin() + 4 * p + 4, b);
      EXPECT_TRUE(same(values[size_t(p)], GARCHINFO::StaticLikelihood(b, &scalar.g))) << withExploding << " " << p;
    }
  }
}

}  // namespace
}  // namespace zota
