// Tests of element statistics, sizes, sorting, ranks and fractiles of matrices, and of the
// integration rules. Reference values from R (fn_numeric_reference.R): quantile type 7,
// rank with averaged ties.
#include <gtest/gtest.h>

#include <cmath>

#include "functions/numeric_test_support.h"

namespace zota::test {
namespace {

using MatrixStatsTest = NumericFnTest;

// Rect fills column by column, so a has the rows (3, 4, 5) and (1, 1, 9), and kScalar takes its
// first element, 3. Sym takes the lower triangle row by row: 2, then 1 and 3. The 1 off the
// diagonal counts twice, so the sum is 2 + 1 + 1 + 3 = 7, while the trace is 2 + 3 = 5.
TEST_F(MatrixStatsTest, Summaries) {
  MATRIX* a = Rect(2, 3, {3, 1, 4, 1, 5, 9});
  EXPECT_EQ(RealOf(op::kSum, {a}), 23);
  EXPECT_DOUBLE_EQ(RealOf(op::kAvg, {a}), 23.0 / 6);
  EXPECT_EQ(RealOf(op::kMaxValue, {a}), 9);
  EXPECT_EQ(RealOf(op::kMinValue, {a}), 1);
  EXPECT_EQ(RealOf(op::kScalar, {a}), 3);
  // A symmetric matrix counts both triangles.
  MATRIX* s = Sym(2, {2, 1, 3});
  EXPECT_EQ(RealOf(op::kSum, {s}), 7);
  EXPECT_EQ(RealOf(op::kTrace, {s}), 5);
  // A missing element makes the summary missing.
  MATRIX* m = Vec({1, missing, 3});
  for (int op : {op::kSum, op::kAvg, op::kMaxValue, op::kMinValue}) EXPECT_TRUE(IsMissing(RealOf(op, {m}))) << op;
}

// Positions count from 1: the 9 is the sixth element. The results are INTEGER, so they are read
// from the integer field and not through RealOf.
TEST_F(MatrixStatsTest, ExtremePositionsAndSizes) {
  MATRIX* v = Vec({3, 1, 4, 1, 5, 9, 2, 6});
  PushMatrix(v);
  EXPECT_EQ(CallOp(op::kMaxIndex, 1)->integer, 6);
  PushMatrix(v);
  EXPECT_EQ(CallOp(op::kMinIndex, 1)->integer, 2);  // the first of equal smallest values
  MATRIX* a = Rect(2, 3, {3, 1, 4, 1, 5, 9});
  const struct {
    int opcode;
    int64_t expected;
  } sizes[] = {{op::kRows, 2}, {op::kCols, 3}, {op::kSize, 6}};
  for (const auto& c : sizes) {
    PushMatrix(a);
    EXPECT_EQ(CallOp(c.opcode, 1)->integer, c.expected);
  }
}

// kSumC collapses the rows and gives one total for each column: 3 + 1, 4 + 1 and 5 + 9. kSumR
// collapses the columns: 3 + 4 + 5 = 12 and 1 + 1 + 9 = 11.
TEST_F(MatrixStatsTest, SumsAlongRowsAndColumns) {
  MATRIX* a = Rect(2, 3, {3, 1, 4, 1, 5, 9});
  MATRIX* c = MatrixOf(op::kSumC, {a});
  EXPECT_EQ(c->rows, 1);
  EXPECT_EQ(Values(c), (std::vector<double>{4, 5, 14}));
  MATRIX* r = MatrixOf(op::kSumR, {a});
  EXPECT_EQ(r->columns, 1);
  EXPECT_EQ(Values(r), (std::vector<double>{12, 11}));
}

// Missing values sort to the end and keep a missing rank. Equal values share the mean of the
// places they fill: the two 1s take places 1 and 2, so both rank 1.5 and the 2 ranks 3.
TEST_F(MatrixStatsTest, SortRanksAndFractiles) {
  MATRIX* v = Vec({3, 1, 4, 1, 5, 9, 2, 6});
  EXPECT_EQ(Values(MatrixOf(op::kSort, {v})), (std::vector<double>{1, 1, 2, 3, 4, 5, 6, 9}));
  EXPECT_EQ(Values(MatrixOf(op::kRanks, {v})), (std::vector<double>{4, 1.5, 5, 1.5, 6, 8, 3, 7}));
  const std::vector<double> sorted = Values(MatrixOf(op::kSort, {Vec({3, missing, 1})}));
  EXPECT_EQ(sorted[0], 1);
  EXPECT_EQ(sorted[1], 3);
  EXPECT_TRUE(IsMissing(sorted[2]));
  const std::vector<double> ranks = Values(MatrixOf(op::kRanks, {Vec({3, missing, 1})}));
  EXPECT_EQ(ranks[0], 2);
  EXPECT_TRUE(IsMissing(ranks[1]));
  EXPECT_EQ(ranks[2], 1);
  // R: quantile(v, c(0, .25, .5, .9, 1), type = 7); a missing value is left out.
  MATRIX* f = MatrixOf(op::kFractiles, {Vec({3, 1, 4, 1, missing, 5, 9, 2, 6}), Vec({0, 0.25, 0.5, 0.9, 1, 1.5})});
  // The eight numbers left sort to 1 1 2 3 4 5 6 9, and fraction p falls at place 7p counted from
  // 0. For 0.25 that is 1.75, three quarters of the way from 1 to 2; for 0.9 it is 6.3, or 6 + 0.3
  // * (9 - 6).
  const double reference[5] = {1, 1.75, 3.5, 6.8999999999999995, 9};
  for (int k = 0; k < 5; ++k) EXPECT_NEAR(Values(f)[size_t(k)], reference[k], 1e-12) << k;
  // A fraction of 1.5 lies outside 0 to 1 and has no quantile.
  EXPECT_TRUE(IsMissing(Values(f)[5]));
  // INTEGER arrays sort into a RECTANGULAR[INTEGER]; ranks are of numbers only.
  MATRIX* integers = MATRIX::Create(kTemporary);
  integers->Initialize(kShapeVector, kTypeInteger);
  auto* n = static_cast<int64_t*>(integers->Write(3, 1));
  n[0] = 5, n[1] = -2, n[2] = 3;
  const MATRIX* sortedIntegers = MatrixOf(op::kSort, {integers});
  ASSERT_EQ(sortedIntegers->elementType, kTypeInteger);
  EXPECT_EQ(sortedIntegers->shape, kShapeRectangular);
  const auto* sortedValues = static_cast<const int64_t*>(sortedIntegers->data);
  EXPECT_EQ(std::vector<int64_t>(sortedValues, sortedValues + 3), (std::vector<int64_t>{-2, 3, 5}));
  EXPECT_EQ(Raised([&] { MatrixOf(op::kRanks, {integers}); }), "607 %RANKS REAL");
}

TEST_F(MatrixStatsTest, IntegrationRules) {
  MATRIX* x = Vec({0, 0.5, 1.5, 2, 3});
  MATRIX* y = Vec({0, 0.25, 2.25, 4, 9});
  EXPECT_NEAR(RealOf(op::kTrapezoid, {x, y}), 9.375, 1e-12);  // R: trapezoid sum
  EXPECT_NEAR(RealOf(op::kSimpson, {x, y}), 9.0, 1e-12);    // exact for a parabola
  MATRIX* four = Vec({0, 1, 2, 3});  // an odd last interval by the trapezoid
  EXPECT_NEAR(RealOf(op::kSimpson, {four, Vec({0, 1, 4, 9})}), 8.0 / 3 + 6.5, 1e-12);
  EXPECT_EQ(Raised([&] { RealOf(op::kTrapezoid, {x, Vec({1, 2})}); }), "602 5 1 2 1 %ITRAPEZOID");
}

// Arguments are pushed from left to right, so this is 10 over 3 = 120. The values are held to a
// tolerance, not to exact equality.
TEST_F(MatrixStatsTest, FactorialAndBinomial) {
  PushReal(5);
  EXPECT_NEAR(CallOp(op::kFactorial, 1)->real, 120, 1e-9);
  PushReal(10);
  PushReal(3);
  EXPECT_NEAR(CallOp(op::kBinomial, 2)->real, 120, 1e-9);
  PushReal(missing);
  EXPECT_TRUE(IsMissing(CallOp(op::kFactorial, 1)->real));
}

}  // namespace
}  // namespace zota::test

namespace zota::test {
namespace {

// Copies the elements out of a matrix result. The cast holds only for an INTEGER matrix, and the
// element type is not checked here.
std::vector<int64_t> IntegerValues(const EVALSTACKTYPE* e) {
  const auto* m = static_cast<const MATRIX*>(e->address);
  const auto* d = static_cast<const int64_t*>(m->data);
  return std::vector<int64_t>(d, d + m->count);
}

// kIndex gives the positions that would sort the vector, with the missing element's position last:
// 1 stands at 3, 2 at 4 and 3 at 1.
TEST_F(MatrixStatsTest, IndexDimsAndRowSorts) {
  PushMatrix(Vec({3, missing, 1, 2}));
  EXPECT_EQ(IntegerValues(CallOp(op::kIndex, 1)), (std::vector<int64_t>{3, 4, 1, 2}));
  PushMatrix(Rect(2, 3, {1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(IntegerValues(CallOp(op::kDims, 1)), (std::vector<int64_t>{2, 3}));
  // Rows (2, 1), (1, 5), (2, 0): by column 1, ties in their order; by columns 1 then 2.
  MATRIX* a = Rect(3, 2, {2, 1, 2, 1, 5, 0});
  PushMatrix(a);
  PushInteger(1);
  EXPECT_EQ(Values(ResultMatrix(CallOp(op::kSortC, 2))), (std::vector<double>{1, 2, 2, 5, 1, 0}));
  MATRIX* keys = MATRIX::Create(kTemporary);
  keys->Initialize(kShapeVector, kTypeInteger);
  auto* k = static_cast<int64_t*>(keys->Write(2, 1));
  k[0] = 1, k[1] = 2;
  EXPECT_EQ(Values(MatrixOf(op::kSortCL, {a, keys})), (std::vector<double>{1, 2, 2, 5, 0, 1}));
  PushMatrix(a);
  PushInteger(3);
  // The matrix has two columns, so key column 3 must raise an error.
  EXPECT_EQ(Raised([&] { CallOp(op::kSortC, 2); }), "617 Column 3 3 %SORTC");
}

// The missing value drops out together with its weight of 5, which leaves a total of 4. The
// running weights are 1, 2 and 4; 0.6 asks for 2.4, first reached at the value 3, and nothing is
// interpolated.
TEST_F(MatrixStatsTest, WeightedFractiles) {
  // Values 1, 2, 3 with weights 1, 1, 2: half the weight is reached at 2, 0.6 at 3.
  MATRIX* f = MatrixOf(op::kWFractiles, {Vec({3, 1, 2, missing}), Vec({0, 0.5, 0.6, 1}), Vec({2, 1, 1, 5})});
  EXPECT_EQ(Values(f), (std::vector<double>{1, 2, 3, 3}));
}

}  // namespace
}  // namespace zota::test
