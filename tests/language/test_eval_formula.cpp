// Formulas evaluated entry by entry through the series layer's hooks: the evaluator reads
// the current entry from evaltime and leaves it as it found it.
#include <cstring>

#include "language/evaluator.h"
#include "language/series_test_support.h"

namespace zota::test {
namespace {

using EvalFormulaTest = SeriesTest;

// 2 * X{lag} + 1 as the parser compiles a formula: the formula-literal cell first. Written
// by hand since this file cannot see the opcode names (the series layer has its own).
struct TwiceLagPlusOne {
  int64_t words[24];
  TwiceLagPlusOne(SERIES* x, int64_t lag) {
    const int64_t cells[] = {19,  6,   int64_t(reinterpret_cast<intptr_t>(x)), 24, 4, lag, 545,
                             616, 609, 3, 0, 494, 3, 0, 468, 0};
    const int64_t n = int64_t(sizeof cells / sizeof cells[0]);
    std::memset(words, 0, sizeof words);
    std::memcpy(words + 6, cells, sizeof cells);
    const double two = 2.0, one = 1.0;
    std::memcpy(&words[6 + 10], &two, sizeof two);
    std::memcpy(&words[6 + 13], &one, sizeof one);
    words[0] = 6 + n;
    words[1] = 6 + n - 1;
  }
};

TEST_F(EvalFormulaTest, RealFormulaOverASeriesPerEntry) {
  EvalInstallFormulaHooks();
  SERIES* x = SeriesWith("X", 1, {1, 2, 3, 4});
  evaltime = 77;
  TwiceLagPlusOne formula(x, 1);
  RANGE range(1, 4);
  const double* y = SeriesGenerateFromFRML(&range, formula.words, kSmplDropMissing);
  ASSERT_NE(y, nullptr);
  EXPECT_TRUE(IsMissing(y[1]));  // X{1} at entry 1 lies before the data
  EXPECT_EQ(y[2], 3.0);
  EXPECT_EQ(y[4], 7.0);
  ASSERT_NE(range.smpl, nullptr);
  EXPECT_EQ(range.smpl[1], 0);
  EXPECT_EQ(range.smpl[2], 1);
  EXPECT_EQ(evaltime, 77);
  EXPECT_EQ(formula.words[2], 2);  // prepared: its own temporary level per run
}

}  // namespace
}  // namespace zota::test
