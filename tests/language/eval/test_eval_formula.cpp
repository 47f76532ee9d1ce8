// Formulas evaluated entry by entry through the series layer's hooks: the evaluator reads
// the current entry from evaltime and leaves it as it found it.
#include "language/eval/evaluator.h"
#include "language/workspace/series_test_support.h"
#include "rpn_builder.h"

namespace zota::test {
namespace {

using EvalFormulaTest = SeriesTest;

TEST_F(EvalFormulaTest, RealFormulaOverASeriesPerEntry) {
  EvalInstallFormulaHooks();
  SERIES* x = SeriesWith("X", 1, {1, 2, 3, 4});
  evaltime = 77;
  RpnBuilder formula;  // 2 * X{1} + 1, as a formula is compiled: the literal cell first
  formula.Op(kOpFormula).Real(2).SeriesAt(x, 1).Op(494).Real(1).Op(468);
  int64_t* code = formula.Finish();
  RANGE range(1, 4);
  const double* y = SeriesGenerateFromFRML(&range, code, kSmplDropMissing);
  ASSERT_NE(y, nullptr);
  EXPECT_TRUE(IsMissing(y[1]));  // X{1} at entry 1 lies before the data
  EXPECT_EQ(y[2], 3.0);
  EXPECT_EQ(y[4], 7.0);
  ASSERT_NE(range.smpl, nullptr);
  EXPECT_EQ(range.smpl[1], 0);
  EXPECT_EQ(range.smpl[2], 1);
  EXPECT_EQ(evaltime, 77);
  EXPECT_EQ(code[kRpnMode], kRpnModeTempLevel);  // prepared: its own level per run
}

}  // namespace
}  // namespace zota::test
