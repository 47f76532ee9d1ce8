// Kernel densities, histogram densities, bandwidth, kernel regression and LOWESS. The
// references are closed forms: kernel values, unit integrals, finite differences, the
// weighted mean and exact lines.
#include "numerics/statistics/density.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/memory.h"
#include "numerics/statistics/moments_sample.h"
#include "numerics/random/stream.h"

namespace zota {
namespace {

std::vector<double> Density(Sample& s, std::vector<double> grid, short type, double h,
                            std::vector<double>* derivative = nullptr, double* weights = nullptr) {
  std::vector<double> d(grid.size());
  if (derivative) derivative->assign(grid.size(), -1);
  TempScope scope;
  computeKernelDensity(s.x.data(), s.R(), grid.data(), static_cast<long>(grid.size()), type, h,
                       d.data(), derivative ? derivative->data() : nullptr, weights);
  return d;
}

TEST(KernelDensity, SingleObservationValues) {
  Sample s({0});
  const std::vector<double> e = Density(s, {0, 1, 0.5}, kKernelEpanechnikov, 1);
  EXPECT_DOUBLE_EQ(e[0], 0.75);
  EXPECT_DOUBLE_EQ(e[1], 0);
  EXPECT_DOUBLE_EQ(e[2], 0.75 * 0.75);
  EXPECT_NEAR(Density(s, {0}, kKernelGaussian, 1)[0], 0.3989422804014327, 1e-15);
  EXPECT_NEAR(Density(s, {0}, kKernelLogistic, 2)[0], 0.25 / 2, 1e-15);
  EXPECT_NEAR(Density(s, {0.25}, kKernelParzen, 1)[0], 4.0 / 3 - 8 * 0.0625 * 0.75, 1e-15);
}

TEST(KernelDensity, EveryKernelIntegratesToOne) {
  // The normalisers make each density of one observation a probability density; the
  // logistic's tails need a wide grid.
  Sample s({0.3});
  for (short type = 1; type <= 6; ++type) {
    std::vector<double> grid;
    for (double g = -60; g <= 60; g += 0.001) grid.push_back(g);
    const std::vector<double> d = Density(s, grid, type, 1.7);
    double area = 0;
    for (double v : d) area += v * 0.001;
    EXPECT_NEAR(area, 1, 1e-6) << "type " << type;
  }
}

TEST(KernelDensity, DerivativesMatchFiniteDifferences) {
  Sample s({-1, 0.2, 0.5, 2.4});
  std::vector<double> w = {0, 1, 3, 1, 2};
  const double h = 0.8, step = 1e-6;
  for (short type : {kKernelGaussian, kKernelLogistic}) {
    std::vector<double> grid = {-2, -0.3, 0.4, 1.9}, deriv;
    Density(s, grid, type, h, &deriv, w.data());
    for (size_t g = 0; g < grid.size(); ++g) {
      const double up = Density(s, {grid[g] + step}, type, h, nullptr, w.data())[0];
      const double down = Density(s, {grid[g] - step}, type, h, nullptr, w.data())[0];
      EXPECT_NEAR(deriv[g], (up - down) / (2 * step), 1e-7) << type << " " << grid[g];
    }
  }
  std::vector<double> deriv;
  Density(s, {0.1}, kKernelEpanechnikov, h, &deriv);
  EXPECT_EQ(deriv[0], 0);  // no derivative for the other shapes
}

TEST(KernelDensity, WeightsNormaliseBySumOfWeights) {
  Sample s({0, 1});
  std::vector<double> w = {0, 3, 1};
  const double d = Density(s, {0}, kKernelTriangular, 2, nullptr, w.data())[0];
  EXPECT_DOUBLE_EQ(d, (3 * 1 + 1 * 0.5) / (4 * 2.0));
}

TEST(KernelDensity, NoObservationOrUnknownKernelIsMissing) {
  Sample one({0.5});
  EXPECT_TRUE(IsMissing(Density(one, {0.5}, 7, 1)[0]));
  Sample s({missing});
  for (short type : {kKernelEpanechnikov, kKernelGaussian}) {
    std::vector<double> deriv;
    const std::vector<double> d = Density(s, {0, 1}, type, 1, &deriv);
    EXPECT_TRUE(IsMissing(d[0]) && IsMissing(d[1]));
    if (type == kKernelGaussian)
      EXPECT_TRUE(IsMissing(deriv[0]));
    else
      EXPECT_EQ(deriv[0], 0);
  }
}

TEST(EmpiricalDensity, BinsFromCentresAndEdges) {
  Sample s({2.5, 0.5, -0.5, 1.49, 0.1, -0.6});
  std::vector<double> centres = {0, 1, 2}, out(3);
  TempScope scope;
  double* edges = nullptr;
  const double total = computeEmpiricalDensity(s.x.data(), s.R(), centres.data(), 3, out.data(),
                                               &edges, nullptr, TRUE, FALSE);
  ASSERT_NE(edges, nullptr);
  const double expectEdges[4] = {-0.5, 0.5, 1.5, 2.5};
  for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(edges[i], expectEdges[i]);
  // 2.5 and -0.6 fall outside; 0.5 belongs to the second bin.
  EXPECT_EQ(total, 4);
  EXPECT_EQ(out[0], 2);
  EXPECT_EQ(out[1], 2);
  EXPECT_EQ(out[2], 0);

  // As a density with weights: each bin's weight over (width times total weight).
  std::vector<double> w = {0, 1, 2, 1, 3, 4, 1};
  computeEmpiricalDensity(s.x.data(), s.R(), centres.data(), 3, out.data(), &edges, w.data(), FALSE,
                          FALSE);
  EXPECT_DOUBLE_EQ(out[0], 5.0 / 10);
  EXPECT_DOUBLE_EQ(out[1], 5.0 / 10);

  // Grid as edges: nGrid - 1 bins, the last output stays 0.
  std::vector<double> e = {0, 1, 3};
  out.assign(3, -1);
  EXPECT_EQ(computeEmpiricalDensity(s.x.data(), s.R(), e.data(), 3, out.data(), &edges, nullptr,
                                    FALSE, TRUE),
            4);
  EXPECT_DOUBLE_EQ(out[0], 2.0 / 4);
  EXPECT_DOUBLE_EQ(out[1], 2.0 / (2 * 4));
  EXPECT_EQ(out[2], 0);
}

TEST(EmpiricalDensity, SingleBinAndTooShortGrid) {
  Sample s({-1, 0, 5, 100});
  std::vector<double> e = {0, 1}, out(2);
  TempScope scope;
  double* edges;
  // A single bin counts every value at or above its lower edge.
  EXPECT_EQ(computeEmpiricalDensity(s.x.data(), s.R(), e.data(), 2, out.data(), &edges, nullptr,
                                    TRUE, TRUE),
            3);
  // One centre cannot place the outer edges: nothing counted, no edges.
  EXPECT_EQ(computeEmpiricalDensity(s.x.data(), s.R(), e.data(), 1, out.data(), &edges, nullptr,
                                    TRUE, FALSE),
            0);
  EXPECT_EQ(edges, nullptr);
}

TEST(KDBandwidth, QuartileSpreadAndFallbacks) {
  std::vector<double> v(100);
  for (int i = 0; i < 100; ++i) v[i] = 100 - i;  // 1..100 in reverse
  Sample s(v);
  TempScope scope;
  double** ranked;
  long valid;
  // Quartiles of 1..100 by the fractile rule: 25.75 and 75.25.
  EXPECT_NEAR(KDBandwidth(s.x.data(), s.R(), &ranked, &valid), std::pow(100, -1.0 / 3) * 24.75,
              1e-12);
  EXPECT_EQ(valid, 100);
  EXPECT_EQ(*ranked[0], 1);

  // Equal quartiles: the 1% and 99% points over 32.
  std::vector<double> spike(101, 5.0);
  spike[0] = spike[1] = 0, spike[99] = spike[100] = 10;
  Sample t(spike);
  EXPECT_NEAR(KDBandwidth(t.x.data(), t.R(), &ranked, &valid), std::pow(101, -1.0 / 3) * 10 / 32,
              1e-12);

  Sample flat({3, 3, 3});
  EXPECT_EQ(KDBandwidth(flat.x.data(), flat.R(), &ranked, &valid), 1.0);
  Sample none({missing});
  EXPECT_EQ(KDBandwidth(none.x.data(), none.R(), &ranked, &valid), 1.0);
}

TEST(KernelRegress, FlatKernelWideBandIsWeightedMean) {
  Sample x({0.1, 0.5, 0.9, 0.3, 7});
  Sample y({1, 2, 3, 4, 100});
  x.Weights({1, 2, 3, 4, 1}).Mask({1, 1, 1, 1, 0});
  std::vector<double> grid = {0, 0.5, 1}, fit(3);
  KernelRegress(y.x.data(), x.x.data(), x.R(), fit.data(), grid.data(), 3, kKernelFlat, 10);
  for (double f : fit) EXPECT_DOUBLE_EQ(f, (1 + 4 + 9 + 16) / 10.0);
  // No kernel weight at a grid point: missing.
  grid[1] = 0.7;
  KernelRegress(y.x.data(), x.x.data(), x.R(), fit.data(), grid.data(), 3, kKernelEpanechnikov,
                0.01);
  EXPECT_TRUE(IsMissing(fit[1]));
}

TEST(Lowess, ReproducesLinesWithAnyWindow) {
  // Any weighted least-squares line through points on a line is that line, so each fitted
  // value is exact; the V shape checks that narrow windows stay on one side.
  std::vector<double> xs(60), line(60), vee(60);
  RandomSeed(14);
  for (int i = 0; i < 60; ++i) xs[i] = RandomUniform() * 20 - 10;
  for (int i = 0; i < 60; ++i) line[i] = 3 - 0.5 * xs[i], vee[i] = std::fabs(xs[i]);
  std::vector<double> grid = {-9, -6, -3, 0.5, 4, 8}, fit(6);
  Sample x(xs), yl(line), yv(vee);
  for (double fraction : {1.0, 0.4}) {
    TempScope scope;
    LowessRegress(yl.x.data(), x.x.data(), x.R(), fit.data(), grid.data(), 6, fraction);
    for (int g = 0; g < 6; ++g) EXPECT_NEAR(fit[g], 3 - 0.5 * grid[g], 1e-10) << fraction;
  }
  TempScope scope;
  LowessRegress(yv.x.data(), x.x.data(), x.R(), fit.data(), grid.data(), 6, 0.15);
  for (int g : {0, 5}) EXPECT_NEAR(fit[g], std::fabs(grid[g]), 1e-10);
  // An empty window gives missing.
  LowessRegress(yv.x.data(), x.x.data(), x.R(), fit.data(), grid.data(), 6, 0.001);
  EXPECT_TRUE(IsMissing(fit[0]));
}

}  // namespace
}  // namespace zota
