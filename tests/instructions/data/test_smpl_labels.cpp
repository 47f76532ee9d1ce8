// SMPL (a range, a formula mask skipping zero and missing entries, clearing) and the
// naming instructions EQV and LABELS.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "instructions/data/labels_instructions.h"
#include "instructions/data/smpl_instruction.h"
#include "language/frontend/frontend_test_support.h"
#include "language/tables/option_slots.h"
#include "language/workspace/range.h"
#include "language/workspace/series_test_support.h"
#include "language/workspace/symbol_table.h"

namespace zota {
namespace {

using testing::InstructionScope;

class SmplTest : public test::SeriesTest {
 protected:
  // Parameters as the reader leaves them: an entry given, or absent.
  static void Entries(PARAMBLOCK& block, int64_t start, int64_t end) {
    for (int64_t entry : {start, end}) {
      PARMSLOT* slot = block.AddSlot();
      if (entry == kEntryNotGiven) continue;
      slot->type = kTypeInteger;
      slot->integer = entry;
    }
  }
  void TearDown() override {
    GlobalSMPLDefaults();
    StandardEnd = kEntryNotGiven;
    test::SeriesTest::TearDown();
  }
};

TEST_F(SmplTest, RangeIsTheSampleWhenTheLengthIsSet) {
  InstructionScope scope;
  StandardEnd = 100;
  Entries(scope.Block(), 10, 50);
  SmplInstruction();
  EXPECT_EQ(HaveGlobalSMPL, 1);
  EXPECT_EQ(Held(GlobalSMPL).start, 10);
  EXPECT_EQ(Held(GlobalSMPL).end, 50);
  EXPECT_EQ(StandardEnd, 100);
  EXPECT_EQ(Held(GlobalSMPL).smplList, nullptr);
}

TEST_F(SmplTest, RangeSetsTheLengthWhenThereIsNone) {
  InstructionScope scope;
  StandardEnd = kEntryNotGiven;
  Entries(scope.Block(), 10, 50);
  SmplInstruction();
  EXPECT_EQ(HaveGlobalSMPL, 0);
  EXPECT_EQ(StandardEnd, 50);
}

TEST_F(SmplTest, AloneItClearsTheSample) {
  InstructionScope scope;
  StandardEnd = 100;
  HaveGlobalSMPL = 1;
  Held(GlobalSMPL).start = 10;
  Held(GlobalSMPL).end = 20;
  SmplInstruction();
  EXPECT_EQ(HaveGlobalSMPL, 0);
  EXPECT_EQ(Held(GlobalSMPL).start, 1);
  EXPECT_EQ(Held(GlobalSMPL).end, 100);
}

// SMPL(SER=formula) with no range: 1 .. the default length, skipping the entries where the
// formula is zero or missing. The SMPL list holds each skipped run: its first entry, and
// its last negated when it is longer than one.
TEST_F(SmplTest, FormulaSkipsZeroAndMissingEntries) {
  InstructionScope scope;
  StandardEnd = 8;
  test::FakeEvaluator::Install({0, 1, 0, missing, 2, 3, 0, 5, 1});
  test::FormulaCode formula;
  CurrentOptions[kSmplOptSeries].given = 1;
  CurrentOptions[kSmplOptSeries].object = formula.Code();
  Entries(scope.Block(), kEntryNotGiven, kEntryNotGiven);
  SmplInstruction();
  EXPECT_EQ(HaveGlobalSMPL, 1);
  EXPECT_EQ(Held(GlobalSMPL).start, 1);
  EXPECT_EQ(Held(GlobalSMPL).end, 8);
  ASSERT_NE(Held(GlobalSMPL).smplList, nullptr);
  std::vector<long> list;
  for (const long* p = Held(GlobalSMPL).smplList; *p != 0; ++p) list.push_back(*p);
  EXPECT_EQ(list, (std::vector<long>{2, -3, 6}));
}

TEST_F(SmplTest, FormulaWithoutAnyEndIs513) {
  testing::FrontEndMessages messages;
  InstructionScope scope;
  StandardEnd = kEntryNotGiven;
  Held(GlobalSMPL).end = kEntryNotGiven;
  test::FakeEvaluator::Install({1, 1});
  test::FormulaCode formula;
  CurrentOptions[kSmplOptSeries].given = 1;
  CurrentOptions[kSmplOptSeries].object = formula.Code();
  EXPECT_EQ(testing::RaiseOf([] { SmplInstruction(); }).number, 513);
}

// SMPL(REG): the common data range of the card's series at their lags, skipping entries
// where any of them is missing.
TEST_F(SmplTest, RegressorCardNarrowsAndMasks) {
  ZOTA_NEEDS_EXPRESSIONS();
  testing::FrontEndMessages messages;
  StandardEnd = 10;
  SERIES* a = SeriesWith("A", 1, {1, 2, 3, 4, missing, 6, 7, 8, 9, 10});
  ASSERT_TRUE(HashTableIn("A", kSymbolVariable, kTypeSeriesReal, a, 1));
  InstructionScope scope("SMPL(REG)\n# A A{1}\n");
  CurrentOptions[kSmplOptRegressors].integer = 1;
  Entries(scope.Block(), kEntryNotGiven, kEntryNotGiven);
  ASSERT_EQ(testing::RaiseOf([] { SmplInstruction(); }).number, -1);
  EXPECT_EQ(Held(GlobalSMPL).start, 2);
  EXPECT_EQ(Held(GlobalSMPL).end, 10);
  ASSERT_NE(Held(GlobalSMPL).smplList, nullptr);
  std::vector<long> list;
  for (const long* p = Held(GlobalSMPL).smplList; *p != 0; ++p) list.push_back(*p);
  EXPECT_EQ(list, (std::vector<long>{5, -6}));
}

class EqvTest : public test::SeriesTest {
 protected:
  // Two series as the parameters of EQV.
  static std::vector<SERIES*> TwoSeries(PARAMBLOCK& block) {
    std::vector<SERIES*> series = {NewSeries(""), NewSeries("")};
    for (SERIES* s : series) {
      PARMSLOT* slot = block.AddSlot();
      slot->type = kTypeSeriesReal;
      slot->object = s;
    }
    return series;
  }
};

// The names come from the lines after the instruction, over several lines and past
// comment lines, upper-cased.
TEST_F(EqvTest, BindsUpperCasedNamesAndLabelsTheSeries) {
  testing::FrontEndMessages messages;
  InstructionScope scope("EQV 1 2\ngdp\n* a note\n cons\nHALT\n");
  const std::vector<SERIES*> series = TwoSeries(scope.Block());
  ASSERT_EQ(testing::RaiseOf([] { LabelsInstructions(kEquivalence, kTypeSeriesReal); }).number,
            -1);
  EXPECT_STREQ(series[0]->name, "GDP");
  EXPECT_STREQ(series[1]->name, "CONS");
  HASHENTRY entry;
  ASSERT_TRUE(HashTableOut("CONS", &entry, 1));
  EXPECT_EQ(entry.kind, kSymbolVariable);
  EXPECT_EQ(entry.type, kTypeSeriesReal);
  EXPECT_EQ(entry.value, series[1]);
  // The same names again for the same series change nothing.
  scope.Source().CharPushBackText("EQV\nGDP CONS\n");
  EXPECT_EQ(testing::RaiseOf([] { LabelsInstructions(kEquivalence, kTypeSeriesReal); }).number,
            -1);
}

TEST_F(EqvTest, RefusesTakenNamesBadNamesAndCompiling) {
  testing::FrontEndMessages messages;
  {
    InstructionScope scope("EQV 1 2\nsin cons\n");
    TwoSeries(scope.Block());
    const testing::Raised raised =
        testing::RaiseOf([] { LabelsInstructions(kEquivalence, kTypeSeriesReal); });
    EXPECT_EQ(raised.number, 101);
    EXPECT_EQ(raised.text, "101 SIN|FUNCTION");
  }
  {
    InstructionScope scope("EQV 1 2\na +b\n");
    TwoSeries(scope.Block());
    EXPECT_EQ(testing::RaiseOf([] { LabelsInstructions(kEquivalence, kTypeSeriesReal); }).number,
              103);
  }
  {
    InstructionScope scope("EQV 1 2\na\n");  // the input ends first: nothing changes
    const std::vector<SERIES*> series = TwoSeries(scope.Block());
    EXPECT_EQ(testing::RaiseOf([] { LabelsInstructions(kEquivalence, kTypeSeriesReal); }).number,
              -1);
    EXPECT_STREQ(series[0]->name, "");
  }
  const int16_t savedMode = ExecMode;
  ExecMode = kModeCompile;
  const testing::Raised compiling =
      testing::RaiseOf([] { LabelsInstructions(kEquivalence, kTypeSeriesReal); });
  ExecMode = savedMode;
  EXPECT_EQ(compiling.text, "1022 EQV/CEQV");
}

TEST_F(EqvTest, LabelsTakesItsLabelsFromACard) {
  ZOTA_NEEDS_EXPRESSIONS();
  testing::FrontEndMessages messages;
  InstructionScope scope("LABELS 1 2\n# 'gdp' 'Cons'\n");
  const std::vector<SERIES*> series = TwoSeries(scope.Block());
  ASSERT_EQ(testing::RaiseOf([] { LabelsInstructions(kLabelsOnly, kTypeSeriesReal); }).number, -1);
  EXPECT_STREQ(series[0]->name, "gdp");
  EXPECT_STREQ(series[1]->name, "Cons");
}

}  // namespace
}  // namespace zota
