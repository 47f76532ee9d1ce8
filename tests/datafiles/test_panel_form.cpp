// Stacking series into a panel: the balanced and full ranges, blocks over a range a series
// does not cover, the panel calendar, and a dialog's clamped date text.
#include <gtest/gtest.h>

#include <vector>

#include "base/types.h"
#include "datafiles/panel_form.h"

namespace zota::testing {
namespace {

TEST(PanelForm, BalancedAndFullRanges) {
  struct Case {
    std::vector<ENTRYSPAN> spans;
    ENTRYSPAN full, balanced;
  };
  const std::vector<Case> cases = {
      {{{1, 10}, {3, 12}}, {1, 12}, {3, 10}},
      {{{5, 8}}, {5, 8}, {5, 8}},
      {{{1, 4}, {6, 9}}, {1, 9}, {6, 4}},  // no overlap: empty balanced range
      {{{2, 7}, {1, 9}, {4, 5}}, {1, 9}, {4, 5}},
  };
  for (const Case& c : cases) {
    const PANELFRAME frame = PanelFrameOf(c.spans);
    EXPECT_EQ(frame.full.first, c.full.first);
    EXPECT_EQ(frame.full.last, c.full.last);
    EXPECT_EQ(frame.balanced.first, c.balanced.first);
    EXPECT_EQ(frame.balanced.last, c.balanced.last);
  }
  EXPECT_TRUE(PanelFrameOf({{1, 4}, {6, 9}}).balanced.Empty());
}

TEST(PanelForm, BlocksKeepTheirDatesAndMissOutsideTheSeries) {
  const std::vector<double> a = {1, 2, 3, 4}, b = {20, 30, 40};
  // A covers entries 1..4, B entries 3..5; the range 2..5 cuts A's first entry and runs past
  // its end, and starts before B.
  const std::vector<double> panel = StackPanel({a.data(), b.data()}, {{1, 4}, {3, 5}}, {2, 5});
  ASSERT_EQ(panel.size(), 8u);
  const std::vector<double> expected = {2, 3, 4, missing, missing, 20, 30, 40};
  for (size_t i = 0; i < panel.size(); ++i) {
    if (IsMissing(expected[i])) {
      EXPECT_TRUE(IsMissing(panel[i])) << i;
    } else {
      EXPECT_EQ(panel[i], expected[i]) << i;
    }
  }
  // A series wholly outside the range leaves its block missing.
  const std::vector<double> outside = StackPanel({a.data(), b.data()}, {{1, 4}, {3, 5}}, {5, 5});
  ASSERT_EQ(outside.size(), 2u);
  EXPECT_TRUE(IsMissing(outside[0]));
  EXPECT_EQ(outside[1], 40);
}

TEST(PanelForm, CalendarStartsAtTheRangeAndMarksThePanel) {
  DATEINFO yearly;
  yearly.dateClass = kCalendarPerYear;
  yearly.periods = 1;
  yearly.startYear = 1990;
  yearly.startPeriod = 1;
  const DATEINFO panel = PanelCalendar(yearly, {3, 7});
  EXPECT_EQ(panel.panelForm, kPanelIndividuals);
  EXPECT_EQ(panel.block, 5);
  EXPECT_EQ(panel.startYear, 1992);
}

TEST(PanelForm, DateTextIsClampedToTheBounds) {
  DATEINFO yearly;
  yearly.dateClass = kCalendarPerYear;
  yearly.periods = 1;
  yearly.startYear = 2000;
  EXPECT_EQ(DateFieldText(yearly, 3, kNoEntryBound, kNoEntryBound, TRUE),
            DateFieldText(yearly, 1, 3, kNoEntryBound, TRUE));
  EXPECT_EQ(DateFieldText(yearly, 9, kNoEntryBound, 5, TRUE), DateFieldText(yearly, 5, 1, 5, TRUE));
  EXPECT_NE(DateFieldText(yearly, 4, 1, 9, TRUE), DateFieldText(yearly, 5, 1, 9, TRUE));
  EXPECT_NE(DateFieldText(yearly, 3, kNoEntryBound, kNoEntryBound, TRUE).find("2002"), std::string::npos);
}

}  // namespace
}  // namespace zota::testing
