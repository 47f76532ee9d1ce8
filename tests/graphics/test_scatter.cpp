// Scatter graphs: layout, the clipped line, and playback of the styles.
#include <gtest/gtest.h>

#include <cmath>

#include "base/types.h"
#include "graphics/json_recorder.h"
#include "graphics/logging_device.h"
#include "graphics/zgf_recorder.h"

namespace zota {
namespace {

using testing::LoggingDevice;
using testing::PlayLogged;

// Records scatter graphs from GRAPHINFO and plays them in both forms, and also feeds hand-built
// ScatterRecords straight to DoScatter to check each style. Pair builds such a record with one
// pair of series whose points are already mapped to 0..1, and Play returns the logged calls that
// begin with a prefix. The last test checks the line that DrawScatterLine clips to the plot before
// recording it.
ScatterRecord Pair(int style, std::vector<VPOINT> points, double zero = -1, long entries = 100) {
  ScatterRecord r;
  r.style = style;
  r.mode = 1;
  r.entries = entries;
  r.zero = zero;
  r.styles = {1};
  r.pairs.emplace_back();
  for (VPOINT p : points) r.pairs[0].push_back({true, p});
  return r;
}

// Uses a fresh device each time, so no state carries over between records; an empty prefix returns
// the whole log.
std::vector<std::string> Play(const ScatterRecord& r, const std::string& prefix) {
  LoggingDevice d;
  d.DoScatter(r);
  return d.Only(prefix);
}

TEST(Scatter, MissingPointIsSkippedAndLinesJoinAcrossIt) {
  std::vector<double> x(100), y(100);
  for (int i = 0; i < 100; ++i) {
    x[size_t(i)] = i + 1;
    // Index 49 is entry 50, since the entries count from 1.
    y[size_t(i)] = i == 49 ? missing : i + 1;
  }
  GRAPHINFO info;
  info.first = 1;
  info.last = 100;
  info.count = 1;
  info.scatterStyle = scale::kScatterLines;
  info.series = {{x.data(), 1, 1, 100}};
  info.ySeries = {{y.data(), 1, 1, 100}};
  info.horizontal = GRAPHMAP::Linear(0, 1, 1, 100);
  info.vertical = GRAPHMAP::Linear(0, 1, 1, 100);
  ZGFGraph binary;
  binary.Initialize(6, 4);
  binary.DrawScatterGraph(info);
  // The record's 11 bytes, the style number, 99 points of 6 bytes, one skip and the end.
  EXPECT_EQ(binary.bytes.size(), 12u + 11 + 2 + 99 * 6 + 2 + 2);
  JSONGraph json;
  json.DrawScatterGraph(info);
  EXPECT_EQ(json.operations[0]["scatter"]["xydata"][0]["data"].size(), 99u);
  for (GraphRecorder* g : {static_cast<GraphRecorder*>(&binary), static_cast<GraphRecorder*>(&json)}) {
    LoggingDevice d;
    PlayLogged(*g->Convert(), &d);
    // 99 points need one move and 98 lines, so a line runs from entry 49 to entry 51. A break at
    // the missing point would give 97.
    EXPECT_EQ(d.Only("LineTo").size(), 98u);
  }
}

TEST(Scatter, StylesAtPlayback) {
  LoggingDevice sizes;
  sizes.DoScatter(Pair(scale::kScatterSymbols, {}, -1, 1000));
  // 1000 entries give sqrt(1 / 4000), about 0.0158. With 100 the same rule would give 0.05, which
  // is held to 0.01625.
  EXPECT_NEAR(sizes.symbolSize, std::sqrt(1 / 4000.0), 1e-12);
  sizes.DoScatter(Pair(scale::kScatterSymbols, {}, -1, 100));
  EXPECT_EQ(sizes.symbolSize, 0.01625);

  // A bar is as wide as the spacing of the points: 0.2 here, so the bar at 0.2 runs from 0.1 to
  // 0.3.
  EXPECT_EQ(Play(Pair(scale::kScatterBar, {{0.2, 0.5}, {0.4, 0.6}, {0.6, 0.7}}), "PaintBox"),
            (std::vector<std::string>{"PaintBox 0.1000 0.5000 0.3000 0.0000 1",
                                      "PaintBox 0.3000 0.6000 0.5000 0.0000 1",
                                      "PaintBox 0.5000 0.7000 0.7000 0.0000 1"}));
  EXPECT_TRUE(Play(Pair(scale::kScatterBar, {{0.2, 0.5}}), "").size() == 1);  // the fill alone
  // A zero line at 0.25 becomes the foot of the bars; Pair's default of -1 puts the foot at 0.
  EXPECT_EQ(Play(Pair(scale::kScatterBar, {{0.2, 0.5}, {0.4, 0.6}}, 0.25), "PaintBox")[0],
            "PaintBox 0.1000 0.5000 0.3000 0.2500 1");
  // A step goes across at the old height first, then up to the new one.
  EXPECT_EQ(Play(Pair(scale::kScatterStep, {{0.1, 0.2}, {0.3, 0.5}}), "LineTo"),
            (std::vector<std::string>{"LineTo 0.3000 0.2000", "LineTo 0.3000 0.5000"}));
  // An unknown style draws no line.
  EXPECT_TRUE(Play(Pair(9, {{0.1, 0.2}}), "LineTo").empty());

  // Recorded Patterns play as Patterns; recorded Colors in the source's mode.
  std::vector<double> one = {1};
  for (int recorded : {0, 1}) {
    for (int sourceMode : {0, 1}) {
      for (int form = 0; form < 2; ++form) {
        std::unique_ptr<GraphRecorder> g;
        if (form == 0) g = std::make_unique<ZGFGraph>(); else g = std::make_unique<JSONGraph>();
        g->Initialize(6, 4);
        GRAPHINFO info;
        info.first = info.last = 1;
        info.count = 1;
        info.series = info.ySeries = {{one.data(), 1, 1, 1}};
        info.mode = GENERALMODE(recorded);
        info.scatterStyle = scale::kScatterBar;
        g->DrawScatterGraph(info);
        auto source = g->Convert();
        // Set after Convert and before playback, because the mode belongs to the source and not to
        // the recording. Colors recorded as 1 therefore play as 0 when the source says 0.
        source->colourMode = GENERALMODE(sourceMode);
        LoggingDevice d;
        PlayLogged(*source, &d);
        EXPECT_EQ(d.Only("FillChoice"),
                  (std::vector<std::string>{"FillChoice 1 " + std::to_string(recorded == 0 ? 0 : sourceMode)}))
            << recorded << sourceMode << form;
      }
    }
  }
}

TEST(Scatter, ClippedLine) {
  // Both axes map 0..10 onto 0..1. For y = -5 + 2x, y is 0 at x = 2.5 and 10 at x = 7.5, which
  // gives 0.25 and 0.75. The line y = 20 + x stays above the plot.
  const GRAPHMAP h = GRAPHMAP::Linear(0, 1, 0, 10), v = GRAPHMAP::Linear(0, 1, 0, 10);
  const struct {
    double a, b;
    std::vector<double> line;  // empty: nothing recorded
  } cases[] = {
      {0, 1, {0, 0, 1, 1}},
      {20, 1, {}},
      {5, 0, {0, 0.5, 1, 0.5}},
      {-5, 2, {0.25, 0, 0.75, 1}},
  };
  for (const auto& c : cases) {
    JSONGraph g;
    g.DrawScatterLine(c.a, c.b, h, v);
    if (c.line.empty()) {
      EXPECT_EQ(g.operations.size(), 0u) << c.a;
      // Nothing was recorded, so there is no operation 0 to read below.
      continue;
    }
    const Json::Value& l = g.operations[0]["hair_line"];
    EXPECT_DOUBLE_EQ(l["from"]["xmap"].asDouble(), c.line[0]) << c.a;
    EXPECT_DOUBLE_EQ(l["from"]["ymap"].asDouble(), c.line[1]) << c.a;
    EXPECT_DOUBLE_EQ(l["to"]["xmap"].asDouble(), c.line[2]) << c.a;
    EXPECT_DOUBLE_EQ(l["to"]["ymap"].asDouble(), c.line[3]) << c.a;
  }
}

}  // namespace
}  // namespace zota
