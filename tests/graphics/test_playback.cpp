// Playback through the renderer, the viewport maps, symbols and the cells of a
// multi-graph page.
#include <gtest/gtest.h>

#include <cmath>

#include "graphics/json_recorder.h"
#include "graphics/logging_device.h"
#include "graphics/mappings.h"
#include "graphics/value_lists.h"
#include "graphics/zgf_recorder.h"

namespace zota {
namespace {

using testing::LoggingDevice;
using testing::PlayLogged;

// Plays recorded graphs through Convert and PlayLogged and compares the device's call log, then
// checks the device's maps and symbols directly and the cells that ChooseViewport records. An
// AFFINE takes x to a x + b y + c and y to d x + e y + f, so c and f are the offsets that the
// viewport and page tests read. Where both recorders are tried, form 0 is the binary one and form
// 1 the JSON one, and both must give the same log.
void ExpectMap(const AFFINE& m, std::initializer_list<double> want) {
  const double got[] = {m.a, m.b, m.c, m.d, m.e, m.f};
  size_t i = 0;
  for (double w : want) EXPECT_NEAR(got[i++], w, 1e-12) << "value " << i;
}

TEST(GraphPlayback, EndItemAlonePlaysAnEmptyPageInBothForms) {
  ZGFGraph binary;
  binary.Initialize(6, 4);
  binary.EndGraphSegment();
  JSONGraph json;
  json.EndGraphSegment();
  // The whole log is compared, so an extra call fails as surely as a missing or misplaced one.
  const std::vector<std::string> want = {"OpenDevice", "OpenPage", "EndSegment", "ClosePage",
                                         "CloseDevice"};
  EXPECT_EQ(PlayLogged(*binary.Convert()), want);
  EXPECT_EQ(PlayLogged(*json.Convert()), want);
}

TEST(GraphPlayback, PushShrinkPopRestoresTheViewport) {
  for (int form = 0; form < 2; ++form) {
    std::unique_ptr<GraphRecorder> g;
    if (form == 0) g = std::make_unique<ZGFGraph>(); else g = std::make_unique<JSONGraph>();
    g->Initialize(6, 4);
    g->VPSave();
    // Scales about the origin, so (1, 1) lands on (0.5, 0.5) until the pop.
    const AFFINE half{0.5, 0, 0, 0, 0.5, 0};
    g->VPShrink(&half);
    g->MoveTo(1, 1);
    g->VPRestore();
    g->MoveTo(1, 1);
    g->VPRestore();  // unbalanced: nothing to pop
    g->MoveTo(1, 1);
    LoggingDevice device;
    // Makes the log show points after mapping; without it the effect of the viewport would not be
    // seen.
    device.logMaps = true;
    PlayLogged(*g->Convert(), &device);
    EXPECT_EQ(device.Only("MoveTo"),
              (std::vector<std::string>{"MoveTo 0.5000 0.5000", "MoveTo 1.0000 1.0000",
                                        "MoveTo 1.0000 1.0000"}))
        << form;
  }
}

TEST(GraphMappings, InitialViewportRotationAndNesting) {
  LoggingDevice d;
  d.InitializeMappings();
  ExpectMap(d.composed, {1, 0, 0, 0, 1, 0});
  d.flip = TRUE;
  d.InitializeMappings();
  // The flip turns y into 1 - y and leaves x alone.
  const VPOINT flipped = Apply(d.composed, {0.25, 0.25});
  EXPECT_DOUBLE_EQ(flipped.x, 0.25);
  EXPECT_DOUBLE_EQ(flipped.y, 0.75);

  d.flip = FALSE;
  d.InitializeMappings();
  d.ViewportFromRect({1, 0, 0, 1});
  ExpectMap(d.viewport, {1, 0, 0, 0, 1, 0});
  d.ViewportFromRect({0.9, 0.1, 0.1, 0.9});
  // Rectangles are given as top, left, bottom, right and nest in the current viewport: half of the
  // 0.8 width is 0.4, while the full height keeps 0.8 and both offsets stay 0.1.
  d.ViewportFromRect({1, 0, 0, 0.5});
  ExpectMap(d.viewport, {0.4, 0, 0.1, 0, 0.8, 0.1});

  d.InitializeMappings();
  d.FixViewMode(1);
  // A quarter turn: the origin goes to the lower right corner and the lower right corner to the
  // upper right.
  const VPOINT origin = Apply(d.composed, {0, 0}), corner = Apply(d.composed, {1, 0});
  EXPECT_DOUBLE_EQ(origin.x, 1);
  EXPECT_DOUBLE_EQ(origin.y, 0);
  EXPECT_DOUBLE_EQ(corner.x, 1);
  EXPECT_DOUBLE_EQ(corner.y, 1);

  GRAPHMAP log;
  // Origin 0 and scale 1 leave the bare natural logarithm, so e maps to 1.
  log.origin = 0;
  log.scale = 1;
  EXPECT_DOUBLE_EQ(logMap(std::exp(1.0), &log), 1);
  EXPECT_STREQ(GENERALMODE().Desc(7), "No Change");
  EXPECT_STREQ(GENERALMODE().Desc(1), "Colors");
}

TEST(GraphSymbols, ShapesAndDotSizes) {
  LoggingDevice d;
  d.InitializeMappings();
  d.SymbolChoice(9, GENERALMODE(0), 0);
  d.SymbolSize(0.02);
  d.SymbolSetup();
  ASSERT_EQ(d.vertexCount, 4);
  EXPECT_EQ(std::vector<int>(d.commands, d.commands + 4), (std::vector<int>{7, 2, 1, 2}));
  // Angles 90, 270, 0 and 180 degrees.
  EXPECT_NEAR(d.vertices[0].x, 0, 1e-9);
  EXPECT_GT(d.vertices[0].y, 0);
  EXPECT_LT(d.vertices[1].y, 0);
  EXPECT_GT(d.vertices[2].x, 0);
  EXPECT_LT(d.vertices[3].x, 0);

  // A zero size reduces the symbol to a single vertex in place of the four above.
  d.SymbolSize(0);
  d.SymbolSetup();
  EXPECT_EQ(d.vertexCount, 1);
  EXPECT_EQ(d.commands[0], 6);

  const struct {
    long count;
    double size;
  } dots[] = {{0, 0.01625}, {-5, 0.01625}, {10000, 0.005}, {946, 0.01625}};
  // The size follows sqrt(1 / (4 count)), held to at most 0.01625: 10000 points give 0.005, and
  // 946 is about where the limit begins. Counts of zero or less take the limit, so nothing is
  // divided by zero or rooted below it.
  for (const auto& c : dots) {
    d.SymbolSetDot(c.count);
    EXPECT_NEAR(d.symbolSize, c.size, 1e-4) << c.count;
  }
}

struct Cell {
  double c, f;  // the cell map's offsets: column (c - 1)/columns, row (rows - r)/rows
};

// Sets up a page grid by hand, calls ChooseViewport the given number of times and returns the
// offsets of each recorded shrink. Row and column 0 ask for the next cell; other values name one.
std::vector<Cell> Cells(int rows, int columns, int fill, int calls, long row = 0, long column = 0) {
  JSONGraph g;
  g.pageLevel = 0;
  g.pages[0].rows = rows;
  g.pages[0].columns = columns;
  g.pages[0].fill = fill;
  for (int i = 0; i < calls; ++i) g.ChooseViewport(row, column);
  std::vector<Cell> cells;
  for (const Json::Value& op : g.operations) {
    // Other operations, such as the push that comes with each shrink, carry no cell and are passed
    // over.
    if (op.isMember("viewport_shrink")) {
      cells.push_back({op["viewport_shrink"]["c"].asDouble(), op["viewport_shrink"]["f"].asDouble()});
    }
  }
  return cells;
}

// The cell (row, column) of a page as the map offsets.
Cell At(int row, int column, int rows, int columns) {
  return {double(column - 1) / columns, double(rows - row) / rows};
}

TEST(GraphPages, ChooseViewportWalksTheCells) {
  JSONGraph none;
  none.ChooseViewport(0, 0);
  // With no page set up, a push and an identity shrink are still recorded, so a later VPRestore
  // has something to pop.
  ASSERT_EQ(none.operations.size(), 2u);
  EXPECT_TRUE(none.operations[0].isMember("viewport_push"));
  EXPECT_EQ(none.operations[1]["viewport_shrink"]["a"].asDouble(), 1);

  // Fill 2 walks along the rows and fill 1 down the columns. The seventh call on a 2 x 3 page goes
  // back to column 1 but stays in row 2, the last row. Column 3 asked of a two-column page is held
  // to column 2.
  const struct {
    int rows, columns, fill, calls;
    long row, column;
    std::vector<std::pair<int, int>> cells;
  } cases[] = {
      {2, 3, 2, 7, 0, 0, {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}, {2, 1}}},
      {2, 2, 1, 4, 0, 0, {{1, 1}, {2, 1}, {1, 2}, {2, 2}}},
      {2, 2, 2, 1, 2, 3, {{2, 2}}},
  };
  for (const auto& c : cases) {
    const std::vector<Cell> got = Cells(c.rows, c.columns, c.fill, c.calls, c.row, c.column);
    ASSERT_EQ(got.size(), c.cells.size());
    for (size_t i = 0; i < got.size(); ++i) {
      // Rows count from the top and offsets from the bottom: row 1 of 2 has f = (2 - 1) / 2 = 0.5.
      const Cell want = At(c.cells[i].first, c.cells[i].second, c.rows, c.columns);
      EXPECT_DOUBLE_EQ(got[i].c, want.c) << c.rows << "x" << c.columns << " call " << i;
      EXPECT_DOUBLE_EQ(got[i].f, want.f) << c.rows << "x" << c.columns << " call " << i;
    }
  }
}

}  // namespace
}  // namespace zota
