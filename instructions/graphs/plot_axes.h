// What the x-y graph instructions (SCATTER, GCONTOUR) share beyond every graph's options:
// the two value axes read from their options, and the decorations drawn before the data
// (shaded bands, grid lines, straight lines y = a + b x) with the horizontal axis' text
// labels.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "instructions/graphs/graph_common.h"

namespace zota {

// The option slots of the axes and decorations.
struct PlotSlots {
  int vIntervals, hIntervals;   // VTI, HTI
  int vLog, hLog;               // VLOG, HLOG
  int vPicture, hPicture;       // VPI, HPI
  int vScale, hScale;           // VSCALE, HSCALE
  int extend, axis;             // EXTEND, AXI
  int xLabels;                  // XLA
  int hGrid, vGrid;             // HGR, VGR
  int hShade, vShade, lines;    // HSHADE, VSHADE, LINES
};

struct PlotDecorations {
  std::vector<std::string> xLabels;
  bool hasXLabels = false;
  std::vector<double> hGrid, vGrid;
  std::vector<std::array<double, 2>> hShade, vShade, lines;
};

// XLA, HGR, VGR, HSHADE, VSHADE and LINES: error 601 for an array without data, 603 for a
// band or line array that is not N x 2 (LINES may also be one line as a 2 x 1 array).
PlotDecorations ReadPlotDecorations(const PlotSlots& slots);

// Shaded bands, then grid lines, then straight lines, each value through its map and
// clamped to the plot.
void RecordPlotDecorations(GraphRecorder& recorder, const PlotDecorations& d,
                           const GRAPHMAP& horizontal, const GRAPHMAP& vertical);

// The axis requests from the options: the vertical one at position (VSCALE unless the
// caller has two scales), the horizontal one at HSCALE with scaleType; the log bases go
// to the label layout only.
struct PlotAxes {
  AxisRequest vertical, horizontal;
  double vLog = 1, hLog = 1;
};
void MakePlotAxes(PlotAxes& axes, const PlotSlots& slots, int verticalPosition,
                  int horizontalScaleType);
// VSCALE as a scale position.
int PlotVerticalScale(const PlotSlots& slots);

}  // namespace zota
