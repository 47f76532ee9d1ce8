// THEIL run as programs: the forecast record of the VAR fixture over origins 180..202
// against the statistics by hand (theil_reference.py), several origins a call, the sums
// kept apart from the statistics, and the refusals.
#include <gtest/gtest.h>

#include <string>

#include "base/messages.h"
#include "forecast_test_support.h"
#include "tests/test_paths.h"

namespace zota::test {
namespace {

class TheilTest : public ForecastProgramTest {
 protected:
  // Statistic k (1..5) of equation e at step s from %THEIL.
  double Theil(int e, int s, int k) {
    const std::string line = "COMPUTE TV = %THEIL(" + std::to_string(e) + ")(" + std::to_string(k) + "," +
                             std::to_string(s) + ")\n";
    Run(line.c_str());
    return Number("TV");
  }
  void ExpectStatistics() {
    for (int e = 1; e <= 3; ++e)
      for (int s = 1; s <= 4; ++s)
        for (int k = 1; k <= 5; ++k)
          EXPECT_NEAR(Theil(e, s, k), refs_.at("stat" + std::to_string(e * 100 + s * 10 + k)), 1e-10)
              << e << " " << s << " " << k;
  }
};

TEST_F(TheilTest, StatisticsOverOrigins) {
  LoadVar();
  LoadReferences(zota::TestSourceDir() + "/tests/instructions/timeseries/theil_reference.txt");
  std::string program = "THEIL(SETUP,MODEL=VM,STEPS=4,TO=202)\nCOMPUTE Z = %THEIL(2)(3,4)\n";
  for (int o = 180; o <= 202; ++o) program += "THEIL(FROM=" + std::to_string(o) + ")\n";
  std::string listing = Run((program + "COMPUTE S1 = %THEIL(1)(1,1)\nTHEIL(DUMP,REPORT)\n").c_str());
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_EQ(Number("Z"), 0.0);
  EXPECT_NEAR(Number("S1"), refs_.at("stat111") * 23, 1e-9);  // the sum before REPORT
  EXPECT_NE(listing.find("Forecast Statistics for Series DG"), std::string::npos) << listing;
  EXPECT_NE(listing.find("Theil U"), std::string::npos) << listing;
  EXPECT_NE(listing.find("0.8057"), std::string::npos) << listing;
  ExpectStatistics();
  // EST: one call handles 23 origins, each with its own window, and the sums are the
  // same; a second REPORT works from the private sums, not from the statistics shown.
  listing = Run("THEIL(SETUP,MODEL=VM,STEPS=4,TO=202,EST=23)\nTHEIL(FROM=180)\n"
                "THEIL(DUMP,REPORT,NOPRINT)\nTHEIL(DUMP,REPORT,NOPRINT)\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_EQ(listing.find("Forecast Statistics"), std::string::npos) << listing;
  ExpectStatistics();
  // Past the TO limit nothing is added.
  Run("THEIL(SETUP,MODEL=VM,STEPS=4,TO=202)\nTHEIL(FROM=203)\n");
  EXPECT_EQ(ErrorCode, 0);
  EXPECT_EQ(Theil(1, 1, 5), 0.0);
}

// Card form: the equations of one card; FOR supplies forecasts (here the data itself,
// so every error is zero and U is 0 where the data moved).
TEST_F(TheilTest, CardsAndGivenForecasts) {
  LoadVar();
  std::string listing = Run("THEIL(SETUP,STEPS=2)\n# E1 E3\nTHEIL(FROM=100)\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_EQ(Theil(2, 2, 5), 1.0);
  listing = Run("THEIL(SETUP) 1 2\n# E1\nTHEIL(FOR=DG,PRINT) 100\nTHEIL(DUMP,REPORT,NOPRINT)\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_EQ(Theil(1, 1, 3), 0.0);
  EXPECT_EQ(Theil(1, 2, 5), 1.0);
  EXPECT_NE(listing.find("Entry"), std::string::npos) << listing;
  // A constant series: the no-change errors are zero, so U has no value.
  listing = Run("SET K = 1.0\nEQUATION EK K\n# CONSTANT\nASSOCIATE EK\n# 2.0\n"
                "THEIL(SETUP,STEPS=1)\n# EK\nTHEIL(FROM=50)\nTHEIL(DUMP,REPORT,NOPRINT)\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_TRUE(IsMissing(Theil(1, 1, 4)));
  EXPECT_EQ(Theil(1, 1, 1), -1.0);
}

TEST_F(TheilTest, Refusals) {
  LoadVar();
  struct Case {
    const char* program;
    int64_t error;
  };
  const Case cases[] = {
      {"THEIL(SETUP,MODEL=VM)\n", msg::kMissingItem},
      {"THEIL(SETUP,MODEL=VM,STEPS=2)\nTHEIL(FROM=100,FOR=DG)\n", msg::kEquationSeriesMismatch},
      {"THEIL(SETUP,STEPS=2)\n# E1 E1\nTHEIL(FROM=100)\n", msg::kDependentTwice},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.program), c.error) << c.program;
  // Before any set-up, and after the workspace was reset.
  EXPECT_EQ(ErrorOf("END(RESET)\nTHEIL(FROM=100)\n"), msg::kTheilNotSetUp);
  EXPECT_EQ(ErrorOf("THEIL(DUMP)\n"), msg::kTheilNotSetUp);
}

}  // namespace
}  // namespace zota::test
