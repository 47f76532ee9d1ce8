// Graph data ranges, and time-series families recorded and played on the fixed-metric device.
#include <gtest/gtest.h>

#include "base/types.h"
#include "graphics/json_recorder.h"
#include "graphics/logging_device.h"
#include "graphics/zgf_recorder.h"

namespace zota {
namespace {

using testing::LoggingDevice;
using testing::PlayLogged;

// A group over entries 1 to n of the given series, mapped 0..1 over [lo, hi].
struct Group {
  // Owns the numbers that info points into. A Group must outlive each use of its info, and a
  // copy's info would still point into the original's data.
  std::vector<std::vector<double>> data;
  std::vector<int16_t> mask;
  GRAPHINFO info;
  // Needs at least one series, because the length of the first sets the last entry for the group.
  Group(std::vector<std::vector<double>> series, double lo = 0, double hi = 10) : data(std::move(series)) {
    info.first = 1;
    info.last = long(data[0].size());
    info.count = long(data.size());
    // Takes the pointers from the member after the move; the parameter no longer holds the data by
    // then.
    for (const auto& d : data) info.series.push_back({d.data(), 1, 1, long(d.size())});
    info.vertical = GRAPHMAP::Linear(0, 1, lo, hi);
  }
  void Mask(std::vector<int16_t> m) {
    mask = std::move(m);
    // The pointer is taken after the move into the member, so it stays good for as long as the
    // Group does.
    info.mask = mask.data();
    info.maskFirst = 1;
    info.maskLast = long(mask.size());
  }
};

TEST(GraphRanges, SeriesStackedAndScatter) {
  double lo, hi;
  Group one({{3, missing, -2, 5}});
  EXPECT_TRUE(GraphFindMaxMin(one.info, &lo, &hi));
  // The missing value is passed over and does not count as an extreme.
  EXPECT_EQ(lo, -2);
  EXPECT_EQ(hi, 5);
  // A mask of 0 takes entry 4 out, so the 5 no longer counts and the highest value left is 3.
  one.Mask({1, 1, 1, 0});
  GraphFindMaxMin(one.info, &lo, &hi);
  EXPECT_EQ(hi, 3);

  // Positive and negative values stack apart. Entry 1 reaches 1 upward and -1 downward, and entry
  // 2 reaches 2 + 3 = 5; one running sum would give 0 for entry 1 and lose the -1.
  Group stacked({{1, 2}, {-1, 3}});
  stacked.info.lineStyle = scale::kStackedBar;
  EXPECT_TRUE(GraphFindMaxMin(stacked.info, &lo, &hi));
  EXPECT_EQ(lo, -1);
  EXPECT_EQ(hi, 5);
  Group empty({{missing, missing}});
  empty.info.lineStyle = scale::kStackedBar;
  // An empty stack still counts as found, with the range 0 to 0, unlike the line group further
  // down, which gives FALSE.
  EXPECT_TRUE(GraphFindMaxMin(empty.info, &lo, &hi));
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 0);

  Group reversed({{1, 2}});
  // A range that ends before it starts holds no entries.
  reversed.info.last = 0;
  EXPECT_FALSE(GraphFindMaxMin(reversed.info, &lo, &hi));

  // Nothing valid: the plot is drawn empty over -1..1 with warning 510.
  Group none({{missing, missing}});
  const LOGICAL found = GraphFindMaxMin(none.info, &lo, &hi);
  EXPECT_FALSE(found);
  // Takes the result of the search along with the range, and so can put -1..1 in place of limits
  // that mean nothing.
  GraphRangeOrEmpty(found, &lo, &hi);
  EXPECT_EQ(lo, -1);
  EXPECT_EQ(hi, 1);

  std::vector<double> x(11), y(11, missing);
  for (int i = 0; i <= 10; ++i) x[size_t(i)] = i;
  GRAPHINFO pairs;
  pairs.count = 1;
  // These series start at entry 0, so the first number in the array belongs to entry 0 and the
  // last to entry 10.
  pairs.series.push_back({x.data(), 0, 0, 10});
  pairs.ySeries.push_back({x.data(), 0, 0, 10});
  double xl, xh, yl, yh;
  // TRUE widens the x range by 0.5 at each end; FALSE gives the bare extremes.
  EXPECT_TRUE(GraphScatterMaxMin(pairs, &xl, &xh, &yl, &yh, TRUE));
  EXPECT_EQ(xl, -0.5);
  EXPECT_EQ(xh, 10.5);
  GraphScatterMaxMin(pairs, &xl, &xh, &yl, &yh, FALSE);
  EXPECT_EQ(xh, 10);
  pairs.ySeries[0].data = y.data();
  // With no valid y the search fails, yet the x range is still reported and y comes back as 0 to
  // 0.
  EXPECT_FALSE(GraphScatterMaxMin(pairs, &xl, &xh, &yl, &yh, FALSE));
  EXPECT_EQ(xh, 10);
  EXPECT_EQ(yl, 0);
  EXPECT_EQ(yh, 0);
}

TEST(TSFamilies, RecordedForms) {
  Group g({{5, 15, missing}, {missing, missing, missing}});
  g.info.vertical.minValue = 1;  // 0 outside the data: no zero line
  ZGFGraph binary;
  binary.DrawLineGraph(g.info);
  // No zero line in range gives -65535; 5 maps to 0.5, 15 is clamped to 1.
  const std::vector<uint8_t> want = {37, 2, 0, 1, 0, 0, 0, 3, 0, 0, 0, 1, 0, 1, 0, 0, 0,
                                     0x01, 0x00, 0xFF, 0xFF,                     // base -65535
                                     1, 0, 1, 0, 0, 0, 0xFF, 0x7F, 2, 0, 0, 0, 0xFF, 0xFF,
                                     0xFF, 0xFF, 0xFF, 0xFF,                     // series 1 ends
                                     2, 0, 0xFF, 0xFF, 0xFF, 0xFF};              // series 2
  // Initialize was not called, so the bytes begin with this record and have no page header in
  // front.
  EXPECT_EQ(binary.bytes, want);
  JSONGraph json;
  json.DrawLineGraph(g.info);
  const Json::Value& f = json.operations[0]["tsfamily1"];
  // The JSON form marks the absent zero line with -1 where the binary one holds -65535.
  EXPECT_EQ(f["zeroAt"].asDouble(), -1);
  EXPECT_EQ(f["style"].asString(), "Line");
  // A series with no valid points keeps its place with an empty list, so the series after it would
  // not shift.
  EXPECT_EQ(f["series"][1]["data"].size(), 0u);
  EXPECT_EQ(f["series"][0]["data"][1]["ymap"].asDouble(), 1);

  Group stack({{3}, {-2}, {4}}, -10, 10);
  stack.info.lineStyle = scale::kStackedBar;
  JSONGraph bars;
  bars.DrawBarGraph(stack.info);
  const Json::Value& entry = bars.operations[0]["tsfamily2"]["data"][0];
  ASSERT_EQ(entry.size(), 3u);
  // On -10..10 the 3 maps to 13 / 20 = 0.65. The -2 hangs from zero at 8 / 20 = 0.4, and the 4
  // stands on the 3 at 17 / 20 = 0.85.
  EXPECT_DOUBLE_EQ(entry[0]["value"].asDouble(), 0.65);
  EXPECT_DOUBLE_EQ(entry[1]["value"].asDouble(), 0.4);
  EXPECT_DOUBLE_EQ(entry[2]["value"].asDouble(), 0.85);
}

// Family 1 holds its points by series and family 2 by entry, so the number must suit the way the
// record was filled. An empty prefix returns the whole log.
std::vector<std::string> PlayFamily(const TSFamilyRecord& r, int family, const std::string& prefix = "") {
  LoggingDevice d;
  if (family == 1) d.DoTSFamily1(r); else d.DoTSFamily2(r);
  return prefix.empty() ? d.calls : d.Only(prefix);
}

// Takes n and the styles from the series. A family 2 record is made with no series, so its caller
// must set n, styles and entries afterwards.
TSFamilyRecord Family(int style, long first, long last, std::vector<std::vector<TSPoint>> series) {
  TSFamilyRecord r;
  r.n = long(series.size());
  r.first = first;
  r.last = last;
  r.lineStyle = style;
  r.mode = 1;
  r.base = 0;
  for (long s = 0; s < r.n; ++s) r.styles.push_back(int(s + 1));
  r.series = std::move(series);
  return r;
}

TEST(TSFamilies, LinesStepsGapsAndSymbols) {
  // One point: a move alone; a step draws across its slot.
  EXPECT_TRUE(PlayFamily(Family(scale::kLine, 1, 1, {{{1, 0.5}}}), 1, "LineTo").empty());
  // The plot runs from 0.05 to 0.95 across, and a single entry has all of it as its slot.
  EXPECT_EQ(PlayFamily(Family(scale::kStep, 1, 1, {{{1, 0.5}}}), 1, "LineTo"),
            (std::vector<std::string>{"LineTo 0.9500 0.5000"}));
  // A gap between entries 5 and 8 is bridged with modifier 2, then the normal line again.
  const auto gap = PlayFamily(Family(scale::kLine, 1, 10, {{{5, 0.1}, {8, 0.2}, {9, 0.3}}}), 1);
  const auto bridged = std::find(gap.begin(), gap.end(), "LineChoice 1 1 2");
  ASSERT_NE(bridged, gap.end());
  // Ten entries share 0.9, so each slot is 0.09 wide and entry t stands at 0.05 + (t - 0.5) x
  // 0.09: 0.455 for entry 5 and 0.725 for entry 8.
  EXPECT_EQ(*(bridged + 1), "MoveTo 0.4550 0.1000");
  EXPECT_EQ(*(bridged + 2), "LineTo 0.7250 0.2000");
  EXPECT_EQ(*(bridged + 4), "LineChoice 1 1 0");
  // A polygon restarts after the gap: no band across it.
  EXPECT_EQ(PlayFamily(Family(scale::kPolygonal, 1, 10, {{{5, 0.1}, {8, 0.2}, {9, 0.3}}}), 1,
                       "PaintPolygon").size(), 1u);
  // Symbols over 100 entries: on the multiples of 4.
  std::vector<TSPoint> hundred;
  for (long t = 1; t <= 100; ++t) hundred.push_back({t, 0.5});
  // Of the 100 entries, 25 are multiples of 4.
  EXPECT_EQ(PlayFamily(Family(scale::kSymbols, 1, 100, {hundred}), 1, "SymbolDraw").size(), 25u);
}

TEST(TSFamilies, HighLowCloseFansAndSkinnyStacks) {
  TSFamilyRecord hlc = Family(scale::kHighLowClose, 1, 1, {});
  hlc.n = 3;
  hlc.styles = {1, 2, 3};
  hlc.entries = {{{0, 0.5}, {1, 0.8}, {2, 0.2}}};
  const auto three = PlayFamily(hlc, 2);
  EXPECT_EQ(std::count_if(three.begin(), three.end(), [](const std::string& c) { return c.rfind("LineTo", 0) == 0; }), 3);
  EXPECT_EQ(std::count(three.begin(), three.end(), std::string("SymbolDraw 0.5000 0.5000")), 1);
  // With two values the three strokes remain, but the symbol, drawn above at the middle value 0.5,
  // is gone.
  hlc.entries = {{{0, 0.5}, {1, 0.8}}};
  EXPECT_EQ(PlayFamily(hlc, 2, "LineTo").size(), 3u);
  EXPECT_TRUE(PlayFamily(hlc, 2, "SymbolDraw").empty());

  TSFamilyRecord fan = Family(scale::kFan, 1, 3, {});
  fan.n = 3;
  fan.styles = {1, 2, 3};
  fan.entries = {{{0, 0.2}, {1, 0.5}, {2, 0.8}}, {}, {{0, 0.2}, {1, 0.5}, {2, 0.8}}};
  EXPECT_TRUE(PlayFamily(fan, 2, "PaintPolygon").empty());  // the entry between has no bars
  // A band needs values at both neighbouring entries. Three entries make two gaps and three series
  // make two bands, so four fills follow.
  fan.entries[1] = fan.entries[0];
  EXPECT_EQ(PlayFamily(fan, 2, "FillLevel"),
            (std::vector<std::string>{"FillLevel 1 1 0 1", "FillLevel 1 1 0 1", "FillLevel 1 1 0 1",
                                      "FillLevel 1 1 0 1"}));

  TSFamilyRecord stack = Family(scale::kStackedBar, 1, 15, {});
  stack.n = 1;
  stack.styles = {1};
  stack.entries.assign(15, {{0, 0.5}});
  const auto boxes = PlayFamily(stack, 2, "PaintBox");
  // Slot width 0.06: a skinny bar of 0.048 from 0.056.
  EXPECT_EQ(boxes[0], "PaintBox 0.0560 0.0000 0.1040 0.5000 1");
}

TEST(TSFamilies, PlayTheSameInBothFormsAndModes) {
  Group g({{1, 2, missing, 4}, {2, 3, 4, 5}});
  g.info.lineStyle = scale::kSimpleBar;
  for (int form = 0; form < 2; ++form) {
    std::unique_ptr<GraphRecorder> r;
    if (form == 0) r = std::make_unique<ZGFGraph>(); else r = std::make_unique<JSONGraph>();
    r->Initialize(6, 4);
    r->DrawLineGraph(g.info);
    g.info.mode = GENERALMODE(0);
    r->DrawBarGraph(g.info);
    // Both forms share g, so the mode is put back before the next form records its line graph.
    g.info.mode = GENERALMODE(1);
    auto source = r->Convert();
    source->colourMode = GENERALMODE(0);
    const auto fills = PlayLogged(*source);
    size_t patterns = 0;
    // The mode is the last argument of FillChoice, so a final 0 marks a fill played in Patterns.
    for (const auto& c : fills) patterns += c.rfind("FillChoice", 0) == 0 && c.back() == '0';
    EXPECT_EQ(patterns, 2u) << form;  // the source's Patterns replace the recorded Colors
  }
}

}  // namespace
}  // namespace zota
