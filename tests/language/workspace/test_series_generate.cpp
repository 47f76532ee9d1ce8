// Formulas evaluated entry by entry into arrays, with the sample screens of SMPLFIX.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "base/memory.h"
#include "language/frontend/source_stack.h"
#include "language/workspace/series_generate.h"
#include "series_test_support.h"

namespace zota::test {
namespace {

// Runs SeriesGenerateFromFRML over small ranges with FakeEvaluator standing in for the evaluation,
// and checks the returned values, the mask left in range.smpl and the cases that return null. The
// fake's list is indexed by entry number, so its element 0 is filler and a range starts at 1. It
// has to be installed before the call that reads it. ExecuteData and evaltime are globals shared
// with the evaluation, so the tests look at their state around each call.
class GenerateTest : public SeriesTest {
 protected:
  static std::vector<int> Flags(const RANGEINFO& range) {
    std::vector<int> flags;
    for (int64_t t = range.start; t <= range.end; ++t) flags.push_back(range.smpl[t]);
    return flags;
  }
  TempScope scope_;
};

TEST_F(GenerateTest, ScreensMaskFailingEntries) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    int16_t smplfix;
    std::vector<double> values;  // entries 1..5
    std::vector<int> flags;      // empty: no mask made
  };
  // A mask appears only when a screen is asked for and some entry fails it. With kSmplDropMissing,
  // five ones leave smpl null, while an infinity of either sign fails like a missing value.
  const Case cases[] = {
      {kSmplDropNonPositive, {2, 0, -1, missing, 5}, {1, 0, 0, 0, 1}},
      {kSmplDropNegative, {2, 0, -1, missing, 5}, {1, 1, 0, 0, 1}},
      {kSmplDropMissing, {2, 0, -1, missing, 5}, {1, 1, 1, 0, 1}},
      {kSmplNoScreen, {2, 0, -1, missing, 5}, {}},
      {kSmplDropMissing, {inf, 1, 1, 1, -inf}, {0, 1, 1, 1, 0}},
      {kSmplDropMissing, {1, 1, 1, 1, 1}, {}},
  };
  for (const Case& c : cases) {
    std::vector<double> byEntry = {0};
    byEntry.insert(byEntry.end(), c.values.begin(), c.values.end());
    FakeEvaluator::Install(byEntry);
    FormulaCode formula;
    RANGEINFO range;
    range.start = 1;
    range.end = 5;
    const double* values = SeriesGenerateFromFRML(&range, formula.Code(), c.smplfix);
    ASSERT_NE(values, nullptr);
    for (int64_t t = 1; t <= 5; ++t) {
      // Bytes are compared so that a missing entry must come back exactly as it went in, whatever
      // == says about it.
      EXPECT_EQ(std::memcmp(&values[t], &byEntry[size_t(t)], sizeof(double)), 0) << t;
    }
    if (c.flags.empty()) {
      EXPECT_EQ(range.smpl, nullptr) << c.smplfix;
    } else {
      ASSERT_NE(range.smpl, nullptr);
      EXPECT_EQ(Flags(range), c.flags) << c.smplfix;
    }
    EXPECT_EQ(formula.words[2], 2);
    EXPECT_EQ(formula.words[6], 20);
  }
}

TEST_F(GenerateTest, AnExistingMaskKeepsItsOtherFlags) {
  FakeEvaluator::Install({0, 1, missing, 1, 1});
  FormulaCode formula;
  RANGEINFO range;
  range.start = 1;
  range.end = 4;
  SampleMaskCreate(range);
  // Entry 4 holds 1 and would pass the screen, so its 0 in the result can only come from the flag
  // cleared here. Entry 2 is cleared by the screen.
  range.smpl[4] = 0;
  SeriesGenerateFromFRML(&range, formula.Code(), kSmplDropMissing);
  EXPECT_EQ(Flags(range), (std::vector<int>{1, 0, 1, 0}));
}

TEST_F(GenerateTest, AbsentFormulasAndEvaltime) {
  FakeEvaluator::Install({0, 1, 2});
  RANGEINFO range;
  range.start = 1;
  range.end = 2;
  EXPECT_EQ(SeriesGenerateFromFRML(&range, nullptr, 0), nullptr);

  // A formula that only pushes an argument the caller did not supply.
  int64_t data[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  int64_t* savedData = ExecuteData;
  ExecuteData = data;
  FormulaCode argument;
  argument.words[7] = kOpPushSlot;
  argument.words[8] = 2;  // slot 2: value word 3, type word 4 (0: not supplied)
  EXPECT_EQ(SeriesGenerateFromFRML(&range, argument.Code(), 0), nullptr);
  EXPECT_EQ(FakeEvaluator::calls, 0);
  // Setting the type word makes slot 2 count as supplied, so the same formula now yields an array.
  data[4] = kTypeReal;
  EXPECT_NE(SeriesGenerateFromFRML(&range, argument.Code(), 0), nullptr);
  ExecuteData = savedData;

  // An evaluation that gives no value also ends in null, and evaltime must be back at 77
  // afterwards.
  FakeEvaluator::noValue = true;
  evaltime = 77;
  FormulaCode formula;
  EXPECT_EQ(SeriesGenerateFromFRML(&range, formula.Code(), 1), nullptr);
  EXPECT_EQ(evaltime, 77);

  // An error inside the evaluation still restores evaltime.
  formulaEvaluator.evaluateRPN = [](int64_t*) -> ETYPECODE { error(133); };
  EXPECT_EQ(RaisedBy([&] { SeriesGenerateFromFRML(&range, formula.Code(), 1); }).number, 133);
  EXPECT_EQ(evaltime, 77);
}

TEST_F(GenerateTest, EntryDetailNamesTheEntry) {
  testing::CaptureOutput capture;
  int64_t entry = 42;
  SeriesEntryDetail(&entry);
  EXPECT_EQ(capture.Text(), "Error was evaluating entry 42\n");
}

}  // namespace
}  // namespace zota::test
