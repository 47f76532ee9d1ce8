// The frame and placed text on the fixed-metric device.
#include <gtest/gtest.h>

#include "graphics/json_recorder.h"
#include "graphics/logging_device.h"
#include "graphics/zgf_recorder.h"

namespace zota {
namespace {

using testing::LoggingDevice;
using testing::PlayLogged;

TEST(GraphFrame, StylesDrawTheirEdges) {
  const struct {
    int frame;
    size_t lines;
  } cases[] = {{1, 4}, {2, 0}, {3, 2}, {4, 1}, {9, 4}};
  for (const auto& c : cases) {
    LoggingDevice d;
    d.DoDrawFrame(c.frame, 0, GENERALMODE(1));
    EXPECT_EQ(d.Only("LineTo").size(), c.lines) << c.frame;
  }
  LoggingDevice filled;
  filled.DoDrawFrame(2, 5, GENERALMODE(1));
  EXPECT_EQ(filled.Only("PaintBox"), (std::vector<std::string>{"PaintBox 0.0000 0.0000 1.0000 1.0000 0"}));
}

TEST(PlacedText, BlocksBoxesAndBands) {
  PlacedTextRecord centred;
  centred.jux = 11;
  centred.at = {0.5, 0.5};
  centred.text = "a\\\\b\\\\c";
  LoggingDevice d;
  d.DoPlaceText(centred);
  // Three lines make a block 0.09 high; centred on 0.5, its top, where the first line hangs, is at
  // 0.545.
  EXPECT_EQ(d.Only("DrawString")[0], "DrawString \"a\" 1 2 0 0.5000 0.5450");

  PlacedTextRecord boxed;
  boxed.jux = 103;
  boxed.at = {0.1, 0.5};
  boxed.text = "abcd";
  LoggingDevice b;
  b.DoPlaceText(boxed);
  // The text runs from 0.1 to 0.14 and from 0.485 to 0.515; half a line, 0.015, is added on each
  // side.
  EXPECT_EQ(b.Only("WhiteOutBox"), (std::vector<std::string>{"WhiteOutBox 0.0850 0.5300 0.1550 0.4700 1"}));

  // A right band taken from the viewport pushed before the graph, pushed again.
  for (int form = 0; form < 2; ++form) {
    std::unique_ptr<GraphRecorder> g;
    if (form == 0) g = std::make_unique<ZGFGraph>(); else g = std::make_unique<JSONGraph>();
    g->Initialize(6, 4);
    g->ChooseViewport(0, 0);
    g->TextPlace("abcd", 10, 1000, 0.99, 0.5);
    g->VPRestore();
    g->MoveTo(1, 1);
    LoggingDevice band;
    band.logMaps = true;
    PlayLogged(*g->Convert(), &band);
    // The band must outlast the VPRestore: the right edge becomes 1 - 0.04 - 0.01625 = 0.94375.
    EXPECT_EQ(band.Only("MoveTo"), (std::vector<std::string>{"MoveTo 0.9437 1.0000"})) << form;
  }
}

}  // namespace
}  // namespace zota
