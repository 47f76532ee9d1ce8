// Legends: the entries recorded and the key laid out on the fixed-metric device.
#include <gtest/gtest.h>

#include <set>

#include "graphics/json_recorder.h"
#include "graphics/json_source.h"
#include "graphics/logging_device.h"
#include "graphics/zgf_recorder.h"

namespace zota {
namespace {

using testing::LoggingDevice;
using testing::PlayLogged;

TEST(Legend, BlankLabelsAreLeftOutAndRepresentationsSplit) {
  JSONGraph g;
  const char* three[] = {"First", "   ", "Third"};
  const short styles[] = {10, 11, 12};
  g.GraphLegend(three, styles, GENERALMODE(1), scale::kBelow, 3, 0, scale::kRepPaint,
                scale::kRepLine, nullptr, nullptr, FALSE);
  const Json::Value& keys = g.operations[0]["legend_draw"]["keys"];
  ASSERT_EQ(keys.size(), 2u);
  // The style goes with its label: dropping the blank second entry must also drop style 11, or
  // "Third" would be drawn with the wrong symbol.
  EXPECT_EQ(keys[0]["symbol"].asInt(), 10);
  EXPECT_EQ(keys[1]["symbol"].asInt(), 12);
  EXPECT_FALSE(g.operations[0]["legend_draw"].isMember("height"));

  JSONGraph five;
  const char* labels[] = {"a", "b", "c", "d", "e"};
  // A height of 2 is recorded as 1, whereas the null height above leaves the member out.
  const double tall = 2;
  five.GraphLegend(labels, nullptr, GENERALMODE(1), scale::kUpRight, 5, 2, scale::kRepLine,
                   scale::kRepPaint, &tall, nullptr, TRUE);
  const Json::Value& k = five.operations[0]["legend_draw"]["keys"];
  // With five labels and a split of 2, the change of representation falls between keys 2 and 3.
  EXPECT_EQ(k[2]["rep"].asString(), "Line");
  EXPECT_EQ(k[3]["rep"].asString(), "Paint");
  EXPECT_EQ(five.operations[0]["legend_draw"]["height"].asDouble(), 1);
  LoggingDevice d;
  PlayLogged(*five.Convert(), &d);
  EXPECT_EQ(d.legend.sample, "MMMMM");
}

TEST(Legend, ColumnsHoldEntriesFirstColumnFirst) {
  LoggingDevice d;
  // Sets the sample metrics before TestKeyLayout uses them; the paint sample counts as 0.02 in the
  // width below.
  d.LegendSampleMetrics(scale::kRepPaint);
  const std::vector<std::string> seven(7, "abc");
  // Three columns of 3, 3 and 1: the tallest holds 3 entries.
  const TEXTGRID three = d.TestKeyLayout(seven, 3);
  EXPECT_NEAR(three.height, 0.75 * 0.03 + 3 * 1.25 * 0.03, 1e-12);
  // Each column takes sample 0.02, gap 0.02, label 0.03 and gap 0.02, so the key is 0.02 + 3 x
  // 0.09 = 0.29 wide.
  EXPECT_NEAR(three.width, 0.02 + 3 * (0.02 + 0.02 + 0.03 + 0.02), 1e-12);

  // A key held to one line's height spreads over as many columns as it may: 9 at most.
  LegendRecord r;
  r.position = scale::kAbove;
  r.width = 1;
  r.height = 0;
  for (int i = 0; i < 11; ++i) {
    r.labels.push_back("k");
    r.styles.push_back(i + 1);
    r.reps.push_back(scale::kRepLabel);
  }
  LoggingDevice wide;
  wide.fontCode = 60;
  wide.DoLegend(r, scale::kRepLabel);
  std::set<std::string> columns;
  // The call ends in two six-character coordinates and a space, so the x starts 13 characters from
  // the end.
  for (const auto& c : wide.Only("DrawString")) columns.insert(c.substr(c.size() - 13, 6));
  EXPECT_LE(columns.size(), 9u);
}

TEST(Legend, OutsideKeysNarrowTheViewport) {
  LegendRecord r;
  r.position = scale::kBelow;
  r.labels = {"Sales"};
  r.styles = {1};
  r.reps = {scale::kRepLine};
  r.width = 1;
  LoggingDevice below;
  below.fontCode = 60;
  below.DoLegend(r, scale::kRepLine);
  // One entry gives 0.0225 + 0.0375 = 0.06. The viewport starts that much plus 0.01625 higher, and
  // its top edge stays at 1.
  const double H = 0.75 * 0.03 + 1.25 * 0.03;
  EXPECT_NEAR(below.viewport.f, H + 0.01625, 1e-12);
  EXPECT_NEAR(below.viewport.e, 1 - H - 0.01625, 1e-12);

  r.position = scale::kKeyRight;
  r.width = 0;
  r.height = 1;
  LoggingDevice right;
  right.fontCode = 60;
  right.DoLegend(r, scale::kRepLine);
  // The two 0.05 terms are the five-byte line sample and "Sales", with a 0.02 gap around each.
  const double W = 0.02 + 0.05 + 0.02 + 0.05 + 0.02;
  EXPECT_NEAR(right.viewport.a, 1 - W - 0.01625, 1e-12);
  EXPECT_EQ(right.viewport.c, 0);

  // A JSON key at "None" draws nothing and leaves the font alone.
  Json::Value ops;
  ops[0]["legend_draw"]["position"] = "None";
  ops[0]["legend_draw"]["keys"][0]["string"] = "x";
  JSONSource none(ops);
  LoggingDevice d;
  PlayLogged(none, &d);
  EXPECT_TRUE(d.Only("FontSetSize").empty());
}

}  // namespace
}  // namespace zota
