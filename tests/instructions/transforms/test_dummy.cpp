// DUMMY run as programs: point and range dummies, and date windows against Python's
// datetime (reference/dummy_windows.py).
#include "instructions/transforms/transform_test_support.h"

namespace zota::test {
namespace {

using Dummy = TransformProgram;

// Builds n zeros and then writes the given pairs, whose t counts from 1. There is no bounds check,
// so t must lie in 1..n; a repeated t keeps the last value.
std::vector<double> Pattern(int n, std::vector<std::pair<int, double>> set) {
  std::vector<double> v(size_t(n), 0.0);
  for (auto [t, x] : set) v[size_t(t - 1)] = x;
  return v;
}

TEST_F(Dummy, PointsShiftsChangesAndRanges) {
  Run("DUMMY(AO=50) D 1 100\nDUMMY(AO=150) E 1 100\nDUMMY(LS=50) L 1 100\n"
      "DUMMY(LS=50,FRO=20) M 1 100\nDUMMY(FRO=10,TO=20) R 1 100\nDUMMY(FRO=10,TO=20,RAM) P 1 100\n"
      "DUMMY O 1 5\n");
  EXPECT_EQ(ErrorCode, 0);
  ExpectValues(Values("D", 49, 51), {0, 1, 0});
  // The point 150 lies outside 1..100, which gives plain zeros and no error.
  ExpectValues(Values("E", 1, 100), std::vector<double>(100, 0.0));
  // A level shift is -1 before its entry and 0 from it on. With FRO=20, as in M, the -1 starts at
  // entry 20 and the entries before that are 0.
  ExpectValues(Values("L", 48, 51), {-1, -1, 0, 0});
  ExpectValues(Values("L", 1, 1), {-1});
  ExpectValues(Values("M", 19, 21), {0, -1, -1});
  ExpectValues(Values("M", 49, 50), {-1, 0});
  ExpectValues(Values("R", 9, 21), {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0});
  ExpectValues(Values("P", 1, 2), {-10, -10});
  // The ramp holds FRO - TO = -10 up to entry 10, climbs by 1 an entry to 0 at entry 20 and stays
  // there.
  ExpectValues(Values("P", 10, 21), {-10, -9, -8, -7, -6, -5, -4, -3, -2, -1, 0, 0});
  ExpectValues(Values("O", 1, 5), {1, 1, 1, 1, 1});
  // Temporary changes: 0.7 a month, 0.7^3 a quarter, or the rate given (DUV its old word).
  Run("CALENDAR(M) 1990 1\nDUMMY(TC=10) TA 1 12\n");
  ExpectValues(Values("TA", 9, 12), {0, 1, 0.7, 0.49});
  Run("CALENDAR(Q) 1990 1\nDUMMY(TC=2) TA 1 4\nDUMMY(TC=2,RATE=0.5) U 1 4\nDUMMY(TC=2,DUV=0.5) V 1 4\n");
  ExpectValues(Values("TA", 1, 4), {0, 1, 0.343, 0.343 * 0.343}, 1e-12);
  ExpectValues(Values("U", 1, 4), {0, 1, 0.5, 0.25});
  ExpectValues(Values("V", 1, 4), {0, 1, 0.5, 0.25});
}

TEST_F(Dummy, DateWindowsAgainstDatetime) {
  // Both calendars below use these vectors: TH is the fourth Thursday of November, C1 to C2 is 24
  // to 26 December, and N1 to N2 is 28 December to 3 January, across the year end. ONE has a
  // single element, too few for a month and a day.
  const char* vectors =
      "DECLARE VECTOR[INTEGER] TH(3) C1(2) C2(2) N1(2) N2(2) ONE(1)\n"
      "COMPUTE TH(1)=11,TH(2)=4,TH(3)=4\nCOMPUTE C1(1)=12,C1(2)=24,C2(1)=12,C2(2)=26\n"
      "COMPUTE N1(1)=12,N1(2)=28,N2(1)=1,N2(2)=3\n";
  Run(std::string("CALENDAR(7) 1990 1 1\n") + vectors +
      "DUMMY(DFR=TH,DTO=TH) G 1 14975\nDUMMY(DFR=C1,DTO=C2) X 1 14975\n"
      "DUMMY(DFR=C2,DTO=C2,WFR=2) W 4000 4020\nDUMMY(DFR=C1,DTO=C1,WTO=-2) V 4000 4020\n"
      "DUMMY(DFR=C1) Z 1 10\n");
  EXPECT_EQ(ErrorCode, 0);
  const int thursdays[] = {326,   697,   1061,  1425,  1789,  2153,  2524,  2888,  3252,
                           3616,  3980,  4344,  4715,  5079,  5443,  5807,  6171,  6535,
                           6906,  7270,  7634,  7998,  8362,  8733,  9097,  9461,  9825,
                           10189, 10553, 10924, 11288, 11652, 12016, 12380, 12751, 13115,
                           13479, 13843, 14207, 14571, 14942};
  std::vector<std::pair<int, double>> ones;
  for (int t : thursdays) ones.push_back({t, 1.0});
  // The 14975 days cover 1990 to 2030, one Thursday a year. Comparing the whole range with
  // tolerance 0 also catches a stray nonzero entry between them.
  ExpectValues(Values("G", 1, 14975), Pattern(14975, ones), 0, "fourth Thursdays");
  const double third = 1.0 / 3;
  // Entry 4011 is 24 December 2000. The window's weight of 1 is shared equally over its three
  // days.
  ExpectValues(Values("X", 4010, 4014), {0, third, third, third, 0});
  // WFR moves the start back: 24-26 December again.
  ExpectValues(Values("W", 4010, 4014), {0, third, third, third, 0});
  // WTO moves the end: a negative count moves it later.
  ExpectValues(Values("V", 4010, 4014), {0, third, third, third, 0});
  // A start date without an end date leaves the zeros.
  ExpectValues(Values("Z", 1, 10), std::vector<double>(10, 0.0));

  Run(std::string("CALENDAR(M) 1990 1\n") + vectors +
      "DUMMY(DFR=C1,DTO=C2) X 1 24\nDUMMY(DFR=N1,DTO=N2) Y 1 24\nDUMMY(DFR=ONE,DTO=C2) Z 1 2\n");
  EXPECT_EQ(ErrorCode, 0);
  ExpectValues(Values("X", 1, 24), Pattern(24, {{12, 1}, {24, 1}}));
  // The window has seven days, four in December (entry 12) and three in January (entry 13), so a
  // month receives its share of the days.
  ExpectValues(Values("Y", 11, 14), {0, 4.0 / 7, 3.0 / 7, 0});
  // January 1990 gets its 3/7 from a window that opened in December 1989, before the first entry
  // of the calendar.
  ExpectValues(Values("Y", 1, 1), {3.0 / 7});
  // The one-element start date leaves zeros without raising an error.
  ExpectValues(Values("Z", 1, 2), {0, 0});
  Run("SET Q 1 2 = 5\nDECLARE VECTOR[INTEGER] NODIM\nDUMMY(DFR=NODIM,DTO=NODIM) Q 1 2\n");
  EXPECT_EQ(ErrorCode, 601);
  // Q was set to 5 beforehand, so these values show that the undimensioned date vector is refused
  // before the target is zeroed.
  ExpectValues(Values("Q", 1, 2), {5, 5});  // untouched
}

}  // namespace
}  // namespace zota::test
