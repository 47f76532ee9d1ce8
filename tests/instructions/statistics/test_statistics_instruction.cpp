// STATISTICS run as programs: airquality's Ozone against R (statistics_reference.R), the
// centring, weight and sample rules, the degenerate samples and the report.
#include "instructions/statistics/statistics_test_support.h"

namespace zota::test {
namespace {

using StatisticsInstructionTest = StatisticsProgram;

TEST_F(StatisticsInstructionTest, OzoneMatchesR) {
  MakeSeries(StatisticsData("airquality_ozone.csv"));
  const std::string out = Run("STATISTICS(FRACTILES) OZONE\n");
  ASSERT_EQ(ErrorCode, 0) << out;
  EXPECT_EQ(Integer("%NOBS"), 116);
  EXPECT_EQ(Integer("%NMISS"), 37);
  const std::pair<const char*, const char*> moments[] = {
      {"%MEAN", "oz_mean"}, {"%VARIANCE", "oz_var"}, {"%SKEWNESS", "oz_skew"},
      {"%KURTOSIS", "oz_kurt"}, {"%JBSTAT", "oz_jb"}, {"%CDSTAT", "oz_t"}};
  for (const auto& [variable, ref] : moments)
    EXPECT_NEAR(Number(variable), Ref(ref), 1e-10 * std::fabs(Ref(ref))) << variable;
  EXPECT_NEAR(Number("%SIGNIF") / Ref("oz_tsignif"), 1, 1e-6);
  const std::pair<const char*, const char*> fractiles[] = {
      {"%FRACT01", "oz_q01"}, {"%FRACT05", "oz_q05"}, {"%FRACT10", "oz_q10"},
      {"%FRACT25", "oz_q25"}, {"%MEDIAN", "oz_q50"},  {"%FRACT50", "oz_q50"},
      {"%FRACT75", "oz_q75"}, {"%FRACT90", "oz_q90"}, {"%FRACT95", "oz_q95"},
      {"%FRACT99", "oz_q99"}};
  for (const auto& [variable, ref] : fractiles)
    EXPECT_NEAR(Number(variable), Ref(ref), 1e-9) << variable;
  EXPECT_EQ(Number("%MINIMUM"), 1);
  EXPECT_EQ(Number("%MAXIMUM"), 168);
  // The report: the labels as the system writes them, the median's with its blank.
  for (const char* text : {"Statistics on Series OZONE", "Observations", "Skipped/Missing",
                           "Sample Mean", "SE of Sample Mean", "Signif Level (JB=0)",
                           "Kurtosis (excess)", "01-%ile", "Median  "})
    EXPECT_NE(out.find(text), std::string::npos) << text << "\n" << out;
}

TEST_F(StatisticsInstructionTest, CentringWeightsAndSample) {
  MakeSeries(StatisticsData("airquality_ozone.csv"));
  // Moments about zero divide by N.
  Run("STATISTICS(NOPRINT,NOCEN) OZONE\n");
  EXPECT_NEAR(Number("%VARIANCE"), Ref("oz_var_nocen"), 1e-9);
  // Weights of 2 everywhere change nothing.
  Run("STATISTICS(NOPRINT,WEI=2.0) OZONE\n");
  EXPECT_NEAR(Number("%VARIANCE"), Ref("oz_var"), 1e-9);
  EXPECT_NEAR(Number("%KURTOSIS"), Ref("oz_kurt"), 1e-10);
  EXPECT_EQ(Integer("%NOBS"), 116);
  // A negative weight drops its entry and counts it as missing.
  Run("STATISTICS(NOPRINT,WEI=%IF(T==1,-1.0,1.0)) OZONE\n");
  EXPECT_EQ(Integer("%NOBS"), 115);
  EXPECT_EQ(Integer("%NMISS"), 38);
  // SMPL: the left-out entries show as skipped and stay out of the fractiles.
  const std::string out = Run("STATISTICS(FRACTILES,SMPL=OZONE<100) OZONE\n");
  EXPECT_LT(Number("%MAXIMUM"), 100);
  EXPECT_NE(out.find("Skipped/Missing"), std::string::npos) << out;
}

TEST_F(StatisticsInstructionTest, SmallAndConstantSamples) {
  MakeSeries({"X", "C"}, {{1, 2, 4, 8}, {5, 5, 5, 5}});
  struct Case {
    const char* program;
    int64_t nobs;
    bool skewness, kurtosis;
  };
  const Case cases[] = {
      {"STATISTICS(NOPRINT) X 1 2\n", 2, false, false},
      {"STATISTICS(NOPRINT) X 1 3\n", 3, true, false},
      {"STATISTICS(NOPRINT) X 1 4\n", 4, true, true},
      {"STATISTICS(NOPRINT) C\n", 4, false, false},
  };
  for (const Case& c : cases) {
    Run("COMPUTE %SKEWNESS=-99.0\nCOMPUTE %KURTOSIS=-99.0\nCOMPUTE %JBSTAT=-99.0\n");
    const std::string out = Run(c.program);
    ASSERT_EQ(ErrorCode, 0) << c.program << out;
    EXPECT_EQ(Integer("%NOBS"), c.nobs) << c.program;
    EXPECT_EQ(Number("%SKEWNESS") != -99, c.skewness) << c.program;
    EXPECT_EQ(Number("%KURTOSIS") != -99, c.kurtosis) << c.program;
    EXPECT_EQ(Number("%JBSTAT") != -99, c.kurtosis) << c.program;
  }
  // A constant series: no spread, so no t statistic.
  EXPECT_EQ(Number("%VARIANCE"), 0);
  EXPECT_TRUE(IsMissing(Number("%CDSTAT")));
  EXPECT_TRUE(IsMissing(Number("%SIGNIF")));
  // One value: every fractile is that value; an even count averages the middle two.
  Run("STATISTICS(NOPRINT,NOMOM,FRACTILES) X 3 3\n");
  EXPECT_EQ(Number("%FRACT01"), 4);
  EXPECT_EQ(Number("%MAXIMUM"), 4);
  Run("STATISTICS(NOPRINT,NOMOM,FRACTILES) X\n");
  EXPECT_EQ(Number("%MEDIAN"), 3);
  // No series at all.
  EXPECT_EQ(ErrorOf("STATISTICS\n"), msg::kStatisticsNeedsSeries);
  // NOPRINT prints nothing.
  EXPECT_EQ(Run("STATISTICS(NOPRINT) X\n").find("Observations"), std::string::npos);
}

}  // namespace
}  // namespace zota::test
