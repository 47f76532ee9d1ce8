// CORRELATE and CROSS run as programs: LakeHuron and the UK lung deaths against R
// (statistics_reference.R), the lag rules, the Q rows and the report layouts.
#include "instructions/statistics/statistics_test_support.h"

namespace zota::test {
namespace {

using CorrelateInstructionTest = StatisticsProgram;

TEST_F(CorrelateInstructionTest, LakeHuronMatchesR) {
  MakeSeries(StatisticsData("lakehuron.csv"));
  std::string out = Run("CORRELATE(METHOD=YULE,NUMBER=10,PARTIALS=P,QSTATS,SPAN=4,DFC=4) LEVEL 1 98 R\n");
  ASSERT_EQ(ErrorCode, 0) << out;
  EXPECT_EQ(Integer("%NOBS"), 98);
  EXPECT_EQ(Entry("R", 1), 1);
  for (int k = 1; k <= 10; ++k) {
    EXPECT_NEAR(Entry("R", k + 1), Ref("lh_acf" + std::to_string(k)), 1e-12) << k;
    EXPECT_NEAR(Entry("P", k + 1), Ref("lh_pacf" + std::to_string(k)), 1e-10) << k;
  }
  // SPAN=4 over ten lags: rows at 4 and 8; with DFC=4 the first shows no significance.
  EXPECT_NEAR(Number("%QSTAT"), Ref("lh_q8"), 1e-9);
  EXPECT_EQ(Integer("%NDFQ"), 4);
  EXPECT_NE(out.find("Ljung-Box Q-Statistics"), std::string::npos) << out;
  EXPECT_NE(out.find("Signif Lvl"), std::string::npos) << out;
  // Burg's partial autocorrelations (the default method).
  Run("CORRELATE(NOPRINT,NUMBER=10,PARTIALS=P,QSTATS) LEVEL 1 98 R\n");
  for (int k = 1; k <= 10; ++k)
    EXPECT_NEAR(Entry("P", k + 1), Ref("lh_burg_pacf" + std::to_string(k)), 1e-8) << k;
}

TEST_F(CorrelateInstructionTest, LagCountsStandardErrorsAndLayouts) {
  MakeSeries(StatisticsData("lakehuron.csv"));
  const std::pair<const char*, int64_t> counts[] = {
      {"CORRELATE(NOPRINT,RESULTS=R) LEVEL 1 30\n", 7},
      {"CORRELATE(NOPRINT,RESULTS=R,NUMBER=500) LEVEL 1 30\n", 29},
      {"CORRELATE(NOPRINT,RESULTS=R) LEVEL 1 98\n", 19}};
  for (const auto& [program, lags] : counts) {
    Run("CLEAR R\n");
    Run(program);
    auto* r = static_cast<SERIES*>(Global("R"));
    ASSERT_NE(r, nullptr) << program;
    EXPECT_EQ(r->definedEnd, lags + 1) << program;
  }
  // Under COVARIANCES the variance is at entry 1, and the standard errors come from the
  // correlations all the same.
  Run("CORRELATE(NOPRINT,METHOD=YULE,NUMBER=5,STDERRS=S1) LEVEL 1 98 R\n");
  Run("CORRELATE(NOPRINT,METHOD=YULE,NUMBER=5,COVARIANCES,STDERRS=S2) LEVEL 1 98 V\n");
  EXPECT_GT(Entry("V", 1), 1);
  EXPECT_NEAR(Entry("V", 2) / Entry("V", 1), Entry("R", 2), 1e-12);
  for (int k = 1; k <= 6; ++k) EXPECT_NEAR(Entry("S1", k), Entry("S2", k), 1e-12) << k;
  EXPECT_NEAR(Entry("S1", 3), std::sqrt((1 + 2 * Entry("R", 2) * Entry("R", 2)) / 98), 1e-12);
  // Rows of ten lags on the output; a window or ORG=COL lays them out in columns.
  std::string out = Run("CORRELATE(NUMBER=12) LEVEL 1 98\n");
  EXPECT_NE(out.find("Autocorrelations"), std::string::npos) << out;
  EXPECT_EQ(out.find("ACF"), std::string::npos) << out;
  out = Run("CORRELATE(NUMBER=12,ORG=COL) LEVEL 1 98\n");
  EXPECT_NE(out.find("ACF"), std::string::npos) << out;
  EXPECT_NE(out.find("Lag"), std::string::npos) << out;
  // A series without variation.
  MakeSeries({"C"}, {{2, 2, 2, 2, 2, 2, 2, 2}});
  EXPECT_EQ(ErrorOf("CORRELATE(NOPRINT,METHOD=YULE) C\n"), msg::kNoVariation);
}

TEST_F(CorrelateInstructionTest, CrossMatchesRAndQRows) {
  MakeSeries(StatisticsData("ukdeaths.csv"));
  std::string out = Run("CROSS(NOPRINT) MDEATHS FDEATHS 1 72 -3 3 C\n");
  ASSERT_EQ(ErrorCode, 0) << out;
  for (int i = 1; i <= 7; ++i) EXPECT_NEAR(Entry("C", i), Ref("ccf" + std::to_string(i)), 1e-12) << i;
  // The ends as options, reversed, give the same values.
  Run("CROSS(NOPRINT,FROM=3,TO=-3,RESULTS=D) MDEATHS FDEATHS 1 72\n");
  for (int i = 1; i <= 7; ++i) EXPECT_EQ(Entry("C", i), Entry("D", i)) << i;
  out = Run("CROSS(QSTATS,FROM=-4,TO=4) MDEATHS FDEATHS 1 72\n");
  for (const char* row : {"1 to 4", "-4 to -1", "-4 to 4", "Lag Range"})
    EXPECT_NE(out.find(row), std::string::npos) << row << "\n" << out;
  EXPECT_EQ(Integer("%NDFQ"), 9);
  // A Q row reaching lag -N or beyond has no statistic.
  Run("CROSS(NOPRINT,QSTATS,FROM=-6,TO=0) MDEATHS FDEATHS 1 5\n");
  EXPECT_TRUE(IsMissing(Number("%QSTAT")));
  MakeSeries({"A", "B"}, {{missing, missing, missing}, {1, 2, 3}});
  EXPECT_EQ(ErrorOf("CROSS(NOPRINT) A B 1 3\n"), msg::kNoUsableEntries);
}

}  // namespace
}  // namespace zota::test
