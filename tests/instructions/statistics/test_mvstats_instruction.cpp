// MVSTATS run as programs: the window of each width and centring, the EXTEND modes worked
// by hand, the sample, the fractile outputs and the shifted start.
#include "instructions/statistics/statistics_test_support.h"

namespace zota::test {
namespace {

constexpr double kNA = -1e300;

class MvstatsProgram : public StatisticsProgram {
 protected:
  std::vector<double> Read(const char* name, long from, long to) {
    std::vector<double> v;
    for (long e = from; e <= to; ++e) {
      const double x = Value(name, e);
      v.push_back(IsMissing(x) ? kNA : x);
    }
    return v;
  }
};

TEST_F(MvstatsProgram, WindowsAndExtendModes) {
  MakeSeries({"X"}, {{1, 2, 3, 4, 5, 6, 7, 8}});
  // Width 5 ends at t: the first output is at the fifth entry of the data.
  Run("MVSTATS(MEANS=M,VARIANCES=V) X\n");
  EXPECT_EQ(Read("M", 4, 8), (std::vector<double>{kNA, 3, 4, 5, 6}));
  EXPECT_NEAR(Value("V", 5), 2.5, 1e-12);
  // WIDTH 4 CENTERED: five entries, t-2..t+2.
  Run("MVSTATS(WIDTH=4,CENTERED,MEANS=C,MAXIMUMS=H) X\n");
  EXPECT_EQ(Read("C", 2, 7), (std::vector<double>{kNA, 3, 4, 5, 6, kNA}));
  EXPECT_EQ(Value("H", 3), 5);
  // Each EXTEND mode over entries 1..3 with width 3, worked by hand.
  struct Case {
    const char* mode;
    std::vector<double> means;
  };
  const Case cases[] = {
      {"ZEROS", {1.0 / 3, 1, 2}},
      {"REPEAT", {1, 4.0 / 3, 2}},
      {"SHORTEN", {1, 1.5, 2}},
      {"RES", {1, 1.5, 2}},
  };
  for (const Case& c : cases) {
    const std::string program = std::string("MVSTATS(WIDTH=3,EXTEND=") + c.mode + ",MEANS=E) X 1 3\n";
    Run("CLEAR E\n");
    const std::string out = Run(program.c_str());
    ASSERT_EQ(ErrorCode, 0) << program << out;
    const std::vector<double> got = Read("E", 1, 3);
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(got[i], c.means[i], 1e-12) << c.mode << " " << i;
  }
  // REPEAT after the range: the last entry's value.
  Run("MVSTATS(WIDTH=2,CENTERED,EXTEND=REPEAT,MEANS=E) X 6 8\n");
  EXPECT_NEAR(Value("E", 8), (7 + 8 + 8) / 3.0, 1e-12);
}

TEST_F(MvstatsProgram, OrderStatisticsSampleAndShift) {
  MakeSeries({"X"}, {{5, kNA, 1, 9, 3, 7, 2}});
  Run("SET X 2 2 = %NA\n");
  // A window with one valid value: its median and fractiles are that value, no variance.
  Run("MVSTATS(WIDTH=2,MEDIANS=D,IQRANGES=Q,VARIANCES=V,FRACTILES=0.9) X 2 7 F\n");
  EXPECT_EQ(Value("D", 2), 5);
  EXPECT_EQ(Value("Q", 2), 0);
  EXPECT_TRUE(IsMissing(Value("V", 2)));
  EXPECT_EQ(Value("F", 2), 5);
  EXPECT_NEAR(Value("F", 4), 1 + 0.9 * 8, 1e-12);
  EXPECT_EQ(Value("D", 5), 6);
  // A vector of fractions into RESULTS; 0 and 1 are the extremes, and a fraction outside
  // [0, 1] names no position.
  Run("DECLARE VECT FR\nCOMPUTE FR=||0.0,1.0,1.5||\nDECLARE VECT[SERIES] RS\n"
      "MVSTATS(WIDTH=3,FRACTILES=FR,RESULTS=RS,MINIMUMS=LO,MAXIMUMS=HI) X 3 7\n"
      "SET R0 3 7 = RS(1)\nSET R1 3 7 = RS(2)\nSET R2 3 7 = RS(3)\n");
  for (long e = 3; e <= 7; ++e) {
    EXPECT_EQ(Value("R0", e), Value("LO", e)) << e;
    EXPECT_EQ(Value("R1", e), Value("HI", e)) << e;
    EXPECT_TRUE(IsMissing(Value("R2", e))) << e;
  }
  // Entries outside the workspace sample leave every window, yet each entry gets an output.
  Run("SMPL(SERIES=X>2) 1 7\nMVSTATS(WIDTH=2,MEANS=S) X 3 7\nSMPL\n");
  EXPECT_TRUE(IsMissing(Value("S", 3)));
  EXPECT_EQ(Value("S", 4), 9);
  EXPECT_EQ(Value("S", 7), 7);
  // newstart shifts the outputs.
  Run("MVSTATS(WIDTH=1,MEANS=N) X 3 5 F 11\n");
  EXPECT_EQ(Value("N", 11), 1);
  EXPECT_EQ(Value("N", 13), 3);
}

}  // namespace
}  // namespace zota::test
