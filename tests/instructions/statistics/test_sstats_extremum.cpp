// SSTATS and EXTREMUM run as programs: sums that skip missing values, the reductions and
// their reserved variables, the entry map, and the extremes with their report lines.
#include "instructions/statistics/statistics_test_support.h"

namespace zota::test {
namespace {

using SstatsProgram = StatisticsProgram;

TEST_F(SstatsProgram, Reductions) {
  MakeSeries({"X", "W"}, {{3, missing, 7, 7, 1, 1}, {1, 1, 2, 0, 1, 5}});
  struct Case {
    const char* options;
    double value;
    int64_t nobs;
  };
  const Case cases[] = {
      {"", 19, 5},             {"MEA", 19.0 / 5, 5},    {"PRO", 147, 5},
      {"MAX", 7, 5},           {"MIN", 1, 5},           {"FRA=0.5", 3, 5},
      {"MEA,FRA=0.5", 3.8, 5}, {"MEA,WEI=W", 23.0 / 9, 5}, {"SMPL=X>2", 17, 3},
  };
  for (const Case& c : cases) {
    const std::string program =
        std::string("SSTATS") + (*c.options ? std::string("(") + c.options + ")" : "") + " 1 6 X>>S\n";
    const std::string out = Run(program.c_str());
    ASSERT_EQ(ErrorCode, 0) << program << out;
    EXPECT_NEAR(Number("S"), c.value, 1e-12) << program;
    EXPECT_EQ(Integer("%NOBS"), c.nobs) << program;
  }
  // MAX with MIN: only the maximum, at its first entry.
  Run("COMPUTE %MINENT=-5\nSSTATS(MAX,MIN) 1 6 X>>S\n");
  EXPECT_EQ(Number("S"), 7);
  EXPECT_EQ(Integer("%MAXENT"), 3);
  EXPECT_EQ(Integer("%MINENT"), -5);
  // Several groups; the reserved variables describe the last.
  Run("SSTATS 1 6 X>>A X*X>>B 1.0>>C\n");
  EXPECT_EQ(Number("A"), 19);
  EXPECT_EQ(Number("B"), 109);
  EXPECT_EQ(Integer("%NOBS"), 6);
  // Nothing valid: 0 for a sum, NA otherwise; a start after the end likewise.
  Run("SSTATS 2 2 X>>A\nSSTATS(PRO) 2 2 X>>B\nSSTATS 5 4 X>>C\nSSTATS(MAX) 5 4 X>>D\n");
  EXPECT_EQ(Number("A"), 0);
  EXPECT_TRUE(IsMissing(Number("B")));
  EXPECT_EQ(Number("C"), 0);
  EXPECT_TRUE(IsMissing(Number("D")));
  // No group at all; no end anywhere.
  EXPECT_EQ(ErrorOf("SSTATS 1 6\n"), msg::kMissingItem);
  Reinitialize(TRUE);
  EXPECT_EQ(ErrorOf("SSTATS / 1.0>>S\n"), msg::kRangeHasNoEnd);
}

TEST_F(SstatsProgram, EntryMapWeightsAndFractiles) {
  MakeSeries({"X", "M"}, {{10, 20, 30, 40}, {4, 3, 9, 1}});
  // An entry mapped outside the range has no weight there: it is skipped.
  Run("DECLARE SERIES[INTEGER] MI\nGSET MI 1 4 = FIX(M(T))\nSSTATS(SHU=MI,WEI=1.0) 1 4 X>>S\n");
  EXPECT_EQ(Number("S"), 80);
  EXPECT_EQ(Integer("%NOBS"), 3);
  // FRA selects among the valid values only.
  MakeSeries({"Y"}, {{missing, 5, missing, 1, 9}});
  Run("SSTATS(FRA=0.0) 1 5 Y>>S\n");
  EXPECT_EQ(Number("S"), 1);
  Run("SSTATS(FRA=0.5) 1 5 Y>>S\n");
  EXPECT_EQ(Number("S"), 5);
}

TEST_F(SstatsProgram, Extremum) {
  MakeSeries({"X", "Y", "E"}, {{3, 7, 7, 1, 1}, {missing, 4, 2, 8, 8}, {missing, missing, missing, missing, missing}});
  std::string out = Run("EXTREMUM X\n");
  ASSERT_EQ(ErrorCode, 0) << out;
  EXPECT_EQ(Integer("%MAXENT"), 2);
  EXPECT_EQ(Integer("%MINENT"), 4);
  EXPECT_EQ(Number("%MAXIMUM"), 7);
  EXPECT_EQ(Number("%MINIMUM"), 1);
  EXPECT_NE(out.find("Extreme Values of Series X"), std::string::npos) << out;
  EXPECT_NE(out.find("Minimum Value is  1 at   Entry 4"), std::string::npos) << out;
  EXPECT_NE(out.find("Maximum Value is  7 at   Entry 2"), std::string::npos) << out;
  out = Run("EXTREMUM(NOPRINT) Y\n");
  EXPECT_EQ(out.find("Extreme"), std::string::npos);
  EXPECT_EQ(Integer("%MINENT"), 3);
  EXPECT_EQ(Integer("%MAXENT"), 4);
  // Nothing valid: a warning, and the run goes on.
  out = Run("EXTREMUM(NOPRINT) E 1 5\nCOMPUTE Z=1\n");
  EXPECT_NE(out.find("510"), std::string::npos) << out;
  EXPECT_EQ(Integer("Z"), 1);
}

}  // namespace
}  // namespace zota::test
