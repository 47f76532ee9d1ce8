// The graph parameters and their start-up values.
#include "graphics/graph_parameters.h"

#include "base/filetype.h"

namespace zota {

namespace {
constexpr int kBold = 0x100, kItalic = 0x200;
constexpr std::array<int64_t, gp::kSlots> kInitial = {
    24 | kBold,    // header
    18 | kItalic,  // subheader
    20 | kBold,    // horizontal axis title
    20 | kBold,    // vertical axis titles
    18,            // axis labels
    14,            // month labels
    14,            // key labels
    18 | kBold,    // matrix labels
    18,            // footer
    0, 0, 0, 1, 0, 0, 0};
}  // namespace

std::array<int64_t, gp::kSlots> GP = kInitial;
int GraphManager::GraphFormat = kFileTypeGraph;

void ResetGraphParameters() {
  GP = kInitial;
  GraphManager::GraphFormat = kFileTypeGraph;
  ClearGraphMonthLabels();
}

void ClearGraphMonthLabels() {
  GraphMonthLabels::c.clear();
  GraphMonthLabels::s.clear();
  GraphMonthLabels::l.clear();
}

double GraphDefaultWidth() { return double(GP[gp::kWidth]) / 720.0; }
double GraphDefaultHeight() { return double(GP[gp::kHeight]) / 720.0; }

void ApplyGraphParameters(GraphRecorder& recorder) {
  for (int slot = 0; slot < gfont::kCount; ++slot) recorder.fonts[slot] = int(GP[slot] & 0xFFFF);
  recorder.colourMode = GENERALMODE{GP[gp::kColour] != 0 ? 1 : 0};
  recorder.gridStyle = short(GP[gp::kGrid]);
  recorder.shadeStyle = short(GP[gp::kShade]);
  recorder.backgroundFill = short(GP[gp::kBackground]);
}

}  // namespace zota
