// ESMOOTH run as programs: the Holt-Winters recursions on R's UKgas from the start values
// the instruction computes (esmooth_reference.R), simple smoothing, searches that keep the
// best vertex, SELECT's candidates and the refusals.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "forecast_test_support.h"
#include "tests/test_paths.h"

namespace zota::test {
namespace {

class ESmoothTest : public ForecastProgramTest {
 protected:
  void LoadGas() {
    LoadReferences(zota::TestSourceDir() + "/tests/instructions/timeseries/esmooth_reference.txt");
    LoadSeries(zota::TestSourceDir() + "/tests/instructions/timeseries/data/ukgas.csv", 108, "");
  }
  double R(const char* name) { return refs_.at(name); }
  // Rows of the selection table: a trend title, then a seasonal title.
  static int Candidates(const std::string& listing) {
    int rows = 0;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
      std::istringstream words(line);
      std::string t, s;
      words >> t >> s;
      const bool trend = t == "None" || t == "Linear" || t == "Exponential";
      const bool seasonal = s == "None" || s == "Additive" || s == "Multiplicative";
      rows += trend && seasonal;
    }
    return rows;
  }
};

// Alpha 0.3, gamma 0.1, delta 0.4 with an additive trend and seasonal are R's filter from
// the same start; the forecasts continue it; fixed constants print nothing.
TEST_F(ESmoothTest, HoltWintersFromTheStartValues) {
  LoadGas();
  const std::string listing = Run(
      "ESMOOTH(TREND=LINEAR,SEASONAL=ADDITIVE,SPAN=4,ALPHA=0.3,GAMMA=0.1,DELTA=0.4,"
      "SMOOTHED=LV,FACTORS=SF,RESIDS=RR,FITTED=FF) GAS 1 108 FC 4\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_EQ(listing.find("Exponential Smoothing"), std::string::npos) << listing;
  EXPECT_NEAR(Number("%RSS"), R("ssr_hw"), 1e-6);
  EXPECT_NEAR(Number("%SSERROR"), R("ssr_hw"), 1e-6);
  EXPECT_EQ(Integer("%NOBS"), 108);
  EXPECT_NEAR(Number("%ESALPHA"), 0.3, 1e-15);
  EXPECT_NEAR(Number("%ESGAMMA"), 0.1, 1e-15);
  EXPECT_NEAR(Number("%ESDELTA"), 0.4, 1e-15);
  // The start level is the intercept less the first factor; the factor series holds it.
  EXPECT_NEAR(At("LV", 1), R("start_level"), 1e-9);
  EXPECT_NEAR(At("SF", 1), R("factor1"), 1e-9);
  EXPECT_NEAR(At("LV", 108), R("level_end"), 1e-9);
  EXPECT_DOUBLE_EQ(At("RR", 1), 0.0);
  for (int t = 2; t <= 108; ++t) EXPECT_NEAR(At("RR", t) + At("FF", t), At("GAS", t), 1e-9) << t;
  const char* names[] = {"fcst1", "fcst2", "fcst3", "fcst4"};
  for (int h = 1; h <= 4; ++h) EXPECT_NEAR(At("FC", 108 + h), R(names[h - 1]), 1e-9) << h;
  EXPECT_TRUE(IsMissing(At("FC", 113)));
  // %RESIDS holds the errors.
  Run("SET CHK 2 108 = %RESIDS - RR\n");
  EXPECT_NEAR(At("CHK", 50), 0.0, 1e-12);
}

TEST_F(ESmoothTest, SimpleSmoothingFromTheMean) {
  LoadGas();
  const std::string listing = Run("ESMOOTH(ALPHA=0.3,SPAN=4,STEPS=2,FORECAST=FS) GAS\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_NEAR(Number("%RSS"), R("ssr_simple"), 1e-5);
  EXPECT_NEAR(At("FS", 109), R("level_simple"), 1e-9);
  EXPECT_NEAR(At("FS", 110), R("level_simple"), 1e-9);
}

// A search reports its constants, and the arrays and %RSS are those of the constants
// reported (its best vertex), as a fixed-constant run at them shows.
TEST_F(ESmoothTest, SearchKeepsTheBestVertex) {
  LoadGas();
  const std::string listing = Run(
      "ESMOOTH(TREND=LINEAR,SEASONAL=ADDITIVE,SPAN=4,ESTIMATE) GAS\n"
      "COMPUTE S1=%RSS,A=%ESALPHA,G=%ESGAMMA,D=%ESDELTA,C=%CONVERGED\n"
      "ESMOOTH(TREND=LINEAR,SEASONAL=ADDITIVE,SPAN=4,ALPHA=A,GAMMA=G,DELTA=D) GAS\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_NE(listing.find("Exponential Smoothing for Series GAS"), std::string::npos) << listing;
  EXPECT_NE(listing.find("Model with TREND=Linear , SEASONAL=Additive"), std::string::npos) << listing;
  EXPECT_NE(listing.find("Delta (seasonal)"), std::string::npos) << listing;
  EXPECT_NEAR(Number("%RSS"), Number("S1"), 1e-6 * Number("S1"));
  EXPECT_LT(Number("S1"), R("ssr_hw"));
}

TEST_F(ESmoothTest, SelectTriesTheAdmissibleModels) {
  LoadGas();
  std::string listing = Run("ESMOOTH(TREND=SELECT,SEASONAL=SELECT,SPAN=4) GAS\n");
  // The chosen model's search stopped at its limit: the message says so, with the steps it
  // took and no option ESMOOTH does not have, and the table marks the fits that stopped.
  ASSERT_EQ(ErrorCode, msg::kSmoothingNotConverged) << listing;
  ASSERT_NE(listing.find("Model Selection"), std::string::npos) << listing;
  EXPECT_EQ(Candidates(listing), 9) << listing;
  EXPECT_NE(listing.find("Model with TREND=Exponential , SEASONAL=Multiplicative"), std::string::npos);
  EXPECT_NE(listing.find("did not converge in 187 simplex steps"), std::string::npos) << listing;
  EXPECT_EQ(listing.find("ITERS"), std::string::npos) << listing;
  EXPECT_NE(listing.find("Exponential      Multiplicative  120683.89  772.08 not converged"), std::string::npos)
      << listing;
  EXPECT_NE(listing.find("None             None           3622516.67 1130.10\n"), std::string::npos) << listing;
  EXPECT_EQ(Integer("%CONVERGED"), 0);
  // A zero in the data leaves the linear and additive forms, without a warning.
  listing = Run("SET GAS 5 5 = 0.0\nESMOOTH(TREND=SELECT,SEASONAL=SELECT,SPAN=4) GAS\n");
  ASSERT_EQ(ErrorCode, Integer("%CONVERGED") != 0 ? 0 : msg::kSmoothingNotConverged) << listing;
  EXPECT_EQ(Candidates(listing), 4) << listing;
  EXPECT_EQ(listing.find("positive"), std::string::npos) << listing;
  // Asked for by name, the exponential form is replaced with a warning.
  // The linear trend's result is the same as when asked for.
  listing = Run("ESMOOTH(TREND=EXPONENTIAL,SPAN=4,ALPHA=0.5,GAMMA=0.1) GAS\nCOMPUTE E = %RSS\n"
                "ESMOOTH(TREND=LINEAR,SPAN=4,ALPHA=0.5,GAMMA=0.1) GAS\n");
  EXPECT_NE(listing.find("Data not positive"), std::string::npos) << listing;
  EXPECT_EQ(Number("E"), Number("%RSS"));
}

TEST_F(ESmoothTest, EdgeCases) {
  LoadGas();
  // Annual data: the seasonal is dropped, so the result is simple smoothing's.
  std::string listing = Run("ESMOOTH(ALPHA=0.3,SEASONAL=ADDITIVE,SPAN=1) GAS\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_NEAR(Number("%RSS"), R("ssr_simple"), 1e-5);
  // Constants that blow the recursions up are refused.
  // A level constant outside [0, 1] is refused before any smoothing.
  EXPECT_EQ(ErrorOf("ESMOOTH(TREND=LINEAR,ALPHA=40,GAMMA=40) GAS\n"), 1502);
  // CONSTRAIN searches; the constants stay admissible.
  listing = Run("ESMOOTH(TREND=LINEAR,SEASONAL=ADDITIVE,SPAN=4,CONSTRAIN,NOPRINT) GAS\n");
  ASSERT_EQ(ErrorCode, Integer("%CONVERGED") != 0 ? 0 : msg::kSmoothingNotConverged) << listing;
  const double a = Number("%ESALPHA");
  EXPECT_GE(a, 0.0);
  EXPECT_LE(a, 1.0);
  EXPECT_GE(Number("%ESGAMMA"), 0.0);
  EXPECT_LE(Number("%ESGAMMA"), 1.0);
  EXPECT_GE(Number("%ESDELTA"), 0.0);
  EXPECT_LE(Number("%ESDELTA"), 1.0);
  // A masked entry inside the range: its error is 0.
  listing = Run("SET GAS 20 20 = %NA\nESMOOTH(ALPHA=0.3,SPAN=4,RESIDS=RM) GAS 1 108\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_DOUBLE_EQ(At("RM", 20), 0.0);
}

}  // namespace
}  // namespace zota::test
