// The four standard labels of the data-file editor's graphs: header, subheader, horizontal
// and vertical axis label, set for the run by its labels dialog and drawn by every quick
// graph recorded afterwards; their fonts are graph parameters 0 to 3.
#pragma once

#include <array>
#include <cstddef>

#include "graphics/recorder.h"

namespace zota {

struct GraphLabels {
  static constexpr int kHeader = 0, kSubheader = 1, kHorizontal = 2, kVertical = 3, kCount = 4;
  static constexpr size_t kLength = 80;  // characters a label holds
  std::array<std::array<char, kLength + 1>, kCount> text{};
};
GraphLabels& TheGraphLabels();

// Stores one label, cut to kLength characters (a null text empties it).
void SetGraphLabel(int which, const char* text);

// Records the labels that are not empty: header and subheader above the graph, then the
// axis labels; the outer labels end in between, as every graph's frame needs.
void DoStandardLabels(GraphRecorder& g);

}  // namespace zota
