// PSTATS run as programs on plm's Grunfeld data against R's aov (statistics_reference.R):
// one-way and two-way sums and F statistics, the filter path of an unbalanced panel, the
// test of equal variances, and the refusals.
#include "instructions/statistics/statistics_test_support.h"
#include "tests/test_paths.h"

namespace zota::test {
namespace {

class PstatsProgram : public StatisticsProgram {
 protected:
  // INV (as INVEST) and FIRM only: INV and some other column names are taken by the
  // language.
  void LoadGrunfeld() {
    const CsvColumns all = ReadCsvColumns(zota::TestSourceDir() + "/tests/instructions/panel/data/grunfeld_plm.csv");
    CsvColumns used;
    for (size_t c = 0; c < all.names.size(); ++c) {
      if (all.names[c] != "INV" && all.names[c] != "FIRM") continue;
      used.names.push_back(all.names[c] == "INV" ? "INVEST" : all.names[c]);
      used.cols.push_back(all.cols[c]);
    }
    MakeSeries(used);
  }
};

TEST_F(PstatsProgram, SumsOfSquaresMatchAov) {
  LoadGrunfeld();
  std::string out = Run("PSTATS(BLOCK=20,TEST) INVEST\n");
  ASSERT_EQ(ErrorCode, 0) << out;
  EXPECT_NEAR(Number("%SSINDIV"), Ref("ps_ind_between"), 1e-6);
  EXPECT_NEAR(Number("%SSERROR"), Ref("ps_ind_within"), 1e-6);
  EXPECT_NEAR(Number("%CDSTAT"), Ref("ps_ind_f"), 1e-9);
  EXPECT_NEAR(Number("%SIGNIF") / Ref("ps_ind_p"), 1, 1e-6);
  EXPECT_EQ(Integer("%NDF"), 190);
  EXPECT_EQ(Number("%NDFINDIV"), 9);
  EXPECT_EQ(Number("%NDFTIME"), 0);
  EXPECT_EQ(Integer("%NGROUP"), 10);
  for (const char* text : {"Analysis of Variance for Series INVEST", "INDIV", "ERROR", "TOTAL", "F-Statistic"})
    EXPECT_NE(out.find(text), std::string::npos) << text << "\n" << out;
  // Both effects on the balanced panel.
  out = Run("PSTATS(BLOCK=20,EFF=BOTH,TEST) INVEST\n");
  ASSERT_EQ(ErrorCode, 0) << out;
  EXPECT_NEAR(Number("%SSINDIV"), Ref("ps_both_indiv"), 1e-6);
  EXPECT_NEAR(Number("%SSTIME"), Ref("ps_both_time"), 1e-6);
  EXPECT_NEAR(Number("%SSERROR"), Ref("ps_both_error"), 1e-6);
  EXPECT_EQ(Integer("%NDF"), 171);
  EXPECT_NE(out.find("JOINT"), std::string::npos) << out;
  EXPECT_GT(Number("%VRANDOM"), 0);
  // From entry 2 the panel is unbalanced: the two-way filter's within sum is aov's error.
  out = Run("PSTATS(BLOCK=20,EFF=BOTH) INVEST 2 200\n");
  ASSERT_EQ(ErrorCode, 0) << out;
  EXPECT_NEAR(Number("%SSERROR"), Ref("ps_unbal_error"), 1e-5);
  EXPECT_EQ(Integer("%NDF"), 170);
  // DFC lowers the error degrees of freedom.
  Run("PSTATS(BLOCK=20,DFC=2) INVEST\n");
  EXPECT_EQ(Integer("%NDF"), 188);
}

TEST_F(PstatsProgram, SpreadTestAndRefusals) {
  LoadGrunfeld();
  std::string out = Run("PSTATS(BLOCK=20,SPREAD) INVEST\n");
  ASSERT_EQ(ErrorCode, 0) << out;
  EXPECT_NEAR(Number("%CDSTAT"), Ref("ps_spread"), 1e-8);
  EXPECT_EQ(Integer("%NDFTEST"), 9);
  EXPECT_NE(out.find("Test of Equal Variances for Series INVEST"), std::string::npos) << out;
  EXPECT_NE(out.find("Chi-Squared(9)="), std::string::npos) << out;
  // GROUP gives the same individuals as the blocks.
  Run("PSTATS(GROUP=FIRM) INVEST\n");
  EXPECT_NEAR(Number("%SSINDIV"), Ref("ps_ind_between"), 1e-6);
  EXPECT_EQ(ErrorOf("PSTATS(BLOCK=-3) INVEST\n"), msg::kInvalidValue);
  EXPECT_EQ(ErrorOf("PSTATS INVEST\n"), msg::kRequires);
  EXPECT_EQ(ErrorOf("PSTATS(BLOCK=0) INVEST\n"), msg::kRequires);
  EXPECT_EQ(ErrorOf("PSTATS(GROUP=FIRM,EFF=TIME) INVEST\n"), msg::kRequires);
  EXPECT_EQ(ErrorOf("PSTATS(BLOCK=20)\n"), msg::kMissingItem);
  MakeSeries({"C"}, {{2, 2, 2, 2, 2, 2}});
  EXPECT_EQ(ErrorOf("PSTATS(BLOCK=3) C\n"), msg::kNoVariation);
}

}  // namespace
}  // namespace zota::test
