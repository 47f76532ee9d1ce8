// UNITS, ZEROS, SEASONAL, ACCUMULATE, LOG, EXP, SQRT, MOVE, the two-series arithmetic and
// CLEAR, run as programs.
#include "instructions/transforms/transform_test_support.h"

namespace zota::test {
namespace {

using SeriesTransforms = TransformProgram;

TEST_F(SeriesTransforms, SeasonalDummies) {
  Run("CALENDAR(Q) 1990 3\nALLOCATE 12\nSEASONAL(PER=1) S\n");
  EXPECT_EQ(ErrorCode, 0);
  ExpectValues(Values("S", 1, 12), {0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0});
  Run("SEASONAL(CEN) C 1 4\n");
  ExpectValues(Values("C", 1, 4), {-0.25, -0.25, -0.25, 0.75});
  // Only the series named: span - 1 entries past the default end.
  Run("SEASONAL D\n");
  ExpectValues(Values("D", 12, 16), {1, 0, 0, 0, kNA});
  // A panel of 5 periods per individual restarts the pattern at each individual.
  Run("CALENDAR(PANELOBS=5) 1\nALLOCATE 10\nSEASONAL P 1 10 4 1\n");
  ExpectValues(Values("P", 1, 10), {1, 0, 0, 0, 1, 1, 0, 0, 0, 1});
  Run("SEASONAL P 1 10 0\n");
  EXPECT_EQ(ErrorCode, 1501);
}

TEST_F(SeriesTransforms, Constants) {
  Run("ALLOCATE 5\nUNITS U\nZEROS Z 2 3\n");
  ExpectValues(Values("U", 1, 5), {1, 1, 1, 1, 1});
  ExpectValues(Values("Z", 1, 4), {kNA, 0, 0, kNA});
  Run("SMPL(SERIES=T<>2) 1 4\nUNITS V 1 4\n");
  ExpectValues(Values("V", 1, 4), {1, kNA, 1, 1});
}

TEST_F(SeriesTransforms, Accumulate) {
  Run("SET X 1 3 = T\nSET X 2 2 = %NA\nACCUMULATE X / A\nACCUMULATE(STA) X / B\n");
  EXPECT_EQ(ErrorCode, 0);
  ExpectValues(Values("A", 1, 3), {1, kNA, 4});
  Run("SET X 1 3 = 1\nSET X 2 2 = %NA\nSET X 3 3 = 2\nACCUMULATE X / A\nACCUMULATE(STA) X / B\n");
  ExpectValues(Values("A", 1, 3), {1, kNA, 3});
  ExpectValues(Values("B", 1, 3), {1.0 / 3, kNA, 1});
  // A total of 0 leaves the running sums as they are.
  Run("SET Z 1 2 = 3-2*T\nACCUMULATE(STA) Z / C\n");
  ExpectValues(Values("C", 1, 2), {1, 0});
}

TEST_F(SeriesTransforms, OneSeriesWithNewStart) {
  Run("SET X 1 10 = T\nLOG X 1 10 Y 21\nEXP X 1 2 E\nSQRT X 1 4 Q\n");
  EXPECT_EQ(ErrorCode, 0);
  ExpectValues(Values("Y", 20, 22), {kNA, 0, std::log(2.0)});
  ExpectValues(Values("Y", 30, 30), {std::log(10.0)});
  ExpectValues(Values("E", 1, 2), {std::exp(1.0), std::exp(2.0)});
  ExpectValues(Values("Q", 1, 4), {1, std::sqrt(2.0), std::sqrt(3.0), 2});
  // In place with a new start the copy is shifted, never smeared.
  Run("MOVE X 1 10 X 2\n");
  ExpectValues(Values("X", 1, 11), {1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  Run("SET W 1 4 = T\nACCUMULATE W 1 4 W 3\n");
  ExpectValues(Values("W", 1, 6), {1, 2, 1, 3, 6, 10});
  // In place without a target, over the range the series has data for.
  Run("SET L 3 5 = T\nLOG L\n");
  ExpectValues(Values("L", 2, 6), {kNA, std::log(3.0), std::log(4.0), std::log(5.0), kNA});
}

TEST_F(SeriesTransforms, TwoSeriesArithmetic) {
  Run("SET A 1 4 = T\nSET B 1 4 = 2\nSET B 3 3 = %NA\n"
      "ADD A B / S\nSUBTRACT A B / D\nMULTIPLY A B / M\nDIVIDE A B / Q\nDIVIDE A B 1 2 R 5\n");
  EXPECT_EQ(ErrorCode, 0);
  ExpectValues(Values("S", 1, 4), {3, 4, kNA, 6});
  ExpectValues(Values("D", 1, 4), {-1, 0, kNA, 2});
  ExpectValues(Values("M", 1, 4), {2, 4, kNA, 8});
  ExpectValues(Values("Q", 1, 4), {0.5, 1, kNA, 2});
  ExpectValues(Values("R", 5, 6), {0.5, 1});
  // A zero divisor gives an infinity, which counts as missing.
  Run("SET Z 1 2 = 0\nDIVIDE A Z 1 2 V\n");
  ExpectValues(Values("V", 1, 2), {kNA, kNA});
  // The target is the first source, shifted in place.
  Run("ADD A B 1 2 A 3\n");
  ExpectValues(Values("A", 1, 4), {1, 2, 3, 4});
}

TEST_F(SeriesTransforms, Clear) {
  Run("SET X 1 5 = T\nCLEAR(LEN=100) X\n");
  EXPECT_EQ(ErrorCode, 0);
  auto* x = static_cast<SERIES*>(Global("X"));
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->definedStart, 0);
  EXPECT_GE(x->storageEnd, 100);
  ExpectValues(Values("X", 1, 3), {kNA, kNA, kNA});
  Run("CLEAR(ZER,LEN=100) X\n");
  EXPECT_EQ(x->definedStart, 1);
  EXPECT_GE(x->definedEnd, 100);
  ExpectValues(Values("X", 99, 100), {0, 0});
  Run("SET Y 1 3 = T\nSET Z 1 3 = T\nCLEAR(ALL)\n");
  ExpectValues(Values("Y", 1, 3), {kNA, kNA, kNA});
  ExpectValues(Values("Z", 1, 3), {kNA, kNA, kNA});
}

}  // namespace
}  // namespace zota::test
