// DENSITY run as programs: faithful's eruptions against R's sums (statistics_reference.R)
// for every kernel on an input grid, the automatic bandwidth and its warnings, the
// generated grids, the histogram's bins and the refusal of grids too small for cells.
#include "instructions/statistics/statistics_test_support.h"

namespace zota::test {
namespace {

using DensityProgram = StatisticsProgram;

constexpr const char* kGrid = "SET G 1 9 = 1.0+0.5*T\n";

TEST_F(DensityProgram, KernelsMatchRAtAFixedBandwidth) {
  MakeSeries(StatisticsData("faithful_eruptions.csv"));
  const std::pair<const char*, const char*> kernels[] = {
      {"EPA", "epa"}, {"TRI", "tri"}, {"GAU", "gau"}, {"LOG", "log"}, {"FLA", "fla"}, {"PAR", "par"}};
  for (const auto& [type, ref] : kernels) {
    const std::string program =
        std::string(kGrid) + "DENSITY(TYPE=" + type + ",GRID=INPUT,BANDWIDTH=0.3) ERUPTIONS / G D\n";
    const std::string out = Run(program.c_str());
    ASSERT_EQ(ErrorCode, 0) << program << out;
    for (int i = 1; i <= 9; ++i)
      EXPECT_NEAR(Value("D", i), Ref("dens_" + std::string(ref) + std::to_string(i)), 1e-12) << type << i;
    EXPECT_EQ(Number("%EBW"), 0.3);
  }
  // The Gaussian is what R's density() bins: the mean of normal densities at the points.
  Run((std::string(kGrid) + "DENSITY(TYPE=GAU,GRID=INPUT,BANDWIDTH=0.3,DER=DD) ERUPTIONS / G D\n").c_str());
  for (int i = 1; i <= 9; ++i) EXPECT_NEAR(Value("D", i), Ref("dens_dnorm" + std::to_string(i)), 1e-12) << i;
  EXPECT_FALSE(IsMissing(Value("DD", 5)));
}

TEST_F(DensityProgram, BandwidthRules) {
  MakeSeries(StatisticsData("faithful_eruptions.csv"));
  std::string out = Run("DENSITY ERUPTIONS / G D\n");
  ASSERT_EQ(ErrorCode, 0) << out;
  const double ebw = Ref("ebw");
  EXPECT_NEAR(Number("%EBW"), ebw, 1e-12);
  // The generated grid: 100 points from the minimum to the maximum.
  auto* g = static_cast<SERIES*>(Global("G"));
  EXPECT_EQ(g->definedStart, 1);
  EXPECT_EQ(g->definedEnd, 100);
  EXPECT_EQ(Value("G", 1), 1.6);
  EXPECT_NEAR(Value("G", 100), 5.1, 1e-12);
  Run("DENSITY(SMOOTHING=2) ERUPTIONS\n");
  EXPECT_NEAR(Number("%EBW"), 2 * ebw, 1e-12);
  Run("DENSITY(SMOOTHING=2,BANDWIDTH=0.5) ERUPTIONS\n");
  EXPECT_EQ(Number("%EBW"), 0.5);
  // A bandwidth that is not positive: warning 1505 and the automatic one.
  for (const char* program : {"DENSITY(BANDWIDTH=-1) ERUPTIONS\n", "DENSITY(SMOOTHING=0) ERUPTIONS\n"}) {
    out = Run(program);
    EXPECT_NE(out.find("1505"), std::string::npos) << program << out;
    EXPECT_NEAR(Number("%EBW"), ebw, 1e-12) << program;
  }
  // All values equal: h = 1.
  MakeSeries({"C"}, {{4, 4, 4, 4}});
  Run("DENSITY(MAXGRID=5) C / G D\n");
  EXPECT_EQ(Number("%EBW"), 1);
}

TEST_F(DensityProgram, HistogramsCountsAndSmallGrids) {
  MakeSeries(StatisticsData("faithful_eruptions.csv"));
  // MAXGRID=10 under HIS tries 6 to 10 bins: 7 to 11 points, even buckets over the data.
  std::string out = Run("DENSITY(TYPE=HIS,MAXGRID=10,PRINT) ERUPTIONS / G D\n");
  ASSERT_EQ(ErrorCode, 0) << out;
  auto* g = static_cast<SERIES*>(Global("G"));
  EXPECT_GE(g->definedEnd, 7);
  EXPECT_LE(g->definedEnd, 11);
  EXPECT_LE(Value("G", 1), 1.6);
  EXPECT_GE(Value("G", g->definedEnd), 5.1);
  EXPECT_NE(out.find("From"), std::string::npos) << out;
  // Densities over the cells add up to one; counts add up to the observations.
  double area = 0;
  const double step = Value("G", 2) - Value("G", 1);
  for (long e = 1; e <= g->definedEnd; ++e) area += Value("D", e) * step;
  EXPECT_NEAR(area, 1, 1e-12);
  Run("DENSITY(COU,GRID=INPUT) ERUPTIONS / G N\n");
  double total = 0;
  for (long e = 1; e <= g->definedEnd; ++e) total += Value("N", e);
  EXPECT_EQ(total, 272);
  // Grids with fewer than two points have no cells: refused with 1502.
  EXPECT_EQ(ErrorOf("DENSITY(MAXGRID=1) ERUPTIONS\n"), msg::kInvalidValue);
  EXPECT_EQ(ErrorOf("DENSITY(TYPE=HIS,MAXGRID=1) ERUPTIONS\n"), msg::kInvalidValue);
  EXPECT_EQ(ErrorOf("SET H 1 1 = 3.0\nDENSITY(COU,GRID=INPUT) ERUPTIONS / H N\n"), msg::kInvalidValue);
}

}  // namespace
}  // namespace zota::test
