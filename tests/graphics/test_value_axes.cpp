// Numeric axes and outer labels laid out at playback on the fixed-metric device: every
// byte 0.01 wide, every line 0.03 high.
#include <gtest/gtest.h>

#include <cstdio>

#include "graphics/graph_ops.h"
#include "graphics/json_recorder.h"
#include "graphics/json_source.h"
#include "graphics/logging_device.h"
#include "graphics/zgf_recorder.h"

namespace zota {
namespace {

using testing::LoggingDevice;
using testing::PlayLogged;

// Plays axis and outer label records on the logging device and checks both the calls it logs and
// the work area left for the plot. Automatic builds an axis record with labels 0 to n at equal
// intervals, and each test then changes the fields it is about. Vertical axes first reserve room
// in PlayVAxisInit and are drawn later by DoVerticalAxisLabeling, while DoHorizontalAxisLabeling
// also sets the bottom of the work area itself. Headers, footers and titles take their bands in
// the same way, at 1.25 times the height of their text.
AxisRecord Automatic(long n, int position, int tick) {
  AxisRecord r;
  r.intervals = n;
  r.position = position;
  r.tickStyle = tick;
  for (long i = 0; i <= n; ++i) r.labels.push_back(std::to_string(i));
  r.first = r.labels.front();
  r.last = r.labels.back();
  return r;
}

TEST(ValueAxes, VAxisInitReservesTheWidestEndLabel) {
  const struct {
    int position, tick, standardize;
    double left, right;
  } cases[] = {
      // W = 0.03 ("100"), the tick unit is a third of "000": 0.01, doubled outside.
      {scale::kLeftBottom, scale::kTickOutside, 0, 0.05, 1},
      {scale::kBoth, scale::kTickInside, 0, 0.04, 0.96},
      {scale::kRightTop, scale::kTickNone, 0, 0, 0.96},
      {scale::kLeftBottom, scale::kTickNone, 1, 0.09, 1},  // room for "-10000.0"
      {scale::kLeftPartial, scale::kTickNone, 0, 0.04, 0.7},
      {scale::kRightPartial, scale::kTickNone, 0, 0.2, 0.96},
  };
  for (const auto& c : cases) {
    LoggingDevice d;
    // Starts with both sides moved in, to show which ones are replaced. A partial position sets
    // its own side and keeps the other, so 0.7 or 0.2 survives; the other positions set both.
    d.work = {1, 0.2, 0, 0.7};
    VAxisInitRecord r;
    r.position = c.position;
    r.tickStyle = c.tick;
    r.standardize = c.standardize;
    r.lowest = "0";
    r.highest = "100";
    d.PlayVAxisInit(r);
    // An outside tick gives 0.03 + 2 x 0.01 = 0.05 and the others 0.03 + 0.01 = 0.04. Standardized
    // room is eight bytes and one unit, 0.09.
    EXPECT_NEAR(d.work.left, c.left, 1e-12) << c.position;
    EXPECT_NEAR(d.work.right, c.right, 1e-12) << c.position;
    EXPECT_NEAR(d.horizontalTick, 0.01, 1e-12);
    // Half a line height, and the same for each tick style.
    EXPECT_NEAR(d.verticalTick, 0.015, 1e-12);
  }
}

TEST(ValueAxes, VerticalThinningKeepsEveryTick) {
  LoggingDevice d;
  // The work area is only 0.2 high, which leaves 0.02 for each of the ten intervals.
  d.work = {0.2, 0.1, 0, 0.9};
  d.DoVerticalAxisLabeling(Automatic(10, scale::kLeftBottom, scale::kTickOutside));
  // Spacing 0.02 is below 1.25 x 0.03: every second label.
  const auto labels = d.Only("DrawString");
  ASSERT_EQ(labels.size(), 6u);
  // The label ends at the left edge 0.1 less the outside tick of 0.02. Its height is two
  // intervals, 0.04.
  EXPECT_EQ(labels[1], "DrawString \"2\" 2 1 2 0.0800 0.0400");
  EXPECT_EQ(d.Only("LineTo").size(), 11u);
}

TEST(ValueAxes, EndsOfInsideAndExtendedAxes) {
  const struct {
    int scaleType, tick;
    size_t strokes;
  } cases[] = {
      {scale::kVertical, scale::kTickInside, 3},
      {scale::kVertical, scale::kTickExtended, 3},
      {scale::kHorizontal, scale::kTickInside, 3},
      {scale::kHorizIndented, scale::kTickInside, 5},
      {scale::kHorizIndented, scale::kTickExtended, 5},
  };
  // Four intervals have five tick places. On plain axes the two at the ends are left out, which
  // gives three strokes; an indented axis keeps all five.
  for (const auto& c : cases) {
    LoggingDevice d;
    AxisRecord r = Automatic(4, scale::kLeftBottom, c.tick);
    r.scaleType = c.scaleType;
    if (c.scaleType == scale::kVertical) {
      d.DoVerticalAxisLabeling(r);
    } else {
      d.DoHorizontalAxisLabeling(r);
    }
    EXPECT_EQ(d.Only("LineTo").size(), c.strokes) << c.scaleType << " " << c.tick;
  }
}

TEST(ValueAxes, HorizontalThinningDropsLabelAndTickTogether) {
  LoggingDevice d;
  // Ten intervals over a width of 0.2 leave 0.02 for each.
  d.work = {1, 0, 0, 0.2};
  AxisRecord r = Automatic(10, scale::kLeftBottom, scale::kTickOutside);
  r.scaleType = scale::kHorizontal;
  r.labels.back() = "10";
  r.last = "10";
  d.DoHorizontalAxisLabeling(r);
  // Spacing 0.02 against twice the widest label, 0.04: k = 3, so labels 0, 3, 6, 9.
  EXPECT_EQ(d.Only("DrawString").size(), 4u);
  // Two intervals come to exactly 0.04, which is not enough, so every third label stays. The
  // vertical axis above keeps its ticks when labels go, but here the counts must agree.
  EXPECT_EQ(d.Only("LineTo").size(), 4u);
  // Depth: 1.5 label heights and the outside tick.
  EXPECT_NEAR(d.work.bottom, 1.5 * 0.03 + 0.015, 1e-12);
  EXPECT_EQ(d.work.top, 1);
}

// The last label, centred on the right end, keeps inside the page: the work area gives up
// the half of it that would stand past the edge; one with room to its right is unchanged.
TEST(ValueAxes, TheLastHorizontalLabelIsNotCutAtTheRightEdge) {
  const struct {
    double right, after;
  } cases[] = {{1, 0.98}, {0.99, 0.98}, {0.9, 0.9}};
  // Half of the 0.04 label needs 0.02 to the right of the axis end, so the end may stand no
  // further than 0.98. At 0.9 the label stops at 0.92 and nothing moves.
  for (const auto& c : cases) {
    LoggingDevice d;
    d.work = {1, 0.1, 0, c.right};
    AxisRecord r = Automatic(4, scale::kLeftBottom, scale::kTickExtended);
    r.scaleType = scale::kHorizontal;
    // The record holds the end label twice, in labels and in last, so both are changed together.
    r.labels.back() = r.last = "9000";  // 0.04 wide
    d.DoHorizontalAxisLabeling(r);
    EXPECT_NEAR(d.work.right, c.after, 1e-12) << c.right;
    const auto labels = d.Only("DrawString");
    ASSERT_FALSE(labels.empty());
    char last[64];
    // Built from the corrected edge, so the label has to move with the axis and not just the work
    // area.
    std::snprintf(last, sizeof last, "DrawString \"9000\" 1 3 2 %.4f 0.0000", c.after);
    EXPECT_EQ(labels.back(), last) << c.right;
  }
}

TEST(ValueAxes, NoneDrawsNothingButTheZeroLine) {
  LoggingDevice d;
  AxisRecord r = Automatic(4, scale::kNone, scale::kTickExtended);
  r.zero = 1;
  r.zeroAt = 0.4;
  d.DoVerticalAxisLabeling(r);
  EXPECT_EQ(d.Only("DrawString").size(), 0u);
  // The zero line is independent of the axis position and crosses the full width at 0.4.
  EXPECT_EQ(d.Only("LineTo"), (std::vector<std::string>{"LineTo 1.0000 0.4000"}));

  LoggingDevice zero;
  // Position 0 gives no labels, yet the extended ticks are still drawn at the three places between
  // the ends.
  AxisRecord grid = Automatic(4, 0, scale::kTickExtended);
  zero.DoVerticalAxisLabeling(grid);
  EXPECT_EQ(zero.Only("DrawString").size(), 0u);
  EXPECT_EQ(zero.Only("LineChoice -1").size(), 3u);
}

TEST(ValueAxes, OverlayBandsAndZeroLineOverTheWholeHeight) {
  LoggingDevice d;
  // The plot runs from 0.1 to 0.9 in both directions, so fractions of its height have to be scaled
  // by 0.8.
  d.work = {0.9, 0.1, 0.1, 0.9};
  AxisRecord r = Automatic(2, scale::kRightPartial, scale::kTickOutside);
  r.bandStart = 0.5;
  r.bandLength = 0.5;
  r.zero = 1;
  r.zeroAt = 0.5;
  d.DoVerticalAxisLabeling(r);
  // The band is the upper half of the plot; the zero line is at half the whole height.
  const auto labels = d.Only("DrawString");
  ASSERT_EQ(labels.size(), 3u);
  // The one-byte label ends at the right edge 0.9 plus the outside tick 0.02 and its own width
  // 0.01.
  EXPECT_EQ(labels[0], "DrawString \"0\" 2 1 2 0.9300 0.5000");
  EXPECT_EQ(labels[2], "DrawString \"2\" 2 1 2 0.9300 0.9000");
  // Half of the whole height is 0.1 + 0.5 x 0.8 = 0.5; taken within the band it would be 0.7. The
  // zero line is the last one drawn.
  EXPECT_EQ(d.Only("LineTo").back(), "LineTo 0.9000 0.5000");
}

TEST(ValueAxes, JsonUserLabelsAtTheirPlaces) {
  Json::Value ops;
  ops[0]["haxis_draw_user"]["where"] = "LeftBottom";
  ops[0]["haxis_draw_user"]["type"] = "Horizontal";
  ops[0]["haxis_draw_user"]["strings"][0] = "1";
  ops[0]["haxis_draw_user"]["strings"][1] = "2";
  // The values give each label's place as a fraction of the width. Spread evenly, two labels would
  // stand at 0 and 1 instead.
  ops[0]["haxis_draw_user"]["values"][0] = 0.25;
  ops[0]["haxis_draw_user"]["values"][1] = 0.75;
  JSONSource source(ops);
  LoggingDevice d;
  PlayLogged(source, &d);
  EXPECT_EQ(d.Only("DrawString"), (std::vector<std::string>{"DrawString \"1\" 1 3 2 0.2500 0.0000",
                                                            "DrawString \"2\" 1 3 2 0.7500 0.0000"}));
}

TEST(OuterLabels, HeaderBandAndLines) {
  for (int form = 0; form < 2; ++form) {
    std::unique_ptr<GraphRecorder> g;
    if (form == 0) g = std::make_unique<ZGFGraph>(); else g = std::make_unique<JSONGraph>();
    g->Initialize(6, 4);
    // The literal holds two backslashes in a row, which is the mark for a new line.
    g->RecordHeader("Sales\\\\by region");
    // Recorded after the header, so its y of 1 shows where the top of the remaining viewport lies.
    g->MoveTo(0.5, 1);
    LoggingDevice d;
    d.logMaps = true;
    PlayLogged(*g->Convert(), &d);
    EXPECT_EQ(d.Only("DrawString"),
              (std::vector<std::string>{"DrawString \"Sales\" 1 2 2 0.5000 1.0000",
                                        "DrawString \"by region\" 1 2 2 0.5000 0.9700"}));
    // The viewport below the band 1.25 x 0.06 high.
    EXPECT_EQ(d.Only("MoveTo"), (std::vector<std::string>{"MoveTo 0.5000 0.9250"})) << form;
  }
}

TEST(OuterLabels, EmptyLineEndsTextAndSingleBackslashIsText) {
  LoggingDevice d;
  // The text holds two line marks one after the other. The line between them is empty, so B is not
  // drawn.
  d.DoHeader("A\\\\\\\\B");
  EXPECT_EQ(d.Only("DrawString"), (std::vector<std::string>{"DrawString \"A\" 1 2 2 0.5000 1.0000"}));
  LoggingDevice path;
  path.DoFooter("C:\\temp");
  EXPECT_EQ(path.Only("DrawString"),
            (std::vector<std::string>{"DrawString \"C:\\temp\" 3 2 2 0.0000 0.0300"}));
  // One line of footer takes 1.25 x 0.03 from the bottom.
  EXPECT_NEAR(path.work.bottom, 0.0375, 1e-12);
}

TEST(OuterLabels, VerticalTitles) {
  LoggingDevice both;
  both.orientation = 12;
  // With an empty second title the first one is drawn on both sides, and each side gives up 1.25 x
  // 0.03.
  both.DoVLabels(scale::kBoth, "Units", "");
  ASSERT_EQ(both.Only("DrawString").size(), 2u);
  EXPECT_EQ(both.Only("DrawString")[1], "DrawString \"Units\" 1 2 2 1.0000 0.5000");
  EXPECT_NEAR(both.work.left, 0.0375, 1e-12);
  EXPECT_NEAR(both.work.right, 1 - 0.0375, 1e-12);

  LoggingDevice left;
  left.orientation = 12;
  // The position names the left side alone, so the second title is ignored.
  left.DoVLabels(scale::kLeftBottom, "Left", "Right");
  EXPECT_EQ(left.Only("DrawString"), (std::vector<std::string>{"DrawString \"Left\" 1 2 2 0.0000 0.5000"}));

  LoggingDevice unknown;
  // Starts with an area of no size, so the checks below show that an unknown position still resets
  // it to the page.
  unknown.work = {0.5, 0.5, 0.5, 0.5};
  unknown.DoVLabels(77, "Left", "Right");
  EXPECT_TRUE(unknown.Only("DrawString").empty());
  EXPECT_EQ(unknown.work.top, 1);
  EXPECT_EQ(unknown.work.right, 1);
}

}  // namespace
}  // namespace zota
