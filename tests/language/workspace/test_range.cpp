// Instruction ranges: ends completed from series at their lags, masks of missing values,
// of SMPL formulas and of the workspace sample, and the final check.
#include <gtest/gtest.h>

#include <vector>

#include "base/memory.h"
#include "language/workspace/range.h"
#include "language/workspace/series.h"
#include "series_test_support.h"

namespace zota::test {
namespace {

// Adds to the series fixture what range tests share: a range with both ends left open, and a
// reader that turns a mask into a plain vector for comparison.
class RangeTest : public SeriesTest {
 protected:
  // With both ends not given and open set to 1, RefineFromSeriesLag may fill the ends from a
  // series. A range built with explicit ends, such as RANGE(1, 50), keeps them.
  static RANGE Open() {
    RANGE range(kEntryNotGiven, kEntryNotGiven);
    range.open = 1;
    return range;
  }
  // The mask is indexed by entry number, so a range 5..8 reads smpl[5] to smpl[8]. It must exist
  // already: a null smpl is not handled here.
  static std::vector<int> Flags(const RANGE& range) {
    std::vector<int> flags;
    for (int64_t t = range.start; t <= range.end; ++t) flags.push_back(range.smpl[t]);
    return flags;
  }
  TempScope scope_;
};

TEST_F(RangeTest, DefaultedEndsFollowTheSeriesAtItsLag) {
  std::vector<double> values(96, 1.0);  // entries 5..100
  values[0] = values[1] = missing;      // missing at 5 and 6
  SERIES* s = SeriesWith("X", 5, values);
  RANGE range = Open();
  // Entry t of the range reads t - 2. The first value present is at 7 and the last at 100, so the
  // ends become 7 + 2 = 9 and 100 + 2 = 102.
  range.RefineFromSeriesLag(s, 2);
  EXPECT_EQ(range.start, 9);
  EXPECT_EQ(range.end, 102);
  EXPECT_EQ(range.open, 0);
  EXPECT_EQ(range.startDefaulted, 1);
  EXPECT_EQ(range.endDefaulted, 1);
  // A second series narrows what the first left.
  SERIES* shorter = SeriesWith("Y", 1, std::vector<double>(50, 2.0));
  // Although open is already 0, ends flagged as defaulted can still narrow. Y allows 1..50, so the
  // start stays at 9 and the end drops from 102 to 50.
  range.RefineFromSeriesLag(shorter, 0);
  EXPECT_EQ(range.start, 9);
  EXPECT_EQ(range.end, 50);
  range.Validate();
}

TEST_F(RangeTest, GivenEndsAreNotTrimmedButMasked) {
  std::vector<double> values(100, 3.0);
  values[0] = missing;  // entry 1
  SERIES* s = SeriesWith("X", 1, values);
  RANGE range(1, 50);
  range.RefineFromSeriesLag(s, 0);
  EXPECT_EQ(range.start, 1);
  EXPECT_EQ(range.end, 50);
  EXPECT_EQ(range.smpl, nullptr);
  // Dropping entries is the job of this second call. The mask is made here because entry 1 is
  // missing; the call before it left smpl null.
  range.SMPLRefineFromSeriesLag(s, 0);
  ASSERT_NE(range.smpl, nullptr);
  EXPECT_EQ(range.smpl[1], 0);
  EXPECT_EQ(range.smpl[2], 1);
  // A lag reaching before the defined range masks those entries too.
  range.SMPLRefineFromSeriesLag(s, 3);
  // At lag 3 entries 1 to 3 read -2 to 0, before the data, and entry 4 reads the missing entry 1.
  // Entry 5 is the first to read a value, from entry 2.
  for (int64_t t = 1; t <= 4; ++t) EXPECT_EQ(range.smpl[t], 0) << t;
  EXPECT_EQ(range.smpl[5], 1);
  range.Validate();
}

TEST_F(RangeTest, SeriesWithoutValuesAndComputedSeries) {
  SERIES* none = NewSeries("NONE");
  RANGE range = Open();
  // A series with no values empties the range but leaves open at 1, so the failure only surfaces
  // in Validate, as message 510.
  range.RefineFromSeriesLag(none, 0);
  EXPECT_TRUE(range.IsEmpty());
  EXPECT_EQ(range.open, 1);
  EXPECT_EQ(RaisedBy([&] { range.Validate(); }).number, 510);

  RANGE untouched = Open();
  // The Constant is computed and has a value at every entry, so it limits neither the ends nor the
  // mask, whatever the lag.
  untouched.RefineFromSeriesLag(CONSTANTSeries, 4);
  EXPECT_EQ(untouched.start, kEntryNotGiven);
  untouched.SMPLRefineFromSeriesLag(CONSTANTSeries, 4);
  EXPECT_EQ(untouched.smpl, nullptr);

  EXPECT_EQ(RaisedBy([] { RANGE().RefineFromSeriesLag(nullptr, 0); }).number, 506);
  EXPECT_EQ(RaisedBy([] { RANGE().SMPLRefineFromSeriesLag(nullptr, 0); }).number, 506);
}

TEST_F(RangeTest, TheWorkspaceSampleGivesEndsWhileInForce) {
  SERIES* s = SeriesWith("X", 1, std::vector<double>(100, 1.0));
  Held(GlobalSMPL).start = 20;
  Held(GlobalSMPL).end = 60;
  HaveGlobalSMPL = 1;
  RANGE range = Open();
  // The series at lag 1 would allow 2..101, but the sample's 20..60 lies inside and wins. The
  // start then counts as given: startDefaulted stays 0.
  range.RefineFromSeriesLag(s, 1);
  EXPECT_EQ(range.start, 20);
  EXPECT_EQ(range.end, 60);
  EXPECT_EQ(range.startDefaulted, 0);
  // The sample still holds 20..60, but with the switch off it is ignored and the ends come from
  // the series.
  HaveGlobalSMPL = 0;
  RANGE own = Open();
  own.RefineFromSeriesLag(s, 1);
  EXPECT_EQ(own.start, 2);
  EXPECT_EQ(own.end, 101);
}

TEST_F(RangeTest, PanelLagsMaskTheFirstEntryOfEveryIndividual) {
  BaseDate().panelForm = kPanelIndividuals;
  BaseDate().block = 20;
  SERIES* s = SeriesWith("P", 1, std::vector<double>(60, 1.0));
  RANGE range(1, 60);
  range.SMPLRefineFromSeriesLag(s, 1);
  ASSERT_NE(range.smpl, nullptr);
  // At lag 1 entries 1, 21 and 41 would read outside their own block of 20, so exactly these are
  // masked.
  for (int64_t t = 1; t <= 60; ++t) EXPECT_EQ(range.smpl[t], (t - 1) % 20 == 0 ? 0 : 1) << t;

  // Defaulted ends spanning individuals are not trimmed across them.
  std::vector<double> values(60, 1.0);
  values[59] = missing;
  SERIES* q = SeriesWith("Q", 1, values);
  RANGE open = Open();
  open.RefineFromSeriesLag(q, 0);
  EXPECT_EQ(open.start, 1);
  EXPECT_EQ(open.end, 60);
}

TEST_F(RangeTest, SMPLFormulaMasks) {
  // The values are indexed by entry, so position 0 goes unused by the range 1..5. Any value that
  // is neither zero nor missing keeps its entry, the -1 at entry 5 included.
  FakeEvaluator::Install({0, 1, 0, 2, missing, -1});
  FormulaCode formula;
  RANGE range(1, 5);
  range.SMPLSetFromFRML(formula.Code());
  EXPECT_EQ(Flags(range), (std::vector<int>{1, 0, 1, 0, 1}));
  EXPECT_EQ(formula.words[2], 2);
  EXPECT_EQ(formula.words[6], 20);

  FakeEvaluator::Install(std::vector<double>(10, 0.0));
  RANGE zeros(1, 5);
  zeros.SMPLSetFromFRML(formula.Code());
  EXPECT_EQ(Flags(zeros), (std::vector<int>(5, 0)));
  StandardEnd = 100;
  // A mask that drops every entry is accepted when it is set and refused only by Validate.
  EXPECT_EQ(RaisedBy([&] { zeros.Validate(); }).number, 510);

  // No value from the formula, or no formula: the workspace sample's list, or no mask.
  FakeEvaluator::noValue = true;
  RANGE absent(1, 5);
  absent.SMPLSetFromFRML(formula.Code());
  EXPECT_EQ(absent.smpl, nullptr);
  RANGEINFO listed;
  listed.start = 1;
  listed.end = 10;
  SampleMaskCreate(listed);
  listed.smpl[3] = listed.smpl[4] = 0;
  Held(GlobalSMPL).smplList = listed.SMPLCompress();
  RANGE fromList(1, 6);
  // The list was compressed from a mask over 1..10, yet it serves a range 1..6: only the flags of
  // the range's own entries are taken.
  fromList.SMPLSetFromFRML(nullptr);
  EXPECT_EQ(Flags(fromList), (std::vector<int>{1, 1, 0, 0, 1, 1}));
  EXPECT_EQ(RaisedBy([] { RANGE(5, 4).SMPLSetFromFRML(nullptr); }).number, 511);
}

TEST_F(RangeTest, ValidateFillsEndsAndChecks) {
  struct Case {
    int64_t start, end, globalStart, globalEnd, standardEnd;
    int message;
    int64_t wantStart, wantEnd;
  };
  const int64_t N = kEntryNotGiven;
  // An absent end comes from the workspace sample first, then from 1 or the standard length. Given
  // ends in the wrong order raise 511, but a given end of 5 against a sample start of 10 raises
  // 510, as an empty range. With nothing to supply the end, 513.
  const Case cases[] = {
      {N, N, N, N, 100, 0, 1, 100},     {N, N, 5, 50, 100, 0, 5, 50},
      {3, N, N, N, 40, 0, 3, 40},       {10, 5, N, N, 100, 511, 0, 0},
      {N, 5, 10, N, 100, 510, 0, 0},    {N, N, N, N, N, 513, 0, 0},
      {kEntryEmpty, kEntryEmpty, N, N, 100, 510, 0, 0},
  };
  for (const Case& c : cases) {
    Held(GlobalSMPL).start = c.globalStart;
    Held(GlobalSMPL).end = c.globalEnd;
    StandardEnd = c.standardEnd;
    RANGE range(c.start, c.end);
    const Raised raised = RaisedBy([&] { range.Validate(); });
    EXPECT_EQ(raised.number, c.message) << c.start << ".." << c.end;
    if (c.message == 511) {
      EXPECT_EQ(raised.text, "10|5");
    }
    if (c.message != 0) continue;
    EXPECT_EQ(range.start, c.wantStart);
    EXPECT_EQ(range.end, c.wantEnd);
    // Here the flags record that the caller gave no end, even when the workspace sample supplied
    // it, unlike in RefineFromSeriesLag.
    EXPECT_EQ(range.startDefaulted, c.start == N);
    EXPECT_EQ(range.endDefaulted, c.end == N);
  }
  // The first range used fixes the default length.
  Held(GlobalSMPL).start = Held(GlobalSMPL).end = N;
  StandardEnd = N;
  RANGE first(1, 200);
  first.Validate();
  EXPECT_EQ(StandardEnd, 200);
}

TEST_F(RangeTest, MasksOverEmptyRangesAreRefused) {
  RANGEINFO range;
  range.start = 10;
  range.end = 9;
  const Raised raised = RaisedBy([&] { SampleMaskCreate(range); });
  EXPECT_EQ(raised.number, 511);
  EXPECT_EQ(raised.text, "10|9");
}

}  // namespace
}  // namespace zota::test
