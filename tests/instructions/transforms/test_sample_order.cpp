// SAMPLE and ORDER run as programs; ranks and sorting order against R (reference/order_table.R).
#include "instructions/transforms/transform_test_support.h"

namespace zota::test {
namespace {

using SampleOrder = TransformProgram;

TEST_F(SampleOrder, SampleThinsAndCompresses) {
  Run("SET X 1 10 = T\nSAMPLE(INT=4) X 1 10 Y\n");
  EXPECT_EQ(ErrorCode, 0);
  ExpectValues(Values("Y", 1, 4), {1, 5, 9, kNA});
  EXPECT_EQ(Integer("%NOBS"), 3);
  Run("SET Z 1 6 = %IF(T==2.OR.T==5,-1,T)\nSAMPLE(SMP=Z>0) Z 1 6 W\n");
  ExpectValues(Values("W", 1, 4), {1, 3, 4, 6});
  EXPECT_EQ(Integer("%NOBS"), 4);
  // Into itself, from a copy of the source.
  Run("SAMPLE(INT=2) X\n");
  ExpectValues(Values("X", 1, 6), {1, 3, 5, 7, 9, 6});
}

TEST_F(SampleOrder, OrderIsStableInBothDirections) {
  Run(SetLines("K", {3, 1, 2, 1}) + SetLines("A", {10, 20, 30, 40}) + "ORDER K 1 4 A\n");
  EXPECT_EQ(ErrorCode, 0);
  ExpectValues(Values("K", 1, 4), {1, 1, 2, 3});
  ExpectValues(Values("A", 1, 4), {20, 40, 30, 10});
  Run(SetLines("K", {3, 1, 2, 1}) + SetLines("A", {10, 20, 30, 40}) + "ORDER(DEC) K 1 4 A A\n");
  ExpectValues(Values("K", 1, 4), {3, 2, 1, 1});
  ExpectValues(Values("A", 1, 4), {10, 30, 20, 40});
  // ALL carries every series of the workspace along.
  Run(SetLines("K", {2, 1}) + SetLines("B", {5, 6}) + "ORDER(ALL) K 1 2\n");
  ExpectValues(Values("B", 1, 2), {6, 5});
}

TEST_F(SampleOrder, RanksAndIndexAgainstR) {
  const std::vector<double> keys = {3, 1, 2, 1, 5, 7, 5, kNA, 2, 9};
  Run(SetLines("K", keys) + "DECLARE SERIES[INTEGER] IX\nORDER(RAN=R,IND=IX) K 1 10\n");
  EXPECT_EQ(ErrorCode, 0);
  ExpectValues(Values("R", 1, 10), {5, 1.5, 3.5, 1.5, 6.5, 8, 6.5, kNA, 3.5, 9});
  const int64_t order[] = {2, 4, 3, 9, 1, 5, 7, 6, 10, 8};
  auto* index = static_cast<SERIES*>(Global("IX"));
  ASSERT_NE(index, nullptr);
  for (int t = 1; t <= 10; ++t) {
    EXPECT_EQ(*static_cast<int64_t*>(index->Reference(t)), order[t - 1]) << t;
  }
  EXPECT_EQ(Integer("%NOBS"), 10);
  // The key is left unsorted.
  ExpectValues(Values("K", 1, 2), {3, 1});
  Run(SetLines("K", {5, 7, 5, kNA}) + "ORDER(RAN=R) K 1 4\n");
  ExpectValues(Values("R", 1, 4), {1.5, 3, 1.5, kNA});
  EXPECT_EQ(Integer("%NOBS"), 4);
  // Ranks written over the key itself.
  Run(SetLines("K", {5, 7, 5, 5}) + "ORDER(RAN=K) K 1 4\n");
  ExpectValues(Values("K", 1, 4), {2, 4, 2, 2});
}

}  // namespace
}  // namespace zota::test
