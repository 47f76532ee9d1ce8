// Tests of arrays of series read and written at one entry, given as series objects or as
// series numbers.
#include <gtest/gtest.h>

#include "language/eval/eval_test_support.h"
#include "functions/numeric_test_support.h"
#include "language/workspace/range.h"
#include "language/workspace/series.h"

namespace zota::test {
namespace {

class SeriesArrayTest : public NumericFnTest {
 protected:
  void SetUp() override {
    NumericFnTest::SetUp();
    // Runs after the base set-up, so each test starts with a reset series workspace.
    SeriesWorkspaceReset();
  }
  static SERIES* Filled(const char* name, std::vector<double> values) {
    return EvalTest::SeriesWith(name, 1, values);
  }
};

TEST_F(SeriesArrayTest, ValuesAtAnEntryByNumberAndByObject) {
  SERIES* a = Filled("A", {1, 2, 3});
  SERIES* b = Filled("B", {10, 20});
  MATRIX* numbers = MATRIX::Create(kTemporary);
  // An integer vector stands for an array of series by holding their numbers.
  numbers->Initialize(kShapeVector, kTypeInteger);
  auto* n = static_cast<int64_t*>(numbers->Write(2, 1));
  n[0] = a->number, n[1] = b->number;
  PushMatrix(numbers);
  PushInteger(2);
  // The result has one value for each series, in array order: entry 2 of A is 2 and of B is 20.
  EXPECT_EQ(Values(ResultMatrix(CallOp(op::kXt, 2))), (std::vector<double>{2, 20}));
  PushMatrix(numbers);
  PushInteger(3);  // past B's data: missing
  const std::vector<double> past = Values(ResultMatrix(CallOp(op::kXt, 2)));
  EXPECT_EQ(past[0], 3);
  EXPECT_TRUE(IsMissing(past[1]));
  // Put values at entry 4 and read them back from the series.
  PushMatrix(numbers);
  // Entry 4 lies past the end of both series, which hold 3 and 2 values, so the put must also
  // extend them.
  PushInteger(4);
  PushMatrix(Vec({7, 8}));
  EXPECT_EQ(Values(ResultMatrix(CallOp(op::kPt, 3))), (std::vector<double>{7, 8}));
  // Reading through the series shows that the values were stored and not merely returned as the
  // result.
  EXPECT_EQ(*static_cast<double*>(a->Reference(4)), 7);
  EXPECT_EQ(*static_cast<double*>(b->Reference(4)), 8);

  const ETYPECODE series = ttypes->Install(kKindSeries, kTypeReal, 0);
  MATRIX* objects = MATRIX::Create(kPermanent);
  // Here the elements are SERIES objects themselves, so the first one starts at the beginning of
  // the data.
  objects->Initialize(kShapeRectangular, series);
  char* data = static_cast<char*>(objects->Write(1, 2));
  auto* first = reinterpret_cast<SERIES*>(data);
  double* d = reinterpret_cast<double*>(SERIES::WriteCheck(first, RANGE(1, 2)));
  // The pointer from WriteCheck is indexed by entry number, so entry 1 is d[1], not d[0].
  d[1] = 5, d[2] = 6;
  PushMatrix(objects);
  PushInteger(2);
  const std::vector<double> got = Values(ResultMatrix(CallOp(op::kXt, 2)));
  EXPECT_EQ(got[0], 6);
  EXPECT_TRUE(IsMissing(got[1]));  // an empty series
  // A real vector is refused even though 1 and 2 could pass for series numbers: the element type
  // decides.
  PushMatrix(Vec({1, 2}));
  PushInteger(1);
  EXPECT_EQ(Raised([&] { CallOp(op::kXt, 2); }), "607 %XT SERIES");
}

}  // namespace
}  // namespace zota::test
