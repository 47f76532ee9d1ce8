// Text-labelled axes and matrix labels on the fixed-metric device (0.01 a byte, 0.03 a line).
#include <gtest/gtest.h>

#include "graphics/json_recorder.h"
#include "graphics/logging_device.h"
#include "graphics/zgf_recorder.h"

namespace zota {
namespace {

using testing::LoggingDevice;
using testing::PlayLogged;

// Lays out text labels along an axis and around a matrix, then reads the positions back from the
// device's call log. Labels builds the axis record that PlayStringAxis takes; the matrix labels
// are recorded in both forms and played back. Besides drawing, the layout takes room from the work
// area or the viewport, so each test checks what is left as well as where the text stands.
StringAxisRecord Labels(std::vector<std::string> labels, int scaleType = scale::kHorizontal,
                        int centred = 1, int tick = scale::kTickOutside) {
  StringAxisRecord r;
  r.scaleType = scaleType;
  r.position = scale::kLeftBottom;
  r.tickStyle = tick;
  r.centred = centred;
  r.labels = std::move(labels);
  return r;
}

TEST(StringAxes, OverlappingLabelsSpreadOverRows) {
  // Six centred labels 1/6 apart.
  const struct {
    size_t letters;
    int rows;
  } cases[] = {{10, 1}, {16, 1}, {20, 2}, {33, 2}, {40, 3}};
  // A row holds labels up to 1/6, about 0.167, wide. 16 letters take 0.16 and fit; 20 take 0.20
  // and need two rows, where the room doubles to 0.333 and 33 letters still fit; 40 take 0.40 and
  // need three.
  for (const auto& c : cases) {
    LoggingDevice d;
    d.PlayStringAxis(Labels(std::vector<std::string>(6, std::string(c.letters, 'x'))));
    EXPECT_NEAR(d.work.bottom, c.rows * 0.03 + d.verticalTick, 1e-12) << c.letters;
    if (c.rows == 2) {
      // Labels 0, 2 and 4 nearest the plot, 1, 3 and 5 below them.
      const auto drawn = d.Only("DrawString");
      // Each label hangs from its y, so the upper of the two rows starts at 0.06 and the lower at
      // 0.03.
      EXPECT_NE(drawn[0].find(" 0.0600"), std::string::npos) << drawn[0];
      EXPECT_NE(drawn[1].find(" 0.0300"), std::string::npos) << drawn[1];
      EXPECT_NE(drawn[2].find(" 0.0600"), std::string::npos) << drawn[2];
    }
  }
}

TEST(StringAxes, LinesEmptyLabelsCellsAndSpread) {
  LoggingDevice lines;
  lines.PlayStringAxis(Labels({"Gross\\\\Product", "", "A\\\\\\\\B"}));
  EXPECT_EQ(lines.Only("DrawString").size(), 3u);  // two lines, then only A
  EXPECT_EQ(lines.Only("LineTo").size(), 3u);       // the empty label keeps its tick
  // The deepest label sets the room: "Gross" over "Product" takes two lines, 0.06.
  EXPECT_NEAR(lines.work.bottom, 0.06 + lines.verticalTick, 1e-12);

  LoggingDevice cells;
  StringAxisRecord r = Labels({"a", "b", "c", "d"}, scale::kHorizCells);
  // The four labels stand in the middle of the first four of ten cells, at (i + 0.5) / 10, not
  // spread over the whole width.
  r.cells = 10;
  cells.PlayStringAxis(r);
  const auto drawn = cells.Only("DrawString");
  EXPECT_NE(drawn[0].find("0.0500"), std::string::npos) << drawn[0];
  EXPECT_NE(drawn[3].find("0.3500"), std::string::npos) << drawn[3];

  LoggingDevice spread;
  // Labels that are not centred run from one edge of the work area to the other, here 0.2 to 0.8.
  spread.work = {1, 0.2, 0, 0.8};
  spread.PlayStringAxis(Labels({"a", "b", "c"}, scale::kHorizontal, 0));
  const auto ends = spread.Only("DrawString");
  EXPECT_NE(ends[0].find(" 0.2000 "), std::string::npos) << ends[0];
  EXPECT_NE(ends[2].find(" 0.8000 "), std::string::npos) << ends[2];
  LoggingDevice one;
  // One label leaves no gaps to divide the width by; it stands at the left edge.
  one.work = {1, 0.2, 0, 0.8};
  one.PlayStringAxis(Labels({"a"}, scale::kHorizontal, 0));
  EXPECT_NE(one.Only("DrawString")[0].find(" 0.2000 "), std::string::npos);
}

TEST(MatrixLabels, TurnedRowLabelsOnBothSidesInEachForm) {
  for (int form = 0; form < 2; ++form) {
    std::unique_ptr<GraphRecorder> g;
    if (form == 0) g = std::make_unique<ZGFGraph>(); else g = std::make_unique<JSONGraph>();
    g->Initialize(6, 4);
    g->GraphMatrixLabelSetup({"Row"}, 1, scale::kBoth | scale::kRotated, {"Col"}, 1,
                             scale::kLeftBottom);
    LoggingDevice d;
    PlayLogged(*g->Convert(), &d);
    const auto drawn = d.Only("DrawString");
    ASSERT_EQ(drawn.size(), 3u) << form;
    // The column label takes 0.03 at the bottom, so the middle of the only row is 0.03 + 0.97 / 2
    // = 0.515.
    EXPECT_EQ(drawn[0], "DrawString \"Row\" 1 2 2 0.0000 0.5150") << form;
    EXPECT_EQ(drawn[1], "DrawString \"Row\" 1 2 2 1.0000 0.5150") << form;
    // The cells lie between the turned labels (0.03 wide) and above the column labels.
    EXPECT_NEAR(d.viewport.a, 0.94, 1e-12);
    // Both sides lose 0.03, which leaves the width of 0.94 checked above.
    EXPECT_NEAR(d.viewport.c, 0.03, 1e-12);
    EXPECT_NEAR(d.viewport.f, 0.03, 1e-12);
  }
  LoggingDevice none;
  none.PlayMatrixLabels(MatrixLabelRecord{});
  EXPECT_EQ(none.viewport.a, 1);
  EXPECT_EQ(none.viewport.e, 1);
  // Even with no labels the viewport counts as changed, though it stays whole.
  EXPECT_TRUE(none.changed);
}

}  // namespace
}  // namespace zota
