// Key labels attached to their lines: placed where each line leaves the most room above or
// below it, with the other lines taken into account.
#include <gtest/gtest.h>

#include "base/types.h"
#include "graphics/json_recorder.h"

namespace zota {
namespace {

struct Placed {
  std::string text;
  int jux;
  double x, y;
};

std::vector<Placed> Attach(const std::vector<std::vector<double>>& data, const char* const* labels) {
  JSONGraph g;
  GRAPHINFO info;
  info.first = 1;
  info.last = long(data[0].size());
  info.count = long(data.size());
  for (const auto& d : data) info.series.push_back({d.data(), 1, 1, long(d.size())});
  info.vertical = GRAPHMAP::Linear(0, 1, 0, 1);
  g.TSAttachedKeys(info, labels);
  std::vector<Placed> out;
  for (const Json::Value& op : g.operations) {
    if (!op.isMember("text_place")) continue;
    const Json::Value& t = op["text_place"];
    out.push_back({t["s"].asString(), t["just"].asInt(), t["xmap"].asDouble(), t["ymap"].asDouble()});
  }
  return out;
}

TEST(AttachedKeys, EachLabelGoesWhereItsLineLeavesTheMostRoom) {
  const char* labels[] = {"Low", "High"};
  // 24 entries: windows of 3 entries, candidates from entry 3 on. The low line has 0.7
  // above it (up to the high line) and 0.1 below: above, at the earliest best entry. The
  // high line has 0.2 above and 0.8 below: below it.
  const auto placed = Attach({std::vector<double>(24, 0.1), std::vector<double>(24, 0.8)}, labels);
  ASSERT_EQ(placed.size(), 2u);
  const double x = 0.05 + 2.5 * 0.9 / 24;
  EXPECT_EQ(placed[0].text, "Low");
  EXPECT_EQ(placed[0].jux, 32);
  EXPECT_NEAR(placed[0].x, x, 1e-12);
  EXPECT_NEAR(placed[0].y, 0.1 + 0.008125, 1e-12);
  EXPECT_EQ(placed[1].text, "High");
  EXPECT_EQ(placed[1].jux, 22);
  EXPECT_NEAR(placed[1].y, 0.8 - 0.008125, 1e-12);

  // A peak: the label moves to where the line is lowest with room above.
  std::vector<double> peak(10, 0.9);
  peak[6] = 0.2;
  const char* one[] = {"Peak"};
  const auto p = Attach({peak}, one);
  ASSERT_EQ(p.size(), 1u);
  EXPECT_NEAR(p[0].x, 0.05 + 6.5 * 0.09, 1e-12);

  // Two lines on top of each other at 0: no room above (the other line) nor below.
  const auto none = Attach({std::vector<double>(5, 0.0), std::vector<double>(5, 0.0)}, labels);
  EXPECT_TRUE(none.empty());
  // Equal room above and below: below.
  const auto middle = Attach({std::vector<double>(5, 0.5)}, one);
  ASSERT_EQ(middle.size(), 1u);
  EXPECT_EQ(middle[0].jux, 22);
}

}  // namespace
}  // namespace zota
